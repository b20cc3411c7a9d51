#include "tables/gb18030_decoding.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <climits>
#include <windows.h>

// Qt built without ICU converts only the Unicode encodings, so Windows' own converter does it here.
// Wine has no code page 54936 (GB18030); 936 (GBK) is its subset that Chinese Windows writes as its
// ANSI code page, so a GBK file still reads there.
std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    const int byteCount = static_cast<int>(bytes.size());
    for (const UINT codePage : { 54936U, 936U }) {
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

#else
#include <QStringDecoder>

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
#endif
