/*
 * Sends bytes to an already open descriptor through QIODevice's interface. Writes collect in
 * pending_ and go out once a block is full; finish() sends the rest and must be called before the
 * stream is destroyed, or that rest is dropped. The first error is stored in failure_, which stops
 * later writes and decides what finish() returns.
 */
#include "outputs/output_stream.h"

#include <QFile>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// A pipe holds 64 KiB on Linux; blocks of that size keep the system calls few.
constexpr qsizetype blockSize = qsizetype(64) * 1024;

} // namespace

std::unique_ptr<OutputStream> OutputStream::openPath(const QString& path, SystemError& failure)
{
    clearSystemError();
#ifdef Q_OS_WIN
    const int descriptor
        = _wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_WRONLY | _O_BINARY);
#else
    // A FIFO's open waits for its reader, as a shell's redirection does.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
#endif
    if (descriptor < 0) {
        failure = lastSystemError();
        return nullptr;
    }
    return std::unique_ptr<OutputStream>(new OutputStream(descriptor, true));
}

std::unique_ptr<OutputStream> OutputStream::standardOutput()
{
    // The stream bypasses stdio, so text still in stdio's buffer has to go out first to keep its
    // place.
    std::fflush(stdout);
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
    return std::unique_ptr<OutputStream>(new OutputStream(_fileno(stdout), false));
#else
    return std::unique_ptr<OutputStream>(new OutputStream(STDOUT_FILENO, false));
#endif
}

std::optional<SystemError> OutputStream::standardOutputFault()
{
#ifdef Q_OS_WIN
    if (_fileno(stdout) < 0 || _get_osfhandle(_fileno(stdout)) == -1)
        return SystemError { EBADF, 0 };
#else
    clearSystemError();
    // Asking for the flags writes nothing and fails when the descriptor is closed.
    if (::fcntl(STDOUT_FILENO, F_GETFL) == -1)
        return lastSystemError();
#endif
    return std::nullopt;
}

OutputStream::OutputStream(int descriptor, bool owned)
    : descriptor_(descriptor)
    , owned_(owned)
{
    // The descriptor is open already; this only sets the device's mode. Unbuffered, as pending_
    // does the gathering.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

OutputStream::~OutputStream()
{
    // finish() sets the descriptor to -1, so it is not closed a second time here.
    if (owned_ && descriptor_ >= 0) {
#ifdef Q_OS_WIN
        _close(descriptor_);
#else
        ::close(descriptor_);
#endif
    }
}

qint64 OutputStream::readData(char*, qint64)
{
    return -1;
}

qint64 OutputStream::writeData(const char* data, qint64 size)
{
    if (failure_)
        return -1;
    // Success here means taken, not yet written: an error may show only in a later write or in
    // finish(). After 60,000 bytes, another 10,000 pass the 65,536 limit and all 70,000 go out
    // together.
    pending_.append(data, size);
    if (pending_.size() >= blockSize) {
        const bool written = writeOut(pending_.constData(), pending_.size());
        pending_.clear();
        if (!written)
            return -1;
    }
    return size;
}

bool OutputStream::writeOut(const char* data, qint64 size)
{
    while (size > 0 && !failure_) {
        clearSystemError();
#ifdef Q_OS_WIN
        const int chunk = static_cast<int>(qMin<qint64>(size, blockSize));
        const qint64 written = _write(descriptor_, data, static_cast<unsigned>(chunk));
#else
        const qint64 written = ::write(descriptor_, data, static_cast<size_t>(size));
        // Standard output may have been left non-blocking by whoever started the tool.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits without a time limit until the descriptor is ready or in error, then tries the
            // same bytes again rather than spinning.
            pollfd ready { descriptor_, POLLOUT, 0 };
            ::poll(&ready, 1, -1);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
#endif
        // Zero counts as a failure too, since retrying a write that makes no progress could loop
        // forever.
        if (written <= 0) {
            failure_ = lastSystemError();
            break;
        }
        // A write may take only part: if 4,096 of 65,536 bytes go out, the next pass starts there
        // with 61,440 left.
        data += written;
        size -= written;
    }
    return !failure_;
}

bool OutputStream::finish()
{
    if (!failure_ && !pending_.isEmpty())
        writeOut(pending_.constData(), pending_.size());
    pending_.clear();
    if (owned_ && descriptor_ >= 0) {
        clearSystemError();
#ifdef Q_OS_WIN
        const int closed = _close(descriptor_);
#else
        const int closed = ::close(descriptor_);
#endif
        // Closing can be the first to report a failed write, so its error counts, but it does not
        // replace an earlier one.
        if (closed != 0 && !failure_)
            failure_ = lastSystemError();
        // Makes a second finish() harmless: nothing is pending or open, and it returns the same
        // result.
        descriptor_ = -1;
    }
    return !failure_;
}
