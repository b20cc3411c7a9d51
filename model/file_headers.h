#pragma once

// What a file's header says of its column: the quantity it names and the unit it gives it in.

#include "model/file_units.h"
#include "model/quantities.h"

#include <QString>
#include <QStringView>
#include <optional>

struct ColumnHeader {
    QuantityId id;
    // The unit written in brackets after the name, where it is one of the quantity's; nullptr
    // where the header gives none (or one that is not, for which see wrongUnit).
    const UnitSpelling* unit = nullptr;
    // What the brackets hold where it is no unit of the quantity ("m" of "W1 (m)"): the header
    // names the quantity but cannot be read, which is an error rather than a column passed over.
    std::optional<QString> wrongUnit = std::nullopt;
};

// The input, spring datum, condition, identification field or catalogue remark that a file's
// header names, with the unit it gives. A header names a quantity by its symbol (case matters: N is
// the number of springs, n the speed), its caption, its caption's name without the symbol
// ("额定工作荷载"), or another header the table gives (型号, 额定荷载, 自由高度, …). A quantity
// that takes a unit (takesAUnit) may have any of these followed by a unit in brackets: "n_min
// (r/min)", "额定工作荷载(N)", "刚度（N/mm）". Surrounding spaces, spaces beside a bracket and any
// line break a spreadsheet kept inside the cell do not count, and ASCII brackets are the fullwidth
// ones of the captions: "水泵工作重量(W1)" names W1.
std::optional<ColumnHeader> columnHeaderFor(QStringView header);
