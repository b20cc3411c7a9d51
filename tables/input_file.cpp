#include "tables/input_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Read in blocks, so that a device without an end is stopped at the bound.
constexpr qint64 blockSize = qint64(1) << 20;

void clearSystemErrors()
{
    errno = 0;
#ifdef Q_OS_WIN
    SetLastError(ERROR_SUCCESS);
#endif
}

// The fault with the system's codes as the failed call left them, and Qt's words: the file's own
// where Qt made the call, else the system's for errno.
InputFileFault faultOf(InputFileFault::Kind kind, const QFile& file)
{
    InputFileFault fault { kind, {} };
    fault.posixError = errno;
#ifdef Q_OS_WIN
    fault.windowsError = GetLastError();
#endif
    if (file.error() != QFileDevice::NoError)
        fault.qtText = file.errorString();
    else if (fault.posixError != 0)
        fault.qtText = qt_error_string(fault.posixError);
    return fault;
}

#ifdef Q_OS_WIN
// No FIFO blocks an open on Windows; a device or a pipe's name is refused by what it is.
std::optional<InputFileFault::Kind> openRegular(QFile& file)
{
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return InputFileFault::Folder;
    if (info.exists() && !info.isFile())
        return InputFileFault::NotRegular;
    if (!file.open(QIODevice::ReadOnly))
        return InputFileFault::CannotOpen;
    return std::nullopt;
}
#else
std::optional<InputFileFault::Kind> kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return InputFileFault::Folder;
    if (!S_ISREG(mode))
        return InputFileFault::NotRegular;
    return std::nullopt;
}

// Looked at before it is opened, and opened without waiting (a FIFO's open would wait for a
// writer), then looked at again through what was opened, in case the name was given to something
// else in between.
std::optional<InputFileFault::Kind> openRegular(QFile& file)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat before { };
    if (::stat(name.constData(), &before) == 0) {
        if (const auto refused = kindOf(before.st_mode))
            return refused;
    }
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return InputFileFault::CannotOpen;
    struct stat opened { };
    std::optional<InputFileFault::Kind> refused;
    if (::fstat(descriptor, &opened) != 0)
        refused = InputFileFault::CannotOpen;
    else
        refused = kindOf(opened.st_mode);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (!refused && (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0))
        refused = InputFileFault::CannotOpen;
    if (refused || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return refused.value_or(InputFileFault::CannotOpen);
    }
    return std::nullopt;
}
#endif

} // namespace

std::variant<QByteArray, InputFileFault> readInputFile(
    const QString& path, InputKinds kinds, qint64 limit)
{
    QFile file(path);
    clearSystemErrors();
    if (kinds == InputKinds::RegularOnly) {
        if (const auto refused = openRegular(file))
            return faultOf(*refused, file);
    } else if (!file.open(QIODevice::ReadOnly)) {
        return faultOf(InputFileFault::CannotOpen, file);
    }

    QByteArray bytes;
    if (!file.isSequential()) {
        if (file.size() > limit)
            return InputFileFault { InputFileFault::TooLarge, {} };
        bytes.reserve(file.size());
    }
    while (true) {
        const qint64 wanted = qMin(blockSize, limit + 1 - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + wanted);
        clearSystemErrors();
        const qint64 read = file.read(bytes.data() + at, wanted);
        if (read < 0)
            return faultOf(InputFileFault::CannotRead, file);
        bytes.resize(at + read);
        if (bytes.size() > limit)
            return InputFileFault { InputFileFault::TooLarge, {} };
        if (read == 0)
            break;
    }
    return bytes;
}

QString inputFileFaultText(const InputFileFault& fault, qint64 limit)
{
    switch (fault.kind) {
    case InputFileFault::TooLarge:
        return u"超过可读取的上限 %1 MiB"_s.arg(limit >> 20);
    case InputFileFault::NotRegular:
        return u"不是普通文件（设备、管道或套接字），不读取"_s;
    case InputFileFault::Folder:
        return u"是文件夹，不是文件"_s;
    case InputFileFault::CannotOpen:
    case InputFileFault::CannotRead:
        break;
    }
    return fault.qtText.isEmpty() ? u"原因不明"_s : fault.qtText;
}
