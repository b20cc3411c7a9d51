#pragma once

#include <thread>

// Start-up spends most of its time on fonts before it can lay out a single caption: reading the
// system's font configuration, then listing the installed fonts into the toolkit's font database.
// Neither depends on the window, so this does both on a thread of its own while the main thread
// connects to the display and starts building the window. The toolkit's font database guards
// itself with a lock, so the first text layout on the main thread simply waits for the listing to
// finish; the fonts, and so every pixel, are the same as without it.
//
// Only where the toolkit reads its fonts through fontconfig; elsewhere this does nothing.
class FontPreload {
public:
    // Starts reading the font configuration. Construct before the application object.
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Lists the fonts into the toolkit's database once the configuration is read. Call once the
    // application object exists, which the font database needs.
    void listFonts();
    // Waits for the thread; call before the application object goes away.
    void finish();

private:
    std::thread configuration_;
    std::thread listing_;
};
