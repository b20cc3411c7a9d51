#pragma once

#include "outputs/error_causes.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>

// An output written straight to where it goes: standard output, a device, a FIFO. It is neither
// created nor truncated nor replaced, and what has gone out cannot be taken back. Writes are
// gathered into blocks; the first failure is kept, with the system's error, for the message, and
// every write after it fails at once.
class OutputStream : public QIODevice {
public:
    // Opens an existing path for writing. Nothing, and the error in failure, when it cannot.
    static std::unique_ptr<OutputStream> openPath(const QString& path, SystemError& failure);
    // Standard output, in binary mode on Windows, where the C runtime would else turn every line
    // feed of a PDF into CR LF.
    static std::unique_ptr<OutputStream> standardOutput();
    // Why standard output cannot be written to at all (it is closed), or nothing.
    static std::optional<SystemError> standardOutputFault();
    ~OutputStream() override;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    bool isSequential() const override { return true; }
    // Writes out what is gathered and, for a path it opened, closes it. False when any write
    // failed, now or before.
    bool finish();
    std::optional<SystemError> failure() const { return failure_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    OutputStream(int descriptor, bool owned);
    bool writeOut(const char* data, qint64 size);

    int descriptor_;
    bool owned_; // opened here, so closed here; standard output is left open
    QByteArray pending_;
    std::optional<SystemError> failure_;
};
