#include "schedule/schedule_text.h"

#include "schedule/gb18030_decoding.h"

#include <QStringDecoder>

namespace {

std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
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
// decodes on its own and the first one that fails is where the file is unreadable.
template <typename Decode> int firstUndecodableLine(QByteArrayView bytes, Decode decode)
{
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!decode(bytes.sliced(start, end - start)))
            return line;
        start = end + 1;
    }
    return 1; // every line decodes alone, so the platform has no converter at all
}

// Excel's "Unicode text" is UTF-16 with a byte order mark. Where it fails to decode (a lone
// surrogate), the line of the first replacement character is where.
std::optional<std::variant<ScheduleText, UndecodableLine>> decodeUtf16(QByteArrayView bytes)
{
    QStringConverter::Encoding encoding;
    if (bytes.startsWith("\xFF\xFE"))
        encoding = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = QStringConverter::Utf16BE;
    else
        return std::nullopt;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes.sliced(2));
    if (decoder.hasError()) {
        const qsizetype position = text.indexOf(QChar::ReplacementCharacter);
        return UndecodableLine { 1 + static_cast<int>(text.first(qMax(position, 0)).count(u'\n')) };
    }
    return ScheduleText { text, QStringLiteral("UTF-16") };
}

} // namespace

std::variant<ScheduleText, UndecodableLine> decodeScheduleText(QByteArrayView bytes)
{
    if (auto decoded = decodeUtf16(bytes))
        return *decoded;

    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView content = bytes.sliced(3);
        if (auto text = decodeUtf8(content))
            return ScheduleText { *text, QStringLiteral("UTF-8") };
        return UndecodableLine { firstUndecodableLine(content, decodeUtf8) };
    }
    if (auto text = decodeUtf8(bytes))
        return ScheduleText { *text, QStringLiteral("UTF-8") };
    if (auto text = decodeGb18030(bytes))
        return ScheduleText { *text, QStringLiteral("GB18030") };
    return UndecodableLine { firstUndecodableLine(bytes, decodeGb18030) };
}
