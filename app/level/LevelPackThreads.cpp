/*
 * Spreads work on the levels of a pack over several threads, and solves a pack that way, keeping
 * the results in file order.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "app/level/LevelPack.h"

namespace level_pack {

// Gives at least one worker and otherwise no more than there are levels: 8 threads for 3 levels
// make 3, and 0 levels make 1. hardware_concurrency may return 0, hence the inner max.
unsigned WorkerCount(std::size_t count, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::max<std::size_t>(1, std::min<std::size_t>(threads, count)));
}

void ForEachLevel(std::size_t count, unsigned threads, const std::function<void(std::size_t, unsigned)>& work) {
    const unsigned workers = WorkerCount(count, threads);
    std::atomic<std::size_t> next{0};
    auto run = [&](unsigned worker) {
        // fetch_add hands each index to one worker, so a quick one takes the next level without
        // waiting for a slow one.
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i, worker);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < workers; ++t) pool.emplace_back(run, t);
    // The calling thread is worker 0, so a single worker starts no thread.
    run(0);
    for (std::thread& thread : pool) thread.join();
}

std::vector<SolveResult> SolvePack(const std::vector<PackFile>& files, const SolveOptions& options, unsigned threads) {
    std::vector<SolveResult> results(files.size());
    RunnerPerThread runners(WorkerCount(files.size(), threads));
    ForEachLevel(files.size(), threads, [&](std::size_t i, unsigned worker) {
        std::string error;
        const auto level = SolverLevel::FromBoard(files[i].board.Matrix, &error);
        if (!level) {
            results[i].status = SolveStatus::BadBoard;
            results[i].error = error;
            return;
        }
        results[i] = Solve(*level, options, runners.For(worker, *level));
    });
    return results;
}

}  // namespace level_pack
