#include "window_sheet/candidate_table.h"

#include "sheet/sheet_checks.h"
#include "sheet/verdict_colours.h"

#include <QBrush>
#include <QColor>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {

QColor colourOf(Verdict verdict)
{
    return QColor(QRgb(verdictRgb(verdict)));
}

const QColor recommendedBackground(0xe6, 0xf4, 0xea);

QString withUnit(const QString& text, QStringView unit)
{
    return text.isEmpty() ? QString() : text + u' ' + unit.toString();
}

} // namespace

CandidateTable::CandidateTable(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CandidateTable::show(SpringSelection selection,
    std::shared_ptr<const SpringCatalogue> catalogue, const SheetInputs& set)
{
    beginResetModel();
    selection_ = std::move(selection);
    catalogue_ = std::move(catalogue);
    set_ = set;
    endResetModel();
}

const SpringModel* CandidateTable::modelAt(int row) const
{
    if (!catalogue_ || row < 0 || row >= selection_.candidates.size())
        return nullptr;
    return &catalogue_->models[selection_.candidates[row].model];
}

int CandidateTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(selection_.candidates.size());
}

int CandidateTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString CandidateTable::text(const SpringCandidate& candidate, int column) const
{
    const SpringModel& model = catalogue_->models[candidate.model];
    auto datum = [&model](QuantityId id) { return withUnit(model[id].text, quantity(id).unit); };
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
        return printedWithUnit(QuantityId::loadShare, candidate.loadShare);
    case Delta:
        return printedWithUnit(QuantityId::delta, candidate.results.delta);
    case Fo:
        return printedWithUnit(QuantityId::fo, candidate.results.fo);
    case Lambda:
        return printedValue(QuantityId::lambda,
            candidate.lowestSpeedResults ? candidate.lowestSpeedResults->lambda
                                         : candidate.results.lambda);
    case T:
        return printedWithUnit(QuantityId::T, candidate.efficiency);
    case LowestModeRatio:
        if (candidate.lowestModeRatio)
            return printedValue(QuantityId::lowestModeRatio, *candidate.lowestModeRatio);
        return hasRigidBodyData(set_) ? u"—"_s : QString();
    case Verdict:
        return candidate.qualifies || !candidate.failing ? verdictText(::Verdict::Holds)
                                                         : verdictText(candidate.failingVerdict)
                + u"："_s + checkTitle(checkRow(*candidate.failing));
    }
    return {};
}

QVariant CandidateTable::data(const QModelIndex& index, int role) const
{
    if (!catalogue_ || !index.isValid() || index.row() >= selection_.candidates.size())
        return {};
    const SpringCandidate& candidate = selection_.candidates[index.row()];
    const bool recommended = selection_.recommended() == &candidate;
    switch (role) {
    case Qt::DisplayRole:
        return text(candidate, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() >= Wo && index.column() <= LowestModeRatio)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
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
            // The reason as the sheet words it, for this row alone.
            const SheetInputs inputs = withModel(set_, catalogue_->models[candidate.model]);
            const std::optional<SheetSupports> supports = supportsOf(inputs, candidate.results);
            const QList<SheetCheck> checks = checkSheet(inputs, candidate.results,
                candidate.lowestSpeedResults, supports, modesOf(inputs, supports));
            if (const SheetCheck* failing = findCheck(checks, *candidate.failing))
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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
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
        return symbol(QuantityId::delta);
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
