#pragma once

// Medians and spreads of benchmark samples, and the lines that print them beside their targets.

#include <algorithm>
#include <cstdio>
#include <vector>

// The q-quantile (0 ≤ q ≤ 1) by the nearest rank: a sample that was measured, not interpolated.
inline double quantile(const std::vector<double>& measured, double q)
{
    if (measured.empty())
        return 0;
    std::vector<double> samples = measured;
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(
        samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

inline double median(const std::vector<double>& samples)
{
    return quantile(samples, 0.5);
}

inline void printSpread(const char* label, const std::vector<double>& samples, const char* unit)
{
    const auto [least, most] = std::minmax_element(samples.begin(), samples.end());
    std::printf("%-34s median %9.3f %-3s  min-max %9.3f - %.3f\n", label, median(samples), unit,
        samples.empty() ? 0.0 : *least, samples.empty() ? 0.0 : *most);
}

// A ratio's median beside its target; a target of 0 means none is set for this run.
inline void printRatio(const char* label, const std::vector<double>& ratios, double target)
{
    const double value = median(ratios);
    if (target > 0)
        std::printf("%-34s median %9.3f      target <= %.1f  %s\n", label, value, target,
            value <= target ? "met" : "MISSED");
    else
        std::printf("%-34s median %9.3f      (target set for the X platform only)\n", label, value);
}

// A ratio's median where no target applies.
inline void printRatio(const char* label, const std::vector<double>& ratios)
{
    std::printf("%-34s median %9.3f\n", label, median(ratios));
}
