#pragma once
// Plays one move of a position at rest, frame by frame, on a working board that
// it changes and puts back (an undo log), as Solver.h describes a move.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/Solver.h"

// The working board of the search: the 22 x 45 cells, one byte each, inside a
// border two cells wide that reads Earth, as ObjectsMatrixMap::Get reads any
// cell off the board. The rules never look further than two cells past a piece
// on the board, and the search writes only cells on the board.
class SolverGrid {
    // One byte per cell. Not a character type, so writes to the board do not
    // make the compiler reload everything else.
    enum class Cell : std::uint8_t {};

public:
    static constexpr int Pad = 2;
    static constexpr int Rows = ObjectsMatrixMap::Height + 2 * Pad;
    static constexpr int Columns = ObjectsMatrixMap::Width + 2 * Pad;

    explicit SolverGrid(const ObjectsMatrixMap& board);
    SolverGrid& operator=(const SolverGrid&) = default;

    static constexpr int Index(int x, int y) { return (x + Pad) * Rows + y + Pad; }
    static constexpr int Index(const Coordinates& c) { return Index(c.x, c.y); }

    EnumObject Get(int x, int y) const { return EnumObject(_cells[std::size_t(Index(x, y))]); }
    EnumObject Get(const Coordinates& c) const { return Get(c.x, c.y); }
    EnumObject At(int index) const { return EnumObject(_cells[std::size_t(index)]); }
    void Put(int index, EnumObject value) { _cells[std::size_t(index)] = Cell(value); }

    ObjectsMatrixMap Matrix() const;

private:
    std::array<Cell, std::size_t(Rows) * Columns> _cells{};
};

class SolverRunner {
public:
    explicit SolverRunner(const SolverLevel& level);

    const SolverLevel& Level() const { return *_level; }
    // Plays the positions of `level` from now on; the buffers are kept. A
    // runner whose level is gone must be bound again before it plays.
    void Bind(const SolverLevel& level);

    // Lays a packed position onto the working board.
    void Load(const std::uint64_t* key);
    // Back to the fixed board.
    void Unload();
    // Back to the loaded position.
    void Rollback() { Rollback(_parentMark); }

    // Presses `input` in the loaded position and plays until rest, a win or a loss.
    SolverMoveOutcome Run(EnumInput input);

    // The position reached, packed.
    void Pack(std::uint64_t* out);
    // The position reached, unpacked.
    SolverPosition Export() const;

    ObjectsMatrixMap Board() const { return _board.Matrix(); }
    int Frames() const { return _lastFrame; }

private:
    struct RockState {
        Coordinates cell;
        bool inert = false;  // below the play area: it no longer changes the board
    };

    struct Event {
        enum Kind : std::uint8_t { WormCheck, WormUnlock, RockCheck };
        int due;           // when the wait ends, in 1/300 s from the press
        std::uint32_t id;  // start order of the routine
        Kind kind;
        std::uint16_t rock;
    };

    struct Undo {
        int index;
        EnumObject old;
    };

    void Reserve();
    void Reset();
    void Flags(std::vector<bool>& apples, std::vector<bool>& thorns) const;
    void Write(const Coordinates& cell, EnumObject value);
    void Rollback(std::size_t mark);
    EnumWormStatus WormRules(EnumInput input) const;
    void StartWormCheck();
    void StartRockChecks();
    SolverMoveOutcome WormEndMove();
    SolverMoveOutcome WormFall();
    void RockEndMove(const Coordinates& previous, const Coordinates& now);
    void RockCheck(std::uint16_t index);

    const SolverLevel* _level;
    SolverGrid _board;
    std::vector<Undo> _undo;
    std::size_t _parentMark = 0;

    std::vector<Coordinates> _parentWorm;
    std::vector<RockState> _parentRocks;

    std::vector<Coordinates> _worm;
    std::vector<RockState> _rocks;
    std::vector<Coordinates> _marks;  // the cells the worm has marked Worm
    std::vector<Event> _events;
    std::uint32_t _nextId = 1;
    int _frame = 0;
    int _lastFrame = 0;

    std::vector<bool> _appleFlags, _thornFlags;
    std::vector<Coordinates> _rockCells;
};
