#include "runtime/font_preload.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#ifdef ORVELAN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
std::thread startReadingConfiguration()
{
#ifdef ORVELAN_HAVE_FONTCONFIG
    // fontconfig keeps the first configuration that finishes loading, so even a toolkit that got
    // there first would only make this one redundant.
    return std::thread([] { FcInit(); });
#else
    return {};
#endif
}
} // namespace

FontPreload::FontPreload()
    : configuration_(startReadingConfiguration())
{
}

FontPreload::~FontPreload()
{
    finish();
}

void FontPreload::listFonts(std::vector<std::pair<QFont, QString>> texts)
{
#ifdef ORVELAN_HAVE_FONTCONFIG
    listing_ = std::thread([this, texts = std::move(texts)] {
        configuration_.join();
        QFontDatabase::families();
        // The font engines made here belong to this thread and go with it, but the fallback faces
        // they look up are kept for the whole process, and looking them up is the costly part.
        for (const auto& [font, text] : texts)
            QFontMetrics(font).horizontalAdvance(text);
    });
#else
    Q_UNUSED(texts);
#endif
}

void FontPreload::finish()
{
    if (listing_.joinable())
        listing_.join();
    if (configuration_.joinable())
        configuration_.join();
}
