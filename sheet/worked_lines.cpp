#include "sheet/worked_lines.h"

#include "model/numbers.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr long double notANumber = std::numeric_limits<long double>::quiet_NaN();

// What a printed number reads as, without regard to the locale; NaN for "∞", "-∞" and "NaN",
// which no line is recomputed with.
long double readBack(const QString& text)
{
    const QByteArray ascii = text.toLatin1();
    long double value = 0.0L;
    const auto [end, error] = std::from_chars(
        ascii.constData(), ascii.constData() + ascii.size(), value, std::chars_format::general);
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return notANumber;
    return value;
}

// A number as a line prints it, and what that reads as.
struct Printed {
    QString text;
    long double value;
};

Printed printed(const QString& text)
{
    return { text, readBack(text) };
}

// In a formula a negative number stands in brackets.
QString bracketed(const Printed& number)
{
    return number.text.startsWith(u'-') ? u'(' + number.text + u')' : number.text;
}

// The significant digits a fixed or exponent numeral carries: "3323.0" has 5, "1.23e-05" 3. Found
// without a regular expression, as everything a row's sheet is built with: the rows are built on
// worker threads, and a match there leaves per-thread state (the expression engine's stack) that
// MinGW's runtime puts away at the thread's end leaving its lock of thread keys taken, so that the
// program hangs as it exits on Windows.
int significantDigits(const QString& text)
{
    const qsizetype exponent = text.indexOf(u'e');
    int digits = 0;
    bool leading = true;
    for (const QChar c : QStringView(text).first(exponent < 0 ? text.size() : exponent)) {
        if (c < u'0' || c > u'9' || (leading && c == u'0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// The power of ten of a numeral's last digit: -1 for "830.8", -7 for "1.23e-05", 20 for "1e+20".
int lastPlace(const QString& text)
{
    const QString mantissa = text.section(u'e', 0, 0);
    const int exponent = text.contains(u'e') ? text.section(u'e', 1).toInt() : 0;
    const qsizetype point = mantissa.indexOf(u'.');
    const auto decimals = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
    return exponent - decimals;
}

// The decimals a numeral is written to: 1 for "830.8", 0 for "4".
int lastDecimals(const QString& text)
{
    return std::max(-lastPlace(text), 0);
}

// The value of a unit in the last place of a printed result: 0.1 for "830.8".
long double lastDigitUnit(const QString& text)
{
    return std::pow(10.0L, static_cast<long double>(lastPlace(text)));
}

// Whether a line whose printed values, operated on as written, give `value` reads as `result`: the
// value rounds to it, or sits on one of its halves (where a rounding either way is within one
// unit). Long double arithmetic carries some 18 digits, far more than the 15 a printed value has,
// so a margin of 1e-14 of the value only ever takes in values that sit on the half itself.
bool recomputes(long double value, const QString& result)
{
    const long double printedResult = readBack(result);
    if (std::isnan(value) || std::isnan(printedResult) || std::isinf(value))
        return true; // a line with ∞ or NaN in it is shown, not recomputed
    const long double margin = 1e-14L * std::fabs(value);
    return std::fabs(value - printedResult) <= lastDigitUnit(result) / 2 + margin;
}

// The value carried into later lines: at its reading precision, or with a digit more at a time,
// up to the 15 significant digits the window shows, until every line it is put into recomputes.
Printed carried(
    double value, int decimals, const std::function<bool(const Printed&)>& recomputesWith)
{
    if (!std::isfinite(value))
        return printed(numberToText(value));
    Printed candidate = printed(readingText(value, decimals));
    for (int places = decimals + 1; !recomputesWith(candidate) && places <= 40; ++places) {
        if (significantDigits(candidate.text) >= 15)
            break;
        candidate = printed(readingText(value, places));
    }
    return candidate;
}

// η from D and λ as the η line writes it: ((4 × D² × λ² + 1) / ((1 − λ²)² + 4 × D² × λ²))^0.5 ×
// 100.
long double transmissibility(long double D, long double lambda)
{
    const long double damping = 4.0L * D * D * lambda * lambda;
    const long double detuning = 1.0L - lambda * lambda;
    return std::sqrt((damping + 1.0L) / (detuning * detuning + damping)) * 100.0L;
}

QString transmissibilitySubstituted(const Printed& D, const Printed& lambda)
{
    const QString damping = u"4 × "_s + bracketed(D) + u"² × "_s + bracketed(lambda) + u"²"_s;
    return u"(("_s + damping + u" + 1) / ((1 − "_s + bracketed(lambda) + u"²)² + "_s + damping
        + u"))^0.5 × 100"_s;
}

struct LineBuilder {
    QList<SheetResultLine> lines;

    void add(QuantityId id, const QString& formula, const QString& substituted, double value,
        int decimals)
    {
        const Quantity& result = quantity(id);
        const QString valueText = readingText(value, decimals);
        lines << SheetResultLine { id, result.sheetName.toString(), result.sheetSymbol.toString(),
            result.unit.toString(), formula, substituted, value, decimals, valueText,
            withUnits(valueText, value, result.unit) };
    }
    void add(QuantityId id, const QString& formula, const QString& substituted, double value)
    {
        add(id, formula, substituted, value, quantity(id).decimals);
    }
};

int decimalsOf(QuantityId id)
{
    return quantity(id).decimals;
}

// " / 60", as the lines divide a speed in rpm to give Hz.
QString perMinuteText()
{
    return u" / "_s + numberToText(secondsPerMinute);
}

// η carried into the line of T: T takes η's digits, so that the line reads T = 100 − η, and
// recomputes when the two agree.
Printed etaCarriedIntoT(double eta, double T, QuantityId etaId, QuantityId TId)
{
    return carried(eta, decimalsOf(etaId), [&](const Printed& e) {
        return recomputes((1.0L - e.value / 100.0L) * 100.0L,
            readingText(T, std::max(decimalsOf(TId), lastDecimals(e.text))));
    });
}

// λ, η and T at the lowest speed, from the same fo as at the speed.
void addLowestSpeedLines(LineBuilder& lines, const IsolationResults& at, const Printed& nMin,
    const Printed& D, const Printed& foC)
{
    const QString etaMin = printedValue(QuantityId::etaAtLowestSpeed, at.eta);
    const Printed lambdaMinC = carried(at.lambda, decimalsOf(QuantityId::lambdaAtLowestSpeed),
        [&](const Printed& l) { return recomputes(transmissibility(D.value, l.value), etaMin); });
    const Printed etaMinC
        = etaCarriedIntoT(at.eta, at.T, QuantityId::etaAtLowestSpeed, QuantityId::TAtLowestSpeed);
    lines.add(QuantityId::lambdaAtLowestSpeed, u"nmin"_s + perMinuteText() + u" / fo"_s,
        bracketed(nMin) + perMinuteText() + u" / "_s + bracketed(foC), at.lambda);
    lines.add(QuantityId::etaAtLowestSpeed,
        u"((4·D²·λmin² + 1) / ((1 − λmin²)² + 4·D²·λmin²))^0.5 × 100"_s,
        transmissibilitySubstituted(D, lambdaMinC), at.eta);
    lines.add(QuantityId::TAtLowestSpeed, u"(1 − ηmin / 100) × 100"_s,
        u"(1 − "_s + bracketed(etaMinC) + u" / 100) × 100"_s, at.T,
        std::max(decimalsOf(QuantityId::TAtLowestSpeed), lastDecimals(etaMinC.text)));
}

} // namespace

QList<SheetResultLine> workedLines(
    const IsolationInputs& in, const IsolationResults& r, const std::optional<LowestSpeed>& lowest)
{
    const Printed W1 = printed(numberToText(in.W1));
    const Printed W2 = printed(numberToText(in.W2));
    const Printed N = printed(numberToText(in.N));
    const Printed K = printed(numberToText(in.K));
    const Printed D = printed(numberToText(in.D));
    const Printed n = printed(numberToText(in.n));

    const QString W = printedValue(QuantityId::W, r.W);
    const QString delta = printedValue(QuantityId::delta, r.delta);
    const QString fo = printedValue(QuantityId::fo, r.fo);
    const QString lambda = printedValue(QuantityId::lambda, r.lambda);

    const Printed W0c = carried(r.W0, decimalsOf(QuantityId::W0), [&](const Printed& w0) {
        return recomputes(w0.value / N.value, W) && recomputes(w0.value / N.value / K.value, delta);
    });
    // The constants as a reviewer's calculator takes them, in long double like the values.
    constexpr long double g = gravity;
    constexpr long double minute = secondsPerMinute;
    const Printed deltaC = carried(r.delta, decimalsOf(QuantityId::delta), [&](const Printed& d) {
        return recomputes(std::sqrt(g / d.value) / twoPi<long double>, fo);
    });
    std::optional<Printed> nMin;
    QString lambdaMin;
    if (lowest) {
        nMin = printed(numberToText(lowest->n));
        lambdaMin = printedValue(QuantityId::lambdaAtLowestSpeed, lowest->results.lambda);
    }
    const Printed foC = carried(r.fo, decimalsOf(QuantityId::fo), [&](const Printed& f) {
        return recomputes(n.value / minute / f.value, lambda)
            && (!nMin || recomputes(nMin->value / minute / f.value, lambdaMin));
    });
    const QString eta = printedValue(QuantityId::eta, r.eta);
    const Printed lambdaC = carried(r.lambda, decimalsOf(QuantityId::lambda),
        [&](const Printed& l) { return recomputes(transmissibility(D.value, l.value), eta); });
    const Printed etaC = etaCarriedIntoT(r.eta, r.T, QuantityId::eta, QuantityId::T);

    // The constants as the lines print them.
    const QString gText = numberToText(gravity);
    const QString twoPiText = numberToText(twoPi<>);
    const QString perMinute = perMinuteText();

    LineBuilder lines;
    lines.add(QuantityId::W0, u"W1 + W2"_s, bracketed(W1) + u" + "_s + bracketed(W2), r.W0);
    lines.add(QuantityId::W, u"W0 / N"_s, bracketed(W0c) + u" / "_s + bracketed(N), r.W);
    lines.add(QuantityId::delta, u"W0 / N / K"_s,
        bracketed(W0c) + u" / "_s + bracketed(N) + u" / "_s + bracketed(K), r.delta);
    lines.add(QuantityId::f, u"n"_s + perMinute, bracketed(n) + perMinute, r.f);
    lines.add(QuantityId::fo, u"("_s + gText + u" / δ)^0.5 / "_s + twoPiText,
        u"("_s + gText + u" / "_s + bracketed(deltaC) + u")^0.5 / "_s + twoPiText, r.fo);
    lines.add(QuantityId::lambda, u"n"_s + perMinute + u" / fo"_s,
        bracketed(n) + perMinute + u" / "_s + bracketed(foC), r.lambda);
    lines.add(QuantityId::eta, u"((4·D²·λ² + 1) / ((1 − λ²)² + 4·D²·λ²))^0.5 × 100"_s,
        transmissibilitySubstituted(D, lambdaC), r.eta);
    lines.add(QuantityId::T, u"(1 − η / 100) × 100"_s,
        u"(1 − "_s + bracketed(etaC) + u" / 100) × 100"_s, r.T,
        std::max(decimalsOf(QuantityId::T), lastDecimals(etaC.text)));

    if (lowest)
        addLowestSpeedLines(lines, lowest->results, *nMin, D, foC);
    return lines.lines;
}
