/*
 * Keeps one path under one key of an INI file, whose place is looked up afresh at each read and
 * write.
 */
#include "window_sheet/catalogue_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString fileName = u"orvelan.ini"_s;
const QString catalogueKey = u"selection/catalogue"_s;

} // namespace

QString settingsFilePath()
{
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (QFileInfo(beside).isFile())
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(fileName);
}

std::optional<QString> rememberedCatalogue()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    const QString path = settings.value(catalogueKey).toString();
    // A missing key and an empty value both count as nothing remembered.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool rememberCatalogue(const QString& path)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(catalogueKey, QDir::fromNativeSeparators(path));
    // Writes at once; otherwise the write would be put off and status could not yet report its
    // failure.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
