#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Decodes GB18030 (and so GBK and GB2312, its subsets), the encoding a Chinese spreadsheet saves a
// CSV file in by default. Empty when the bytes are not valid GB18030 or the platform has no
// converter for it.
std::optional<QString> decodeGb18030(QByteArrayView bytes);
