#include "platform/sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <memory>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Threads.h"
#include "platform/sdl/Events.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Libraries.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/ui/UiSystem.h"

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
    void AfterFrame(double work, bool presented) {
        if (_vsync && presented && _measured < 60) {
            ++_measured;
            if (work < 0.004) ++_quick;
            if (_measured == 60 && _quick > 30) {
                _vsync = false;
                Log::Info("Window: vsync does not hold frames here; pacing by sleeping to 60 frames a second");
            }
        }
        // A presented frame waited for vsync already, where there is one.
        const double least = (_vsync && presented) ? 1.0 / 240.0 : 1.0 / 60.0;
        SleepFor(least - work);
    }

private:
    bool _vsync;
    int _measured = 0, _quick = 0;
};

// The video subsystem, started once: HasDisplay leaves it up for RunWindow.
bool g_videoHeld = false;

// The event that wakes a loop asleep in SDL_WaitEventTimeout when an action
// is posted for the main thread.
Uint32 g_wakeEvent = 0;

// The OpenGL renderer string of the current context, or empty.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

struct MadeRenderer {
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    std::string why;
};

SDL_Renderer* MakeSoftware(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

MadeRenderer MakeRenderer(SDL_Window* window, RendererChoice choice) {
    MadeRenderer made;
    if (choice == RendererChoice::Automatic && !HasGpuDevice()) {
        made.renderer = MakeSoftware(window);
        made.software = true;
        made.why = "no GPU device";
        return made;
    }
    if (choice != RendererChoice::Software) {
        made.renderer = SDL_CreateRenderer(window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                               SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info{};
        if (made.renderer && SDL_GetRendererInfo(made.renderer, &info) == 0) {
            const std::string name = info.name ? info.name : "";
            const std::string gl = name.starts_with("opengl") ? GlRendererName() : "";
            if (choice == RendererChoice::Accelerated) {
                made.why = "asked for" + (gl.empty() ? std::string() : ", OpenGL on " + gl);
                return made;
            }
            if (!IsSoftwareRasteriser(gl) && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
                made.why = gl.empty() ? "a GPU renderer" : "OpenGL on " + gl;
                return made;
            }
            made.why = "the only OpenGL is " + (gl.empty() ? std::string("a software rasteriser") : gl);
            SDL_DestroyRenderer(made.renderer);
            made.renderer = nullptr;
        } else if (choice == RendererChoice::Accelerated) {
            made.why = "asked for, but none could start";
        }
    } else {
        made.why = "asked for";
    }
    if (!made.renderer) {
        made.renderer = MakeSoftware(window);
        made.software = made.renderer != nullptr;
        if (made.why.empty()) made.why = "no accelerated renderer";
    }
    return made;
}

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
    if (g_videoHeld) return true;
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
    if (screenless && !(asked && std::string(asked).find(driver) != std::string::npos)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (problem) *problem = "no screen: only SDL's " + driver + " video driver could start";
        return false;
    }
    if (displays < 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (problem) *problem = "the video driver reports no screen";
        return false;
    }
    g_videoHeld = true;  // RunWindow goes on with it
    return true;
}

int RunWindow(Scene& scene, const WindowOptions& options) {
    const auto launched = Clock::now();
    Libraries libraries;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // One start of the video subsystem: the one HasDisplay made, when it did.
    const bool held = std::exchange(g_videoHeld, false);
    if (SDL_InitSubSystem(held ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: no display (") + SDL_GetError() + ")");
        if (held) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    auto quitVideo = [] { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); };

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
        quitVideo();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 90, 160);
    const MadeRenderer made = MakeRenderer(window, options.renderer);
    SDL_Renderer* renderer = made.renderer;
    if (!renderer) {
        Log::Error(std::string("Window: no renderer (") + SDL_GetError() + ")");
        SDL_DestroyWindow(window);
        quitVideo();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    float dpi = 160.0f;
    if (float d = 0; SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &d, nullptr, nullptr) == 0 && d > 0) dpi = d;
    Application::SetScreen(LogicalWidth, LogicalHeight, dpi);

    if (g_wakeEvent == 0) g_wakeEvent = SDL_RegisterEvents(1);
    {
        FrameSettings settings;
        settings.present = true;
        settings.rasterCache = options.rasterCache;
        if (made.software) {
            settings.surfaceWindow = window;  // the window's surface, updated by rectangles
        } else {
            settings.keepsPixels = false;  // a swap chain: every drawn frame is whole
        }
        auto frames = std::make_unique<FrameRenderer>(renderer, settings);
        std::unique_ptr<MixerAudio> audio;
        Log::Info(std::string("Window: ") + std::to_string(size.width) + " x " + std::to_string(size.height) +
                  ", renderer " + (info.name ? info.name : "?") + " (" + made.why + ")");

        EventRouter router(scene);
        router.passPlayerInput = !options.director;
        router.onPause = [&](bool paused) {
            if (audio) audio->SetSuspended(paused);
        };
        auto measure = [&] {
            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            router.SetGeometry({ww, wh}, {pw, ph});  // the pointer's way in, and the canvas's size
        };
        scene.Ui().SetTextMetrics(&frames->Canvas().Metrics());
        measure();
        // Events are read between frames, so a quit ends the loop before
        // another frame runs; the frame's input step starts the key state.
        auto handle = [&](const SDL_Event& event) {
            if (event.type == g_wakeEvent) return;  // only there to wake the loop
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN))
                frames->Invalidate();
            router.Handle(event);
            if (router.TakeGeometryChange()) measure();
            if (router.TakeFullscreenToggle()) {
                const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                measure();
                frames->Invalidate();
            }
        };
        auto pump = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
        };
        scene.SetInputHook([] { Input::BeginFrame(); });
        scene.SetDrawBackend(frames.get());
        auto opener = Application::urlOpener;
        Application::urlOpener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
        MainThreadQueue::SetWake([] {
            SDL_Event wake{};
            wake.type = g_wakeEvent;
            SDL_PushEvent(&wake);
        });

        RealTimeDriver driver(scene);
        FixedStepDriver fixed(scene);
        Pacer pacer((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
        const auto opened = Clock::now();
        // The longest sleep at rest: time-driven code in Update hooks still
        // gets a frame now and then.
        constexpr double kLongestSleep = 0.5;
        double slept = 0.0;
        auto start = opened;
        bool presented = false;
        using Directed = WindowOptions::Directed;
        Directed directed = Directed::Hold;
        // A director's frames keep to real time: each is due 1/60 s after the
        // one before (a slow frame is caught up on, a few frames at most).
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(FixedStepDriver::DefaultStep));
        auto directedDue = opened;
        // One frame; false ends the window.
        auto step = [&] {
            start = Clock::now();
            pump();
            if (router.QuitRequested()) return false;
            if (options.director) {
                directed = options.director();
                if (directed == Directed::Close) return false;
                if (directed == Directed::Frame) fixed.Step();
            } else if (options.holdAt < 0) {
                driver.TickAfterSleep(slept);
            } else if (scene.GetTime().Now() + 1e-9 < options.holdAt) {
                fixed.Step();
            }
            slept = 0.0;
            presented = frames->LastFrame().drawn;
            if (!audio && presented) {
                // The first frame is on screen: now the sound device (which may
                // take a while to open, or fail).
                Log::Info("Window: first frame shown " +
                          std::to_string(int(std::lround(Since(launched) * 1000.0))) + " ms after start");
                if (options.closeAfterFirstFrame) return false;
                audio = std::make_unique<MixerAudio>();
                audio->SetMasterMute(options.mute);
                audio->SetSuspended(router.Paused());
                scene.GetAudio().SetBackend(audio.get());
                Log::Info("Window: audio " + (audio->Driver().empty() ? std::string("none") : audio->Driver()));
            }
            return !(options.closeAfterSeconds > 0 && Since(opened) >= options.closeAfterSeconds);
        };
        // Between frames, where the loop is ours (a browser paces it itself).
        auto rest = [&] {
            if (router.Paused()) {
                // In the background: a frame now and then, woken by any event.
                const auto sleepStart = Clock::now();
                SDL_WaitEventTimeout(nullptr, 100);
                slept = Since(sleepStart);
                return;
            }
            const double due = scene.SecondsToNextDue(kLongestSleep);
            // Fixed frames on their way to a held time, or a director's, are owed at once.
            const bool owed = options.director ? directed == Directed::Frame
                                               : options.holdAt >= 0 && scene.GetTime().Now() + 1e-9 < options.holdAt;
            if (!presented && !owed && due > 0.0 && MainThreadQueue::Pending() == 0) {
                // Nothing changed on screen and nothing is due: wait for an
                // event, a posted action, or the next due routine.
                double wait = due;
                if (options.closeAfterSeconds > 0)
                    wait = std::min(wait, std::max(0.0, options.closeAfterSeconds - Since(opened)));
                const auto sleepStart = Clock::now();
                if (wait > 0.001) SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0)));
                slept = Since(sleepStart);
                return;
            }
            if (options.director && directed == Directed::Frame) {
                directedDue = std::max(directedDue + period, Clock::now() - 4 * period);
                SleepFor(std::chrono::duration<double>(directedDue - Clock::now()).count());
                return;
            }
            pacer.AfterFrame(Since(start), presented);
        };
        host::SetVisibilityListener([&router](bool hidden) { router.SetHidden(hidden); });
        host::RunFrames(step, rest);
        host::SetVisibilityListener({});
        scene.SendApplicationQuit();

        MainThreadQueue::SetWake({});
        scene.SetInputHook({});
        scene.Ui().SetTextMetrics(nullptr);
        scene.SetDrawBackend(nullptr);
        scene.GetAudio().SetBackend(nullptr);
        Application::urlOpener = opener;
        Input::Reset();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    quitVideo();
    return 0;
}

std::string PreferredLocale() {
    std::string locale;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        if (list[0].language) {
            locale = list[0].language;
            if (list[0].country) locale += std::string("_") + list[0].country;
        }
        SDL_free(list);
    }
    return locale;
}

}  // namespace engine::sdl
