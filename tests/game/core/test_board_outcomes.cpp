// Every way a level ends, played through the game scene at 60 frames per
// second: a board, a move string, and what the attempt comes to.
#include <optional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "game/pieces/TUVPieceOfWorm.h"

namespace {

struct Ending {
    const char* name;
    std::vector<std::string> rows;
    int top;
    const char* moves;
    PlayOutcome outcome;
    std::optional<int> endedAtMove;
    const char* statuses;  // the worm's status after each move played
    int wins;
    int losses;
    // Rows of the board at the end: (y, text from column 0).
    std::vector<std::pair<int, std::string>> board;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

std::string Statuses(const ReplayResult& result) {
    std::string text;
    for (const ReplayMove& move : result.moves) text += std::string(text.empty() ? "" : " ") + WormStatusName(move.status);
    return text;
}

class Endings : public GameSession, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, EndAsTheRulesSay) {
    const Ending& e = GetParam();
    Load(e.rows, e.top);
    const ReplayResult result = game->Replay(Moves(e.moves));
    EXPECT_EQ(result.outcome, e.outcome);
    EXPECT_EQ(result.endedAtMove, e.endedAtMove);
    EXPECT_EQ(Statuses(result), e.statuses);
    EXPECT_EQ(game->WinSignals(), e.wins);
    EXPECT_EQ(game->LoseSignals(), e.losses);
    for (const auto& [y, text] : e.board) EXPECT_EQ(Row(result.board, y).substr(0, text.size()), text) << "row " << y;
    // A finished worm takes no more input.
    if (e.outcome == PlayOutcome::Won || e.outcome == PlayOutcome::Lost) {
        EXPECT_FALSE(Worm().Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, Endings,
    ::testing::Values(
        // The head steps onto the gate; the moves after the win are not played.
        Ending{"HeadEntersGate", {"...WW.G", "..EEEEE"}, 18, "RRRR", PlayOutcome::Won, 1, "Move Win", 1, 0,
               {{18, "......G"}}},
        // Only a gate lies under the worm after its step: it falls, and the body
        // segment that drops into the gate wins, though the head is not on it.
        Ending{"BodyFallsIntoGate", {"..WWW", "..E.G"}, 18, "RR", PlayOutcome::Won, 0, "Move", 1, 0,
               {{18, "....."}, {19, "..E.GW"}}},
        // Off a ledge near the bottom: the fall reaches row 43, the board update
        // loses, and the check after that fall finds the worm gone (twice).
        Ending{"FallsOffTheBottom", {"..WW", ".EEE"}, 40, "RRR", PlayOutcome::Lost, 1, "Move Move", 0, 2,
               {{42, "......"}}},
        // A fall puts the third segment on a thorn: the head and the second
        // segment are marked, the pass stops at the thorn, the tail is not marked.
        Ending{"ThirdSegmentOnThorn", {".WWWW", ".E.T."}, 18, "RR", PlayOutcome::Lost, 0, "Move", 0, 1,
               {{18, "......"}, {19, ".E.TWW"}}},
        // The head steps onto a thorn: the board update loses at once (so the
        // status reads Dead) and marks nothing, and the check with input None
        // finds the head on the thorn and loses again.
        Ending{"HeadOnThorn", {"...WWT", "..EEEE"}, 18, "RR", PlayOutcome::Lost, 0, "Dead", 0, 2, {{18, ".....T"}}},
        // Supported and boxed in: the move is asked twice, and both askings lose.
        Ending{"BoxedIn", {"EEEE", "EWWE", "EEEE"}, 17, "R", PlayOutcome::Lost, 0, "Dead", 0, 2, {{18, "EWWE"}}},
        // A worm wholly in the fall-out band is dead at any input.
        Ending{"WhollyBelowTheBoard", {"..WW"}, 43, "U", PlayOutcome::Lost, 0, "Dead", 0, 2, {}},
        // All moves played and nothing ended.
        Ending{"StillPlaying", {"...WW....G", "..EEEEEEEE"}, 18, "RR", PlayOutcome::Playing, std::nullopt, "Move Move",
               0, 0, {{18, ".....WW..G"}}},
        // A worm in the air at load can only be answered Fall: it never moves.
        Ending{"HangingAtLoad", {"...WW", "", "..EEE"}, 18, "RLU", PlayOutcome::Playing, std::nullopt,
               "Fall Fall Fall", 0, 0, {{18, "...WW"}}}));

// The gate takes a winning worm in, one segment per pass; a win that a body
// segment made (head off the gate) takes nothing in.
TEST_F(GameSession, GateTakesTheWinningWormIn) {
    Load({"...WWW.G", "..EEEEEE"});
    ASSERT_EQ(game->Replay(Moves("RR")).outcome, PlayOutcome::Won);
    game->Step(60);
    for (const auto& segment : Worm().PieceOfWormList) {
        EXPECT_EQ(segment->Coordinates, Coordinates(7, 18));
        EXPECT_FALSE(segment->Object().ActiveSelf());
    }

    Load({"..WWW", "..E.G"});
    ASSERT_EQ(game->Replay(Moves("R")).outcome, PlayOutcome::Won);
    game->Step(60);
    for (const auto& segment : Worm().PieceOfWormList) EXPECT_TRUE(segment->Object().ActiveSelf());
}

}  // namespace
