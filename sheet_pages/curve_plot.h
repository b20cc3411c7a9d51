#pragma once

// The transmissibility curve on log–log axes: the amplifying band below λ = √2 shaded, η = 100 %
// and λ = √2 drawn, the operating point and the lowest-speed point marked and labelled.

#include "sheet_pages/page_canvas.h"
#include "sheet_pages/sheet_page.h"

// Draws the curve into `plot` (in points); axis labels go just outside it.
void paintCurve(PageCanvas& canvas, const TransmissibilityCurve& curve, const QRectF& plot);
