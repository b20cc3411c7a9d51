/*
 * Reads and writes whole files for the schedule window, tells whether two paths lead to one file,
 * and keeps the list of recent schedules in the settings file. Reading and writing hand a failure
 * back as text for the caller to show. Nothing is held between calls: the recent list is read from
 * the settings anew each time.
 */
#include "schedule_window/schedule_files.h"

#include "outputs/error_causes.h"
#include "outputs/file_identity.h"
#include "outputs/output_target.h"
#include "tables/input_file.h"
#include "window_sheet/catalogue_settings.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString recentKey = u"schedule/recent"_s;
constexpr qsizetype recentKept = 8;

} // namespace

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

std::variant<QByteArray, QString> readWholeFile(const QString& path)
{
    // A regular file only: a FIFO would keep the reading waiting for a writer.
    auto read = readInputFile(path, InputKinds::RegularOnly);
    if (auto* bytes = std::get_if<QByteArray>(&read))
        return std::move(*bytes);
    const InputFileFault& fault = std::get<InputFileFault>(read);
    // Only a failed open or read has a system error to explain; the other faults are worded from
    // the fault itself.
    const bool systemCause
        = fault.kind == InputFileFault::CannotOpen || fault.kind == InputFileFault::CannotRead;
    return shownPath(path) + u": 无法读取："_s
        + (systemCause ? causeOfFailure(
               path, { fault.posixError, fault.windowsError }, FileUse::Reading, fault.qtText)
                       : inputFileFaultText(fault));
}

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes)
{
    OutputTarget output(shownPath(path));
    if (!output.open())
        return output.errorLine();
    output.device().write(bytes);
    if (!output.finish() || !output.commit())
        return output.errorLine();
    return std::nullopt;
}

bool isSameFile(const QString& one, const QString& other)
{
    if (one.isEmpty() || other.isEmpty())
        return false;
    const auto first = identityOfPath(one);
    // Without the first test, two paths that both lack an identity would compare equal, as two
    // empty optionals do.
    return first && first == identityOfPath(other);
}

QStringList recentSchedules()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(recentKey).toStringList();
}

void rememberSchedule(const QString& path)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    QStringList recent = settings.value(recentKey).toStringList();
    // One spelling of the separators lets removeAll find an earlier entry, so a schedule opened
    // again moves to the front instead of appearing twice.
    const QString kept = QDir::fromNativeSeparators(path);
    recent.removeAll(kept);
    recent.prepend(kept);
    while (recent.size() > recentKept)
        recent.removeLast();
    settings.setValue(recentKey, recent);
}
