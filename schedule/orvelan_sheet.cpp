// orvelan-sheet: the calculation sheets of a whole pump schedule, from a CSV file to one PDF.

#include "schedule/command_line.h"
#include "schedule/sheet_tool.h"

#include <QDate>
#include <QGuiApplication>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The help and the error lines are written as UTF-8; a Chinese Windows console reads code page
    // 936 unless told otherwise.
    SetConsoleOutputCP(CP_UTF8);
#endif
    // A batch tool draws on no screen, so it needs no display: the offscreen platform has the
    // fonts, which is all a PDF needs. A platform chosen by the user still wins.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Starting the platform, Qt warns on stderr when XDG_RUNTIME_DIR is not set, as under cron,
    // sudo or CI. A batch tool's stderr is its report to the user, so what Qt says while starting
    // up is dropped; its later messages still show.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QGuiApplication::setApplicationName(QStringLiteral("orvelan-sheet"));

    const auto parsed = parseCommandLine(QGuiApplication::arguments().mid(1));
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return exitSuccess;
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        std::fputs(("orvelan-sheet: " + usage->message + "\n用 orvelan-sheet --help 查看用法。\n")
                       .toUtf8()
                       .constData(),
            stderr);
        return exitUsage;
    }
    return runSheetTool(std::get<SheetToolOptions>(parsed), QDate::currentDate());
}
