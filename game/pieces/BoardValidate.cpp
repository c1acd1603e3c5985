/*
 * Checks a board against the rules a playable level must meet and collects the problems as text
 * lines. One scan over the matrix covers what a single cell can show: its place, a repeated Gate,
 * an unsupported Rock. The worm's cells are then gathered and sorted by OrderWormCells and tested
 * as a whole, for length, for an unbroken chain and for support. Problems go on the caller's list
 * and decide the result, while a missing Gate yields only a warning from the separate
 * BoardWarnings.
 */
#include "game/pieces/BoardValidate.h"

#include <span>

#include "game/core/SegmentOrder.h"
#include "game/core/TUVRules.h"
#include "game/pieces/LevelData.h"

namespace {

std::string Cell(const Coordinates& c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// The innermost band that pieces may use: one cell of room on every side, the
// fall-out band's first row included.
constexpr int kFirstColumn = 1, kLastColumn = ObjectsMatrixMap::Width - 2;
constexpr int kFirstRow = 1, kLastRow = ObjectsMatrixMap::LastPlayRow + 1;

}  // namespace

bool ValidateBoard(const BoardText& board, std::vector<std::string>& problems) {
    // The caller's list may already hold entries, so success is judged by growth: a list that
    // comes in with 3 lines and leaves with 3 means this board passed.
    const std::size_t problemsBefore = problems.size();
    const ObjectsMatrixMap& matrix = board.Matrix;
    auto report = [&](const Coordinates& at, const std::string& message) {
        problems.push_back(board.Where(at.x, at.y) + message);
    };

    // Cells near the edge, extra gates and rocks in the air, in scan order.
    bool gateSeen = false;
    Coordinates firstGate;
    // Columns are the outer loop, so with Gates at (7, 2) and (5, 9) the one at (5, 9) counts as
    // the first and (7, 2) is reported.
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
            const EnumObject kind = matrix.Get(x, y);
            if (kind == EnumObject::None) continue;
            const Coordinates here(x, y);
            const std::string name(EnumObjectName(kind));
            if (x < kFirstColumn || x > kLastColumn || y < kFirstRow || y > kLastRow)
                report(here, name + " at " + Cell(here) + " is on the board's rim; pieces belong in columns " +
                                 std::to_string(kFirstColumn) + " to " + std::to_string(kLastColumn) +
                                 " and rows " + std::to_string(kFirstRow) + " to " + std::to_string(kLastRow));
            if (kind == EnumObject::Gate) {
                if (gateSeen)
                    report(here, "a second Gate at " + Cell(here) + " (the first is at " + Cell(firstGate) +
                                     "); a level has at most one");
                else
                    firstGate = here;
                gateSeen = true;
            }
            if (kind == EnumObject::Rock) {
                // The rock is tested as a list of one against the full matrix, so each rock gets
                // its own verdict and message.
                const Coordinates alone[] = {here};
                if (TUVRules::_CheckFallStatusRock(TUVPieceListView(std::span(alone), EnumObject::Rock), matrix))
                    report(here, "the Rock at " + Cell(here) +
                                     " has nothing under it when the level loads; it would hang there until "
                                     "the worm's first step");
            }
        }
    }

    // The worm, built and sorted as board control builds it.
    const WormCellOrder worm = OrderWormCells(matrix);
    if (worm.cells.size() < 2) {
        const std::string count = worm.cells.empty() ? "no Worm cell" : "one Worm cell";
        // Without a worm cell there is no position to point at, so (0, 0) stands in; front() on an
        // empty vector is undefined.
        const Coordinates at = worm.cells.empty() ? Coordinates(0, 0) : worm.cells.front();
        report(at, "the board has " + count + "; a worm needs at least two");
    } else {
        if (!worm.isChain) {
            // firstBreak must be at least 1 here, because the segment before it is read as well.
            const Coordinates& before = worm.cells[worm.firstBreak - 1];
            const Coordinates& here = worm.cells[worm.firstBreak];
            report(here, "the worm's cells do not sort into a chain: the head is " + Cell(worm.cells.front()) +
                             " (greatest x, then greatest y), and segment " + std::to_string(worm.firstBreak) +
                             " at " + Cell(here) + " does not touch segment " +
                             std::to_string(worm.firstBreak - 1) + " at " + Cell(before));
        }
        // A broken chain does not skip this test, so the same worm can be reported for both
        // problems.
        const TUVPieceListView segments(std::span(worm.cells), EnumObject::Worm);
        if (TUVRules::_CheckFallStatus(segments, matrix))
            report(worm.cells.front(), "the worm has nothing under it when the level loads; it could neither move "
                                       "nor fall");
    }
    return problems.size() == problemsBefore;
}

std::vector<std::string> BoardWarnings(const BoardText& board) {
    std::vector<std::string> warnings;
    bool gate = false;
    // The flag sits in both loop conditions, so the scan ends at the first Gate.
    for (int x = 0; x < ObjectsMatrixMap::Width && !gate; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height && !gate; ++y) gate = board.Matrix.Get(x, y) == EnumObject::Gate;
    if (!gate) warnings.push_back(board.FileName + ": warning: the board has no Gate (G); it cannot be won");
    return warnings;
}
