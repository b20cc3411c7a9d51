#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTranslator>

namespace {
// The icon in every size drawn for it, so that the window system never scales one size from
// another. The files are read as the PNGs they are: left to guess the format from the contents, the
// toolkit would load every image-format plugin it has (GIF, ICO, JPEG) to ask each one, before the
// window could be shown.
QIcon applicationIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files)) {
        QImageReader reader(file.filePath(), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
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
