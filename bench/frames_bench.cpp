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

GameObject& Sprite(Scene& scene, const std::string& image, Vector3 at, int order, GameObject* parent = nullptr,
                   MaskInteraction mask = MaskInteraction::None) {
    GameObject& o = scene.CreateObject(image, parent);
    o.SetPosition(at);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.image = image;
    s.sortingOrder = order;
    s.maskInteraction = mask;
    return o;
}

struct BusyBoard {
    Scene scene;
    std::vector<GameObject*> segments;
    GameObject* gate = nullptr;
    BusyBoard() {
        GameObject& eye = scene.CreateObject("Camera");
        eye.SetPosition({-0.5f, 2, -10});
        auto& camera = eye.AddComponent<Camera>();
        camera.orthographicSize = 20;
        camera.background = {0.55f, 0.78f, 0.9f, 1};
        GameObject& back = Sprite(scene, "art/background", {-0.5f, 2, 0}, -100);
        back.SetLocalScale({40.0f / 15.0f, 40.0f / 15.0f, 1});  // fills the view, as in play
        for (int y = 30; y < 44; ++y)
            for (int x = 0; x < 22; ++x) {
                const int tile = 1 + (x * 7 + y * 3) % 16;
                const std::string name = std::string("art/earth_") + (tile < 10 ? "0" : "") + std::to_string(tile);
                Sprite(scene, name, {float(x - 11), float(21 - y), 0}, 67 - x - 2 * y);
            }
        for (int i = 0; i < 6; ++i) {
            Sprite(scene, "art/apple", {float(i * 3 - 10), -6, 0}, 0);
            Sprite(scene, "art/rock", {float(i * 3 - 9), -7, 0}, 0);
            Sprite(scene, "art/thorn_up", {float(i * 3 - 8), -8, 0}, 0);
        }
        gate = &Sprite(scene, "art/gate", {8, 4, 0}, 0);
        for (int i = 0; i < 12; ++i) {
            GameObject& segment = scene.CreateObject("Segment");
            segment.SetPosition({float(i - 6), 0, 0});
            segment.AddComponent<SortingGroup>().sortingOrder = 40 - i;
            segments.push_back(&segment);
            GameObject& visual = scene.CreateObject("Visual", &segment);
            if (i == 0) {
                Sprite(scene, "art/head_normal", segment.Position(), 1, &visual);
            } else if (i == 11) {
                Sprite(scene, "art/tail", segment.Position(), 1, &visual);
            } else {
                GameObject& mask = scene.CreateObject("Mask", &visual);
                mask.AddComponent<SpriteMask>().image = "art/body_straight";
                Sprite(scene, "art/body_circle", segment.Position(), 1, &visual, MaskInteraction::VisibleInsideMask);
                Sprite(scene, "art/body_square", segment.Position(), 2, &visual, MaskInteraction::VisibleInsideMask);
                Sprite(scene, "art/body_straight", segment.Position(), 3, &visual);
            }
        }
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

void BusyBoardWholeFrame(benchmark::State& state) {
    Log::SetKeep(false);
    BusyBoard board;
    const DrawList list = board.List();
    Target target(int(state.range(0)), int(state.range(1)));
    sdl::FrameSettings settings;
    settings.stillLayer = false;
    sdl::FrameRenderer frames(target.renderer, settings);
    frames.Draw(list);  // rasterise once
    for (auto _ : state) {
        frames.Invalidate();
        frames.Draw(list);
        SDL_RenderFlush(target.renderer);
    }
    state.counters["sprites"] = double(list.sprites.size());
}
BENCHMARK(BusyBoardWholeFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BusyBoardMovingFrame(benchmark::State& state) {
    Log::SetKeep(false);
    BusyBoard board;
    Target target(int(state.range(0)), int(state.range(1)));
    sdl::FrameRenderer frames(target.renderer, {});
    frames.Draw(board.List());
    int step = 0;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        // The worm slides along its row, as in a move; the list is built as the scene does each frame.
        const float dx = 0.05f * float(step++ % 20);
        for (std::size_t i = 0; i < board.segments.size(); ++i)
            board.segments[i]->SetPosition({float(int(i) - 6) + dx, 0, 0});
        frames.Draw(board.List());
        SDL_RenderFlush(target.renderer);
        pixels += frames.LastFrame().damagedPixels;
    }
    state.counters["damaged_share"] =
        double(pixels) / double(std::max<std::int64_t>(1, state.iterations())) / double(state.range(0) * state.range(1));
}
BENCHMARK(BusyBoardMovingFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void GateSpinFrame(benchmark::State& state) {
    Log::SetKeep(false);
    BusyBoard board;
    Target target(int(state.range(0)), int(state.range(1)));
    sdl::FrameRenderer frames(target.renderer, {});
    frames.Draw(board.List());
    float angle = 0;
    for (auto _ : state) {
        angle += 3.0f;
        board.gate->SetEulerZ(angle);
        frames.Draw(board.List());
        SDL_RenderFlush(target.renderer);
    }
}
BENCHMARK(GateSpinFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

// The minimal program: each sprite a texture rasterised at its drawn size, copied 1:1.
void Baseline_BusyBoard1to1(benchmark::State& state) {
    Log::SetKeep(false);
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
            Log::SetKeep(false);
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
