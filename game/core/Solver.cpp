#include "game/core/Solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "game/core/SegmentOrder.h"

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

constexpr int kLastPlayRow = ObjectsMatrixMap::LastPlayRow;
constexpr int kCellBits = 10;  // 22 * 45 = 990 cells
constexpr int kLinkBits = 2;
// The top bit of a packed position's last word, set in every position.
constexpr std::uint64_t kMarker = std::uint64_t(1) << 63;

int CellIndex(const Coordinates& c) {
    return c.x * ObjectsMatrixMap::Height + c.y;
}
Coordinates CellAt(int index) {
    return {index / ObjectsMatrixMap::Height, index % ObjectsMatrixMap::Height};
}

// The side on which a segment hangs off the one before it.
constexpr Coordinates kLinks[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// The code of `to` among the side neighbours of `from` (the worm is a chain).
int LinkCode(const Coordinates& from, const Coordinates& to) {
    const int dy = to.y - from.y;
    return dy != 0 ? (dy < 0 ? 0 : 1) : (to.x < from.x ? 2 : 3);
}

Coordinates Step(const Coordinates& c, const Coordinates& d) {
    return {c.x + d.x, c.y + d.y};
}

bool IsDirection(EnumInput input) {
    return DirectionOf(input) != Coordinates{};
}

class BitWriter {
public:
    explicit BitWriter(std::uint64_t* words) : _words(words) {}
    void Put(std::uint64_t value, int bits) {
        const std::size_t word = _pos >> 6;
        const unsigned offset = unsigned(_pos & 63);
        _words[word] |= value << offset;
        if (offset + unsigned(bits) > 64) _words[word + 1] |= value >> (64 - offset);
        _pos += std::size_t(bits);
    }
    void Seek(std::size_t pos) { _pos = pos; }

private:
    std::uint64_t* _words;
    std::size_t _pos = 0;
};

class BitReader {
public:
    explicit BitReader(const std::uint64_t* words) : _words(words) {}
    std::uint64_t Get(int bits) {
        const std::size_t word = _pos >> 6;
        const unsigned offset = unsigned(_pos & 63);
        std::uint64_t value = _words[word] >> offset;
        if (offset + unsigned(bits) > 64) value |= _words[word + 1] << (64 - offset);
        _pos += std::size_t(bits);
        return value & ((std::uint64_t(1) << bits) - 1);
    }
    void Seek(std::size_t pos) { _pos = pos; }

private:
    const std::uint64_t* _words;
    std::size_t _pos = 0;
};

// Every position found so far, in the order found, with a hash table over them.
// A slot holds a copy of its position's key. Every packed key has its top bit
// set, so a slot whose last word is 0 is empty.
class PositionStore {
public:
    explicit PositionStore(std::size_t words) : _w(words) { Rehash(std::size_t(1) << 12); }

    std::size_t Size() const { return _parent.size(); }
    const std::uint64_t* Key(std::size_t i) const { return _keys.data() + i * _w; }
    std::uint32_t Parent(std::size_t i) const { return _parent[i]; }
    std::uint8_t Move(std::size_t i) const { return _move[i]; }

    std::uint64_t Hash(const std::uint64_t* key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull * (_w + 1);
        for (std::size_t i = 0; i < _w; ++i) {
            h = (h ^ key[i]) * 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        h ^= h >> 29;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 32;
        return h;
    }

    // Starts reading the slot where a key of this hash is looked for first.
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&_slots[(std::size_t(hash) & _mask) * _w]); }

    // Adds the position unless it is known; true when it was new.
    bool Insert(const std::uint64_t* key, std::uint64_t hash, std::uint32_t parent, std::uint8_t move) {
        std::size_t b = std::size_t(hash) & _mask;
        for (;;) {
            const std::uint64_t* slot = &_slots[b * _w];
            if (slot[_w - 1] == 0) break;
            if (std::equal(key, key + _w, slot)) return false;
            b = (b + 1) & _mask;
        }
        _keys.insert(_keys.end(), key, key + _w);
        _parent.push_back(parent);
        _move.push_back(move);
        std::copy(key, key + _w, &_slots[b * _w]);
        if (Size() * 2 > _capacity) Rehash(_capacity * 2);
        return true;
    }

private:
    void Rehash(std::size_t capacity) {
        _capacity = capacity;
        _mask = capacity - 1;
        _slots.assign(capacity * _w, 0);
        for (std::size_t i = 0; i < Size(); ++i) {
            std::size_t b = std::size_t(Hash(Key(i))) & _mask;
            while (_slots[b * _w + _w - 1] != 0) b = (b + 1) & _mask;
            std::copy(Key(i), Key(i) + _w, &_slots[b * _w]);
        }
    }

    std::size_t _w;
    std::vector<std::uint64_t> _keys;  // the search queue: every position in the order found
    std::vector<std::uint32_t> _parent;
    std::vector<std::uint8_t> _move;
    std::vector<std::uint64_t> _slots;
    std::size_t _capacity = 0;
    std::size_t _mask = 0;
};

// The working board of the search: the 22 x 45 cells, one byte each, inside a
// border two cells wide that reads Earth, as ObjectsMatrixMap::Get reads any
// cell off the board. The rules never look further than two cells past a piece
// on the board, and the search writes only cells on the board.
class Grid {
    // One byte per cell. Not a character type, so writes to the board do not
    // make the compiler reload everything else.
    enum class Cell : std::uint8_t {};

public:
    static constexpr int Pad = 2;
    static constexpr int Rows = ObjectsMatrixMap::Height + 2 * Pad;
    static constexpr int Columns = ObjectsMatrixMap::Width + 2 * Pad;

    explicit Grid(const ObjectsMatrixMap& board) {
        _cells.fill(Cell(O::Earth));
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
            for (int y = 0; y < ObjectsMatrixMap::Height; ++y) _cells[std::size_t(Index(x, y))] = Cell(board.Get(x, y));
    }

    static constexpr int Index(int x, int y) { return (x + Pad) * Rows + y + Pad; }
    static constexpr int Index(const Coordinates& c) { return Index(c.x, c.y); }

    EnumObject Get(int x, int y) const { return EnumObject(_cells[std::size_t(Index(x, y))]); }
    EnumObject Get(const Coordinates& c) const { return Get(c.x, c.y); }
    EnumObject At(int index) const { return EnumObject(_cells[std::size_t(index)]); }
    void Put(int index, EnumObject value) { _cells[std::size_t(index)] = Cell(value); }

    ObjectsMatrixMap Matrix() const {
        ObjectsMatrixMap board;
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
            for (int y = 0; y < ObjectsMatrixMap::Height; ++y) board.Set(x, y, Get(x, y));
        return board;
    }

private:
    std::array<Cell, std::size_t(Rows) * Columns> _cells{};
};

// ---- Rules ---------------------------------------------------------------------
// The rule engine's answers for a worm of bare cells and for one rock, read
// straight off the board for the search's inner loop, without the rule engine's
// log lines. They give what TUVRules::CheckRules and TUVRules::CheckRulesRock
// give (the solver's tests compare them on random boards).

bool OpenForBlock(EnumObject cell) {
    return cell == O::None || cell == O::Gate || cell == O::Apple;
}
bool TakesRock(EnumObject cell) {
    return cell == O::None || cell == O::Thorn;
}

template <class Board>
EnumWormStatus WormRulesOf(EnumInput input, const Coordinates* worm, std::size_t count, const Board& board) {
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

constexpr EnumInput kMoves[4] = {EnumInput::Up, EnumInput::Down, EnumInput::Left, EnumInput::Right};

}  // namespace

// ---- Packing -------------------------------------------------------------------

struct SolverCodec {
    // Packs a position whose worm, rocks and flags are given, into `out` (KeyWords() words).
    static void Pack(const SolverLevel& level, std::span<const Coordinates> worm,
                     std::span<const Coordinates> rocks, const std::vector<bool>& apples,
                     const std::vector<bool>& thorns, std::uint64_t* out) {
        std::fill(out, out + level._words, 0);
        BitWriter bits(out);
        for (bool eaten : apples) bits.Put(eaten ? 1 : 0, 1);
        for (bool gone : thorns) bits.Put(gone ? 1 : 0, 1);
        for (const Coordinates& rock : rocks) bits.Put(std::uint64_t(CellIndex(rock)), kCellBits);
        bits.Put(std::uint64_t(CellIndex(worm[0])), kCellBits);
        for (std::size_t i = 1; i < worm.size(); ++i) {
            if (level._chain)
                bits.Put(std::uint64_t(LinkCode(worm[i - 1], worm[i])), kLinkBits);
            else
                bits.Put(std::uint64_t(CellIndex(worm[i])), kCellBits);
        }
        out[level._words - 1] |= kMarker;  // never all zero: see PositionStore
    }
};

// Plays one move of a position at rest, frame by frame, on a working board that
// it changes and puts back.
class SolverRunner {
public:
    explicit SolverRunner(const SolverLevel& level) : _level(level), _board(level._base) {
        const std::size_t worm = level._maxWorm + 1;
        _parentWorm.reserve(worm);
        _worm.reserve(worm);
        _marks.reserve(worm * 2);
        _parentRocks.resize(level._start.rocks.size());
        _rocks.resize(level._start.rocks.size());
        _events.reserve(64);
        _undo.reserve(256);
    }

    // Lays a packed position onto the working board.
    void Load(const std::uint64_t* key) {
        Unload();
        BitReader bits(key);
        std::size_t eaten = 0;
        for (const Coordinates& apple : _level._apples) {
            if (bits.Get(1)) {
                ++eaten;
                Write(apple, O::None);
            }
        }
        for (const Coordinates& thorn : _level._thorns)
            if (bits.Get(1)) Write(thorn, O::None);
        for (RockState& rock : _parentRocks) {
            rock.cell = CellAt(int(bits.Get(kCellBits)));
            rock.inert = rock.cell.y > kLastPlayRow;
            Write(rock.cell, O::Rock);
        }
        const std::size_t count = _level._start.worm.size() + eaten;
        _parentWorm.clear();
        _parentWorm.push_back(CellAt(int(bits.Get(kCellBits))));
        for (std::size_t i = 1; i < count; ++i) {
            if (_level._chain)
                _parentWorm.push_back(Step(_parentWorm.back(), kLinks[bits.Get(kLinkBits)]));
            else
                _parentWorm.push_back(CellAt(int(bits.Get(kCellBits))));
        }
        for (const Coordinates& cell : _parentWorm) Write(cell, O::Worm);
        _parentMark = _undo.size();
    }

    // Back to the fixed board.
    void Unload() {
        Rollback(0);
        _parentMark = 0;
    }

    // Back to the loaded position.
    void Rollback() { Rollback(_parentMark); }

    // Presses `input` in the loaded position and plays until rest, a win or a loss.
    SolverMoveOutcome Run(EnumInput input) {
        Rollback();
        Reset();
        const EnumWormStatus answer = WormRules(input);
        if (answer == EnumWormStatus::Dead) return SolverMoveOutcome::Lost;
        if (answer != EnumWormStatus::Move && answer != EnumWormStatus::EatApple &&
            answer != EnumWormStatus::MoveRock)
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
                if (Earlier(_events[i], _events[next])) next = i;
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

    // The position reached, packed.
    void Pack(std::uint64_t* out) {
        _appleFlags.resize(_level._apples.size());
        _thornFlags.resize(_level._thorns.size());
        Flags(_appleFlags, _thornFlags);
        _rockCells.resize(_rocks.size());
        for (std::size_t i = 0; i < _rocks.size(); ++i) _rockCells[i] = _rocks[i].cell;
        SolverCodec::Pack(_level, _worm, _rockCells, _appleFlags, _thornFlags, out);
    }

    SolverPosition Export() const {
        SolverPosition position;
        position.worm = _worm;
        for (const RockState& rock : _rocks) position.rocks.push_back(rock.cell);
        position.applesEaten.resize(_level._apples.size());
        position.thornsGone.resize(_level._thorns.size());
        Flags(position.applesEaten, position.thornsGone);
        return position;
    }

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

    // Due waits resume in the order they became due, ties in start order.
    static bool Earlier(const Event& a, const Event& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    }

    void Reset() {
        _worm.assign(_parentWorm.begin(), _parentWorm.end());
        std::copy(_parentRocks.begin(), _parentRocks.end(), _rocks.begin());
        _marks.assign(_parentWorm.begin(), _parentWorm.end());
        _events.clear();
        _nextId = 1;
        _frame = 0;
        _lastFrame = 0;
    }

    void Flags(std::vector<bool>& apples, std::vector<bool>& thorns) const {
        for (std::size_t i = 0; i < _level._apples.size(); ++i) apples[i] = _board.Get(_level._apples[i]) != O::Apple;
        for (std::size_t i = 0; i < _level._thorns.size(); ++i) thorns[i] = _board.Get(_level._thorns[i]) != O::Thorn;
    }

    // Every cell written is on the board (see Grid).
    void Write(const Coordinates& cell, EnumObject value) {
        const int index = Grid::Index(cell);
        _undo.push_back({index, _board.At(index)});
        _board.Put(index, value);
    }

    void Rollback(std::size_t mark) {
        const Undo* undo = _undo.data();
        for (std::size_t i = _undo.size(); i > mark; --i) _board.Put(undo[i - 1].index, undo[i - 1].old);
        _undo.resize(mark);
    }

    EnumWormStatus WormRules(EnumInput input) const { return WormRulesOf(input, _worm.data(), _worm.size(), _board); }

    void StartWormCheck() {
        _events.push_back({_frame * kUnitsPerFrame + kCheckWait, _nextId++, Event::WormCheck, 0});
    }

    // A check on a rock that rests on earth or on the gate is left out: neither
    // cell ever changes, and rocks are pushed only at the press, before any
    // check starts, so that check could only find the rock held up. Leaving it
    // out does not change the order of the others.
    void StartRockChecks() {
        for (std::size_t i = 0; i < _rocks.size(); ++i) {
            const RockState& rock = _rocks[i];
            if (rock.inert) continue;
            const EnumObject below = _board.Get(rock.cell.x, rock.cell.y + 1);
            if (below == O::Earth || below == O::Gate) continue;
            _events.push_back({_frame * kUnitsPerFrame + kCheckWait, _nextId++, Event::RockCheck, std::uint16_t(i)});
        }
    }

    // The board update after a move, a push or a fall row: Rest when it raised nothing.
    SolverMoveOutcome WormEndMove() {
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
    SolverMoveOutcome WormFall() {
        for (Coordinates& segment : _worm) ++segment.y;
        if (const SolverMoveOutcome end = WormEndMove(); end != SolverMoveOutcome::Rest) return end;
        StartWormCheck();
        return SolverMoveOutcome::Rest;
    }

    void RockEndMove(const Coordinates& previous, const Coordinates& now) {
        if (previous.y > kLastPlayRow) return;
        if (_board.Get(previous) != O::Rock) return;
        Write(previous, O::None);
        Write(now, O::Rock);
    }

    void RockCheck(std::uint16_t index) {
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

    struct Undo {
        int index;
        EnumObject old;
    };

    const SolverLevel& _level;
    Grid _board;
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

// ---- Level ---------------------------------------------------------------------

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
    level._maxWorm = order.cells.size() + level._apples.size();
    level._chain = order.isChain;
    level._wormBits = level._apples.size() + level._thorns.size() + kCellBits * level._start.rocks.size();
    const std::size_t wormBits = level._chain ? kCellBits + kLinkBits * (level._maxWorm - 1)
                                              : kCellBits * level._maxWorm;
    level._words = (level._wormBits + wormBits + 1 + 63) / 64;  // + the marker bit
    return level;
}

namespace {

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
    if (chain && !IsOrthogonalChain(p.worm)) return false;
    return true;
}

}  // namespace

ObjectsMatrixMap SolverLevel::Matrix(const SolverPosition& position) const {
    ObjectsMatrixMap board = _base;
    for (std::size_t i = 0; i < _apples.size() && i < position.applesEaten.size(); ++i)
        if (position.applesEaten[i]) board.Set(_apples[i], O::None);
    for (std::size_t i = 0; i < _thorns.size() && i < position.thornsGone.size(); ++i)
        if (position.thornsGone[i]) board.Set(_thorns[i], O::None);
    for (const Coordinates& rock : position.rocks) board.Set(rock, O::Rock);
    for (const Coordinates& cell : position.worm) board.Set(cell, O::Worm);
    return board;
}

SolverMove SolverLevel::Apply(const SolverPosition& position, EnumInput input) const {
    SolverMove move;
    move.position = position;
    if (!Fits(*this, position, _chain)) {
        move.outcome = SolverMoveOutcome::Invalid;
        return move;
    }
    std::vector<std::uint64_t> key(_words);
    SolverCodec::Pack(*this, position.worm, position.rocks, position.applesEaten, position.thornsGone, key.data());
    SolverRunner runner(*this);
    runner.Load(key.data());
    move.outcome = runner.Run(input);
    move.board = runner.Board();
    move.frames = runner.Frames();
    if (move.outcome == SolverMoveOutcome::Rest) move.position = runner.Export();
    return move;
}

SolverPlay SolverLevel::Play(std::string_view moves) const {
    SolverPlay play;
    play.position = _start;
    for (const char letter : moves) {
        const EnumInput input = SolverInput(letter);
        if (input == EnumInput::None) {
            play.badLetter = true;
            return play;
        }
        SolverMove move = Apply(play.position, input);
        ++play.movesUsed;
        if (move.outcome == SolverMoveOutcome::Rest) play.position = std::move(move.position);
        if (move.outcome == SolverMoveOutcome::Won || move.outcome == SolverMoveOutcome::Lost) {
            play.outcome = move.outcome;
            return play;
        }
    }
    return play;
}

// ---- Search --------------------------------------------------------------------

SolveResult Solve(const SolverLevel& level, const SolveOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    const std::size_t words = level.KeyWords();
    PositionStore store(words);
    std::vector<std::uint64_t> key(words);
    const SolverPosition& start = level.Start();
    SolverCodec::Pack(level, start.worm, start.rocks, start.applesEaten, start.thornsGone, key.data());
    store.Insert(key.data(), store.Hash(key.data()), 0, 0);
    std::vector<std::uint64_t> children(4 * words);
    std::uint64_t hashes[4];
    std::uint8_t moveOf[4];

    SolverRunner runner(level);
    result.status = SolveStatus::Unsolvable;
    for (std::size_t head = 0; head < store.Size() && result.status == SolveStatus::Unsolvable; ++head) {
        if (result.explored >= options.maxPositions) {
            result.status = SolveStatus::LimitReached;
            break;
        }
        runner.Load(store.Key(head));
        ++result.explored;
        // Each child's slot is fetched while the next moves are played; the
        // children are added after all four.
        std::size_t found = 0;
        for (std::uint8_t m = 0; m < 4; ++m) {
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
                std::uint64_t* child = &children[found * words];
                runner.Pack(child);
                hashes[found] = store.Hash(child);
                store.Prefetch(hashes[found]);
                moveOf[found++] = m;
            }
        }
        if (result.status == SolveStatus::Solved) break;
        for (std::size_t i = 0; i < found; ++i)
            store.Insert(&children[i * words], hashes[i], std::uint32_t(head), moveOf[i]);
    }
    runner.Unload();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.perSecond = result.seconds > 0.0 ? double(result.explored) / result.seconds : 0.0;
    return result;
}

SolveResult Solve(const ObjectsMatrixMap& board, const SolveOptions& options) {
    std::string error;
    const std::optional<SolverLevel> level = SolverLevel::FromBoard(board, &error);
    if (!level) {
        SolveResult result;
        result.status = SolveStatus::BadBoard;
        result.error = error;
        return result;
    }
    return Solve(*level, options);
}

std::string SolveReportJson(const SolveResult& result) {
    nlohmann::ordered_json report;
    switch (result.status) {
        case SolveStatus::Solved:
            report["solvable"] = true;
            break;
        case SolveStatus::Unsolvable:
            report["solvable"] = false;
            break;
        default:
            report["solvable"] = nullptr;
            break;
    }
    report["moves"] = result.moves;
    report["explored"] = result.explored;
    report["per_second"] = std::round(result.perSecond);
    if (result.status == SolveStatus::BadBoard) report["error"] = result.error;
    return report.dump();
}

EnumWormStatus SolverCheckRules(EnumInput input, std::span<const Coordinates> worm, const ObjectsMatrixMap& objects) {
    if (worm.empty()) return EnumWormStatus::Dead;
    return WormRulesOf(input, worm.data(), worm.size(), objects);
}

EnumWormStatus SolverCheckRulesRock(const Coordinates& rock, const ObjectsMatrixMap& objects) {
    return RockRulesOf(rock, objects);
}

char SolverLetter(EnumInput input) {
    switch (input) {
        case EnumInput::Up:
            return 'U';
        case EnumInput::Down:
            return 'D';
        case EnumInput::Left:
            return 'L';
        case EnumInput::Right:
            return 'R';
        default:
            return '?';
    }
}

EnumInput SolverInput(char letter) {
    switch (letter) {
        case 'U':
            return EnumInput::Up;
        case 'D':
            return EnumInput::Down;
        case 'L':
            return EnumInput::Left;
        case 'R':
            return EnumInput::Right;
        default:
            return EnumInput::None;
    }
}
