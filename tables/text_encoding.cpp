/*
 * Converts whole texts to and from the bytes of a table file, strictly: both directions give
 * nothing rather than a text or bytes with replacement characters in them. GB18030 goes to its own
 * converter and the Unicode encodings to Qt's. Byte order marks stay apart, so a caller adds or
 * strips the one byteOrderMark gives.
 */
#include "tables/text_encoding.h"

#include "tables/gb18030_conversion.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// Both UTF-8 kinds fall to the default. So would Gb18030, which is why callers must branch off
// before asking.
QStringConverter::Encoding unicodeEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

} // namespace

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    case TextEncoding::Utf8:
    case TextEncoding::Gb18030:
        break;
    }
    return {};
}

std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Gb18030)
        return encodeGb18030(text);
    // Qt's encoders write a lone surrogate as a replacement character without a word.
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder(unicodeEncoding(encoding), QStringConverter::Flag::Stateless);
    // encode() returns a lazy proxy: storing it as a QByteArray runs the conversion, without which
    // hasError() below would have nothing to report.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

std::optional<QString> decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Gb18030)
        return decodeGb18030(bytes);
    // Stateless and without a byte order mark's special treatment: a mark in the bytes is a
    // character like any other here.
    QStringDecoder decoder(unicodeEncoding(encoding),
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // As in encodeText, naming the type QString makes the decoding happen before hasError() is
    // asked.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        return u"UTF-8"_s;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return u"UTF-16"_s;
    case TextEncoding::Gb18030:
        break;
    }
    return u"GB18030"_s;
}
