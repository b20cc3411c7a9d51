#include "outputs/file_in_use.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>

std::optional<SystemError> lockedByAnotherProgram(const QString& path)
{
    // Asked for writing, and sharing everything, so that only a holder that denies writing
    // stands in the way; nothing is written.
    const HANDLE handle
        = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
            GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return std::nullopt;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return SystemError { 0, error };
    return std::nullopt;
}

#else

std::optional<SystemError> lockedByAnotherProgram(const QString&)
{
    return std::nullopt;
}

#endif
