#include "platform/sdl/Window.h"

#include <SDL.h>

#include <chrono>
#include <memory>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/Events.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Libraries.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/ScreenSpace.h"

namespace engine::sdl {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void SleepFor(double seconds) {
    if (seconds > 0.0005) SDL_Delay(Uint32(seconds * 1000.0));
}

// Vsync that returns at once (no compositor, an offscreen driver) is no
// pacing at all: after a second of frames that short, frames sleep instead.
class Pacer {
public:
    explicit Pacer(bool vsync) : _vsync(vsync) {}
    void AfterFrame(double work, bool idle) {
        if (_vsync && _measured < 60) {
            ++_measured;
            if (work < 0.004) ++_quick;
            if (_measured == 60 && _quick > 30) {
                _vsync = false;
                Log::Info("Window: vsync does not hold frames here; pacing by sleeping to 60 frames a second");
            }
        }
        const double least = idle ? 0.1 : (_vsync ? 1.0 / 240.0 : 1.0 / 60.0);
        SleepFor(least - work);
    }

private:
    bool _vsync;
    int _measured = 0, _quick = 0;
};

}  // namespace

bool HasDisplay(std::string* problem) {
#if defined(__linux__) && !defined(__ANDROID__)
    // On a desktop with neither an X nor a Wayland display there is nothing to
    // show a window on; asking SDL would only have its drivers print their own
    // complaints first. A driver named in SDL_VIDEODRIVER is still tried.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        if (problem) *problem = "no screen: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (problem) *problem = SDL_GetError();
        return false;
    }
    const int displays = SDL_GetNumVideoDisplays();
    // SDL falls back on its screenless drivers when no real one starts; a
    // window there is shown to no one, unless they were asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool screenless = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (screenless && !(asked && std::string(asked).find(driver) != std::string::npos)) {
        if (problem) *problem = "no screen: only SDL's " + driver + " video driver could start";
        return false;
    }
    if (displays < 1) {
        if (problem) *problem = "the video driver reports no screen";
        return false;
    }
    return true;
}

int RunWindow(Scene& scene, const WindowOptions& options) {
    Libraries libraries;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: no display (") + SDL_GetError() + ")");
        return 1;
    }

    PixelSize size{options.width, options.height};
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect usable;
        size = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? FitWindow({usable.w, usable.h}) : PixelSize{540, 960};
    }
    const std::string title = options.title.empty() ? Application::ProductName() : options.title;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, flags);
    if (!window) {
        Log::Error(std::string("Window: can not open a window (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 90, 160);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Log::Error(std::string("Window: no renderer (") + SDL_GetError() + ")");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    float dpi = 160.0f;
    if (float d = 0; SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &d, nullptr, nullptr) == 0 && d > 0) dpi = d;
    Application::SetScreen(LogicalWidth, LogicalHeight, dpi);

    {
        auto frames = std::make_unique<FrameRenderer>(renderer, true);
        auto audio = std::make_unique<MixerAudio>();
        audio->SetMasterMute(options.mute);
        Log::Info(std::string("Window: ") + std::to_string(size.width) + " x " + std::to_string(size.height) +
                  ", renderer " + (info.name ? info.name : "?") + ", audio " +
                  (audio->Driver().empty() ? "none" : audio->Driver()));

        EventRouter router(scene);
        router.onPause = [&](bool paused) { audio->SetSuspended(paused); };
        auto measure = [&] {
            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            router.SetGeometry({ww, wh}, {pw, ph});
        };
        measure();
        // Events are read between frames, so a quit ends the loop before
        // another frame runs; the frame's input step starts the key state.
        auto pump = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                router.Handle(event);
                if (router.TakeGeometryChange()) measure();
                if (router.TakeFullscreenToggle()) {
                    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    measure();
                }
            }
        };
        scene.SetInputHook([] { Input::BeginFrame(); });
        scene.SetDrawBackend(frames.get());
        scene.GetAudio().SetBackend(audio.get());
        auto opener = Application::urlOpener;
        Application::urlOpener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };

        RealTimeDriver driver(scene);
        Pacer pacer((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
        const auto opened = Clock::now();
        while (true) {
            const auto start = Clock::now();
            pump();
            if (router.QuitRequested()) break;
            driver.Tick();
            if (options.closeAfterSeconds > 0 && Since(opened) >= options.closeAfterSeconds) break;
            pacer.AfterFrame(Since(start), router.Paused());
        }
        scene.SendApplicationQuit();

        scene.SetInputHook({});
        scene.SetDrawBackend(nullptr);
        scene.GetAudio().SetBackend(nullptr);
        Application::urlOpener = opener;
        Input::Reset();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace engine::sdl
