#pragma once

// A catalogue of many models for the selection benchmarks, made up like the example: two series of
// 25 mm and 50 mm rated deflection, Wo in a geometric series from 50 to 5000 kg, K = Wo ÷ rated
// deflection, Ws = 1.35 Wo, δmax = 1.2 × rated deflection, H and H_s by the example's rule.

#include <cmath>
#include <cstdio>
#include <string>

inline std::string generatedCatalogue(int models)
{
    std::string text = "基准测试生成的型录（编造的数据）\r\nA,Wo,Ws,K,δmax,H,H_s\r\n";
    const int sizes = (models + 1) / 2;
    for (int model = 0; model < models; ++model) {
        const int rated = model % 2 == 0 ? 25 : 50;
        const int size = model / 2;
        const double Wo
            = std::round(50.0 * std::pow(100.0, sizes > 1 ? double(size) / (sizes - 1) : 0.0));
        const double deltaMax = 1.2 * rated;
        const double Hs = 50.0 + 0.05 * size;
        char line[160];
        std::snprintf(line, sizeof line, "G%d-%04d,%.0f,%.0f,%.6g,%.0f,%.1f,%.1f\r\n", rated, size,
            Wo, std::round(1.35 * Wo), Wo / rated, deltaMax, Hs + 1.5 * deltaMax, Hs);
        text += line;
    }
    return text;
}
