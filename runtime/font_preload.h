#pragma once

#include <QFont>
#include <QString>
#include <thread>
#include <utility>
#include <vector>

// Start-up spends most of its time on fonts before it can lay out a single caption: reading the
// system's font configuration, listing the installed fonts into the toolkit's font database, and
// for each font and script, looking up the faces to fall back on for characters the first face
// lacks. None of it depends on the window, so this does it on a thread of its own while the main
// thread connects to the display and starts building the window. The toolkit's font database
// guards itself with a lock, so a text layout on the main thread waits for what is under way; the
// fonts, and so every pixel, are the same as without it.
//
// Only where the toolkit reads its fonts through fontconfig; elsewhere this does nothing.
class FontPreload {
public:
    // Starts reading the font configuration. Construct before the application object.
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Once the configuration is read, lists the fonts into the toolkit's database and measures
    // each text in its font (textsByFont), which looks up every fallback face those texts need.
    // Call once the application object exists, which the font database needs.
    void listFonts(std::vector<std::pair<QFont, QString>> texts);
    // Waits for the thread; call before the application object goes away.
    void finish();

private:
    std::thread configuration_;
    std::thread listing_;
};
