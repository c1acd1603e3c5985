#pragma once
// The UI's reference space: a portrait canvas of 1080 x 1920 logical pixels,
// origin at the top left, y down. Screens are laid out in it; the screen
// width the game reads is this logical width, whatever the window's size.
#include "platform/Math.h"

namespace engine::ui {

inline constexpr int ReferenceWidth = 1080;
inline constexpr int ReferenceHeight = 1920;

// An axis-aligned rectangle in canvas pixels (y down).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Empty() const { return !(width > 0.0f && height > 0.0f); }
    constexpr bool operator==(const Rect&) const = default;
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
        const float x1 = a.Right() < b.Right() ? a.Right() : b.Right();
        const float y1 = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
    }
};

// The canvas's root rectangle for a window of that many pixels: the
// reference 9:16 area sits centred in the window (as the world's letterbox
// does), and the root reaches out over the bars to the window's edges, so
// that stretched backgrounds fill the screen and corner-anchored buttons sit
// in its corners on a 19.5:9 phone as on a 3:4 tablet. It is never wider than
// 3:4, the widest shape the screens are laid out for: a landscape window shows
// the portrait game between bars, its buttons with it rather than out in the
// window's corners.
inline Rect RootRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {0, 0, float(ReferenceWidth), float(ReferenceHeight)};
    const double sx = double(windowWidth) / ReferenceWidth, sy = double(windowHeight) / ReferenceHeight;
    const double scale = sx < sy ? sx : sy;
    const float h = float(windowHeight / scale);
    const float widest = h * 3.0f / 4.0f;
    const float w = float(windowWidth / scale) < widest ? float(windowWidth / scale) : widest;
    return {(float(ReferenceWidth) - w) * 0.5f, (float(ReferenceHeight) - h) * 0.5f, w, h};
}

}  // namespace engine::ui
