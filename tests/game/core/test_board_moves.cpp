// Board control keeping the board in step with the pieces while the worm
// steps, eats, pushes and falls, and the rocks fall on their own, at the
// game's timings (one frame is 1/60 s).
#include <string>
#include <vector>

#include "GameSession.h"
#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVRock.h"
#include "platform/Audio.h"
#include "platform/Scene.h"

namespace {

class BoardMoves : public GameSession {
protected:
    // How often the sound player has started a sound ("Move", "Eat") since the last call.
    int Plays(const std::string& sound) {
        int n = 0;
        for (const auto& play : game->Scene().GetAudio().Headless().Plays())
            if (play.settings.clip == "sounds/" + sound) ++n;
        return n;
    }
    void ForgetSounds() { game->Scene().GetAudio().Headless().ClearEvents(); }
    Coordinates Head() { return Worm().PieceOfWormList.at(0)->Coordinates; }
    TUVRock& Rock() { return *Board().RockList().at(0).Get(); }
};

TEST_F(BoardMoves, MoveLockOpensTwelveHundredthsAfterTheStep) {
    Load({"..WW....", ".EEEEEEE"});
    game->Press(EnumInput::Right);
    EXPECT_EQ(Head(), Coordinates(4, 18));
    game->Step(3);  // 0.05 s: the press is asked about, and dropped
    EXPECT_EQ(game->Press(EnumInput::Right), EnumWormStatus::Move);
    EXPECT_EQ(Head(), Coordinates(4, 18));
    game->Step(4);  // 0.117 s
    EXPECT_TRUE(Worm().isMove);
    game->Step(1);  // 0.133 s, the first frame at or past 0.12 s
    EXPECT_FALSE(Worm().isMove);
    game->Press(EnumInput::Right);
    EXPECT_EQ(Head(), Coordinates(5, 18));
}

TEST_F(BoardMoves, WormOffALedgeFallsARowEveryTenthOfASecond) {
    Load({"..WW", ".EEE", "", "", "", "", "", "", "", "", "..EEEE"}, 10);
    game->Press(EnumInput::Right);
    ASSERT_TRUE(game->WaitForRest());
    ForgetSounds();
    game->Press(EnumInput::Right);  // nothing under either segment now
    EXPECT_EQ(Head(), Coordinates(5, 10));
    game->Step(5);
    EXPECT_EQ(Head().y, 10);
    game->Step(1);
    EXPECT_EQ(Head().y, 11);
    EXPECT_EQ(Row(Matrix(), 11).substr(0, 6), ".EEEWW");
    game->Step(5);
    EXPECT_EQ(Head().y, 11);
    game->Step(1);
    EXPECT_EQ(Head().y, 12);
    // While it hangs, a direction is answered Fall and moves nothing.
    game->Step(3);
    EXPECT_EQ(game->Press(EnumInput::Left), EnumWormStatus::Fall);
    EXPECT_EQ(Head(), Coordinates(5, 12));

    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(Head(), Coordinates(5, 19));
    EXPECT_EQ(Row(Matrix(), 19).substr(0, 6), "....WW");
    EXPECT_EQ(Row(Matrix(), 10), std::string(22, '.'));
    EXPECT_EQ(Plays("Move"), 1 + 9);  // the step, then one per row
    EXPECT_EQ(game->Outcome(), PlayOutcome::Playing);
}

TEST_F(BoardMoves, EatingGrowsTheWormBehindTheHead) {
    Load({".WWWA", ".EEEE"}, 5);
    const std::size_t pieces = Board().ObjectList.size();
    const TUVPieceOfWorm* oldSecond = Worm().PieceOfWormList[1].Get();
    EXPECT_EQ(game->Press(EnumInput::Right), EnumWormStatus::EatApple);

    EXPECT_EQ(game->WormCells(), (std::vector<Coordinates>{{4, 5}, {3, 5}, {2, 5}, {1, 5}}));
    EXPECT_EQ(Worm().PieceOfWormList[2].Get(), oldSecond);  // the old segments keep their order
    EXPECT_EQ(Worm().PieceOfWormList[1]->pieceOfWorm, EnumPieceOfWorm::Body);
    const std::vector<Coordinates> history(Worm().CoordinateList.begin(), Worm().CoordinateList.begin() + 4);
    EXPECT_EQ(history, (std::vector<Coordinates>{{4, 5}, {3, 5}, {2, 5}, {1, 5}}));
    EXPECT_EQ(Row(Matrix(), 5).substr(0, 6), ".WWWW.");
    EXPECT_EQ(Board().ObjectList.size(), pieces + 1);
    EXPECT_EQ(Plays("Eat"), 1);
    EXPECT_EQ(Plays("Move"), 0);  // eating makes no step sound

    game->Step();  // the apple's object goes at the end of the frame
    ASSERT_EQ(Board().AppleList().size(), 1u);
    EXPECT_FALSE(Board().AppleList()[0]);
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(game->WormCells().size(), 4u);
}

TEST_F(BoardMoves, PushMovesTheRockMarkBeforeTheWormMark) {
    Load({"...WWR", "..EEEEE"}, 10);
    EXPECT_EQ(game->Press(EnumInput::Right), EnumWormStatus::MoveRock);
    EXPECT_EQ(Rock().Coordinates, Coordinates(6, 10));
    EXPECT_EQ(Rock().CoordinateList.at(1), Coordinates(5, 10));
    EXPECT_EQ(Row(Matrix(), 10).substr(0, 8), "....WWR.");
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(Rock().Coordinates, Coordinates(6, 10));  // held by the earth
}

struct RockFall {
    const char* name;
    std::vector<std::string> rows;  // from row 10
    Coordinates restsAt;
    std::vector<std::pair<int, std::string>> board;  // rows at rest
};
void PrintTo(const RockFall& c, std::ostream* os) { *os << c.name; }

class RockFalls : public BoardMoves, public ::testing::WithParamInterface<RockFall> {};

// Pushed off its support, the rock drops a row 0.1 s after the step and every
// 0.1 s after that, until something holds it.
TEST_P(RockFalls, DropsARowEveryTenthOfASecondUntilHeld) {
    const RockFall& c = GetParam();
    Load(c.rows, 10);
    game->Press(EnumInput::Right);
    EXPECT_EQ(Rock().Coordinates, Coordinates(6, 10));
    game->Step(5);
    EXPECT_EQ(Rock().Coordinates.y, 10);
    game->Step(1);
    EXPECT_EQ(Rock().Coordinates.y, 11);
    EXPECT_EQ(Matrix().Get(6, 11), EnumObject::Rock);
    game->Step(5);
    EXPECT_EQ(Rock().Coordinates.y, 11);
    game->Step(1);
    EXPECT_EQ(Rock().Coordinates.y, 12);
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(Rock().Coordinates, c.restsAt);
    for (const auto& [y, text] : c.board) EXPECT_EQ(Row(Matrix(), y).substr(0, text.size()), text) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Board, RockFalls,
    ::testing::Values(RockFall{"OffTheLedge",
                               {"...WWR", "..EEEE", "", "", "", "......E"},
                               {6, 14},
                               {{10, "....WW."}, {13, "......."}, {14, "......R"}}},
                      // A thorn holds no rock: pushed onto one, the rock falls
                      // through and the thorn's cell reads None afterwards.
                      RockFall{"ThroughAThorn",
                               {"...WWRT", "..EEEE", "", "", "", "......E"},
                               {6, 14},
                               {{10, "....WW.."}, {14, "......R"}}}));

TEST_F(BoardMoves, RockOnTheWormFallsWhenTheWormMovesAway) {
    Load({"...R", "..WW", ".EEEEEE"}, 17);
    game->Press(EnumInput::Right);  // the rock is on the tail now
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(Rock().Coordinates, Coordinates(3, 17));
    game->Press(EnumInput::Right);
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(Rock().Coordinates, Coordinates(3, 18));
    EXPECT_EQ(Row(Matrix(), 17).substr(0, 6), "......");
    EXPECT_EQ(Row(Matrix(), 18).substr(0, 6), "...RWW");
}

// A rock that falls off the board leaves its mark in row 43 and falls on for
// ever below; the board is at rest all the same.
TEST_F(BoardMoves, RockFallingOffTheBoardLeavesItsMarkInRow43) {
    Load({"...WWR", "..EEEE"}, 40);
    game->Press(EnumInput::Right);
    ASSERT_TRUE(game->WaitForRest());
    game->Step(60);
    EXPECT_GT(Rock().Coordinates.y, 50);
    EXPECT_EQ(Matrix().Get(6, 43), EnumObject::Rock);
    EXPECT_EQ(Matrix().Get(6, 44), EnumObject::None);
    EXPECT_EQ(Matrix().Get(6, 42), EnumObject::None);
    EXPECT_TRUE(game->AtRest());
}

}  // namespace

// Board control starts the rocks' checks before the worm starts its own, so in
// the frame where both fall due the rock drops first: the worm, held up only by
// that rock, then finds nothing under it and falls with it. Checked the other
// way round, the worm would stay hanging above a hole.
TEST_F(BoardMoves, RockChecksRunBeforeTheWormsCheckOfTheSameStep) {
    Load({".......", ".......", "...WW..", "....R..", ".......", ".......", ".......", ".......", "EEEEEEE"}, 20);
    EXPECT_EQ(game->Press(EnumInput::Right), EnumWormStatus::Move);
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(game->WormCells(), (std::vector<Coordinates>{{5, 26}, {4, 26}}));
    EXPECT_EQ(Rock().Coordinates, Coordinates(4, 27));
    EXPECT_EQ(Row(Matrix(), 26).substr(0, 7), "....WW.");
    EXPECT_EQ(Row(Matrix(), 27).substr(0, 7), "....R..");
}

// A rock that fell off the board leaves its mark in row 43; a worm that steps
// down onto it is held there with its head in the board's edge column, and the
// rule reads beyond that column (the accessor answers Earth) stay inside the
// matrix: the sanitizers would catch any read outside it.
TEST_F(BoardMoves, WormHeldByTheRow43RockMarkAtTheEdgeStaysInsideTheBoard) {
    Load({"..................WWR.", "..................EEE."}, 41);
    EXPECT_EQ(game->Press(EnumInput::Right), EnumWormStatus::MoveRock);  // the rock goes over the edge
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(Matrix().Get(21, 43), EnumObject::Rock);
    EXPECT_EQ(game->Press(EnumInput::Right), EnumWormStatus::Move);
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(game->Press(EnumInput::Down), EnumWormStatus::Move);
    ASSERT_TRUE(game->WaitForRest());
    // Held by the mark, not fallen out; and boxed in there, because the cell
    // beyond the edge reads as a wall (earth to its left, the mark below, its
    // own body above).
    EXPECT_EQ(game->WormCells(), (std::vector<Coordinates>{{21, 42}, {21, 41}}));
    EXPECT_EQ(game->Outcome(), PlayOutcome::Lost);
    EXPECT_EQ(Matrix().Get(21, 43), EnumObject::Rock);
}
