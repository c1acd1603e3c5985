// A busy board offscreen: a background, 22 x 14 earth tiles, apples, rocks,
// thorns and a worm of 12 segments whose bodies are cut by sprite masks, by
// the software renderer at 540 x 960 and at 1080 x 1920: a frame in which
// nothing changed (the list compared with the last one; nothing drawn), and
// the first frame from cold. frames_bench.cpp has the frames that draw.
#include <benchmark/benchmark.h>

#include "BusyBoard.h"
#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/sdl/Offscreen.h"

using namespace engine;

namespace {

// The board, with no gate and a slightly larger background, and its draw list.
struct Board {
    Scene scene;
    DrawList list;
    Board() {
        Log::SetKeep(false);
        bench_support::BusyBoardParts parts;
        parts.backgroundScale = 2.7f;
        parts.gate = false;
        bench_support::BuildBusyBoard(scene, parts);
        scene.BuildDrawList(list);
    }
};

void BusyBoardUnchangedFrame(benchmark::State& state) {
    Board board;
    auto& [scene, list] = board;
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
    Board board;
    auto& [scene, list] = board;
    for (auto _ : state) {
        sdl::OffscreenRenderer out(int(state.range(0)), int(state.range(1)));
        out.Draw(list);
    }
}
BENCHMARK(BusyBoardColdFrame)->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace
