#pragma once

#include <QString>

// The system's own code for why a call failed: errno, and on Windows also GetLastError(), since
// Qt's files there go through the Win32 calls and the C runtime's descriptors through errno. Both
// are read at once, right after the call that failed, before anything else can overwrite them.
struct SystemError {
    int posix = 0;
    unsigned long windows = 0;
};

// Forgets the last error, so that a failure that sets none is not taken for an older one.
void clearSystemError();
SystemError lastSystemError();

enum class FileUse { Reading, Writing };

// Why a file could not be opened, read or written, in Chinese: from the system's error where the
// tool knows it, or from the file itself (a folder given as a file). Else Qt's own text, and
// "原因不明" when there is none. "No such file" means the file itself when reading, and its folder
// when writing, since an output that is not there yet is created.
QString causeOfFailure(
    const QString& path, SystemError error, FileUse use, const QString& qtText = QString());

// The text of a system error the tool knows, or an empty string.
QString causeText(SystemError error, FileUse use);
