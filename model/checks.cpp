#include "model/checks.h"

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
        return row.title.toString();
    const Quantity& input = quantity(*row.rangeOf);
    const DomainWords* words = wordsOf(input.domain);
    return input.sheetName.toString() + (words ? words->titleEnding : QStringView()).toString();
}

QString checkCondition(const CheckRow& row, bool atLowestSpeed)
{
    if (atLowestSpeed && !row.conditionAtLowestSpeed.isEmpty())
        return row.conditionAtLowestSpeed.toString();
    if (!row.rangeOf)
        return row.condition.toString();
    const Quantity& input = quantity(*row.rangeOf);
    const DomainWords* words = wordsOf(input.domain);
    if (!words)
        return {};
    return words->beforeSymbol.toString() + input.sheetSymbol.toString()
        + words->afterSymbol.toString();
}

QString domainBound(QuantityDomain domain)
{
    const DomainWords* words = wordsOf(domain);
    return words ? words->bound.toString() : QString();
}

QString domainRule(const Quantity& input)
{
    const DomainWords* words = wordsOf(input.domain);
    if (!words)
        return {};
    if (!words->rule.isEmpty())
        return words->rule.toString();
    return words->ruleBefore.toString() + input.sheetSymbol.toString()
        + words->ruleAfter.toString();
}
