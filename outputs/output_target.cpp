#include "outputs/output_target.h"

#include "outputs/error_causes.h"
#include "outputs/file_in_use.h"
#include "outputs/output_stream.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#ifdef Q_OS_WIN
#else
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

// A QSaveFile that keeps the system's error of its first failed write, which is lost by the time
// the write is found to have failed, when the file is flushed or committed.
class RecordingSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    std::optional<SystemError> failure;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        clearSystemError();
        const qint64 written = QSaveFile::writeData(data, size);
        if (written < 0 && !failure)
            failure = lastSystemError();
        return written;
    }
};

namespace {

const QString standardOutputName = u"-"_s;

#ifdef Q_OS_WIN
// Windows' devices are names in every folder: NUL, CON, and the ports; "\\.\" names a device or
// a named pipe directly.
bool isDevicePath(const QString& path)
{
    if (path.startsWith(u"\\\\.\\"_s) || path.startsWith(u"//./"_s))
        return true;
    // Its last part, found without a regular expression: an export opens its files on a thread of
    // its own (see significantDigits in sheet/worked_lines.cpp).
    QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    if (name.endsWith(u':'))
        name.chop(1);
    name = name.toUpper();
    if (name == u"NUL" || name == u"CON" || name == u"PRN" || name == u"AUX")
        return true;
    return name.size() == 4 && (name.startsWith(u"COM") || name.startsWith(u"LPT"))
        && name[3] >= u'1' && name[3] <= u'9';
}
#endif

// Whether a path is written as a stream: it is there (through any links) and is neither a regular
// file nor a folder. A folder is left to the file, whose opening fails and says so.
bool isStreamPath(const QString& path)
{
    if (path == standardOutputName)
        return true;
#ifdef Q_OS_WIN
    return isDevicePath(path);
#else
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)
        && !S_ISDIR(status.st_mode);
#endif
}

} // namespace

std::optional<QString> closedStandardOutput(const QStringList& outputs)
{
    if (!outputs.contains(standardOutputName))
        return std::nullopt;
    const auto fault = OutputStream::standardOutputFault();
    if (!fault)
        return std::nullopt;
    return u"标准输出: 无法写出："_s + causeOfFailure(standardOutputName, *fault, FileUse::Writing);
}

OutputTarget::OutputTarget(const QString& name)
    : name_(name)
    , streamed_(!name.isEmpty() && isStreamPath(name))
{
}

OutputTarget::~OutputTarget() = default;

QString OutputTarget::shownName() const
{
    return name_ == standardOutputName ? u"标准输出"_s : name_;
}

bool OutputTarget::open()
{
    if (streamed_) {
        SystemError failure;
        stream_ = name_ == standardOutputName ? OutputStream::standardOutput()
                                              : OutputStream::openPath(name_, failure);
        if (!stream_) {
            cause_ = causeOfFailure(name_, failure, FileUse::Writing);
            return false;
        }
        return true;
    }
    // A file another program keeps locked would fail only when put in place, after the whole
    // run: it is told at once.
    if (const auto locked = lockedByAnotherProgram(name_)) {
        cause_ = causeOfFailure(name_, *locked, FileUse::Writing);
        return false;
    }
    file_ = std::make_unique<RecordingSaveFile>(name_);
    clearSystemError();
    if (file_->open(QIODevice::WriteOnly))
        return true;
    cause_ = causeOfFailure(name_, lastSystemError(), FileUse::Writing, file_->errorString());
    return false;
}

QIODevice& OutputTarget::device()
{
    if (stream_)
        return *stream_;
    return *file_;
}

bool OutputTarget::finish(bool complete)
{
    if (stream_) {
        if (!stream_->finish()) {
            cause_ = causeOfFailure(
                name_, stream_->failure().value_or(SystemError {}), FileUse::Writing);
            return false;
        }
    } else {
        clearSystemError();
        if (!file_->flush() || file_->failure || file_->error() != QFileDevice::NoError) {
            const SystemError error = file_->failure.value_or(lastSystemError());
            cause_ = causeOfFailure(name_, error, FileUse::Writing, file_->errorString());
            return false;
        }
    }
    // The device took everything it was given, and the writer still did not get through.
    if (!complete)
        cause_ = u"没有写完整"_s;
    return complete;
}

bool OutputTarget::commit()
{
    if (!file_)
        return true;
    clearSystemError();
    if (file_->commit())
        return true;
    const SystemError error = file_->failure.value_or(lastSystemError());
    cause_ = causeOfFailure(name_, error, FileUse::Writing, file_->errorString());
    return false;
}

QString OutputTarget::errorLine() const
{
    return shownName() + u": 无法写出："_s + cause_;
}
