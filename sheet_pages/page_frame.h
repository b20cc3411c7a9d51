#pragma once

// The frame every section of a sheet is drawn in, in points on A4, and the heading and paragraph
// that sections are made of: for the sections drawn in files of their own (modes_section.*) as
// for sheet_page.cpp's.

#include "sheet_pages/page_canvas.h"
#include "sheet_pages/sheet_page.h"

#include <QColor>
#include <QString>

namespace page_frame {
inline constexpr double left = 48.0;
inline constexpr double right = a4InPoints.width() - 48.0;
inline constexpr double contentWidth = right - left;
inline constexpr double top = 40.0;
inline constexpr double footerRule = a4InPoints.height() - 40.0;
inline constexpr double contentBottom = footerRule - 8.0; // what a section may reach down to
} // namespace page_frame

// A section's heading across the page, ruled beneath it; returns where what follows starts.
double paintHeading(PageCanvas& canvas, double y, const QString& heading);

// A paragraph across the page, wrapped; returns where the next one starts.
double paintParagraph(PageCanvas& canvas, double y, TextSize size, bool bold, const QColor& colour,
    const QString& text);
