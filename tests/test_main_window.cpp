// The main window as the user meets it: what it holds, how it looks, how it reads aloud, how the
// keyboard moves through it, and how it goes away.
#include "runtime/value_label.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// A control without an accessible interface yields a marker text, which makes the comparison fail
// instead of following a null pointer.
QString accessibleText(QWidget* control, QAccessible::Text which)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(which) : u"<not accessible>"_s;
}

// The part of a control not covered by a sibling that lies above it.
QRect visiblePart(const QWidget* control)
{
    // Qt keeps child widgets in stacking order, so only siblings after this one in the list can
    // cover it.
    const QObjectList siblings = control->parentWidget()->children();
    QRect visible = control->geometry();
    for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        // Only a sibling that starts further right cuts the area, and what is left ends just
        // before it. The right edge of a QRect is inclusive, hence the − 1: a caption at x = 10
        // under a control at x = 90 keeps pixels 10 to 89, a width of 80.
        if (above && above->geometry().intersects(visible) && above->x() > visible.x())
            visible.setRight(above->x() - 1);
    }
    return visible;
}

QColor rgb(int red, int green, int blue)
{
    return QColor(red, green, blue);
}

} // namespace

// The expectations come from two sources. Some tests walk through mainWindowLayout and check that
// the window follows it, while others spell out texts, counts and colours, so a mistake in the
// table itself is noticed too.
class MainWindowTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void everyRowBecomesItsControl_data();
    void everyRowBecomesItsControl();
    void holdsExactlyTheFormsControls();
    void isTitledPlacedAndSized();
    void startsWithTheInitialTexts_data();
    void startsWithTheInitialTexts();
    void rowsTieCaptionValueAndUnit_data();
    void rowsTieCaptionValueAndUnit();
    void stylesColourTheControls_data();
    void stylesColourTheControls();
    void resultLabelsHaveTheirGradient();
    void headingHasItsFont();
    void captionFacesStartWithThePlatformsChineseFaces_data();
    void captionFacesStartWithThePlatformsChineseFaces();
    void captionsAreReadableInFull_data();
    void captionsAreReadableInFull();
    void longValuesAreElidedWithTheFullTextAsTooltip_data();
    void longValuesAreElidedWithTheFullTextAsTooltip();
    void focusRunsDownEachColumnThenAlongTheButtons();
    void closingThroughTheWindowSystemEndsTheLoop();
};

// The row number is passed instead of the layout entry, which avoids registering its type with
// QVariant. The control's name labels the row in the output.
void MainWindowTest::everyRowBecomesItsControl_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < mainWindowLayout.size(); ++i)
        QTest::newRow(qUtf8Printable(mainWindowLayout[i].name.toString())) << static_cast<int>(i);
}

void MainWindowTest::everyRowBecomesItsControl()
{
    QFETCH(int, row);
    const ControlLayout& layout = mainWindowLayout[static_cast<std::size_t>(row)];
    QWidget* control = controlNamed(window_, layout.name);
    QVERIFY(control);
    // The geometry is relative to the window's client area, without its frame.
    QCOMPARE(control->geometry(), QRect(layout.left, layout.top, layout.width, layout.height));
    QCOMPARE(getControlText(window_, layout.name), layout.text.toString());
    QVERIFY(control->isVisible());
    QVERIFY(control->isEnabled());

    switch (layout.kind) {
    case ControlKind::Label:
        QVERIFY(qobject_cast<QLabel*>(control));
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        break;
    case ControlKind::EditBox:
        QVERIFY(qobject_cast<QLineEdit*>(control));
        // This tests a single bit, because the usual policies of such controls combine focus by
        // Tab with focus by click.
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
        break;
    case ControlKind::PushButton:
        QVERIFY(qobject_cast<QPushButton*>(control));
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
        break;
    }
    // A style without a text colour leaves the control to the platform's palette, and there is
    // nothing to compare. Edit boxes draw their text in the Text role, the other controls are
    // checked by WindowText.
    if (const auto& colour = layout.style->textColour) {
        const QPalette::ColorRole role
            = layout.kind == ControlKind::EditBox ? QPalette::Text : QPalette::WindowText;
        QCOMPARE(control->palette().color(role), rgb(colour->red, colour->green, colour->blue));
    }
}

void MainWindowTest::holdsExactlyTheFormsControls()
{
    // Only direct children count, since a control may have inner widgets of its own.
    const QList<QWidget*> controls = window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // 46 labels, 12 edit boxes and 3 buttons make 61. The figures are written out here, so a row
    // lost from the layout table fails this test though it would go unnoticed in the one above.
    QCOMPARE(controls.size(), 61);
    QSet<QString> names;
    int labels = 0, editBoxes = 0, buttons = 0;
    for (const QWidget* control : controls) {
        names.insert(control->objectName());
        // The comparison adds 1 when the cast succeeds and 0 otherwise.
        labels += qobject_cast<const QLabel*>(control) != nullptr;
        editBoxes += qobject_cast<const QLineEdit*>(control) != nullptr;
        buttons += qobject_cast<const QPushButton*>(control) != nullptr;
    }
    // As many distinct names as controls means that no name is used twice, on which looking
    // controls up by name depends.
    QCOMPARE(names.size(), 61);
    QCOMPARE(labels, 46);
    QCOMPARE(editBoxes, 12);
    QCOMPARE(buttons, 3);
    for (int i = 1; i <= 46; ++i)
        QVERIFY2(names.contains(u"标签%1"_s.arg(i)), qUtf8Printable(u"标签%1"_s.arg(i)));
    for (int i = 1; i <= 12; ++i)
        QVERIFY2(names.contains(u"编辑框%1"_s.arg(i)), qUtf8Printable(u"编辑框%1"_s.arg(i)));
    for (int i = 1; i <= 3; ++i)
        QVERIFY2(names.contains(u"按钮%1"_s.arg(i)), qUtf8Printable(u"按钮%1"_s.arg(i)));
}

void MainWindowTest::isTitledPlacedAndSized()
{
    QCOMPARE(window_->windowTitle(), u"Orvelan"_s);
    // The position is that of the frame, not of the client area inside it.
    QCOMPARE(window_->frameGeometry().topLeft(), QPoint(50, 50));
    // The offscreen platform reports a frame, so the outer size is the frame's.
    QTRY_COMPARE(window_->frameGeometry().size(), QSize(503, 389));
    // The client area must hold the whole form. Out of the outer 503 by 389, this leaves at most
    // 13 pixels of width and 39 of height to the frame.
    QVERIFY(window_->width() >= 490);
    QVERIFY(window_->height() >= 350);
}

void MainWindowTest::startsWithTheInitialTexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // Each row checks one control, so a wrong text is reported under that control's name.
    for (const auto& [control, text] : initialTexts)
        QTest::newRow(qUtf8Printable(control.toString())) << control.toString() << text.toString();
}

void MainWindowTest::startsWithTheInitialTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QCOMPARE(getControlText(window_, control), text);
}

void MainWindowTest::rowsTieCaptionValueAndUnit_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("captionText");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit"); // empty: the row has no unit
    QTest::addColumn<QString>("unitText");

    // The caption's text doubles as the row's name. Passing u"" for the unit gives an empty
    // string, by which the test recognises a row without one.
    auto row = [](const char16_t* caption, const char16_t* captionText, const char16_t* value,
                   const char16_t* unit, const char16_t* unitText) {
        QTest::newRow(qUtf8Printable(QString::fromUtf16(captionText)))
            << QString::fromUtf16(caption) << QString::fromUtf16(captionText)
            << QString::fromUtf16(value) << QString::fromUtf16(unit)
            << QString::fromUtf16(unitText);
    };
    row(u"标签2", u"水泵工作重量（W1）", u"编辑框1", u"标签3", u"kg");
    row(u"标签4", u"惯性地台重量（W2）", u"编辑框2", u"标签5", u"kg");
    row(u"标签6", u"总重量（W0）", u"编辑框3", u"标签7", u"kg");
    row(u"标签8", u"弹簧数量（N）", u"编辑框4", u"标签9", u"只");
    // The numbers of the labels don't follow the rows: the unit of this one is 标签13, and 标签12 is
    // already the next caption. The pairs have to be listed and can't be counted out.
    row(u"标签10", u"每个弹簧工作荷载（W）", u"标签11", u"标签13", u"kg");
    row(u"标签12", u"弹簧选型型号（A）", u"编辑框5", u"", u"");
    row(u"标签14", u"额定工作荷载（Wo）", u"编辑框6", u"标签15", u"kg");
    row(u"标签16", u"极限工作荷载（Ws）", u"编辑框7", u"标签17", u"kg");
    row(u"标签18", u"最大工作变形量（δmax）", u"编辑框8", u"标签19", u"mm");
    row(u"标签20", u"刚度（K）", u"编辑框9", u"标签21", u"kg/mm");
    row(u"标签22", u"减振器空载高度（H）", u"编辑框10", u"标签23", u"mm");
    row(u"标签24", u"阻尼比（D）", u"编辑框11", u"", u"");
    row(u"标签26", u"弹簧压缩深度（δYY）", u"标签27", u"标签25", u"mm");
    row(u"标签28", u"设备转速（n）", u"编辑框12", u"标签29", u"rpm");
    // The unit comes before the caption in number here, 标签25 against 标签26.
    row(u"标签30", u"振动源干扰频率（f）", u"标签31", u"标签43", u"Hz");
    row(u"标签32", u"减振器压缩变形量（σ）", u"标签33", u"标签42", u"mm");
    row(u"标签34", u"减振器固有频率（fo）", u"标签35", u"标签44", u"Hz");
    row(u"标签36", u"频率比（λ）", u"标签37", u"", u"");
    row(u"标签38", u"传递率（η）", u"标签39", u"标签45", u"%");
    row(u"标签40", u"隔振效率（T）", u"标签41", u"标签46", u"%");
}

void MainWindowTest::rowsTieCaptionValueAndUnit()
{
    QFETCH(QString, caption);
    QFETCH(QString, captionText);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(QString, unitText);

    QWidget* captionLabel = controlNamed(window_, caption);
    QWidget* valueControl = controlNamed(window_, value);
    QVERIFY(captionLabel && valueControl);
    QCOMPARE(getControlText(window_, caption), captionText);
    // Sharing the same top edge is what makes caption, value and unit one row on the screen.
    QCOMPARE(valueControl->y(), captionLabel->y());
    if (!unit.isEmpty()) {
        QCOMPARE(getControlText(window_, unit), unitText);
        QCOMPARE(controlNamed(window_, unit)->y(), captionLabel->y());
    }

    // Where a caption reaches under its value control, the control is the one on top.
    QCOMPARE(window_->childAt(valueControl->geometry().topLeft() + QPoint(2, 5)), valueControl);

    // A screen reader names an edit box by its caption, and a result by its value, with the
    // caption as its description.
    if (qobject_cast<QLineEdit*>(valueControl)) {
        QCOMPARE(accessibleText(valueControl, QAccessible::Name), captionText);
    } else {
        // The label is given a value of its own, so the check doesn't depend on what it shows at
        // the start.
        setControlText(window_, value, u"830.75");
        QCOMPARE(accessibleText(valueControl, QAccessible::Name), u"830.75"_s);
        // The caption still has to reach a screen reader user somewhere, as the name is taken up
        // by the value.
        QCOMPARE(accessibleText(valueControl, QAccessible::Description), captionText);
    }
}

void MainWindowTest::stylesColourTheControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background"); // invalid: the platform's default

    const QColor black = rgb(0, 0, 0), red = rgb(255, 0, 0), lightMagenta = rgb(255, 168, 255);
    QTest::newRow("a caption is black") << u"标签2"_s << black << QColor();
    QTest::newRow("a unit is black") << u"标签3"_s << black << QColor();
    QTest::newRow("a result label is red") << u"标签11"_s << red << QColor();
    QTest::newRow("an input box is black on light magenta")
        << u"编辑框1"_s << black << lightMagenta;
    QTest::newRow("an unused input box looks the same") << u"编辑框10"_s << black << lightMagenta;
    // Unlike the other edit boxes listed, this one shows a result, so it has the red text of the
    // result labels.
    QTest::newRow("the total box is red on the default field") << u"编辑框3"_s << red << QColor();
}

void MainWindowTest::stylesColourTheControls()
{
    QFETCH(QString, control);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QWidget* widget = controlNamed(window_, control);
    const bool editBox = qobject_cast<QLineEdit*>(widget) != nullptr;
    QCOMPARE(widget->palette().color(editBox ? QPalette::Text : QPalette::WindowText), text);
    // An edit box paints its field in the Base role, a label stands on the Window role.
    const QPalette::ColorRole field = editBox ? QPalette::Base : QPalette::Window;
    // For an invalid colour the window's own palette is the yardstick, so the test holds under any
    // platform theme.
    QCOMPARE(widget->palette().color(field),
        background.isValid() ? background : window_->palette().color(field));
}

void MainWindowTest::resultLabelsHaveTheirGradient()
{
    // The gradient is no palette colour, so the label is painted into an image and its pixels are
    // examined.
    const QImage image = controlNamed(window_, u"标签11")->grab().toImage();
    // Eight steps in each channel allow for the rounding of the gradient, whose end rows needn't
    // hit the end colours exactly.
    auto near = [](QColor actual, QColor expected) {
        return qAbs(actual.red() - expected.red()) <= 8
            && qAbs(actual.green() - expected.green()) <= 8
            && qAbs(actual.blue() - expected.blue()) <= 8;
    };
    // Positions are taken from the image and not from the widget, as the two differ in size on a
    // scaled display.
    const int x = image.width() / 2;
    QVERIFY(near(image.pixelColor(x, 0), rgb(255, 168, 255)));
    QVERIFY(near(image.pixelColor(x, image.height() / 2), rgb(255, 255, 255)));
    // The last row is height − 1. The gradient runs from light magenta to white in the middle and
    // back.
    QVERIFY(near(image.pixelColor(x, image.height() - 1), rgb(255, 168, 255)));
}

void MainWindowTest::headingHasItsFont()
{
    const QFont font = controlNamed(window_, u"标签1")->font();
    QCOMPARE(font.family(), u"Microsoft Sans Serif"_s);
    // The size is set in pixels. A font set in points would report −1 here.
    QCOMPARE(font.pixelSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
}

// The caption faces differ between platforms, so the expected rows are chosen when the test is
// compiled.
void MainWindowTest::captionFacesStartWithThePlatformsChineseFaces_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("family");
#ifdef Q_OS_WIN
    QTest::newRow("Microsoft YaHei, which a Chinese Windows has, comes first")
        << 0 << u"Microsoft YaHei"_s;
    QTest::newRow("SimSun, which every Windows has, comes second") << 1 << u"SimSun"_s;
#else
    QTest::newRow("Noto Sans CJK SC comes first") << 0 << u"Noto Sans CJK SC"_s;
    QTest::newRow("Source Han Sans SC comes second") << 1 << u"Source Han Sans SC"_s;
#endif
}

void MainWindowTest::captionFacesStartWithThePlatformsChineseFaces()
{
    QFETCH(int, position);
    QFETCH(QString, family);
    // value() gives an empty string for a position past the end, so a list that is too short fails
    // the comparison in the normal way.
    QCOMPARE(window_->font().families().value(position), family);
}

void MainWindowTest::captionsAreReadableInFull_data()
{
    QTest::addColumn<QString>("label");
    for (const ControlLayout& row : mainWindowLayout) {
        // Only labels that may be condensed are checked. Value labels shorten their text in
        // another way and have their own test.
        if (row.kind == ControlKind::Label && row.style->overflow == Overflow::Condense)
            QTest::newRow(qUtf8Printable(row.text.toString())) << row.name.toString();
    }
}

void MainWindowTest::captionsAreReadableInFull()
{
    QFETCH(QString, label);
    auto* caption = controlNamed<QLabel>(window_, label);
    // What counts is the part the user can see, since a caption may run on beneath its value
    // control.
    const int visible = visiblePart(caption).width();
    // The message gives both widths, such as "130 px in 124 px", which tells how far a caption
    // overruns with the font in use.
    QVERIFY2(QFontMetrics(caption->font()).horizontalAdvance(caption->text()) <= visible,
        qUtf8Printable(u"%1 px in %2 px"_s
                           .arg(QFontMetrics(caption->font()).horizontalAdvance(caption->text()))
                           .arg(visible)));

    // Condensed only where it has to be, and never past legibility.
    const bool fitsUncondensed
        = QFontMetrics(window_->font()).horizontalAdvance(caption->text()) <= visible;
    const int stretch = caption->font().stretch();
    // The window's font can stand in for the uncondensed caption font only where both have the
    // same family, so other captions are left out of this check.
    if (fitsUncondensed && caption->font().family() == window_->font().family())
        QVERIFY2(stretch == QFont::AnyStretch || stretch == QFont::Unstretched,
            qUtf8Printable(QString::number(stretch)));
    // AnyStretch is 0 and would fail the comparison by size, so it is accepted separately. It
    // means that no stretch was asked for.
    QVERIFY(stretch == QFont::AnyStretch || stretch >= QFont::ExtraCondensed);
}

void MainWindowTest::longValuesAreElidedWithTheFullTextAsTooltip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    // Whether a text is elided depends on the label's width. The rows hold two that must be too
    // long for it and two that must fit.
    QTest::newRow("fifteen digits") << u"24.1666666666667"_s << true;
    QTest::newRow("the largest double") << u"-1.79769313486232e+308"_s << true;
    QTest::newRow("a short value") << u"830.75"_s << false;
    QTest::newRow("infinity") << u"∞"_s << false;
}

void MainWindowTest::longValuesAreElidedWithTheFullTextAsTooltip()
{
    QFETCH(QString, text);
    QFETCH(bool, elided);
    auto* label = controlNamed<ValueLabel>(window_, u"标签31");
    QVERIFY(label);
    // The first text is elided and so leaves a tooltip behind, which the last check of a short
    // value looks for.
    setControlText(window_, u"标签31",
        u"2.44586913698231"); // a long text first, whose tooltip must not linger
    setControlText(window_, u"标签31", text);

    // Eliding affects the display alone: reading the control, or having it read aloud, still gives
    // the full text.
    QCOMPARE(getControlText(window_, u"标签31"), text);
    QCOMPARE(accessibleText(label, QAccessible::Name), text);
    const QString shown = label->displayedText();
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    if (elided) {
        // The shown text has to be a true beginning of the value plus one ellipsis character,
        // which chopped(1) takes off before the comparison.
        QVERIFY2(shown.endsWith(u'…') && text.startsWith(shown.chopped(1)), qUtf8Printable(shown));
        QVERIFY(showsTooltip(label, text));
    } else {
        QCOMPARE(shown, text);
        // A text that fits needs no tooltip, neither its own nor the one of the text before.
        QVERIFY(!showsTooltip(label, text));
        QVERIFY(!showsTooltip(label, u"2.44586913698231"_s));
    }
}

void MainWindowTest::focusRunsDownEachColumnThenAlongTheButtons()
{
    window_->activateWindow();
    // Keyboard focus exists only in an active window, and activation may take a while, so the test
    // waits for it before setting the focus.
    QVERIFY(QTest::qWaitForWindowActive(window_));
    controlNamed(window_, u"编辑框1")->setFocus();

    QStringList visited { QApplication::focusWidget()->objectName() };
    // Fifteen presses lead through the other eleven edit boxes and the three buttons and back to
    // the start, which makes sixteen names in the list.
    for (int i = 0; i < 15; ++i) {
        // The key goes to whichever control has the focus by then, as it would when typed by the
        // user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    const QStringList expected { u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"编辑框4"_s,
        u"编辑框5"_s, u"编辑框6"_s, u"编辑框7"_s, u"编辑框8"_s, u"编辑框9"_s, u"编辑框10"_s,
        u"编辑框11"_s, u"编辑框12"_s, u"按钮1"_s, u"按钮2"_s, u"按钮3"_s, u"编辑框1"_s };
    // The first box stands at both ends of the list, so the order is shown to be a closed circle
    // with no stop outside it.
    QCOMPARE(visited, expected);
}

void MainWindowTest::closingThroughTheWindowSystemEndsTheLoop()
{
    // QWindow::close() delivers the close event the way the window system's close command does.
    QTimer::singleShot(0, window_, [this] { window_->windowHandle()->close(); });
    // The close was queued before this call and happens inside the loop. Without it the call would
    // not return.
    runMessageLoop(0); // returns only once the window no longer exists
    QVERIFY(window_.isNull());
    // Closing from outside must leave the same state behind as the exit button: no window object
    // and no pointer to one.
    QCOMPARE(startWindow(), nullptr);
}

// The controls need a full QApplication, which QTEST_MAIN sets up before the first test.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
