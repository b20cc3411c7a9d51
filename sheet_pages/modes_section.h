#pragma once

// The section 刚体振动（六自由度） of a sheet: the rigid body's data and the model's assumptions,
// the combined centre of gravity, the mass and the moments of inertia, the six modes in a table
// (frequency, motions with their shares, λi at n and nmin, ηi, verdict) with the side and end
// elevations to scale beside it, and the lowest λi with its mode; or, without the modes, why not.

#include "sheet/sheet_modes.h"
#include "sheet_pages/page_canvas.h"

#include <QString>

// Draws the section from y down under its heading; returns where the next section starts.
double paintModesSection(
    PageCanvas& canvas, double y, const SheetModes& modes, const QString& heading);
