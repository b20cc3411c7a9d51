/*
 * Boils a row's full sheet down to the few values the window keeps, then answers from them.
 * outcomeOf copies the figures out, result() finds one by its quantity, and standing() turns the
 * worst verdict into one of three standings, which standingText words.
 */
#include "schedule_window/row_outcome.h"

#include "model/quantities.h"

using namespace Qt::StringLiterals;

RowStanding RowOutcome::standing() const
{
    // The level is looked at before the verdict, so a failed piece of advice still counts as
    // Satisfies.
    if (worst.level != CheckLevel::Requirement)
        return RowStanding::Satisfies;
    if (worst.verdict == Verdict::Fails)
        return RowStanding::Fails;
    if (worst.verdict == Verdict::CannotCheck)
        return RowStanding::CannotCheck;
    return RowStanding::Satisfies;
}

std::optional<double> RowOutcome::result(QuantityId id) const
{
    // These four are kept in members of their own, outside the results, and may each be empty.
    switch (id) {
    case QuantityId::TAtLowestSpeed:
        return TAtLowestSpeed;
    case QuantityId::heaviestSupport:
        return heaviestSupport;
    case QuantityId::lightestSupport:
        return lightestSupport;
    case QuantityId::deepestSupport:
        return deepestSupport;
    default:
        break;
    }
    const Quantity& shown = quantity(id);
    // A quantity at the lowest speed is refused here, since its member pointer would read the
    // figure from the ordinary results instead.
    if (shown.role == QuantityRole::Result && shown.result && !shown.atLowestSpeed)
        return results.*shown.result;
    return std::nullopt;
}

RowOutcome outcomeOf(const RowSheet& row)
{
    const CalculationSheet& sheet = row.sheet;
    RowOutcome outcome;
    outcome.results = sheet.results;
    if (sheet.lowestSpeedResults)
        outcome.TAtLowestSpeed = sheet.lowestSpeedResults->T;
    // Loads whose status is not Valid leave all three empty, so result() gives nothing for them
    // rather than a doubtful number.
    if (sheet.supports && sheet.supports->loads.status == SupportLoadStatus::Valid) {
        const SupportLoads& loads = sheet.supports->loads;
        outcome.heaviestSupport = loads.largestLoad.value;
        outcome.lightestSupport = loads.smallestLoad.value;
        outcome.deepestSupport = loads.largestDeflection.value;
    }
    outcome.source = springSourceOf(sheet);
    outcome.worst = worstVerdict(sheet.checks);
    outcome.conclusion = sheet.conclusion;
    return outcome;
}

QString standingText(RowStanding standing)
{
    switch (standing) {
    case RowStanding::Satisfies:
        return verdictText(Verdict::Holds);
    case RowStanding::Fails:
        return verdictText(Verdict::Fails);
    case RowStanding::CannotCheck:
        break;
    }
    return verdictText(Verdict::CannotCheck);
}
