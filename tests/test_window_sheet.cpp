// The window's door into the calculation sheet: the context menu, Ctrl+P, the preview's export and
// Ctrl+Shift+C, driven through the real window.
#include "app/handlers.h"
#include "window_sheet/sheet_commands.h"
#include "window_sheet/sheet_preview.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QuantityId)
Q_DECLARE_METATYPE(CheckId)

namespace {

SheetPreview* previewOf(const QWidget* window)
{
    return window->findChild<SheetPreview*>();
}

} // namespace

class WindowSheetTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void init();

    void startUpAddsNoWidgetAndThreeShortcuts();
    void controlPShowsTheSheetOfTheCurrentTexts_data();
    void controlPShowsTheSheetOfTheCurrentTexts();
    void theFormFillsWhatTheWindowLacks_data();
    void theFormFillsWhatTheWindowLacks();
    void aLayoutTypedIntoTheFormGivesTheLoadsSupportBySupport();
    void theInitialTextsAreNobodysSpring();
    void theRigidBodysDataTypedIntoTheFormGiveItsSixModes();
    void rightClickOpensTheMenuExceptOnAnEditBox_data();
    void rightClickOpensTheMenuExceptOnAnEditBox();
    void exportWritesThePdfUnderTheTagsName();
    void thePreviewsPagesAreDrawnAfterTheKey();
    void aFailedExportSaysWhy_data();
    void aFailedExportSaysWhy();
    void copyPutsTheFieldsOnTheClipboardAsATable();
    void copyPastesFormulaLikeTextsAsText_data();
    void copyPastesFormulaLikeTextsAsText();

private:
    QTemporaryDir directory_;
};

void WindowSheetTest::init()
{
    window_ = openStartWindow();
    QVERIFY(window_);
    installSheetCommands(window_, onComputeClicked);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void WindowSheetTest::startUpAddsNoWidgetAndThreeShortcuts()
{
    QCOMPARE(window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 61);
    QCOMPARE(window_->findChildren<QShortcut*>().size(), 3);
    QVERIFY(!previewOf(window_));
    QVERIFY(!window_->findChild<QMenu*>());
}

void WindowSheetTest::controlPShowsTheSheetOfTheCurrentTexts_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QuantityId>("input"); // which input line of the sheet shows the box
    QTest::addColumn<QString>("inputText");
    QTest::addColumn<QString>("W0");
    QTest::addColumn<QString>("firstVerdict"); // W ≤ Wo

    QTest::newRow("the initial texts, untouched")
        << QString() << QString() << QuantityId::W1 << u"1680"_s << u"3323.0"_s << u"满足"_s;
    QTest::newRow("a pump weight typed over")
        << u"编辑框1"_s << u"2000"_s << QuantityId::W1 << u"2000"_s << u"3643.0"_s << u"满足"_s;
    QTest::newRow("a fullwidth base weight, read as 计算 reads it")
        << u"编辑框2"_s << u"２０００"_s << QuantityId::W2 << u"2000"_s << u"3680.0"_s << u"满足"_s;
    QTest::newRow("a rated load below the load per spring")
        << u"编辑框6"_s << u"800"_s << QuantityId::Wo << u"800"_s << u"3323.0"_s << u"不满足"_s;
    QTest::newRow("a cleared spring count")
        << u"编辑框4"_s << u""_s << QuantityId::N << u"—"_s << u"3323.0"_s << u"无法校核"_s;
    QTest::newRow("the spring model as typed")
        << u"编辑框5"_s << u"ZT-800"_s << QuantityId::A << u"ZT-800"_s << u"3323.0"_s << u"满足"_s;
}

void WindowSheetTest::controlPShowsTheSheetOfTheCurrentTexts()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QuantityId, input);
    QFETCH(QString, inputText);
    QFETCH(QString, W0);
    QFETCH(QString, firstVerdict);

    if (!box.isEmpty())
        typeOver(window_, box, typed);
    // Typed, not computed: the sheet computes from the texts as they stand.
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    const CalculationSheet& sheet = preview->sheet();
    QCOMPARE(sheet.input(input).valueText, inputText);
    QCOMPARE(sheet.resultLines[0].valueText, W0);
    const SheetCheck* loadCheck = findCheck(sheet.checks, CheckId::loadWithinRated);
    QVERIFY(loadCheck);
    QCOMPARE(verdictText(loadCheck->verdict), firstVerdict);
    QCOMPARE(getControlText(window_, u"编辑框3").value_or(u"?"_s), QString()); // nothing computed

    // The identification typed into the preview's form goes onto the sheet, and nowhere else.
    auto* tag = preview->findChildren<QLineEdit*>().at(1);
    QTest::keyClicks(tag, u"P-1"_s);
    QCOMPARE(preview->sheet().identification.tag, u"P-1"_s);
}

void WindowSheetTest::theFormFillsWhatTheWindowLacks_data()
{
    QTest::addColumn<QString>("field"); // the form's edit box, by the name the sheet gives it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<CheckId>("id"); // of a check the field changes
    QTest::addColumn<QString>("shows"); // in that check's values and reason
    QTest::newRow("a requirement of its own replaces the usual 90 %")
        << u"设计要求隔振效率"_s << u"99"_s << CheckId::meetsRequirement << u"T_req = 99 %"_s;
    QTest::newRow("a lowest speed moves the requirement there")
        << u"最低转速"_s << u"600"_s << CheckId::meetsRequirement << u"nmin = 600 rpm 时"_s;
    QTest::newRow("a solid height makes solidity a requirement")
        << u"减振器压并高度"_s << u"200"_s << CheckId::notSolid << u"H_s = 200 mm"_s;
}

void WindowSheetTest::theFormFillsWhatTheWindowLacks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(CheckId, id);
    QFETCH(QString, shows);
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    auto* edit = preview->findChild<QLineEdit*>(field);
    QVERIFY2(edit, qUtf8Printable(field));
    QTest::keyClicks(edit, typed);
    const CalculationSheet& sheet = preview->sheet();
    const SheetCheck* check = findCheck(sheet.checks, id);
    QVERIFY2(check, qUtf8Printable(checkTitle(checkRow(id))));
    QVERIFY2((check->left + check->right + check->reason).contains(shows),
        qUtf8Printable(check->left + u" | "_s + check->right + u" | "_s + check->reason));
    QCOMPARE(check->level, CheckLevel::Requirement);
    // The names of the reviewers go onto the sheet's head.
    type(preview->findChild<QLineEdit*>(u"校对"_s), u"李工"_s);
    QCOMPARE(preview->sheet().identification.checkedBy, u"李工"_s);
}

// The window's pump set on four corners of 1200 × 800 mm, the pump's centre of gravity 300 mm
// along x: the heavier corners carry 830.75 + 210 kg.
void WindowSheetTest::aLayoutTypedIntoTheFormGivesTheLoadsSupportBySupport()
{
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    QVERIFY(!preview->sheet().supports); // nothing typed: the load is shared equally
    QTest::keyClicks(preview->findChild<QLineEdit*>(u"支座纵向总距"_s), u"1200"_s);
    QVERIFY(preview->sheet().supports);
    QVERIFY2(preview->sheet().supports->problem.contains(u"缺少 Ly、x1、y1"_s),
        qUtf8Printable(preview->sheet().supports->problem));
    for (const auto& [field, typed] :
        { std::pair { u"支座横向距离"_s, u"800"_s }, std::pair { u"水泵重心纵向偏移"_s, u"300"_s },
            std::pair { u"水泵重心横向偏移"_s, u"0"_s } })
        QTest::keyClicks(preview->findChild<QLineEdit*>(field), typed);
    const CalculationSheet& sheet = preview->sheet();
    QVERIFY(sheet.supports && sheet.supports->heaviestLoad());
    QCOMPARE(*sheet.supports->heaviestLoad(), 1040.75);
    QCOMPARE(preview->findChild<QLineEdit*>(u"地台重心纵向偏移"_s)->placeholderText(),
        u"空白时取支座中心"_s);

    // The supports one by one, in the user's frame, replace the rectangle; the base's centre of
    // gravity left blank stands at their centroid, (600, 400), and the loads come out the same.
    for (const auto& [field, typed] :
        { std::pair { u"支座纵向总距"_s, QString() }, std::pair { u"支座横向距离"_s, QString() },
            std::pair { u"水泵重心纵向偏移"_s, u"900"_s },
            std::pair { u"水泵重心横向偏移"_s, u"400"_s },
            std::pair { u"支座坐标"_s, u"0,0;1200,0;0,800;1200,800"_s } }) {
        auto* edit = preview->findChild<QLineEdit*>(field);
        edit->clear();
        type(edit, typed);
    }
    const CalculationSheet& listed = preview->sheet();
    QVERIFY(listed.supports && listed.supports->heaviestLoad());
    QCOMPARE(*listed.supports->heaviestLoad(), 1040.75);
}

// The window starts with spring figures (Wo = Ws = 1000, δmax = 50, H = 291) and no model: its
// sheet checks them, but says they are no spring anyone chose, and the window keeps its texts.
void WindowSheetTest::theInitialTextsAreNobodysSpring()
{
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    const CalculationSheet& sheet = preview->sheet();
    const SheetCheck* named = findCheck(sheet.checks, CheckId::modelNamed);
    QVERIFY(named);
    QCOMPARE(named->verdict, Verdict::Fails);
    QVERIFY2(sheet.conclusion.startsWith(u"结论：不满足"_s), qUtf8Printable(sheet.conclusion));
    QCOMPARE(sheet.input(QuantityId::A).shown, u"—（未填写）"_s);
    QCOMPARE(getControlText(window_, u"编辑框6").value_or(u"?"_s), u"1000"_s);
    QCOMPARE(getControlText(window_, u"编辑框5").value_or(u"?"_s), QString());
}

// A thousand supports make nineteen pages, which are drawn off the window's thread: the key that
// completes the layout has the sheet built at once and returns before its pages are drawn, and the
// pages shown follow once they are.
void WindowSheetTest::thePreviewsPagesAreDrawnAfterTheKey()
{
    auto* springs = controlNamed<QLineEdit>(window_, u"编辑框4");
    springs->selectAll();
    QTest::keyClicks(springs, u"1000"_s);
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    QTRY_COMPARE(preview->pagesShown(), 2);
    for (const auto& [field, typed] :
        { std::pair { u"支座纵向总距"_s, u"150000"_s }, std::pair { u"支座横向距离"_s, u"1200"_s },
            std::pair { u"水泵重心纵向偏移"_s, u"300"_s } })
        QTest::keyClicks(preview->findChild<QLineEdit*>(field), typed);
    QTest::keyClicks(preview->findChild<QLineEdit*>(u"水泵重心横向偏移"_s), u"0"_s);
    QCOMPARE(preview->sheet().supports->lines.size(), 1000);
    QCOMPARE(preview->pagesShown(), 2); // the key drew nothing
    QTRY_COMPARE_WITH_TIMEOUT(preview->pagesShown(), 19, 20000);
    QVERIFY(!preview->drawingPages());
}

// The window's set on four corners of 1800 × 900 mm, centred, as a rigid body typed into the
// form beside the layout's: a height alone names what is missing, all nine give the six modes of
// the closed forms (1.659 … 4.096 Hz, test_rigid_body_modes).
void WindowSheetTest::theRigidBodysDataTypedIntoTheFormGiveItsSixModes()
{
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    const auto typeInto = [preview](const QString& field, const QString& typed) {
        auto* edit = preview->findChild<QLineEdit*>(field);
        QVERIFY2(edit, qUtf8Printable(field));
        QTest::keyClicks(edit, typed);
    };
    for (const auto& [field, typed] : { std::pair { u"支座纵向总距"_s, u"1800"_s },
             std::pair { u"支座横向距离"_s, u"900"_s }, std::pair { u"水泵重心纵向偏移"_s, u"0"_s },
             std::pair { u"水泵重心横向偏移"_s, u"0"_s } })
        typeInto(field, typed);
    QVERIFY(!preview->sheet().modes); // a layout alone: no modes
    typeInto(u"水泵重心高度"_s, u"600"_s);
    QVERIFY(preview->sheet().modes);
    QVERIFY2(preview->sheet().modes->problem.contains(u"缺少 z2、Bx、By、Bt、ax、ay、az、Kh/K"_s),
        qUtf8Printable(preview->sheet().modes->problem));
    for (const auto& [field, typed] :
        { std::pair { u"地台重心高度"_s, u"100"_s }, std::pair { u"地台长度"_s, u"2000"_s },
            std::pair { u"地台宽度"_s, u"1000"_s }, std::pair { u"地台厚度"_s, u"200"_s },
            std::pair { u"机组外形长度"_s, u"1400"_s }, std::pair { u"机组外形宽度"_s, u"600"_s },
            std::pair { u"机组外形高度"_s, u"800"_s }, std::pair { u"水平刚度比"_s, u"0.8"_s } })
        typeInto(field, typed);
    const CalculationSheet& sheet = preview->sheet();
    QVERIFY(sheet.modes && sheet.modes->found());
    QStringList frequencies;
    for (const SheetModeLine& line : sheet.modes->lines)
        frequencies << line.frequency;
    QCOMPARE(frequencies,
        (QStringList { u"1.659"_s, u"2.021"_s, u"2.446"_s, u"3.780"_s, u"3.994"_s, u"4.096"_s }));
    const SheetCheck* isolate = findCheck(sheet.checks, CheckId::modesIsolate);
    QVERIFY(isolate);
    QCOMPARE(isolate->verdict, Verdict::Holds);
}

void WindowSheetTest::rightClickOpensTheMenuExceptOnAnEditBox_data()
{
    QTest::addColumn<QString>("control"); // empty: the form itself
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("sheetMenu");
    QTest::newRow("on the bare form") << QString() << QPoint(400, 20) << true;
    QTest::newRow("on a caption") << u"标签2"_s << QPoint(10, 10) << true;
    QTest::newRow("on a result label") << u"标签41"_s << QPoint(10, 10) << true;
    QTest::newRow("on an edit box, which keeps its own menu")
        << u"编辑框1"_s << QPoint(10, 10) << false;
}

void WindowSheetTest::rightClickOpensTheMenuExceptOnAnEditBox()
{
    QFETCH(QString, control);
    QFETCH(QPoint, at);
    QFETCH(bool, sheetMenu);

    QWidget* target = control.isEmpty() ? window_.data() : controlNamed(window_, control);
    QVERIFY(target);
    // An edit box's own menu runs a loop of its own: note it and close it from inside that loop.
    // The note outlives this function, in case the timer fires only after it has returned.
    const auto popup = std::make_shared<QString>(u"<none>"_s);
    QTimer::singleShot(0, window_, [popup] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            *popup = menu->objectName();
            if (*popup != u"sheetMenu")
                menu->close();
        }
    });
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, target->mapTo(window_, at));
    QTest::qWait(0);
    auto* menu = window_->findChild<QMenu*>(u"sheetMenu"_s);
    QCOMPARE(menu != nullptr && menu->isVisible(), sheetMenu);
    if (!sheetMenu) {
        QVERIFY2(*popup != u"<none>"_s, "the edit box showed no menu of its own");
        return;
    }
    QStringList actions;
    for (const QAction* action : menu->actions())
        actions << action->text() + u' ' + action->shortcut().toString();
    QCOMPARE(actions,
        (QStringList { u"计算书… Ctrl+P"_s, u"弹簧选型… Ctrl+L"_s, u"复制结果 Ctrl+Shift+C"_s }));
    menu->actions().first()->trigger();
    QVERIFY(previewOf(window_));
}

void WindowSheetTest::exportWritesThePdfUnderTheTagsName()
{
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QCOMPARE(preview->proposedFileName(), u"计算书.pdf"_s);
    QTest::keyClicks(preview->findChildren<QLineEdit*>().at(1), u"CHWP/2"_s);
    QCOMPARE(preview->proposedFileName(), u"CHWP_2.pdf"_s);

    const QString path = directory_.filePath(u"exported.pdf"_s);
    const auto proposed = std::make_shared<QString>();
    QTimer::singleShot(0, preview, [preview, proposed, path] {
        auto* dialog = preview->findChild<QFileDialog*>(u"exportDialog"_s);
        if (!dialog)
            return;
        *proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's Save button does
    });
    QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(proposed->endsWith(u"/CHWP_2.pdf"_s), qUtf8Printable(*proposed));

    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-"));
#ifdef Q_OS_LINUX // where poppler-utils reads it back
    const QString text = QString::fromUtf8(runTool(u"pdftotext"_s, { path, u"-"_s }));
    QVERIFY2(text.contains(u"CHWP/2"_s), qUtf8Printable(text));
    QVERIFY2(text.contains(u"隔振效率"_s) && text.contains(u"98.68 %"_s), qUtf8Printable(text));
#endif
}

void WindowSheetTest::aFailedExportSaysWhy_data()
{
    QTest::addColumn<QString>("path"); // {folder} is a fresh folder
    QTest::addColumn<QString>("cause");
    QTest::newRow("a folder that is not there")
        << u"{folder}/no such folder/sheet.pdf"_s << u"文件夹不存在"_s;
    QTest::newRow("a folder given as the file") << u"{folder}"_s << u"是文件夹，不是文件"_s;
#ifdef Q_OS_LINUX
    QTest::newRow("a full disk") << u"/dev/full"_s << u"磁盘已满"_s;
#endif
}

// In the batch tool's own words, never in English or as an unknown error.
void WindowSheetTest::aFailedExportSaysWhy()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);
    QTest::keyClick(window_, Qt::Key_P, Qt::ControlModifier);
    SheetPreview* preview = previewOf(window_);
    QVERIFY(preview);
    const auto error = preview->exportTo(path.replace(u"{folder}"_s, directory_.path()));
    QVERIFY(error);
    QCOMPARE(*error, cause);
}

void WindowSheetTest::copyPutsTheFieldsOnTheClipboardAsATable()
{
    QTest::mouseClick(controlNamed<QPushButton>(window_, u"按钮1"), Qt::LeftButton);
    QTest::keyClick(window_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    const QStringList expected { u"水泵工作重量（W1）\t1680\tkg"_s,
        u"惯性地台重量（W2）\t1643\tkg"_s, u"弹簧数量（N）\t4\t只"_s, u"弹簧选型型号（A）\t\t"_s,
        u"额定工作荷载（Wo）\t1000\tkg"_s, u"极限工作荷载（Ws）\t1000\tkg"_s,
        u"最大工作变形量（δmax）\t50\tmm"_s, u"刚度（K）\t20\tkg/mm"_s,
        u"减振器空载高度（H）\t291\tmm"_s, u"阻尼比（D）\t0.04\t"_s, u"设备转速（n）\t1450\trpm"_s,
        u"总重量（W0）\t3323\tkg"_s, u"每个弹簧工作荷载（W）\t830.75\tkg"_s,
        u"弹簧压缩深度（δYY）\t41.5375\tmm"_s, u"振动源干扰频率（f）\t24.1666666666667\tHz"_s,
        u"减振器压缩变形量（σ）\t41.5375\tmm"_s, u"减振器固有频率（fo）\t2.44586913698231\tHz"_s,
        u"频率比（λ）\t9.88060493558672\t"_s, u"传递率（η）\t1.3191403053093\t%"_s,
        u"隔振效率（T）\t98.6808596946907\t%"_s, QString() };
    QCOMPARE(lines, expected);
}

void WindowSheetTest::copyPastesFormulaLikeTextsAsText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line"); // of the table on the clipboard
    QTest::newRow("a model named as a sum")
        << u"编辑框5"_s << u"=1+1"_s << u"弹簧选型型号（A）\t'=1+1\t"_s;
    QTest::newRow("a model that calls a function")
        << u"编辑框5"_s << u"=HYPERLINK(\"http://x\")"_s
        << u"弹簧选型型号（A）\t'=HYPERLINK(\"http://x\")\t"_s;
    QTest::newRow("a model with an at sign first")
        << u"编辑框5"_s << u"@A1"_s << u"弹簧选型型号（A）\t'@A1\t"_s;
    QTest::newRow("a model with an apostrophe of its own")
        << u"编辑框5"_s << u"'OV50"_s << u"弹簧选型型号（A）\t'OV50\t"_s;
    QTest::newRow("a negative number is a number")
        << u"编辑框1"_s << u"-5"_s << u"水泵工作重量（W1）\t-5\tkg"_s;
    QTest::newRow("a formula typed into a number's box is no number")
        << u"编辑框1"_s << u"=2*840"_s << u"水泵工作重量（W1）\t'=2*840\tkg"_s;
}

void WindowSheetTest::copyPastesFormulaLikeTextsAsText()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    typeOver(window_, box, typed);
    QTest::keyClick(window_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QVERIFY2(lines.contains(line), qUtf8Printable(lines.join(u'\n')));
}

QTEST_MAIN(WindowSheetTest)
#include "test_window_sheet.moc"
