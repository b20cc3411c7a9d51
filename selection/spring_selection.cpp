#include "selection/spring_selection.h"

#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The first requirement that fails, else the first that cannot be checked, leaving out those that
// rest on a column the catalogue lacks; -1 when there is none.
qsizetype firstFailing(const QList<SheetCheck>& checks, QuantitySet missing)
{
    qsizetype uncheckable = -1;
    for (qsizetype i = 0; i < checks.size(); ++i) {
        const SheetCheck& check = checks[i];
        if (check.level != CheckLevel::Requirement || check.compares.intersects(missing))
            continue;
        if (check.verdict == Verdict::Fails)
            return i;
        if (check.verdict == Verdict::CannotCheck && uncheckable < 0)
            uncheckable = i;
    }
    return uncheckable;
}

// T for ordering: an efficiency that is not a number comes last.
double orderingEfficiency(const SpringCandidate& candidate)
{
    return std::isnan(candidate.efficiency) ? -std::numeric_limits<double>::infinity()
                                            : candidate.efficiency;
}

} // namespace

SheetInputs withModel(SheetInputs set, const SpringModel& model)
{
    for (std::size_t i = 0; i < catalogueSpringData.size(); ++i)
        set.*quantity(catalogueSpringData[i]).field = model.data[i];
    return set;
}

SpringSelection chooseSpring(const SheetInputs& set, const SpringCatalogue& catalogue)
{
    SpringSelection selection;
    selection.target = requiredEfficiency(set);
    selection.missingColumns = catalogue.missingColumns();
    selection.candidates.reserve(catalogue.models.size());
    SheetInputs inputs = set;
    for (qsizetype i = 0; i < catalogue.models.size(); ++i) {
        const SpringModel& model = catalogue.models[i];
        for (std::size_t datum = 0; datum < catalogueSpringData.size(); ++datum)
            inputs.*quantity(catalogueSpringData[datum]).field = model.data[datum];
        SheetVerdicts verdicts = sheetVerdicts(inputs);
        SpringCandidate candidate;
        candidate.model = i;
        candidate.results = verdicts.results;
        candidate.lowestSpeedResults = verdicts.lowestSpeedResults;
        candidate.efficiency = governingEfficiency(verdicts.results, verdicts.lowestSpeedResults);
        candidate.loadShare = verdicts.results.W / model[QuantityId::Wo].value * 100.0;
        candidate.failing = firstFailing(verdicts.checks, selection.missingColumns);
        candidate.qualifies = candidate.failing < 0;
        if (!candidate.qualifies) {
            SheetCheck& failing = verdicts.checks[candidate.failing];
            candidate.failingTitle = std::move(failing.title);
            candidate.failingVerdict = failing.verdict;
            candidate.failingIsTarget = failing.compares.contains(QuantityId::Treq);
        }
        selection.candidates << std::move(candidate);
    }

    const auto firstRest = std::stable_partition(selection.candidates.begin(),
        selection.candidates.end(), [](const SpringCandidate& c) { return c.qualifies; });
    selection.qualifying = firstRest - selection.candidates.begin();
    const auto& models = catalogue.models;
    std::stable_sort(selection.candidates.begin(), firstRest,
        [&models](const SpringCandidate& a, const SpringCandidate& b) {
            const double ratedA = models[a.model][QuantityId::Wo].value;
            const double ratedB = models[b.model][QuantityId::Wo].value;
            if (ratedA != ratedB)
                return ratedA < ratedB;
            return orderingEfficiency(a) > orderingEfficiency(b);
        });
    std::stable_sort(firstRest, selection.candidates.end(),
        [](const SpringCandidate& a, const SpringCandidate& b) {
            return orderingEfficiency(a) > orderingEfficiency(b);
        });
    return selection;
}

QString shortfallText(const SpringCandidate& candidate, const SpringSelection& selection)
{
    if (candidate.qualifies)
        return u"满足"_s;
    if (candidate.failingVerdict == Verdict::CannotCheck)
        return u"无法校核：%1"_s.arg(candidate.failingTitle);
    if (candidate.failingIsTarget && std::isfinite(candidate.efficiency))
        return u"T 比 T_req = %1 % 低 %2 %"_s.arg(numberToText(selection.target),
            printedValue(QuantityId::T, selection.target - candidate.efficiency));
    return u"不满足：%1"_s.arg(candidate.failingTitle);
}
