#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class OutputStream;
class RecordingSaveFile;

// The error line when one of the outputs is "-" and standard output is closed. Checked first
// thing, before anything opens a file: such a file would be given standard output's descriptor,
// and the stream's bytes would go into it.
std::optional<QString> closedStandardOutput(const QStringList& outputs);

// One output of the tool as the command line names it, written the way its kind allows:
//  - a regular file, or a path that is not there yet, through a QSaveFile: it appears under its
//    name, whole, only when committed; a symbolic link is followed and its target replaced (a
//    dangling one's target created), the link itself left as it is;
//  - "-", standard output, and a path that is there but is no regular file (a device, a FIFO), as
//    a stream: written straight to, never replaced, and never to be taken back.
// Every step that fails leaves the message in errorLine(), "NAME: 无法写出：CAUSE".
class OutputTarget {
public:
    // Empty for an output that is not asked for.
    explicit OutputTarget(const QString& name);
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    bool isWanted() const { return !name_.isEmpty(); }
    bool isStream() const { return streamed_; }
    // The name in messages: the path as given, or 标准输出 for "-".
    QString shownName() const;

    bool open();
    // Open for writing, from open() until the target is committed or dropped.
    QIODevice& device();
    // Writes out what the device still holds; `complete` is whether the writer itself got through.
    // False when anything failed, now or before.
    bool finish(bool complete = true);
    // Puts a file in place under its name; a stream has nothing left to do.
    bool commit();

    QString errorLine() const;
    // Why the last step failed, in the system's words made Chinese: "磁盘已满", "文件夹不存在", ….
    QString errorCause() const { return cause_; }

private:
    QString name_;
    bool streamed_;
    std::unique_ptr<RecordingSaveFile> file_;
    std::unique_ptr<OutputStream> stream_;
    QString cause_;
};
