#include "model/checks.h"

#include "model/numbers.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// How the check of an input against its domain is worded, domain by domain: the title's ending
// after the input's name, the condition around its symbol, the bound it is compared with, and
// what the value should be where it lies outside.
struct DomainWords {
    QuantityDomain domain;
    QStringView titleEnding;
    QStringView beforeSymbol;
    QStringView afterSymbol;
    QStringView bound;
    QStringView rule; // "应大于 0"; empty where it names the symbol (ruleBefore, ruleAfter)
    QStringView ruleBefore = {};
    QStringView ruleAfter = {};
};

// clang-format off
constexpr std::array<DomainWords, 5> domainWords {{
    { QuantityDomain::Positive, u"为正", u"", u" > 0", u"0", u"应大于 0" },
    { QuantityDomain::NonNegative, u"不为负", u"", u" ≥ 0", u"0", u"不应为负" },
    { QuantityDomain::Count, u"为正整数", u"", u" 为 ≥ 1 的整数", u"≥ 1 的整数", u"应为不小于 1 的整数" },
    { QuantityDomain::Ratio, u"在 0 与 1 之间", u"0 ≤ ", u" < 1", u"[0, 1)", u"", u"应满足 0 ≤ ",
        u" < 1" },
    { QuantityDomain::Percentage, u"在 0 与 100 % 之间", u"0 < ", u" < 100 %", u"(0, 100) %",
        u"应在 0 与 100 % 之间" },
}};
// clang-format on

// A text of the table as a QString that copies nothing: the table's texts are literals, which last
// as long as the program, and a sheet words every check it has.
QString tableText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

// The parts one after another, in one allocation: every sheet words its inputs' ranges.
QString joined(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (const QStringView part : parts)
        text.append(part);
    return text;
}

const DomainWords* wordsOf(QuantityDomain domain)
{
    for (const DomainWords& words : domainWords)
        if (words.domain == domain)
            return &words;
    return nullptr; // QuantityDomain::Any, which no check asks about
}

} // namespace

QString checkTitle(const CheckRow& row)
{
    if (!row.rangeOf)
        return tableText(row.title);
    const Quantity& input = quantity(*row.rangeOf);
    const DomainWords* words = wordsOf(input.domain);
    return joined({ input.sheetName, words ? words->titleEnding : QStringView() });
}

QString checkCondition(const CheckRow& row, bool atLowestSpeed)
{
    const QStringView condition = atLowestSpeed && !row.conditionAtLowestSpeed.isEmpty()
        ? row.conditionAtLowestSpeed
        : row.condition;
    if (condition.contains(u"%1"))
        return condition.toString().replace(u"%1"_s, checkLimitText(row));
    if (!condition.isEmpty() || !row.rangeOf)
        return tableText(condition);
    const Quantity& input = quantity(*row.rangeOf);
    const DomainWords* words = wordsOf(input.domain);
    if (!words)
        return {};
    return joined({ words->beforeSymbol, input.sheetSymbol, words->afterSymbol });
}

QString checkLimitText(const CheckRow& row)
{
    return numberToText(row.limit);
}

QString domainBound(QuantityDomain domain)
{
    const DomainWords* words = wordsOf(domain);
    return words ? tableText(words->bound) : QString();
}

QString domainRule(const Quantity& input)
{
    const DomainWords* words = wordsOf(input.domain);
    if (!words)
        return {};
    if (!words->rule.isEmpty())
        return tableText(words->rule);
    return joined({ words->ruleBefore, input.sheetSymbol, words->ruleAfter });
}
