#pragma once

// 水泵表: a whole pump schedule in a window of its own, beside the main window. Every row's results
// and verdict at once, as orvelan-sheet judges it with the catalogue in use; cells edited and
// pasted from a spreadsheet, each change one undo step; springs chosen for every row (全部选型);
// the schedule saved back as the file it was, but for what was changed; the book of sheets and the
// results table exported as orvelan-sheet writes them. Reading, choosing and exporting run on
// threads of their own, with their progress and 取消.

#include "schedule_window/schedule_editor.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

class BackgroundTask;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class SheetFont;
class ScheduleView;
class SelectionSession;
class TaskProgress;
class VerdictFilter;

class ScheduleWindow : public QMainWindow {
    Q_OBJECT

public:
    // A window of the main window, which it closes with; the session's catalogue is the one in use.
    ScheduleWindow(SelectionSession& session, QWidget* mainWindow);
    ~ScheduleWindow() override;

    // Opens a schedule file, after asking about unsaved edits; it is read on a thread, and a file
    // that cannot be read is said in a message box, the reader's FILE:LINE: what, and changes
    // nothing.
    void open(const QString& path);
    // 打开…: the file dialog, then open().
    void askToOpen();

    ScheduleEditor& editor() { return *editor_; }
    ScheduleView* view() const { return view_; }
    VerdictFilter* filter() const { return filter_; }
    // The schedule's file, empty before one is open.
    QString fileName() const;
    // Whether there are edits not saved.
    bool isModified() const;
    // Reading, choosing or exporting is under way.
    bool isBusy() const;

    // With unsaved edits, asks 保存 / 不保存 / 取消; whether to go on (the edits saved or given
    // up).
    bool askToKeepEdits();
    bool save(); // 保存: false when it failed or was cancelled
    bool saveAs(); // 另存为…
    // Writes the schedule to a file, whole or not at all; the error, as shown.
    std::optional<QString> saveTo(const QString& path);

    void chooseAll(); // 全部选型
    // 导出计算书… and 导出结果表…: to the files given, as orvelan-sheet writes them.
    void exportTo(const QString& pdf, const QString& csv);

    // The status line's counts, as shown.
    QString statusText() const;
    // Selects the rows of a standing, as a click on its count does.
    void selectRows(RowStanding standing);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeActions();
    void makeMenus();
    QWidget* makeTopBar();
    void showDocument(std::unique_ptr<ScheduleDocument> document, const QString& path);
    void opened(const QString& path);
    void updateTitle();
    void updateStatus();
    void updateActions();
    void updateRecent();
    void showCatalogue();
    void askForCatalogue();
    // Whether the catalogue in use is there; else says that it is being read.
    bool catalogueReady();
    void settingsChanged();
    void copy();
    void paste();
    void clearCells();
    void insertRow();
    void removeRows();
    void previewRow();
    void chooseForRow();
    void showRowMenu(const QPoint& position);
    void askToExport(bool book);
    void finishTask();
    void endProgress();
    void report(const QString& title, const QString& message);

    // The selection in the model's rows and columns, in the order shown.
    std::vector<int> selectedRows() const;
    std::vector<int> rowsFrom(int proxyRow) const;
    std::vector<int> columnsShown(int fromSourceColumn) const;
    int currentRow() const; // the model's, -1 for none

    SelectionSession& session_;
    QWidget* mainWindow_;
    ScheduleEditor* editor_;
    VerdictFilter* filter_;
    ScheduleView* view_;
    QLabel* catalogue_ = nullptr;
    QLineEdit* target_ = nullptr;
    QComboBox* verdicts_ = nullptr;
    QLabel* status_ = nullptr;
    QMenu* recent_ = nullptr;
    QString path_;

    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* exportBookAction_ = nullptr;
    QAction* exportTableAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QAction* insertAction_ = nullptr;
    QAction* removeAction_ = nullptr;
    QAction* chooseAllAction_ = nullptr;
    QAction* catalogueAction_ = nullptr;
    QAction* previewAction_ = nullptr;
    QAction* chooseAction_ = nullptr;

    // The sheet's face for the books exported, made on the window's thread when first needed and
    // kept beyond any task: registering or removing it on the export's thread would have Qt read
    // the system's fonts there.
    const SheetFont* bookFace();
    std::unique_ptr<SheetFont> bookFace_;
    // The long task under way, if any, and its progress.
    std::unique_ptr<BackgroundTask> task_;
    QPointer<TaskProgress> progress_;
    std::function<void()> taskDone_;
    QPointer<TaskProgress> judging_; // the first judging of a schedule just opened
    bool statusPosted_ = false;
};

// The schedule window of the main window, if one is open.
ScheduleWindow* scheduleWindowOf(const QWidget* mainWindow);
