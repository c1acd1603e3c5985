#pragma once
// Every position at rest that the worm can reach from the start of a level,
// found breadth first with the solver's model of a move, and what each of the
// four presses does in each of them: the graph of the level. The level tool's
// checks walk it, and its measures (dead ends) are read off it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Solver.h"

class SolverRunner;
class SolverStore;

class SolverSpace {
public:
    // Explores at most `maxPositions` positions with `runner` (bound to the level for it).
    SolverSpace(const SolverLevel& level, std::size_t maxPositions, SolverRunner& runner);
    ~SolverSpace();
    SolverSpace(SolverSpace&&) noexcept;

    // Positions found, the start first, in the order found.
    std::size_t Size() const { return _outcomes.size(); }
    // False when the limit stopped the search before it had seen every position.
    bool Complete() const { return _complete; }

    SolverPosition Position(std::size_t i) const;
    // What pressing kMoves[m] (Up, Down, Left, Right) does in position i; for
    // Rest, the position it comes to rest in (which may be i itself).
    SolverMoveOutcome Outcome(std::size_t i, int m) const;
    std::uint32_t Child(std::size_t i, int m) const { return _children[i * 4 + std::size_t(m)]; }
    // The moves from the start that first led to position i ("" for the start).
    std::string Path(std::size_t i) const;

    // For each position, whether some move string still wins from it; false
    // marks a dead end. Only a complete space tells them all apart.
    std::vector<bool> Winnable() const;
    // The positions from which no move string wins any more.
    std::size_t DeadEnds() const;

private:
    const SolverLevel* _level;
    std::unique_ptr<SolverStore> _store;
    std::vector<std::uint8_t> _outcomes;   // 2 bits per press: Blocked, Rest, Won, Lost
    std::vector<std::uint32_t> _children;  // 4 per position (Rest only)
    bool _complete = true;
};
