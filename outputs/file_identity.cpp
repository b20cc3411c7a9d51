/*
 * Works out a comparable identity for a path or for standard output by asking the system about the
 * file itself. A path is looked up as it stands; if it is missing, it is followed one link at a
 * time until something exists or a plain missing name is left, which is then identified through
 * its folder. Both platforms supply the same helpers, so the walk is written once. A lookup that
 * fails for a reason other than absence ends the walk with nothing.
 */
#include "outputs/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// How many links are followed before a loop of them is given up on, as the system would.
constexpr int linkDepth = 40;

#ifdef Q_OS_WIN

// The handle stays the caller's to close. A handle the system has no file information for gives
// nothing.
std::optional<FileIdentity> identityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    // Widened before the shift, since a 32-bit value cannot be shifted by 32: high 1 and low 5
    // make 0x100000005.
    return FileIdentity { information.dwVolumeSerialNumber,
        (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow, {} };
}

enum class Lookup { Found, Missing, Unknown };

// Opens the file or folder itself (a link is followed) without reading or sharing anything away.
Lookup identityOfExisting(const QString& path, std::optional<FileIdentity>& identity)
{
    // Access 0 asks only for the file's attributes, and FILE_FLAG_BACKUP_SEMANTICS is what lets a
    // folder be opened at all.
    const HANDLE handle
        = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? Lookup::Missing : Lookup::Unknown;
    }
    // May stay empty though the file was found; identityOfPath then returns nothing.
    identity = identityOfHandle(handle);
    CloseHandle(handle);
    return Lookup::Found;
}

// Names differ only in case on Windows' file systems as a rule.
QString comparableName(const QString& name)
{
    return name.toCaseFolded();
}

#else

std::optional<FileIdentity> identityOfStat(const struct stat& status)
{
    return FileIdentity { quint64(status.st_dev), quint64(status.st_ino), {} };
}

enum class Lookup { Found, Missing, Unknown };

Lookup identityOfExisting(const QString& path, std::optional<FileIdentity>& identity)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        identity = identityOfStat(status);
        return Lookup::Found;
    }
    // stat follows links, so a dangling one is Missing as well. A missing folder on the way also
    // gives ENOENT, and the folder's own lookup fails later.
    return errno == ENOENT ? Lookup::Missing : Lookup::Unknown;
}

QString comparableName(const QString& name)
{
    return name;
}

#endif

} // namespace

std::optional<FileIdentity> identityOfPath(const QString& path)
{
    QString target = path;
    // For a link a.pdf to a missing out/b.pdf, the first pass moves to the target and the second
    // returns the identity of out with the name b.pdf.
    for (int depth = 0; depth < linkDepth; ++depth) {
        std::optional<FileIdentity> identity;
        switch (identityOfExisting(target, identity)) {
        case Lookup::Found:
            return identity;
        case Lookup::Unknown:
            return std::nullopt;
        case Lookup::Missing:
            break;
        }
        // A dangling link names the file that writing through it creates.
        const QFileInfo info(target);
        if (info.isSymLink()) {
            target = info.symLinkTarget();
            continue;
        }
        std::optional<FileIdentity> folder;
        if (identityOfExisting(info.absolutePath(), folder) != Lookup::Found || !folder)
            return std::nullopt;
        // The name keeps a file to be created distinct from the folder itself, whose identity has
        // an empty name.
        folder->nameInFolder = comparableName(info.fileName());
        return folder;
    }
    return std::nullopt;
}

std::optional<FileIdentity> identityOfStandardOutput()
{
#ifdef Q_OS_WIN
    return identityOfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
#else
    struct stat status;
    // Fails when the descriptor is closed; a terminal or a pipe has a device and inode too and
    // does get an identity.
    if (::fstat(STDOUT_FILENO, &status) != 0)
        return std::nullopt;
    return identityOfStat(status);
#endif
}
