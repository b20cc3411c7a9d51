// 弹簧选型 in the real window: Ctrl+L and the menu open the dialog on the window's texts, the
// example catalogue is listed with its recommendation selected, Enter writes the six edit boxes and
// computes, Escape changes nothing, a catalogue that cannot be read leaves everything as it was,
// the one opened is remembered in the INI file, and the target is one with the preview's.
#include "app/handlers.h"
#include "selection/spring_catalogue.h"
#include "window_sheet/candidate_table.h"
#include "window_sheet/catalogue_settings.h"
#include "window_sheet/selection_dialog.h"
#include "window_sheet/sheet_commands.h"
#include "window_sheet/sheet_preview.h"
#include "window_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#ifndef Q_OS_WIN
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

SelectionDialog* dialogOf(const QWidget* window)
{
    return window->findChild<SelectionDialog*>();
}

QString textIn(const QWidget* window, QStringView box)
{
    return getControlText(window, box).value_or(u"?"_s);
}

// The six boxes 确定 writes, A, Wo, Ws, δmax, K, H, and the window's T.
QStringList springBoxes(const QWidget* window)
{
    QStringList texts;
    for (const QStringView box :
        { u"编辑框5", u"编辑框6", u"编辑框7", u"编辑框8", u"编辑框9", u"编辑框10", u"标签41" })
        texts << textIn(window, box);
    return texts;
}

QString modelInRow(const SelectionDialog& dialog, int row)
{
    const SpringModel* model = dialog.table().modelAt(row);
    return model ? model->name() : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Waits until the catalogue being read, if any, is in use or refused, and its table is shown.
bool catalogueRead(const SelectionDialog* dialog)
{
    return QTest::qWaitFor(
        [dialog] { return !dialog->isReading() && !dialog->isChoosing(); }, 20'000);
}

// What a path names for a test of a catalogue that is no regular file: "{fifo}" a FIFO without a
// writer in the folder, "{folder}" the folder itself, "{large}" a file a byte larger than the bound
// (with a hole where the system has them), else a path as it is.
QString placeFor(const QString& kind, const QTemporaryDir& folder)
{
    if (kind == u"{folder}")
        return folder.path();
    const QString path = folder.filePath(kind.mid(1, kind.size() - 2));
    if (kind == u"{large}") {
        QFile large(path);
        if (!large.open(QIODevice::WriteOnly) || !large.resize((qint64(256) << 20) + 1))
            return {};
        return path;
    }
#ifndef Q_OS_WIN
    if (kind == u"{fifo}")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
#endif
    return kind;
}

#ifndef Q_OS_WIN
// A writer that comes to a FIFO once a reader has opened it, and goes at once, so that a program
// that would wait for one goes on (and fails the test) rather than hanging it.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const QString& path)
        : path_(QFile::encodeName(path))
        , thread_([this] {
            for (int tries = 0; tries < 500 && !done_; ++tries) {
                const int descriptor = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (descriptor >= 0) {
                    ::close(descriptor);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~FifoUnblocker()
    {
        done_ = true;
        thread_.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

private:
    QByteArray path_;
    std::atomic<bool> done_ { false };
    std::thread thread_;
};
#endif

// A catalogue of many models, each a line, for a read that takes a while.
QByteArray manyModels(int count)
{
    QByteArray bytes = "A,Wo,Ws,K,δmax,H\n";
    for (int model = 0; model < count; ++model)
        bytes += "G-" + QByteArray::number(model) + ",1000,1350,20,60,210\n";
    return bytes;
}

} // namespace

class SelectionDialogTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlLOpensTheExampleWithItsRecommendation_data();
    void controlLOpensTheExampleWithItsRecommendation();
    void enterWritesTheSixBoxesAndComputes_data();
    void enterWritesTheSixBoxesAndComputes();
    void escapeChangesNothing();
    void aChangeOfTargetRefillsTheTable_data();
    void aChangeOfTargetRefillsTheTable();
    void aCatalogueThatCannotBeReadChangesNothing_data();
    void aCatalogueThatCannotBeReadChangesNothing();
    void theCatalogueOpenedIsRemembered();
    void aRememberedCatalogueThatIsNoRegularFileIsRefused_data();
    void aRememberedCatalogueThatIsNoRegularFileIsRefused();
    void aCatalogueIsReadWhileTheWindowAnswers();
    void aCatalogueThatCannotBeRememberedIsKeptForTheRun();
    void whatTheDialogShowsOfACatalogueIsBounded();
    void theSettingsLiveBesideAPortableProgramElseWithTheUser();
    void thePreviewSharesTheTargetAndCompletesFromTheCatalogue();
    void theDialogDecidesOnThePreviewsData();
    void theDialogsOwnFieldsRefillTheTable();
    void theTableSaysTheFaultAndTheMarginsInFull();

private:
    bool startProgram();
    SelectionDialog* openDialog();
    QTemporaryDir directory_;
};

void SelectionDialogTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // The settings of a test run, never the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void SelectionDialogTest::init()
{
    QFile::remove(settingsFilePath());
    QVERIFY(startProgram());
}

void SelectionDialogTest::cleanup()
{
    QVERIFY(closeStartWindow());
    QFile::remove(settingsFilePath());
}

// The window as start-up leaves it, with the commands that 弹簧选型… and 确定 run, and active.
bool SelectionDialogTest::startProgram()
{
    window_ = openStartWindow();
    if (!window_)
        return false;
    installSheetCommands(window_, onComputeClicked);
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_);
}

SelectionDialog* SelectionDialogTest::openDialog()
{
    QTest::keyClick(window_, Qt::Key_L, Qt::ControlModifier);
    SelectionDialog* dialog = dialogOf(window_);
    // Waited for by the widget: its window counts as active as soon as the window it belongs to
    // is, before its own activation has arrived.
    if (dialog && !QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
        qWarning("the selection dialog never became active");
    if (dialog && !catalogueRead(dialog))
        qWarning("the catalogue was never read");
    return dialog;
}

void SelectionDialogTest::controlLOpensTheExampleWithItsRecommendation_data()
{
    QTest::addColumn<QString>("focus"); // the edit box with the focus; empty for the form
    QTest::addColumn<bool>("fromTheMenu");
    QTest::newRow("Ctrl+L on the form") << QString() << false;
    QTest::newRow("Ctrl+L in an edit box, which binds nothing to it") << u"编辑框1"_s << false;
    QTest::newRow("the context menu's 弹簧选型…") << QString() << true;
}

void SelectionDialogTest::controlLOpensTheExampleWithItsRecommendation()
{
    QFETCH(QString, focus);
    QFETCH(bool, fromTheMenu);
    if (fromTheMenu) {
        QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, QPoint(400, 20));
        auto* menu = window_->findChild<QMenu*>(u"sheetMenu"_s);
        QVERIFY(menu);
        menu->actions().at(1)->trigger();
    } else if (!focus.isEmpty()) {
        auto* edit = controlNamed<QLineEdit>(window_, focus);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        // No standard key of this platform is Ctrl+L, and the box lets it through to the window.
        const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
        for (int i = 0; i < keys.keyCount(); ++i) {
            for (const QKeySequence& binding :
                QKeySequence::keyBindings(QKeySequence::StandardKey(keys.value(i))))
                QVERIFY2(binding != QKeySequence(Qt::CTRL | Qt::Key_L), keys.key(i));
        }
        QTest::keyClick(edit, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(edit->text(), u"1680"_s); // the key did nothing to the box
    } else {
        QTest::keyClick(window_, Qt::Key_L, Qt::ControlModifier);
    }
    SelectionDialog* dialog = dialogOf(window_);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(catalogueRead(dialog));
    QCOMPARE(dialog->table().rowCount(), 20);
    QVERIFY2(dialog->findChild<QLabel*>(u"catalogueName"_s)
                 ->text()
                 .contains(u"示例型录，请换用厂家样本"_s),
        "the example is not labelled as one");
    // W = 830.75 kg: of the models rated for it, the 1250 kg ones are the least oversized, and the
    // softer of the two isolates better.
    QCOMPARE(dialog->selectedRow(), 0);
    QCOMPARE(modelInRow(*dialog, 0), u"OV50-1250"_s);
    QCOMPARE(dialog->table().index(0, CandidateTable::Mark).data().toString(), u"★ 推荐"_s);
    QCOMPARE(dialog->table().index(0, CandidateTable::Verdict).data().toString(), u"满足"_s);
    QCOMPARE(dialog->table().index(0, CandidateTable::LoadShare).data().toString(), u"66.5 %"_s);
    QCOMPARE(textIn(window_, u"标签41"), QString()); // nothing computed yet
}

void SelectionDialogTest::enterWritesTheSixBoxesAndComputes_data()
{
    QTest::addColumn<int>("row"); // double-clicked; -1 for Enter on the recommendation
    QTest::addColumn<QStringList>("boxes"); // A, Wo, Ws, δmax, K, H and then T
    QTest::newRow("Enter takes the recommendation")
        << -1
        << QStringList { u"OV50-1250"_s, u"1250"_s, u"1688"_s, u"60"_s, u"25"_s, u"175"_s,
               u"98.4116553939577"_s };
    QTest::newRow("a double click takes its row")
        << 1
        << QStringList { u"OV25-1250"_s, u"1250"_s, u"1688"_s, u"30"_s, u"50"_s, u"130"_s,
               u"97.0620568469576"_s };
}

void SelectionDialogTest::enterWritesTheSixBoxesAndComputes()
{
    QFETCH(int, row);
    QFETCH(QStringList, boxes);
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    QPointer<SelectionDialog> open = dialog;
    if (row < 0) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    } else {
        auto* view = dialog->findChild<QTableView*>(u"candidates"_s);
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    QVERIFY(QTest::qWaitFor([&] { return open.isNull(); }));
    QCOMPARE(springBoxes(window_), boxes);
    QCOMPARE(textIn(window_, u"编辑框3"), u"3323"_s);
}

void SelectionDialogTest::escapeChangesNothing()
{
    const QStringList before = springBoxes(window_);
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    QPointer<SelectionDialog> open = dialog;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return open.isNull(); }));
    QCOMPARE(springBoxes(window_), before);
    QCOMPARE(textIn(window_, u"编辑框3"), QString());
}

void SelectionDialogTest::aChangeOfTargetRefillsTheTable_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("recommended"); // empty for none
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("notesHave");
    QTest::newRow("a target that three of the models rated for the load meet")
        << u"97"_s << u"OV50-1250"_s << 0 << u"满足全部要求的 3 种"_s;
    // By how far they miss: OV50-1250 by (99 − 98.41) ÷ 99 = 0.6 %, OV50-820 overloaded by
    // 830.75 ÷ 820 − 1 = 1.3 %, each named by its fault.
    QTest::newRow("a target none meets: nothing is selected, and the closest are named")
        << u"99"_s << QString() << -1
        << u"最接近的：OV50-1250（T = 98.41 %，低于设计要求 99 %）；OV50-820（超出额定工作荷载 "
           u"10.8 kg）"_s;
    QTest::newRow("a target out of its range: no model can be shown to qualify")
        << u"100"_s << QString() << -1 << u"满足全部要求的 0 种"_s;
}

void SelectionDialogTest::aChangeOfTargetRefillsTheTable()
{
    QFETCH(QString, target);
    QFETCH(QString, recommended);
    QFETCH(int, selected);
    QFETCH(QString, notesHave);
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    auto* edit = dialog->findChild<QLineEdit*>(u"target"_s);
    QTest::keyClicks(edit, target);
    QVERIFY(catalogueRead(dialog));
    const SpringCandidate* best = dialog->table().selection().recommended();
    QCOMPARE(best ? modelInRow(*dialog, 0) : QString(), recommended);
    QCOMPARE(dialog->selectedRow(), selected);
    QVERIFY2(dialog->findChild<QLabel*>(u"notes"_s)->text().contains(notesHave),
        qUtf8Printable(dialog->findChild<QLabel*>(u"notes"_s)->text()));
    // With nothing selected, Enter writes nothing.
    if (selected < 0) {
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(textIn(window_, u"编辑框5"), QString());
    }
}

void SelectionDialogTest::aCatalogueThatCannotBeReadChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // of the file; empty for a file that is not there
    QTest::addColumn<QString>("error"); // as the dialog shows it after its path
    QTest::newRow("a model named twice")
        << QByteArray("A,Wo,K\nM-1,100,4\nM-1,200,8\n") << u":3: A: 型号“M-1”重复：第 2 行已有"_s;
    QTest::newRow("a stiffness of zero")
        << QByteArray("A,Wo,K\nM-1,100,0\n") << u":2: K: 刚度应为正数，不是 0"_s;
    QTest::newRow("a file that is not there") << QByteArray() << u": 无法读取："_s;
    QTest::newRow("a model name longer than a spreadsheet's cell")
        << "A,Wo,K\n" + QByteArray(40000, 'M') + ",100,4\n"
        << u":2: A: 此格有 40000 个字符，电子表格的一格最多 32767 个"_s;
    QTest::newRow("a folder") << QByteArray("{folder}") << u": 无法读取：是文件夹，不是文件"_s;
    QTest::newRow("a file larger than any catalogue")
        << QByteArray("{large}") << u": 无法读取：超过可读取的上限 256 MiB"_s;
#ifndef Q_OS_WIN
    QTest::newRow("a device that never ends")
        << QByteArray("/dev/zero") << u": 无法读取：不是普通文件（设备、管道或套接字），不读取"_s;
    QTest::newRow("a FIFO that no one writes")
        << QByteArray("{fifo}") << u": 无法读取：不是普通文件（设备、管道或套接字），不读取"_s;
#endif
}

void SelectionDialogTest::aCatalogueThatCannotBeReadChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QString path = directory_.filePath(u"bad.csv"_s);
    QFile::remove(path);
    if (bytes.startsWith('{') || bytes.startsWith('/'))
        path = placeFor(QString::fromLatin1(bytes), folder);
    else if (!bytes.isEmpty())
        QVERIFY(writeFile(path, bytes));
    QVERIFY(!path.isEmpty());
    const QStringList before = springBoxes(window_);
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
#ifndef Q_OS_WIN
    const FifoUnblocker unblocker(bytes == "{fifo}" ? path : QString());
#endif
    dialog->openCatalogue(path);
    QVERIFY(catalogueRead(dialog));
    QVERIFY2(dialog->errorText().contains(QDir::toNativeSeparators(path) + error),
        qUtf8Printable(dialog->errorText()));
    // The example is still the catalogue in use, its recommendation still selected, nothing
    // remembered and nothing in the window changed.
    QCOMPARE(dialog->table().rowCount(), 20);
    QCOMPARE(modelInRow(*dialog, dialog->selectedRow()), u"OV50-1250"_s);
    QVERIFY(!rememberedCatalogue());
    QCOMPARE(springBoxes(window_), before);
}

void SelectionDialogTest::theCatalogueOpenedIsRemembered()
{
    const QString path = directory_.filePath(u"maker.csv"_s);
    QVERIFY(writeFile(
        path, "A,Wo,Ws,K,δmax,H\nX-900,900,1200,18,60,200\nX-1200,1200,1600,24,60,210\n"));
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    dialog->openCatalogue(path);
    QVERIFY(catalogueRead(dialog));
    QCOMPARE(dialog->errorText(), QString());
    QCOMPARE(dialog->table().rowCount(), 2);
    QCOMPARE(modelInRow(*dialog, 0), u"X-900"_s);
    QVERIFY2(dialog->findChild<QLabel*>(u"notes"_s)->text().contains(u"型录没有 H_s 列"_s),
        qUtf8Printable(dialog->findChild<QLabel*>(u"notes"_s)->text()));
    QCOMPARE(rememberedCatalogue().value_or(QString()), QDir::fromNativeSeparators(path));
    dialog->reject();

    // The next start of the program takes it up again.
    QVERIFY(closeStartWindow());
    QVERIFY(startProgram());
    dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->table().rowCount(), 2);
    QVERIFY2(dialog->findChild<QLabel*>(u"catalogueName"_s)->text().endsWith(u"maker.csv"_s),
        qUtf8Printable(dialog->findChild<QLabel*>(u"catalogueName"_s)->text()));

    // A remembered catalogue that has since gone bad is named, and the example stands in.
    dialog->reject();
    QVERIFY(writeFile(path, "A,Wo,K\nX-900,0,18\n"));
    QVERIFY(closeStartWindow());
    QVERIFY(startProgram());
    dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->table().rowCount(), 20);
    QVERIFY2(dialog->errorText().contains(u"maker.csv:2: Wo: 额定工作荷载应为正数，不是 0"_s),
        qUtf8Printable(dialog->errorText()));
}

void SelectionDialogTest::aRememberedCatalogueThatIsNoRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("error"); // after its path
    QTest::newRow("a folder") << u"{folder}"_s << u": 无法读取：是文件夹，不是文件"_s;
    QTest::newRow("a file larger than any catalogue")
        << u"{large}"_s << u": 无法读取：超过可读取的上限 256 MiB"_s;
#ifndef Q_OS_WIN
    QTest::newRow("a device that never ends")
        << u"/dev/zero"_s << u": 无法读取：不是普通文件（设备、管道或套接字），不读取"_s;
    QTest::newRow("a FIFO that no one writes")
        << u"{fifo}"_s << u": 无法读取：不是普通文件（设备、管道或套接字），不读取"_s;
#endif
}

// A catalogue remembered from an earlier run that has since become a device, a FIFO or a folder
// (or grown past the bound) is named, the example stands in, and the window's texts stay.
void SelectionDialogTest::aRememberedCatalogueThatIsNoRegularFileIsRefused()
{
    QFETCH(QString, remembered);
    QFETCH(QString, error);
    QTemporaryDir folder;
    const QString path = placeFor(remembered, folder);
    QVERIFY(!path.isEmpty());
    QVERIFY(rememberCatalogue(path));
#ifndef Q_OS_WIN
    const FifoUnblocker unblocker(remembered == u"{fifo}" ? path : QString());
#endif
    typeOver(window_, u"编辑框1", u"1700"_s);
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(catalogueRead(dialog));
    QCOMPARE(dialog->table().rowCount(), 20);
    QVERIFY2(dialog->errorText().contains(u"上次打开的型录无法使用，改用示例型录："_s
                 + QDir::toNativeSeparators(path) + error),
        qUtf8Printable(dialog->errorText()));
    QCOMPARE(textIn(window_, u"编辑框1"), u"1700"_s);
}

// Opening a catalogue returns before it is read: the dialog says it is reading, its table still
// shows the catalogue in use, and the window's events go on; the table follows once it is read.
void SelectionDialogTest::aCatalogueIsReadWhileTheWindowAnswers()
{
    const QString path = directory_.filePath(u"large.csv"_s);
    QVERIFY(writeFile(path, manyModels(100'000)));
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    dialog->openCatalogue(path);
    QVERIFY(dialog->isReading());
    QCOMPARE(dialog->table().rowCount(), 20); // the example, still
    QVERIFY(dialog->findChild<QProgressBar*>(u"reading"_s)->isVisibleTo(dialog));
    QVERIFY(!dialog->findChild<QPushButton*>(u"openCatalogue"_s)->isEnabled());
    QVERIFY2(dialog->findChild<QLabel*>(u"catalogueName"_s)->text().contains(u"正在读取"_s),
        qUtf8Printable(dialog->findChild<QLabel*>(u"catalogueName"_s)->text()));
    bool answered = false;
    QTimer::singleShot(0, dialog, [&answered] { answered = true; });
    QVERIFY(catalogueRead(dialog));
    QVERIFY(answered);
    QCOMPARE(dialog->table().rowCount(), 100'000);
    QVERIFY(!dialog->findChild<QProgressBar*>(u"reading"_s)->isVisibleTo(dialog));
    QVERIFY(dialog->findChild<QPushButton*>(u"openCatalogue"_s)->isEnabled());
    QCOMPARE(rememberedCatalogue().value_or(QString()), QDir::fromNativeSeparators(path));
}

// Where the INI file cannot be written (a read-only home, or here a folder in its place), the
// catalogue opened is used for the run, and the dialog says it will not be remembered.
void SelectionDialogTest::aCatalogueThatCannotBeRememberedIsKeptForTheRun()
{
    const QString settings = settingsFilePath();
    QVERIFY(QDir().mkpath(settings));
    const auto removeSettings = qScopeGuard([&settings] { QDir(settings).removeRecursively(); });
    const QString path = directory_.filePath(u"unremembered.csv"_s);
    QVERIFY(writeFile(path, "A,Wo,Ws,K,δmax,H\nX-900,900,1200,18,60,200\n"));
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    dialog->openCatalogue(path);
    QVERIFY(catalogueRead(dialog));
    QCOMPARE(dialog->table().rowCount(), 1);
    QCOMPARE(modelInRow(*dialog, 0), u"X-900"_s);
    QVERIFY2(dialog->errorText().contains(u"无法记入设置文件"_s)
            && dialog->errorText().contains(QDir::toNativeSeparators(settings)),
        qUtf8Printable(dialog->errorText()));

    // It stays the catalogue in use for the run.
    dialog->reject();
    window_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
    dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(modelInRow(*dialog, 0), u"X-900"_s);
}

// A catalogue with more columns it does not read and more models that disagree than a list
// holds, and a name of 32,767 characters: the warnings scroll in a list of their own, capped, the
// notes keep their few lines, and the dialog stays within the screen, 确定 in reach.
void SelectionDialogTest::whatTheDialogShowsOfACatalogueIsBounded()
{
    QByteArray bytes = "A,Wo,Ws,K,δmax,H";
    for (int column = 1; column <= 30; ++column)
        bytes += ",c" + QByteArray::number(column);
    bytes += '\n';
    const QByteArray longName(32767, 'L');
    // Every model overloaded, so that the notes name the closest ones, the long one among them.
    bytes += longName + ",100,90,4,60,210" + QByteArray(30, ',') + '\n';
    for (int model = 1; model <= 40; ++model)
        bytes += "X-" + QByteArray::number(model) + ",100,90,4,60,210" + QByteArray(30, ',') + '\n';
    const QString path = directory_.filePath(u"hostile.csv"_s);
    QVERIFY(writeFile(path, bytes));
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    dialog->openCatalogue(path);
    QVERIFY(catalogueRead(dialog));
    QCOMPARE(dialog->errorText(), QString());
    QCOMPARE(dialog->table().rowCount(), 41);

    auto* warnings = dialog->findChild<QPlainTextEdit*>(u"catalogueWarnings"_s);
    QVERIFY(warnings && warnings->isVisibleTo(dialog));
    const QStringList lines = warnings->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 22); // the columns not read, twenty models, and their count
    QVERIFY2(lines.first().endsWith(u"…等共 30 列"_s), qUtf8Printable(lines.first()));
    QVERIFY2(lines[1].contains(QString(40, u'L') + u"…”"_s), qUtf8Printable(lines[1].left(200)));
    QVERIFY2(lines.last().endsWith(u"数据自相矛盾的型号共 41 个，以上只列出前 20 个"_s),
        qUtf8Printable(lines.last()));
    QVERIFY(warnings->maximumHeight() < dialog->height() / 2);

    const QString notes = dialog->findChild<QLabel*>(u"notes"_s)->text();
    QVERIFY2(notes.size() < 1000, qUtf8Printable(notes.left(300)));
    QVERIFY2(notes.contains(QString(40, u'L') + u"…（"_s), qUtf8Printable(notes.left(300)));

    // The layout asks for no more than its usual width (the offscreen screen is 800 wide).
    QApplication::processEvents();
    QVERIFY2(dialog->minimumSizeHint().width() <= dialog->screen()->availableGeometry().width(),
        qPrintable(QString::number(dialog->minimumSizeHint().width())));
    QCOMPARE(dialog->width(), 1040);
    auto* ok = dialog->findChild<QPushButton*>(u"ok"_s);
    QVERIFY(dialog->rect().contains(QRect(ok->mapTo(dialog, QPoint()), ok->size())));
}

void SelectionDialogTest::theSettingsLiveBesideAPortableProgramElseWithTheUser()
{
    const QString users
        = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/orvelan.ini"_s;
    const QString beside = QCoreApplication::applicationDirPath() + u"/orvelan.ini"_s;
    QVERIFY2(!QFile::exists(beside), "a portable orvelan.ini is left beside the test");
    QCOMPARE(settingsFilePath(), users);

    // The portable zip carries an orvelan.ini beside the program: then that one is used.
    QVERIFY(writeFile(beside, "; Orvelan's settings\n"));
    const auto removeBeside = qScopeGuard([&beside] { QFile::remove(beside); });
    QCOMPARE(settingsFilePath(), beside);
    const QString path = directory_.filePath(u"portable.csv"_s);
    QVERIFY(rememberCatalogue(path));
    QFile written(beside);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY2(written.readAll().contains("portable.csv"), "the portable INI was not written");
    QVERIFY(!QFile::exists(users));
}

void SelectionDialogTest::thePreviewSharesTheTargetAndCompletesFromTheCatalogue()
{
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    QPointer<SelectionDialog> open = dialog;
    QTest::keyClicks(dialog->findChild<QLineEdit*>(u"target"_s), u"95"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return open.isNull(); }));
    window_->activateWindow(); // as the desktop gives the keyboard back to the window
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));

    // The model the dialog wrote is in the catalogue: the preview takes its H_s from there, shows
    // the section and checks solidity as a requirement; its T_req is the dialog's.
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    auto* preview = window_->findChild<SheetPreview*>();
    QVERIFY(preview);
    QCOMPARE(preview->findChild<QLineEdit*>(u"设计要求隔振效率"_s)->text(), u"95"_s);
    const CalculationSheet& sheet = preview->sheet();
    QCOMPARE(sheet.requiredT, 95.0);
    QCOMPARE(sheet.input(QuantityId::Hs).shown, u"85 mm（取自型录）"_s);
    QVERIFY(sheet.selection);
    QVERIFY(sheet.selection->example);
    QCOMPARE(sheet.selection->lines.first().model, u"OV50-1250"_s);
    QVERIFY(sheet.selection->lines.first().recommended && sheet.selection->lines.first().inUse);
    const SheetCheck* solid = findCheck(sheet.checks, CheckId::notSolid);
    QVERIFY(solid);
    QCOMPARE(solid->level, CheckLevel::Requirement);

    // A change of T_req in the preview is the dialog's next target.
    auto* target = preview->findChild<QLineEdit*>(u"设计要求隔振效率"_s);
    target->clear();
    QTest::keyClicks(target, u"97"_s);
    preview->close();
    window_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
    dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>(u"target"_s)->text(), u"97"_s);

    // A model the catalogue lacks gives a sheet without the section.
    dialog->reject();
    window_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
    typeOver(window_, u"编辑框5", u"ZT-1000"_s);
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    preview = window_->findChildren<SheetPreview*>().last();
    QVERIFY(!preview->sheet().selection);
    QCOMPARE(preview->sheet().input(QuantityId::Hs).shown, u"—（未填写）"_s);
}

// The lowest speed and the layout typed into the preview are the dialog's too, for as long as the
// program runs: it chooses for the heaviest support at the lowest speed, as the sheet checks.
void SelectionDialogTest::theDialogDecidesOnThePreviewsData()
{
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    auto* preview = window_->findChild<SheetPreview*>();
    QVERIFY(preview);
    for (const auto& [field, text] : { std::pair { u"最低转速"_s, u"725"_s },
             std::pair { u"支座纵向总距"_s, u"1200"_s }, std::pair { u"支座横向距离"_s, u"800"_s },
             std::pair { u"水泵重心纵向偏移"_s, u"300"_s },
             std::pair { u"水泵重心横向偏移"_s, u"0"_s } })
        type(preview->findChild<QLineEdit*>(field), text);
    QVERIFY(preview->sheet().supports);
    preview->close();
    window_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));

    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>(u"lowestSpeed"_s)->text(), u"725"_s);
    const SpringSelection& selection = dialog->table().selection();
    QVERIFY(selection.byHeaviestSupport);
    QVERIFY(selection.candidates.front().lowestSpeedResults);
    const CandidateTable& table = dialog->table();
    QCOMPARE(table.headerData(CandidateTable::LoadShare, Qt::Horizontal, Qt::DisplayRole)
                 .toString(),
        u"Pmax/Wo"_s);
    QCOMPARE(table.headerData(CandidateTable::Delta, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"δi,max"_s);
    QCOMPARE(
        table.headerData(CandidateTable::T, Qt::Horizontal, Qt::DisplayRole).toString(), u"Tmin"_s);
    // The heaviest corner carries 830.75 + 210 = 1040.75 kg: more than an 820 kg spring's rating.
    QCOMPARE(selection.recommended()->load, 1040.75);
    QVERIFY2(dialog->findChild<QLabel*>(u"notes"_s)->text().contains(u"按最重支座 Pmax"_s),
        qUtf8Printable(dialog->findChild<QLabel*>(u"notes"_s)->text()));

    // And the preview opened again keeps them.
    dialog->reject();
    window_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    preview = window_->findChildren<SheetPreview*>().last();
    QCOMPARE(preview->findChild<QLineEdit*>(u"支座纵向总距"_s)->text(), u"1200"_s);
    QCOMPARE(preview->findChild<QLineEdit*>(u"最低转速"_s)->text(), u"725"_s);
}

// The lowest speed and the number of springs are the dialog's fields: a change refills the table
// at once, and 确定 writes the count with the model.
void SelectionDialogTest::theDialogsOwnFieldsRefillTheTable()
{
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    QPointer<SelectionDialog> open = dialog;
    auto* springs = dialog->findChild<QLineEdit*>(u"springCount"_s);
    QCOMPARE(springs->text(), u"4"_s);
    springs->selectAll();
    QTest::keyClicks(springs, u"6"_s);
    QVERIFY(catalogueRead(dialog));
    // W = 3323 ÷ 6 = 553.8 kg: the 820 kg models are the least oversized now.
    QCOMPARE(modelInRow(*dialog, 0), u"OV50-820"_s);
    QCOMPARE(dialog->table().index(0, CandidateTable::LoadShare).data().toString(), u"67.5 %"_s);
    type(dialog->findChild<QLineEdit*>(u"lowestSpeed"_s), u"300"_s);
    QVERIFY(catalogueRead(dialog));
    QVERIFY(dialog->table().selection().candidates.front().lowestSpeedResults);
    QCOMPARE(dialog->table().selection().qualifying, 0);
    dialog->findChild<QLineEdit*>(u"lowestSpeed"_s)->clear();
    QVERIFY(catalogueRead(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return open.isNull(); }));
    QCOMPARE(textIn(window_, u"编辑框4"), u"6"_s);
    QCOMPARE(textIn(window_, u"编辑框5"), u"OV50-820"_s);
}

// The verdict column says what keeps a model out, the travel and the working range used are
// columns of their own, and a share that prints as its limit but is beyond it prints in full.
void SelectionDialogTest::theTableSaysTheFaultAndTheMarginsInFull()
{
    const QString path = directory_.filePath(u"hair.csv"_s);
    // W = 830.75 kg: 830.74 kg is 0.01 kg short of it, 100.0012 % of its rating.
    QVERIFY(writeFile(path,
        "A,Wo,Ws,K,δmax,H,H_s\nHAIR,830.74,1200,25,60,175,85\nOV50-820,820,1107,16.4,60,170,80\n"
        "OV50-1250,1250,1688,25,60,175,85\n"));
    SelectionDialog* dialog = openDialog();
    QVERIFY(dialog);
    dialog->openCatalogue(path);
    QVERIFY(catalogueRead(dialog));
    const CandidateTable& table = dialog->table();
    QCOMPARE(modelInRow(*dialog, 0), u"OV50-1250"_s);
    // δ = 33.23 mm: 55.4 % of δmax, and 175 − 33.23 − 85 = 56.8 mm left to solid.
    QCOMPARE(table.index(0, CandidateTable::DeltaShare).data().toString(), u"55.4 %"_s);
    QCOMPARE(table.index(0, CandidateTable::TravelLeft).data().toString(), u"56.8 mm"_s);
    QCOMPARE(table.headerData(CandidateTable::TravelLeft, Qt::Horizontal, Qt::DisplayRole)
                 .toString(),
        u"H − δ − H_s"_s);
    QCOMPARE(modelInRow(*dialog, 1), u"HAIR"_s);
    QCOMPARE(table.index(1, CandidateTable::LoadShare).data().toString(),
        u"100.00120374605773 %"_s);
    QCOMPARE(table.index(2, CandidateTable::Verdict).data().toString(), u"超出额定工作荷载 10.8 kg"_s);
    QVERIFY2(table.index(2, CandidateTable::Verdict)
                 .data(Qt::ToolTipRole)
                 .toString()
                 .startsWith(u"荷载不超过额定工作荷载："_s),
        qUtf8Printable(table.index(2, CandidateTable::Verdict).data(Qt::ToolTipRole).toString()));
}

QTEST_MAIN(SelectionDialogTest)
#include "test_selection_dialog.moc"
