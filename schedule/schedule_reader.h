#pragma once

#include "model/sheet_inputs.h"
#include "schedule/schedule_columns.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// The first fault that makes a schedule unusable, where it is and what is wrong.
struct ScheduleError {
    QString fileName;
    int line;
    QString column; // the header as written, a symbol, "第 N 列", or empty when no column applies
    QString message;

    // "FILE:LINE: column: what is wrong", or "FILE:LINE: what is wrong" without a column.
    QString text() const;
};

// A pump schedule that has been read through to its end and found sound: one pump set a row. It
// keeps the decoded text and where each row starts, and reads a row's fields when asked, so that
// a schedule of many thousand rows holds little more than its text.
class Schedule {
public:
    qsizetype rowCount() const { return static_cast<qsizetype>(rows.size()); }
    // The inputs of the sheet for a row, 0-based; the date is left for the caller to set.
    SheetInputs row(qsizetype index) const;
    // The line of the file on which a row starts.
    int line(qsizetype index) const { return rows[static_cast<std::size_t>(index)].line; }

    int headerLine = 1; // the line of the header, below any title rows
    QChar separator;
    // Headers that name no column, in the file's order; their fields are not read.
    QStringList ignoredHeaders;

    // The header of a column as the file writes it, for messages about its cells.
    QString headerOf(QuantityId column) const;

private:
    friend std::variant<Schedule, ScheduleError> readSchedule(
        QByteArrayView bytes, const QString& fileName, std::span<const QuantityId> required);

    struct RowStart {
        qsizetype position;
        int line;
    };
    QString text;
    QList<std::optional<QuantityId>> columns; // per field of the header
    QList<std::pair<QuantityId, QString>> headers; // each column found, with its header
    std::vector<RowStart> rows;
};

// Reads a whole schedule: decodes it, finds the columns by the header (the first row that names
// any; title rows above it are passed over) and checks every row after it. Rows whose fields are
// all blank are skipped, as spreadsheets write them. A value that is not a number or out of range
// is no fault here: it reads as the window would read it, and the sheet shows what follows from it.
//
// The required columns are those of a pump schedule unless given: a schedule read with a spring
// catalogue does not require K. Each must be one of scheduleColumns().
std::variant<Schedule, ScheduleError> readSchedule(QByteArrayView bytes, const QString& fileName,
    std::span<const QuantityId> required = scheduleRequiredColumns());
