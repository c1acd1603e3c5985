#pragma once
// Which SDL renderer the window uses. A GPU draws the game for almost
// nothing; OpenGL on a software rasteriser (llvmpipe, softpipe, swrast) costs
// far more than SDL's own software renderer drawing straight into the
// window's surface, which also lets a frame update only the rectangles that
// changed. So: the accelerated renderer on real hardware, the software one
// (with the framebuffer acceleration hint off) when the only OpenGL is a
// software rasteriser or there is no GPU at all. Pure logic here; the window
// asks SDL.
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

enum class RendererChoice { Automatic, Software, Accelerated };

// "software", "accelerated" (or "auto"); nullopt for anything else.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text);
const char* ToString(RendererChoice choice);

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasteriser.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// Whether this machine shows a GPU device at all (Linux: a node in /dev/dri).
bool HasGpuDevice();

}  // namespace engine::sdl
