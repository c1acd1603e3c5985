#pragma once
// Draws the engine's draw list with an SDL renderer: the camera's background
// inside the 9:16 letterbox (black bars around it), the world sprites back to
// front through the orthographic camera, then the canvas over the whole
// target, bars included (its origin at the letterbox's top left, at the
// letterbox's scale). Units' bounds and damage are in the target's pixels:
// a canvas item over a bar damages the bar, which is cleared to black under it.
//
// Frames cost what changes. The list is cut into units (a sprite, a run of
// sprites cut by the same masks, a canvas item), each with its whole-pixel
// bounds and a key of everything that decides its pixels. A unit whose key
// was not in the last frame has changed; the bounds of changed units and of
// units gone since the last frame are the frame's damage. Nothing damaged:
// nothing is drawn and nothing presented. Otherwise:
//   - moving units are the changed ones and, back to front, every later one
//     that overlaps a moving one; the rest is the still layer, kept in a
//     texture and drawn again only when its units change;
//   - inside each damaged rectangle the still layer is copied 1:1, then the
//     moving units and the canvas are drawn over it, clipped to it; the
//     window's surface is then updated by those rectangles only (software
//     renderer), or presented whole (a GPU renderer, whose back buffer is not
//     kept: every drawn frame is then whole).
// A frame drawn this way is pixel for pixel the one drawn from scratch.
//
// Pictures are drawn at whole-pixel sizes (SnapRect) and rasterised at
// exactly that size, so a sprite at rest is a plain copy. No fill goes under
// an opaque background that covers the view.
//
// Masked sprites. A run of consecutive sprites cut by the same masks is drawn
// into a transparent layer; the masks' shapes are drawn into a second layer,
// whose alpha then scales the first (its complement, for "visible outside"),
// and the result is laid over the frame. Renderers that know custom blend
// modes (the GPU ones) do all of it on the GPU; the software renderer
// combines the two layers on the CPU, over the run's bounds.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/CanvasRenderer.h"
#include "platform/sdl/Images.h"
#include "platform/sdl/ScreenSpace.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

namespace engine::sdl {

struct FrameSettings {
    // End every drawn frame with a present (a window).
    bool present = false;
    // The software renderer of this window's surface: a drawn frame updates
    // the window by its damaged rectangles only.
    SDL_Window* surfaceWindow = nullptr;
    // The target keeps its pixels from one frame to the next (a surface, a
    // window's surface); false for a GPU's swap chain: every drawn frame is whole.
    bool keepsPixels = true;
    // Keep the still layer in a texture (off: every damaged rectangle is
    // drawn from all its units).
    bool stillLayer = true;
    // The disk cache of rasters (empty: none).
    std::filesystem::path rasterCache;
};

// What the last call to Draw did (tests, benchmarks, the window's loop).
struct FrameReport {
    bool drawn = false;         // anything drawn (and presented)
    bool whole = false;         // the whole view was drawn
    bool stillRebuilt = false;  // the still layer was drawn again
    std::size_t units = 0;
    std::size_t movingUnits = 0;
    std::int64_t damagedPixels = 0;
};

class FrameRenderer : public DrawBackend {
public:
    FrameRenderer(SDL_Renderer* renderer, FrameSettings settings);
    ~FrameRenderer() override;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void Draw(const DrawList& list) override;
    // The target's pixels are lost (a window exposed or its surface made
    // anew): the next frame is drawn whole.
    void Invalidate() { _invalid = true; }

    const FrameReport& LastFrame() const { return _report; }
    // The letterbox of the last frame, in target pixels.
    const PixelRect& Viewport() const { return _viewport; }
    ImageCache& Images() { return _images; }
    CanvasRenderer& Canvas() { return _canvas; }
    // Whether masks run on the GPU (custom blend modes) or on the CPU.
    bool GpuMasks() const { return _gpuMasks; }

private:
    struct Placement;
    struct Unit;
    bool Place(const std::string& image, Vector3 position, float rotation, Vector2 scale, Placement& out);
    void CollectUnits(const DrawList& list);
    void DrawUnit(const DrawList& list, const Unit& unit);
    void DrawSprite(const SpriteItem& sprite);
    void DrawMaskedRun(const DrawList& list, std::size_t first, std::size_t last);
    void DrawCanvas(const CanvasItem& item, const PixelRect& clip);
    bool EnsureLayers();
    bool EnsureStill();
    void UseTarget(SDL_Texture* target, const PixelRect* clip);
    void UseMain();
    // The target's own pixels, bars included (the canvas).
    void UseScreen(const PixelRect& clip);
    void FillBackground(const DrawList& list, const PixelRect& area, bool covered);
    void AddDamage(PixelRect r);

    SDL_Renderer* _renderer;
    FrameSettings _settings;
    bool _gpuMasks = false;
    ImageCache _images;
    CanvasRenderer _canvas;
    CameraView _camera;
    PixelRect _viewport;
    PixelSize _output;
    FrameReport _report;

    // What the target shows: the units of the last drawn frame.
    std::vector<Unit> _units, _shown;
    std::vector<PixelRect> _damage;
    std::uint64_t _shownFrameKey = 0;
    bool _invalid = true;

    // The still layer.
    SDL_Texture* _still = nullptr;
    PixelSize _stillSize;
    std::uint64_t _stillKey = 0;
    bool _stillValid = false;
    bool _stillFailed = false;

    // Where the units are drawn now: the screen (null) or the still layer, and the clip.
    SDL_Texture* _mainTarget = nullptr;
    PixelRect _mainClip;

    PixelSize _layerSize;
    SDL_Texture* _layer = nullptr;      // the masked sprites
    SDL_Texture* _maskLayer = nullptr;  // the masks' shapes
    SDL_Texture* _scratch = nullptr;    // the CPU result, streamed back
    std::vector<std::uint32_t> _pixels, _maskPixels;
};

}  // namespace engine::sdl
