/*
 * Simulates colour vision and measures how far apart colours look. Colours come in and go out as
 * sRGB in 0..1, while mixing and averaging are done on linear values, so the functions decode with
 * ToLinear and encode again with ToSrgb. ClosestPairs joins the two halves: it passes each pair of
 * colours through Simulate and compares the results with DeltaE.
 */
#include "tools/colours/ColourVision.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace colours {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// The sRGB curve is a straight line near black and a power curve above it; ToSrgb inverts it piece
// by piece.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToSrgb(double c) {
    // The matrices can leave the 0..1 range: pure red under tritanopia gives 1.2555 for red and
    // -0.0784 for green, which become 1 and 0.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Each row of m gives one output channel as a weighted sum of the linear inputs. The rows add up
// to about 1, so greys stay as they are.
Rgb Apply(const Matrix& m, Rgb c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    return {ToSrgb(m[0][0] * r + m[0][1] * g + m[0][2] * b), ToSrgb(m[1][0] * r + m[1][1] * g + m[1][2] * b),
            ToSrgb(m[2][0] * r + m[2][1] * g + m[2][2] * b)};
}

std::array<double, 3> Lab(Rgb c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    // sRGB to XYZ (D65), scaled by the white point.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // Cube root, with a straight line near zero. White has y = 1, so L is 116 - 16 = 100; black
    // has f = 16/116, so L is 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

}  // namespace

const char* VisionName(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "normal";
        case Vision::Grayscale: return "grayscale";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
    }
    return "?";
}

Rgb Simulate(Vision vision, Rgb c) {
    switch (vision) {
        case Vision::Normal: return c;
        case Vision::Grayscale: {
            // The weights apply to linear light, so the sum has to be encoded again before it
            // serves as an sRGB grey.
            const double y = ToSrgb(0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) + 0.0722 * ToLinear(c.b));
            return {y, y, y};
        }
        case Vision::Protanopia: return Apply(kProtanopia, c);
        case Vision::Deuteranopia: return Apply(kDeuteranopia, c);
        case Vision::Tritanopia: return Apply(kTritanopia, c);
    }
    return c;
}

double DeltaE(Rgb a, Rgb b) {
    const auto p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

std::optional<Rgb> ParseHex(std::string_view t) {
    if (t.size() != 7 || t[0] != '#') return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        int n = 0;
        for (int k = 0; k < 2; ++k) {
            // The cast matters because tolower is undefined for negative char values other than
            // EOF.
            const char ch = char(std::tolower(static_cast<unsigned char>(t[1 + 2 * i + k])));
            // Two digits build one byte: "c0" gives 12, then 12 * 16 + 0 = 192.
            if (ch >= '0' && ch <= '9') n = n * 16 + (ch - '0');
            else if (ch >= 'a' && ch <= 'f') n = n * 16 + (ch - 'a' + 10);
            else return std::nullopt;
        }
        v[i] = n;
    }
    return Rgb{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0};
}

std::string Hex(Rgb c) {
    // Room for '#', six digits and the terminating zero; the clamp in byte keeps each channel at
    // two digits.
    char out[8];
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

std::optional<Rgb> MainColour(const unsigned char* rgba, std::size_t count) {
    const Rgb outline = *ParseHex("#3b2a2f");
    double r = 0, g = 0, b = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgba + 4 * i;
        // Pixels at or above this alpha all count equally; alpha is a threshold, not a weight.
        if (p[3] < 128) continue;
        const Rgb c{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
        // The margin also drops shades close to the outline colour, not just exact matches.
        if (DeltaE(c, outline) < 12.0) continue;
        r += ToLinear(c.r);
        g += ToLinear(c.g);
        b += ToLinear(c.b);
        ++n;
    }
    if (n == 0) return std::nullopt;
    return Rgb{ToSrgb(r / double(n)), ToSrgb(g / double(n)), ToSrgb(b / double(n))};
}

std::vector<Pair> ClosestPairs(const std::vector<Rgb>& mains) {
    std::vector<Pair> closest;
    for (Vision vision : kVisions) {
        // With fewer than two colours no pair is compared, and the entry keeps indices 0 and 0
        // with the distance 1e9.
        Pair best{vision, 0, 0, 1e9};
        for (std::size_t i = 0; i < mains.size(); ++i)
            for (std::size_t j = i + 1; j < mains.size(); ++j) {
                const double d = DeltaE(Simulate(vision, mains[i]), Simulate(vision, mains[j]));
                // The strict comparison keeps the first pair found when distances tie.
                if (d < best.deltaE) best = {vision, i, j, d};
            }
        closest.push_back(best);
    }
    return closest;
}

}  // namespace colours
