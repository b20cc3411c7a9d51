// Arbitrary bytes read as a pump schedule, and as one read beside a spring catalogue, which does
// not require K: nothing may crash, hang or leak, and a file the reader accepts must hold what it
// says: at least one row, each on a line below the header's and below the row before it, each
// number field the number textToNumber reads from its text (the window reads a field read from a
// file as the same number, whether the file wrote "1,680", "90%" or 8085 N), each text without
// surrounding spaces, and each list on stderr capped. The sheets of its first rows build, whatever
// their figures.
#include "model/file_units.h"
#include "model/numbers.h"
#include "schedule/schedule_reader.h"
#include "sheet/calculation_sheet.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool sameNumber(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A number field's value is what its text reads as, but for a value converted from another unit
// whose product overflowed: its text "∞" reads as no number. A converted value is the product of
// the number given and a factor of the table of units.
void requireReadsAsItsText(const SheetField& field)
{
    if (!field.convertedFrom) {
        require(sameNumber(field.value, textToNumber(field.text)));
        return;
    }
    require(std::isinf(field.value) || sameNumber(field.value, textToNumber(field.text)));
    require(!std::isnan(field.convertedFrom->value));
    bool known = false;
    for (const UnitSpelling& unit : unitSpellings)
        known = known || (unit.converts() && unit.spelling == field.convertedFrom->unit);
    require(known);
}

void checkRow(const SheetInputs& inputs)
{
    for (const QuantityId id : scheduleColumns()) {
        const Quantity& column = quantity(id);
        if (column.text) {
            const QString& text = inputs.identification.*column.text;
            require(text == text.trimmed());
            continue;
        }
        const SheetField& field = inputs.*column.field;
        if (column.type == QuantityType::Text)
            require(field.text == field.text.trimmed());
        else
            requireReadsAsItsText(field);
    }
}

void checkRead(QByteArrayView bytes, std::span<const QuantityId> required)
{
    const QString fileName = QStringLiteral("fuzz.csv");
    const auto read
        = readSchedule(QByteArray::fromRawData(bytes.data(), bytes.size()), fileName, required);
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        require(fault->line >= 1 && !fault->message.isEmpty());
        require(fault->text().startsWith(fileName + u':'));
        return;
    }
    const Schedule& schedule = std::get<Schedule>(read);
    require(schedule.rowCount() >= 1);
    require(schedule.ignoredHeaders.kept().size() <= CappedList<QString>::defaultLimit);
    for (const QString& warning : schedule.warnings)
        require(warning.startsWith(fileName + u':') && warning.size() < 2000);
    const QList<QuantityId> columns = schedule.columnsRead();
    for (const QuantityId column : required)
        require(columns.contains(column));
    int previous = schedule.headerLine;
    for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
        require(schedule.line(row) > previous);
        previous = schedule.line(row);
        checkRow(schedule.row(row));
    }
    // Figures at the ends of the doubles go through every formula, the advice's included.
    for (qsizetype row = 0; row < std::min<qsizetype>(schedule.rowCount(), 2); ++row)
        require(!buildSheet(schedule.row(row)).checks.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    checkRead(bytes, scheduleRequiredColumns());
    checkRead(bytes, scheduleRequiredColumnsBesideACatalogue());
    return 0;
}
