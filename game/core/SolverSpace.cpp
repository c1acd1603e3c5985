/*
 * Builds the graph of a level breadth first and answers questions about it. The constructor plays
 * the four presses in each stored position, and the store serves as both queue and duplicate
 * check. Outcomes and children are indexed like the store, so one index names a position
 * throughout. Paths follow the store's parent links back to the start, while winnability spreads
 * backwards from winning presses.
 */
#include "game/core/SolverSpace.h"

#include <algorithm>

#include "game/core/SolverCodec.h"
#include "game/core/SolverRules.h"
#include "game/core/SolverRunner.h"
#include "game/core/SolverStore.h"

using solver_detail::kMoves;

namespace {

// Indexed by the two-bit code from CodeOf, so the order here must match its return values.
constexpr SolverMoveOutcome kCodes[4] = {SolverMoveOutcome::Blocked, SolverMoveOutcome::Rest, SolverMoveOutcome::Won,
                                         SolverMoveOutcome::Lost};

std::uint8_t CodeOf(SolverMoveOutcome outcome) {
    switch (outcome) {
        case SolverMoveOutcome::Rest:
            return 1;
        case SolverMoveOutcome::Won:
            return 2;
        case SolverMoveOutcome::Lost:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

// Only the level's address is kept, and Position unpacks through it later, so the level must
// outlive the space.
SolverSpace::SolverSpace(const SolverLevel& level, std::size_t maxPositions, SolverRunner& runner)
    : _level(&level), _store(std::make_unique<SolverStore>(level.KeyWords())) {
    runner.Bind(level);
    const std::size_t words = level.KeyWords();
    std::vector<std::uint64_t> key(words);
    const SolverPosition& start = level.Start();
    SolverCodec::Pack(level, start.worm, start.rocks, start.applesEaten, start.thornsGone, key.data());
    _store->Insert(key.data(), _store->Hash(key.data()), 0, 0);
    for (std::size_t head = 0; head < _store->Size(); ++head) {
        // Positions already stored but not yet played get no outcomes, so Size() leaves them out
        // and a child index may reach past it.
        if (head >= maxPositions) {
            _complete = false;
            break;
        }
        runner.Load(_store->Key(head));
        std::uint8_t codes = 0;
        std::uint32_t children[4] = {0, 0, 0, 0};
        for (int m = 0; m < 4; ++m) {
            const SolverMoveOutcome outcome = runner.Run(kMoves[m]);
            // Press m takes bits 2m and 2m+1: Up at Rest and Down Lost, with the others Blocked,
            // give 1 + (3 << 2) = 13.
            codes |= std::uint8_t(CodeOf(outcome) << (2 * m));
            if (outcome != SolverMoveOutcome::Rest) continue;
            runner.Pack(key.data());
            // For a known position Insert returns the old index and keeps its first parent, so
            // Path stays a shortest one.
            children[m] = _store->Insert(key.data(), _store->Hash(key.data()), std::uint32_t(head), std::uint8_t(m));
        }
        _outcomes.push_back(codes);
        _children.insert(_children.end(), children, children + 4);
    }
    runner.Unload();
}

// Defined here because unique_ptr needs the complete SolverStore to destroy it, and the header
// only declares it.
SolverSpace::~SolverSpace() = default;
SolverSpace::SolverSpace(SolverSpace&&) noexcept = default;

SolverPosition SolverSpace::Position(std::size_t i) const {
    SolverPosition p;
    SolverCodec::Unpack(*_level, _store->Key(i), p.worm, p.rocks, p.applesEaten, p.thornsGone);
    return p;
}

SolverMoveOutcome SolverSpace::Outcome(std::size_t i, int m) const {
    return kCodes[(_outcomes[i] >> (2 * m)) & 3];
}

std::string SolverSpace::Path(std::size_t i) const {
    std::string letters;
    for (std::size_t at = i; at != 0; at = _store->Parent(at)) letters.push_back(SolverLetter(kMoves[_store->Move(at)]));
    std::reverse(letters.begin(), letters.end());
    return letters;
}

std::size_t SolverSpace::DeadEnds() const {
    const std::vector<bool> winnable = Winnable();
    return std::size_t(std::count(winnable.begin(), winnable.end(), false));
}

std::vector<bool> SolverSpace::Winnable() const {
    // Backwards from the positions with a winning press, along the reversed moves.
    const std::size_t n = Size();
    // Positions leading to p end up in into[first[p]] up to first[p + 1]. Moves 0 to 1, 0 to 2 and
    // 1 to 2 give first = 0, 0, 1, 3 and into = 0, 0, 1.
    std::vector<std::uint32_t> first(n + 1, 0), into;
    for (std::size_t i = 0; i < n; ++i)
        for (int m = 0; m < 4; ++m)
            if (Outcome(i, m) == SolverMoveOutcome::Rest && Child(i, m) < n) ++first[Child(i, m) + 1];
    for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    into.resize(first[n]);
    // Separate write cursors, since first must stay intact for the walk below.
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        for (int m = 0; m < 4; ++m)
            if (Outcome(i, m) == SolverMoveOutcome::Rest && Child(i, m) < n) into[fill[Child(i, m)]++] = std::uint32_t(i);
    std::vector<bool> winnable(n, false);
    std::vector<std::uint32_t> queue;
    for (std::size_t i = 0; i < n; ++i) {
        for (int m = 0; m < 4; ++m) {
            if (Outcome(i, m) != SolverMoveOutcome::Won) continue;
            winnable[i] = true;
            queue.push_back(std::uint32_t(i));
            break;
        }
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::uint32_t at = queue[q];
        for (std::uint32_t k = first[at]; k < first[at + 1]; ++k) {
            const std::uint32_t from = into[k];
            // Marking on entry queues each position once, so cycles end.
            if (winnable[from]) continue;
            winnable[from] = true;
            queue.push_back(from);
        }
    }
    return winnable;
}
