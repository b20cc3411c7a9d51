#pragma once

// The side and end elevations of a pump set on its inertia base and springs, to scale: the base
// and the pump set as the blocks the modes take them for, the springs under the base's bearing
// plane (z = 0) down to the floor, and the combined centre of gravity G. Drawn for the sheet, on
// any paged device, in points, one scale for both views.

#include "sheet/sheet_modes.h"
#include "sheet_pages/page_canvas.h"

#include <QRectF>

// Where an elevation put its frame on the page: the horizontal coordinate (x or y, mm) to the
// right, z (mm) up the page.
struct ElevationScale {
    QPointF origin; // where (0, 0) mm falls, in points from the paper's top-left corner
    double pointsPerMm = 0.0;
    QPointF toPage(double across, double z) const
    {
        return { origin.x() + across * pointsPerMm, origin.y() - z * pointsPerMm };
    }
};

struct ElevationScales {
    ElevationScale side; // x–z, looking along y
    ElevationScale end; // y–z, looking along x
};

// Draws the side elevation above the end one inside `area`, with nothing outside it. The body and
// springs are those the modes were found for; a spring's height is its height under load where
// H is known, else a nominal one, which the drawing says.
ElevationScales paintRigidBodyElevations(
    PageCanvas& canvas, const SheetModes& modes, const QRectF& area);
