#pragma once

// Where the springs under an inertia base stand, in plan: x along the base's length and y across
// it, in mm. No Qt: the sheet, the preview and the batch tool all read the same layout.
//
// A rectangular layout puts N ÷ 2 supports on each of the two sides parallel to x, at
// y = −Ly/2 and y = +Ly/2, equally spaced from x = −Lx/2 to x = +Lx/2, with the origin at the
// rectangle's centre: 4 are the corners, 6 the corners and the middle of each side, 8 four a side.
// They are numbered as the sheet prints them:
//   1 … N/2       along y = −Ly/2, from x = −Lx/2 to x = +Lx/2;
//   N/2 + 1 … N   along y = +Ly/2, again from x = −Lx/2 to x = +Lx/2.
// A custom layout is the user's own list of points in the user's own frame (not re-centred),
// numbered in the order given.

#include <span>
#include <vector>

struct SupportPoint {
    double x; // mm
    double y; // mm
};

// Why a layout cannot be made; the sheet words it (sheet/sheet_supports.h).
enum class LayoutProblem {
    None,
    CountNotWhole, // N is not a whole number (NaN and ±∞ included)
    CountBelowFour, // a rectangle needs at least its four corners
    CountOdd, // a rectangle has as many supports on one side as on the other
    CountTooLarge, // more than maxSupportCount
    SideNotPositive, // Lx or Ly is zero, negative, NaN or ±∞
    CountMismatch, // a custom list holds a different number of points than N
};

// More springs than any inertia base carries; a count typed or read beyond it is refused rather
// than laid out point by point.
inline constexpr int maxSupportCount = 1000;

struct SupportLayout {
    LayoutProblem problem = LayoutProblem::None;
    std::vector<SupportPoint> points; // numbered from 1 in this order; empty when problem is set
    bool rectangular = false;
    double Lx = 0.0; // the rectangle's sides, mm, when rectangular
    double Ly = 0.0;
};

SupportLayout rectangularLayout(double N, double Lx, double Ly);

// The user's points as given, when there are exactly N of them. Their coordinates are checked
// where the loads are computed.
SupportLayout customLayout(double N, std::span<const SupportPoint> points);
