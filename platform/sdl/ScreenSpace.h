#pragma once
// The mapping between the window and the game's logical canvas (1080 x 1920,
// portrait, origin top left, y down), and between the world and the canvas.
// Pure functions: no SDL, no state.
#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/ui/Reference.h"

namespace engine::sdl {

// The UI's reference size (platform/ui/Reference.h).
inline constexpr int LogicalWidth = ui::ReferenceWidth;
inline constexpr int LogicalHeight = ui::ReferenceHeight;
// The art is drawn at 128 pixels per cell, and one world unit is one cell: a
// sprite at scale 1 covers (picture size / 128) world units.
inline constexpr float SpritePixelsPerUnit = 128.0f;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest 9:16 rectangle centred in a window of that many pixels; the
// rest of the window is the letterbox (bars left and right, or above and
// below). Empty for an empty window.
PixelRect Letterbox(PixelSize window);

// A window pixel (fractions allowed) to a logical canvas point, and back,
// through the letterbox viewport. Points in the bars map outside 0..1080 x 0..1920.
Vector2 WindowToLogical(Vector2 windowPixel, const PixelRect& viewport);
Vector2 LogicalToWindow(Vector2 logical, const PixelRect& viewport);

// The window's first size on a screen whose usable area is `usable`:
// 540 x 960 when that fits, else the largest 9:16 size that fits, at least
// 90 x 160. `titleBar` is kept free for the window's decorations.
PixelSize FitWindow(PixelSize usable, int titleBar = 40);

// A world point to a point of a target of `target` pixels (y down) through
// the camera: orthographicSize is half the view's height in world units.
Vector2 WorldToTarget(const CameraView& camera, Vector3 world, PixelSize target);
// Target pixels per world unit.
float PixelsPerUnit(const CameraView& camera, PixelSize target);

// Target pixels per logical canvas pixel (the target being 9:16).
float CanvasScale(PixelSize target);

// The whole-pixel size a picture drawn `pixels` wide is drawn and rasterised
// at: rounded up (less a hair of float noise), so that pictures placed a
// fractional cell apart overlap by at most a pixel and never leave a gap.
// At least 1.
int SnapSize(float pixels);

// The whole-pixel rectangle of a picture of `width` x `height` drawn pixels
// centred on `centre`: SnapSize of each side, the top left corner rounded.
// The same size wherever the picture stands, so a moving sprite keeps its raster.
PixelRect SnapRect(Vector2 centre, float width, float height);

}  // namespace engine::sdl
