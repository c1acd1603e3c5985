// A busy board offscreen: a background, 22 x 14 earth tiles, apples, rocks,
// thorns and a worm of 12 segments whose bodies are cut by sprite masks, by
// the software renderer at 540 x 960 and at 1080 x 1920: a frame in which
// nothing changed (the list compared with the last one; nothing drawn), and
// the first frame from cold. frames_bench.cpp has the frames that draw.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/sdl/Offscreen.h"

using namespace engine;

namespace {

void Sprite(Scene& scene, const std::string& image, Vector3 at, int order, GameObject* parent = nullptr,
            MaskInteraction mask = MaskInteraction::None) {
    GameObject& o = scene.CreateObject(image, parent);
    o.SetPosition(at);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.image = image;
    s.sortingOrder = order;
    s.maskInteraction = mask;
}

void BuildBoard(Scene& scene) {
    GameObject& eye = scene.CreateObject("Camera");
    eye.SetPosition({-0.5f, 2, -10});
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 20;  // 22.5 units across: the board's 22 columns
    camera.background = {0.55f, 0.78f, 0.9f, 1};
    GameObject& back = scene.CreateObject("Background");
    back.SetPosition({-0.5f, 2, 0});
    back.SetLocalScale({2.7f, 2.7f, 1});
    back.AddComponent<SpriteRenderer>().image = "art/background";
    back.GetComponent<SpriteRenderer>()->sortingOrder = -100;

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
    for (int i = 0; i < 12; ++i) {
        GameObject& segment = scene.CreateObject("Segment");
        segment.SetPosition({float(i - 6), 0, 0});
        segment.AddComponent<SortingGroup>().sortingOrder = 40 - i;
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

void BusyBoardUnchangedFrame(benchmark::State& state) {
    Log::SetKeep(false);
    Scene scene;
    BuildBoard(scene);
    DrawList list;
    scene.BuildDrawList(list);
    sdl::OffscreenRenderer out(int(state.range(0)), int(state.range(1)));
    if (!out.Ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    out.Draw(list);  // rasterise once
    for (auto _ : state) {
        scene.BuildDrawList(list);
        out.Draw(list);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = double(list.sprites.size());
}
BENCHMARK(BusyBoardUnchangedFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The first frame: every picture rasterised at its drawn size.
void BusyBoardColdFrame(benchmark::State& state) {
    Log::SetKeep(false);
    Scene scene;
    BuildBoard(scene);
    DrawList list;
    scene.BuildDrawList(list);
    for (auto _ : state) {
        sdl::OffscreenRenderer out(int(state.range(0)), int(state.range(1)));
        out.Draw(list);
    }
}
BENCHMARK(BusyBoardColdFrame)->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace
