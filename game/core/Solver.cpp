// The fixed part of a level: reading a board, rebuilding the board of a
// position, and playing moves one at a time.
#include "game/core/Solver.h"

#include <algorithm>

#include "game/core/SegmentOrder.h"
#include "game/core/SolverCodec.h"
#include "game/core/SolverRunner.h"

namespace {

using O = EnumObject;

// Tells whether a position can be packed for this level. The flag and rock counts must match
// because the packed layout has fixed field counts. The worm's length must be the starting length
// plus the eaten apples, since Unpack works the length out from the flags: a worm of 3 with 2
// apples eaten must have 5 cells.
bool Fits(const SolverLevel& level, const SolverPosition& p, bool chain) {
    if (p.applesEaten.size() != level.Apples().size() || p.thornsGone.size() != level.Thorns().size() ||
        p.rocks.size() != level.Start().rocks.size())
        return false;
    const auto eaten = std::size_t(std::count(p.applesEaten.begin(), p.applesEaten.end(), true));
    if (p.worm.size() != level.Start().worm.size() + eaten) return false;
    for (const Coordinates& c : p.worm)
        if (!ObjectsMatrixMap::Contains(c)) return false;
    for (const Coordinates& c : p.rocks)
        if (!ObjectsMatrixMap::Contains(c)) return false;
    // On a chain level each further segment is stored only as a side of the one before it, so a
    // gap could not be written down.
    if (chain && !IsOrthogonalChain(p.worm)) return false;
    return true;
}

}  // namespace

// Splits the board into what stays fixed and what a position carries. Fewer than two worm cells
// gives an empty result, and the message is written only when the caller passed a string.
std::optional<SolverLevel> SolverLevel::FromBoard(const ObjectsMatrixMap& board, std::string* error) {
    const WormCellOrder order = OrderWormCells(board);
    if (order.cells.size() < 2) {
        if (error)
            *error = "the worm has " + std::to_string(order.cells.size()) + " cell" +
                     (order.cells.size() == 1 ? "" : "s") + "; it needs at least two";
        return std::nullopt;
    }
    SolverLevel level;
    level._base = board;
    // This scan order fixes the index of each apple, thorn and rock. Flags and rock cells are
    // matched to the level by index alone, so Matrix, Pack and Unpack depend on it. Rocks and worm
    // cells are cleared from the base because they move; apples and thorns stay and are removed by
    // flag.
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
            switch (board.Get(x, y)) {
                case O::Apple:
                    level._apples.emplace_back(x, y);
                    break;
                case O::Thorn:
                    level._thorns.emplace_back(x, y);
                    break;
                case O::Rock:
                    level._start.rocks.emplace_back(x, y);
                    level._base.Set(x, y, O::None);
                    break;
                case O::Worm:
                    level._base.Set(x, y, O::None);
                    break;
                default:
                    break;
            }
        }
    }
    level._start.worm = order.cells;
    level._start.applesEaten.assign(level._apples.size(), false);
    level._start.thornsGone.assign(level._thorns.size(), false);
    // The longest possible worm has eaten every apple, so the key is sized for that and one width
    // serves all positions of the level.
    level._maxWorm = order.cells.size() + level._apples.size();
    level._chain = order.isChain;
    const std::size_t bits = SolverCodec::Bits(level._apples.size(), level._thorns.size(), level._start.rocks.size(),
                                               level._maxWorm, level._chain);
    // Rounds up to whole words. With 5 apples, 2 thorns, 1 rock and a chain worm of 4, the longest
    // worm is 9 and the bits are 5 + 2 + 10 + 26 + 1 = 44, which gives one word.
    level._words = (bits + 63) / 64;
    return level;
}

ObjectsMatrixMap SolverLevel::Matrix(const SolverPosition& position) const {
    ObjectsMatrixMap board = _base;
    for (std::size_t i = 0; i < _apples.size() && i < position.applesEaten.size(); ++i)
        if (position.applesEaten[i]) board.Set(_apples[i], O::None);
    for (std::size_t i = 0; i < _thorns.size() && i < position.thornsGone.size(); ++i)
        if (position.thornsGone[i]) board.Set(_thorns[i], O::None);
    // Rocks are set after the gone thorns are cleared, otherwise a rock lying on a former thorn
    // cell would be erased. The worm comes last and wins any cell it shares.
    for (const Coordinates& rock : position.rocks) board.Set(rock, O::Rock);
    for (const Coordinates& cell : position.worm) board.Set(cell, O::Worm);
    return board;
}

SolverMove SolverLevel::Apply(const SolverPosition& position, EnumInput input) const {
    SolverRunner runner(*this);
    return Apply(position, input, runner);
}

// Plays one move by packing the position, loading it into the runner and reading the result back.
// A position that fails Fits is returned unchanged as Invalid, before the runner is touched.
SolverMove SolverLevel::Apply(const SolverPosition& position, EnumInput input, SolverRunner& runner) const {
    SolverMove move;
    move.position = position;
    if (!Fits(*this, position, _chain)) {
        move.outcome = SolverMoveOutcome::Invalid;
        return move;
    }
    if (&runner.Level() != this) runner.Bind(*this);
    std::vector<std::uint64_t> key(_words);
    SolverCodec::Pack(*this, position.worm, position.rocks, position.applesEaten, position.thornsGone, key.data());
    runner.Load(key.data());
    move.outcome = runner.Run(input);
    move.board = runner.Board();
    move.frames = runner.Frames();
    // Only Rest replaces the position; after a blocked, winning or losing move the result still
    // holds the one passed in. Board, frames and position are all read before the runner is
    // unloaded.
    if (move.outcome == SolverMoveOutcome::Rest) move.position = runner.Export();
    runner.Unload();
    return move;
}

// A blocked press counts in movesUsed but leaves the position alone. A bad letter is not counted:
// "UXR" stops at X with movesUsed 1 if U did not already decide the game, and the outcome stays
// Rest.
SolverPlay SolverLevel::Play(std::string_view moves) const {
    SolverPlay play;
    play.position = _start;
    SolverRunner runner(*this);
    for (const char letter : moves) {
        const EnumInput input = SolverInput(letter);
        if (input == EnumInput::None) {
            play.badLetter = true;
            return play;
        }
        SolverMove move = Apply(play.position, input, runner);
        ++play.movesUsed;
        if (move.outcome == SolverMoveOutcome::Rest) play.position = std::move(move.position);
        if (move.outcome == SolverMoveOutcome::Won || move.outcome == SolverMoveOutcome::Lost) {
            play.outcome = move.outcome;
            return play;
        }
    }
    return play;
}
