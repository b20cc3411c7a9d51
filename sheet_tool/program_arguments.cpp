/*
 * Gathers the arguments after the program's name into a list, by one of two paths chosen at
 * compile time.
 */
#include "sheet_tool/program_arguments.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h> // with CommandLineToArgvW, from shellapi.h
#endif

QStringList programArguments(int argc, char* argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    // The strings are copied by now, so the system's array can go.
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
#endif
    return arguments;
}
