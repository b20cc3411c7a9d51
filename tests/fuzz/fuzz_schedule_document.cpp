// Arbitrary bytes opened as a schedule to be edited and saved back: nothing may crash, hang or
// leak, and a file the reader accepts must come back as itself. Saved with no edit, it is the very
// bytes; its rows are the reader's, on the reader's lines; a cell written (one that needs quotes,
// in a column the file may lack) gives a file the reader accepts again with the same rows, that
// cell as written and every other row as it was (unless that cell held the only bytes that were
// no UTF-8, which made the file GB18030); and the edit undone gives the very bytes again.
#include "schedule/schedule_document.h"
#include "tables/schedule_text.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray saved(const ScheduleDocument& document)
{
    const auto bytes = document.encoded();
    require(std::holds_alternative<QByteArray>(bytes));
    return std::get<QByteArray>(bytes);
}

bool sameRows(const Schedule& schedule, const ScheduleDocument& document, qsizetype skipped)
{
    if (schedule.rowCount() != document.rowCount())
        return false;
    for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
        if (row == skipped)
            continue;
        if (schedule.line(row) != document.lineOf(row))
            return false;
        const SheetInputs read = schedule.row(row);
        const SheetInputs mine = document.inputs(row);
        for (const QuantityId id : scheduleColumns()) {
            const Quantity& column = quantity(id);
            const QString a
                = column.text ? read.identification.*column.text : (read.*column.field).text;
            const QString b
                = column.text ? mine.identification.*column.text : (mine.*column.field).text;
            if (a != b)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString fileName = QStringLiteral("fuzz.csv");
    auto opened = ScheduleDocument::read(bytes, fileName);
    if (std::holds_alternative<ScheduleError>(opened))
        return 0;
    ScheduleDocument& document = std::get<ScheduleDocument>(opened);
    require(saved(document) == bytes);
    const auto read = readSchedule(bytes, fileName, scheduleRequiredColumnsBesideACatalogue());
    require(std::holds_alternative<Schedule>(read));
    require(sameRows(std::get<Schedule>(read), document, -1));

    // The last row's model, written with a comma and a quote, and its stiffness.
    const qsizetype row = document.rowCount() - 1;
    const QString model = QStringLiteral("M-\"1\",2");
    const ScheduleChange change = document.write(
        { { row, QuantityId::A, model }, { row, QuantityId::K, QStringLiteral("20") } });
    const QByteArray edited = saved(document);
    // A UTF-8 file with one sequence that is no UTF-8 is taken for GB18030; once the cell that
    // held it is written anew, the file is UTF-8 again, and its other bytes, kept as they were,
    // are read as the UTF-8 they are, not as the GB18030 the window took them for. Only the
    // bytes can be checked then.
    const auto decoded = decodeScheduleText(edited);
    require(std::holds_alternative<ScheduleText>(decoded));
    if (const TextEncoding now = std::get<ScheduleText>(decoded).encoding;
        now != document.encoding()) {
        require(document.encoding() == TextEncoding::Gb18030 && now == TextEncoding::Utf8);
        document.apply(change, false);
        require(saved(document) == bytes);
        return 0;
    }
    const auto again = readSchedule(edited, fileName, scheduleRequiredColumnsBesideACatalogue());
    require(std::holds_alternative<Schedule>(again));
    const Schedule& reread = std::get<Schedule>(again);
    require(reread.rowCount() == document.rowCount());
    require(reread.row(row).A.text == model);
    // In the file's unit for K, as the window reads its own cell.
    const double stiffness = document.inputs(row).K.value;
    require(reread.row(row).K.value == stiffness && stiffness > 0);
    require(sameRows(reread, document, row));

    document.apply(change, false);
    require(saved(document) == bytes);
    return 0;
}
