// What a frame costs the SDL backend, against a minimal program's cost for
// the same sprites: a busy board (a background, 22 x 14 earth tiles, apples,
// rocks, thorns and a worm of 12 segments whose bodies are cut by sprite
// masks) at 540 x 960 and 1080 x 1920.
//
//   BusyBoardWholeFrame     every unit drawn anew (no still layer): the cost of a frame from scratch
//   BusyBoardMovingFrame    the worm slides a little each frame, the rest is the still layer
//   GateSpinFrame           at rest, only the gate turning: its box is redrawn
//   Baseline_BusyBoard1to1  the minimal program: the same sprites as textures of their drawn
//                           size, copied 1:1 by SDL_RenderCopy into the same kind of surface
//   StillScreenInAWindow    a window where nothing moves, run by the engine's window loop for a
//                           few seconds in a child process: its CPU use (needs a display)
#include <benchmark/benchmark.h>

#include "BusyBoard.h"
#include "ProcessUsage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Images.h"
#include "platform/sdl/Libraries.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/sdl/Window.h"

using namespace engine;

namespace {

// The busy board in a scene of its own.
struct BusyBoard {
    Scene scene;
    std::vector<GameObject*> segments;
    GameObject* gate = nullptr;
    BusyBoard() {
        Log::SetKeep(false);
        bench_support::BusyBoardMovers movers = bench_support::BuildBusyBoard(scene);
        segments = std::move(movers.segments);
        gate = movers.gate;
    }
    DrawList List() const {
        DrawList list;
        scene.BuildDrawList(list);
        return list;
    }
};

// A surface and the software renderer on it: the offscreen target.
struct Target {
    sdl::Libraries libraries;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Target(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// The busy board drawn once by the frame renderer, on a target of the
// benchmark's size; a frame is drawn and flushed.
struct DrawnBoard {
    BusyBoard board;
    Target target;
    sdl::FrameRenderer frames;
    DrawnBoard(const benchmark::State& state, const sdl::FrameSettings& settings = {})
        : target(int(state.range(0)), int(state.range(1))), frames(target.renderer, settings) {
        frames.Draw(board.List());  // rasterise once
    }
    void Frame(const DrawList& list) {
        frames.Draw(list);
        SDL_RenderFlush(target.renderer);
    }
};

void BusyBoardWholeFrame(benchmark::State& state) {
    sdl::FrameSettings settings;
    settings.stillLayer = false;
    DrawnBoard b(state, settings);
    const DrawList list = b.board.List();
    for (auto _ : state) {
        b.frames.Invalidate();
        b.Frame(list);
    }
    state.counters["sprites"] = double(list.sprites.size());
}
BENCHMARK(BusyBoardWholeFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BusyBoardMovingFrame(benchmark::State& state) {
    DrawnBoard b(state);
    int step = 0;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        // The worm slides along its row, as in a move; the list is built as the scene does each frame.
        const float dx = 0.05f * float(step++ % 20);
        for (std::size_t i = 0; i < b.board.segments.size(); ++i)
            b.board.segments[i]->SetPosition({float(int(i) - 6) + dx, 0, 0});
        b.Frame(b.board.List());
        pixels += b.frames.LastFrame().damagedPixels;
    }
    state.counters["damaged_share"] =
        double(pixels) / double(std::max<std::int64_t>(1, state.iterations())) / double(state.range(0) * state.range(1));
}
BENCHMARK(BusyBoardMovingFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void GateSpinFrame(benchmark::State& state) {
    DrawnBoard b(state);
    float angle = 0;
    for (auto _ : state) {
        angle += 3.0f;
        b.board.gate->SetEulerZ(angle);
        b.Frame(b.board.List());
    }
}
BENCHMARK(GateSpinFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

// The minimal program: each sprite a texture rasterised at its drawn size, copied 1:1.
void Baseline_BusyBoard1to1(benchmark::State& state) {
    BusyBoard board;
    const DrawList list = board.List();
    const int w = int(state.range(0)), h = int(state.range(1));
    Target target(w, h);
    const sdl::PixelSize view{w, h};
    const float ppu = sdl::PixelsPerUnit(list.camera, view);
    std::map<std::pair<std::string, int>, SDL_Texture*> textures;
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    std::vector<Copy> copies;
    for (const SpriteItem& s : list.sprites) {
        const std::string file = std::string(WRIGGLE_CONTENT) + "/" + s.image + ".svg";
        const float side = (s.image == "art/background" ? 1920.0f / 128.0f : 1.0f) * std::fabs(s.scale.y) * ppu;
        const float across = (s.image == "art/background" ? 1080.0f / 128.0f : 1.0f) * std::fabs(s.scale.x) * ppu;
        const Vector2 c = sdl::WorldToTarget(list.camera, s.position, view);
        const sdl::PixelRect r = sdl::SnapRect(c, across, side);
        SDL_Texture*& texture = textures[{s.image, r.width * 100000 + r.height}];
        if (!texture) {
            SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
            SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, r.width, r.height) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!surface) continue;
            texture = SDL_CreateTextureFromSurface(target.renderer, surface);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
        copies.push_back({texture, {r.x, r.y, r.width, r.height}});
    }
    for (auto _ : state) {
        for (const Copy& c : copies) SDL_RenderCopy(target.renderer, c.texture, nullptr, &c.dst);
        SDL_RenderFlush(target.renderer);
    }
    for (auto& [key, texture] : textures) SDL_DestroyTexture(texture);
    state.counters["sprites"] = double(copies.size());
}
BENCHMARK(Baseline_BusyBoard1to1)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

using bench_support::CpuSeconds;

void StillScreenInAWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under an X server, e.g. Xvfb)");
        return;
    }
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            Log::SetEcho(false);
            BusyBoard board;
            board.scene.Destroy(board.gate);  // nothing turns
            sdl::WindowOptions options;
            options.width = 540;
            options.height = 960;
            options.mute = true;
            options.closeAfterSeconds = 8;
            _exit(sdl::RunWindow(board.scene, options));
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double before = CpuSeconds(child);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double after = CpuSeconds(child);
        int status = 0;
        waitpid(child, &status, 0);
        state.counters["cpu_percent"] = (after - before) / 5.0 * 100.0;
    }
}
BENCHMARK(StillScreenInAWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
