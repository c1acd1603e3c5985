#pragma once
// The solver's own copy of the rule engine's answers, read straight off a board
// for the search's inner loop, without the rule engine's log lines. They give
// what TUVRules::CheckRules and TUVRules::CheckRulesRock give (the solver's
// tests compare them on random boards). `Board` is anything with Get(x, y) and
// Get(Coordinates): the board matrix or the search's working grid.
#include <cstddef>

#include "game/core/GridModel.h"

namespace solver_detail {

constexpr int kLastPlayRow = ObjectsMatrixMap::LastPlayRow;

// The four presses, in the order the search tries them (a move's code is its index).
constexpr EnumInput kMoves[4] = {EnumInput::Up, EnumInput::Down, EnumInput::Left, EnumInput::Right};

constexpr Coordinates Step(const Coordinates& c, const Coordinates& d) {
    return {c.x + d.x, c.y + d.y};
}

constexpr bool IsDirection(EnumInput input) {
    return DirectionOf(input) != Coordinates{};
}

constexpr bool OpenForBlock(EnumObject cell) {
    return cell == EnumObject::None || cell == EnumObject::Gate || cell == EnumObject::Apple;
}
constexpr bool TakesRock(EnumObject cell) {
    return cell == EnumObject::None || cell == EnumObject::Thorn;
}

template <class Board>
EnumWormStatus WormRulesOf(EnumInput input, const Coordinates* worm, std::size_t count, const Board& board) {
    using O = EnumObject;
    // Dead: the whole worm below the play area, or, for input None, the first
    // segment still in it on a thorn.
    bool inPlay = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (worm[i].y > kLastPlayRow) continue;
        if (input == EnumInput::None && board.Get(worm[i]) == O::Thorn) return EnumWormStatus::Dead;
        inPlay = true;
        break;
    }
    if (!inPlay) return EnumWormStatus::Dead;
    // Fall: no segment in the play area has an apple, earth or a rock under it.
    bool held = false;
    for (std::size_t i = 0; i < count && !held; ++i) {
        if (worm[i].y > kLastPlayRow) continue;
        const EnumObject below = board.Get(worm[i].x, worm[i].y + 1);
        held = below == O::Apple || below == O::Earth || below == O::Rock;
    }
    if (!held) return EnumWormStatus::Fall;
    // Boxed in: no rock to push up, left or right, and no open side.
    const int x = worm[0].x, y = worm[0].y;
    const EnumObject up = board.Get(x, y - 1), down = board.Get(x, y + 1);
    const EnumObject left = board.Get(x - 1, y), right = board.Get(x + 1, y);
    const bool free = (up == O::Rock && board.Get(x, y - 2) == O::None) ||
                      (left == O::Rock && board.Get(x - 2, y) == O::None) ||
                      (right == O::Rock && board.Get(x + 2, y) == O::None) || OpenForBlock(up) ||
                      OpenForBlock(down) || OpenForBlock(left) || OpenForBlock(right);
    if (!free) return EnumWormStatus::Dead;
    if (!IsDirection(input)) return EnumWormStatus::None;
    const Coordinates dir = DirectionOf(input);
    const Coordinates target = Step(worm[0], dir);
    if (!ObjectsMatrixMap::Contains(target)) return EnumWormStatus::None;
    const EnumObject cell = board.Get(target);
    if (cell == O::Apple) {
        if (input != EnumInput::Up) return EnumWormStatus::EatApple;
        // Upward only when the worm is not one straight column.
        for (std::size_t i = 0; i < count; ++i)
            if (worm[i].x != worm[(i + 1) % count].x) return EnumWormStatus::EatApple;
    }
    if (cell == O::Rock && input != EnumInput::Down && TakesRock(board.Get(Step(target, dir))))
        return EnumWormStatus::MoveRock;
    if (cell == O::None || cell == O::Gate || cell == O::Thorn) return EnumWormStatus::Move;
    return EnumWormStatus::None;
}

template <class Board>
EnumWormStatus RockRulesOf(const Coordinates& rock, const Board& board) {
    if (rock.y > kLastPlayRow) return EnumWormStatus::Fall;
    return TakesRock(board.Get(rock.x, rock.y + 1)) ? EnumWormStatus::Fall : EnumWormStatus::None;
}

}  // namespace solver_detail
