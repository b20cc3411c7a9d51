#pragma once

// The controls that a calculation reads and writes, by name, for the tests, the fuzz targets and
// the benchmarks that drive the real window. Written out here rather than taken from the handler,
// so that a handler reading or writing the wrong control shows up.

#include <QStringView>
#include <array>

// The six inputs in the order W1, W2, N, K, D, n.
inline constexpr std::array<QStringView, 6> inputBoxes { u"编辑框1", u"编辑框2", u"编辑框4",
    u"编辑框9", u"编辑框11", u"编辑框12" };

// The nine fields a calculation writes: W0, W, δ, f, δ again, fo, λ, η, T.
inline constexpr std::array<QStringView, 9> resultFields { u"编辑框3", u"标签11", u"标签27",
    u"标签31", u"标签33", u"标签35", u"标签37", u"标签39", u"标签41" };
