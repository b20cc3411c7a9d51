#include "tables/schedule_text.h"

#include "tables/gb18030_conversion.h"

#include <QStringDecoder>

namespace {

// The byte order mark that tells the encoding is taken off before the bytes come here; a mark
// after it is a character of the text (U+FEFF), kept, so that the text has a character for every
// byte and is written back as the very bytes.
std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    return decodeStrictly(QStringConverter::Utf8, bytes);
}

// A line feed byte is never part of a multi-byte character in UTF-8 or GB18030, so each line
// decodes on its own. Where a file is neither, the first line that is neither is the fault; a file
// whose every line is one or the other mixes the two, and its first line that is not UTF-8 is
// where the mixing shows.
template <typename IsReadable> int firstLineThat(QByteArrayView bytes, IsReadable isReadable)
{
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!isReadable(bytes.sliced(start, end - start)))
            return line;
        start = end + 1;
    }
    return 0;
}

UndecodableLine faultOfUtf8(QByteArrayView bytes)
{
    return { firstLineThat(bytes, [](QByteArrayView line) { return decodeUtf8(line).has_value(); }),
        UndecodableLine::NotUtf8 };
}

UndecodableLine faultOfEither(QByteArrayView bytes)
{
    const int neither = firstLineThat(bytes, [](QByteArrayView line) {
        return decodeUtf8(line).has_value() || decodeGb18030(line).has_value();
    });
    if (neither > 0)
        return { neither, UndecodableLine::Neither };
    return { faultOfUtf8(bytes).line, UndecodableLine::Mixed };
}

// The first half of a surrogate pair that has no other half, or -1. Qt's UTF-16 decoder passes
// such a code unit through as it is.
qsizetype loneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

// Excel's "Unicode text" is UTF-16 with a byte order mark. Where it fails to decode (an odd byte
// at the end, a lone surrogate), the line of the first replacement character or lone surrogate
// is where.
std::optional<std::variant<ScheduleText, UndecodableLine>> decodeUtf16(QByteArrayView bytes)
{
    QStringConverter::Encoding encoding;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = QStringConverter::Utf16BE;
    else
        return std::nullopt;
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes.sliced(2));
    // A byte left over at the end is half a character, which the decoder drops without a word:
    // the file is not UTF-16 there, and would not be written back as it was.
    if (bytes.size() % 2 != 0)
        return UndecodableLine { 1 + static_cast<int>(text.count(u'\n')),
            UndecodableLine::NotUtf16 };
    const qsizetype lone = loneSurrogate(text);
    if (decoder.hasError() || lone >= 0) {
        const qsizetype replaced
            = decoder.hasError() ? text.indexOf(QChar::ReplacementCharacter) : qsizetype(-1);
        const qsizetype position = lone < 0 || (replaced >= 0 && replaced < lone) ? replaced : lone;
        return UndecodableLine { 1 + static_cast<int>(text.first(qMax(position, 0)).count(u'\n')),
            UndecodableLine::NotUtf16 };
    }
    return ScheduleText { text,
        encoding == QStringConverter::Utf16LE ? TextEncoding::Utf16LE : TextEncoding::Utf16BE };
}

} // namespace

std::variant<ScheduleText, UndecodableLine> decodeScheduleText(QByteArrayView bytes)
{
    if (auto decoded = decodeUtf16(bytes))
        return *decoded;

    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView content = bytes.sliced(3);
        if (auto text = decodeUtf8(content))
            return ScheduleText { *text, TextEncoding::Utf8WithBom };
        return faultOfUtf8(content);
    }
    if (auto text = decodeUtf8(bytes))
        return ScheduleText { *text, TextEncoding::Utf8 };
    if (auto text = decodeGb18030(bytes))
        return ScheduleText { *text, TextEncoding::Gb18030 };
    return faultOfEither(bytes);
}

QString undecodableMessage(UndecodableLine::Fault fault)
{
    switch (fault) {
    case UndecodableLine::Neither:
        break;
    case UndecodableLine::Mixed:
        return QStringLiteral("编码不一致：此行是 GB18030/GBK，别的行是 UTF-8");
    case UndecodableLine::NotUtf8:
        return QStringLiteral("无法识别的编码：不是 UTF-8");
    case UndecodableLine::NotUtf16:
        return QStringLiteral("无法识别的编码：文件标明是 UTF-16，此行不是");
    }
    return QStringLiteral("无法识别的编码：既不是 UTF-8，也不是 GB18030/GBK");
}
