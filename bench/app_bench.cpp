// The game as a process, against minimal SDL programs measured in the same run.
//
//   BM_ColdStartToFirstFrame        exec to the first drawn frame in screenshot mode (offscreen,
//                                   540 x 960, level 0), written out as a PNG
//   Baseline_OffscreenFirstFrame    the minimal program: one picture drawn offscreen and written out
//   BM_WindowColdStart              exec to the first frame shown in a 540 x 960 window, level 0
//                                   (the window closes once it is shown; needs a display)
//   Baseline_WindowColdStart        the minimal program opening the same window, renderer and font
//                                   and showing one picture
//   BM_AtRestInAWindow              the game in a window at rest on level 0 (only the gate turning):
//                                   CPU use over 5 s after 2 s, and resident memory
//   Baseline_DrawOnceAndWait        the minimal program that draws once and waits, measured the same way
// The data folder is one for the whole run, so the raster cache is warm after the first start, as
// it is for a player's second start.
#include <benchmark/benchmark.h>

#include "ProcessUsage.h"
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path Scratch() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wriggle-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

bool RunToEnd(benchmark::State& state, std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    const pid_t pid = Spawn(std::move(args), env);
    if (pid < 0) {
        state.SkipWithError("could not be started");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("did not draw its first frame");
        return false;
    }
    return true;
}

bool NeedsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display (run under an X server, e.g. xvfb-run ./scripts/bench)");
    return false;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const std::string png = (Scratch() / "first.png").string();
    for (auto _ : state)
        if (!RunToEnd(state, {WRIGGLE_GAME, "--screenshot", png, "--after", "0", "--windowed", "540x960", "--data-dir",
                              (Scratch() / "data").string()}))
            break;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void Baseline_OffscreenFirstFrame(benchmark::State& state) {
    const std::string png = (Scratch() / "baseline.png").string();
    for (auto _ : state)
        if (!RunToEnd(state, {WRIGGLE_BASELINE_FIRST_FRAME, "--offscreen", png})) break;
}
BENCHMARK(Baseline_OffscreenFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_WindowColdStart(benchmark::State& state) {
    if (!NeedsDisplay(state)) return;
    for (auto _ : state)
        if (!RunToEnd(state, {WRIGGLE_GAME, "--windowed", "540x960", "--mute", "--data-dir", (Scratch() / "data").string()},
                      {"WRIGGLE_CLOSE_AFTER_FIRST_FRAME=1"}))
            break;
}
BENCHMARK(BM_WindowColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void Baseline_WindowColdStart(benchmark::State& state) {
    if (!NeedsDisplay(state)) return;
    for (auto _ : state)
        if (!RunToEnd(state, {WRIGGLE_BASELINE_FIRST_FRAME})) break;
}
BENCHMARK(Baseline_WindowColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

using bench_support::CpuSeconds;
using bench_support::ResidentMiB;

void MeasureAtRest(benchmark::State& state, std::vector<std::string> args) {
    if (!NeedsDisplay(state)) return;
    for (auto _ : state) {
        const pid_t pid = Spawn(args);
        if (pid < 0) {
            state.SkipWithError("could not be started");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double before = CpuSeconds(pid);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double after = CpuSeconds(pid);
        state.counters["cpu_percent"] = (after - before) / 5.0 * 100.0;
        state.counters["rss_mib"] = ResidentMiB(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

void BM_AtRestInAWindow(benchmark::State& state) {
    MeasureAtRest(state, {WRIGGLE_GAME, "--windowed", "540x960", "--mute", "--level", "0", "--data-dir",
                          (Scratch() / "data").string()});
}
BENCHMARK(BM_AtRestInAWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Baseline_DrawOnceAndWait(benchmark::State& state) { MeasureAtRest(state, {WRIGGLE_BASELINE_IDLE, "30"}); }
BENCHMARK(Baseline_DrawOnceAndWait)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Scratch());
    return 0;
}
