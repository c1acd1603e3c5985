#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/SegmentOrder.h"

namespace {

using Cells = std::vector<Coordinates>;

// A segment as the worm holds it: the sort must work through pointers too.
struct Segment {
    EnumObject TypeObject = EnumObject::Worm;
    ::Coordinates Coordinates;
};

struct SortCase {
    const char* name;
    Cells before;  // the list as it enters the sort
    Cells after;
};

// Failure messages name the case.
void PrintTo(const SortCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class SortSegments : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortSegments, OrdersTheListAsTheWormDoes) {
    const SortCase& c = GetParam();
    std::vector<std::unique_ptr<Segment>> owned;
    std::vector<Segment*> list;
    for (const Coordinates& cell : c.before) {
        owned.push_back(std::make_unique<Segment>(Segment{EnumObject::Worm, cell}));
        list.push_back(owned.back().get());
    }
    SortSegmentsHeadFirst(list, [](const Segment* s) { return s->Coordinates; });
    Cells sorted;
    for (const Segment* s : list) sorted.push_back(s->Coordinates);
    EXPECT_EQ(sorted, c.after);

    Cells bare = c.before;
    SortSegmentsHeadFirst(bare);
    EXPECT_EQ(bare, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortSegments,
    ::testing::Values(
        // Head (5,5), then (4,5), tail (4,6): j = 1 fails diagonally, j = 2 moves up.
        SortCase{"corner", {{5, 5}, {4, 6}, {4, 5}}, {{5, 5}, {4, 5}, {4, 6}}},
        // Head (5,3), then (4,3), (4,4), tail (4,5): the third pass compares (4,3)
        // with (4,5) and leaves a broken order.
        SortCase{"hook", {{5, 3}, {4, 5}, {4, 4}, {4, 3}}, {{5, 3}, {4, 4}, {4, 5}, {4, 3}}},
        // (3,4) touches (3,3) just before it, not the head placed last: it moves up.
        SortCase{"compares with the cell before", {{5, 5}, {3, 3}, {3, 4}}, {{5, 5}, {3, 4}, {3, 3}}},
        SortCase{"already ordered", {{7, 2}, {6, 2}, {6, 3}}, {{7, 2}, {6, 2}, {6, 3}}},
        SortCase{"one cell", {{4, 4}}, {{4, 4}}},
        SortCase{"empty", {}, {}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct BoardCase {
    const char* name;
    Cells worm;       // Worm cells, in any order
    Cells expected;   // head first
    bool isChain;
    std::size_t firstBreak;
};

// Failure messages name the case.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class OrderWormCellsOfBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(OrderWormCellsOfBoard, BuildsInReverseScanOrderThenSorts) {
    const BoardCase& c = GetParam();
    ObjectsMatrixMap board;
    for (const Coordinates& cell : c.worm) board.Set(cell, EnumObject::Worm);
    board.Set(1, 1, EnumObject::Earth);  // other kinds are not worm cells
    const WormCellOrder order = OrderWormCells(board);
    EXPECT_EQ(order.cells, c.expected);
    EXPECT_EQ(order.isChain, c.isChain);
    EXPECT_EQ(order.firstBreak, c.firstBreak);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderWormCellsOfBoard,
    ::testing::Values(
        BoardCase{"Horizontal", {{3, 10}, {4, 10}, {5, 10}, {6, 10}}, {{6, 10}, {5, 10}, {4, 10}, {3, 10}}, true, 4},
        BoardCase{"Vertical", {{4, 8}, {4, 9}, {4, 10}, {4, 11}}, {{4, 11}, {4, 10}, {4, 9}, {4, 8}}, true, 4},
        BoardCase{"Corner", {{5, 5}, {4, 5}, {4, 6}}, {{5, 5}, {4, 5}, {4, 6}}, true, 3},
        BoardCase{"Hook", {{5, 3}, {4, 3}, {4, 4}, {4, 5}}, {{5, 3}, {4, 4}, {4, 5}, {4, 3}}, false, 1},
        // Two separate pieces: the second never joins the first.
        BoardCase{"Apart", {{10, 20}, {11, 20}, {2, 30}}, {{11, 20}, {10, 20}, {2, 30}}, false, 2},
        BoardCase{"NoWorm", {}, {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
