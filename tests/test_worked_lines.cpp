// The lines of 计算过程 as a reviewer with a calculator checks them: the printed values, operated
// on exactly as written, must round to the printed result (or, where the exact value sits on a half
// of the result's last digit, to either neighbour), and every printed result must be the
// calculation's own value, rounded half to even from the decimal the window shows. The arithmetic
// here is exact, in GMP's rationals, and the rounding is this test's own.
#include "model/numbers.h"
#include "schedule/schedule_reader.h"
#include "selection/example_catalogue.h"
#include "selection/spring_sheet.h"
#include "sheet/calculation_sheet.h"
#include "test_support.h"

#include <QFile>
#include <QTest>
#include <gmpxx.h>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// A printed numeral as an exact rational: "830.8", "-41.54", "1.23e-05", "1e+20".
std::optional<mpq_class> exactly(const QString& numeral)
{
    const QString text = numeral.trimmed();
    static const QRegularExpression shape(u"^([+-]?)(\\d*)(?:\\.(\\d*))?(?:e([+-]?\\d+))?$"_s);
    const auto match = shape.match(text);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    const QString digits = match.captured(2) + match.captured(3);
    long exponent = match.captured(4).isEmpty() ? 0 : match.captured(4).toLong();
    exponent -= match.captured(3).size();
    mpq_class value(mpz_class(digits.isEmpty() ? "0" : digits.toStdString(), 10));
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    if (exponent >= 0)
        value *= power;
    else
        value /= power;
    value.canonicalize();
    return match.captured(1) == u"-" ? -value : value;
}

// The place of a numeral's last digit, as a power of ten: -1 for "830.8", -7 for "1.23e-05".
long lastPlace(const QString& numeral)
{
    const QString mantissa = numeral.section(u'e', 0, 0);
    const long exponent = numeral.contains(u'e') ? numeral.section(u'e', 1).toLong() : 0;
    const qsizetype point = mantissa.indexOf(u'.');
    return exponent - (point < 0 ? 0 : mantissa.size() - point - 1);
}

mpq_class powerOfTen(long exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(1) / mpq_class(power);
}

// A value the lines can give: a rational, or a rational times the square root of one (the
// lines of fo and η take a square root once, then divide or multiply by a constant).
struct Value {
    mpq_class factor;
    std::optional<mpq_class> underRoot; // none: the value is `factor` itself
};

// Evaluates a substituted formula as printed: numbers, ( ), + and − (U+2212), × and /, a square
// ² and the root ^0.5. Empty when the text holds ∞ or NaN, or what it cannot read.
class Evaluator {
public:
    explicit Evaluator(const QString& text)
        : text_(text)
    {
    }

    std::optional<Value> evaluate()
    {
        auto value = expression();
        skipSpaces();
        if (!value || position_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    void skipSpaces()
    {
        while (position_ < text_.size() && text_[position_] == u' ')
            ++position_;
    }
    bool take(QStringView token)
    {
        skipSpaces();
        if (text_.sliced(position_).startsWith(token)) {
            position_ += token.size();
            return true;
        }
        return false;
    }
    static std::optional<mpq_class> rational(const std::optional<Value>& value)
    {
        if (!value || value->underRoot)
            return std::nullopt;
        return value->factor;
    }

    std::optional<Value> expression()
    {
        auto left = term();
        while (left) {
            if (take(u"+")) {
                const auto a = rational(left), b = rational(term());
                left = a && b ? std::optional(Value { *a + *b, {} }) : std::nullopt;
            } else if (take(u"−")) {
                const auto a = rational(left), b = rational(term());
                left = a && b ? std::optional(Value { *a - *b, {} }) : std::nullopt;
            } else {
                break;
            }
        }
        return left;
    }

    std::optional<Value> term()
    {
        auto left = factor();
        while (left) {
            const bool times = take(u"×");
            if (!times && !take(u"/"))
                break;
            const auto right = rational(factor());
            if (!right || (!times && *right == 0))
                return std::nullopt;
            if (times)
                left->factor *= *right;
            else
                left->factor /= *right;
        }
        return left;
    }

    std::optional<Value> factor()
    {
        auto base = primary();
        if (!base)
            return std::nullopt;
        if (take(u"²")) {
            const auto value = rational(base);
            return value ? std::optional(Value { *value * *value, {} }) : std::nullopt;
        }
        if (take(u"^0.5")) {
            const auto value = rational(base);
            if (!value || *value < 0)
                return std::nullopt;
            return Value { 1, *value };
        }
        return base;
    }

    std::optional<Value> primary()
    {
        skipSpaces();
        if (take(u"(")) {
            auto inner = expression();
            if (!take(u")"))
                return std::nullopt;
            return inner;
        }
        const qsizetype start = position_;
        while (position_ < text_.size()
            && (text_[position_].isDigit() || text_[position_] == u'.' || text_[position_] == u'e'
                || ((text_[position_] == u'-' || text_[position_] == u'+')
                    && (position_ == start || text_[position_ - 1] == u'e'))))
            ++position_;
        const auto number = exactly(text_.sliced(start, position_ - start));
        if (!number)
            return std::nullopt;
        return Value { *number, {} };
    }

    QString text_;
    qsizetype position_ = 0;
};

// Whether value lies within half a unit of the result's last place: below, above, or on a half.
enum class Reading { RoundsTo, OnAHalf, Elsewhere };

Reading reading(const Value& value, const mpq_class& result, const mpq_class& halfUnit)
{
    const mpq_class low = result - halfUnit;
    const mpq_class high = result + halfUnit;
    if (!value.underRoot) {
        if (value.factor > low && value.factor < high)
            return Reading::RoundsTo;
        return value.factor == low || value.factor == high ? Reading::OnAHalf : Reading::Elsewhere;
    }
    // factor · √q against [low, high], with a positive factor: compare the squares.
    if (value.factor <= 0)
        return Reading::Elsewhere;
    const mpq_class& q = *value.underRoot;
    const mpq_class lowRoot = low / value.factor;
    const mpq_class highRoot = high / value.factor;
    const int aboveLow = lowRoot < 0 ? 1 : cmp(q, lowRoot * lowRoot);
    const int belowHigh = highRoot < 0 ? -1 : cmp(highRoot * highRoot, q);
    if (aboveLow > 0 && belowHigh > 0)
        return Reading::RoundsTo;
    if ((aboveLow == 0 && belowHigh >= 0) || (belowHigh == 0 && aboveLow >= 0))
        return Reading::OnAHalf;
    return Reading::Elsewhere;
}

// A double rounded half to even to `places` places, from the decimal of 15 significant digits
// that the window shows for it, written as the sheet writes it.
mpq_class roundedHalfToEven(double value, long place)
{
    const mpq_class shown = *exactly(QString::asprintf("%.15g", value));
    const mpq_class units = shown / powerOfTen(place);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), units.get_num_mpz_t(), units.get_den_mpz_t());
    const mpq_class rest = units - mpq_class(whole);
    if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(whole.get_mpz_t())))
        whole += 1;
    return mpq_class(whole) * powerOfTen(place);
}

struct Problem {
    QString line;
    QString what;
};

// Every finite line of the sheet: it recomputes, and its result is the calculation's rounded.
std::optional<Problem> checkLines(const CalculationSheet& sheet)
{
    for (const SheetResultLine& line : sheet.resultLines) {
        const QString shown = line.symbol + u" = "_s + line.substituted + u" = "_s + line.valueText;
        if (!std::isfinite(line.value))
            continue;
        const auto result = exactly(line.valueText);
        if (!result)
            return Problem { shown, u"the result is no numeral"_s };
        const long place = lastPlace(line.valueText);
        // A value shown in three significant digits because it would read as zero is its own
        // rounding; the rest round to their places.
        if (!line.valueText.contains(u'e') && roundedHalfToEven(line.value, place) != *result)
            return Problem { shown,
                u"is not the rounding of "_s + QString::number(line.value, 'g', 17) };
        const auto value = Evaluator(line.substituted).evaluate();
        if (!value)
            continue; // a line with ∞ or NaN put into it
        const Reading read = reading(*value, *result, powerOfTen(place) / 2);
        if (read == Reading::Elsewhere)
            return Problem { shown, u"does not recompute"_s };
    }
    return std::nullopt;
}

// A number as an engineer might type it: a few digits, sometimes a fraction.
QString typed(std::mt19937& random, double from, double to, int mostDecimals)
{
    std::uniform_real_distribution<double> value(from, to);
    std::uniform_int_distribution<int> decimals(0, mostDecimals);
    return QString::number(value(random), 'f', decimals(random));
}

} // namespace

class WorkedLinesTest : public QObject {
    Q_OBJECT

private slots:
    void theEvaluatorReadsTheLinesExactly_data();
    void theEvaluatorReadsTheLinesExactly();
    void theExampleSchedulesRecompute_data();
    void theExampleSchedulesRecompute();
    void randomSetsRecompute();
};

void WorkedLinesTest::theEvaluatorReadsTheLinesExactly_data()
{
    QTest::addColumn<QString>("substituted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("reading");
    const int roundsTo = int(Reading::RoundsTo), onAHalf = int(Reading::OnAHalf),
              elsewhere = int(Reading::Elsewhere);
    QTest::newRow("a sum") << u"1680 + (-680)"_s << u"1000.0"_s << roundsTo;
    QTest::newRow("a quotient on a half of its last digit")
        << u"3323.0 / 4"_s << u"830.8"_s << onAHalf;
    QTest::newRow("the other neighbour of the half") << u"3323.0 / 4"_s << u"830.7"_s << onAHalf;
    // (9800 / 41.5)^0.5 / 6.28 = 2.44698…, which a reviewer would read as 2.447.
    QTest::newRow("a root that reads otherwise")
        << u"(9800 / 41.5)^0.5 / 6.28"_s << u"2.446"_s << elsewhere;
    QTest::newRow("the same root with δ carried further")
        << u"(9800 / 41.54)^0.5 / 6.28"_s << u"2.446"_s << roundsTo;
    QTest::newRow("a root that comes out exact") << u"(0.0001)^0.5 × 100"_s << u"1.0"_s << roundsTo;
    QTest::newRow("squares and the minus sign of the formulas")
        << u"((4 × 0.04² × 9.881² + 1) / ((1 − 9.881²)² + 4 × 0.04² × 9.881²))^0.5 × 100"_s
        << u"1.32"_s << roundsTo;
}

void WorkedLinesTest::theEvaluatorReadsTheLinesExactly()
{
    QFETCH(QString, substituted);
    QFETCH(QString, result);
    QFETCH(int, reading);
    const auto value = Evaluator(substituted).evaluate();
    QVERIFY(value);
    QCOMPARE(int(::reading(*value, *exactly(result), powerOfTen(lastPlace(result)) / 2)), reading);
}

void WorkedLinesTest::theExampleSchedulesRecompute_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withTheExampleCatalogue"); // as the README runs the UTF-8 example
    QTest::newRow("the UTF-8 example") << u"schedule-example.csv"_s << false;
    QTest::newRow("the UTF-8 example with the example catalogue")
        << u"schedule-example.csv"_s << true;
    QTest::newRow("the GB18030 example") << u"schedule-gb18030.csv"_s << false;
}

void WorkedLinesTest::theExampleSchedulesRecompute()
{
    QFETCH(QString, file);
    QFETCH(bool, withTheExampleCatalogue);
    QFile input(QStringLiteral(ORVELAN_DOCS) + u'/' + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const auto read = readSchedule(input.readAll(), file);
    QVERIFY(std::holds_alternative<Schedule>(read));
    const Schedule& schedule = std::get<Schedule>(read);
    const SpringCatalogue catalogue = exampleCatalogue();
    for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
        const CalculationSheet sheet = withTheExampleCatalogue
            ? buildCatalogueSheet(applyCatalogue(schedule.row(row), catalogue, true), catalogue)
            : buildSheet(schedule.row(row));
        if (withTheExampleCatalogue)
            QVERIFY2(sheet.selection, "a row the catalogue neither chose nor completed");
        const auto problem = checkLines(sheet);
        QVERIFY2(
            !problem, qUtf8Printable(problem ? problem->line + u": "_s + problem->what : u""_s));
    }
}

void WorkedLinesTest::randomSetsRecompute()
{
    std::mt19937 random(20261218);
    std::bernoulli_distribution variableSpeed(0.3);
    std::uniform_int_distribution<int> springs(2, 12);
    for (int set = 0; set < 4000; ++set) {
        QStringList edits { u"W1="_s + typed(random, 20, 20000, 2),
            u"W2="_s + typed(random, 0, 30000, 1), u"N="_s + QString::number(springs(random)),
            u"K="_s + typed(random, 0.2, 600, 3), u"D="_s + typed(random, 0, 0.3, 3) };
        const QString speed = typed(random, 250, 3600, 0);
        edits << u"n="_s + speed;
        if (variableSpeed(random))
            edits << u"nmin="_s + typed(random, 100, speed.toDouble(), 0);
        const CalculationSheet sheet = buildSheet(inputsWith(edits));
        const auto problem = checkLines(sheet);
        QVERIFY2(!problem,
            qUtf8Printable(problem
                    ? edits.join(u", "_s) + u"\n"_s + problem->line + u": "_s + problem->what
                    : u""_s));
    }
}

QTEST_GUILESS_MAIN(WorkedLinesTest)
#include "test_worked_lines.moc"
