#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTranslator>

namespace {
// The icon in every size drawn for it, so that the window system never scales one size from
// another.
QIcon applicationIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}
} // namespace

void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Orvelan"));
    QApplication::setApplicationVersion(QStringLiteral(ORVELAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVELAN_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    // The window speaks Chinese; so should the toolkit's own texts in it: an edit box's menu, the
    // print and file dialogs of the calculation sheet.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm")))
        QCoreApplication::installTranslator(translator);
}
