#include "game/core/SolverRunner.h"

#include <algorithm>

#include "game/core/SolverCodec.h"
#include "game/core/SolverRules.h"

using namespace solver_detail;

namespace {

using O = EnumObject;

// Time runs in units of 1/300 s, so that every wait is whole: at 60 frames per
// second a frame is 5 units, the checks' 0.1 s is 30 and the lock's 0.02 s is 6.
constexpr int kUnitsPerFrame = 5;
constexpr int kCheckWait = 30;
constexpr int kUnlockWait = 6;

// A wait that ends at `due` resumes in the first frame whose time has reached it.
constexpr int FrameOf(int due) {
    return (due + kUnitsPerFrame - 1) / kUnitsPerFrame;
}

}  // namespace

// ---- Working board ---------------------------------------------------------------

SolverGrid::SolverGrid(const ObjectsMatrixMap& board) {
    _cells.fill(Cell(O::Earth));
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y) _cells[std::size_t(Index(x, y))] = Cell(board.Get(x, y));
}

ObjectsMatrixMap SolverGrid::Matrix() const {
    ObjectsMatrixMap board;
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y) board.Set(x, y, Get(x, y));
    return board;
}

// ---- Runner ----------------------------------------------------------------------

SolverRunner::SolverRunner(const SolverLevel& level) : _level(&level), _board(level._base) {
    _events.reserve(64);
    _undo.reserve(256);
    Reserve();
}

void SolverRunner::Bind(const SolverLevel& level) {
    Unload();
    _level = &level;
    _board = SolverGrid(level._base);
    Reserve();
}

void SolverRunner::Reserve() {
    const SolverLevel& level = *_level;
    const std::size_t worm = level._maxWorm + 1;
    _parentWorm.reserve(worm);
    _worm.reserve(worm);
    _marks.reserve(worm * 2);
    _parentRocks.resize(level._start.rocks.size());
    _rocks.resize(level._start.rocks.size());
}

void SolverRunner::Load(const std::uint64_t* key) {
    Unload();
    SolverCodec::Unpack(*_level, key, _parentWorm, _rockCells, _appleFlags, _thornFlags);
    for (std::size_t i = 0; i < _appleFlags.size(); ++i)
        if (_appleFlags[i]) Write(_level->_apples[i], O::None);
    for (std::size_t i = 0; i < _thornFlags.size(); ++i)
        if (_thornFlags[i]) Write(_level->_thorns[i], O::None);
    for (std::size_t i = 0; i < _rockCells.size(); ++i) {
        RockState& rock = _parentRocks[i];
        rock.cell = _rockCells[i];
        rock.inert = rock.cell.y > kLastPlayRow;
        Write(rock.cell, O::Rock);
    }
    for (const Coordinates& cell : _parentWorm) Write(cell, O::Worm);
    _parentMark = _undo.size();
}

void SolverRunner::Unload() {
    Rollback(0);
    _parentMark = 0;
}

SolverMoveOutcome SolverRunner::Run(EnumInput input) {
    Rollback();
    Reset();
    const EnumWormStatus answer = WormRules(input);
    if (answer == EnumWormStatus::Dead) return SolverMoveOutcome::Lost;
    if (answer != EnumWormStatus::Move && answer != EnumWormStatus::EatApple && answer != EnumWormStatus::MoveRock)
        return SolverMoveOutcome::Blocked;

    // The step, in the frame of the press.
    const Coordinates dir = DirectionOf(input);
    const Coordinates target = Step(_worm[0], dir);
    if (answer == EnumWormStatus::EatApple) {
        // Only the head moves; the new segment fills the cell it left.
        _worm.insert(_worm.begin(), target);
        StartRockChecks();
        Write(target, O::Worm);
        _marks.push_back(target);
    } else {
        if (answer == EnumWormStatus::MoveRock) {
            // The head enters the rock's cell, and the rock steps on before the body follows.
            for (RockState& rock : _rocks) {
                if (rock.inert || rock.cell != target) continue;
                const Coordinates previous = rock.cell;
                rock.cell = Step(rock.cell, dir);
                RockEndMove(previous, rock.cell);
            }
        }
        for (std::size_t i = _worm.size() - 1; i > 0; --i) _worm[i] = _worm[i - 1];
        _worm[0] = target;
        if (const SolverMoveOutcome end = WormEndMove(); end != SolverMoveOutcome::Rest) return end;
    }
    StartWormCheck();

    // The timed checks, until none is left: the worm's last one ends by opening
    // the move lock, and rocks below the play area are no longer followed.
    while (!_events.empty()) {
        std::size_t next = 0;
        for (std::size_t i = 1; i < _events.size(); ++i)
            if (_events[i].due != _events[next].due ? _events[i].due < _events[next].due
                                                    : _events[i].id < _events[next].id)
                next = i;  // due waits resume in the order they became due, ties in start order
        const Event event = _events[next];
        _events[next] = _events.back();
        _events.pop_back();
        if (event.kind == Event::RockCheck && _rocks[event.rock].inert) continue;
        _frame = FrameOf(event.due);
        _lastFrame = _frame;
        switch (event.kind) {
            case Event::RockCheck:
                RockCheck(event.rock);
                break;
            case Event::WormCheck: {
                const EnumWormStatus status = WormRules(EnumInput::None);
                if (status == EnumWormStatus::Dead) return SolverMoveOutcome::Lost;
                if (status == EnumWormStatus::Fall) {
                    if (const SolverMoveOutcome end = WormFall(); end != SolverMoveOutcome::Rest) return end;
                }
                _events.push_back({_frame * kUnitsPerFrame + kUnlockWait, event.id, Event::WormUnlock, 0});
                break;
            }
            case Event::WormUnlock:  // the move lock opens
                break;
        }
    }
    return SolverMoveOutcome::Rest;
}

void SolverRunner::Pack(std::uint64_t* out) {
    Flags(_appleFlags, _thornFlags);
    _rockCells.resize(_rocks.size());
    for (std::size_t i = 0; i < _rocks.size(); ++i) _rockCells[i] = _rocks[i].cell;
    SolverCodec::Pack(*_level, _worm, _rockCells, _appleFlags, _thornFlags, out);
}

SolverPosition SolverRunner::Export() const {
    SolverPosition position;
    position.worm = _worm;
    for (const RockState& rock : _rocks) position.rocks.push_back(rock.cell);
    Flags(position.applesEaten, position.thornsGone);
    return position;
}

void SolverRunner::Reset() {
    _worm.assign(_parentWorm.begin(), _parentWorm.end());
    std::copy(_parentRocks.begin(), _parentRocks.end(), _rocks.begin());
    _marks.assign(_parentWorm.begin(), _parentWorm.end());
    _events.clear();
    _nextId = 1;
    _frame = 0;
    _lastFrame = 0;
}

void SolverRunner::Flags(std::vector<bool>& apples, std::vector<bool>& thorns) const {
    apples.resize(_level->_apples.size());
    thorns.resize(_level->_thorns.size());
    for (std::size_t i = 0; i < apples.size(); ++i) apples[i] = _board.Get(_level->_apples[i]) != O::Apple;
    for (std::size_t i = 0; i < thorns.size(); ++i) thorns[i] = _board.Get(_level->_thorns[i]) != O::Thorn;
}

// Every cell written is on the board (see SolverGrid).
void SolverRunner::Write(const Coordinates& cell, EnumObject value) {
    const int index = SolverGrid::Index(cell);
    _undo.push_back({index, _board.At(index)});
    _board.Put(index, value);
}

void SolverRunner::Rollback(std::size_t mark) {
    const Undo* undo = _undo.data();
    for (std::size_t i = _undo.size(); i > mark; --i) _board.Put(undo[i - 1].index, undo[i - 1].old);
    _undo.resize(mark);
}

EnumWormStatus SolverRunner::WormRules(EnumInput input) const {
    return WormRulesOf(input, _worm.data(), _worm.size(), _board);
}

void SolverRunner::StartWormCheck() {
    _events.push_back({_frame * kUnitsPerFrame + kCheckWait, _nextId++, Event::WormCheck, 0});
}

// A check on a rock that rests on earth or on the gate is left out: neither
// cell ever changes, and rocks are pushed only at the press, before any check
// starts, so that check could only find the rock held up. Leaving it out does
// not change the order of the others.
void SolverRunner::StartRockChecks() {
    for (std::size_t i = 0; i < _rocks.size(); ++i) {
        const RockState& rock = _rocks[i];
        if (rock.inert) continue;
        const EnumObject below = _board.Get(rock.cell.x, rock.cell.y + 1);
        if (below == O::Earth || below == O::Gate) continue;
        _events.push_back({_frame * kUnitsPerFrame + kCheckWait, _nextId++, Event::RockCheck, std::uint16_t(i)});
    }
}

// The board update after a move, a push or a fall row: Rest when it raised nothing.
SolverMoveOutcome SolverRunner::WormEndMove() {
    for (const Coordinates& cell : _marks)
        if (_board.Get(cell) == O::Worm) Write(cell, O::None);
    _marks.clear();
    StartRockChecks();
    for (const Coordinates& segment : _worm) {
        if (segment.y > kLastPlayRow) return SolverMoveOutcome::Lost;
        const EnumObject cell = _board.Get(segment);
        if (cell == O::Gate) return SolverMoveOutcome::Won;
        if (cell == O::Thorn) return SolverMoveOutcome::Lost;
        Write(segment, O::Worm);
        _marks.push_back(segment);
    }
    return SolverMoveOutcome::Rest;
}

// One fall row of the worm. A row that leaves a segment below the play area
// loses in its own board update, so the fall-out routine never decides anything.
SolverMoveOutcome SolverRunner::WormFall() {
    for (Coordinates& segment : _worm) ++segment.y;
    if (const SolverMoveOutcome end = WormEndMove(); end != SolverMoveOutcome::Rest) return end;
    StartWormCheck();
    return SolverMoveOutcome::Rest;
}

void SolverRunner::RockEndMove(const Coordinates& previous, const Coordinates& now) {
    if (previous.y > kLastPlayRow) return;
    if (_board.Get(previous) != O::Rock) return;
    Write(previous, O::None);
    Write(now, O::Rock);
}

void SolverRunner::RockCheck(std::uint16_t index) {
    RockState& rock = _rocks[index];
    if (RockRulesOf(rock.cell, _board) != EnumWormStatus::Fall) return;
    const Coordinates previous = rock.cell;
    ++rock.cell.y;
    RockEndMove(previous, rock.cell);
    if (rock.cell.y > kLastPlayRow)
        rock.inert = true;  // it falls on below the board, for ever, and its mark stays
    else
        _events.push_back({_frame * kUnitsPerFrame + kCheckWait, _nextId++, Event::RockCheck, index});
}
