#include "schedule/schedule_columns.h"

#include "app/layout.h"
#include "runtime/numbers.h"

#include <array>

namespace {

// The caption beside the window's field for this symbol, e.g. "水泵工作重量（W1）" for W1: taken
// from the window's own table, so that a caption changed there is read here too.
QString windowCaption(QStringView symbol)
{
    const QString ending = QChar(u'（') + symbol.toString() + QChar(u'）');
    for (const ControlLayout& control : mainWindowLayout) {
        if (control.kind == ControlKind::Label && control.text.endsWith(ending))
            return control.text.toString();
    }
    return {};
}

std::array<ScheduleColumnInfo, 16> makeColumns()
{
    auto input = [](ScheduleColumn column, QStringView symbol, bool required) {
        return ScheduleColumnInfo { column, symbol, windowCaption(symbol), required };
    };
    auto name = [](ScheduleColumn column, QStringView caption) {
        return ScheduleColumnInfo { column, {}, caption.toString(), false };
    };
    using enum ScheduleColumn;
    return { {
        name(tag, u"设备编号"),
        name(equipmentName, u"设备名称"),
        input(W1, u"W1", true),
        input(W2, u"W2", true),
        input(N, u"N", true),
        input(K, u"K", true),
        input(D, u"D", true),
        input(n, u"n", true),
        // A variable-speed pump's lowest speed has no field in the window; its caption reads
        // like the speed's.
        { nMin, u"n_min", QStringLiteral("设备最低转速（n_min）"), false },
        input(A, u"A", false),
        input(Wo, u"Wo", false),
        input(Ws, u"Ws", false),
        input(deltaMax, u"δmax", false),
        input(H, u"H", false),
        name(projectName, u"工程名称"),
        name(calculatedBy, u"计算人"),
    } };
}

SheetField numberField(const QString& text)
{
    return { text, textToNumber(text) };
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::span<const ScheduleColumnInfo> scheduleColumns()
{
    // Built once from the window's constant table; never changed afterwards.
    static const std::array<ScheduleColumnInfo, 16> columns = makeColumns();
    return columns;
}

const ScheduleColumnInfo& columnInfo(ScheduleColumn column)
{
    for (const ScheduleColumnInfo& info : scheduleColumns()) {
        if (info.column == column)
            return info;
    }
    Q_UNREACHABLE();
}

std::optional<ScheduleColumn> columnForHeader(QStringView header)
{
    QString name = header.toString();
    name.remove(u'\n');
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const ScheduleColumnInfo& info : scheduleColumns()) {
        if (name == info.symbol || name == info.caption)
            return info.column;
    }
    return std::nullopt;
}

SheetField SheetInputs::*numberFieldOf(ScheduleColumn column)
{
    switch (column) {
    case ScheduleColumn::W1:
        return &SheetInputs::W1;
    case ScheduleColumn::W2:
        return &SheetInputs::W2;
    case ScheduleColumn::N:
        return &SheetInputs::N;
    case ScheduleColumn::K:
        return &SheetInputs::K;
    case ScheduleColumn::D:
        return &SheetInputs::D;
    case ScheduleColumn::n:
        return &SheetInputs::n;
    case ScheduleColumn::Wo:
        return &SheetInputs::Wo;
    case ScheduleColumn::Ws:
        return &SheetInputs::Ws;
    case ScheduleColumn::deltaMax:
        return &SheetInputs::deltaMax;
    case ScheduleColumn::H:
        return &SheetInputs::H;
    case ScheduleColumn::A:
    case ScheduleColumn::nMin:
    case ScheduleColumn::tag:
    case ScheduleColumn::equipmentName:
    case ScheduleColumn::projectName:
    case ScheduleColumn::calculatedBy:
        return nullptr;
    }
    return nullptr;
}

void assignField(SheetInputs& inputs, ScheduleColumn column, const QString& text)
{
    if (const auto field = numberFieldOf(column)) {
        inputs.*field = numberField(text);
        return;
    }
    switch (column) {
    case ScheduleColumn::A:
        inputs.A = text.trimmed();
        break;
    case ScheduleColumn::nMin:
        // A blank lowest speed means a fixed-speed pump, whose sheet has no check at a lower speed.
        if (isBlank(text))
            inputs.nMin.reset();
        else
            inputs.nMin = numberField(text);
        break;
    case ScheduleColumn::tag:
        inputs.identification.tag = text.trimmed();
        break;
    case ScheduleColumn::equipmentName:
        inputs.identification.equipmentName = text.trimmed();
        break;
    case ScheduleColumn::projectName:
        inputs.identification.projectName = text.trimmed();
        break;
    case ScheduleColumn::calculatedBy:
        inputs.identification.calculatedBy = text.trimmed();
        break;
    default: // the columns of numbers, filled above
        break;
    }
}
