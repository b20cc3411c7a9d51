#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// GB18030 (and so GBK and GB2312, its subsets), the encoding a Chinese spreadsheet saves a CSV
// file in by default, both ways, through the same converter: Qt's ICU on Linux, Windows' own on
// Windows, so that what was decoded encodes back to the bytes it came from.

// Empty when the bytes are not valid GB18030 or the platform has no converter for it.
std::optional<QString> decodeGb18030(QByteArrayView bytes);

// Empty when a character has no bytes in the converter's encoding (on Windows without code page
// 54936, only GBK's characters have) or the text is not valid UTF-16.
std::optional<QByteArray> encodeGb18030(QStringView text);
