#include "sheet_tool/tool_application.h"

#include "sheet_tool/command_line.h"

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

void startupMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg)
        return;
    QString cause = message.trimmed();
    cause.replace(u"\n\n"_s, u"\n"_s);
    std::fputs(
        ("orvelan-sheet: 无法启动 Qt 的 offscreen 平台：" + cause + u'\n').toUtf8().constData(),
        stderr);
    std::fflush(stderr);
    // Nothing has been written yet, and Qt is half-built: leave at once, without its abort and
    // without running destructors over it.
    std::_Exit(exitUnavailable);
}

#ifdef Q_OS_WIN
// The offscreen platform reads fonts from QT_QPA_FONTDIR alone on Windows; unless told otherwise
// it is given the system's own, where Qt would else look for a folder next to its libraries that a
// static build does not have.
void useSystemFonts()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        return;
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    qputenv("QT_QPA_FONTDIR",
        (QString::fromWCharArray(folder, int(length)) + u"\\Fonts"_s).toLocal8Bit());
}
#endif

} // namespace

ToolApplication::ToolApplication(char* programPath, bool draws)
    : argv_ { programPath, platformOption_.data(), platformName_.data(), nullptr }
{
    if (!draws) {
        argc_ = 1;
        application_ = std::make_unique<QCoreApplication>(argc_, argv_.data());
        QCoreApplication::setApplicationName(u"orvelan-sheet"_s);
        return;
    }
#ifdef Q_OS_WIN
    useSystemFonts();
#endif
    qInstallMessageHandler(startupMessage);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
    qInstallMessageHandler(nullptr);
    QCoreApplication::setApplicationName(u"orvelan-sheet"_s);
}
