#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/ui/UiSystem.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height, const std::filesystem::path& rasterCache)
    : _width(width), _height(height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Offscreen: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a size to draw at");
        return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Log::Error(std::string("Offscreen: no software renderer: ") + SDL_GetError());
        return;
    }
    FrameSettings settings;
    settings.rasterCache = rasterCache;
    _frames = std::make_unique<FrameRenderer>(_renderer, settings);
}

OffscreenRenderer::~OffscreenRenderer() {
    _frames.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenRenderer::Draw(const DrawList& list) {
    if (_frames) _frames->Draw(list);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (!_surface) return false;
    if (IMG_SavePNG(_surface, file.string().c_str()) != 0) {
        Log::Error("Offscreen: can not write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Rgba OffscreenRenderer::PixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + std::size_t(y) * std::size_t(_surface->pitch);
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Rgba out;
    SDL_GetRGBA(p, _surface->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool RenderSceneToPng(Scene& scene, const std::string& file, int width, int height) {
    OffscreenRenderer out(width, height);
    if (!out.Ok()) return false;
    const PixelRect box = Letterbox({width, height});  // where the frame renderer draws
    scene.Ui().SetScreenPixels(box.width, box.height);
    scene.Ui().SetTextMetrics(&out.Frames()->Canvas().Metrics());
    DrawList list;
    scene.BuildDrawList(list);
    scene.Ui().SetTextMetrics(nullptr);
    out.Draw(list);
    return out.SavePng(file);
}

}  // namespace engine::sdl
