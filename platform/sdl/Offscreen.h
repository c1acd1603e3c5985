#pragma once
// Drawing without a display: the software renderer on a surface in memory.
// Needs no video driver at all, so it works on a machine with no display.
//
//     engine::sdl::OffscreenRenderer out(540, 960);
//     scene.SetDrawBackend(&out);   // or out.Draw(list) by hand
//     driver.StepSeconds(2.0);
//     out.SavePng("frame.png");
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/DrawList.h"
#include "platform/sdl/Libraries.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Scene;
}

namespace engine::sdl {

class FrameRenderer;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class OffscreenRenderer : public DrawBackend {
public:
    // `rasterCache`: where rasters of the art are kept between runs (empty: nowhere).
    OffscreenRenderer(int width, int height, const std::filesystem::path& rasterCache = {});
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with an error logged) when the surface or renderer could not be made.
    bool Ok() const { return _renderer != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Draws the list over the whole surface (letterboxed to 9:16).
    void Draw(const DrawList& list) override;
    // The last drawn frame; false, with an error naming the file, on failure.
    bool SavePng(const std::filesystem::path& file) const;
    // One pixel of the last drawn frame (transparent outside the surface).
    Rgba PixelAt(int x, int y) const;
    FrameRenderer* Frames() { return _frames.get(); }
    SDL_Renderer* Renderer() { return _renderer; }

private:
    Libraries _libraries;
    int _width, _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<FrameRenderer> _frames;
};

// Draws the scene as it is now (no frame is run) into `out`, the canvas laid
// out over all of its pixels and its text measured with out's font.
void DrawScene(Scene& scene, OffscreenRenderer& out);

// Draws the scene as it is now (no frame is run) into a PNG of width x height
// pixels. False, with an error logged, when it can not be drawn or written.
bool RenderSceneToPng(Scene& scene, const std::string& file, int width = 1080, int height = 1920);

}  // namespace engine::sdl
