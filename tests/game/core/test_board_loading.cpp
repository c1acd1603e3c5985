// Building a level from a matrix: one piece per occupied cell, the worm's
// order and roles, the failures that keep a level from starting, and the reset.
#include <string>
#include <vector>

#include "GameSession.h"
#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVSpawner.h"
#include "game/pieces/TUVWinGate.h"
#include "platform/Scene.h"

namespace {

struct WormOrder {
    const char* name;
    std::vector<std::string> rows;  // from row 5
    std::vector<Coordinates> cells;  // head first
};
// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside the struct;
// without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const WormOrder& c, std::ostream* os) { *os << c.name; }

class WormOrders : public GameSession, public ::testing::WithParamInterface<WormOrder> {};

// The scan inserts each Worm cell at the front, so the cell scanned last
// (greatest x, then greatest y) is the head; the sort strings the rest behind.
TEST_P(WormOrders, HeadIsTheCellScannedLast) {
    const WormOrder& c = GetParam();
    Load(c.rows, 5);
    // In Bent the Worm cells are scanned as (4, 5), (4, 6), (5, 6); the last one leads, and the
    // others follow it by adjacency.
    EXPECT_EQ(game->WormCells(), c.cells);
    // Straight after loading, the position history holds the segments' own cells and nothing
    // older.
    const std::vector<Coordinates> history = Worm().CoordinateList;
    EXPECT_EQ(history, c.cells);
    const auto& list = Worm().PieceOfWormList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The head is tested first and the tail second, so a worm of two cells has no Body
        // segment.
        const EnumPieceOfWorm role = i == 0 ? EnumPieceOfWorm::Head
                                     : i + 1 == list.size() ? EnumPieceOfWorm::Tail
                                                            : EnumPieceOfWorm::Body;
        EXPECT_EQ(list[i]->pieceOfWorm, role) << "segment " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, WormOrders,
    ::testing::Values(WormOrder{"Horizontal", {"", "", "...WWW", "..EEEE"}, {{5, 7}, {4, 7}, {3, 7}}},
                      WormOrder{"Vertical", {"....W", "....W", "....W", "...EEE"}, {{4, 7}, {4, 6}, {4, 5}}},
                      WormOrder{"Bent", {"....W", "....WW", "...EEEE"}, {{5, 6}, {4, 6}, {4, 5}}},
                      WormOrder{"TwoCells", {"", "..WW", ".EEE"}, {{3, 6}, {2, 6}}}));

TEST_F(GameSession, LoadMapSpawnsOnePiecePerCellOnItsCell) {
    const ObjectsMatrixMap board = DrawBoard({"....R....", "..WWA.G.T", ".EEEEEEEE"}, 20);
    ASSERT_TRUE(game->LoadBoard(board));
    EXPECT_EQ(Matrix(), board);
    // Two worm segments, then one rock, apple, gate and thorn, then eight earths: 14 pieces.
    EXPECT_EQ(Board().ObjectList.size(), 2u + 1 + 1 + 1 + 1 + 8);
    for (const auto& handle : Board().ObjectList) {
        const TUVObject* piece = handle.Get();
        ASSERT_NE(piece, nullptr);
        const Coordinates c = piece->Coordinates;
        EXPECT_EQ(board.Get(c), piece->TypeObject) << "piece at (" << c.x << ", " << c.y << ")";
        const engine::Vector3 at = piece->Object().Position();
        // The world's origin is cell (11, 21), and y is flipped because rows count downwards while
        // the world's y goes up. The rock at (4, 20) therefore stands at (-7, 1).
        EXPECT_FLOAT_EQ(at.x, float(c.x - 11));
        EXPECT_FLOAT_EQ(at.y, float(21 - c.y));
    }
    EXPECT_EQ(Board().AppleList().size(), 1u);
    ASSERT_EQ(Board().RockList().size(), 1u);
    EXPECT_EQ(Board().RockList()[0]->Coordinates, Coordinates(4, 20));
    ASSERT_NE(Board().WinGate(), nullptr);
    EXPECT_EQ(Board().WinGate()->Coordinates, Coordinates(6, 21));
}

TEST_F(GameSession, LaterGateReplacesAnEarlierOne) {
    // Both gates are in row 18, at x 5 and x 9. The scan goes by x first, so the one at 9 comes
    // later and is kept.
    Load({"..WW.G...G", ".EEEEEEEEE"});
    ASSERT_NE(Board().WinGate(), nullptr);
    EXPECT_EQ(Board().WinGate()->Coordinates, Coordinates(9, 18));
}

struct Unstartable {
    const char* name;
    std::vector<std::string> rows;
    const char* logged;
};
void PrintTo(const Unstartable& c, std::ostream* os) { *os << c.name; }

class UnstartableLevels : public GameSession, public ::testing::WithParamInterface<Unstartable> {};

// A level is loaded first, so the empty board at the end shows that a failed load also clears what
// was in play, not merely that it built nothing.
TEST_P(UnstartableLevels, AreNotStartedAndLeaveAnEmptyBoard) {
    const Unstartable& c = GetParam();
    Load({"..WW", ".EEE"});  // a level in play before
    EXPECT_FALSE(game->LoadBoard(DrawBoard(c.rows)));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.logged)) << c.logged;
    EXPECT_EQ(Matrix(), ObjectsMatrixMap());
    EXPECT_TRUE(Board().ObjectList.empty());
    EXPECT_TRUE(Worm().PieceOfWormList.empty());
    EXPECT_FALSE(Worm().isSetUpDone);
}

INSTANTIATE_TEST_SUITE_P(
    Board, UnstartableLevels,
    ::testing::Values(Unstartable{"OneWormCell", {"..W", ".EEE"}, "the level has 1 Worm cell(s)"},
                      Unstartable{"NoWorm", {"..A", ".EEE"}, "the level has 0 Worm cell(s)"}));

TEST_F(GameSession, MissingTemplateRowStopsTheLevelNamingTheCell) {
    auto table = std::make_shared<TUVObjectSystem>();
    ASSERT_TRUE(table->LoadFromResource());
    // The row is removed from a newly loaded table that then replaces the spawner's, so Rock is
    // the one type without a template. The other cells can still be spawned, and the empty
    // ObjectList below shows that none of their pieces stay behind.
    std::erase_if(table->ObjectInfos, [](const TUVObjectInfo& row) { return row.Type == EnumObject::Rock; });
    TUVSpawner::Instance->ObjectSystem = table;
    EXPECT_FALSE(game->LoadBoard(DrawBoard({"..WWR", ".EEEE"})));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Rock at (4, 18) could not be spawned"));
    EXPECT_TRUE(Board().ObjectList.empty());
}

TEST_F(GameSession, ASegmentGoneBeforeTheWormIsSetUpIsAnErrorNotACrash) {
    Load({"..WWW", ".EEEE"});
    // A copy of the list, because the handles are put back after ResetWorm to stage a worm that
    // has its segments but is not set up yet.
    const TUVPieceOfWormList segments = Worm().PieceOfWormList;
    ASSERT_EQ(segments.size(), 3u);
    Worm().ResetWorm();
    Worm().PieceOfWormList = segments;
    game->Scene().Destroy(&segments[0]->Object());
    // Destroy only queues the object; the flush removes it, and from then on the first handle
    // leads to nothing when SetUpWorm walks the list.
    ASSERT_TRUE(game->Scene().FlushDestroyed());
    Board().SetUpWorm();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "a segment of the worm is gone"));
    EXPECT_EQ(segments[1]->pieceOfWorm, EnumPieceOfWorm::Body) << "the rest is left as it was";
}

TEST_F(GameSession, ResetGameClearsTheLevelAway) {
    // On an empty board it changes nothing.
    Board().ResetGame();
    EXPECT_TRUE(Board().ObjectList.empty());
    EXPECT_EQ(Matrix(), ObjectsMatrixMap());
    // Counted on the empty board, so the same count after the later reset means that the level
    // left no scene object behind.
    const std::size_t objectsBefore = game->Scene().ObjectCount();

    Load({"..WWR..A.G", ".EEEEEEEEE"});
    game->Press(EnumInput::Right);  // a rock check and the worm's check are pending
    Board().ResetGame();
    // Checked before any frame is stepped: the objects have to be gone when ResetGame returns, not
    // at the end of the frame.
    EXPECT_EQ(game->Scene().ObjectCount(), objectsBefore);
    EXPECT_TRUE(Board().ObjectList.empty());
    EXPECT_TRUE(Board().AppleList().empty());
    EXPECT_TRUE(Board().RockList().empty());
    EXPECT_EQ(Board().WinGate(), nullptr);
    EXPECT_EQ(Matrix(), ObjectsMatrixMap());
    EXPECT_TRUE(Worm().PieceOfWormList.empty());
    EXPECT_TRUE(Worm().CoordinateList.empty());
    EXPECT_FALSE(Worm().HasPendingRoutines());
    // 30 frames are half a second, well past the tenth of a second after which a fall check is
    // due. A check that survived the reset would run in this time and could write to the matrix.
    game->Step(30);
    EXPECT_EQ(Matrix(), ObjectsMatrixMap());
}

}  // namespace
