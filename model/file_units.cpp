/*
 * Matches the units written in a file's header or units row against the quantity's own unit and
 * words the errors. UnitsRowReading::add takes the row cell by cell, so its answers hold only once
 * the whole row is in.
 */
#include "model/file_units.h"

#include "model/file_cells.h"

#include <QStringList>
#include <cmath>

using namespace Qt::StringLiterals;

bool takesAUnit(const Quantity& quantity)
{
    return isReadFromFiles(quantity)
        && (quantity.type == QuantityType::Number || !quantity.unit.isEmpty());
}

const UnitSpelling* unitSpellingFor(const Quantity& quantity, QStringView written)
{
    // Names and remarks have an empty unit too, so without this they would accept the "-" of a
    // pure number.
    if (!takesAUnit(quantity))
        return nullptr;
    const QStringView trimmed = written.trimmed();
    for (const UnitSpelling& spelling : unitSpellings)
        if (spelling.unit == quantity.unit && spelling.spelling == trimmed)
            return &spelling;
    return nullptr;
}

QString wrongUnitMessage(const Quantity& quantity, QStringView written)
{
    QStringList accepted;
    for (const UnitSpelling& spelling : unitSpellings)
        if (spelling.unit == quantity.unit)
            accepted << spelling.spelling.toString();
    // One arg call fills all three places, so a "%2" inside the cell's text is not itself
    // replaced.
    return u"单位“%1”不是%2 的单位（可写 %3）"_s.arg(
        written.trimmed().toString(), sheetNameAndSymbol(quantity), accepted.join(u"、"_s));
}

QString unitsDisagreeMessage(const UnitSpelling& header, const UnitSpelling& row)
{
    return u"单位行写“%1”，表头写“%2”，两者不一致"_s.arg(row.spelling, header.spelling);
}

void UnitsRowReading::add(
    qsizetype column, const Quantity& quantity, QStringView cell, const UnitSpelling* headerUnit)
{
    if (!takesAUnit(quantity) || cell.trimmed().isEmpty())
        return;
    // Tested before the units, so that a data row's figures are not faults. Text quantities skip
    // it: their data does set fault_, which therefore counts only where isUnitsRow() holds.
    if (quantity.type == QuantityType::Number && !std::isnan(fileCellNumber(cell, quantity))) {
        sawNumber_ = true;
        return;
    }
    const UnitSpelling* unit = unitSpellingFor(quantity, cell);
    if (!unit) {
        if (!fault_)
            fault_ = UnitsRowFault { column, wrongUnitMessage(quantity, cell) };
        return;
    }
    // Factors are compared, not spellings: KG under kg agrees (1.0 both), N under kN does not (1 /
    // 9.8 against 1000 / 9.8).
    if (headerUnit && headerUnit->factor != unit->factor && !fault_)
        fault_ = UnitsRowFault { column, unitsDisagreeMessage(*headerUnit, *unit) };
    units_.emplace_back(column, unit);
}
