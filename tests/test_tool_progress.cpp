// The progress line of orvelan-sheet against a clock the test sets: when it shows, what it says,
// how it is redrawn in place and how it ends.

#include "sheet_tool/tool_progress.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Style = ToolProgress::Style;
using Unit = ToolProgress::Unit;

namespace {

QList<int> repeated(int time, int count)
{
    // `QList` takes the size first and the value second, the reverse of this helper. Braces
    // instead of parentheses would make a list of just the two numbers.
    return QList<int>(count, time);
}

} // namespace

class ToolProgressTest : public QObject {
    Q_OBJECT

private slots:
    void pass_data();
    void pass();
};

void ToolProgressTest::pass_data()
{
    QTest::addColumn<Style>("style");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("beginAt"); // ms after the run started
    QTest::addColumn<QList<int>>("doneAt"); // when each row is done, in ms
    QTest::addColumn<bool>("interrupted"); // the pass fails after its last row done
    QTest::addColumn<QString>("output");

    const QList<int> tenRows { 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000 };

    QTest::newRow("a pass that ends within the first second shows nothing in place")
        << Style::InPlace << Unit::Pages << 4 << 0 << QList<int> { 100, 200, 300, 400 } << false
        << QString();
    // The final figures don't wait for the first second: 4 rows in 0.4 s give 10 a second.
    QTest::newRow("a pass that ends within the first second still ends with its figures in a log")
        << Style::Lines << Unit::Pages << 4 << 0 << QList<int> { 100, 200, 300, 400 } << false
        << u"x.pdf: 4/4 行，每秒 10 页，用时 0.4 秒\n"_s;
    // Rows at 300 ms steps pass the first second at 1200 ms, and the next line comes at 2400
    // because 2100 is only 0.9 s later. There 4 / 1.2 gives 3.3 a second, and the 1.8 s left show
    // as 2.
    QTest::newRow("a log gets a line a second, then the final figures")
        << Style::Lines << Unit::Pages << 10 << 0 << tenRows << false
        << u"x.pdf: 4/10 行，每秒 3.3 页，还需约 2 秒\n"
           u"x.pdf: 8/10 行，每秒 3.3 页，还需约 1 秒\n"
           u"x.pdf: 10/10 行，每秒 3.3 页，用时 3.0 秒\n"_s;
    QTest::newRow("without a terminal and unasked nothing shows")
        << Style::None << Unit::Pages << 10 << 0 << tenRows << false << QString();
    // The rows at 1100 and 1500 ms come 100 and 200 ms after a redraw and are passed over, while
    // 1300 comes 300 ms after one and is drawn. The last row appears once, with the closing
    // figures.
    QTest::newRow("in place the line is redrawn a few times a second and ended with a newline")
        << Style::InPlace << Unit::Pages << 6 << 0
        << QList<int> { 900, 1000, 1100, 1300, 1500, 1700 } << false
        << u"\rx.pdf: 2/6 行，每秒 2 页，还需约 2 秒"
           u"\rx.pdf: 4/6 行，每秒 3.1 页，还需约 1 秒"
           u"\rx.pdf: 6/6 行，每秒 3.5 页，用时 1.7 秒\n"_s;
    // Both texts have 34 characters, but the first holds more wide ones: counting those as two
    // columns it takes 45, the second 43. Hence two spaces of padding.
    QTest::newRow("in place a shorter line is padded over the longer one before it")
        << Style::InPlace << Unit::Pages << 200 << 0 << QList<int> { 1000 } + repeated(1100, 199)
        << false
        << u"\rx.pdf: 1/200 行，每秒 1 页，还需约 3 分 19 秒"
           u"\rx.pdf: 200/200 行，每秒 182 页，用时 1.1 秒  \n"_s;
    // Interrupting adds only the newline that the line in place still lacks. In the log style,
    // tested next, each line already has its own.
    QTest::newRow("a failure ends the line in place as it stands")
        << Style::InPlace << Unit::Pages << 4 << 0 << QList<int> { 1000 } << true
        << u"\rx.pdf: 1/4 行，每秒 1 页，还需约 3 秒\n"_s;
    QTest::newRow("a failure adds nothing to a log")
        << Style::Lines << Unit::Pages << 4 << 0 << QList<int> { 1000 } << true
        << u"x.pdf: 1/4 行，每秒 1 页，还需约 3 秒\n"_s;
    // The first second counts from the start of the run, the rate from `beginPass`: one row in 100
    // ms is 10 a second. The 0.1 s left is shown as 1, not 0.
    QTest::newRow("a pass that starts after the first second shows at once, at its own rate")
        << Style::Lines << Unit::Rows << 2 << 5000 << QList<int> { 5100, 5200 } << false
        << u"x.pdf: 1/2 行，每秒 10 行，还需约 1 秒\n"
           u"x.pdf: 2/2 行，每秒 10 行，用时 0.2 秒\n"_s;
    // At 65 s two rows give 2 / 65 = 0.031 a second, and the 32.5 s left show as 33. The 60 s left
    // after the first row show as one minute with "00" seconds.
    QTest::newRow("a slow rate keeps two digits, and minutes show with their seconds")
        << Style::Lines << Unit::Pages << 3 << 0 << QList<int> { 30'000, 65'000, 95'000 } << false
        << u"x.pdf: 1/3 行，每秒 0.033 页，还需约 1 分 00 秒\n"
           u"x.pdf: 2/3 行，每秒 0.031 页，还需约 33 秒\n"
           u"x.pdf: 3/3 行，每秒 0.032 页，用时 1 分 35 秒\n"_s;
    // At one row a second 9999 s remain, which is 2 h 46 min 39 s. The seconds are dropped, not
    // rounded into the minutes.
    QTest::newRow("hours left show as hours and minutes")
        << Style::Lines << Unit::Pages << 10'000 << 0 << QList<int> { 1000 } << true
        << u"x.pdf: 1/10000 行，每秒 1 页，还需约 2 小时 46 分\n"_s;
}

void ToolProgressTest::pass()
{
    QFETCH(Style, style);
    QFETCH(Unit, unit);
    QFETCH(int, rows);
    QFETCH(int, beginAt);
    QFETCH(QList<int>, doneAt);
    QFETCH(bool, interrupted);

    // The clock and the output are captured by reference, so both are declared before `progress`
    // and outlive it. The run starts at 0, the value the clock has when `progress` is built.
    qint64 now = 0;
    QString output;
    ToolProgress progress(
        style, [&now] { return now; }, [&output](const QString& text) { output += text; });
    // The clock moves before `beginPass` and before each `rowDone`, since these calls are expected
    // to see the new time.
    now = beginAt;
    progress.beginPass(u"x.pdf"_s, rows, unit);
    for (const int time : doneAt) {
        now = time;
        progress.rowDone();
    }
    if (interrupted)
        progress.interrupt();
    else
        progress.endPass();
    // Compares the whole text with the current row's "output" column, so carriage returns, padding
    // and newlines count too.
    QTEST(output, "output");
}

// Nothing is painted here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ToolProgressTest)
#include "test_tool_progress.moc"
