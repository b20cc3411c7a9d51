#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// The encodings a spreadsheet saves a table file in, and the converters for each, so that a file
// read in one can be written back in the same.
enum class TextEncoding {
    Utf8,
    Utf8WithBom,
    Utf16LE, // with a byte order mark, as a spreadsheet's "Unicode text"
    Utf16BE,
    Gb18030, // GBK and GB2312 too, which it contains
};

// The bytes at the start of a file in the encoding: its byte order mark, or none.
QByteArrayView byteOrderMark(TextEncoding encoding);

// The text's bytes, without a byte order mark; empty when a character has none in the encoding
// (on Windows where only GBK is at hand) or the text is not valid UTF-16.
std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding);

// The bytes' text, strictly: empty when they are not valid in the encoding. No byte order mark is
// taken off.
std::optional<QString> decodeText(QByteArrayView bytes, TextEncoding encoding);

// How a message names it: "UTF-8", "UTF-16", "GB18030".
QString encodingName(TextEncoding encoding);
