/*
 * Measures a level by solving it, exploring its resting positions and solving altered versions of
 * it. Measure takes one solution as the yardstick: it then forbids a direction or removes a piece
 * and compares the new result with it. ShapeOf gives the comparison for removed pieces, and
 * LoneEarth looks at the board alone, without the solver. A level that is no valid board or is not
 * solved leaves the later measures at their defaults. The searches share one runner, the caller's
 * or one made here.
 */
#include <algorithm>

#include "app/level/LevelPack.h"
#include "game/core/SolverSpace.h"

namespace level_pack {
namespace {

using O = EnumObject;

// A solution's shape, to tell whether removing a piece leaves the same puzzle:
// its length and the mechanics it uses.
struct Shape {
    SolveStatus status;
    std::size_t length;
    std::vector<std::string> mechanics;
    bool operator==(const Shape&) const = default;
};

// The mechanics a solution uses, without "thorns" (which names a board that has any).
std::vector<std::string> SolutionMechanics(const SolverLevel& level, std::string_view moves) {
    std::vector<std::string> names = Mechanics(level, moves);
    // Taking away a board's last thorn would drop that name from the list, and the thorn would
    // seem to have a purpose although the solution stayed the same.
    std::erase(names, "thorns");
    return names;
}

// Any result but a solved one gets length 0 and no mechanics, so it never equals the shape of a
// solved level.
Shape ShapeOf(const ObjectsMatrixMap& board, const SolveOptions& options, SolverRunner& runner) {
    const auto level = SolverLevel::FromBoard(board);
    if (!level) return {SolveStatus::BadBoard, 0, {}};
    const SolveResult result = Solve(*level, options, runner);
    if (result.status != SolveStatus::Solved) return {result.status, 0, {}};
    return {result.status, result.moves.size(), SolutionMechanics(*level, result.moves)};
}

}  // namespace

// Finds the earth cells in groups smaller than kJoinedEarth, joined by sides and not corners. The
// answer lists them column by column from row 0 on, not group by group.
std::vector<Coordinates> LoneEarth(const ObjectsMatrixMap& board) {
    constexpr int W = ObjectsMatrixMap::Width, H = ObjectsMatrixMap::Height;
    auto index = [](const Coordinates& c) { return std::size_t(c.x * H + c.y); };
    std::vector<bool> seen(std::size_t(W * H), false);
    std::vector<bool> lone(std::size_t(W * H), false);
    std::vector<Coordinates> group;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            if (board.Get(x, y) != O::Earth || seen[index({x, y})]) continue;
            // The group of (x, y), grown side by side.
            group.assign(1, Coordinates(x, y));
            seen[index({x, y})] = true;
            // The list grows while it is walked and so serves as the queue of the search. The cell
            // is copied because push_back may move the list's storage.
            for (std::size_t k = 0; k < group.size(); ++k) {
                const Coordinates c = group[k];
                for (const Coordinates d : {Coordinates{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
                    const Coordinates n(c.x + d.x, c.y + d.y);
                    if (!ObjectsMatrixMap::Contains(n) || seen[index(n)] || board.Get(n.x, n.y) != O::Earth) continue;
                    // Marked when added, not when visited, so that a cell with two neighbours in
                    // the group is not listed twice and does not inflate its size.
                    seen[index(n)] = true;
                    group.push_back(n);
                }
            }
            if (group.size() < kJoinedEarth)
                for (const Coordinates& c : group) lone[index(c)] = true;
        }
    std::vector<Coordinates> cells;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (lone[index({x, y})]) cells.emplace_back(x, y);
    return cells;
}

LevelMeasures Measure(const ObjectsMatrixMap& board, const MeasureOptions& options, SolverRunner* runner) {
    LevelMeasures m;
    m.loneEarth = LoneEarth(board);
    const auto level = SolverLevel::FromBoard(board);
    if (!level) return m;
    std::optional<SolverRunner> own;
    // own lives to the end of the function, so the pointer stays valid for the later searches.
    if (!runner) runner = &own.emplace(*level);
    SolveOptions solve;
    solve.maxPositions = options.maxPositions;
    const SolveResult result = Solve(*level, solve, *runner);
    m.status = result.status;
    m.explored = result.explored;
    if (result.status != SolveStatus::Solved) return m;
    m.moves = result.moves;
    m.mechanics = Mechanics(*level, result.moves);

    // Every position at rest, and the cells that anything can ever touch.
    const SolverSpace space(*level, options.maxReachPositions, *runner);
    m.reachable = space.Size();
    m.complete = space.Complete();
    m.deadEnds = space.DeadEnds();
    std::vector<bool> touched(std::size_t(ObjectsMatrixMap::Width * ObjectsMatrixMap::Height), false);
    auto touch = [&](const Coordinates& c) {
        for (const Coordinates d : {Coordinates{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
            const Coordinates n(c.x + d.x, c.y + d.y);
            if (ObjectsMatrixMap::Contains(n)) touched[std::size_t(n.x * ObjectsMatrixMap::Height + n.y)] = true;
        }
    };
    // With an incomplete search this covers only the positions found, so untouchedEarth may then
    // name cells that a further position touches; complete tells the two cases apart.
    for (std::size_t i = 0; i < space.Size(); ++i) {
        const SolverPosition p = space.Position(i);
        for (const Coordinates& c : p.worm) touch(c);
        for (const Coordinates& c : p.rocks) touch(c);
    }
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y)
            if (board.Get(x, y) == O::Earth && !touched[std::size_t(x * ObjectsMatrixMap::Height + y)])
                m.untouchedEarth.emplace_back(x, y);

    for (const Coordinates& thorn : level->Thorns()) {
        bool near = false;
        // The eight cells around the thorn count, whatever piece they hold, another thorn
        // included.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                near = near || ((dx || dy) && board.Get(thorn.x + dx, thorn.y + dy) != O::None);
        if (!near) m.floatingThorns.push_back(thorn);
    }

    // A direction is needed when every shortest solution uses it: without it
    // the level is longer or cannot be won.
    for (int d = 0; d < 4; ++d) {
        const char letter = "UDLR"[d];
        // The solution at hand already does without this letter.
        if (result.moves.find(letter) == std::string::npos) continue;
        SolveOptions without = solve;
        // Bit d stands for the letter at d: for L, d is 2 and the mask becomes 1011.
        without.moves = 0b1111u & ~(1u << d);
        const SolveResult other = Solve(*level, without, *runner);
        if (other.status != SolveStatus::Solved || other.moves.size() > result.moves.size()) m.directions += letter;
    }

    // A piece has a purpose when the level without it cannot be won, or its
    // shortest solution has another length or uses other mechanics.
    const Shape shape{SolveStatus::Solved, result.moves.size(), SolutionMechanics(*level, result.moves)};
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
            const EnumObject kind = board.Get(x, y);
            if (kind != O::Apple && kind != O::Rock && kind != O::Thorn) continue;
            // A fresh copy each time, so that one piece is missing and the others stand.
            ObjectsMatrixMap without = board;
            without.Set(x, y, O::None);
            if (ShapeOf(without, solve, *runner) == shape) m.withoutPurpose.push_back({kind, {x, y}});
        }
    }
    return m;
}

std::string PieceText(const PlacedPiece& piece) {
    return std::string(EnumObjectName(piece.kind)) + " " + CellText(piece.cell);
}

}  // namespace level_pack
