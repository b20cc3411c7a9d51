#include "selection/spring_selection.h"

#include "model/numbers.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The first requirement that fails, else the first that cannot be checked, leaving out those that
// compare a spring datum the catalogue has no column for (none when there is none), how many do
// not hold, the largest miss of those that fail, and how many advice do not hold.
struct Failing {
    const SheetCheck* first = nullptr;
    int count = 0;
    double miss = -std::numeric_limits<double>::infinity();
    int advice = 0;
};

Failing failingOf(const QList<SheetCheck>& checks, const QuantitySet& missing)
{
    Failing failing;
    const SheetCheck* uncheckable = nullptr;
    for (const SheetCheck& check : checks) {
        if (check.level == CheckLevel::Information || checkRow(check.id).reads.intersects(missing)
            || check.verdict == Verdict::Holds || check.verdict == Verdict::NotJudged)
            continue;
        if (check.level == CheckLevel::Advice) {
            failing.advice += check.verdict == Verdict::Fails ? 1 : 0;
            continue;
        }
        ++failing.count;
        if (check.verdict == Verdict::Fails && !failing.first)
            failing.first = &check;
        if (check.verdict == Verdict::CannotCheck && !uncheckable)
            uncheckable = &check;
        if (check.verdict == Verdict::Fails && std::isfinite(check.miss))
            failing.miss = std::max(failing.miss, check.miss);
    }
    if (!failing.first)
        failing.first = uncheckable;
    return failing;
}

// The largest of what the spring carries and takes of each limit its data give.
double utilisationOf(const SpringCandidate& candidate, const SheetInputs& inputs)
{
    double most = candidate.load / candidate.rated;
    const double working = inputs.deltaMax.value;
    if (std::isfinite(working) && working > 0.0)
        most = std::max(most, candidate.deflection / working);
    const double travel = inputs.H.value - inputs.Hs.value;
    if (std::isfinite(travel) && travel > 0.0)
        most = std::max(most, candidate.deflection / travel);
    return most;
}

// T for ordering: an efficiency that is not a number, or of a spring outside its working range,
// comes last.
double orderingEfficiency(const SpringCandidate& candidate)
{
    return std::isnan(candidate.efficiency) || candidate.outsideWorkingRange
        ? -std::numeric_limits<double>::infinity()
        : candidate.efficiency;
}

// A figure for ordering, smallest first: one that is not a number comes last.
double ascending(double value)
{
    return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

// A model's data in place of the set's spring data; Kh/K only where the set asks for the modes, so
// that a catalogue never asks for them by itself.
void putModel(SheetInputs& inputs, const SpringModel& model, bool withModes)
{
    for (std::size_t datum = 0; datum < catalogueSpringData.size(); ++datum)
        if (withModes || catalogueSpringData[datum] != QuantityId::KhOverK)
            inputs.*quantity(catalogueSpringData[datum]).field = model.data[datum];
}

// One model in the set's sheet, written into the inputs that the caller reuses from model to model.
SpringCandidate judge(SheetInputs& inputs, const SpringCatalogue& catalogue, qsizetype index,
    const QuantitySet& missing, bool withModes)
{
    const SpringModel& model = catalogue.models[index];
    putModel(inputs, model, withModes);
    const SheetVerdicts verdicts = sheetVerdicts(inputs);
    SpringCandidate candidate;
    candidate.model = index;
    candidate.rated = model[QuantityId::Wo].value;
    candidate.results = verdicts.results;
    candidate.lowestSpeedResults = verdicts.lowestSpeedResults;
    candidate.efficiency = governingEfficiency(verdicts.results, verdicts.lowestSpeedResults);
    candidate.load = verdicts.heaviestSupport.value_or(verdicts.results.W);
    candidate.loadOfHeaviestSupport = verdicts.heaviestSupport.has_value();
    candidate.loadShare = candidate.load / candidate.rated * 100.0;
    candidate.deflection = verdicts.deepestSupport.value_or(verdicts.results.delta);
    candidate.utilisation = utilisationOf(candidate, inputs);
    candidate.outsideWorkingRange = verdicts.outsideWorkingRange;
    candidate.lowestModeRatio = verdicts.lowestModeRatio;
    const Failing failing = failingOf(verdicts.checks, missing);
    candidate.failingCount = failing.count;
    candidate.failedAdvice = failing.advice;
    candidate.qualifies = !failing.first;
    candidate.miss = candidate.qualifies ? 0.0
        : std::isfinite(failing.miss)    ? failing.miss
                                         : std::numeric_limits<double>::infinity();
    if (failing.first) {
        candidate.failing = failing.first->id;
        candidate.failingVerdict = failing.first->verdict;
    }
    return candidate;
}

// A catalogue of many models is judged in shares, on the workers' threads beside the caller's:
// every model's sheet is its own, and the candidates are put in order afterwards, so the outcome
// is the same as on one thread. A share is large enough to outweigh handing it to a thread.
constexpr qsizetype modelsPerShare = 100;

std::vector<SpringCandidate> judgeAll(
    const SheetInputs& set, const SpringCatalogue& catalogue, QThreadPool* workers)
{
    const qsizetype count = catalogue.models.size();
    const QuantitySet missing = catalogue.missingColumnsFor(set);
    const bool withModes = hasRigidBodyData(set);
    std::vector<SpringCandidate> judged(static_cast<std::size_t>(count));
    auto judgeShare = [&](qsizetype from, qsizetype to) {
        SheetInputs inputs = set;
        for (qsizetype i = from; i < to; ++i)
            judged[static_cast<std::size_t>(i)] = judge(inputs, catalogue, i, missing, withModes);
    };
    const qsizetype threads = workers ? std::min<qsizetype>(workers->maxThreadCount() + 1,
                                  (count + modelsPerShare - 1) / modelsPerShare)
                                      : 1;
    if (threads <= 1) {
        judgeShare(0, count);
        return judged;
    }
    // Not std::latch: the MinGW build's checks the count outside the lock it then sleeps on, and
    // so can miss the last share's signal and wait for ever; QSemaphore counts under its lock.
    QSemaphore sharesDone;
    for (qsizetype share = 1; share < threads; ++share) {
        workers->start([&, from = count * share / threads, to = count * (share + 1) / threads] {
            judgeShare(from, to);
            sharesDone.release();
        });
    }
    judgeShare(0, count / threads);
    sharesDone.acquire(static_cast<int>(threads - 1));
    return judged;
}

} // namespace

SheetInputs withModel(SheetInputs set, const SpringModel& model)
{
    putModel(set, model, hasRigidBodyData(set));
    return set;
}

SpringSelection chooseSpring(
    const SheetInputs& set, const SpringCatalogue& catalogue, QThreadPool* workers)
{
    SpringSelection selection;
    selection.target = requiredEfficiency(set);
    selection.missingColumns = catalogue.missingColumnsFor(set);
    std::vector<SpringCandidate> judged = judgeAll(set, catalogue, workers);
    // The loads on the supports do not depend on the spring, only on the layout and the weights;
    // their deflections on its stiffness, which a catalogue gives every model.
    selection.byHeaviestSupport = !judged.empty() && judged.front().loadOfHeaviestSupport;
    selection.byDeepestSupport = selection.byHeaviestSupport;

    // The order is found on the candidates' indices, and each candidate put into it once.
    std::vector<qsizetype> order(judged.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<qsizetype>(i);
    auto at = [&judged](qsizetype i) -> const SpringCandidate& {
        return judged[static_cast<std::size_t>(i)];
    };
    const auto firstRest = std::stable_partition(
        order.begin(), order.end(), [&at](qsizetype i) { return at(i).qualifies; });
    // Catalogue order last: the sorts are stable.
    std::stable_sort(order.begin(), firstRest, [&at](qsizetype i, qsizetype j) {
        const SpringCandidate& a = at(i);
        const SpringCandidate& b = at(j);
        if (a.rated != b.rated)
            return a.rated < b.rated;
        if (a.failedAdvice != b.failedAdvice)
            return a.failedAdvice < b.failedAdvice;
        if (ascending(a.utilisation) != ascending(b.utilisation))
            return ascending(a.utilisation) < ascending(b.utilisation);
        return orderingEfficiency(a) > orderingEfficiency(b);
    });
    std::stable_sort(firstRest, order.end(), [&at](qsizetype i, qsizetype j) {
        const SpringCandidate& a = at(i);
        const SpringCandidate& b = at(j);
        if (ascending(a.miss) != ascending(b.miss))
            return ascending(a.miss) < ascending(b.miss);
        if (a.failingCount != b.failingCount)
            return a.failingCount < b.failingCount;
        return orderingEfficiency(a) > orderingEfficiency(b);
    });
    selection.qualifying = firstRest - order.begin();
    selection.candidates.reserve(static_cast<qsizetype>(order.size()));
    for (const qsizetype i : order)
        selection.candidates.append(judged[static_cast<std::size_t>(i)]);
    return selection;
}

QString SpringSelection::loadShareSymbol() const
{
    return (byHeaviestSupport ? quantity(QuantityId::heaviestSupport).sheetSymbol
                              : quantity(QuantityId::W).sheetSymbol)
               .toString()
        + u"/Wo"_s;
}

QString SpringSelection::deflectionSymbol() const
{
    return quantity(byDeepestSupport ? QuantityId::deepestSupport : QuantityId::delta)
        .sheetSymbol.toString();
}

QList<qsizetype> closestCandidates(const SpringSelection& selection, qsizetype count)
{
    // The rest stand in the order of how far they miss already.
    QList<qsizetype> rest;
    for (qsizetype i = selection.qualifying; i < selection.candidates.size() && rest.size() < count;
         ++i)
        rest << i;
    return rest;
}

QString shortfallText(const SpringCandidate& candidate, const SpringSelection& selection)
{
    if (candidate.qualifies || !candidate.failing)
        return verdictText(Verdict::Holds);
    const QString title = checkTitle(checkRow(*candidate.failing));
    if (candidate.failingVerdict == Verdict::CannotCheck)
        return verdictText(Verdict::CannotCheck) + u"："_s + title;
    if (*candidate.failing == CheckId::meetsRequirement && std::isfinite(candidate.efficiency)) {
        const Quantity& T = quantity(QuantityId::T);
        return T.sheetSymbol.toString() + u" 比 "_s
            + quantity(QuantityId::Treq).sheetSymbol.toString() + u" = "_s
            + withUnits(numberToText(selection.target), selection.target, T.unit) + u" 低 "_s
            + printedWithUnit(QuantityId::T, selection.target - candidate.efficiency);
    }
    return verdictText(Verdict::Fails) + u"："_s + title;
}
