#include "tables/gb18030_conversion.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <climits>
#include <windows.h>

// Qt built without ICU converts only the Unicode encodings, so Windows' own converter does it here.
// Wine has no code page 54936 (GB18030); 936 (GBK) is its subset that Chinese Windows writes as its
// ANSI code page, so a GBK file still reads there. Both ways try the code pages in the same order,
// so that a text is encoded by the very code page that decoded it.
namespace {
constexpr UINT gb18030CodePage = 54936;
constexpr UINT gbkCodePage = 936;
} // namespace

std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    const int byteCount = static_cast<int>(bytes.size());
    for (const UINT codePage : { gb18030CodePage, gbkCodePage }) {
        const int length = MultiByteToWideChar(
            codePage, MB_ERR_INVALID_CHARS, bytes.data(), byteCount, nullptr, 0);
        if (length == 0) {
            if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION)
                return std::nullopt;
            continue; // the code page is not installed
        }
        QString text(length, Qt::Uninitialized);
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), byteCount,
            reinterpret_cast<wchar_t*>(text.data()), length);
        return text;
    }
    return std::nullopt;
}

std::optional<QByteArray> encodeGb18030(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    if (text.size() > INT_MAX || !text.isValidUtf16())
        return std::nullopt;
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    const int count = static_cast<int>(text.size());
    // Code page 54936 takes no default character and reports a character it cannot write as an
    // error; 936 writes a default one instead, unless asked to say that it did.
    int length = WideCharToMultiByte(
        gb18030CodePage, WC_ERR_INVALID_CHARS, characters, count, nullptr, 0, nullptr, nullptr);
    if (length > 0) {
        QByteArray bytes(length, Qt::Uninitialized);
        WideCharToMultiByte(gb18030CodePage, WC_ERR_INVALID_CHARS, characters, count, bytes.data(),
            length, nullptr, nullptr);
        return bytes;
    }
    if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION)
        return std::nullopt;
    BOOL usedDefault = FALSE;
    length = WideCharToMultiByte(
        gbkCodePage, WC_NO_BEST_FIT_CHARS, characters, count, nullptr, 0, nullptr, &usedDefault);
    if (length == 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, characters, count, bytes.data(), length,
        nullptr, nullptr);
    return bytes;
}

#else
#include <QStringDecoder>
#include <QStringEncoder>

// Qt converts GB18030 through ICU here.
std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> encodeGb18030(QStringView text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}
#endif
