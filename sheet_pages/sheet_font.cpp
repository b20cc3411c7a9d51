#include "sheet_pages/sheet_font.h"

#include <QFontDatabase>
#include <QResource>

namespace {
constexpr auto resourcePath = u":/sheet/fonts/wqy-microhei.ttc";
}

SheetFont::SheetFont()
    : id_(-1)
{
    // The system's fonts are read here, on the thread that makes the face, before any thread that
    // draws in it asks for a font: Qt reads them once, on whichever thread asks first, and where
    // it reads them from a folder (the offscreen platform on Windows) it matches the files' names
    // with regular expressions. A match leaves per-thread state behind, whose cleanup at a worker
    // thread's end left MinGW's lock of thread-local keys taken, so that the program hung as it
    // exited.
    static_cast<void>(QFontDatabase::families());
    // The resource is stored uncompressed, so the face is read in place rather than copied.
    const QResource resource(QString::fromUtf16(resourcePath));
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        id_ = QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                static_cast<qsizetype>(resource.size())));
    // The collection holds the proportional face first and its monospaced sibling second.
    const QStringList families
        = id_ >= 0 ? QFontDatabase::applicationFontFamilies(id_) : QStringList {};
    family_ = families.isEmpty() ? QStringLiteral("WenQuanYi Micro Hei") : families.first();
}

SheetFont::~SheetFont()
{
    if (id_ >= 0) {
        QFontDatabase::removeApplicationFont(id_);
        // Removing the face has Qt forget the system's fonts: they are read again here, for the
        // same reason as above, before a worker thread asks for a font.
        static_cast<void>(QFontDatabase::families());
    }
}

QFont SheetFont::font(double points, bool bold) const
{
    QFont font(family_);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
