// The board matrix, cell addresses and their world placement, and the piece
// list the rules read.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "game/core/GridModel.h"
#include "game/core/TUVRules.h"
#include "platform/Handle.h"

namespace {

using O = EnumObject;

TEST(GridModel, CellToWorldAndDrawOrder) {
    struct Case {
        Coordinates cell;
        engine::Vector2 world;
        int order;
    };
    // These rows fit world = (x - 11, 21 - y) and order = 67 - x - 2y. For (3, 7) that gives (-8,
    // 14) and 67 - 3 - 14 = 50. The sign of y flips because board rows count downward while world
    // height counts upward, and lower rows get smaller order numbers.
    const Case cases[] = {
        {{0, 0}, {-11.0f, 21.0f}, 67},
        {{21, 44}, {10.0f, -23.0f}, -42},
        {{11, 21}, {0.0f, 0.0f}, 14},
        {{3, 7}, {-8.0f, 14.0f}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cell));
        const engine::Vector2 world = TUVRules::CoordinatesToVector2(c.cell);
        EXPECT_FLOAT_EQ(world.x, c.world.x);
        EXPECT_FLOAT_EQ(world.y, c.world.y);
        EXPECT_EQ(TUVRules::SortingGroupIndex(c.cell.x, c.cell.y), c.order);
    }
}

TEST(GridModel, CoordinatesLengthAndEquality) {
    EXPECT_FLOAT_EQ(Coordinates::Length({3, 5}, {3, 6}), 1.0f);
    EXPECT_FLOAT_EQ(Coordinates::Length({3, 5}, {2, 5}), 1.0f);
    // The length is the straight-line distance, so a diagonal neighbour is about 1.414 away and
    // only a side neighbour is exactly 1. The expected value is a rounded square root of 2, which
    // is why this line needs a tolerance.
    EXPECT_NEAR(Coordinates::Length({3, 5}, {4, 6}), 1.41421f, 1e-4f);
    EXPECT_FLOAT_EQ(Coordinates::Length({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Coordinates(), Coordinates(0, 0));
    EXPECT_NE(Coordinates(1, 2), Coordinates(2, 1));
}

TEST(ObjectsMatrixMap, FreshBoardIsEmptyAndEveryCellIsItsOwn) {
    const ObjectsMatrixMap fresh;
    int cells = 0;
    // The sizes are written as plain numbers on purpose: looping to Width and Height would make
    // the count below agree with itself whatever their values. Here 22 * 45 = 990 must equal their
    // product.
    for (int x = 0; x < 22; ++x) {
        for (int y = 0; y < 45; ++y) {
            ++cells;
            EXPECT_EQ(fresh.Get(x, y), O::None) << x << ", " << y;
        }
    }
    EXPECT_EQ(cells, ObjectsMatrixMap::Width * ObjectsMatrixMap::Height);

    // Writing one cell changes that cell and no other.
    for (int x = 0; x < 22; ++x) {
        for (int y = 0; y < 45; ++y) {
            ObjectsMatrixMap objects;
            ASSERT_TRUE(objects.Set(x, y, O::Apple));
            // Each cell gets a fresh board, and the whole board is read back after one write. Two
            // addresses sharing storage would show up as a count other than 1.
            int changed = 0;
            for (int i = 0; i < 22; ++i)
                for (int j = 0; j < 45; ++j) changed += objects.Get(i, j) != O::None;
            ASSERT_EQ(changed, 1) << x << ", " << y;
            // The count alone would accept a write that landed in the wrong cell, so the written
            // cell is also read by its address, through the Coordinates overload.
            ASSERT_EQ(objects.Get(Coordinates{x, y}), O::Apple) << x << ", " << y;
        }
    }
}

TEST(ObjectsMatrixMap, OutsideTheBoardReadsEarthAndIsNeverWritten) {
    // {21, 45} and {22, 44} each have one valid coordinate, so both must be tested. The INT_MIN
    // and INT_MAX entries sit at the ends of the range, where index arithmetic done before the
    // range test could overflow.
    const Coordinates outside[] = {{22, 0},  {0, 45},  {-1, 0},  {0, -1},      {-1, -1},
                                   {22, 45}, {21, 45}, {22, 44}, {INT_MIN, 0}, {0, INT_MAX}};
    ObjectsMatrixMap objects;
    for (const Coordinates& c : outside) {
        SCOPED_TRACE(testing::PrintToString(c));
        EXPECT_FALSE(ObjectsMatrixMap::Contains(c));
        // Reading Earth outside lets the rules look one or two cells past the edge and find a wall
        // there.
        EXPECT_EQ(objects.Get(c), O::Earth);
        EXPECT_FALSE(objects.Set(c, O::Rock));
    }
    // A false return from Set does not prove that nothing was stored, so the board is compared
    // with an untouched one after all the refused writes.
    EXPECT_EQ(objects, ObjectsMatrixMap{});
    EXPECT_TRUE(ObjectsMatrixMap::Contains(21, 44));
    EXPECT_TRUE(ObjectsMatrixMap::Contains(0, 0));
}

// A stand-in for a scene piece: other fields come first, as they will on the
// engine's components.
struct Segment {
    // The virtual destructor makes this a polymorphic type, so a view must reach the kind and the
    // cell as members and cannot assume they lie at the start of the object.
    virtual ~Segment() = default;
    std::string name = "segment";
    EnumObject TypeObject = EnumObject::Worm;
    ::Coordinates Coordinates;
};

// The same, reached through the engine's weak handles.
struct TrackedSegment : engine::detail::Tracked {
    EnumObject TypeObject = EnumObject::Worm;
    ::Coordinates Coordinates;
};

TEST(TUVPieceListView, SameListFromCellsPiecesAndPointers) {
    const std::vector<Coordinates> cells = {{10, 20}, {10, 21}, {11, 21}};
    std::vector<TUVPieceCell> pieces;
    std::vector<std::unique_ptr<Segment>> owned;
    std::vector<Segment*> pointers;
    for (const Coordinates& c : cells) {
        pieces.push_back({O::Worm, c});
        owned.push_back(std::make_unique<Segment>());
        owned.back()->Coordinates = c;
        pointers.push_back(owned.back().get());
    }
    const std::array<TUVPieceCell, 3> array = {pieces[0], pieces[1], pieces[2]};
    // The vector gets its full size before any handle is made. Growing it later would move the
    // segments that the handles refer to.
    std::vector<TrackedSegment> tracked(cells.size());
    std::vector<engine::Handle<TrackedSegment>> handles;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        tracked[i].Coordinates = cells[i];
        handles.emplace_back(tracked[i]);
    }

    // Bare cells carry no kind, so the first view is given one for the whole list. The other five
    // read it from each piece, where it is Worm by default or by the loop above.
    const TUVPieceListView views[] = {{cells, O::Worm}, pieces, owned, pointers, array, handles};
    for (const TUVPieceListView& view : views) {
        ASSERT_EQ(view.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(view[i].Coordinates, cells[i]) << i;
            EXPECT_EQ(view[i].TypeObject, O::Worm) << i;
        }
    }
    EXPECT_TRUE(TUVPieceListView().empty());

    // A piece moved in place is seen by the view at once: nothing was copied.
    pointers[0]->Coordinates = {9, 20};
    EXPECT_EQ(TUVPieceListView(pointers)[0].Coordinates, Coordinates(9, 20));
}

TEST(TUVPieceListView, RulesAnswerTheSameForPointersToPieces) {
    // Left moves, Up eats, Right pushes.
    const BoardPicture board = Picture({"..A..", "..0R.", "..12.", "..EE."}, {8, 18});
    std::vector<Segment> segments(board.worm.size());
    std::vector<const Segment*> pointers;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        segments[i].Coordinates = board.worm[i];
        pointers.push_back(&segments[i]);
    }
    for (EnumInput input : {EnumInput::None, EnumInput::Up, EnumInput::Left, EnumInput::Right}) {
        SCOPED_TRACE(testing::PrintToString(input));
        // This only shows that both forms agree, which they would also do if both were wrong. The
        // check after the loop therefore pins one answer: for Right, the rock at (11, 19) has the
        // empty cell (12, 19) beyond it.
        EXPECT_EQ(TUVRules::CheckRules(input, pointers, board.objects),
                  TUVRules::CheckRules(input, board.Worm(), board.objects));
    }
    EXPECT_EQ(TUVRules::CheckRules(EnumInput::Right, pointers, board.objects), EnumWormStatus::MoveRock);

    // The kind travels with the piece: the worm's body holds up a rock only.
    ObjectsMatrixMap objects;
    objects.Set(10, 21, O::Worm);
    Segment rock;
    rock.TypeObject = O::Rock;
    rock.Coordinates = {10, 20};
    const std::vector<Segment*> rockAlone = {&rock};
    EXPECT_FALSE(TUVRules::_CheckFallStatus(rockAlone, objects));
    // Only the object behind the pointer changes, not the list, and the answer flips from held to
    // falling. The kind must be read from the piece at each call.
    rock.TypeObject = O::Worm;
    EXPECT_TRUE(TUVRules::_CheckFallStatus(rockAlone, objects));
}

}  // namespace
