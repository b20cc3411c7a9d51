#pragma once

// Where the window remembers the last spring catalogue the engineer opened: an INI file, never the
// registry. The portable zip carries an orvelan.ini beside orvelan.exe, and where the program finds
// one beside itself it keeps its settings there, so that a copy on a USB stick takes them along and
// writes nothing elsewhere. Anywhere else (the installer's C:\Program Files\Orvelan, /usr/bin) it
// is the user's own: orvelan.ini in the application's folder of the user's configuration
// (%LOCALAPPDATA%\Orvelan on Windows, ~/.config/Orvelan on Linux), which is the only file an
// uninstaller leaves behind.

#include <QString>
#include <optional>

// The INI file in use, whether or not it exists yet.
QString settingsFilePath();

// The catalogue opened last, as its path; nothing before one was ever opened.
std::optional<QString> rememberedCatalogue();

// Remembers path as the catalogue opened last; false when the INI file cannot be written.
bool rememberCatalogue(const QString& path);
