// orvelan-sheet: the calculation sheets of a whole pump schedule, from a CSV file to one PDF.

#include "outputs/output_clash.h"
#include "outputs/output_target.h"
#include "sheet_tool/command_line.h"
#include "sheet_tool/program_arguments.h"
#include "sheet_tool/sheet_tool.h"
#include "sheet_tool/tool_application.h"

#include <QDate>
#include <csignal>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The help and the error lines are written as UTF-8; a Chinese Windows console reads code page
    // 936 unless told otherwise.
    SetConsoleOutputCP(CP_UTF8);
#else
    // A reader of a stream output that goes away ends the write with EPIPE, which is reported and
    // keeps the files from being committed, instead of killing the tool before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const auto parsed = parseCommandLine(programArguments(argc, argv));
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return exitSuccess;
    }
    const auto* options = std::get_if<SheetToolOptions>(&parsed);
    std::optional<QString> usage;
    if (const auto* wrong = std::get_if<UsageError>(&parsed))
        usage = wrong->message;
    else if (options) {
        QList<NamedInput> inputs { { options->schedule, u"水泵表"_s } };
        if (!options->catalogue.isEmpty())
            inputs.append({ options->catalogue, u"型录"_s });
        usage = findOutputClash(inputs, { options->pdf, options->csv });
    }
    if (usage || !options) {
        std::fputs(("orvelan-sheet: " + usage.value_or(QString())
                       + "\n用 orvelan-sheet --help 查看用法。\n")
                       .toUtf8()
                       .constData(),
            stderr);
        return exitUsage;
    }
    if (const auto closed = closedStandardOutput({ options->pdf, options->csv })) {
        std::fputs((*closed + u'\n').toUtf8().constData(), stderr);
        return exitCannotWrite;
    }
    const ToolApplication application(argv[0], !options->pdf.isEmpty());
    return runSheetTool(*options, QDate::currentDate());
}
