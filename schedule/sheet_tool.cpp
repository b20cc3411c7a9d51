#include "schedule/sheet_tool.h"

#include "schedule/error_causes.h"
#include "schedule/output_target.h"
#include "schedule/results_csv.h"
#include "schedule/schedule_pdf.h"
#include "schedule/schedule_reader.h"
#include "schedule/tool_progress.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void printError(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
}

QString cannotRead(const QString& fileName, const QFile& file, SystemError error)
{
    return fileName + u": 无法读取："_s
        + causeOfFailure(fileName, error, FileUse::Reading, file.errorString());
}

} // namespace

int runSheetTool(const SheetToolOptions& options, QDate date)
{
    QFile input(options.schedule);
    clearSystemError();
    if (!input.open(QIODevice::ReadOnly)) {
        printError(cannotRead(options.schedule, input, lastSystemError()));
        return exitNoInput;
    }
    clearSystemError();
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        printError(cannotRead(options.schedule, input, lastSystemError()));
        return exitNoInput;
    }
    input.close();

    const auto read = readSchedule(bytes, options.schedule);
    bytes = {}; // the schedule keeps its decoded text
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        printError(fault->text());
        return exitBadData;
    }
    const Schedule& schedule = std::get<Schedule>(read);
    if (!schedule.ignoredHeaders.isEmpty())
        printError(u"%1:%2: 未读取的列：%3"_s.arg(options.schedule,
            QString::number(schedule.headerLine), schedule.ignoredHeaders.join(u"，"_s)));

    auto inputsOf = [&schedule, date](qsizetype row) {
        SheetInputs inputs = schedule.row(row);
        inputs.identification.date = date;
        return inputs;
    };

    const QString title = u"隔振计算书 "_s + QFileInfo(options.schedule).completeBaseName();
    OutputTarget pdf(options.pdf);
    OutputTarget csv(options.csv);
    // Streams are opened first: a FIFO's open waits for its reader, and no file is begun while it
    // does.
    for (const bool streams : { true, false }) {
        for (OutputTarget* output : { &pdf, &csv }) {
            if (output->isWanted() && output->isStream() == streams && !output->open()) {
                printError(output->errorLine());
                return exitCannotWrite;
            }
        }
    }

    ToolProgress progress(ToolProgress::styleFor(options.progress));
    auto fail = [&progress](const OutputTarget& output) {
        progress.interrupt();
        printError(output.errorLine());
        return exitCannotWrite;
    };
    // What has gone to a stream cannot be taken back, so the streams are written last: a file
    // that fails leaves them unwritten, and a stream that fails leaves every file uncommitted.
    for (const bool streams : { false, true }) {
        if (csv.isWanted() && csv.isStream() == streams) {
            const ResultsCsv table;
            progress.beginPass(csv.shownName(), schedule.rowCount(), ToolProgress::Unit::Rows);
            csv.device().write(table.header());
            for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
                const SheetInputs inputs = inputsOf(row);
                csv.device().write(table.line(inputs, buildSheet(inputs)));
                progress.rowDone();
            }
            if (!csv.finish())
                return fail(csv);
            progress.endPass();
        }
        if (pdf.isWanted() && pdf.isStream() == streams) {
            progress.beginPass(pdf.shownName(), schedule.rowCount(), ToolProgress::Unit::Pages);
            const bool written = writeSchedulePdf(pdf.device(), title, schedule.rowCount(),
                inputsOf, [&progress] { progress.rowDone(); });
            if (!pdf.finish(written))
                return fail(pdf);
            progress.endPass();
        }
    }
    // Every output is complete before any file is committed, so that a failure of one leaves the
    // files as they were, as far as the file system allows.
    for (OutputTarget* output : { &pdf, &csv }) {
        if (output->isWanted() && !output->commit())
            return fail(*output);
    }
    return exitSuccess;
}
