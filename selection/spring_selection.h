#pragma once

// Choosing a spring from a catalogue for a pump set: every model is put into the set's own sheet
// and judged by its requirements, the design's efficiency T_req at the governing speed among them,
// and one is recommended by a stated rule.
//
// A model qualifies when no requirement (要求) of its sheet fails or cannot be checked, apart from
// the checks that rest on a spring datum the catalogue has no column for. Of the qualifying models
// the one with the smallest Wo is recommended (the least oversized spring; within a series of one
// rated deflection, also the softest), ties broken by fewer advice (建议) not followed, then by the
// larger margin to the nearest limit (the smaller utilisation), then by the larger T at the
// governing speed, then by the catalogue's order. The candidates are listed qualifying first in
// that order, then the rest by how far they miss, least first (ties by fewer requirements that do
// not hold, then the larger T, then the catalogue's order): the largest miss of the requirements a
// model fails, value ÷ limit − 1 for a load or a deflection and (T_req − T) ÷ T_req for the
// efficiency (SheetCheck::miss).

#include "selection/spring_catalogue.h"
#include "sheet/calculation_sheet.h"

#include <QList>
#include <QString>

class QThreadPool;

// One model as the set's sheet judged it.
struct SpringCandidate {
    qsizetype model = 0; // in the catalogue
    double rated = 0.0; // its Wo, kg
    IsolationResults results; // at the speed n
    std::optional<IsolationResults> lowestSpeedResults;
    double efficiency = 0.0; // T at the governing speed, %
    // The load on the most loaded spring, kg: the heaviest support's where a layout gives the loads
    // support by support, else W; and its share of Wo, %.
    double load = 0.0;
    double loadShare = 0.0;
    bool loadOfHeaviestSupport = false;
    // The deflection of the most loaded spring, mm: the largest support deflection δi,max where a
    // layout gives it, else δ.
    double deflection = 0.0;
    // How close the spring comes to its nearest limit: the largest of load ÷ Wo, deflection ÷ δmax
    // and deflection ÷ (H − H_s), of those its data give; smaller is more margin.
    double utilisation = 0.0;
    // W > Ws, δ > δmax or H − δ < H_s: its T describes no spring, and is not shown.
    bool outsideWorkingRange = false;
    // The lowest λi among the rigid body's modes at the governing speed, where the set asks for
    // them and they were found.
    std::optional<double> lowestModeRatio;
    bool qualifies = false;
    // The first requirement that fails, else the first that cannot be checked; none when it
    // qualifies. The sheet that buildSheet makes with this model words it.
    std::optional<CheckId> failing;
    Verdict failingVerdict = Verdict::Holds;
    int failingCount = 0; // how many requirements do not hold, on the same terms
    int failedAdvice = 0; // how many advice (建议) do not hold, on the same terms
    // How far it misses: the largest SheetCheck::miss of the requirements it fails; +∞ where none
    // it fails has a measure, and 0 when it qualifies.
    double miss = 0.0;
};

struct SpringSelection {
    double target = 0.0; // T_req, %
    QList<SpringCandidate> candidates; // qualifying first in the rule's order, then the rest
    qsizetype qualifying = 0; // how many of them qualify: the first ones
    QuantitySet missingColumns; // the spring data the set rests on that the catalogue lacks
    bool byHeaviestSupport = false; // the candidates' loads are the heaviest support's, Pmax
    bool byDeepestSupport = false; // their deflections the largest support deflection, δi,max

    // How the load share is headed: "W/Wo", or "Pmax/Wo" with a layout of the supports.
    QString loadShareSymbol() const;
    // How the deflection is headed: "δ", or "δi,max" with a layout of the supports.
    QString deflectionSymbol() const;

    // The recommended model's candidate: the first, when any qualifies.
    const SpringCandidate* recommended() const
    {
        return qualifying > 0 ? &candidates.front() : nullptr;
    }
};

// The set's inputs with a model's data in place of the spring's: A, K, Wo, Ws, δmax, H and H_s as
// the catalogue writes them (blank where it has no column or leaves a cell empty), and Kh/K where
// the set asks for the rigid body's modes.
SheetInputs withModel(SheetInputs set, const SpringModel& model);

// Every model of the catalogue for the pump set and its requirement (set.Treq, 90 % when blank),
// whatever spring data the set holds. With workers, a catalogue of many models is judged on
// their threads too, in shares, with the same outcome: whoever chooses often keeps a pool of
// them, since starting a thread costs about as much as judging fifty models.
SpringSelection chooseSpring(
    const SheetInputs& set, const SpringCatalogue& catalogue, QThreadPool* workers = nullptr);

// The models that come closest to qualifying, where none does: the first of those that do not, in
// the order of how far they miss; as indices into the candidates, at most count.
QList<qsizetype> closestCandidates(const SpringSelection& selection, qsizetype count);

// A candidate's shortfall in words, for the closest models when none qualifies: by how much T
// falls short of the requirement, or which requirement fails.
QString shortfallText(const SpringCandidate& candidate, const SpringSelection& selection);
