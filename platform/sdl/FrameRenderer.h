#pragma once
// Draws the engine's draw list with an SDL renderer: the camera's background
// inside the 9:16 letterbox (black bars around it), the world sprites back to
// front through the orthographic camera, then the canvas.
//
// Masked sprites. A run of consecutive sprites cut by the same masks is drawn
// into a transparent layer; the masks' shapes are drawn into a second layer,
// whose alpha then scales the first (its complement, for "visible outside"),
// and the result is laid over the frame. Renderers that know custom blend
// modes (the GPU ones) do all of it on the GPU; the software renderer (the
// offscreen one) combines the two layers on the CPU, over the run's bounds.
#include <memory>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/Images.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/sdl/Text.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class FrameRenderer : public DrawBackend {
public:
    // The renderer draws into its default target (a window or a surface).
    // With `present`, every Draw ends with SDL_RenderPresent.
    FrameRenderer(SDL_Renderer* renderer, bool present);
    ~FrameRenderer() override;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void Draw(const DrawList& list) override;

    // The letterbox of the last frame, in target pixels.
    const PixelRect& Viewport() const { return _viewport; }
    ImageCache& Images() { return _images; }
    // Whether masks run on the GPU (custom blend modes) or on the CPU.
    bool GpuMasks() const { return _gpuMasks; }

private:
    struct Placement;
    bool Place(const std::string& image, Vector3 position, float rotation, Vector2 scale, Placement& out);
    void DrawSprite(const SpriteItem& sprite);
    void DrawMaskedRun(const DrawList& list, std::size_t first, std::size_t last);
    void DrawCanvas(const CanvasItem& item);
    bool EnsureLayers();
    void UseTarget(SDL_Texture* target, const PixelRect* clip);

    SDL_Renderer* _renderer;
    bool _present;
    bool _gpuMasks = false;
    ImageCache _images;
    TextCache _text;
    CameraView _camera;
    PixelRect _viewport;
    PixelSize _layerSize;
    SDL_Texture* _layer = nullptr;    // the masked sprites
    SDL_Texture* _maskLayer = nullptr;  // the masks' shapes
    SDL_Texture* _scratch = nullptr;  // the CPU result, streamed back
    std::vector<std::uint32_t> _pixels, _maskPixels;
};

}  // namespace engine::sdl
