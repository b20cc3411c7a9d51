/*
 * Presents a schedule document to a Qt table view: the file's own columns, editable, followed by
 * the results, spring source and verdict of each row's latest outcome. Cell texts are read
 * straight from the document, while outcomes are held here by record id, each with the generation
 * of inputs it was judged from. ScheduleEditor changes the document, then calls invalidate,
 * setOutcome and rowsChanged, or reshape when rows or columns differ; the model itself never
 * judges and never edits. An edit made in the view goes out through the writer and comes back by
 * those calls.
 */
#include "schedule_window/schedule_table_model.h"

#include "model/numbers.h"
#include "schedule/schedule_columns.h"
#include "sheet/verdict_colours.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using enum QuantityId;
// The results the table shows, in the order the sheet's summary gives them.
constexpr std::array alwaysShown { W0, W, delta, fo, lambda, T };
constexpr std::array layoutResults { heaviestSupport, lightestSupport, deepestSupport };
constexpr std::array layoutInputs { Lx, Ly, x1, y1, x2, y2, supportPoints };

const QColor notReadInk { 0x90, 0x90, 0x90 };
const QColor editedCell { 0xff, 0xf6, 0xd5 }; // changed since the file was read
const QColor chosenCell { 0xdc, 0xea, 0xfb }; // written by 全部选型

bool isNumberColumn(const Quantity& quantity)
{
    // inputData reads the value through field, so the quantity must have one as well as be a
    // number.
    return quantity.field && quantity.type == QuantityType::Number;
}

// A text on one line, as a cell shows it; the whole text stays for editing and copying.
QString oneLine(QString text)
{
    text.replace(u"\n"_s, u" ⏎ "_s);
    return text;
}

// How far down a sort puts a verdict: those that fail first.
int severityRank(const RowOutcome& outcome)
{
    switch (outcome.standing()) {
    case RowStanding::Fails:
        return 0;
    case RowStanding::CannotCheck:
        return 1;
    case RowStanding::Satisfies:
        break;
    }
    // Among satisfied rows, one whose worst verdict is something other than Holds sorts ahead of
    // the rest: 0 fails, 1 cannot be checked, 2 and 3 satisfied.
    return outcome.worst.verdict == Verdict::Holds ? 3 : 2;
}

} // namespace

ScheduleTableModel::ScheduleTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ScheduleTableModel::setDocument(const ScheduleDocument* document)
{
    beginResetModel();
    document_ = document;
    // States are found by record id alone, so those of the former document must go before the new
    // one's rows are counted; every row then counts as unjudged.
    states_.clear();
    makeColumns();
    countUnjudged();
    endResetModel();
}

void ScheduleTableModel::countUnjudged()
{
    // A full count, needed where the set of rows changes at once; between such resets invalidate
    // and setOutcome adjust it one row at a time.
    unjudged_ = 0;
    if (!document_)
        return;
    for (qsizetype row = 0; row < document_->rowCount(); ++row)
        if (!isJudged(document_->rowId(row)))
            ++unjudged_;
}

void ScheduleTableModel::setWriter(std::function<void(const QList<CellWrite>&)> writer)
{
    writer_ = std::move(writer);
}

void ScheduleTableModel::makeColumns()
{
    columns_.clear();
    if (!document_)
        return;
    const QList<ScheduleColumn>& file = document_->columns();
    // The tag first, since the table keeps its first column in view.
    if (const auto tag = document_->columnOf(QuantityId::tag))
        columns_.push_back({ Kind::Input, *tag, QuantityId::tag });
    bool hasLowestSpeed = false;
    bool hasLayout = false;
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (!file[i].quantity || *file[i].quantity == QuantityId::tag)
            continue;
        columns_.push_back({ Kind::Input, i, *file[i].quantity });
        hasLowestSpeed = hasLowestSpeed || *file[i].quantity == QuantityId::nMin;
        hasLayout = hasLayout
            || std::find(layoutInputs.begin(), layoutInputs.end(), *file[i].quantity)
                != layoutInputs.end();
    }
    // Columns that stand for no quantity follow those that do, whatever their place in the file;
    // field still holds the file's index, so edits reach the right column.
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (!file[i].quantity)
            columns_.push_back({ Kind::NotRead, i });
    }
    for (const QuantityId result : alwaysShown)
        columns_.push_back({ Kind::Result, -1, result });
    // This result appears only where the file has an nMin column, and the layout results only
    // where it has at least one of layoutInputs, so a write that adds such a column has to be
    // followed by reshape.
    if (hasLowestSpeed)
        columns_.push_back({ Kind::Result, -1, QuantityId::TAtLowestSpeed });
    if (hasLayout) {
        for (const QuantityId result : layoutResults)
            columns_.push_back({ Kind::Result, -1, result });
    }
    columns_.push_back({ Kind::Source });
    // verdictColumn relies on this being the last column.
    columns_.push_back({ Kind::Verdict });
}

int ScheduleTableModel::columnOfField(qsizetype field) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if ((columns_[i].kind == Kind::Input || columns_[i].kind == Kind::NotRead)
            && columns_[i].field == field)
            return int(i);
    return -1;
}

int ScheduleTableModel::columnOfResult(QuantityId quantity) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].kind == Kind::Result && columns_[i].quantity == quantity)
            return int(i);
    return -1;
}

int ScheduleTableModel::verdictColumn() const
{
    // Gives -1 while no document is set, as there are no columns then.
    return int(columns_.size()) - 1;
}

ScheduleTableModel::RowState& ScheduleTableModel::stateOf(RecordId row)
{
    // Grows the list to reach the id, for example to 8 entries for id 7. Growing may move the
    // entries, so a reference from here must not be kept across another call.
    if (std::size_t(row) >= states_.size())
        states_.resize(std::size_t(row) + 1);
    return states_[std::size_t(row)];
}

const ScheduleTableModel::RowState* ScheduleTableModel::findState(RecordId row) const
{
    return std::size_t(row) < states_.size() ? &states_[std::size_t(row)] : nullptr;
}

quint64 ScheduleTableModel::invalidate(RecordId row)
{
    RowState& state = stateOf(row);
    // Only a row going from judged to unjudged adds to the count. Invalidated twice before an
    // outcome arrives, it is counted once, and a row no longer in the document is not counted at
    // all.
    if (state.judged == state.generation && document_ && document_->rowOf(row) >= 0)
        ++unjudged_;
    return ++state.generation;
}

bool ScheduleTableModel::isJudged(RecordId row) const
{
    const RowState* state = findState(row);
    return state && state->judged == state->generation;
}

quint64 ScheduleTableModel::generation(RecordId row) const
{
    const RowState* state = findState(row);
    return state ? state->generation : 1;
}

bool ScheduleTableModel::setOutcome(RecordId row, quint64 generation, RowOutcome outcome)
{
    RowState& state = stateOf(row);
    // A job carries the generation its inputs were read at. If a row went to a worker at 2 and was
    // edited to 3 meanwhile, the outcome for 2 is refused and the row stays unjudged until the one
    // for 3 comes.
    if (generation != state.generation)
        return false;
    // A second outcome for the same generation replaces the first without counting the row down
    // again, and one for a removed row is stored but leaves the count alone.
    if (state.judged != generation && document_ && document_->rowOf(row) >= 0)
        --unjudged_;
    state.outcome = std::move(outcome);
    state.judged = generation;
    return true;
}

const RowOutcome* ScheduleTableModel::outcome(qsizetype row) const
{
    if (!document_ || row < 0 || row >= document_->rowCount())
        return nullptr;
    const RowState* state = findState(document_->rowId(row));
    // An outcome once taken is returned even when outdated, so a row being judged again keeps its
    // former results on screen until new ones arrive. The pointer leads into states_ and is meant
    // to be used at once.
    return state && state->judged > 0 ? &state->outcome : nullptr;
}

void ScheduleTableModel::setChosen(RecordId row, const QuantitySet& chosen)
{
    stateOf(row).chosen = chosen;
}

QuantitySet ScheduleTableModel::chosen(RecordId row) const
{
    const RowState* state = findState(row);
    return state ? state->chosen : QuantitySet {};
}

void ScheduleTableModel::reshape()
{
    // Unlike setDocument this keeps the states, so rows brought back by an undo find their
    // outcomes and marks again. The count is made anew because rows may have come or gone.
    beginResetModel();
    makeColumns();
    countUnjudged();
    endResetModel();
}

void ScheduleTableModel::rowsChanged(qsizetype first, qsizetype last)
{
    // ScheduleEditor starts with first at the row count and last at -1, so a batch that updated no
    // row arrives here as an empty range and emits nothing.
    if (columns_.empty() || first > last)
        return;
    emit dataChanged(index(int(first), 0), index(int(last), int(columns_.size()) - 1));
}

void ScheduleTableModel::linesChanged()
{
    // A header change makes the table lay its rows out again and draw them all: only when the
    // rows' lines moved.
    if (document_ && document_->rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, int(document_->rowCount()) - 1);
}

int ScheduleTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !document_ ? 0 : int(document_->rowCount());
}

int ScheduleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ScheduleTableModel::inputData(int row, const Column& column, int role) const
{
    // The roles a table asks of every cell it draws come first, and take the cell's text alone;
    // a number is read only for the roles that need it, once.
    const bool number = column.kind == Kind::Input && isNumberColumn(quantity(column.quantity));
    switch (role) {
    case Qt::TextAlignmentRole:
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::BackgroundRole: {
        const RecordId id = document_->rowId(row);
        if (column.kind == Kind::Input && chosen(id).contains(column.quantity))
            return QBrush(chosenCell);
        if (document_->isEdited(row, column.field))
            return QBrush(editedCell);
        return {};
    }
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
    case Qt::ForegroundRole:
    case sortRole:
        break;
    default:
        return {};
    }
    if (role == Qt::ForegroundRole && !number)
        return column.kind == Kind::NotRead ? QVariant(QBrush(notReadInk)) : QVariant();
    const QString text = document_->cell(row, column.field);
    if (role == Qt::DisplayRole)
        return oneLine(text);
    if (role == Qt::EditRole || (role == sortRole && !number))
        return text;
    // Of the roles let through above, only the tooltip is left for a cell that is not a number. It
    // is given when the text has line breaks, which DisplayRole folds into one line.
    if (!number)
        return text.contains(u'\n') ? QVariant(text) : QVariant(); // the tooltip
    // A number read by the file's rules, as the sheet reads it.
    SheetInputs inputs {};
    // A scratch set of inputs receives this one cell, read with the column's unit, so that ink,
    // tooltip and sort key agree on what was read.
    assignField(inputs, column.quantity, text, document_->columns()[column.field].unit);
    const SheetField& read = inputs.*quantity(column.quantity).field;
    const bool notANumber = !isBlank(read) && std::isnan(read.value);
    switch (role) {
    case Qt::ToolTipRole:
        if (notANumber)
            return notANumberText(text);
        return text.contains(u'\n') ? QVariant(text) : QVariant();
    case Qt::ForegroundRole:
        return notANumber ? QVariant(QBrush(QColor(QRgb(verdictRgb(Verdict::CannotCheck)))))
                          : QVariant();
    default: // sorting
        // Text that gives no number sorts as text, so a sort has to be ready for both types within
        // one column.
        return std::isnan(read.value) ? QVariant(text) : QVariant(read.value);
    }
}

QVariant ScheduleTableModel::resultData(
    const RowOutcome* outcome, const Column& column, int role) const
{
    if (!outcome)
        return {};
    switch (column.kind) {
    case Kind::Result: {
        const std::optional<double> value = outcome->result(column.quantity);
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // A result the outcome does not hold shows a dash but has no sort key, only an invalid
        // QVariant.
        if (!value)
            return role == Qt::DisplayRole ? QVariant(u"—"_s) : QVariant();
        if (role == Qt::DisplayRole)
            return printedValue(column.quantity, *value);
        if (role == Qt::ToolTipRole)
            return numberToText(*value);
        if (role == sortRole)
            return *value;
        return {};
    }
    case Kind::Source:
        if (role == Qt::DisplayRole || role == sortRole)
            return outcome->source;
        return {};
    case Kind::Verdict:
        switch (role) {
        case Qt::DisplayRole:
            return worstVerdictText(outcome->worst);
        case Qt::ToolTipRole:
            return outcome->conclusion;
        case Qt::ForegroundRole:
            return QBrush(QColor(QRgb(verdictRgb(outcome->worst.verdict))));
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case sortRole:
            return severityRank(*outcome);
        case standingRole:
            return int(outcome->standing());
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant ScheduleTableModel::data(const QModelIndex& index, int role) const
{
    if (!document_ || !index.isValid())
        return {};
    const Column& column = columns_[std::size_t(index.column())];
    if (column.kind == Kind::Input || column.kind == Kind::NotRead)
        return inputData(index.row(), column, role);
    const RowOutcome* judged = outcome(index.row());
    if (!judged && role == Qt::DisplayRole && column.kind == Kind::Verdict)
        return u"…"_s;
    // -1 stands for a row without an outcome and is answered in every column after the file's own,
    // whereas an actual standing comes from the verdict column alone.
    if (role == standingRole && !judged)
        return -1;
    return resultData(judged, column, role);
}

QString ScheduleTableModel::headerText(int section) const
{
    const Column& column = columns_[std::size_t(section)];
    switch (column.kind) {
    case Kind::Input: {
        // A unit the file gives its numbers in, where it is not the quantity's own.
        const UnitSpelling* unit = document_->columns()[column.field].unit;
        const QString caption = quantity(column.quantity).caption.toString();
        // With a caption X and a file unit mm that converts, the header reads X（mm）; a unit that
        // needs no conversion is left unsaid.
        return unit && unit->converts() ? caption + u"（"_s + unit->spelling.toString() + u"）"_s
                                        : caption;
    }
    case Kind::NotRead:
        return document_->columns()[column.field].header;
    case Kind::Result:
        return headerOf(quantity(column.quantity)).toString();
    case Kind::Source:
        return headerOf(quantity(QuantityId::springSource)).toString();
    case Kind::Verdict:
        break;
    }
    return u"结论"_s;
}

QVariant ScheduleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!document_)
        return {};
    if (orientation == Qt::Vertical) {
        // Rows are numbered by their line in the file, which line breaks inside cells can move;
        // linesChanged exists to have these numbers drawn again.
        if (role == Qt::DisplayRole)
            return document_->lineOf(section);
        if (role == Qt::ToolTipRole && !chosen(document_->rowId(section)).isEmpty())
            return u"全部选型填入了此行的弹簧"_s;
        return {};
    }
    if (section < 0 || section >= int(columns_.size()))
        return {};
    const Column& column = columns_[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole: {
        // The symbol in brackets on a line of its own, so that a column is no wider than its
        // numbers need.
        QString text = headerText(section);
        // Only a full-width bracket past the first character is moved down: X（mm） becomes two
        // lines, while a header that begins with the bracket, or has none and so gives -1, stays
        // whole.
        if (const qsizetype bracket = text.indexOf(u'（'); bracket > 0)
            text.insert(bracket, u'\n');
        return text;
    }
    case Qt::ToolTipRole:
        if (column.kind == Kind::NotRead)
            return u"此列不读取，保存时原样保留"_s;
        if (column.kind == Kind::Input || column.kind == Kind::Result) {
            const Quantity& shown = quantity(column.quantity);
            return shown.unit.isEmpty()
                ? shown.sheetName.toString()
                : shown.sheetName.toString() + u"（"_s + shown.unit.toString() + u"）"_s;
        }
        return {};
    case Qt::ForegroundRole:
        return column.kind == Kind::NotRead ? QVariant(QBrush(notReadInk)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ScheduleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Kind kind = columns_[std::size_t(index.column())].kind;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind == Kind::Input || kind == Kind::NotRead)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ScheduleTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!document_ || !index.isValid() || role != Qt::EditRole || !writer_
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Column& column = columns_[std::size_t(index.column())];
    // The document is not changed here and no dataChanged is emitted: the writer leads to
    // ScheduleEditor::write, which makes the undo step, judges the row and reports the change.
    // That call may reshape the model and rebuild columns_, so column must not be used after it.
    writer_({ CellWrite { index.row(), column.field, value.toString() } });
    return true;
}

QString ScheduleTableModel::cellText(int row, int column) const
{
    const Column& shown = columns_[std::size_t(column)];
    // File cells are given with their line breaks intact, where DisplayRole would put ⏎ in their
    // place; the other columns give what the table shows, such as … for a verdict still awaited.
    if (shown.kind == Kind::Input || shown.kind == Kind::NotRead)
        return document_->cell(row, shown.field);
    return data(index(row, column), Qt::DisplayRole).toString();
}
