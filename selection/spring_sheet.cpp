/*
 * Applies a spring catalogue to a pump set and words the outcome as the selection section of the
 * set's sheet. applyCatalogue comes first: it chooses a model or looks up the one the set names,
 * and returns the completed inputs, the data it filled and the judged candidates together.
 * sheetSelectionOf and buildCatalogueSheet then turn that result into text, judging a listed
 * candidate's checks again where a reason is needed. Each step must get the same catalogue,
 * unchanged, since the result points into its models and the candidates hold indices into them.
 */
#include "selection/spring_sheet.h"

#include "model/numbers.h"
#include "sheet/sheet_checks.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The section lists at most this many candidates, and the one in use if it is not among them.
constexpr qsizetype linesShown = 8;
// Where none qualifies, the outcome names this many of the closest.
constexpr qsizetype closestNamed = 3;

// The spring data a set may leave blank for the catalogue to fill: all of them but the model; Kh/K
// only where the set asks for the rigid body's modes.
constexpr std::array<QuantityId, 7> fillable { QuantityId::K, QuantityId::Wo, QuantityId::Ws,
    QuantityId::deltaMax, QuantityId::H, QuantityId::Hs, QuantityId::KhOverK };

// Used both when filling and when recording what was filled, so that the record agrees with
// withModel, which leaves Kh/K alone under the same condition.
bool fillsFor(const SheetInputs& set, QuantityId datum)
{
    return datum != QuantityId::KhOverK || hasRigidBodyData(set);
}

// The names follow the given order, not the set's, and a datum in the set but not in the order is
// dropped: with fillable, A is never listed, which is why the note on a selected model writes A
// itself.
QString symbols(const QuantitySet& set, std::span<const QuantityId> order)
{
    QStringList names;
    for (const QuantityId id : order)
        if (set.contains(id))
            names << quantity(id).sheetSymbol.toString();
    return names.join(u"、"_s);
}

// A candidate's verdict as the section words it: 满足, or the first requirement that does not
// hold with its reason, worded by the sheet's own checks for that model.
QString verdictOf(const SpringCandidate& candidate, const SheetInputs& set,
    const SpringCatalogue& catalogue, const SpringSelection& selection)
{
    if (candidate.qualifies)
        return verdictText(Verdict::Holds);
    // A candidate keeps only the check's id and verdict, so its reason has to be worked out again
    // from the model's sheet.
    const std::optional<SheetCheck> failing = failingCheckOf(candidate, set, catalogue);
    if (!failing)
        return shortfallText(candidate, selection);
    return verdictText(failing->verdict) + u"："_s + failing->reason;
}

SheetSelectionLine lineOf(const SpringCandidate& candidate, const SheetInputs& set,
    const SpringCatalogue& catalogue, const SpringSelection& selection, const SpringModel* inUse)
{
    // The candidate's place in the list is its rank; its model member is the index into the
    // catalogue.
    const SpringModel& model = catalogue.models[candidate.model];
    SheetSelectionLine line;
    line.model = model.name();
    line.loadShare = printedWithUnit(QuantityId::loadShare, candidate.loadShare);
    line.deflection = printedWithUnit(QuantityId::delta, candidate.deflection);
    // Outside its working range a spring's T describes no spring.
    line.efficiency = candidate.outsideWorkingRange
        ? u"—"_s
        : printedWithUnit(QuantityId::T, candidate.efficiency);
    if (candidate.lowestModeRatio)
        line.lowestModeRatio
            = printedValue(QuantityId::lowestModeRatio, *candidate.lowestModeRatio);
    line.verdict = verdictOf(candidate, set, catalogue, selection);
    line.qualifies = candidate.qualifies;
    // Compared by address, so the candidate passed in must be the element of selection.candidates
    // itself; a copy would never be marked as recommended.
    line.recommended = selection.recommended() == &candidate;
    line.inUse = &model == inUse;
    return line;
}

// The speed named is the one the efficiencies were judged at: nMin where the set gives a lowest
// speed, else n.
QString summaryOf(const SheetInputs& set, const SpringSelection& selection, qsizetype tried)
{
    const QuantityId speed = hasLowestSpeed(set) ? QuantityId::nMin : QuantityId::n;
    // The values go in with one call to arg, so a percent sign inside one of them, as in an
    // efficiency's unit, is not taken for a placeholder.
    return u"设计要求 %1 = %2%3，在 %4 = %5 下校核；试算 %6 种型号，满足全部要求的 %7 种。"_s.arg(
        quantity(QuantityId::Treq).sheetSymbol,
        writtenWithUnit(numberToText(selection.target), QuantityId::Treq),
        isBlank(set.Treq) ? u"（默认）"_s : QString(), quantity(speed).sheetSymbol,
        writtenWithUnit(numberToText(governingSpeed(set).value), speed), QString::number(tried),
        QString::number(selection.qualifying));
}

// Needs both the selection and the model to be set. applyCatalogue makes a selection only where it
// has a model, and sheetSelectionOf returns before this call when there is no selection.
QStringList notesOf(const CatalogueInputs& applied)
{
    // With a layout the heaviest support's checks are among the requirements, and its load is
    // the one a spring must carry.
    QStringList notes { u"每种型号代入本计算书，按全部“要求”类校核判断是否满足，含设计要求 T ≥ "
                        u"T_req；"_s
        + (applied.selection->byHeaviestSupport
                ? u"各支座荷载按支座布置求得，额定荷载按最重支座 Pmax 校核，荷载率为 Pmax ÷ "
                  u"Wo，表中变形为"_s
                    + sheetNameAndSymbol(quantity(QuantityId::deepestSupport)) + u"。"_s
                : sheetNameAndSymbol(quantity(QuantityId::W)) + u" = W0 ÷ N。"_s) };
    if (const QuantitySet missing = applied.selection->missingColumns; !missing.isEmpty())
        notes << u"型录没有 %1 列：依赖它的校核对每种型号都无法校核，选型时不计这些校核。"_s.arg(
            symbols(missing, catalogueSpringData));
    if (applied.source == SpringSource::Selected)
        notes << u"本计算书的型号 A 及 %1 由型录选出（型录选型）。"_s.arg(
            symbols(applied.filled, fillable));
    else if (!applied.filled.isEmpty())
        notes << u"本计算书的 %1 取自型录中的型号 %2，其余弹簧数据按所填。"_s.arg(
            symbols(applied.filled, fillable), applied.model->name());
    else
        notes << u"型号 %1 在型录中；本计算书的弹簧数据均按所填。"_s.arg(applied.model->name());
    if (const QStringList said = disagreementsOf(*applied.model); !said.isEmpty())
        notes << u"注意：型录中型号 %1 的数据自相矛盾：%2。"_s.arg(
            applied.model->name(), said.join(u"；"_s));
    return notes;
}

// Names the recommended model, or, where none qualifies, the closest few with what each falls
// short by.
QString outcomeOf(const CatalogueInputs& applied, const SpringCatalogue& catalogue)
{
    const SpringSelection& selection = *applied.selection;
    if (const SpringCandidate* best = selection.recommended()) {
        const SpringModel& model = catalogue.models[best->model];
        QString text = u"推荐型号：%1（Wo = %2，%3 = %4，T = %5）"_s.arg(model.name(),
            writtenWithUnit(model[QuantityId::Wo].text, QuantityId::Wo),
            selection.loadShareSymbol(), printedWithUnit(QuantityId::loadShare, best->loadShare),
            printedWithUnit(QuantityId::T, best->efficiency));
        // A selected model is the recommended one itself, so the extra clause appears only when
        // the set names another model of the catalogue.
        if (applied.model && applied.model != &model)
            text += u"；本计算书按所填型号 %1 计算。"_s.arg(applied.model->name());
        else
            text += u"。"_s;
        return text;
    }
    QStringList closest;
    for (const qsizetype i : closestCandidates(selection, closestNamed)) {
        const SpringCandidate& candidate = selection.candidates[i];
        closest << catalogue.models[candidate.model].name() + u"（"_s
                + shortfallText(candidate, selection) + u"）"_s;
    }
    QString text = u"型录中没有满足全部要求的型号。"_s;
    if (!closest.isEmpty())
        text += u"最接近的：%1。"_s.arg(closest.join(u"；"_s));
    // Here the sheet is worked with a model that does not qualify, and the reader has to be told
    // so.
    if (applied.source == SpringSource::Selected)
        text += u"本计算书列出最接近的型号 %1，须另选弹簧。"_s.arg(applied.model->name());
    return text;
}

} // namespace

// With A and K both blank, and if allowed, the best model replaces the spring data. Otherwise the
// model named by A fills only the blank fields, and a name the catalogue lacks leaves the inputs
// as they were, with no model and no selection.
CatalogueInputs applyCatalogue(const SheetInputs& inputs, const SpringCatalogue& catalogue,
    bool mayChoose, QThreadPool* workers)
{
    CatalogueInputs applied;
    applied.inputs = inputs;
    if (mayChoose && isBlank(inputs.A) && isBlank(inputs.K) && !catalogue.models.isEmpty()) {
        applied.selection = chooseSpring(inputs, catalogue, workers);
        // Where none qualifies, the closest one shows on the sheet why.
        const SpringSelection& chosen = *applied.selection;
        // The catalogue is not empty here and every model has a candidate, so when none qualifies
        // the closest list holds one entry and front() is valid.
        const qsizetype shown = chosen.qualifying > 0 ? 0 : closestCandidates(chosen, 1).front();
        applied.model = &catalogue.models[chosen.candidates[shown].model];
        // Replaces spring data the set already had, even with a blank: an H typed without A and K
        // is lost if the model has none. The filling further down keeps what was typed.
        applied.inputs = withModel(inputs, *applied.model);
        applied.source = SpringSource::Selected;
        // A is added by hand because fillable leaves it out.
        applied.filled = { QuantityId::A };
        for (const QuantityId datum : fillable)
            if (fillsFor(inputs, datum) && !isBlank((*applied.model)[datum]))
                applied.filled.add(datum);
        return applied;
    }
    applied.model = catalogue.find(inputs.A.text);
    if (!applied.model)
        return applied;
    for (const QuantityId datum : fillable) {
        if (!fillsFor(inputs, datum))
            continue;
        SheetField& field = applied.inputs.*quantity(datum).field;
        const SheetField& given = (*applied.model)[datum];
        // A typed value wins over the catalogue's: a set with A and Wo given and K blank takes K
        // from the model and keeps its own Wo.
        if (isBlank(field) && !isBlank(given)) {
            field = given;
            applied.filled.add(datum);
        }
    }
    applied.source = applied.filled.isEmpty() ? SpringSource::AsGiven : SpringSource::Filled;
    // The named model stays in use whatever this ranks first; the selection only shows how it
    // compares. The original inputs serve, since judging puts each model's data in place of the
    // set's.
    applied.selection = chooseSpring(inputs, catalogue, workers);
    return applied;
}

std::optional<SheetSelection> sheetSelectionOf(
    const CatalogueInputs& applied, const SpringCatalogue& catalogue)
{
    // No selection means no model was found, so the sheet gets no section.
    if (!applied.selection)
        return std::nullopt;
    const SpringSelection& selection = *applied.selection;
    SheetSelection section;
    section.example = catalogue.example;
    section.catalogue = catalogue.example
        ? u"型录：%1（Orvelan 自带的示例数据，为本程序编造，不是任何厂家的产品）"_s.arg(
            exampleCatalogueLabel)
        : u"型录：%1"_s.arg(catalogue.name);
    section.selected = applied.source == SpringSource::Selected;
    section.summary = summaryOf(applied.inputs, selection, catalogue.models.size());
    section.notes = notesOf(applied);
    section.loadShareHeading = selection.loadShareSymbol();
    section.deflectionHeading = selection.deflectionSymbol();
    section.efficiencyHeading
        = quantity(hasLowestSpeed(applied.inputs) ? QuantityId::TAtLowestSpeed : QuantityId::T)
              .sheetSymbol.toString();
    if (hasRigidBodyData(applied.inputs))
        section.modesHeading = quantity(QuantityId::lowestModeRatio).sheetSymbol.toString();
    // The loop runs past the lines shown to reach the model in use: one ranked twelfth becomes a
    // ninth line, and one among the first eight is not repeated.
    for (qsizetype i = 0; i < selection.candidates.size(); ++i) {
        const SpringCandidate& candidate = selection.candidates[i];
        if (i < linesShown || &catalogue.models[candidate.model] == applied.model)
            section.lines << lineOf(candidate, applied.inputs, catalogue, selection, applied.model);
    }
    section.rule = u"选型规则：在满足全部要求的型号中取"_s
        + sheetNameAndSymbol(quantity(QuantityId::Wo))
        + u" 最小者（余量最小；同一额定变形的系列中也最软）；Wo "
          u"相同时取未满足建议较少者，再取距最近限值"
          u"余量较大者（荷载率、变形与 δmax 之比、变形与 H − H_s 之比中的最大者较小），再取 T "
          u"较大者，再按型录顺序。表中先列满足的型号，其余按偏离要求的程度由小到大（荷载、变形按"
          u"计算值 ÷ 限值 − 1，隔振效率按 (T_req − T) ÷ T_req，取各项中的最大者）。"_s;
    section.outcome = outcomeOf(applied, catalogue);
    section.source = springSourceText(applied.source);
    section.filled = applied.filled;
    section.qualifying = static_cast<int>(selection.qualifying);
    return section;
}

CalculationSheet buildCatalogueSheet(
    const CatalogueInputs& applied, const SpringCatalogue& catalogue, SheetContent content)
{
    // Any other content gets a section with only the source, the filled data and the count, which
    // spares judging the listed candidates' checks again for their wording.
    if (content == SheetContent::Whole || !applied.selection)
        return buildSheet(applied.inputs, sheetSelectionOf(applied, catalogue), content);
    SheetSelection section;
    section.selected = applied.source == SpringSource::Selected;
    section.source = springSourceText(applied.source);
    section.filled = applied.filled;
    section.qualifying = static_cast<int>(applied.selection->qualifying);
    return buildSheet(applied.inputs, std::move(section), content);
}

// Rebuilds the checks from the results the candidate already carries, so the set must be the one
// it was judged with; the stored id then finds the same check.
std::optional<SheetCheck> failingCheckOf(
    const SpringCandidate& candidate, const SheetInputs& set, const SpringCatalogue& catalogue)
{
    if (candidate.qualifies || !candidate.failing)
        return std::nullopt;
    const SheetInputs inputs = withModel(set, catalogue.models[candidate.model]);
    const std::optional<SheetSupports> supports = supportsOf(inputs, candidate.results);
    const QList<SheetCheck> checks = checkSheet(inputs, candidate.results,
        candidate.lowestSpeedResults, supports, modesOf(inputs, supports));
    const SheetCheck* failing = findCheck(checks, *candidate.failing);
    // Returned as a copy, since the list of checks ends with this function.
    return failing ? std::optional<SheetCheck>(*failing) : std::nullopt;
}

QString candidateFault(const SpringCandidate& candidate, const SheetInputs& set,
    const SpringCatalogue& catalogue, const SpringSelection& selection)
{
    if (candidate.qualifies)
        return verdictText(Verdict::Holds);
    const std::optional<SheetCheck> failing = failingCheckOf(candidate, set, catalogue);
    if (!failing)
        return shortfallText(candidate, selection);
    // The prefix tells a requirement that could not be checked from one that fails, whose fault is
    // given alone.
    if (failing->verdict == Verdict::CannotCheck)
        return verdictText(Verdict::CannotCheck) + u"："_s + failing->fault;
    return failing->fault;
}

QString springSourceText(SpringSource source)
{
    switch (source) {
    case SpringSource::AsGiven:
        return u"按表填写"_s;
    case SpringSource::Filled:
        return u"型录补全"_s;
    case SpringSource::Selected:
        return u"型录选型"_s;
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new one is not handled.
    return {};
}
