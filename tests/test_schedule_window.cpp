// 水泵表 in the real program: the main window's ways in (水泵表… with Ctrl+O, a dropped CSV, a file
// that cannot be read), the table of a schedule with the verdicts orvelan-sheet gives it, saving
// with no edit byte for byte in every form a spreadsheet saves, an edited cell changing its row's
// verdict and only its own bytes, blocks pasted from a spreadsheet with and without a header,
// copying as a table, undo and redo, 全部选型 and both exports against orvelan-sheet itself, a
// cancelled export, unsaved edits asked about, a save that fails, a row's preview and dialog, and
// sorting and filtering that leave the file's order alone. Driven by the window's keys and
// actions, found by their Chinese texts.
#include "app/handlers.h"
#include "schedule_window/schedule_door.h"
#include "schedule_window/schedule_view.h"
#include "schedule_window/schedule_window.h"
#include "schedule_window/verdict_filter.h"
#include "window_sheet/candidate_table.h"
#include "window_sheet/catalogue_settings.h"
#include "window_sheet/selection_dialog.h"
#include "window_sheet/selection_session.h"
#include "window_sheet/sheet_commands.h"
#include "window_sheet/sheet_preview.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray utf16LE(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// "设备编号,W1,W2,N,K,D,n,备注\r\nP-1,１６８０,1643,4,20,0.04,1450,一用一备\r\n" in GB18030.
const QByteArray gbSchedule = "\xc9\xe8\xb1\xb8\xb1\xe0\xba\xc5,W1,W2,N,K,D,n,\xb1\xb8\xd7\xa2\r\n"
                              "P-1,\xa3\xb1\xa3\xb6\xa3\xb8\xa3\xb0,1643,4,20,0.04,1450,"
                              "\xd2\xbb\xd3\xc3\xd2\xbb\xb1\xb8\r\n";

// A small schedule whose first row holds and whose second fails its design requirement
// (λ < √2 with K = 400).
const QByteArray twoRows = "设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n"
                           "P-1,1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,12\r\n"
                           "P-2,1680,1700,4,400,0.05,1450,M-400,1000,1350,50,291,13\r\n"_ba;

// orvelan-sheet run as a process; its exit status, with its stderr on failure.
int runSheetTool(const QStringList& arguments, QString* errors = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(ORVELAN_SHEET), arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

// Runs `answer` on the first visible top-level widget of type T named `name` once it shows, as a
// user answers a modal dialog.
template <typename T> void whenShown(const QString& name, std::function<void(T*)> answer)
{
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, name, answer, waited] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<T*>(widget);
            if (found && found->objectName() == name && found->isVisible()) {
                poll->stop();
                poll->deleteLater();
                answer(found);
                return;
            }
        }
        if (++*waited > 6000) { // a minute
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// Clicks the button of a message box that reads `text`.
void answerMessage(const QString& name, const QString& text)
{
    whenShown<QMessageBox>(name, [text](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text)
                button->click();
    });
}

// Types a file's path into a file dialog and takes it, as its 保存 or 打开 button does. The dialog
// lists its folder on a thread of its own and selects the file it proposed once the list is in:
// the path is typed again until it stays.
void answerFileDialog(const QString& name, const QString& path)
{
    whenShown<QFileDialog>(name, [path](QFileDialog* dialog) {
        auto* typed = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY(typed);
        QElapsedTimer stayed;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (dialog->selectedFiles().value(0) != path) {
                // What is selected in its lists would be taken over what is typed.
                for (QAbstractItemView* list : dialog->findChildren<QAbstractItemView*>())
                    if (list->selectionModel())
                        list->selectionModel()->clearSelection();
                dialog->selectFile(path);
                typed->setText(path);
                stayed.start();
            }
            if (stayed.isValid() && stayed.elapsed() > 300)
                break;
            QTest::qWait(10);
        }
        QCOMPARE(dialog->selectedFiles().value(0), path);
        // As a user who answers yes when asked whether to replace a file.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        static_cast<QDialog*>(dialog)->accept(); // as its 保存 or 打开 button does
    });
}

QAction* actionNamed(const QWidget* window, const QString& text)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The tool's results table as rows of cells, by header.
QList<QHash<QString, QString>> resultsTable(const QByteArray& bytes)
{
    QList<QHash<QString, QString>> rows;
    QStringList lines = QString::fromUtf8(bytes).remove(QChar(0xFEFF)).split(u"\r\n"_s);
    const QStringList headers = lines.takeFirst().split(u',');
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // The table's cells here hold no commas.
        const QStringList cells = line.split(u',');
        QHash<QString, QString> row;
        for (qsizetype i = 0; i < headers.size() && i < cells.size(); ++i)
            row.insert(headers[i], cells[i]);
        rows << row;
    }
    return rows;
}

} // namespace

class ScheduleWindowTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theMenuAndControlOOpenTheWindow();
    void aDroppedCsvOpensTheWindow();
    void aFileThatCannotBeReadSaysWhyAndChangesNothing();
    void theTableHasTheToolsVerdicts();
    void savedWithNoEditIsTheVeryFile_data();
    void savedWithNoEditIsTheVeryFile();
    void anEditChangesItsRowsVerdictAndOnlyItsBytes();
    void theRequirementIsTheRowsElseTheWindowsElseNinety();
    void pastingASpreadsheetBlock_data();
    void pastingASpreadsheetBlock();
    void copyingGivesATableWithItsHeaders();
    void undoAndRedo();
    void chooseAllIsTheToolsChoice();
    void exportsAreTheToolsOutputs();
    void aCancelledExportLeavesTheEarlierFile();
    void unsavedEditsAreAskedAbout();
    void aSaveThatFailsSaysWhyAndKeepsTheEdits();
    void aRowsPreviewAndDialogWriteIntoTheRow();
    void sortingAndFilteringLeaveTheFileAlone();

private:
    ScheduleWindow* open(const QString& path);
    QString write(const QString& name, const QByteArray& bytes);
    QTableView* tableOf(ScheduleWindow* schedule) const;
    QModelIndex cell(ScheduleWindow* schedule, int row, const QString& header) const;
    QString textAt(ScheduleWindow* schedule, int row, const QString& header) const;
    void typeInto(ScheduleWindow* schedule, const QModelIndex& index, const QString& text);
    bool waitUntilIdle(ScheduleWindow* schedule) const;

    QTemporaryDir directory_;
};

void ScheduleWindowTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // The settings of a test run, never the user's; the example catalogue.
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(settingsFilePath());
}

void ScheduleWindowTest::init()
{
    window_ = openStartWindow();
    QVERIFY(window_);
    installSheetCommands(window_, onComputeClicked, { scheduleCommand(window_) });
    acceptScheduleDrops(window_);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void ScheduleWindowTest::cleanup()
{
    // Whatever is left unsaved is given up, so that closing asks nothing.
    if (ScheduleWindow* schedule = scheduleWindowOf(window_)) {
        QVERIFY(waitUntilIdle(schedule));
        // An editor left open commits what it holds as it closes.
        tableOf(schedule)->setFocus();
        QCoreApplication::processEvents();
        schedule->editor().undoStack()->setClean();
    }
    QVERIFY(closeStartWindow());
    QFile::remove(settingsFilePath());
}

QString ScheduleWindowTest::write(const QString& name, const QByteArray& bytes)
{
    const QString path = directory_.filePath(name);
    if (!writeFile(path, bytes))
        qWarning("could not write %s", qUtf8Printable(path));
    return path;
}

bool ScheduleWindowTest::waitUntilIdle(ScheduleWindow* schedule) const
{
    return QTest::qWaitFor(
        [schedule] { return !schedule->isBusy() && !schedule->editor().isJudging(); }, 60000);
}

ScheduleWindow* ScheduleWindowTest::open(const QString& path)
{
    openScheduleFile(window_, path);
    ScheduleWindow* schedule = scheduleWindowOf(window_);
    if (!schedule || !QTest::qWaitForWindowExposed(schedule))
        return nullptr;
    if (!QTest::qWaitFor(
            [schedule] { return schedule->editor().document() && !schedule->isBusy(); }, 60000))
        return nullptr;
    if (!waitUntilIdle(schedule))
        return nullptr;
    // The user works in it.
    schedule->activateWindow();
    return QTest::qWaitForWindowActive(schedule) ? schedule : nullptr;
}

QTableView* ScheduleWindowTest::tableOf(ScheduleWindow* schedule) const
{
    return schedule->findChild<QTableView*>(u"scheduleTable"_s);
}

QModelIndex ScheduleWindowTest::cell(ScheduleWindow* schedule, int row, const QString& header) const
{
    QAbstractItemModel* shown = tableOf(schedule)->model();
    for (int column = 0; column < shown->columnCount(); ++column)
        if (shown->headerData(column, Qt::Horizontal).toString().remove(u'\n') == header)
            return shown->index(row, column);
    return {};
}

QString ScheduleWindowTest::textAt(ScheduleWindow* schedule, int row, const QString& header) const
{
    const QModelIndex index = cell(schedule, row, header);
    return index.isValid() ? index.data().toString() : u"(no column %1)"_s.arg(header);
}

// Types over a cell as a user does: F2 opens its editor, the text is typed, Enter commits it.
void ScheduleWindowTest::typeInto(
    ScheduleWindow* schedule, const QModelIndex& index, const QString& text)
{
    QTableView* table = tableOf(schedule);
    schedule->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(schedule));
    table->setFocus();
    table->setCurrentIndex(index);
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor && table->isAncestorOf(editor), "F2 opened no editor");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    type(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The table takes the editor's text, and closes it, once the key has been handled.
    const QPointer<QLineEdit> open = editor;
    QVERIFY(QTest::qWaitFor([open] { return !open || !open->isVisible(); }));
}

void ScheduleWindowTest::theMenuAndControlOOpenTheWindow()
{
    // Ctrl+O is no standard key of this platform's edit box, so it reaches the window from one.
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < keys.keyCount(); ++i) {
        const auto key = QKeySequence::StandardKey(keys.value(i));
        if (key == QKeySequence::Open)
            continue; // the open of a document, which is what the key does here
        for (const QKeySequence& binding : QKeySequence::keyBindings(key))
            QVERIFY2(binding != QKeySequence(Qt::CTRL | Qt::Key_O), keys.key(i));
    }
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, QPoint(400, 20));
    auto* menu = window_->findChild<QMenu*>(u"sheetMenu"_s);
    QVERIFY(menu);
    QAction* entry = menu->actions().last();
    QCOMPARE(entry->text(), u"水泵表…"_s);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    menu->close();

    // Without a schedule, the open dialog; the file chosen opens.
    const QString path = write(u"两行.csv"_s, twoRows);
    answerFileDialog(u"openDialog"_s, path);
    auto* edit = controlNamed<QLineEdit>(window_, u"编辑框1");
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(edit->text(), u"1680"_s);
    ScheduleWindow* schedule = scheduleWindowOf(window_);
    QVERIFY(schedule);
    QCOMPARE(schedule->objectName(), u"scheduleWindow"_s);
    QVERIFY(QTest::qWaitFor([schedule] { return schedule->editor().document() != nullptr; }));
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(schedule->fileName(), path);
    QCOMPARE(schedule->windowTitle(), u"两行.csv - 水泵表"_s);

    // With one open, the same key raises it and opens nothing else.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(window_, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(scheduleWindowOf(window_), schedule);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(window_->findChildren<ScheduleWindow*>().size(), 1);
    // The file is among those opened last.
    QVERIFY(actionNamed(schedule, QDir::toNativeSeparators(path)));
}

void ScheduleWindowTest::aDroppedCsvOpensTheWindow()
{
    const QString path = write(u"拖放.csv"_s, twoRows);
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(path) });
    // Onto an edit box, which would otherwise type the file's name.
    auto* edit = controlNamed<QLineEdit>(window_, u"编辑框2");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit->text(), u"1643"_s);
    QVERIFY(QTest::qWaitFor([this] { return scheduleWindowOf(window_) != nullptr; }));
    ScheduleWindow* schedule = scheduleWindowOf(window_);
    QVERIFY(QTest::qWaitFor([schedule] { return schedule->editor().document() != nullptr; }));
    QCOMPARE(schedule->fileName(), path);

    // A file that is not CSV is not taken.
    auto* other = new QMimeData;
    other->setUrls({ QUrl::fromLocalFile(directory_.filePath(u"表.xlsx"_s)) });
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, other, Qt::LeftButton, {});
    QCoreApplication::sendEvent(schedule, &refused);
    QVERIFY(!refused.isAccepted());
    delete data;
    delete other;
}

void ScheduleWindowTest::aFileThatCannotBeReadSaysWhyAndChangesNothing()
{
    ScheduleWindow* schedule = open(write(u"好.csv"_s, twoRows));
    QVERIFY(schedule);
    const QString bad = write(u"坏.csv"_s, "W1,W2,N,K,D,n\r\n1680,1643,4\r\n"_ba);
    auto said = std::make_shared<QString>();
    whenShown<QMessageBox>(u"scheduleMessage"_s, [said](QMessageBox* box) {
        *said = box->text();
        box->accept();
    });
    schedule->open(bad);
    QVERIFY(QTest::qWaitFor([said] { return !said->isEmpty(); }));
    QCOMPARE(*said, QDir::toNativeSeparators(bad) + u":2: K: 此行只有 3 个字段，表头有 6 个"_s);
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(QFileInfo(schedule->fileName()).fileName(), u"好.csv"_s);
    QCOMPARE(schedule->editor().document()->rowCount(), 2);

    said->clear();
    whenShown<QMessageBox>(u"scheduleMessage"_s, [said](QMessageBox* box) {
        *said = box->text();
        box->accept();
    });
    schedule->open(directory_.filePath(u"没有.csv"_s));
    QVERIFY(QTest::qWaitFor([said] { return !said->isEmpty(); }));
    QCOMPARE(*said,
        QDir::toNativeSeparators(directory_.filePath(u"没有.csv"_s)) + u": 无法读取：文件不存在"_s);
}

void ScheduleWindowTest::theTableHasTheToolsVerdicts()
{
    const QString example = QStringLiteral(ORVELAN_DOCS "/schedule-example.csv");
    const QString results = directory_.filePath(u"工具.csv"_s);
    QCOMPARE(runSheetTool({ example, u"--catalogue"_s,
                 QStringLiteral(ORVELAN_DOCS "/catalogue-example.csv"), u"--csv"_s, results }),
        0);
    const auto tool = resultsTable(fileBytes(results));
    ScheduleWindow* schedule = open(example);
    QVERIFY(schedule);
    QCOMPARE(tableOf(schedule)->model()->rowCount(), tool.size());
    for (int row = 0; row < tool.size(); ++row) {
        QCOMPARE(textAt(schedule, row, u"设备编号"_s), tool[row][u"设备编号"_s]);
        QCOMPARE(textAt(schedule, row, u"结论"_s), tool[row][u"结论"_s]);
        QCOMPARE(textAt(schedule, row, u"弹簧数据来源"_s), tool[row][u"弹簧数据来源"_s]);
        // The results as the sheet rounds them; the full value as the tool writes it beneath.
        QCOMPARE(cell(schedule, row, u"隔振效率（T）"_s).data(Qt::ToolTipRole).toString(),
            tool[row][u"隔振效率（T）"_s]);
    }
    // The rows are numbered as the file's lines; the first column stays in view.
    QCOMPARE(tableOf(schedule)->model()->headerData(0, Qt::Vertical).toInt(), 2);
    QVERIFY(schedule->findChild<QTableView*>(u"scheduleFrozenColumn"_s)->isVisible());
    QCOMPARE(schedule->statusText(), u"共 7 行：满足全部要求 6 行，不满足 1 行，无法校核 0 行"_s);

    // Scrolled across step by step, as a wheel does, and back, a column always begins at the
    // frozen column's edge, never a sliver of one; at the end the last column is whole.
    QTableView* table = tableOf(schedule);
    const QHeaderView* header = table->horizontalHeader();
    QScrollBar* across = table->horizontalScrollBar();
    const int edge = table->columnWidth(0);
    QVERIFY(across->maximum() > 0);
    for (const auto step :
        { QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub }) {
        for (int steps = 0; steps < 1000; ++steps) {
            const int before = across->value();
            across->triggerAction(step);
            if (across->value() == before)
                break;
            const int column = header->logicalIndexAt(edge);
            QVERIFY2(header->sectionViewportPosition(column) == edge,
                qUtf8Printable(u"scrolled to %1"_s.arg(across->value())));
        }
    }
    QCOMPARE(across->value(), 0);
    across->setValue(across->maximum());
    const int last = header->logicalIndex(header->count() - 1);
    QVERIFY(header->sectionViewportPosition(last) + header->sectionSize(last)
        <= table->viewport()->width());
}

void ScheduleWindowTest::savedWithNoEditIsTheVeryFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8 with a byte order mark")
        << "\xEF\xBB\xBF设备编号,W1,W2,N,K,D,n\r\nP-1,1680,1643,4,20,0.04,1450\r\n"_ba;
    QTest::newRow("UTF-8 without one, LF") << "W1,W2,N,K,D,n\n1680,1643,4,20,0.04,1450\n"_ba;
    QTest::newRow("GB18030 with a column not read") << gbSchedule;
    QTest::newRow("UTF-16 with tabs")
        << utf16LE(u"W1\tW2\tN\tK\tD\tn\r\n1680\t1643\t4\t20\t0.04\t1450\r\n"_s);
    QTest::newRow("title rows, quoted cells and unknown columns")
        << "工程名称,某大厦,,\r\n\r\nW1,\"备\r\n注\",W2,N,K,D,n\r\n"
           "1680,\"一,二\",1643,4,20,0.04,1450\r\n\"1700\" ,\"说\"\"明\"\"\",1643,4,20,0.04,1450"_ba;
    QTest::newRow("the GB18030 example") << fileBytes(ORVELAN_DOCS "/schedule-gb18030.csv");
}

void ScheduleWindowTest::savedWithNoEditIsTheVeryFile()
{
    QFETCH(QByteArray, bytes);
    const QString path = write(u"表.csv"_s, bytes);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    QVERIFY(!schedule->isModified());
    QTest::keyClick(tableOf(schedule), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileBytes(path), bytes);
    // The same through 另存为… to another file.
    const QString other = directory_.filePath(u"另存.csv"_s);
    QFile::remove(other); // else the dialog asks whether to replace it
    answerFileDialog(u"saveDialog"_s, other);
    QTest::keyClick(tableOf(schedule), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fileBytes(other), bytes);
    QCOMPARE(schedule->fileName(), other);
}

void ScheduleWindowTest::anEditChangesItsRowsVerdictAndOnlyItsBytes()
{
    const QString path = write(u"编辑.csv"_s, twoRows);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    QCOMPARE(textAt(schedule, 0, u"结论"_s), u"满足"_s);
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"不满足"_s);
    QTRY_COMPARE(
        schedule->statusText(), u"共 2 行：满足全部要求 1 行，不满足 1 行，无法校核 0 行"_s);

    // A stiffness that isolates, typed with a Chinese input method's fullwidth digits.
    typeInto(schedule, cell(schedule, 1, u"刚度（K）"_s), u"２０"_s);
    QCOMPARE(textAt(schedule, 1, u"刚度（K）"_s), u"２０"_s);
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"满足"_s);
    QCOMPARE(textAt(schedule, 1, u"隔振效率（T）"_s), textAt(schedule, 0, u"隔振效率（T）"_s));
    QCOMPARE(schedule->windowTitle(), u"编辑.csv* - 水泵表"_s);
    QTRY_COMPARE(
        schedule->statusText(), u"共 2 行：满足全部要求 2 行，不满足 0 行，无法校核 0 行"_s);

    // A cell is read by the file's rules: thousands as a spreadsheet shows them are a number.
    typeInto(schedule, cell(schedule, 0, u"水泵工作重量（W1）"_s), u"1,680"_s);
    QCOMPARE(textAt(schedule, 0, u"结论"_s), u"满足"_s);
    QCOMPARE(textAt(schedule, 0, u"总重量（W0）"_s), u"3380.0"_s);
    // One that is no number says so, as the reader says it, and the checks that rest on it
    // cannot be made.
    typeInto(schedule, cell(schedule, 0, u"水泵工作重量（W1）"_s), u"约1680"_s);
    QCOMPARE(cell(schedule, 0, u"水泵工作重量（W1）"_s).data(Qt::ToolTipRole).toString(),
        u"不是数字：“约1680”"_s);
    QCOMPARE(textAt(schedule, 0, u"结论"_s), u"无法校核"_s);

    QTest::keyClick(tableOf(schedule), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(fileBytes(path)),
        u"设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n"
        u"P-1,约1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,12\r\n"
        u"P-2,1680,1700,4,２０,0.05,1450,M-400,1000,1350,50,291,13\r\n"_s);
    QCOMPARE(schedule->windowTitle(), u"编辑.csv - 水泵表"_s);
}

void ScheduleWindowTest::theRequirementIsTheRowsElseTheWindowsElseNinety()
{
    // Both rows are sound sets that isolate 98.6 %; the second asks for 90 % itself, written as a
    // spreadsheet shows a percentage.
    const QString path = write(u"要求.csv"_s,
        "设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,T_req\r\n"
        "P-1,1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,\r\n"
        "P-2,1680,1700,4,20,0.05,1450,M-400,1000,1350,50,291,90%\r\n"_ba);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    QCOMPARE(textAt(schedule, 0, u"结论"_s), u"满足"_s);
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"满足"_s);

    // The window's T_req is the rows' that give none.
    QLineEdit* target = schedule->findChild<QLineEdit*>(u"scheduleTarget"_s);
    type(target, u"99.5"_s);
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(textAt(schedule, 0, u"结论"_s), u"不满足"_s);
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"满足"_s);
    QTRY_COMPARE(
        schedule->statusText(), u"共 2 行：满足全部要求 1 行，不满足 1 行，无法校核 0 行"_s);
    // As orvelan-sheet --target says of the same file.
    const QString results = directory_.filePath(u"要求-结果.csv"_s);
    QCOMPARE(runSheetTool({ path, u"--target"_s, u"99.5"_s, u"--csv"_s, results }), 0);
    const auto tool = resultsTable(fileBytes(results));
    QCOMPARE(tool[0][u"结论"_s], u"不满足"_s);
    QCOMPARE(tool[1][u"结论"_s], u"满足"_s);

    // A row's own T_req taken away, the window's holds for it too.
    typeInto(schedule, cell(schedule, 1, u"设计要求隔振效率（T_req）"_s), QString());
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"不满足"_s);
    // The window's left blank, 90 %.
    target->clear();
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(textAt(schedule, 0, u"结论"_s), u"满足"_s);
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"满足"_s);
}

void ScheduleWindowTest::pastingASpreadsheetBlock_data()
{
    QTest::addColumn<QString>("block"); // as a spreadsheet puts it on the clipboard
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("currentColumn");
    QTest::addColumn<bool>("select"); // the current cell selected, or nothing selected
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("flagged"); // a pasted cell of the current row that is no number
    QTest::addColumn<QString>("flag"); // its tooltip, in the reader's words

    QTest::newRow("a block with a header over the selected row, matched by name")
        << u"K\t设备编号\t额定工作荷载（Wo）\r\n25\tP-9\t1,250\r\n"_s << 1 << u"W2"_s << true
        << "设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n"
           "P-1,1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,12\r\n"
           "P-9,1680,1700,4,25,0.05,1450,M-400,\"1,250\",1350,50,291,13\r\n"_ba
        << QString() << QString();
    QTest::newRow("a block with a header and nothing selected is added, a new column too")
        << u"设备编号\tW1\tW2\tN\tK\tD\tn\t备注\tH_s\r\nP-3\t900\t950\t4\t12\t0.05\t2900\t\"新\n"
           u"泵\"\t60\r\n"_s
        << 0 << u"W1"_s << false
        << "设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格,减振器压并高度（H_s）\r\n"
           "P-1,1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,12,\r\n"
           "P-2,1680,1700,4,400,0.05,1450,M-400,1000,1350,50,291,13,\r\n"
           "P-3,900,950,4,12,0.05,2900,,,,,,,60\r\n"_ba
        << QString() << QString();
    QTest::newRow("a block without a header fills from the current cell, rows added below")
        << u"2000\t2100\r\n2200\t2300\r\n2400\t2500\r\n"_s << 0 << u"水泵工作重量（W1）"_s << true
        << "设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n"
           "P-1,2000,2100,4,20,0.05,1450,M-20,1000,1350,50,291,12\r\n"
           "P-2,2200,2300,4,400,0.05,1450,M-400,1000,1350,50,291,13\r\n"
           ",2400,2500,,,,,,,,,,\r\n"_ba
        << QString() << QString();
    QTest::newRow("a cell that is no number is pasted as it is and flagged")
        << u"约2000\t2100\r\n"_s << 0 << u"水泵工作重量（W1）"_s << true
        << "设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n"
           "P-1,约2000,2100,4,20,0.05,1450,M-20,1000,1350,50,291,12\r\n"
           "P-2,1680,1700,4,400,0.05,1450,M-400,1000,1350,50,291,13\r\n"_ba
        << u"水泵工作重量（W1）"_s << u"不是数字：“约2000”"_s;
}

void ScheduleWindowTest::pastingASpreadsheetBlock()
{
    QFETCH(QString, block);
    QFETCH(int, currentRow);
    QFETCH(QString, currentColumn);
    QFETCH(bool, select);
    QFETCH(QByteArray, saved);
    QFETCH(QString, flagged);
    QFETCH(QString, flag);
    const QString path = write(u"粘贴.csv"_s, twoRows);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    QTableView* table = tableOf(schedule);
    QModelIndex current = cell(schedule, currentRow, currentColumn);
    if (!current.isValid())
        current = cell(schedule, currentRow, u"惯性地台重量（W2）"_s);
    // A click on the cell makes it the current one and selects it alone.
    table->scrollTo(current);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(current).center());
    QCOMPARE(table->currentIndex(), current);
    if (!select)
        QTest::keyClick(table, Qt::Key_Escape);
    QCOMPARE(table->selectionModel()->hasSelection(), select);
    QApplication::clipboard()->setText(block);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(waitUntilIdle(schedule));
    if (!flagged.isEmpty()) {
        QCOMPARE(cell(schedule, currentRow, flagged).data(Qt::ToolTipRole).toString(), flag);
        QCOMPARE(textAt(schedule, currentRow, u"结论"_s), u"无法校核"_s);
    }
    QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(fileBytes(path)), QString::fromUtf8(saved));
    // One step undoes the whole paste.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(waitUntilIdle(schedule));
    QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileBytes(path), twoRows);
}

void ScheduleWindowTest::copyingGivesATableWithItsHeaders()
{
    ScheduleWindow* schedule = open(write(u"复制.csv"_s, twoRows));
    QVERIFY(schedule);
    QTableView* table = tableOf(schedule);
    const QModelIndex from = cell(schedule, 0, u"设备编号"_s);
    const QModelIndex to = cell(schedule, 1, u"弹簧数量（N）"_s);
    table->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    table->selectionModel()->select(cell(schedule, 1, u"结论"_s), QItemSelectionModel::Select);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
        u"设备编号\t水泵工作重量（W1）\t惯性地台重量（W2）\t弹簧数量（N）\t结论\r\n"
        u"P-1\t1680\t1700\t4\t\r\n"
        u"P-2\t1680\t1700\t4\t不满足\r\n"_s);

    // A text a spreadsheet would take for a formula is copied as text; a negative number is
    // none, and a cell with a line break is quoted.
    typeInto(schedule, cell(schedule, 0, u"设备编号"_s), u"=P+1"_s);
    typeInto(schedule, cell(schedule, 1, u"设备编号"_s), u"-P-2"_s);
    typeInto(schedule, cell(schedule, 1, u"水泵工作重量（W1）"_s), u"-5"_s);
    table->selectionModel()->select(QItemSelection(cell(schedule, 0, u"设备编号"_s),
                                        cell(schedule, 1, u"水泵工作重量（W1）"_s)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
        u"设备编号\t水泵工作重量（W1）\r\n'=P+1\t1680\r\n'-P-2\t-5\r\n"_s);
}

void ScheduleWindowTest::undoAndRedo()
{
    const QString path = write(u"撤销.csv"_s, twoRows);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    QTableView* table = tableOf(schedule);
    typeInto(schedule, cell(schedule, 1, u"刚度（K）"_s), u"20"_s);
    table->setCurrentIndex(cell(schedule, 0, u"设备编号"_s));
    QTest::keyClick(table, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(table->model()->rowCount(), 3);
    typeInto(schedule, cell(schedule, 0, u"设备编号"_s), u"新"_s);
    QCOMPARE(schedule->editor().undoStack()->count(), 3);

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(textAt(schedule, 1, u"结论"_s), u"不满足"_s);
    QVERIFY(!schedule->isModified());
    QCOMPARE(schedule->windowTitle(), u"撤销.csv - 水泵表"_s);

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(textAt(schedule, 0, u"设备编号"_s), u"新"_s);
    QCOMPARE(textAt(schedule, 2, u"结论"_s), u"满足"_s);
    QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(fileBytes(path)),
        u"设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n新,,,,,,,,,,,,\r\n"
        u"P-1,1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,12\r\n"
        u"P-2,1680,1700,4,20,0.05,1450,M-400,1000,1350,50,291,13\r\n"_s);
}

void ScheduleWindowTest::chooseAllIsTheToolsChoice()
{
    const QString path = write(u"选型.csv"_s, fileBytes(ORVELAN_DOCS "/schedule-example.csv"));
    const QString catalogue = QStringLiteral(ORVELAN_DOCS "/catalogue-example.csv");
    const QString before = directory_.filePath(u"选型前.csv"_s);
    QCOMPARE(runSheetTool({ path, u"--catalogue"_s, catalogue, u"--csv"_s, before }), 0);
    const auto tool = resultsTable(fileBytes(before));

    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    actionNamed(schedule, u"全部选型"_s)->trigger();
    QVERIFY(waitUntilIdle(schedule));
    // Every row holds the model and stiffness the tool chose or completed, and says what the tool
    // says of such a row.
    for (int row = 0; row < tool.size(); ++row) {
        QCOMPARE(textAt(schedule, row, u"弹簧选型型号（A）"_s), tool[row][u"弹簧选型型号（A）"_s]);
        QCOMPARE(textAt(schedule, row, u"刚度（K）"_s), tool[row][u"刚度（K）"_s]);
        QCOMPARE(textAt(schedule, row, u"弹簧数据来源"_s), u"型录补全"_s);
        QCOMPARE(textAt(schedule, row, u"结论"_s), tool[row][u"结论"_s]);
    }
    // The cells it wrote are marked; MUP-02 gave its own stiffness, which stays.
    QVERIFY(cell(schedule, 0, u"刚度（K）"_s).data(Qt::BackgroundRole).isValid());
    QCOMPARE(textAt(schedule, 4, u"刚度（K）"_s), u"5"_s);
    QCOMPARE(schedule->editor().undoStack()->count(), 1);

    // Saved, the tool reads the same verdicts back from the file.
    QTest::keyClick(tableOf(schedule), Qt::Key_S, Qt::ControlModifier);
    const QString after = directory_.filePath(u"选型后.csv"_s);
    QCOMPARE(runSheetTool({ path, u"--catalogue"_s, catalogue, u"--csv"_s, after }), 0);
    const auto saved = resultsTable(fileBytes(after));
    for (int row = 0; row < tool.size(); ++row) {
        QCOMPARE(saved[row][u"结论"_s], tool[row][u"结论"_s]);
        QCOMPARE(saved[row][u"弹簧数据来源"_s], u"型录补全"_s);
    }
    QTest::keyClick(tableOf(schedule), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(textAt(schedule, 0, u"弹簧数据来源"_s), u"型录选型"_s);
    QVERIFY(!cell(schedule, 0, u"刚度（K）"_s).data(Qt::BackgroundRole).isValid());
}

void ScheduleWindowTest::exportsAreTheToolsOutputs()
{
    const QString path = write(u"导出.csv"_s, fileBytes(ORVELAN_DOCS "/schedule-example.csv"));
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    // An edit not saved yet is exported as the file would be saved.
    typeInto(schedule, cell(schedule, 0, u"设备转速（n）"_s), u"980"_s);
    QLineEdit* target = schedule->findChild<QLineEdit*>(u"scheduleTarget"_s);
    type(target, u"95"_s);
    QVERIFY(waitUntilIdle(schedule));

    const QString table = directory_.filePath(u"窗口-结果.csv"_s);
    const QString book = directory_.filePath(u"窗口-计算书.pdf"_s);
    answerFileDialog(u"exportDialog"_s, table);
    actionNamed(schedule, u"导出结果表…"_s)->trigger();
    QVERIFY(waitUntilIdle(schedule));
    answerFileDialog(u"exportDialog"_s, book);
    actionNamed(schedule, u"导出计算书…"_s)->trigger();
    QVERIFY(waitUntilIdle(schedule));

    schedule->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(schedule));
    QTest::keyClick(tableOf(schedule), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!schedule->isModified());
    const QString toolTable = directory_.filePath(u"工具-结果.csv"_s);
    const QString toolBook = directory_.filePath(u"工具-计算书.pdf"_s);
    QCOMPARE(runSheetTool(
                 { path, u"--catalogue"_s, QStringLiteral(ORVELAN_DOCS "/catalogue-example.csv"),
                     u"--target"_s, u"95"_s, u"-o"_s, toolBook, u"--csv"_s, toolTable }),
        0);
    QCOMPARE(fileBytes(table), fileBytes(toolTable));
    const QByteArray mine = fileBytes(book);
    const QByteArray theirs = fileBytes(toolBook);
    QVERIFY2(mine.startsWith("%PDF"), mine.left(60).constData());
    QCOMPARE(mine.count("/Type /Page\n"), theirs.count("/Type /Page\n"));
#ifndef Q_OS_WIN
    // The text page by page, and every page as the same image: a PDF carries its time.
    QCOMPARE(runTool(u"pdftotext"_s, { u"-layout"_s, book, u"-"_s }),
        runTool(u"pdftotext"_s, { u"-layout"_s, toolBook, u"-"_s }));
    const QString images = directory_.filePath(u"images"_s);
    QDir().mkpath(images);
    runTool(u"pdftoppm"_s, { u"-r"_s, u"40"_s, u"-png"_s, book, images + u"/mine"_s });
    runTool(u"pdftoppm"_s, { u"-r"_s, u"40"_s, u"-png"_s, toolBook, images + u"/theirs"_s });
    const QStringList pages = QDir(images).entryList({ u"mine-*.png"_s });
    QVERIFY(pages.size() >= 7);
    for (const QString& page : pages) {
        const QString other = QString(page).replace(u"mine"_s, u"theirs"_s);
        QVERIFY2(fileBytes(images + u'/' + page) == fileBytes(images + u'/' + other),
            qUtf8Printable(page));
    }
#endif
}

void ScheduleWindowTest::aCancelledExportLeavesTheEarlierFile()
{
    // Enough rows that the export takes longer than the second before its progress shows, on
    // every core the machine has.
    QByteArray bytes = "设备编号,W1,W2,N,D,n\r\n"_ba;
    for (int row = 0; row < 3000; ++row)
        bytes += "P-" + QByteArray::number(row) + ",1680,1643,4,0.04,1450\r\n";
    ScheduleWindow* schedule = open(write(u"大.csv"_s, bytes));
    QVERIFY(schedule);
    const QString book = write(u"早先.pdf"_s, "an earlier book"_ba);
    answerFileDialog(u"exportDialog"_s, book);
    // Only kept here: the dialog is waited on and answered from the test itself. A wait within
    // the answer runs inside the dialog's own setValue (a modal progress dialog handles events
    // there), where the dialog could be deleted under it once the export ends.
    auto shown = std::make_shared<QPointer<QProgressDialog>>();
    whenShown<QProgressDialog>(
        u"scheduleProgress"_s, [shown](QProgressDialog* progress) { *shown = progress; });
    actionNamed(schedule, u"导出计算书…"_s)->trigger();
    QVERIFY(QTest::qWaitFor([schedule] { return schedule->isBusy(); }, 2000));
    QVERIFY(QTest::qWaitFor([shown] { return !shown->isNull(); }, 20000));
    const QPointer<QProgressDialog> progress = *shown;
    QCOMPARE(progress->windowTitle(), u"导出计算书"_s);
    // The book's pages are counted as each part of 64 sheets goes in, which in a checked build
    // takes seconds. Should the export end first, its dialog goes while this waits.
    QString label;
    QVERIFY2(QTest::qWaitFor(
                 [&progress, &label] {
                     if (!progress)
                         return true;
                     label = progress->labelText();
                     return label.contains(QRegularExpression(
                         u"已完成 \\d+/3000 (行|页)，每秒 [\\d.]+ (行|页)，还需约 \\d+"_s));
                 },
                 60000)
            && progress,
        qUtf8Printable(
            u"the export ended before its progress showed a rate; it last showed: "_s + label));
    for (QPushButton* button : progress->findChildren<QPushButton*>())
        if (button->text() == u"取消"_s)
            button->click();
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(fileBytes(book), "an earlier book"_ba);
    QCOMPARE(QDir(directory_.path()).entryList({ u"早先.pdf*"_s }, QDir::Files | QDir::Hidden),
        QStringList { u"早先.pdf"_s });
}

void ScheduleWindowTest::unsavedEditsAreAskedAbout()
{
    const QString first = write(u"一.csv"_s, twoRows);
    const QString second = write(u"二.csv"_s, twoRows);
    ScheduleWindow* schedule = open(first);
    QVERIFY(schedule);
    typeInto(schedule, cell(schedule, 0, u"设备编号"_s), u"改"_s);

    // 取消 keeps the file open with its edit.
    answerMessage(u"askToSave"_s, u"取消"_s);
    schedule->open(second);
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(schedule->fileName(), first);
    QVERIFY(schedule->isModified());

    // 不保存 gives the edit up and opens the other.
    answerMessage(u"askToSave"_s, u"不保存"_s);
    schedule->open(second);
    QVERIFY(QTest::qWaitFor([&] { return schedule->fileName() == second; }));
    QVERIFY(waitUntilIdle(schedule));
    QCOMPARE(fileBytes(first), twoRows);

    // 保存 on closing the window writes the edit first.
    typeInto(schedule, cell(schedule, 0, u"设备编号"_s), u"存"_s);
    answerMessage(u"askToSave"_s, u"保存"_s);
    QPointer<ScheduleWindow> closing = schedule;
    schedule->close();
    QVERIFY(QTest::qWaitFor([closing] { return closing.isNull(); }));
    QVERIFY(QString::fromUtf8(fileBytes(second)).contains(u"\r\n存,1680"_s));

    // Quitting with an edit asks too; 取消 keeps the program running with it.
    schedule = open(first);
    QVERIFY(schedule);
    typeInto(schedule, cell(schedule, 0, u"设备编号"_s), u"退"_s);
    answerMessage(u"askToSave"_s, u"取消"_s);
    click(window_, u"按钮3"); // 退出
    QTest::qWait(50);
    QVERIFY(window_);
    QVERIFY(window_->isVisible());
    QCOMPARE(scheduleWindowOf(window_), schedule);
    QVERIFY(schedule->isModified());
}

void ScheduleWindowTest::aSaveThatFailsSaysWhyAndKeepsTheEdits()
{
    const QString path = write(u"只读.csv"_s, twoRows);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    typeInto(schedule, cell(schedule, 0, u"设备编号"_s), u"改"_s);
#ifdef Q_OS_WIN
    // A spreadsheet keeps the file it has open locked against writing.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    const QString target = path;
    const QString cause = u"文件正被其他程序使用"_s;
#else
    // A place no one can write to, root included, whatever is mounted: under a file, as if it
    // were a folder.
    const QString target = path + u"/副本.csv"_s;
    const QString cause = u"路径中有一级不是文件夹"_s;
#endif
    auto said = std::make_shared<QString>();
    whenShown<QMessageBox>(u"scheduleMessage"_s, [said](QMessageBox* box) {
        *said = box->text();
        box->accept();
    });
    answerFileDialog(u"saveDialog"_s, target);
    QTest::keyClick(tableOf(schedule), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QTest::qWaitFor([said] { return !said->isEmpty(); }));
#ifdef Q_OS_WIN
    CloseHandle(held);
#endif
    QCOMPARE(*said, QDir::toNativeSeparators(target) + u": 无法写出："_s + cause);
    QVERIFY(schedule->isModified());
    QCOMPARE(schedule->fileName(), path);
    QCOMPARE(fileBytes(path), twoRows);
    QCOMPARE(textAt(schedule, 0, u"设备编号"_s), u"改"_s);

    // Nor can it be saved over the catalogue in use.
    const QString catalogue
        = write(u"型录.csv"_s, fileBytes(ORVELAN_DOCS "/catalogue-example.csv"));
    SelectionSession* session = SelectionSession::of(window_);
    QVERIFY(session->openCatalogue(catalogue));
    QVERIFY(QTest::qWaitFor([session] { return !session->isReading(); }));
    QCOMPARE(session->catalogue()->fileName, QDir::toNativeSeparators(catalogue));
    QCOMPARE(schedule->saveTo(catalogue),
        u"输出文件 %1 就是型录 %1"_s.arg(QDir::toNativeSeparators(catalogue)));
}

void ScheduleWindowTest::aRowsPreviewAndDialogWriteIntoTheRow()
{
    const QString path = write(u"预览.csv"_s, twoRows);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    SelectionSession* session = SelectionSession::of(window_);
    session->setSharedText(QuantityId::Treq, u"80"_s);
    QTableView* table = tableOf(schedule);
    table->setFocus();
    table->setCurrentIndex(cell(schedule, 1, u"设备编号"_s));

    // The preview reads the row, not the main window; 应用 writes its changed fields back.
    QTest::keyClick(table, Qt::Key_P, Qt::ControlModifier);
    auto* preview = schedule->findChild<SheetPreview*>();
    QVERIFY(preview);
    QCOMPARE(preview->sheet().identification.tag, u"P-2"_s);
    QCOMPARE(preview->sheet().numbers.K, 400.0);
    auto* lowestSpeed = preview->findChild<QLineEdit*>(u"最低转速"_s);
    auto* requirement = preview->findChild<QLineEdit*>(u"设计要求隔振效率"_s);
    QVERIFY(lowestSpeed && requirement);
    QCOMPARE(requirement->text(), QString());
    type(lowestSpeed, u"980"_s);
    type(requirement, u"95"_s);
    QVERIFY(preview->sheet().lowestSpeedResults);
    preview->findChild<QPushButton*>(u"ok"_s)->click();
    QCOMPARE(textAt(schedule, 1, u"设备最低转速（n_min）"_s), u"980"_s);
    QCOMPARE(textAt(schedule, 1, u"设计要求隔振效率（T_req）"_s), u"95"_s);
    QCOMPARE(schedule->editor().undoStack()->count(), 1);
    QCOMPARE(session->sharedText(QuantityId::Treq), u"80"_s);

    // The row's 弹簧选型… chooses for its own T_req and writes seven data, H_s included.
    table->setCurrentIndex(cell(schedule, 0, u"设备编号"_s));
    QTest::keyClick(table, Qt::Key_L, Qt::ControlModifier);
    auto* dialog = schedule->findChild<SelectionDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }));
    // The catalogue's models are judged off the window's thread; the table fills once they are.
    QVERIFY(
        QTest::qWaitFor([dialog] { return !dialog->isReading() && !dialog->isChoosing(); }, 20000));
    QCOMPARE(dialog->findChild<QLineEdit*>(u"target"_s)->text(), QString());
    const SpringModel* recommended = dialog->table().modelAt(dialog->selectedRow());
    QVERIFY(recommended);
    const QString chosen = recommended->name();
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(textAt(schedule, 0, u"弹簧选型型号（A）"_s), chosen);
    QCOMPARE(textAt(schedule, 0, u"减振器压并高度（H_s）"_s).isEmpty(), false);
    QCOMPARE(schedule->editor().undoStack()->count(), 2);
    QCOMPARE(session->sharedText(QuantityId::Treq), u"80"_s);
    QCOMPARE(getControlText(window_, u"编辑框5"), u""_s); // the main window's A
}

void ScheduleWindowTest::sortingAndFilteringLeaveTheFileAlone()
{
    const QString path = write(u"排序.csv"_s, twoRows);
    ScheduleWindow* schedule = open(path);
    QVERIFY(schedule);
    QTableView* table = tableOf(schedule);
    const int verdict = cell(schedule, 0, u"结论"_s).column();
    table->sortByColumn(verdict, Qt::AscendingOrder);
    QCOMPARE(textAt(schedule, 0, u"设备编号"_s), u"P-2"_s); // what fails first
    QCOMPARE(table->model()->headerData(0, Qt::Vertical).toInt(), 3);

    // A click on a count of the status line selects those rows.
    schedule->selectRows(RowStanding::Fails);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedIndexes().first().row(), 0);

    auto* verdicts = schedule->findChild<QComboBox*>(u"verdictFilter"_s);
    verdicts->setCurrentIndex(verdicts->findText(u"满足"_s));
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(textAt(schedule, 0, u"设备编号"_s), u"P-1"_s);
    typeInto(schedule, cell(schedule, 0, u"价格"_s), u"15"_s);
    verdicts->setCurrentIndex(0);
    QCOMPARE(table->model()->rowCount(), 2);
    QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(fileBytes(path)),
        u"设备编号,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,价格\r\n"
        u"P-1,1680,1700,4,20,0.05,1450,M-20,1000,1350,50,291,15\r\n"
        u"P-2,1680,1700,4,400,0.05,1450,M-400,1000,1350,50,291,13\r\n"_s);
    // The column the reader does not read is greyed.
    QVERIFY(cell(schedule, 0, u"价格"_s).data(Qt::ForegroundRole).isValid());
}

QTEST_MAIN(ScheduleWindowTest)
#include "test_schedule_window.moc"
