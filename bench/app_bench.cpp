// The cold start of wriggle: a fresh process, from exec to its first drawn
// frame (the screenshot mode draws that frame offscreen, at the window's
// 540 x 960, and writes it out), level 0.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wriggle-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "first.png").string();
    const std::string data = dir.string();
    std::vector<std::string> args = {WRIGGLE_GAME, "--screenshot", png,     "--after",    "0",
                                     "--windowed", "540x960",     "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("wriggle could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("wriggle did not draw its first frame");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
