#pragma once

// The schedule window's files: a schedule's bytes read, a file written whole or not at all (with
// the system's cause of a failure in the batch tool's words), the files opened last.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// A regular file's bytes, within the bound on an input's size, or why they cannot be read:
// "FILE: 无法读取：文件不存在", in the batch tool's words.
std::variant<QByteArray, QString> readWholeFile(const QString& path);

// Writes bytes to a file through a temporary file beside it, put in place only once whole, so
// that a failure leaves the file as it was; a file another program keeps locked is not touched.
// The error, as "FILE: 无法写出：CAUSE".
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);

// Whether two paths are one file, by the file itself (a link, another spelling).
bool isSameFile(const QString& one, const QString& other);

// The schedules opened last, latest first, from the INI file the catalogue is remembered in.
QStringList recentSchedules();
void rememberSchedule(const QString& path);

// How a message and the window's title name a file: the path with the system's separators.
QString shownPath(const QString& path);
