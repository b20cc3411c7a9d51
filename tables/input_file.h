#pragma once

// The bytes of an input file, a schedule or a catalogue, read with a bound: a device that never
// ends (/dev/zero) or a file far larger than any table a spreadsheet saves is refused once the
// bound is passed, rather than read until memory runs out. Where the caller asks for a regular file
// only (the window, which must never wait on a FIFO that has no writer), anything else is refused
// before it is opened for reading.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <variant>

// 256 MiB: a spreadsheet's sheet holds 1,048,576 rows, and a full one of pump sets or spring
// models saved as CSV takes well under a tenth of this.
inline constexpr qint64 largestInputFile = qint64(256) << 20;

enum class InputKinds {
    Any, // a regular file, a device, a FIFO or standard input's file: whatever can be read
    RegularOnly, // a regular file; a device, FIFO or folder is refused unopened
};

struct InputFileFault {
    enum Kind {
        CannotOpen,
        CannotRead,
        TooLarge, // more bytes than the bound, or a device that goes on past it
        NotRegular, // a device, a FIFO or a socket, where a regular file was asked for
        Folder, // a folder, where a regular file was asked for
    } kind;
    QString qtText; // Qt's own explanation, for CannotOpen and CannotRead
    // The system's codes right after the call that failed, for a caller that words them itself:
    // errno, and GetLastError() on Windows.
    int posixError = 0;
    unsigned long windowsError = 0;
};

std::variant<QByteArray, InputFileFault> readInputFile(
    const QString& path, InputKinds kinds = InputKinds::Any, qint64 limit = largestInputFile);

// Why the file was not read, in Chinese, for "FILE: 无法读取：…"; Qt's own words where it cannot
// be opened or read.
QString inputFileFaultText(const InputFileFault& fault, qint64 limit = largestInputFile);
