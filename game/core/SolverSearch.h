#pragma once
// The breadth-first search for a shortest winning move string, over any store
// of positions with SolverStore's operations (the benchmarks compare layouts).
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/core/Solver.h"
#include "game/core/SolverCodec.h"
#include "game/core/SolverRules.h"
#include "game/core/SolverRunner.h"

template <class Store>
SolveResult SearchWith(const SolverLevel& level, const SolveOptions& options, SolverRunner& runner) {
    using solver_detail::kMoves;
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    const std::size_t words = level.KeyWords();
    Store store(words);
    std::vector<std::uint64_t> key(words);
    const SolverPosition& start = level.Start();
    SolverCodec::Pack(level, start.worm, start.rocks, start.applesEaten, start.thornsGone, key.data());
    store.Insert(key.data(), store.Hash(key.data()), 0, 0);
    // The children of one position are added while the next one is played:
    // their slots and the keys those point at are fetched in the meantime.
    // They join the queue in the same order as if added at once, before the
    // next position's own children.
    struct Pending {
        std::vector<std::uint64_t> keys;
        std::uint64_t hashes[4];
        std::uint8_t moves[4];
        std::size_t count = 0;
        std::uint32_t parent = 0;
    } pending;
    pending.keys.resize(4 * words);
    auto flush = [&] {
        for (std::size_t i = 0; i < pending.count; ++i)
            store.Insert(&pending.keys[i * words], pending.hashes[i], pending.parent, pending.moves[i]);
        pending.count = 0;
    };

    runner.Bind(level);
    result.status = SolveStatus::Unsolvable;
    for (std::size_t head = 0;; ++head) {
        if (head >= store.Size()) flush();  // the next one may be among them
        if (head >= store.Size()) break;
        if (result.explored >= options.maxPositions) {
            result.status = SolveStatus::LimitReached;
            break;
        }
        // Up to eight positions join before the next check: stop while all of
        // them still fit in the budget.
        if (store.PeakBytes(8) > options.maxMemory || store.Size() + 8 > Store::kMaxPositions) {
            result.status = SolveStatus::MemoryLimitReached;
            break;
        }
        runner.Load(store.Key(head));
        ++result.explored;
        for (std::size_t i = 0; i < pending.count; ++i) store.PrefetchKeys(pending.hashes[i]);
        std::uint64_t found[4 * 8];  // up to four children of up to eight words stay on the stack
        std::vector<std::uint64_t> spill;
        std::uint64_t* children = words <= 8 ? found : (spill.resize(4 * words), spill.data());
        std::uint64_t hashes[4];
        std::uint8_t moveOf[4];
        std::size_t count = 0;
        for (std::uint8_t m = 0; m < 4; ++m) {
            if (!(options.moves >> m & 1)) continue;
            const SolverMoveOutcome outcome = runner.Run(kMoves[m]);
            if (outcome == SolverMoveOutcome::Won) {
                std::string moves(1, SolverLetter(kMoves[m]));
                for (std::size_t at = head; at != 0; at = store.Parent(at))
                    moves.push_back(SolverLetter(kMoves[store.Move(at)]));
                std::reverse(moves.begin(), moves.end());
                result.moves = std::move(moves);
                result.status = SolveStatus::Solved;
                break;
            }
            if (outcome == SolverMoveOutcome::Rest) {
                std::uint64_t* child = &children[count * words];
                runner.Pack(child);
                hashes[count] = store.Hash(child);
                store.Prefetch(hashes[count]);
                moveOf[count++] = m;
            }
        }
        if (result.status == SolveStatus::Solved) break;
        flush();
        std::copy(children, children + count * words, pending.keys.data());
        std::copy(hashes, hashes + count, pending.hashes);
        std::copy(moveOf, moveOf + count, pending.moves);
        pending.count = count;
        pending.parent = std::uint32_t(head);
    }
    if (result.status != SolveStatus::Solved) flush();
    runner.Unload();
    result.stored = store.Size();
    result.storeBytes = store.Bytes();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.perSecond = result.seconds > 0.0 ? double(result.explored) / result.seconds : 0.0;
    return result;
}
