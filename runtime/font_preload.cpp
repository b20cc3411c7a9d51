#include "runtime/font_preload.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef ORVELAN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontPreload::FontPreload()
{
#ifdef ORVELAN_HAVE_FONTCONFIG
    // fontconfig keeps the first configuration that finishes loading, so even a toolkit that got
    // there first would only make this one redundant.
    configuration_ = std::thread([] { FcInit(); });
#endif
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
