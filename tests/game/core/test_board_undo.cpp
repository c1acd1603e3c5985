// Taking moves back: the board after an undo is the board the moves before the
// last one left, at rest at once, with nothing else of the scene stepped, no
// sound and no setting written; refused while the worm moves, after a win and
// when the owner refuses.
#include <string>
#include <vector>

#include "GameSession.h"
#include "game/core/MoveUndo.h"
#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "platform/Audio.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace {

// A component outside the board with a routine, to see that undo leaves it alone.
class Bystander : public engine::Component {
public:
    int resumed = 0;
    engine::Routine Tick() {
        for (;;) {
            co_await engine::WaitSeconds{0.5f};
            ++resumed;
        }
    }
};

struct Snapshot {
    ObjectsMatrixMap board;
    std::vector<Coordinates> worm;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "worm";
    for (const auto& c : s.worm) *os << " (" << c.x << ", " << c.y << ")";
    *os << "\n" << FormatBoardText(s.board);
}

class BoardUndo : public GameSession {
protected:
    void LoadDrawn(const std::vector<std::string>& rows) {
        board = DrawBoard(rows);
        undo.Reload = [this] { Controller().LoadBoard(board); };
        Load(rows);
    }
    Snapshot Now() const { return {game->Matrix(), game->WormCells()}; }
    // Presses as the gameplay screen does, then lets the board come to rest.
    void Play(const std::string& letters) {
        for (EnumInput input : Moves(letters)) {
            undo.Move(Worm(), Board(), input);
            ASSERT_TRUE(game->WaitForRest());
        }
    }
    int SoundsPlayed() { return int(game->Scene().GetAudio().Headless().Plays().size()); }

    ObjectsMatrixMap board;
    MoveUndo undo;
};

TEST_F(BoardUndo, TakesTheLastStepBackAtOnceForEveryKindOfStep) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string before;  // moves kept
        char last;           // the move taken back
    };
    const Case cases[] = {
        {"a plain step", {"..WW....", ".EEEEEEE"}, "R", 'R'},
        {"an eat: the apple returns", {"..WWA...", ".EEEEEEE"}, "", 'R'},
        {"a push: the rock returns", {"..WWR...", ".EEEEEEE"}, "", 'R'},
        {"a fall", {"..WW....", ".EEE....", "........", "EEEEEEEE"}, "R", 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadDrawn(c.rows);
        undo.Clear();
        Play(c.before);
        const Snapshot kept = Now();
        Play(std::string(1, c.last));
        ASSERT_NE(Now(), kept) << "the last move changes the board";
        ASSERT_EQ(undo.Moves().size(), c.before.size() + 1);

        game->Scene().GetAudio().Headless().ClearEvents();
        settings.Flush();
        const double time = game->Now();
        ASSERT_TRUE(undo.Undo(Controller()));
        // Between two frames: the board is already where the kept moves left it, at rest.
        EXPECT_EQ(Now(), kept);
        EXPECT_TRUE(game->AtRest());
        EXPECT_EQ(game->Now(), time);
        EXPECT_EQ(SoundsPlayed(), 0);
        EXPECT_FALSE(settings.HasPendingWrites());
        EXPECT_EQ(undo.Moves().size(), c.before.size());
        // And it plays on from there as the kept moves would.
        Play(std::string(1, c.last));
        EXPECT_NE(Now(), kept);
    }
}

TEST_F(BoardUndo, SeveralUndosLeadBackToTheStartAndNoFurther) {
    // An eat, two steps, then a step off the ledge and a fall.
    LoadDrawn({"..WWA.....", ".EEEE.....", "..........", "EEEEEEEEEE"});
    const Snapshot start = Now();
    std::vector<Snapshot> after;
    for (char move : std::string("RRRR")) {
        Play(std::string(1, move));
        after.push_back(Now());
    }
    ASSERT_EQ(undo.Moves(), Moves("RRRR"));
    ASSERT_EQ(after.back().worm.front(), Coordinates(7, 20)) << "the last step ends in a fall";
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(undo.Undo(Controller()));
        EXPECT_EQ(Now(), after[std::size_t(i)]) << "after undo back to move " << i;
    }
    ASSERT_TRUE(undo.Undo(Controller()));
    EXPECT_EQ(Now(), start);
    EXPECT_FALSE(undo.Undo(Controller()));
    EXPECT_EQ(Now(), start);
}

TEST_F(BoardUndo, APressThatMadeNoStepIsNotKept) {
    LoadDrawn({"..WWE...", ".EEEEEEE"});
    Play("RL");  // into the earth, into its own body
    EXPECT_TRUE(undo.Moves().empty());
    EXPECT_FALSE(undo.Undo(Controller()));
    Play("U");
    undo.Move(Worm(), Board(), EnumInput::Down);  // pressed again at once: the lock is closed
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(undo.Moves(), Moves("U"));
}

TEST_F(BoardUndo, RefusedWhileTheWormMovesAfterAWinAndWhenTheOwnerRefuses) {
    LoadDrawn({"..WW..G.", ".EEEEEEE"});
    engine::GameObject& other = game->Scene().CreateObject("Other");
    auto& bystander = other.AddComponent<Bystander>();
    bystander.StartRoutine(bystander.Tick());
    Play("R");
    const Snapshot one = Now();

    // Mid-move: refused, and the step goes on as before.
    undo.Move(Worm(), Board(), EnumInput::Right);
    ASSERT_TRUE(Worm().isMove);
    EXPECT_FALSE(undo.CanUndo(Controller()));
    EXPECT_FALSE(undo.Undo(Controller()));
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(undo.Moves(), Moves("RR"));

    // The owner refuses (hint mode, the screen hiding): nothing changes.
    undo.IsRefused = [] { return true; };
    const Snapshot two = Now();
    EXPECT_FALSE(undo.Undo(Controller()));
    EXPECT_EQ(Now(), two);
    undo.IsRefused = [] { return false; };

    // An undo steps the board only: the bystander's half-second routine keeps its timing.
    const int resumedBefore = bystander.resumed;
    ASSERT_TRUE(undo.Undo(Controller()));
    EXPECT_EQ(Now(), one);
    EXPECT_EQ(bystander.resumed, resumedBefore);

    // After a win: refused.
    Play("RR");
    ASSERT_EQ(game->Outcome(), PlayOutcome::Won);
    EXPECT_FALSE(undo.CanUndo(Controller()));
    EXPECT_FALSE(undo.Undo(Controller()));
    EXPECT_EQ(game->WinSignals(), 1);
}

TEST_F(BoardUndo, AStoredLevelIsLoadedAgainByNumberAndMovesOfAnotherLevelAreForgotten) {
    // Level 2: eat the apple to bridge the gap. The eat is taken back.
    ASSERT_TRUE(game->LoadLevel(2));
    const Snapshot start = Now();
    const std::size_t apples = Board().AppleList().size();
    while (Now().board == start.board) {
        undo.Move(Worm(), Board(), EnumInput::Right);
        ASSERT_TRUE(game->WaitForRest());
        ASSERT_LT(undo.Moves().size(), 10u);
    }
    ASSERT_TRUE(undo.Undo(Controller()));
    EXPECT_EQ(Controller().CurrentLevel, 2);
    EXPECT_EQ(Board().AppleList().size(), apples);

    // Another level loaded: the kept moves are not its moves.
    ASSERT_TRUE(game->LoadLevel(1));
    game->Step();
    EXPECT_FALSE(undo.CanUndo(Controller()));
    EXPECT_FALSE(undo.Undo(Controller()));
}

}  // namespace
