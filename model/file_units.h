#pragma once

// The units a file may give a column in, by its header ("W1 (N)") or by a row of units under the
// header, and what a number in one of them is in the quantity's own unit, the one the table of
// quantities gives and the calculation works in. The spellings are data: one row each below.

#include "model/quantities.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// One way a file writes one of a quantity's units.
struct UnitSpelling {
    QStringView unit; // the quantity's unit in the table of quantities; empty for a pure number
    QStringView spelling; // as a file writes it, exactly (case matters: "kN", "RPM")
    double factor; // how many of the quantity's unit one of it is: 1000 / 9.8 for kN as kg
    bool byGravity = false; // a force taken for a mass, through newtonsPerKilogram

    // Whether a number in it is converted: N, kN, t, N/mm, kN/m, kg/cm; not KG or r/min.
    constexpr bool converts() const { return factor != 1.0; }
};

namespace unit_table {
inline constexpr double g = newtonsPerKilogram;
// clang-format off
inline constexpr std::array<UnitSpelling, 26> spellings {{
    { u"kg", u"kg", 1.0 },
    { u"kg", u"KG", 1.0 },
    { u"kg", u"公斤", 1.0 },
    { u"kg", u"kgf", 1.0 }, // the sheet's kilogram is a kilogram of load already
    { u"kg", u"t", 1000.0 },
    { u"kg", u"N", 1.0 / g, true },
    { u"kg", u"kN", 1000.0 / g, true },
    { u"只", u"只", 1.0 },
    { u"只", u"个", 1.0 },
    { u"只", u"台", 1.0 },
    { u"kg/mm", u"kg/mm", 1.0 },
    { u"kg/mm", u"N/mm", 1.0 / g, true },
    { u"kg/mm", u"kN/m", 1.0 / g, true }, // 1 kN/m is 1 N/mm
    { u"kg/mm", u"kg/cm", 0.1 },
    { u"rpm", u"rpm", 1.0 },
    { u"rpm", u"RPM", 1.0 },
    { u"rpm", u"r/min", 1.0 },
    { u"rpm", u"转/分", 1.0 },
    { u"rpm", u"转/分钟", 1.0 },
    { u"rpm", u"转/min", 1.0 },
    { u"mm", u"mm", 1.0 },
    { u"mm", u"MM", 1.0 },
    { u"%", u"%", 1.0 },
    { u"%", u"％", 1.0 },
    // A pure number, such as the damping ratio, marked as having no unit.
    { u"", u"-", 1.0 },
    { u"", u"—", 1.0 },
}};
// clang-format on
} // namespace unit_table

inline constexpr std::span<const UnitSpelling> unitSpellings = unit_table::spellings;

// A spelling as a number, its place in unitSpellings (-1 for none), for a table of a file's
// columns that keeps numbers; and the spelling of such a number.
inline int unitSpellingNumber(const UnitSpelling* spelling)
{
    return spelling ? static_cast<int>(spelling - unitSpellings.data()) : -1;
}
inline const UnitSpelling* unitSpellingNumbered(int number)
{
    return number >= 0 && number < static_cast<int>(unitSpellings.size())
        ? &unitSpellings[static_cast<std::size_t>(number)]
        : nullptr;
}

// Whether a file may give the quantity a unit at all: a number a file fills, or a text of numbers
// in a unit (the list of supports, in mm). A name or a remark has none, so that "备注（一）" is a
// column of its own, not the remark with a wrong unit.
bool takesAUnit(const Quantity& quantity);

// The spelling, if `written` is one of the quantity's units as a file writes them (exactly, but for
// surrounding spaces); nullptr otherwise.
const UnitSpelling* unitSpellingFor(const Quantity& quantity, QStringView written);

// A unit that is not one of the quantity's, as an error says it: "单位“m”不是水泵工作重量 W1
// 的单位（可写 kg、KG、公斤、kgf、t、N、kN）".
QString wrongUnitMessage(const Quantity& quantity, QStringView written);

// Why a cell of a units row and the header above it disagree.
QString unitsDisagreeMessage(const UnitSpelling& header, const UnitSpelling& row);

// A cell of a units row that cannot stand, and its column.
struct UnitsRowFault {
    qsizetype column; // the index of its field
    QString message;
};

// Whether the row directly under a header is a row of units rather than the first data row, and
// what it says. It is one when every cell under a column that takes a unit is blank or one of
// that column's units, and at least one is one; a cell that is a number makes the row a data row.
// A cell that is neither, in a row that is otherwise one of units, is the row's fault, as is a
// unit with another factor than the header's own for the column.
class UnitsRowReading {
public:
    // Each cell of the row under a column that is read, with the unit its header gives, if any.
    void add(qsizetype column, const Quantity& quantity, QStringView cell,
        const UnitSpelling* headerUnit);

    bool isUnitsRow() const { return !sawNumber_ && !units_.empty(); }
    // The first cell that cannot stand, where the row is one of units.
    const std::optional<UnitsRowFault>& fault() const { return fault_; }
    // The unit it gives each column that has one, by the index of its field.
    const std::vector<std::pair<qsizetype, const UnitSpelling*>>& units() const { return units_; }

private:
    bool sawNumber_ = false;
    std::vector<std::pair<qsizetype, const UnitSpelling*>> units_;
    std::optional<UnitsRowFault> fault_;
};
