#include "app/layout.h"
#include "runtime/runtime.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cfenv>

namespace {
// The icon in every size drawn for it, so that no size is scaled from another.
QIcon applicationIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}
} // namespace

int main(int argc, char* argv[])
{
    // Round to nearest with every exception masked: a division by zero must show as ∞ and 0/0 as
    // NaN in the result fields, never stop the program.
    std::fesetenv(FE_DFL_ENV);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvelan"));
    QApplication::setApplicationVersion(QStringLiteral(ORVELAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVELAN_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    loadStartWindow(mainWindow);
    runMessageLoop(0);
    return endProgram(); // the application and with it the toolkit are released as main returns
}
