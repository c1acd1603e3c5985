/*
 * Converts points and sizes between window pixels, the logical canvas and the world. Letterbox
 * finds the viewport that the two canvas conversions take, which undo each other for a viewport
 * that is not empty. PixelsPerUnit gives the scale WorldToTarget places points with, and SnapSize
 * and SnapRect turn fractional sizes into whole pixels.
 */
#include "platform/sdl/ScreenSpace.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

PixelRect Letterbox(PixelSize window) {
    if (window.width <= 0 || window.height <= 0) return {};
    // The smaller ratio wins: an 800 x 800 window gives 800 / 1920, so the viewport is 450 x 800
    // at x = 175.
    const double scale = std::min(double(window.width) / LogicalWidth, double(window.height) / LogicalHeight);
    // The side that fills the window keeps its exact size; the other is rounded.
    int w = window.width, h = window.height;
    if (double(window.width) / LogicalWidth > scale)
        w = std::max(1, int(std::lround(LogicalWidth * scale)));
    else
        h = std::max(1, int(std::lround(LogicalHeight * scale)));
    return {(window.width - w) / 2, (window.height - h) / 2, w, h};
}

Vector2 WindowToLogical(Vector2 p, const PixelRect& v) {
    if (v.width <= 0 || v.height <= 0) return {};
    return {(p.x - float(v.x)) * float(LogicalWidth) / float(v.width),
            (p.y - float(v.y)) * float(LogicalHeight) / float(v.height)};
}

Vector2 LogicalToWindow(Vector2 l, const PixelRect& v) {
    return {float(v.x) + l.x * float(v.width) / float(LogicalWidth),
            float(v.y) + l.y * float(v.height) / float(LogicalHeight)};
}

PixelSize FitWindow(PixelSize usable, int titleBar) {
    constexpr PixelSize preferred{540, 960}, smallest{90, 160};
    const int width = usable.width, height = usable.height - std::max(0, titleBar);
    if (width >= preferred.width && height >= preferred.height) return preferred;
    // Whole multiples of 9 x 16 keep the ratio exact.
    int unit = std::min(width / 9, height / 16);
    // On 1366 x 768 with a title bar of 40, unit is min(151, 45) = 45, so the window is 405 x 720.
    // The floor of 10 applies even when the screen is smaller.
    unit = std::max(unit, smallest.width / 9);
    return {unit * 9, unit * 16};
}

float PixelsPerUnit(const CameraView& camera, PixelSize target) {
    const float size = camera.orthographicSize > 1e-6f ? camera.orthographicSize : 1e-6f;
    return float(target.height) / (2.0f * size);
}

Vector2 WorldToTarget(const CameraView& camera, Vector3 world, PixelSize target) {
    const float ppu = PixelsPerUnit(camera, target);
    return {float(target.width) * 0.5f + (world.x - camera.position.x) * ppu,
            float(target.height) * 0.5f - (world.y - camera.position.y) * ppu};
}

float CanvasScale(PixelSize target) { return float(target.width) / float(LogicalWidth); }

int SnapSize(float pixels) {
    // Written as a negation so that NaN also ends here and gives 1.
    if (!(pixels > 1.0f)) return 1;
    if (!(pixels < 1.0e7f)) return 10000000;
    // 64.005 gives 64, 64.02 gives 65.
    return std::max(1, int(std::ceil(double(pixels) - 0.01)));
}

PixelRect SnapRect(Vector2 centre, float width, float height) {
    const int w = SnapSize(width), h = SnapSize(height);
    const double x = std::round(double(centre.x) - double(width) * 0.5);
    const double y = std::round(double(centre.y) - double(height) * 0.5);
    // Casting a double outside int's range is undefined, hence the limits.
    auto clampInt = [](double v) { return int(std::clamp(v, -1.0e9, 1.0e9)); };
    return {clampInt(x), clampInt(y), w, h};
}

}  // namespace engine::sdl
