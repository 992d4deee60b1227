// Smooth value noise for the benchmarks' generated images: the same texels on
// every run, with photograph-like detail at several scales.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kxbench {

inline uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise in 0..1.
inline double Noise(double x, double y, uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    auto v = [&](int a, int b) { return (Hash(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed) & 0xFFFF) / 65535.0; };
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double top = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * sx;
    double bottom = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Six octaves of noise.
inline double Fractal(double x, double y, uint32_t seed) {
    double sum = 0, amplitude = 0.5, frequency = 1;
    for (int octave = 0; octave < 6; ++octave) {
        sum += amplitude * Noise(x * frequency, y * frequency, seed + octave);
        amplitude *= 0.5, frequency *= 2.03;
    }
    return sum;
}

inline uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace kxbench
