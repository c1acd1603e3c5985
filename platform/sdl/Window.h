#pragma once
// The game in a desktop window (or a phone's screen): portrait, resizable,
// letterboxed to the 9:16 logical canvas, high-DPI aware. F11 toggles full
// screen; closing the window quits. Frames are paced by vsync where the
// display has it, otherwise by sleeping to 60 frames a second.
//
// A game at rest costs nothing: a frame that changes nothing on screen draws
// and presents nothing (FrameRenderer), and the loop then sleeps until an
// event comes, an action is posted to the main thread, or the next routine
// is due (tweens running keep it going).
//
// The first frame comes first: the sound device is opened after it.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/sdl/RendererChoice.h"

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
    // The window closes by itself once its first frame is shown (start-up timing).
    bool closeAfterFirstFrame = false;
    // Which renderer (RendererChoice.h); automatic by default.
    RendererChoice renderer = RendererChoice::Automatic;
    // Where rasters of the art are kept between runs (empty: nowhere).
    std::filesystem::path rasterCache;
    // >= 0: frames are fixed 1/60 s steps (as in screenshot mode) until the
    // game time reaches this, and then that frame is held: no more frames run.
    double holdAt = -1.0;
    // Set: a director runs the frames instead of the clock (a script played
    // in the window). Asked before each frame, it answers whether to run one
    // fixed 1/60 s frame (paced to 60 a second, as real time goes), to hold
    // the last frame on screen, or to close the window. Meanwhile the
    // player's keys (but F11), mouse and touch do not reach the game.
    enum class Directed { Frame, Hold, Close };
    std::function<Directed()> director;
};

// Whether a window can be opened here. On false, `problem` (when given) gets
// SDL's reason in one line. On true the video subsystem stays up for
// RunWindow, which takes it over (it is started once per run).
bool HasDisplay(std::string* problem = nullptr);

// Opens the window and runs the scene in real time until the window closes
// (in a browser, the page runs the frames and this never returns);
// the scene's components then get SendApplicationQuit. The scene's input
// hook, draw and audio backends are the window's while it runs; after, the
// hook is cleared and the engine's null draw and headless audio backends are
// back. Returns 0, or 1 (with an error logged) when no window
// could be opened.
int RunWindow(Scene& scene, const WindowOptions& options = {});

// The system's first preferred locale, as "vi_VN" (empty when it tells none).
std::string PreferredLocale();

}  // namespace engine::sdl
