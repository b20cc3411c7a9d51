/*
 * Runs the window over one schedule: opens, edits, saves and exports its CSV file and keeps title,
 * status line and actions in step with it. Slow work takes one path: open, chooseAll and exportTo
 * set task_, progress_ and taskDone_, and finishTask drops the task before it runs taskDone_.
 * While task_ is set isBusy() holds and the commands that need the document are shut off, so
 * updateActions has to follow a change of task_. The view shows filter_ over the editor's model,
 * sorted and filtered, so its rows are mapped to the source before they are used as the
 * document's.
 */
#include "schedule_window/schedule_window.h"

#include "model/numbers.h"
#include "outputs/output_clash.h"
#include "schedule/row_sheet.h"
#include "schedule_window/background_task.h"
#include "schedule_window/export_run.h"
#include "schedule_window/schedule_clipboard.h"
#include "schedule_window/schedule_files.h"
#include "schedule_window/schedule_view.h"
#include "schedule_window/spring_choices.h"
#include "schedule_window/task_progress.h"
#include "schedule_window/verdict_filter.h"
#include "sheet/verdict_colours.h"
#include "sheet_pages/sheet_font.h"
#include "window_sheet/selection_dialog.h"
#include "window_sheet/selection_session.h"
#include "window_sheet/sheet_preview.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <set>

using namespace Qt::StringLiterals;

namespace {

const QString windowName = u"水泵表"_s;

// The spring data 弹簧选型… writes into a row, with H_s, which the main window has no box for.
constexpr std::array<QuantityId, 7> chosenData { QuantityId::A, QuantityId::Wo, QuantityId::Ws,
    QuantityId::deltaMax, QuantityId::K, QuantityId::H, QuantityId::Hs };

// Only CSV is read: the open dialog offers it, and a dropped file must be one.
bool isCsvFile(const QString& path)
{
    // The ending alone decides, in either case: pumps.CSV passes and pumps.csv.txt does not.
    return path.endsWith(u".csv"_s, Qt::CaseInsensitive);
}

// Gives the first local CSV file among the dropped urls and passes over the others: of a PDF,
// a.csv and b.csv it gives a.csv. The drag's entry and the drop itself both ask here, so they
// accept the same data.
std::optional<QString> droppedSchedule(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && isCsvFile(url.toLocalFile()))
            return url.toLocalFile();
    return std::nullopt;
}

// The owner is the action's parent and the context of its connection, so `run`, which captures the
// window, is not called once the window has gone. An empty list of keys makes an action without a
// shortcut.
QAction* makeAction(QWidget* owner, const QString& text, const QList<QKeySequence>& keys,
    const std::function<void()>& run)
{
    auto* action = new QAction(text, owner);
    action->setShortcuts(keys);
    // The table's own editor keeps its keys while a cell is edited.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, owner, run);
    // A shortcut works only through a widget that holds its action. The action of Escape is in no
    // menu, so without this its key would do nothing.
    owner->addAction(action);
    return action;
}

} // namespace

// Finds the window by its type among the main window's direct children, which works because the
// constructor hands the main window on as parent. Gives nullptr where no schedule window is there
// or no main window is given.
ScheduleWindow* scheduleWindowOf(const QWidget* mainWindow)
{
    return mainWindow
        ? mainWindow->findChild<ScheduleWindow*>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
}

// The order of the steps matters: the menus take the actions made before them, makeTopBar makes
// catalogue_ and target_, and the calls at the end read target_, status_ and the actions. The
// settings are given to the editor even with no schedule open, so that the first one opened has
// settings to be judged by.
ScheduleWindow::ScheduleWindow(SelectionSession& session, QWidget* mainWindow)
    : QMainWindow(mainWindow, Qt::Window)
    , session_(session)
    , mainWindow_(mainWindow)
    , editor_(new ScheduleEditor(session.workers(), this))
    , filter_(new VerdictFilter(this))
    , view_(new ScheduleView(this))
{
    setObjectName(u"scheduleWindow"_s);
    // An accepted close destroys the window and the schedule with it, which is why closeEvent has
    // to ask about unsaved edits first.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);

    filter_->setSourceModel(editor_->model());
    view_->setObjectName(u"scheduleTable"_s);
    view_->setModel(filter_);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(true);
    view_->frozenColumn()->setAlternatingRowColors(true);
    // In the file's order until a header is clicked; a third click puts it back.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->horizontalHeader()->setSortIndicatorClearable(true);
    // Columns fitted to the first rows' texts, not to every row's: measuring a large schedule's
    // every cell would hold the window up.
    view_->horizontalHeader()->setResizeContentsPrecision(64);
    // Turning sorting on sorts at once by the header's present indicator, so this comes after the
    // indicator was set to -1; otherwise the rows would start out of the file's order.
    view_->setSortingEnabled(true);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &ScheduleWindow::showRowMenu);

    makeActions();
    makeMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(makeTopBar());
    layout->addWidget(view_, 1);
    setCentralWidget(central);

    status_ = new QLabel(this);
    status_->setObjectName(u"scheduleStatus"_s);
    status_->setTextFormat(Qt::RichText);
    // updateStatus writes a count as a link whose address is the number of its standing; here the
    // number is turned back into the standing whose rows are to be selected.
    connect(status_, &QLabel::linkActivated, this,
        [this](const QString& link) { selectRows(RowStanding(link.toInt())); });
    statusBar()->addWidget(status_, 1);

    connect(editor_->undoStack(), &QUndoStack::cleanChanged, this, &ScheduleWindow::updateTitle);
    connect(editor_->undoStack(), &QUndoStack::indexChanged, this, &ScheduleWindow::updateTitle);
    connect(
        editor_->undoStack(), &QUndoStack::canUndoChanged, this, &ScheduleWindow::updateActions);
    connect(
        editor_->undoStack(), &QUndoStack::canRedoChanged, this, &ScheduleWindow::updateActions);
    // Gathers bursts of signals into one update, since updateStatus walks through the whole
    // schedule: signals at 0, 10 and 40 ms give one update at about 50 ms. Nothing is lost by it,
    // as the update reads the state of its own moment. The flag is cleared before the update, so
    // that a later signal posts another.
    auto statusSoon = [this] {
        if (statusPosted_)
            return;
        statusPosted_ = true;
        QTimer::singleShot(50, this, [this] {
            statusPosted_ = false;
            updateStatus();
        });
    };
    connect(editor_, &ScheduleEditor::judgedSome, this, statusSoon);
    connect(editor_->model(), &QAbstractItemModel::modelReset, this, statusSoon);
    connect(&session_, &SelectionSession::catalogueChanged, this, [this] {
        showCatalogue();
        settingsChanged();
    });
    connect(&session_, &SelectionSession::readingStarted, this, &ScheduleWindow::showCatalogue);
    // The label is drawn again because it may have named the refused file as being read. The
    // editor's settings are left alone here, unlike after catalogueChanged, as no new catalogue
    // has come into use.
    connect(&session_, &SelectionSession::catalogueRefused, this, [this](const QString& error) {
        showCatalogue();
        report(u"打开型录"_s, u"无法使用此型录，仍用原来的型录：%1"_s.arg(error));
    });

    // Closing or quitting the main window with unsaved edits asks first.
    if (mainWindow_)
        mainWindow_->installEventFilter(this);

    settingsChanged();
    showCatalogue();
    updateTitle();
    updateStatus();
    updateActions();
    resize(1180, 680);
}

ScheduleWindow::~ScheduleWindow()
{
    // Keeps the main window's events from reaching eventFilter while the members it uses are being
    // taken down.
    if (mainWindow_)
        mainWindow_->removeEventFilter(this);
    // A task reads the document until it has ended.
    task_.reset();
    // The schedule goes while the window is whole, and tells it nothing as it goes.
    const std::array<QObject*, 3> senders { editor_, editor_->model(), editor_->undoStack() };
    for (QObject* sender : senders)
        sender->disconnect(this);
    // As a child of the window the editor would be deleted anyway, but not before QObject's
    // destructor, when the window's own members are already gone.
    delete editor_;
}

// The actions are kept in members because the menu bar, the row menu and updateActions share them:
// disabling one greys it in both menus and stops its shortcut. The action of Escape is not kept,
// so it stays enabled while a task runs.
void ScheduleWindow::makeActions()
{
    openAction_ = makeAction(this, u"打开…"_s, { QKeySequence::Open }, [this] { askToOpen(); });
    saveAction_
        = makeAction(this, u"保存"_s, { QKeySequence(Qt::CTRL | Qt::Key_S) }, [this] { save(); });
    saveAsAction_ = makeAction(this, u"另存为…"_s,
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) }, [this] { saveAs(); });
    exportBookAction_ = makeAction(this, u"导出计算书…"_s, {}, [this] { askToExport(true); });
    exportTableAction_ = makeAction(this, u"导出结果表…"_s, {}, [this] { askToExport(false); });
    closeAction_
        = makeAction(this, u"关闭"_s, { QKeySequence(Qt::CTRL | Qt::Key_W) }, [this] { close(); });
    undoAction_ = makeAction(this, u"撤销"_s, { QKeySequence(Qt::CTRL | Qt::Key_Z) },
        [this] { editor_->undoStack()->undo(); });
    redoAction_ = makeAction(this, u"重做"_s,
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) },
        [this] { editor_->undoStack()->redo(); });
    copyAction_ = makeAction(this, u"复制"_s, { QKeySequence::Copy }, [this] { copy(); });
    pasteAction_ = makeAction(this, u"粘贴"_s, { QKeySequence::Paste }, [this] { paste(); });
    clearAction_ = makeAction(
        this, u"清除内容"_s, { QKeySequence(Qt::Key_Delete) }, [this] { clearCells(); });
    insertAction_ = makeAction(
        this, u"插入行"_s, { QKeySequence(Qt::CTRL | Qt::Key_Plus) }, [this] { insertRow(); });
    removeAction_ = makeAction(
        this, u"删除行"_s, { QKeySequence(Qt::CTRL | Qt::Key_Minus) }, [this] { removeRows(); });
    chooseAllAction_ = makeAction(this, u"全部选型"_s, {}, [this] { chooseAll(); });
    catalogueAction_ = makeAction(this, u"打开型录…"_s, {}, [this] { askForCatalogue(); });
    previewAction_ = makeAction(
        this, u"计算书预览…"_s, { QKeySequence(Qt::CTRL | Qt::Key_P) }, [this] { previewRow(); });
    chooseAction_ = makeAction(
        this, u"弹簧选型…"_s, { QKeySequence(Qt::CTRL | Qt::Key_L) }, [this] { chooseForRow(); });
    // Escape leaves the current cell where it is and selects nothing, so that a pasted block
    // with a header is added at the end.
    makeAction(this, u"取消选择"_s, { QKeySequence(Qt::Key_Escape) },
        [this] { view_->selectionModel()->clearSelection(); });
}

void ScheduleWindow::makeMenus()
{
    QMenu* file = menuBar()->addMenu(u"文件"_s);
    file->addAction(openAction_);
    recent_ = file->addMenu(u"最近打开"_s);
    file->addSeparator();
    file->addAction(saveAction_);
    file->addAction(saveAsAction_);
    file->addSeparator();
    file->addAction(exportBookAction_);
    file->addAction(exportTableAction_);
    file->addSeparator();
    file->addAction(closeAction_);
    QMenu* edit = menuBar()->addMenu(u"编辑"_s);
    for (QAction* action : { undoAction_, redoAction_ })
        edit->addAction(action);
    edit->addSeparator();
    for (QAction* action : { copyAction_, pasteAction_, clearAction_ })
        edit->addAction(action);
    edit->addSeparator();
    for (QAction* action : { insertAction_, removeAction_ })
        edit->addAction(action);
    QMenu* rows = menuBar()->addMenu(u"选型"_s);
    for (QAction* action : { chooseAllAction_, catalogueAction_ })
        rows->addAction(action);
    rows->addSeparator();
    for (QAction* action : { previewAction_, chooseAction_ })
        rows->addAction(action);
    updateRecent();
}

QWidget* ScheduleWindow::makeTopBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    catalogue_ = new QLabel(bar);
    catalogue_->setObjectName(u"scheduleCatalogue"_s);
    catalogue_->setTextFormat(Qt::PlainText);
    auto* open = new QPushButton(u"打开型录…"_s, bar);
    open->setObjectName(u"openCatalogue"_s);
    connect(open, &QPushButton::clicked, this, &ScheduleWindow::askForCatalogue);
    target_ = new QLineEdit(bar);
    target_->setObjectName(u"scheduleTarget"_s);
    target_->setPlaceholderText(numberToText(usualRequiredEfficiency));
    target_->setMaximumWidth(70);
    const Quantity& required = quantity(QuantityId::Treq);
    target_->setToolTip(
        u"各行 %1 空白时的设计要求；空白为 %2 %3，与 orvelan-sheet --target 相同"_s.arg(
            required.symbol.toString(), numberToText(usualRequiredEfficiency),
            required.unit.toString()));
    // A change of the text gives the editor new settings at each keystroke. The text is handed on
    // as typed and is not checked here.
    connect(target_, &QLineEdit::textChanged, this, &ScheduleWindow::settingsChanged);
    verdicts_ = new QComboBox(bar);
    verdicts_->setObjectName(u"verdictFilter"_s);
    // The data of an entry is its standing's number, and -1 marks the entry that filters nothing;
    // the handler below turns any negative number into no filter.
    verdicts_->addItem(u"全部"_s, -1);
    for (const RowStanding standing :
        { RowStanding::Satisfies, RowStanding::Fails, RowStanding::CannotCheck })
        verdicts_->addItem(standingText(standing), int(standing));
    // Connected after the entries are in. Adding the first one makes it current, and the handler
    // would then call updateStatus before the constructor has made status_.
    connect(verdicts_, &QComboBox::currentIndexChanged, this, [this] {
        const int standing = verdicts_->currentData().toInt();
        filter_->showOnly(standing < 0 ? std::nullopt : std::optional(RowStanding(standing)));
        updateStatus();
    });

    row->addWidget(new QLabel(u"型录："_s, bar));
    row->addWidget(catalogue_, 1);
    row->addWidget(open);
    row->addSpacing(16);
    row->addWidget(new QLabel(
        sheetNameAndSymbol(required) + u"（"_s + required.unit.toString() + u"）："_s, bar));
    row->addWidget(target_);
    row->addSpacing(16);
    row->addWidget(new QLabel(u"结论："_s, bar));
    row->addWidget(verdicts_);
    return bar;
}

QString ScheduleWindow::fileName() const
{
    return path_;
}

// Unsaved means away from the undo stack's clean mark, which saving sets. An edit after saving
// makes this true, and undoing that edit makes it false again. Without a document it is false
// whatever the stack says.
bool ScheduleWindow::isModified() const
{
    return editor_->document() && !editor_->undoStack()->isClean();
}

// Busy covers opening, 全部选型 and exporting, from the making of task_ until it is dropped. The
// judging of rows by the editor does not count, so a schedule can be edited while its rows are
// still being judged.
bool ScheduleWindow::isBusy() const
{
    return task_ != nullptr;
}

void ScheduleWindow::updateTitle()
{
    if (!editor_->document()) {
        setWindowTitle(windowName);
        return;
    }
    // With unsaved edits pumps.csv gives "pumps.csv* - 水泵表". The three texts go in through one
    // call of arg, so that a %2 within a file's name is left as it is.
    setWindowTitle(u"%1%2 - %3"_s.arg(
        QFileInfo(path_).fileName(), isModified() ? u"*"_s : QString(), windowName));
}

// Has to be called after task_ is set or dropped, as nothing else tells the actions of it. The
// table's own editing is shut off along with them, because 全部选型 reads the document from other
// threads. 关闭 is left out of the list on purpose of use: it works during a task, which closeEvent
// then cancels.
void ScheduleWindow::updateActions()
{
    const bool open = editor_->document() != nullptr;
    const bool idle = !isBusy();
    for (QAction* action : { saveAction_, saveAsAction_, exportBookAction_, exportTableAction_,
             copyAction_, pasteAction_, clearAction_, insertAction_, removeAction_,
             chooseAllAction_, previewAction_, chooseAction_ })
        action->setEnabled(open && idle);
    openAction_->setEnabled(idle);
    catalogueAction_->setEnabled(idle);
    undoAction_->setEnabled(idle && editor_->undoStack()->canUndo());
    redoAction_->setEnabled(idle && editor_->undoStack()->canRedo());
    view_->setEditTriggers(idle ? QAbstractItemView::DoubleClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    target_->setEnabled(idle);
}

// Makes the submenu again from the remembered files. The shown path is just the label; the action
// holds its own copy of the path as remembered and opens that.
void ScheduleWindow::updateRecent()
{
    recent_->clear();
    const QStringList files = recentSchedules();
    for (const QString& path : files) {
        QAction* action = recent_->addAction(shownPath(path));
        connect(action, &QAction::triggered, this, [this, path] { open(path); });
    }
    recent_->setEnabled(!files.isEmpty());
}

// The label holds HTML with links; a QTextDocument takes the tags out and leaves the words as they
// are read on the screen.
QString ScheduleWindow::statusText() const
{
    QTextDocument text;
    text.setHtml(status_->text());
    return text.toPlainText();
}

void ScheduleWindow::updateStatus()
{
    const ScheduleDocument* document = editor_->document();
    if (!document) {
        status_->setText(
            u"没有打开水泵表。打开…（Ctrl+O）读取 CSV 文件，或把 CSV 文件拖到这里。"_s);
        return;
    }
    std::array<qsizetype, 3> counts {};
    const ScheduleTableModel& model = *editor_->model();
    // A row whose inputs have changed may still have the outcome of its old inputs, so isJudged is
    // asked as well. Of 10 rows with 2 waiting, the three counts add up to 8. The standing is the
    // index into counts, so its numbers have to stay within 0 to 2.
    for (qsizetype row = 0; row < document->rowCount(); ++row)
        if (const RowOutcome* outcome = model.outcome(row);
            outcome && model.isJudged(document->rowId(row)))
            ++counts[std::size_t(outcome->standing())];
    auto count = [&](RowStanding standing) {
        return u"<a href=\"%1\">%2</a>"_s.arg(int(standing)).arg(counts[std::size_t(standing)]);
    };
    QString text = u"共 %1 行：满足全部要求 %2 行，不满足 %3 行，无法校核 %4 行"_s.arg(
        QString::number(document->rowCount()), count(RowStanding::Satisfies),
        count(RowStanding::Fails), count(RowStanding::CannotCheck));
    if (const qsizetype waiting = editor_->unjudged(); waiting > 0)
        text += u"；计算中 %1 行"_s.arg(waiting);
    if (filter_->shown())
        text += u"；显示 %1 行"_s.arg(filter_->rowCount());
    status_->setText(text);
    status_->setToolTip(document->warnings().join(u'\n'));
}

// Goes through the rows that the filter shows, so a row hidden by the 结论 box is not selected. The
// selection is put together first and set in one call, which replaces the old one; where no row
// matches, the old one is cleared and the current cell stays.
void ScheduleWindow::selectRows(RowStanding standing)
{
    QItemSelection selection;
    const int columns = filter_->columnCount();
    const int verdict = editor_->model()->verdictColumn();
    for (int row = 0; row < filter_->rowCount(); ++row) {
        const QVariant shown = filter_->index(row, verdict).data(ScheduleTableModel::standingRole);
        if (shown.toInt() == int(standing))
            selection.select(filter_->index(row, 0), filter_->index(row, columns - 1));
    }
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty()) {
        // NoUpdate moves the current cell without touching the selection just made; setting it
        // through the view could cut the selection down to that one cell.
        view_->selectionModel()->setCurrentIndex(
            selection.first().topLeft(), QItemSelectionModel::NoUpdate);
        view_->scrollTo(selection.first().topLeft());
    }
}

// Three states: no catalogue in use, where the one being read is named; the example, in bold and
// colour; a file, by its path. The style is set in each of them, because the example's would
// otherwise stay on the label for the next catalogue.
void ScheduleWindow::showCatalogue()
{
    const std::shared_ptr<const SpringCatalogue> catalogue = session_.catalogue();
    if (!catalogue) {
        catalogue_->setText(u"正在读取 %1 …"_s.arg(session_.reading()));
        catalogue_->setStyleSheet(QString());
    } else if (catalogue->example) {
        catalogue_->setText(catalogue->name + u"（程序自带的示例数据，不是任何厂家的产品）"_s);
        // In the colour of a verdict that cannot be given: the example is no maker's data.
        catalogue_->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(
            QColor(QRgb(verdictRgb(Verdict::CannotCheck))).name()));
    } else {
        catalogue_->setText(shownPath(catalogue->fileName));
        catalogue_->setStyleSheet(QString());
    }
}

// Asked by the commands that need a catalogue at once. It tells the user itself, so a caller just
// returns on false, and on true may use session_.catalogue() without testing it, as exportTo does.
bool ScheduleWindow::catalogueReady()
{
    if (session_.catalogue())
        return true;
    report(windowName, u"型录 %1 正在读取，读取完毕后再试。"_s.arg(session_.reading()));
    return false;
}

void ScheduleWindow::askForCatalogue()
{
    // A false answer from openCatalogue is put to the user as another catalogue still being read.
    // The label and the rows are not touched here: they follow the session's signals.
    const auto path = askForCatalogueFile(this);
    if (path && !session_.openCatalogue(*path))
        report(u"打开型录"_s, u"型录 %1 正在读取，读取完毕后再试。"_s.arg(session_.reading()));
}

// Makes a new RowSettings at each call instead of altering the one in use, so a task or a preview
// that holds the earlier settings goes on with them. The date is taken once here and is the same
// for the rows judged under these settings.
void ScheduleWindow::settingsChanged()
{
    // While a catalogue is being read the rows are judged as given, and again once it is in use.
    editor_->setSettings(
        RowSettings { session_.catalogue(), target_->text(), QDate::currentDate() });
}

// Does not return until the box is answered, while events go on being handled. The functions run
// at a task's end therefore put their progress dialog away before they report.
void ScheduleWindow::report(const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, this);
    box.setObjectName(u"scheduleMessage"_s);
    box.addButton(u"确定"_s, QMessageBox::AcceptRole);
    box.exec();
}

// Opening.

void ScheduleWindow::askToOpen()
{
    // The question about unsaved edits is left to open(), so that giving up this dialog asks
    // nothing.
    if (isBusy())
        return;
    QFileDialog dialog(this, u"打开水泵表"_s,
        path_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        : QFileInfo(path_).absolutePath(),
        u"水泵表（CSV，逗号或制表符分隔）(*.csv)"_s);
    dialog.setObjectName(u"openDialog"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    open(dialog.selectedFiles().first());
}

// Reads and parses the file on another thread and hands the document to showDocument through
// taskDone_. The schedule already open is replaced only then, so it stays in the window if the
// reading fails or is cancelled.
void ScheduleWindow::open(const QString& path)
{
    if (isBusy() || !askToKeepEdits())
        return;
    struct Reading {
        std::variant<std::unique_ptr<ScheduleDocument>, QString> outcome;
    };
    // Shared by the task, which fills it, and by taskDone_, which empties it after the task has
    // ended, so the two do not touch it at the same time. It starts as a null document; a QString
    // in it is the error to report.
    auto reading = std::make_shared<Reading>();
    const QString shown = shownPath(path);
    task_ = std::make_unique<BackgroundTask>(
        1,
        [reading, path, shown](qsizetype) {
            auto bytes = readWholeFile(path);
            if (auto* cause = std::get_if<QString>(&bytes)) {
                reading->outcome = *cause;
                return;
            }
            auto read = ScheduleDocument::read(std::get<QByteArray>(std::move(bytes)), shown);
            if (auto* fault = std::get_if<ScheduleError>(&read))
                reading->outcome = fault->text();
            else
                reading->outcome = std::make_unique<ScheduleDocument>(
                    std::get<ScheduleDocument>(std::move(read)));
        },
        1);
    // Reading has no count to show; judging the rows has, once they are read.
    progress_ = new TaskProgress(this, u"打开水泵表"_s, [this] {
        // Rows done are the total less those still waiting: of 500 rows with 120 unjudged, 380 are
        // done.
        return ProgressFigures { editor_->judgingTotal() - editor_->unjudged(),
            editor_->judgingTotal(), u"行"_s, u"计算各行"_s };
    });
    // Cancelling means two things. While the file is being read the task is cancelled, and
    // finishTask then drops its result. Once it is read the task is gone and the document is in
    // the editor with rows unjudged, so the schedule is closed again and its path forgotten.
    connect(progress_, &TaskProgress::cancelled, this, [this] {
        if (task_)
            task_->cancel();
        else if (editor_->isJudging()) {
            editor_->clear();
            path_.clear();
            updateTitle();
            updateStatus();
            updateActions();
        }
        endProgress();
    });
    taskDone_ = [this, reading, path] {
        auto* error = std::get_if<QString>(&reading->outcome);
        if (error) {
            endProgress();
            report(u"打开水泵表"_s, *error);
            return;
        }
        // The progress dialog is left standing on this path, as showDocument keeps it up for the
        // judging of the rows.
        showDocument(
            std::get<std::unique_ptr<ScheduleDocument>>(std::move(reading->outcome)), path);
    };
    connect(task_.get(), &BackgroundTask::finished, this, &ScheduleWindow::finishTask);
    updateActions();
}

// Uses deleteLater because it also runs from the dialog's own cancelled signal, during which the
// dialog must not be destroyed. Calling it again is harmless, which happens when a cancelled task
// ends after its dialog was put away.
void ScheduleWindow::endProgress()
{
    if (progress_)
        progress_->deleteLater();
    progress_ = nullptr;
}

// The order matters: whether the task was cancelled is read before it is dropped, and it is
// dropped before updateActions and taskDone_, which may need isBusy() to be false. taskDone_ is
// moved out before it is called, so that a function which starts another task can set the member
// anew. After a cancel it is not called, so nothing of the work is applied.
void ScheduleWindow::finishTask()
{
    const bool cancelled = task_ && task_->isCancelled();
    task_.reset();
    auto done = std::move(taskDone_);
    taskDone_ = nullptr;
    updateActions();
    if (cancelled) {
        endProgress();
        return;
    }
    if (done)
        done();
}

void ScheduleWindow::showDocument(std::unique_ptr<ScheduleDocument> document, const QString& path)
{
    path_ = path;
    // Keeps the proxy from sorting and filtering again at each change while the new document goes
    // in. path_ is set before that, so that a title updated by one of the editor's signals already
    // names the new file.
    filter_->setDynamicSortFilter(false);
    editor_->setDocument(std::move(document));
    filter_->setDynamicSortFilter(true);
    rememberSchedule(path);
    updateRecent();
    updateTitle();
    updateActions();
    updateStatus();
    view_->resizeColumnsToContents();
    // The row commands work on the current cell, so one is set where a row is shown.
    if (filter_->rowCount() > 0)
        view_->setCurrentIndex(filter_->index(0, 0));
    // The progress of the first judging of every row, which ends when the last is judged.
    if (progress_) {
        // If nothing is left to judge there is no end to wait for, and the dialog is closed here.
        // Otherwise it is the context of its own connection, which goes with it, so later rounds
        // of judging after edits do not call back.
        if (!editor_->isJudging())
            endProgress();
        else
            connect(
                editor_, &ScheduleEditor::allJudged, progress_.data(), [this] { endProgress(); });
    }
}

// True means that the caller may go on: there was nothing unsaved, or it was saved or given up. It
// is false on 取消, and also when the saving failed or its file dialog was left, so that no edits
// are lost by a save that did not happen.
bool ScheduleWindow::askToKeepEdits()
{
    if (!isModified())
        return true;
    QMessageBox box(QMessageBox::Question, windowName,
        u"%1 有未保存的修改。是否保存？"_s.arg(QFileInfo(path_).fileName()), QMessageBox::NoButton,
        this);
    box.setObjectName(u"askToSave"_s);
    QPushButton* yes = box.addButton(u"保存"_s, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(u"不保存"_s, QMessageBox::DestructiveRole);
    box.addButton(u"取消"_s, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return save();
    if (box.clickedButton() == no) {
        // What was given up is asked about no more.
        editor_->undoStack()->setClean();
        return true;
    }
    return false;
}

// Saving.

bool ScheduleWindow::save()
{
    // False stands for not saved, with or without a message; askToKeepEdits passes it on to stop a
    // close or an opening.
    if (!editor_->document() || isBusy())
        return false;
    if (path_.isEmpty())
        return saveAs();
    if (const auto error = saveTo(path_)) {
        report(u"保存"_s, *error);
        return false;
    }
    return true;
}

bool ScheduleWindow::saveAs()
{
    if (!editor_->document() || isBusy())
        return false;
    QFileDialog dialog(this, u"另存为"_s, path_, u"水泵表（CSV）(*.csv)"_s);
    dialog.setObjectName(u"saveDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets one: pumps is saved as pumps.csv.
    dialog.setDefaultSuffix(u"csv"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().first();
    if (const auto error = saveTo(path)) {
        report(u"另存为"_s, *error);
        return false;
    }
    return true;
}

std::optional<QString> ScheduleWindow::saveTo(const QString& path)
{
    ScheduleDocument* document = editor_->document();
    if (!document)
        return u"没有打开水泵表"_s;
    const std::shared_ptr<const SpringCatalogue> catalogue = session_.catalogue();
    // With no catalogue in use yet, the one being read is guarded instead, so that saving cannot
    // overwrite it in the middle of its reading.
    const QString cataloguePath = catalogue ? catalogue->fileName : session_.reading();
    if (isSameFile(path, cataloguePath))
        return u"输出文件 %1 就是型录 %2"_s.arg(shownPath(path), shownPath(cataloguePath));
    // The whole text is made before the file is touched, so a schedule that cannot be encoded
    // leaves the file on disk as it was.
    const auto bytes = document->encoded();
    if (const auto* fault = std::get_if<ScheduleError>(&bytes))
        return fault->text();
    if (auto error = writeWholeFile(path, std::get<QByteArray>(bytes)))
        return error;
    if (path != path_) {
        path_ = path;
        document->setFileName(shownPath(path));
        rememberSchedule(path);
        updateRecent();
    }
    // Moves the clean mark here without emptying the stack: edits made before the saving can still
    // be undone, and doing so marks the schedule as modified again. The title is set separately,
    // because the stack sends no signal if it was clean already, though the path may be new.
    editor_->undoStack()->setClean();
    updateTitle();
    return std::nullopt;
}

// Closing, and the main window's closing.

void ScheduleWindow::closeEvent(QCloseEvent* event)
{
    // The task goes before the question, because save(), which the question may call, refuses to
    // work while one is running. A close that is then given up has therefore still ended the task.
    if (task_) {
        task_->cancel();
        task_.reset();
        endProgress();
        updateActions();
    }
    if (!askToKeepEdits()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool ScheduleWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the main window, through the window system or its 退出, ends the program.
    if (watched == mainWindow_ && event->type() == QEvent::Close) {
        // Both steps are needed to hold the main window open: ignore() tells the sender that the
        // close was refused, and returning true keeps the event from the main window's own
        // handler, which might accept it.
        if (!askToKeepEdits()) {
            event->ignore();
            return true;
        }
        if (task_) {
            task_->cancel();
            task_.reset();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ScheduleWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedSchedule(event->mimeData()))
        event->acceptProposedAction();
}

void ScheduleWindow::dropEvent(QDropEvent* event)
{
    if (const auto path = droppedSchedule(event->mimeData())) {
        event->acceptProposedAction();
        // Asked after the drop has ended, so that the source is not held while a question waits.
        QTimer::singleShot(0, this, [this, path = *path] { open(path); });
    }
}

// The selection.

int ScheduleWindow::currentRow() const
{
    // Gives the document's row, not the one on the screen: with the document's row 7 sorted to the
    // top, a current cell in the top row gives 7. Without a current cell it gives -1, which the
    // callers test for.
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? filter_->mapToSource(current).row() : -1;
}

// The set leaves one entry for a row with several selected cells and puts the rows in the order
// shown. The result holds the document's rows in that order, so it need not ascend: shown rows 0
// and 2 may give 5 and 1.
std::vector<int> ScheduleWindow::selectedRows() const
{
    std::set<int> shown;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        shown.insert(index.row());
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (const int row : shown)
        rows.push_back(filter_->mapToSource(filter_->index(row, 0)).row());
    return rows;
}

// Gives the document's rows from a shown row down to the last one shown, in the order shown. A
// negative start counts as 0, and a start at the row count gives an empty list, which paste uses
// when there is no current cell.
std::vector<int> ScheduleWindow::rowsFrom(int proxyRow) const
{
    std::vector<int> rows;
    for (int row = std::max(0, proxyRow); row < filter_->rowCount(); ++row)
        rows.push_back(filter_->mapToSource(filter_->index(row, 0)).row());
    return rows;
}

// Follows the header as the user has arranged it and leaves hidden columns out. With the columns
// shown in the order 0, 2, 1, 3, starting from column 2 gives 2, 1, 3. A column that the header
// does not know counts from the first one shown.
std::vector<int> ScheduleWindow::columnsShown(int fromSourceColumn) const
{
    const QHeaderView* header = view_->horizontalHeader();
    std::vector<int> columns;
    for (int visual = std::max(0, header->visualIndex(fromSourceColumn)); visual < header->count();
         ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

// Editing.

void ScheduleWindow::copy()
{
    const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Rows are gathered by their place on the screen and columns by their place in the header, so
    // that the copy is laid out as seen. The cells themselves are kept by the document's row and
    // the model's column, which is how copiedCells asks for them. Cells at the corners of a block
    // of 2 by 2 copy as that block, with the two not selected told apart.
    std::set<int> shownRows;
    std::set<int> visualColumns;
    std::set<std::pair<int, int>> cells;
    for (const QModelIndex& index : selected) {
        shownRows.insert(index.row());
        visualColumns.insert(view_->horizontalHeader()->visualIndex(index.column()));
        cells.insert({ filter_->mapToSource(index).row(), index.column() });
    }
    std::vector<int> rows;
    rows.reserve(shownRows.size());
    for (const int row : shownRows)
        rows.push_back(filter_->mapToSource(filter_->index(row, 0)).row());
    std::vector<int> columns;
    columns.reserve(visualColumns.size());
    for (const int visual : visualColumns)
        columns.push_back(view_->horizontalHeader()->logicalIndex(visual));
    QApplication::clipboard()->setText(
        copiedCells(*editor_->model(), rows, columns, [&cells](int row, int column) {
            return cells.contains({ row, column });
        }));
}

void ScheduleWindow::paste()
{
    if (!editor_->document() || isBusy())
        return;
    const CellRows block = readCellBlock(QApplication::clipboard()->text());
    if (block.isEmpty())
        return;
    // The plan is given the selected rows as well as the rows and columns from the current cell
    // onwards, in the order shown, so that a block lands beside what the user sees, not beside
    // what the file holds.
    const QModelIndex current = view_->currentIndex();
    const PastePlan plan = planPaste(*editor_->model(), block, selectedRows(),
        rowsFrom(current.isValid() ? current.row() : filter_->rowCount()),
        columnsShown(current.isValid() ? current.column() : 0));
    // The macro makes one undo take back both the added rows and the pasted cells. The rows are
    // added first, because cells of the plan may lie in them.
    QUndoStack* undo = editor_->undoStack();
    undo->beginMacro(u"粘贴"_s);
    editor_->insertRows(editor_->document()->rowCount(), plan.rowsAdded);
    editor_->write(plan.cells, u"粘贴"_s);
    undo->endMacro();
    if (!plan.notMatched.isEmpty())
        statusBar()->showMessage(
            u"未粘贴的列（不是水泵表的列）：%1"_s.arg(plan.notMatched.join(u"、"_s)), 8000);
}

void ScheduleWindow::clearCells()
{
    QList<CellWrite> cells;
    // A selection may run across results and other cells that cannot be edited; these are passed
    // over, and the rest are written as blanks in one call.
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        const QModelIndex source = filter_->mapToSource(index);
        if (editor_->model()->flags(source) & Qt::ItemIsEditable)
            cells << CellWrite { source.row(), editor_->model()->columnAt(source.column()).field,
                QString() };
    }
    editor_->write(cells, u"清除内容"_s);
}

// The new row goes before the current one, or at the end if there is none. The current row's id is
// kept, since its number moves: with row 4 current, that row is at 5 afterwards and the new one at
// 5 - 1 = 4. If the filter hides the new row, it has no place in the view and the current cell is
// left alone.
void ScheduleWindow::insertRow()
{
    const int row = currentRow();
    const qsizetype at = row < 0 ? editor_->document()->rowCount() : row;
    const RecordId next = row < 0 ? -1 : editor_->document()->rowId(row);
    editor_->insertRows(at, 1);
    // The new row where the current one was, in the order shown.
    const qsizetype added
        = next < 0 ? editor_->document()->rowCount() - 1 : editor_->document()->rowOf(next) - 1;
    const QModelIndex shown = filter_->mapFromSource(editor_->model()->index(int(added), 0));
    if (shown.isValid())
        view_->setCurrentIndex(shown);
}

// With nothing selected, as after Escape, the current row is the one removed.
void ScheduleWindow::removeRows()
{
    std::vector<int> rows = selectedRows();
    if (rows.empty() && currentRow() >= 0)
        rows.push_back(currentRow());
    editor_->removeRows(QList<qsizetype>(rows.begin(), rows.end()));
}

void ScheduleWindow::showRowMenu(const QPoint& position)
{
    if (!editor_->document())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"scheduleRowMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : { previewAction_, chooseAction_ })
        menu->addAction(action);
    menu->addSeparator();
    for (QAction* action : { insertAction_, removeAction_ })
        menu->addAction(action);
    menu->addSeparator();
    for (QAction* action : { copyAction_, pasteAction_ })
        menu->addAction(action);
    // The view reports the position in its viewport's coordinates, so it is mapped from there and
    // not from the view, whose headers would shift the menu. popup returns at once, and the menu
    // deletes itself when it closes.
    menu->popup(view_->viewport()->mapToGlobal(position));
}

// A row's preview and its dialog.

void ScheduleWindow::previewRow()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The row is kept by its id, as its number may be another by the time the preview applies its
    // changes. If the row is gone by then, rowOf gives a negative number and nothing is written.
    const RecordId id = editor_->document()->rowId(row);
    const std::shared_ptr<const RowSettings> settings = editor_->settings();
    PreviewOfRow ofRow;
    QThreadPool* pool = session_.workers();
    // Captures the settings and the pool, not the window: the sheets of this preview are worked
    // out under the settings that stood when it was opened.
    ofRow.sheetOf = [settings, pool](const SheetInputs& inputs) {
        return sheetOfRow(inputs, settings->run(), pool).sheet;
    };
    ofRow.apply = [this, id](const QList<std::pair<QuantityId, QString>>& changed) {
        const qsizetype at = editor_->document()->rowOf(id);
        if (at < 0)
            return;
        QList<CellWrite> cells;
        for (const auto& [field, text] : changed)
            cells << CellWrite { at, field, text };
        editor_->write(cells, u"计算书预览"_s);
    };
    ofRow.blankTarget = settings->target;
    auto* preview
        = new SheetPreview(editor_->document()->inputs(row), &session_, std::move(ofRow), this);
    preview->setWindowTitle(u"计算书 - 第 %1 行"_s.arg(editor_->document()->lineOf(row)));
    preview->setWindowModality(Qt::WindowModal);
    preview->show();
}

void ScheduleWindow::chooseForRow()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const RecordId id = editor_->document()->rowId(row);
    SelectionRequest request;
    request.inputs = editor_->document()->inputs(row);
    // The row's own requirement goes in trimmed, and may be blank; blankTarget, from the box above
    // the table, is passed beside it for that case.
    request.target = request.inputs.Treq.text.trimmed();
    request.blankTarget = target_->text().trimmed();
    request.accept = [this, id](const SpringModel& model) {
        const qsizetype at = editor_->document()->rowOf(id);
        if (at < 0)
            return;
        // All of chosenData is written, even where the model's text is blank, so that nothing from
        // an earlier spring stays in the row beside the new one's data.
        QList<CellWrite> cells;
        for (const QuantityId datum : chosenData)
            cells << CellWrite { at, datum, model[datum].text };
        editor_->write(cells, u"弹簧选型"_s);
    };
    auto* dialog = new SelectionDialog(std::move(request), session_, this);
    dialog->setWindowTitle(u"弹簧选型 - 第 %1 行"_s.arg(editor_->document()->lineOf(row)));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    dialog->activateWindow();
}

// 全部选型.

void ScheduleWindow::chooseAll()
{
    if (!editor_->document() || isBusy() || !catalogueReady())
        return;
    const ScheduleDocument* document = editor_->document();
    const std::shared_ptr<const RowSettings> settings = editor_->settings();
    // One slot for each row, made before the task starts. The threads write to different elements
    // and the vector does not grow, so they need no lock between them.
    auto choices = std::make_shared<std::vector<SpringChoice>>(std::size_t(document->rowCount()));
    // The rows are read where they stand while nothing writes to the document: the window takes
    // no edit until the task has ended.
    task_ = std::make_unique<BackgroundTask>(
        document->rowCount(),
        [document, settings, choices](qsizetype row) {
            (*choices)[std::size_t(row)] = springChoiceFor(document->inputs(row), *settings);
        },
        BackgroundTask::machineThreads());
    // The task goes as it finishes, while its dialog waits to be deleted and may still be redrawn.
    const QPointer<BackgroundTask> task = task_.get();
    const qsizetype rows = document->rowCount();
    progress_ = new TaskProgress(this, u"全部选型"_s, [task, rows] {
        return ProgressFigures { task ? task->done() : rows, rows, u"行"_s, {} };
    });
    // Just asks the task to stop. The dialog stays until the task has really ended, when
    // finishTask closes it and leaves the choices unwritten.
    connect(progress_, &TaskProgress::cancelled, this, [this] {
        if (task_)
            task_->cancel();
    });
    // The choices are written here in one go, after the last row is done, so a cancelled run
    // leaves the schedule as it was. With no cell to fill, write is not called and a message says
    // so.
    taskDone_ = [this, choices] {
        endProgress();
        const ChosenCells written = chosenCells(*choices, *editor_->document());
        if (written.cells.isEmpty()) {
            statusBar()->showMessage(u"没有 A 与 K 都空白、或 K 空白而型号在型录中的行"_s, 8000);
            return;
        }
        editor_->write(written.cells, u"全部选型"_s, written.chosen);
        statusBar()->showMessage(
            u"全部选型：%1 行填入了型号或刚度"_s.arg(written.chosen.size()), 8000);
    };
    connect(task_.get(), &BackgroundTask::finished, this, &ScheduleWindow::finishTask);
    updateActions();
}

// Exporting.

void ScheduleWindow::askToExport(bool book)
{
    if (!editor_->document() || isBusy())
        return;
    const QFileInfo schedule(path_);
    // Proposes a name beside the schedule: pumps.csv gives pumps-计算书.pdf or pumps-结果.csv.
    // completeBaseName cuts just the last ending, so a.b.csv keeps a.b.
    const QString proposed = schedule.absoluteDir().filePath(
        schedule.completeBaseName() + (book ? u"-计算书.pdf"_s : u"-结果.csv"_s));
    QFileDialog dialog(this, book ? u"导出计算书"_s : u"导出结果表"_s, proposed,
        book ? u"PDF 文件 (*.pdf)"_s : u"结果表（CSV）(*.csv)"_s);
    dialog.setObjectName(u"exportDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(book ? u"pdf"_s : u"csv"_s);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // An empty path means that this kind of output is not wanted; exportTo goes by that to tell
    // the two exports apart.
    exportTo(book ? path : QString(), book ? QString() : path);
}

// Made at the first export and kept for later ones. The export uses the pointer from its task, so
// the window has to own the font until the task has ended.
const SheetFont* ScheduleWindow::bookFace()
{
    if (!bookFace_)
        bookFace_ = std::make_unique<SheetFont>();
    return bookFace_.get();
}

// Checks before it starts anything: the outputs against the files read, then whether the schedule
// can be encoded and read back. A fault in either is reported with no task begun and no file
// written.
void ScheduleWindow::exportTo(const QString& pdf, const QString& csv)
{
    if (!editor_->document() || isBusy() || !catalogueReady())
        return;
    const std::shared_ptr<const SpringCatalogue> catalogue = session_.catalogue();
    QList<NamedInput> inputs { { path_, u"水泵表"_s } };
    // A catalogue without a file name has no file that an output could overwrite, so it is not
    // among the inputs compared.
    if (!catalogue->fileName.isEmpty())
        inputs.append({ catalogue->fileName, u"型录"_s });
    if (const auto clash = findOutputClash(inputs, { pdf, csv })) {
        report(u"导出"_s, *clash);
        return;
    }
    // The schedule as it would be saved now, read as orvelan-sheet reads its file.
    const auto bytes = editor_->document()->encoded();
    if (const auto* fault = std::get_if<ScheduleError>(&bytes)) {
        report(u"导出"_s, fault->text());
        return;
    }
    const QString name = shownPath(path_);
    auto read = readSchedule(
        std::get<QByteArray>(bytes), name, scheduleRequiredColumnsBesideACatalogue());
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        report(u"导出"_s, fault->text());
        return;
    }
    // The run takes the schedule that was read back, with unsaved edits in it, and not the
    // document. It is shared by the task, the progress figures and the cancelling, so it lasts as
    // long as one of them still holds it.
    auto run = std::make_shared<ExportRun>(std::get<Schedule>(std::move(read)), name,
        shownPath(pdf), shownPath(csv), editor_->settings(), session_.workers(), bookFace());
    task_ = std::make_unique<BackgroundTask>(
        1, [run](qsizetype) { run->run(); }, 1);
    progress_ = new TaskProgress(
        this, pdf.isEmpty() ? u"导出结果表"_s : u"导出计算书"_s, [run] { return run->figures(); });
    // The whole export is one piece of work for the task, so the run itself is told to stop in the
    // middle of it. The task is cancelled too, so that finishTask does not go on to report the
    // file as exported.
    connect(progress_, &TaskProgress::cancelled, this, [this, run] {
        run->cancel = true;
        if (task_)
            task_->cancel();
    });
    taskDone_ = [this, run, pdf, csv] {
        endProgress();
        if (!run->error.isEmpty()) {
            report(u"导出"_s, run->error);
            return;
        }
        statusBar()->showMessage(u"已导出 %1"_s.arg(shownPath(pdf.isEmpty() ? csv : pdf)), 8000);
    };
    connect(task_.get(), &BackgroundTask::finished, this, &ScheduleWindow::finishTask);
    updateActions();
}
