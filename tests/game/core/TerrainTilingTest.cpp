// Which picture an earth or thorn cell gets from its neighbours.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BoardPicture.h"
#include "game/core/TUVRules.h"

namespace {

using O = EnumObject;

// Earth goes on one neighbour at a time and one flag is asked at a time, so the 64 pairs show both
// that a flag sees its own cell and that it ignores the other seven. A swapped or mirrored offset
// would fail here.
TEST(CheckEarthPos, EachFlagReadsItsOwnNeighbour) {
    struct Flag {
        const char* name;
        // A pointer to member lets one table drive both loops: mask.*asked.flag below sets
        // whichever flag the row names.
        bool TUVRules::CheckPos::*flag;
        // Offset from the asked cell. y grows downwards, so Up is -1 and Down is 1.
        int dx, dy;
    };
    const Flag flags[] = {
        {"Up", &TUVRules::CheckPos::Up, 0, -1},       {"Down", &TUVRules::CheckPos::Down, 0, 1},
        {"Left", &TUVRules::CheckPos::Left, -1, 0},   {"Right", &TUVRules::CheckPos::Right, 1, 0},
        {"UpL", &TUVRules::CheckPos::UpL, -1, -1},    {"UpR", &TUVRules::CheckPos::UpR, 1, -1},
        {"DownL", &TUVRules::CheckPos::DownL, -1, 1}, {"DownR", &TUVRules::CheckPos::DownR, 1, 1},
    };
    for (const Flag& earth : flags) {
        ObjectsMatrixMap objects;
        objects.Set(10, 20, O::Earth);
        objects.Set(10 + earth.dx, 20 + earth.dy, O::Earth);
        for (const Flag& asked : flags) {
            SCOPED_TRACE(testing::Message() << "earth at " << earth.name << ", flag " << asked.name);
            TUVRules::CheckPos mask;
            mask.*asked.flag = true;
            // Both loops walk the same array by reference, so equal addresses mean the same row.
            // With earth at UpL and the flag Up the addresses differ, and the check has to answer
            // false.
            EXPECT_EQ(TUVRules::_CheckEarthPos(mask, objects, 10, 20), &earth == &asked);
        }
    }
}

TEST(CheckEarthPos, EmptyMaskPassesAndEveryFlagCounts) {
    const TUVRules::CheckPos none;
    // A default mask must ask for nothing: the test above sets a single flag on a new CheckPos and
    // counts on the other seven being false.
    EXPECT_FALSE(none.Up || none.Down || none.Left || none.Right || none.UpL || none.UpR || none.DownL ||
                 none.DownR);
    ObjectsMatrixMap objects;
    EXPECT_TRUE(TUVRules::_CheckEarthPos(none, objects, 10, 20));

    TUVRules::CheckPos all;
    all.Up = all.Down = all.Left = all.Right = all.UpL = all.UpR = all.DownL = all.DownR = true;
    // The origin is the cell of the picture's top-left character, so a 3x3 picture at (9, 19) has
    // its centre at (10, 20).
    const BoardPicture block = Picture({"EEE", "EEE", "EEE"}, {9, 19});
    EXPECT_TRUE(TUVRules::_CheckEarthPos(all, block.objects, 10, 20));
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            BoardPicture holed = block;
            // Rock rather than an empty cell: being occupied is not enough, the neighbour has to
            // be Earth.
            holed.objects.Set(10 + dx, 20 + dy, O::Rock);
            EXPECT_FALSE(TUVRules::_CheckEarthPos(all, holed.objects, 10, 20)) << dx << ", " << dy;
        }
    }
}

// Every set of earth sides has its own picture; the diagonals and whatever
// else lies at the other sides do not matter.
TEST(CheckEarth, AllSixteenPictures) {
    struct Case {
        bool up, down, left, right;
        std::string_view name;
    };
    const Case cases[] = {
        {false, false, false, false, "Earth1"}, {false, false, false, true, "Earth2"},
        {false, false, true, true, "Earth3"},   {false, false, true, false, "Earth4"},
        {false, true, false, true, "Earth5"},   {false, true, true, false, "Earth6"},
        {true, false, true, false, "Earth7"},   {true, false, false, true, "Earth8"},
        {false, true, false, false, "Earth9"},  {true, true, false, false, "Earth10"},
        {true, false, false, false, "Earth11"}, {false, true, true, true, "Earth12"},
        {true, true, false, true, "Earth13"},   {true, true, true, false, "Earth14"},
        {true, true, true, true, "Earth15"},    {true, false, true, true, "Earth16"},
    };
    for (const Case& c : cases) {
        // Sides without earth are filled with these kinds in turn, so a rule that merely tested
        // for an occupied cell would fail. With the diagonals on and off that makes 16 x 6 x 2 =
        // 192 boards.
        for (O other : {O::None, O::Worm, O::Apple, O::Rock, O::Gate, O::Thorn}) {
            for (bool earthDiagonals : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", other sides " << Name(other)
                                                << (earthDiagonals ? ", earth diagonals" : ""));
                ObjectsMatrixMap objects;
                objects.Set(10, 20, O::Earth);
                objects.Set(10, 19, c.up ? O::Earth : other);
                objects.Set(10, 21, c.down ? O::Earth : other);
                objects.Set(9, 20, c.left ? O::Earth : other);
                objects.Set(11, 20, c.right ? O::Earth : other);
                if (earthDiagonals) {
                    for (Coordinates d : {Coordinates{9, 19}, {11, 19}, {9, 21}, {11, 21}})
                        objects.Set(d, O::Earth);
                }
                EXPECT_EQ(TUVRules::CheckEarth(objects, 10, 20), c.name);
            }
        }
    }
}

TEST(CheckEarth, RunsAndBlocks) {
    const BoardPicture row = Picture({"EEE"}, {9, 20});
    EXPECT_EQ(TUVRules::CheckEarth(row.objects, 9, 20), "Earth2");
    EXPECT_EQ(TUVRules::CheckEarth(row.objects, 10, 20), "Earth3");
    EXPECT_EQ(TUVRules::CheckEarth(row.objects, 11, 20), "Earth4");

    const BoardPicture column = Picture({"E", "E", "E"}, {10, 19});
    EXPECT_EQ(TUVRules::CheckEarth(column.objects, 10, 19), "Earth9");
    EXPECT_EQ(TUVRules::CheckEarth(column.objects, 10, 20), "Earth10");
    EXPECT_EQ(TUVRules::CheckEarth(column.objects, 10, 21), "Earth11");

    const BoardPicture block = Picture({"EEE", "EEE", "EEE"}, {9, 19});
    EXPECT_EQ(TUVRules::CheckEarth(block.objects, 10, 20), "Earth15");
    // A corner has earth on two sides: (9, 19) has it on the right and below, which is Earth5. Its
    // diagonal neighbour is earth as well and changes nothing.
    EXPECT_EQ(TUVRules::CheckEarth(block.objects, 9, 19), "Earth5");   // top-left corner
    EXPECT_EQ(TUVRules::CheckEarth(block.objects, 11, 21), "Earth7");  // bottom-right corner
}

// The first side with earth decides, and the rows with several earth sides fix the order: below
// goes before left, above before left and right, left before right. With no earth at a side the
// answer is ThornT, the same as for earth below, and the E.E row shows that corners do not count.
TEST(CheckThorn, GrowsOutOfTheFirstEarthFound) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // the thorn in the middle
        std::string_view expected;
    };
    const Case cases[] = {
        {"earth below", {"...", ".T.", ".E."}, "ThornT"},
        {"earth above", {".E.", ".T.", "..."}, "ThornD"},
        {"earth left", {"...", "ET.", "..."}, "ThornR"},
        {"earth right", {"...", ".TE", "..."}, "ThornL"},
        {"below beats left", {"...", "ET.", ".E."}, "ThornT"},
        {"above beats right", {".E.", ".TE", "..."}, "ThornD"},
        {"above beats left and right", {".E.", "ETE", "..."}, "ThornD"},
        {"left beats right", {"...", "ETE", "..."}, "ThornR"},
        {"no earth at any side", {"E.E", ".T.", "E.E"}, "ThornT"},
        {"rock below is no earth", {"...", ".TE", ".R."}, "ThornL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture, {9, 19});
        EXPECT_EQ(TUVRules::CheckThorn(board.objects, 10, 20), c.expected);
    }
}

TEST(TerrainTiling, BoardEdgeCountsAsEarth) {
    ObjectsMatrixMap objects;
    // Nothing but the corners is filled, so the two sides off the board choose the picture: at (0,
    // 0) up and left read as Earth, the set listed as Earth7 above.
    for (Coordinates corner : {Coordinates{0, 0}, {21, 0}, {0, 44}, {21, 44}}) objects.Set(corner, O::Earth);
    EXPECT_EQ(TUVRules::CheckEarth(objects, 0, 0), "Earth7");    // up and left are off the board
    EXPECT_EQ(TUVRules::CheckEarth(objects, 21, 0), "Earth8");   // up and right
    EXPECT_EQ(TUVRules::CheckEarth(objects, 0, 44), "Earth6");   // down and left
    EXPECT_EQ(TUVRules::CheckEarth(objects, 21, 44), "Earth5");  // down and right

    // One thorn on each edge, with no earth placed beside it, so the earth it grows out of has to
    // come from the side off the board.
    objects.Set(5, 44, O::Thorn);
    objects.Set(5, 0, O::Thorn);
    objects.Set(0, 10, O::Thorn);
    objects.Set(21, 10, O::Thorn);
    EXPECT_EQ(TUVRules::CheckThorn(objects, 5, 44), "ThornT");
    EXPECT_EQ(TUVRules::CheckThorn(objects, 5, 0), "ThornD");
    EXPECT_EQ(TUVRules::CheckThorn(objects, 0, 10), "ThornR");
    EXPECT_EQ(TUVRules::CheckThorn(objects, 21, 10), "ThornL");
}

}  // namespace
