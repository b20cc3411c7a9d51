#pragma once

// The plan of the springs under an inertia base, to scale: the layout's outline (the rectangle, or
// the outline around custom points), each support as a numbered circle with its load beside it,
// the centre of gravity and the centre of stiffness, the x and y axes through the origin, and the
// rectangle's dimensions Lx and Ly. Drawn for the sheet, on any paged device, in points.

#include "sheet_pages/page_canvas.h"
#include "supports/support_layout.h"
#include "supports/support_loads.h"

#include <QPointF>
#include <QRectF>

// Where a plan put the layout's frame on the page: one scale for x and y, with y up the page.
struct SupportPlanScale {
    QPointF origin; // where (0, 0) mm falls, in points from the paper's top-left corner
    double pointsPerMm = 0.0; // 0 when no plan was drawn, only why not
    QPointF toPage(double x, double y) const
    {
        return { origin.x() + x * pointsPerMm, origin.y() - y * pointsPerMm };
    }
};

// Draws the plan of `loads` (its supports and centres), laid out as `layout`, inside `area`:
// fitted with margins for the labels, and nothing outside it. A layout that could not be made,
// or supports that cannot be placed, draw only the reason, in the middle of the area. A status
// other than Valid is stated at the top of the plan; supports without a positive load are drawn
// in red.
SupportPlanScale paintSupportPlan(
    PageCanvas& canvas, const SupportLayout& layout, const SupportLoads& loads, const QRectF& area);
