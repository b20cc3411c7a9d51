/*
 * Turns the error codes a failed call leaves behind into a short Chinese cause for a message. A
 * caller clears the codes, makes its call and takes a copy of them straight after. The copy is
 * then translated, on Windows the Win32 code before errno, by one switch for each set of codes. An
 * empty string means a code is not listed, and the search moves on to the next source, ending in
 * Qt's text or a fixed phrase.
 */
#include "outputs/error_causes.h"

#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString causeOfErrno(int error, FileUse use)
{
    switch (error) {
    case ENOSPC:
        return u"磁盘已满"_s;
#ifdef EDQUOT
    case EDQUOT:
        return u"超出磁盘配额"_s;
#endif
    case EACCES:
    case EPERM:
        return u"没有权限"_s;
    case EROFS:
        return u"文件系统是只读的"_s;
    case ENOENT:
        return use == FileUse::Reading ? u"文件不存在"_s : u"文件夹不存在"_s;
    case ENOTDIR:
        return u"路径中有一级不是文件夹"_s;
    case EISDIR:
        return u"是文件夹，不是文件"_s;
    case EPIPE:
        return u"读取的一端已关闭"_s;
    case EFBIG:
        return u"文件太大"_s;
    case ENAMETOOLONG:
        return u"文件名太长"_s;
#ifdef ELOOP
    case ELOOP:
        return u"符号链接的层数太多"_s;
#endif
    case EIO:
        return u"设备读写出错"_s;
    case ENXIO:
    case ENODEV:
        return u"设备不存在，或不能写入"_s;
    case EBADF:
        return u"没有打开"_s;
    case EMFILE:
    case ENFILE:
        return u"打开的文件太多"_s;
    case EBUSY:
        return u"设备正忙"_s;
    default:
        // Zero lands here too, so a cleared errno gives no text and the caller goes on to its next
        // source.
        return {};
    }
}

#ifdef Q_OS_WIN
QString causeOfWindowsError(unsigned long error, FileUse use)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return u"磁盘已满"_s;
    case ERROR_ACCESS_DENIED:
        return u"没有权限"_s;
    // An open PDF is locked by many readers on Windows: its replacement is refused.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return u"文件正被其他程序使用"_s;
    case ERROR_WRITE_PROTECT:
        return u"磁盘写保护，是只读的"_s;
    case ERROR_FILE_NOT_FOUND:
        return use == FileUse::Reading ? u"文件不存在"_s : u"文件夹不存在"_s;
    // Windows tells a missing folder on the way from a missing last part, so the use does not
    // matter here.
    case ERROR_PATH_NOT_FOUND:
        return u"文件夹不存在"_s;
    case ERROR_DIRECTORY:
        return u"路径中有一级不是文件夹"_s;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return u"读取的一端已关闭"_s;
    case ERROR_FILENAME_EXCED_RANGE:
        return u"文件名太长"_s;
    case ERROR_INVALID_NAME:
        return u"文件名不合法"_s;
    case ERROR_TOO_MANY_OPEN_FILES:
        return u"打开的文件太多"_s;
    default:
        return {};
    }
}
#endif

} // namespace

// Both codes belong to the calling thread: clear, call and read must happen on the same one.
void clearSystemError()
{
    errno = 0;
#ifdef Q_OS_WIN
    SetLastError(ERROR_SUCCESS);
#endif
}

SystemError lastSystemError()
{
    SystemError error;
    error.posix = errno;
#ifdef Q_OS_WIN
    error.windows = GetLastError();
#endif
    return error;
}

QString causeText(SystemError error, FileUse use)
{
#ifdef Q_OS_WIN
    // An unlisted or zero Win32 code falls through to errno: { EBADF, 0 } finds nothing here and
    // gets its text from causeOfErrno.
    if (QString text = causeOfWindowsError(error.windows, use); !text.isEmpty())
        return text;
#endif
    return causeOfErrno(error.posix, use);
}

// The folder test comes first and so wins over whatever error was passed in. "-" is left out of it
// because it stands for standard output, not for a path.
QString causeOfFailure(const QString& path, SystemError error, FileUse use, const QString& qtText)
{
    // Qt refuses a folder itself, with no system error to go by.
    if (!path.isEmpty() && path != u"-" && QFileInfo(path).isDir())
        return causeOfErrno(EISDIR, use);
    if (QString text = causeText(error, use); !text.isEmpty())
        return text;
    return qtText.isEmpty() ? u"原因不明"_s : qtText;
}
