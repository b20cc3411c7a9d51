/*
 * Feeds a table view from one selection, its catalogue and the set of inputs, which show replaces
 * together inside a model reset. data and headerData answer on demand: data finds the candidate by
 * row, and text follows its model index into the catalogue for the figures it prints. The fault
 * wording alone is kept, row by row in faults_, once it has been asked for; the other texts are
 * made anew at each call. Until the first show there is no catalogue, and data returns nothing.
 */
#include "window_sheet/candidate_table.h"

#include "model/numbers.h"
#include "selection/spring_sheet.h"
#include "sheet/sheet_checks.h"
#include "sheet/verdict_colours.h"

#include <QBrush>
#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {

// QColor ignores the alpha byte of a QRgb given this way, so the colour is opaque whatever
// verdictRgb leaves there.
QColor colourOf(Verdict verdict)
{
    return QColor(QRgb(verdictRgb(verdict)));
}

const QColor recommendedBackground(0xe6, 0xf4, 0xea);

// An empty text stays empty, so that a figure the catalogue leaves out gives a blank cell and not
// a lone unit.
QString withUnit(const QString& text, QStringView unit)
{
    return text.isEmpty() ? QString() : text + u' ' + unit.toString();
}

// A figure as the sheet prints it, or in full where it prints as the limit it is judged against
// and is not: 100.0 % of Wo that is 100.0004 %, 0.0 mm to solid that is −0.02.
QString figure(QuantityId id, double value, double limit)
{
    const QString printed = printedValue(id, value);
    // The printed text is read back, so the sheet's own rounding decides. With limit 100, a value
    // of 99.9996 printed as 100.0 is written in full, while 99.9 printed as 99.9 and an exact 100
    // keep the short form.
    const QString text
        = textToNumber(printed) == limit && value != limit ? exactText(value) : printed;
    return writtenWithUnit(text, id);
}

} // namespace

CandidateTable::CandidateTable(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CandidateTable::show(SpringSelection selection,
    std::shared_ptr<const SpringCatalogue> catalogue, const SheetInputs& set)
{
    // Views must not read rows while the members are being replaced, and the header symbols depend
    // on the selection too, so all of it changes within one reset.
    beginResetModel();
    selection_ = std::move(selection);
    catalogue_ = std::move(catalogue);
    set_ = set;
    // Comes after selection_ is replaced, since it takes one slot per new candidate. Emptying
    // every slot matters even for an equal row count: the wording depends on the set and the
    // catalogue as well.
    faults_.assign(static_cast<std::size_t>(selection_.candidates.size()), std::nullopt);
    endResetModel();
}

const SpringModel* CandidateTable::modelAt(int row) const
{
    if (!catalogue_ || row < 0 || row >= selection_.candidates.size())
        return nullptr;
    // A candidate holds an index into models, so the selection and the catalogue given to show
    // must belong together. The pointer is good while that catalogue lives.
    return &catalogue_->models[selection_.candidates[row].model];
}

int CandidateTable::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(selection_.candidates.size());
}

int CandidateTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

// The row must be in range; data checks it before text gets here. An empty optional means not
// worded yet, so even an empty wording is made just once. The reference holds until show refills
// faults_.
const QString& CandidateTable::fault(int row) const
{
    std::optional<QString>& kept = faults_[static_cast<std::size_t>(row)];
    if (!kept)
        kept = candidateFault(selection_.candidates[row], set_, *catalogue_, selection_);
    return *kept;
}

QString CandidateTable::text(int row, int column) const
{
    const SpringCandidate& candidate = selection_.candidates[row];
    const SpringModel& model = catalogue_->models[candidate.model];
    const double working = model[QuantityId::deltaMax].value;
    const double travel = model[QuantityId::H].value - model[QuantityId::Hs].value;
    // Outside its working range a spring's δ describes no spring: nothing that rests on it.
    const bool figures = !candidate.outsideWorkingRange;
    auto datum = [&model](QuantityId id) { return withUnit(model[id].text, quantity(id).unit); };
    // Compares addresses, so candidate has to be a reference into selection_.candidates; a copy
    // would never be the recommended one.
    const bool recommended = selection_.recommended() == &candidate;
    switch (column) {
    case Mark:
        return recommended ? u"★ 推荐"_s : QString();
    case Model:
        return model.name();
    case Wo:
        return datum(QuantityId::Wo);
    case Ws:
        return datum(QuantityId::Ws);
    case K:
        return datum(QuantityId::K);
    case DeltaMax:
        return datum(QuantityId::deltaMax);
    case H:
        return datum(QuantityId::H);
    case LoadShare:
        return figure(QuantityId::loadShare, candidate.loadShare, 100.0);
    case Delta:
        return printedWithUnit(QuantityId::delta, candidate.deflection);
    case DeltaShare:
        // Borrows the load share's print format for another percentage: δ 12 against δmax 15 gives
        // 80. A δmax that is zero, negative or not finite leaves the cell blank instead of
        // dividing by it.
        return std::isfinite(working) && working > 0.0
            ? figure(QuantityId::loadShare, candidate.deflection / working * 100.0, 100.0)
            : QString();
    case TravelLeft:
        // With H 60, Hs 35 and δ 25.02 the travel is 25 and −0.02 is left, which figure writes out
        // because it would round to the limit 0.
        return std::isfinite(travel) ? figure(QuantityId::H, travel - candidate.deflection, 0.0)
                                     : QString();
    case Fo:
        return figures ? printedWithUnit(QuantityId::fo, candidate.results.fo) : u"—"_s;
    case Lambda:
        // λ at the lowest speed takes precedence where the candidate has it; headerData switches
        // the symbol to match.
        return figures ? printedValue(QuantityId::lambda,
                   candidate.lowestSpeedResults ? candidate.lowestSpeedResults->lambda
                                                : candidate.results.lambda)
                       : u"—"_s;
    case T:
        // Judged against the target, so that a T just short of it does not read as having reached
        // it.
        return figures ? figure(QuantityId::T, candidate.efficiency, selection_.target) : u"—"_s;
    case LowestModeRatio:
        if (candidate.lowestModeRatio)
            return printedValue(QuantityId::lowestModeRatio, *candidate.lowestModeRatio);
        // A dash says the modes were asked for but this candidate has no ratio; blank says they
        // were not asked for.
        return hasRigidBodyData(set_) ? u"—"_s : QString();
    case Verdict:
        return fault(row);
    }
    return {};
}

QVariant CandidateTable::data(const QModelIndex& index, int role) const
{
    // Guards text and fault, which index the candidates and dereference the catalogue without
    // checks of their own.
    if (!catalogue_ || !index.isValid() || index.row() >= selection_.candidates.size())
        return {};
    const SpringCandidate& candidate = selection_.candidates[index.row()];
    const bool recommended = selection_.recommended() == &candidate;
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Relies on the order of Column: the figures run from Wo to LowestModeRatio without a
        // break, so a new figure column belongs between them.
        if (index.column() >= Wo && index.column() <= LowestModeRatio)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Inside the class, Verdict is the column; the leading :: reaches the enum of the same
        // name.
        if (index.column() == Verdict)
            return QBrush(
                colourOf(candidate.qualifies ? ::Verdict::Holds : candidate.failingVerdict));
        return {};
    case Qt::BackgroundRole:
        return recommended ? QVariant(QBrush(recommendedBackground)) : QVariant();
    case Qt::FontRole:
        if (recommended) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (index.column() == Verdict && candidate.failing) {
            // The check and its reason as the sheet words them, for this row alone.
            if (const auto failing = failingCheckOf(candidate, set_, *catalogue_))
                return failing->title + u"："_s + failing->reason;
        }
        if (index.column() == Model) {
            const SpringModel& model = catalogue_->models[candidate.model];
            QStringList parts;
            if (!model.series.isEmpty())
                parts << u"系列："_s + model.series;
            if (!model.remark.isEmpty())
                parts << u"备注："_s + model.remark;
            parts << u"型录第 %1 行"_s.arg(model.line);
            return parts.join(u'\n');
        }
        return {};
    default:
        return {};
    }
}

QVariant CandidateTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and the other roles go to the base class, which numbers the rows from 1.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The first candidate decides for the whole column, so the symbol fits the rows as long as
    // they all have lowest-speed results or all lack them. An empty selection gets the plain
    // symbols.
    const bool lowest = !selection_.candidates.isEmpty()
        && selection_.candidates.front().lowestSpeedResults.has_value();
    auto symbol = [](QuantityId id) { return quantity(id).sheetSymbol.toString(); };
    switch (section) {
    case Mark:
        return QString();
    case Model:
        return u"型号"_s;
    case Wo:
        return symbol(QuantityId::Wo);
    case Ws:
        return symbol(QuantityId::Ws);
    case K:
        return symbol(QuantityId::K);
    case DeltaMax:
        return symbol(QuantityId::deltaMax);
    case H:
        return symbol(QuantityId::H);
    case LoadShare:
        return selection_.loadShareSymbol();
    case Delta:
        return selection_.deflectionSymbol();
    case DeltaShare:
        return selection_.deflectionSymbol() + u'/' + symbol(QuantityId::deltaMax);
    case TravelLeft:
        return symbol(QuantityId::H) + u" − "_s + selection_.deflectionSymbol() + u" − "_s
            + symbol(QuantityId::Hs);
    case Fo:
        return symbol(QuantityId::fo);
    case Lambda:
        return symbol(lowest ? QuantityId::lambdaAtLowestSpeed : QuantityId::lambda);
    case T:
        return symbol(lowest ? QuantityId::TAtLowestSpeed : QuantityId::T);
    case LowestModeRatio:
        return symbol(QuantityId::lowestModeRatio);
    case Verdict:
        return u"结论"_s;
    }
    return {};
}
