// The three buttons, driven through the real window with mouse clicks and typed keys.
#include "window_test_support.h"

#include <QLineEdit>
#include <span>

using namespace Qt::StringLiterals;

namespace {

// Every field that Reset blanks: the twelve edit boxes and the eight result labels.
const QStringList resetFields { u"编辑框1"_s, u"编辑框2"_s, u"编辑框3"_s, u"编辑框4"_s,
    u"编辑框5"_s, u"编辑框6"_s, u"编辑框7"_s, u"编辑框8"_s, u"编辑框9"_s, u"编辑框10"_s,
    u"编辑框11"_s, u"编辑框12"_s, u"标签11"_s, u"标签27"_s, u"标签31"_s, u"标签33"_s, u"标签35"_s,
    u"标签37"_s, u"标签39"_s, u"标签41"_s };

// The texts of W0, W, δ, f, fo, λ, η and T as they appear in the nine fields.
QStringList inFields(const QStringList& results)
{
    // The eight results become nine because δ is shown twice, in 标签27 and again in 标签33. The list
    // W0, W, δ, f, fo, λ, η, T turns into W0, W, δ, f, δ, fo, λ, η, T.
    QStringList fields = results;
    fields.insert(4, results[2]);
    return fields;
}

// W0, W, δ, f, fo, λ, η and T for the window's initial inputs, and the nine fields that show them.
const QStringList initialValues { u"3323"_s, u"830.75"_s, u"41.5375"_s, u"24.1666666666667"_s,
    u"2.44586913698231"_s, u"9.88060493558672"_s, u"1.3191403053093"_s, u"98.6808596946907"_s };
// This is built from initialValues and has to stay below it: objects in one source file are
// initialised in the order they are defined.
const QStringList initialResults = inFields(initialValues);

// A control whose text can't be had is listed as "<no text>". That equals none of the expected
// texts, so the comparison fails and shows at which position.
QStringList textsOf(const QWidget* window, std::span<const QStringView> names)
{
    QStringList texts;
    for (const QStringView name : names)
        texts << getControlText(window, name).value_or(u"<no text>"_s);
    return texts;
}

// The text of every control, by name, to see what an action left alone.
QMap<QString, QString> allTexts(const QWidget* window)
{
    QMap<QString, QString> texts;
    for (const ControlLayout& row : mainWindowLayout)
        texts[row.name.toString()] = getControlText(window, row.name).value_or(u"<no text>"_s);
    return texts;
}

} // namespace

// The exit test leaves window_ null and others leave typed texts behind, so each test, and each
// data row, relies on starting with a live window that shows the initial texts. Qt Test runs a
// slot once for every row added by the slot of the same name ending in _data.
class CommandsTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void computeFillsTheNineFields_data();
    void computeFillsTheNineFields();
    void unusedBoxesChangeNoResult();
    void typedTextInTheTotalBoxIsReplaced();
    void editingChangesNothingUntilCompute();
    void keepsAnsweringAfterADivisionByZero();

    void resetWritesASpaceIntoEveryField_data();
    void resetWritesASpaceIntoEveryField();
    void computeAfterResetShowsNaN();
    void numbersTypedIntoBlankBoxesAreRead_data();
    void numbersTypedIntoBlankBoxesAreRead();

    void exitDestroysTheWindowAndEndsTheLoop_data();
    void exitDestroysTheWindowAndEndsTheLoop();
};

void CommandsTest::computeFillsTheNineFields_data()
{
    QTest::addColumn<QStringList>("typed"); // W1, W2, N, K, D, n; none: the initial texts
    QTest::addColumn<QStringList>("expected"); // W0, W, δ, f, fo, λ, η, T

    // The expected texts are "%.15g" of an independent evaluation of the formulas.
    QTest::newRow("the initial inputs, untouched") << QStringList() << initialValues;
    // λ is 3.3333 / 2.4459 = 1.3628, below √2, where springs amplify the vibration instead of
    // damping it. η therefore passes 100, and T = 100 − 116.39 is negative.
    QTest::newRow("a slow pump near resonance")
        << initialInputsWith(5, u"200"_s)
        << QStringList { u"3323"_s, u"830.75"_s, u"41.5375"_s, u"3.33333333333333"_s,
               u"2.44586913698231"_s, u"1.36284206008093"_s, u"116.393854563951"_s,
               u"-16.3938545639508"_s };
    // At speed 0 both f and λ are 0 and the whole force is transmitted, so η is 100 and T is 0.
    QTest::newRow("a standing pump") << initialInputsWith(5, u"0"_s)
                                     << QStringList { u"3323"_s, u"830.75"_s, u"41.5375"_s, u"0"_s,
                                            u"2.44586913698231"_s, u"0"_s, u"100"_s, u"0"_s };
    // With D = 0, η comes down to 100 / (λ² − 1) = 100 / 96.626 = 1.0349. Only η and T differ from
    // the initial results.
    QTest::newRow("no damping") << initialInputsWith(4, u"0"_s)
                                << QStringList { u"3323"_s, u"830.75"_s, u"41.5375"_s,
                                       u"24.1666666666667"_s, u"2.44586913698231"_s,
                                       u"9.88060493558672"_s, u"1.03491434759704"_s,
                                       u"98.965085652403"_s };
    // 3323 / 0 is ∞, which makes δ = ∞, fo = 0 and λ = ∞. η is then ∞ / ∞, which is NaN, and T
    // follows it.
    QTest::newRow("zero springs") << initialInputsWith(2, u"0"_s)
                                  << QStringList { u"3323"_s, u"∞"_s, u"∞"_s, u"24.1666666666667"_s,
                                         u"0"_s, u"∞"_s, u"NaN"_s, u"NaN"_s };
    QTest::newRow("zero stiffness")
        << initialInputsWith(3, u"0"_s)
        << QStringList { u"3323"_s, u"830.75"_s, u"∞"_s, u"24.1666666666667"_s, u"0"_s, u"∞"_s,
               u"NaN"_s, u"NaN"_s };
    // W is 0 / 0, so NaN and not ∞, and it spreads to everything derived from it. W0 and f don't
    // depend on W and stay 0.
    QTest::newRow("everything zero") << QStringList {
        u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s
    } << QStringList { u"0"_s, u"NaN"_s, u"NaN"_s, u"0"_s, u"NaN"_s, u"NaN"_s, u"NaN"_s, u"NaN"_s };
    // The decimal point in the damping ratio is fullwidth too, so reading a box has to accept both
    // forms.
    QTest::newRow("fullwidth digits from a Chinese input method") << QStringList { u"１６８０"_s,
        u"１６４３"_s, u"４"_s, u"２０"_s, u"０．０４"_s, u"１４５０"_s }
                                                                  << initialValues;
    // 3323 / 2.5 = 1329.2. Cutting N to a whole 2 would give 1661.5 instead.
    QTest::newRow("a fractional number of springs")
        << initialInputsWith(2, u"2.5"_s)
        << QStringList { u"3323"_s, u"1329.2"_s, u"66.46"_s, u"24.1666666666667"_s,
               u"1.93362933289362"_s, u"12.4980865027021"_s, u"0.911118712946781"_s,
               u"99.0888812870532"_s };
    // A lone space, which is what Reset leaves in a box, counts as NaN and not as 0. A speed of 0
    // would give the figures of the standing pump.
    QTest::newRow("a blank speed spoils only what depends on it")
        << initialInputsWith(5, u" "_s)
        << QStringList { u"3323"_s, u"830.75"_s, u"41.5375"_s, u"NaN"_s, u"2.44586913698231"_s,
               u"NaN"_s, u"NaN"_s, u"NaN"_s };
    QTest::newRow("letters for the stiffness")
        << initialInputsWith(3, u"abc"_s)
        << QStringList { u"3323"_s, u"830.75"_s, u"NaN"_s, u"24.1666666666667"_s, u"NaN"_s,
               u"NaN"_s, u"NaN"_s, u"NaN"_s };
    // δ = 830.75 / −20 = −41.5375 is shown with its sign, but fo takes a square root of it and
    // becomes NaN, as does all that follows.
    QTest::newRow("a negative stiffness")
        << initialInputsWith(3, u"-20"_s)
        << QStringList { u"3323"_s, u"830.75"_s, u"-41.5375"_s, u"24.1666666666667"_s, u"NaN"_s,
               u"NaN"_s, u"NaN"_s, u"NaN"_s };
}

void CommandsTest::computeFillsTheNineFields()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    // An empty list types nothing, so the first row computes from the texts the window starts
    // with.
    for (qsizetype i = 0; i < typed.size(); ++i)
        typeOver(window_, inputBoxes[static_cast<std::size_t>(i)], typed[i]);
    click(window_, u"按钮1");
    QCOMPARE(textsOf(window_, resultFields), inFields(expected));
}

void CommandsTest::unusedBoxesChangeNoResult()
{
    typeOver(window_, u"编辑框5", u"ZT-3"_s);
    typeOver(window_, u"编辑框6", u"abc"_s);
    // This is beyond the range of a double, so it would disturb the results if the box were read
    // at all.
    typeOver(window_, u"编辑框7", u"-1e400"_s);
    typeOver(window_, u"编辑框8", QString());
    typeOver(window_, u"编辑框10", u"0"_s);
    click(window_, u"按钮1");
    QCOMPARE(textsOf(window_, resultFields), initialResults);
}

void CommandsTest::typedTextInTheTotalBoxIsReplaced()
{
    typeOver(window_, u"编辑框3", u"999"_s);
    // W0 is an output: the sum 1680 + 1643 overwrites the 999.
    click(window_, u"按钮1");
    QCOMPARE(getControlText(window_, u"编辑框3"), u"3323"_s);
}

void CommandsTest::editingChangesNothingUntilCompute()
{
    click(window_, u"按钮1");
    // The snapshot is taken after a computation, so the result fields hold figures that a
    // premature recalculation would alter.
    QMap<QString, QString> before = allTexts(window_);
    typeOver(window_, u"编辑框1", u"2000"_s);
    before[u"编辑框1"_s] = u"2000"_s;
    QCOMPARE(allTexts(window_), before);

    click(window_, u"按钮1");
    QCOMPARE(getControlText(window_, u"编辑框3"), u"3643"_s);
}

void CommandsTest::keepsAnsweringAfterADivisionByZero()
{
    typeOver(window_, u"编辑框4", u"0"_s);
    click(window_, u"按钮1");
    QCOMPARE(getControlText(window_, u"标签11"), u"∞"_s);
    QCOMPARE(getControlText(window_, u"标签41"), u"NaN"_s);

    // The second computation must owe nothing to the ∞ and NaN left by the first.
    typeOver(window_, u"编辑框4", u"4"_s);
    click(window_, u"按钮1");
    QCOMPARE(textsOf(window_, resultFields), initialResults);
}

void CommandsTest::resetWritesASpaceIntoEveryField_data()
{
    QTest::addColumn<bool>("computeFirst");
    QTest::addColumn<int>("presses");
    QTest::newRow("right after start") << false << 1;
    QTest::newRow("while results are shown") << true << 1;
    QTest::newRow("pressed twice") << true << 2;
}

void CommandsTest::resetWritesASpaceIntoEveryField()
{
    QFETCH(bool, computeFirst);
    QFETCH(int, presses);
    if (computeFirst)
        click(window_, u"按钮1");
    // The snapshot comes after the optional computation and before Reset. Only the listed fields
    // are then changed in it, so the comparison also catches a caption, unit or button that Reset
    // touches.
    QMap<QString, QString> expected = allTexts(window_);
    for (const QString& field : resetFields)
        expected[field] = u" "_s;
    const QString title = window_->windowTitle();

    // A second press must leave one space in each field, not add another.
    for (int i = 0; i < presses; ++i)
        click(window_, u"按钮2");

    QCOMPARE(allTexts(window_), expected);
    QCOMPARE(window_->windowTitle(), title);
    // A result label that showed a long value no longer offers it as a tooltip.
    QVERIFY(!showsTooltip(controlNamed(window_, u"标签31"), initialResults[3]));
}

void CommandsTest::computeAfterResetShowsNaN()
{
    click(window_, u"按钮2");
    click(window_, u"按钮1");
    // All six inputs are blank by now, so even W0 and f, which need the fewest of them, have
    // nothing finite to work from.
    QCOMPARE(textsOf(window_, resultFields), QStringList(9, u"NaN"_s));
}

void CommandsTest::numbersTypedIntoBlankBoxesAreRead_data()
{
    QTest::addColumn<bool>("selectFirst");
    QTest::newRow("typed beside the space") << false;
    QTest::newRow("typed over the space") << true;
}

void CommandsTest::numbersTypedIntoBlankBoxesAreRead()
{
    QFETCH(bool, selectFirst);
    const QStringList& values = initialInputs;
    click(window_, u"按钮2");
    for (std::size_t i = 0; i < inputBoxes.size(); ++i) {
        auto* edit = controlNamed<QLineEdit>(window_, inputBoxes[i]);
        // The click puts the caret behind the single space that Reset left, so digits typed
        // without selecting it give " 1680".
        QTest::mouseClick(edit, Qt::LeftButton);
        if (selectFirst)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, values[i]);
        QCOMPARE(edit->text(), selectFirst ? values[i] : u" "_s + values[i]);
    }
    // Both ways of typing must lead to the same figures, so a leading space can't be allowed to
    // spoil a number.
    click(window_, u"按钮1");
    QCOMPARE(textsOf(window_, resultFields), initialResults);
}

void CommandsTest::exitDestroysTheWindowAndEndsTheLoop_data()
{
    QTest::addColumn<bool>("computeFirst");
    QTest::newRow("right after start") << false;
    QTest::newRow("while results are shown") << true;
}

void CommandsTest::exitDestroysTheWindowAndEndsTheLoop()
{
    QFETCH(bool, computeFirst);
    if (computeFirst)
        click(window_, u"按钮1");
    click(window_, u"按钮3");
    // The window is only hidden at this point. Its object still exists until the event loop runs.
    QVERIFY(window_ && !window_->isVisible()); // gone from the screen at once

    runMessageLoop(0); // returns only once the window no longer exists
    QVERIFY(window_.isNull());
    // Once the window is gone, startWindow() must not hand out a pointer to it.
    QCOMPARE(startWindow(), nullptr);
}

// QTEST_MAIN creates the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(CommandsTest)
#include "test_commands.moc"
