#include "schedule/sheet_tool.h"

#include "schedule/results_csv.h"
#include "schedule/schedule_pdf.h"
#include "schedule/schedule_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void printError(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
}

// An output that appears under its name only when it is committed.
struct Output {
    QString fileName;
    std::unique_ptr<QSaveFile> file;
};

bool open(Output& output)
{
    output.file = std::make_unique<QSaveFile>(output.fileName);
    if (output.file->open(QIODevice::WriteOnly))
        return true;
    printError(output.fileName + u": 无法写出："_s + output.file->errorString());
    return false;
}

} // namespace

int runSheetTool(const SheetToolOptions& options, QDate date)
{
    QFile input(options.schedule);
    if (!input.open(QIODevice::ReadOnly)) {
        printError(options.schedule + u": 无法读取："_s + input.errorString());
        return exitNoInput;
    }
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        printError(options.schedule + u": 无法读取："_s + input.errorString());
        return exitNoInput;
    }
    input.close();

    // The bytes go once decoded: the schedule keeps its decoded text.
    const auto read = readSchedule(std::move(bytes), options.schedule);
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        printError(fault->text());
        return exitBadData;
    }
    const Schedule& schedule = std::get<Schedule>(read);
    for (const QString& warning : schedule.warnings)
        printError(warning);

    auto inputsOf = [&schedule, date](qsizetype row) {
        SheetInputs inputs = schedule.row(row);
        inputs.identification.date = date;
        return inputs;
    };

    const QString title = u"隔振计算书 "_s + QFileInfo(options.schedule).completeBaseName();
    Output pdf { options.pdf, nullptr };
    Output csv { options.csv, nullptr };
    if ((!pdf.fileName.isEmpty() && !open(pdf)) || (!csv.fileName.isEmpty() && !open(csv)))
        return exitCannotWrite;

    // One pass over the rows builds each sheet once for its line of the results table and of the
    // summary; the pages, drawn after the summary, build them again rather than hold them all.
    const ResultsCsv table;
    if (csv.file)
        csv.file->write(table.header());
    QList<SheetSummaryLine> summary;
    if (pdf.file)
        summary.reserve(schedule.rowCount());
    for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
        const SheetInputs inputs = inputsOf(row);
        const CalculationSheet sheet = buildSheet(inputs);
        if (csv.file)
            csv.file->write(table.line(inputs, sheet));
        if (pdf.file)
            summary << summaryLineOf(sheet);
    }
    if (pdf.file && !writeSchedulePdf(*pdf.file, title, std::move(summary), inputsOf)) {
        printError(pdf.fileName + u": 无法写出 PDF"_s);
        return exitCannotWrite;
    }
    // Both are complete before either is committed, so that a failure of one leaves both files
    // as they were, as far as the file system allows.
    for (Output* output : { &pdf, &csv }) {
        if (output->file && !output->file->commit()) {
            printError(output->fileName + u": 无法写出："_s + output->file->errorString());
            return exitCannotWrite;
        }
    }
    return exitSuccess;
}
