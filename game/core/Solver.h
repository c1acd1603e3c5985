#pragma once
// A breadth-first search for the shortest winning move string of a board.
//
// Positions. The search moves between positions at rest: the moment the next
// button can be pressed, when the worm's move lock is open, no routine is
// pending on the worm and none on any rock still in the play area (a rock below
// row 42 falls for ever without touching the board, so it is left out). One
// move is played frame by frame at 60 frames per second exactly as the game
// plays it: the rule answer for the button, the step, the board update with its
// win and loss pass, and then every timed check of the worm and of each rock
// as a discrete event (0.1 s = 6 frames, 0.02 s more for the lock), due checks
// of one frame run in the order they became due, ties in start order. The
// first win or loss ends the move.
//
// Encoding. A position is packed into a fixed number of 64-bit words per
// level, bit by bit:
//   - one bit per apple of the board (eaten), in scan order;
//   - one bit per thorn cell of the board (gone: a rock that lands on a thorn
//     writes Rock over it, and the cell reads None once the rock moves on);
//   - each rock, in the board's rock order (rocks are not interchangeable: their
//     checks of one frame run in that order), as its cell x * 45 + y in 10 bits. A
//     rock that has left the play area keeps the row-43 cell where its last mark
//     stays on the board (or its cell, when it lay below row 42 from the start);
//   - the worm: the head's cell in 10 bits, then 2 bits per further segment for
//     the side on which it hangs off the segment before it (the worm is always a
//     chain of side neighbours). A board whose worm cells do not form a chain
//     stores every segment's cell in 10 bits instead. The worm's length is the
//     starting length plus the number of eaten apples; unused bits are zero.
// The top bit of the last word is always set, so no packed position is all zero.
// Everything else on the board is fixed, so the packed words are the whole
// position: two positions are the same exactly when their words are. Positions
// are kept in one flat array in the order found (which is also the search
// queue), each with its parent and move, and deduplicated by an open-addressing
// hash table (linear probing, grown at half load) whose slots hold indexes into
// that array (SolverStore.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GridModel.h"

class SolverRunner;

// A position at rest, unpacked.
struct SolverPosition {
    std::vector<Coordinates> worm;   // the segments, head first
    std::vector<Coordinates> rocks;  // in the board's rock order (see the encoding above)
    std::vector<bool> applesEaten;   // one per apple of the board, in scan order
    std::vector<bool> thornsGone;    // one per thorn cell of the board, in scan order

    bool operator==(const SolverPosition&) const = default;
};

// What one button press does.
enum class SolverMoveOutcome {
    Blocked,  // the rules answered None or Fall: nothing moved, nothing started
    Rest,     // the board came to rest in a new (or the same) position
    Won,
    Lost,
    Invalid,  // the position does not belong to this level
};

struct SolverMove {
    SolverMoveOutcome outcome = SolverMoveOutcome::Blocked;
    // The position at rest (Rest), or the position as it was (Blocked).
    SolverPosition position;
    // The board when the move ended: at rest, or at the win or loss.
    ObjectsMatrixMap board;
    // The frame, counted from the press as frame 0, in which the move came to
    // rest or was won or lost.
    int frames = 0;
};

// A move string played from the start: every move pressed at rest.
struct SolverPlay {
    SolverMoveOutcome outcome = SolverMoveOutcome::Rest;  // Rest when the string ended undecided
    std::size_t movesUsed = 0;  // letters played, up to and including the deciding one
    SolverPosition position;    // the last position at rest
    bool badLetter = false;     // a letter other than U, D, L, R stopped the play
};

// The fixed part of a board and the packing of its positions.
class SolverLevel {
public:
    // Reads a board as board control loads it: the segment order of the Worm
    // cells, the rocks, apples and thorns in scan order. Empty, with a message,
    // when the worm has fewer than two cells.
    static std::optional<SolverLevel> FromBoard(const ObjectsMatrixMap& board, std::string* error = nullptr);

    const SolverPosition& Start() const { return _start; }
    // The board matrix of a position at rest.
    ObjectsMatrixMap Matrix(const SolverPosition& position) const;
    // Presses one button in a position at rest. EnumInput::None presses nothing:
    // the answer is Blocked with the position's own board (or Lost when the rules
    // find the worm dead).
    SolverMove Apply(const SolverPosition& position, EnumInput input) const;
    // The same with a runner of the caller's (SolverRunner.h), bound to this
    // level for the move, so that many moves reuse one working board.
    SolverMove Apply(const SolverPosition& position, EnumInput input, SolverRunner& runner) const;
    // Plays letters U, D, L, R from the start until the string ends or a move wins or loses.
    SolverPlay Play(std::string_view moves) const;

    const std::vector<Coordinates>& Apples() const { return _apples; }
    const std::vector<Coordinates>& Thorns() const { return _thorns; }
    // The 64-bit words of one packed position.
    std::size_t KeyWords() const { return _words; }

private:
    friend class SolverRunner;
    friend struct SolverCodec;

    ObjectsMatrixMap _base;  // the board without its Worm and Rock marks
    std::vector<Coordinates> _apples;
    std::vector<Coordinates> _thorns;
    SolverPosition _start;
    std::size_t _maxWorm = 0;
    bool _chain = true;
    std::size_t _words = 1;
};

enum class SolveStatus { Solved, Unsolvable, LimitReached, MemoryLimitReached, BadBoard };

struct SolveOptions {
    // The search stops undecided once it has expanded this many positions.
    std::size_t maxPositions = 2'000'000;
    // ... or before the positions it keeps would take more than this many bytes.
    std::size_t maxMemory = std::size_t(1) << 30;
    // The presses the search may use: one bit each for Up, Down, Left, Right
    // (bit 0 to 3). Without one, a shortest solution that avoids it is found.
    unsigned moves = 0b1111;
};

struct SolveResult {
    SolveStatus status = SolveStatus::BadBoard;
    std::string moves;          // a shortest winning string of U, D, L, R (Solved)
    std::size_t explored = 0;   // positions taken from the queue and expanded
    std::size_t stored = 0;     // positions found (expanded or waiting in the queue)
    std::size_t storeBytes = 0; // the memory that held them
    double seconds = 0.0;
    double perSecond = 0.0;     // explored / seconds
    std::string error;          // BadBoard: why
};

SolveResult Solve(const SolverLevel& level, const SolveOptions& options = {});
// The same on a runner of the caller's, bound to the level for the search.
SolveResult Solve(const SolverLevel& level, const SolveOptions& options, SolverRunner& runner);
SolveResult Solve(const ObjectsMatrixMap& board, const SolveOptions& options = {});

// {"solvable": true | false | null, "moves": "...", "explored": N, "per_second": X};
// null when a limit was reached, which then gets "limit": "positions" or
// "memory"; a bad board also gets "error".
std::string SolveReportJson(const SolveResult& result);

// The rule engine's answers, read straight off the board without its log lines,
// as the search asks them: TUVRules::CheckRules for a worm of bare cells (head
// first), and TUVRules::CheckRulesRock for one rock.
EnumWormStatus SolverCheckRules(EnumInput input, std::span<const Coordinates> worm, const ObjectsMatrixMap& objects);
EnumWormStatus SolverCheckRulesRock(const Coordinates& rock, const ObjectsMatrixMap& objects);

// The letter of a direction input (U, D, L, R), and back; '?' and None otherwise.
char SolverLetter(EnumInput input);
EnumInput SolverInput(char letter);
