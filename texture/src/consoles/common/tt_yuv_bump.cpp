// 16-bit texels that are no plain channel packing: the Quorlane BUMP normal
// angles and the YUV pairs of Quorlane and Xbox. Texels are B, G, R, A bytes.
#include <cmath>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Averages the three colour bytes to 0..255 and leaves alpha out. It does no wrapping, so x and y
// must already lie inside the image.
float Height(const uint8_t* texels, int x, int y, int width) {
    const uint8_t* t = texels + (static_cast<size_t>(y) * width + x) * 4;
    return static_cast<float>(t[2] + t[1] + t[0]) / 3.0f;
}

struct Yuv {
    int y, u, v;
};

float Clamp255(float v) { return v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v; }

// The luma weights add up to 17, so white gives exactly 255. The chroma weights cancel out for
// greys, which gives u = v = 128. Pure blue gives u = 96 * 255 / 187 + 128, about 258.9, so
// without the clamp the value would spill out of its byte.
Yuv QuorlaneYuv(const uint8_t* t) {
    float r = t[2], g = t[1], b = t[0];
    float y = (5.0f * r + 10.0f * g + 2.0f * b) / 17.0f;
    float u = Clamp255((96.0f * b - 64.0f * g - 32.0f * r) / 187.0f + 128.0f);
    float v = Clamp255((96.0f * r - 80.0f * g - 16.0f * b) / 187.0f + 128.0f);
    return {static_cast<int>(y), static_cast<int>(u), static_cast<int>(v)};
}

Yuv XboxYuv(const uint8_t* t) {
    float r = t[2], g = t[1], b = t[0];
    float y = 0.299f * r + 0.587f * g + 0.114f * b;
    float u = Clamp255((b - y) * 0.493f + 128.0f);
    float v = Clamp255((r - y) * 0.877f + 128.0f);
    return {static_cast<int>(y), static_cast<int>(u), static_cast<int>(v)};
}

// Two texels become two 16-bit words with luma in the high byte; the first word carries the mean u
// and the second the mean v. Nothing is masked here, so a component above 255 would corrupt its
// neighbour. The mean rounds down: 100 and 103 give 101.
void HighY(uint8_t* destination, const Yuv& a, const Yuv& b) {
    ttPut16(destination, static_cast<uint32_t>(a.y) << 8 | static_cast<uint32_t>((a.u + b.u) / 2));
    ttPut16(destination + 2, static_cast<uint32_t>(b.y) << 8 | static_cast<uint32_t>((a.v + b.v) / 2));
}

}  // namespace

extern "C" {

// Neighbours wrap round the edges, so a repeating texture has no seam. Adding width - 1 instead of
// subtracting 1 keeps the remainder non-negative at x = 0. Width and height must be at least 1.
uint16_t TTEncodeBump(const uint8_t* texels, int x, int y, int width, int height) {
    int left = (x + width - 1) % width, right = (x + 1) % width;
    int up = (y + height - 1) % height, down = (y + 1) % height;
    float dx = -(Height(texels, right, y, width) - Height(texels, left, y, width)) * 0.0125f;
    float dy = -(Height(texels, x, down, width) - Height(texels, x, up, width)) * 0.0125f;
    // n is the upright part of the unit normal and s its elevation. Flat ground has n = 1, a
    // quarter turn, which the later scale maps to 255, so the result is 0xFF00.
    float n = 1.0f / std::sqrt(dx * dx + 1.0f + dy * dy);
    float s = std::asin(n);
    float r = 0.0f;
    // A nearly upright normal has no usable direction, so the angle stays 0 instead of following
    // rounding noise.
    if (std::fabs(std::cos(s)) >= 0.001f) {
        r = std::atan2(dx * n, dy * n);
        // atan2 returns -pi..pi; a full turn is added to negative angles so that the scaled value
        // fits an unsigned byte.
        if (r < 0.0f) r += 6.2831855f;
    }
    int angle = static_cast<int>(r * 40.58451f);
    return static_cast<uint16_t>(static_cast<int>(s * 162.33804f) << 8 | (angle < 255 ? angle : 255));
}

void TTEncodeYuv422Pair(uint8_t* destination, const uint8_t* first, const uint8_t* second) {
    HighY(destination, QuorlaneYuv(first), QuorlaneYuv(second));
}

void TTEncodeXboxYuvPair(uint8_t* destination, const uint8_t* first, const uint8_t* second) {
    HighY(destination, XboxYuv(first), XboxYuv(second));
}

// Uses the same means as the other Xbox pair, but with luma in the low byte and chroma in the high
// byte.
void TTEncodeXboxYuvPairLow(uint8_t* destination, const uint8_t* first, const uint8_t* second) {
    Yuv a = XboxYuv(first), b = XboxYuv(second);
    ttPut16(destination, static_cast<uint32_t>((a.u + b.u) / 2) << 8 | static_cast<uint32_t>(a.y));
    ttPut16(destination + 2, static_cast<uint32_t>((a.v + b.v) / 2) << 8 | static_cast<uint32_t>(b.y));
}

}  // extern "C"
