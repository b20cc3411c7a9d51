#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Which file a path names, by the file itself rather than by its name, so that a hard link, a
// symbolic link or another spelling of the path is the same file: the device and the inode, or on
// Windows the volume's serial number and the file's index. A file that is not there yet is named
// by its folder's identity and its name in that folder, so that two outputs that would create the
// same file are the same too.
struct FileIdentity {
    quint64 volume = 0;
    quint64 file = 0;
    QString nameInFolder; // empty for a file that is there

    bool operator==(const FileIdentity&) const = default;
};

// Follows symbolic links, a dangling one to the file it would create. Nothing when neither the
// file nor its folder can be looked at, or when it has no identity (a Windows device such as NUL).
std::optional<FileIdentity> identityOfPath(const QString& path);

// The file standard output writes to, where it is one that has an identity.
std::optional<FileIdentity> identityOfStandardOutput();
