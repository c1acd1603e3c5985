#pragma once
// The game in a desktop window (or a phone's screen): portrait, resizable,
// letterboxed to the 9:16 logical canvas, high-DPI aware. F11 toggles full
// screen; closing the window quits. Frames are paced by vsync where the
// display has it, otherwise by sleeping to 60 frames a second.
#include <string>

namespace engine {
class Scene;
}

namespace engine::sdl {

struct WindowOptions {
    int width = 0;   // the windowed size in window units; 0 x 0: fit the screen,
    int height = 0;  // 540 x 960 when that fits
    bool fullscreen = false;
    bool mute = false;
    std::string title;  // empty: the product name
    // > 0: the window closes by itself after that many seconds (smoke runs).
    double closeAfterSeconds = 0.0;
};

// Whether a window can be opened here. On false, `problem` (when given) gets
// SDL's reason in one line.
bool HasDisplay(std::string* problem = nullptr);

// Opens the window and runs the scene in real time until the window closes;
// the scene's components then get SendApplicationQuit. The scene's input
// hook, draw and audio backends are the window's while it runs; after, the
// hook is cleared and the engine's null draw and headless audio backends are
// back. Returns 0, or 1 (with an error logged) when no window
// could be opened.
int RunWindow(Scene& scene, const WindowOptions& options = {});

}  // namespace engine::sdl
