#include "runtime/font_preload.h"

#include <QFontDatabase>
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

void FontPreload::listFonts()
{
#ifdef ORVELAN_HAVE_FONTCONFIG
    listing_ = std::thread([this] {
        configuration_.join();
        QFontDatabase::families();
    });
#endif
}

void FontPreload::finish()
{
    if (listing_.joinable())
        listing_.join();
    if (configuration_.joinable())
        configuration_.join();
}
