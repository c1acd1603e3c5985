#pragma once
// The order of the worm's segments, head first. The board stores every worm cell
// alike, so the head is found by position: board control scans the board column
// by column (x ascending, y ascending within a column) and inserts each worm
// segment at the front of its list, which leaves the cell scanned last (greatest
// x, and among those greatest y) at index 0. That cell is the head, and the sort
// below strings the other segments behind it.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/core/GridModel.h"

// Orders `list` head first, in place. `cellOf(element)` gives an element's cell.
//
// index = 1; then (count - 1) passes. In each pass, for j from index to count - 1:
// when segment j lies within 1.2 of segment j - 1 (the one just before it in the
// current order, not the one placed last), segment j is taken out and put back at
// position index, index grows by one, and the pass ends. A pass in which no j
// qualifies changes nothing. Element 0 never moves.
//
// The threshold takes the four side neighbours (distance 1) and leaves diagonal
// ones (about 1.414). The procedure does not always produce a chain: levels are
// laid out so that it does (see IsOrthogonalChain and OrderWormCells).
template <class T, class CellOf>
void SortSegmentsHeadFirst(std::vector<T>& list, CellOf cellOf) {
    const std::size_t count = list.size();
    std::size_t index = 1;
    for (std::size_t pass = 0; pass + 1 < count; ++pass) {
        for (std::size_t j = index; j < count; ++j) {
            const Coordinates here = cellOf(list[j]);
            const Coordinates before = cellOf(list[j - 1]);
            if (Coordinates::Length(here, before) <= 1.2f) {
                // Remove j and insert it at index (index <= j): a rotation by one.
                std::rotate(list.begin() + std::ptrdiff_t(index), list.begin() + std::ptrdiff_t(j),
                            list.begin() + std::ptrdiff_t(j) + 1);
                ++index;
                break;
            }
        }
    }
}

// The same sort over bare cells.
inline void SortSegmentsHeadFirst(std::vector<Coordinates>& cells) {
    SortSegmentsHeadFirst(cells, [](const Coordinates& c) { return c; });
}

// True when b is directly above, below, left or right of a.
constexpr bool AreSideNeighbours(const Coordinates& a, const Coordinates& b) {
    const int dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx + dy == 1;
}

// True when every cell is a side neighbour of the one before it. A list of fewer
// than two cells is trivially a chain.
inline bool IsOrthogonalChain(const std::vector<Coordinates>& cells) {
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (!AreSideNeighbours(cells[i - 1], cells[i])) return false;
    return true;
}

// The worm of a board as the game builds it.
struct WormCellOrder {
    // The Worm cells, head first, as the segment sort leaves them.
    std::vector<Coordinates> cells;
    // True when `cells` is a chain of side neighbours (see IsOrthogonalChain).
    bool isChain = true;
    // When it is not: the index of the first cell that does not touch the one
    // before it. Otherwise cells.size().
    std::size_t firstBreak = 0;
};

// The Worm cells of `board` in the order board control builds the segment list
// (reverse scan order: x ascending outer, y ascending inner, each cell inserted
// at the front), then sorted head first.
inline WormCellOrder OrderWormCells(const ObjectsMatrixMap& board) {
    WormCellOrder order;
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y)
            if (board.Get(x, y) == EnumObject::Worm) order.cells.insert(order.cells.begin(), Coordinates(x, y));
    SortSegmentsHeadFirst(order.cells);
    order.firstBreak = order.cells.size();
    for (std::size_t i = 1; i < order.cells.size(); ++i) {
        if (!AreSideNeighbours(order.cells[i - 1], order.cells[i])) {
            order.firstBreak = i;
            break;
        }
    }
    order.isChain = order.firstBreak == order.cells.size();
    return order;
}
