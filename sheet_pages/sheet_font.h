#pragma once

// The face every sheet is drawn in, shipped inside the program so that a sheet looks and reads the
// same everywhere. Its PDF text layer reads back as the very characters drawn, which is not true of
// every CJK face: some map their glyphs back to look-alike radicals.

#include <QFont>
#include <QString>

// Registers the face with the application while it lives and removes it afterwards. Registering
// costs a few milliseconds, so it happens when a sheet is first drawn, never at start-up.
class SheetFont {
public:
    SheetFont();
    ~SheetFont();
    SheetFont(const SheetFont&) = delete;
    SheetFont& operator=(const SheetFont&) = delete;

    // False when the face could not be registered; the sheet is then drawn in a fallback face.
    bool isLoaded() const { return id_ >= 0; }
    QString family() const { return family_; }

    // The face at a size in points; bold is synthesised, the face having one weight.
    QFont font(double points, bool bold = false) const;

private:
    int id_;
    QString family_;
};
