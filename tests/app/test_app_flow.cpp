// The session's level flow: a win opens the next level once the gate has taken
// the worm in, a loss opens the same level again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/Session.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/TUVWorm.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace {

ObjectsMatrixMap Board(const std::vector<std::string>& rows) {
    std::string text;
    for (int y = 0; y < 20; ++y) text += "\n";
    for (const auto& row : rows) text += row + "\n";
    BoardText board;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseBoardText(text, "flow", board, errors));
    return board.Matrix;
}

struct Session {
    HeadlessGame game;
    wriggle_app::LevelFlow* flow = nullptr;
    Session() {
        EXPECT_TRUE(wriggle_app::AttachAppParts(game.Scene()));
        flow = game.Scene().FindComponent<wriggle_app::LevelFlow>();
    }
    bool AllHidden() {
        for (const auto& s : game.Worm()->PieceOfWormList)
            if (s && s->Object().ActiveInHierarchy()) return false;
        return true;
    }
};

TEST(LevelFlow, AWinOpensTheNextLevelOnceTheGateHasTakenTheWormIn) {
    Session s;
    ASSERT_NE(s.flow, nullptr);
    s.game.Controller()->CurrentLevel = 0;
    // Three segments, the gate right ahead of the head.
    ASSERT_TRUE(s.game.LoadBoard(Board({"........WWWG", ".......EEEEEE"})));
    ASSERT_TRUE(s.game.WaitForRest());
    s.game.Press(EnumInput::Right);
    ASSERT_TRUE(s.game.Driver().StepUntil([&] { return s.game.Outcome() == PlayOutcome::Won; }, 2.0));

    // Signals that follow the first (each segment entering) open one level only.
    ASSERT_TRUE(s.game.Driver().StepUntil([&] { return s.AllHidden(); }, 5.0));
    EXPECT_EQ(s.flow->LevelsOpened(), 0);
    EXPECT_EQ(s.game.Controller()->CurrentLevel, 0);
    s.game.Driver().StepSeconds(s.flow->WinPause + 0.05);
    EXPECT_EQ(s.flow->LevelsOpened(), 1);
    EXPECT_EQ(s.game.Controller()->CurrentLevel, 1);
    EXPECT_FALSE(s.game.Worm()->PieceOfWormList.empty());
    s.game.Driver().StepSeconds(3.0);
    EXPECT_EQ(s.flow->LevelsOpened(), 1);
}

TEST(LevelFlow, TheLastLevelsWinOpensLevelZero) {
    Session s;
    const int last = int(s.game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size()) - 1;
    ASSERT_GE(last, 0);
    s.game.Controller()->CurrentLevel = last;
    ASSERT_TRUE(s.game.LoadBoard(Board({"........WWG", ".......EEEEE"})));
    ASSERT_TRUE(s.game.WaitForRest());
    s.game.Press(EnumInput::Right);
    ASSERT_TRUE(s.game.Driver().StepUntil([&] { return s.flow->LevelsOpened() == 1; }, 8.0));
    EXPECT_EQ(s.game.Controller()->CurrentLevel, 0);
}

TEST(LevelFlow, ALossOpensTheSameLevelAgainAfterAPause) {
    Session s;
    s.game.Controller()->CurrentLevel = 0;
    // The head steps onto a thorn.
    ASSERT_TRUE(s.game.LoadBoard(Board({"........WWT", ".......EEEEE"})));
    ASSERT_TRUE(s.game.WaitForRest());
    s.game.Press(EnumInput::Right);
    ASSERT_TRUE(s.game.Driver().StepUntil([&] { return s.game.Outcome() == PlayOutcome::Lost; }, 2.0));
    const double lostAt = s.game.Now();
    ASSERT_TRUE(s.game.Driver().StepUntil([&] { return s.flow->LevelsOpened() == 1; }, 3.0));
    EXPECT_NEAR(s.game.Now() - lostAt, s.flow->LosePause, 0.05);
    EXPECT_EQ(s.game.Controller()->CurrentLevel, 0);
    EXPECT_FALSE(s.game.Worm()->PieceOfWormList.empty());  // stored level 0 is playing
}

// The arrows move the worm as its letters do, read after them: with a letter
// in the same frame, the letter's step locks the arrow out.
TEST(ArrowKeys, MoveTheWormAfterItsOwnLetters) {
    using engine::Key;
    struct Case {
        std::vector<Key> keys;
        Coordinates head;
    } cases[] = {
        {{Key::Right}, {9, 20}},
        {{Key::Up}, {8, 19}},
        {{Key::Left, Key::D}, {9, 20}},  // D first; Left would run into the body anyway
        {{Key::Up, Key::D}, {9, 20}},    // the letter's step locks Up out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Input::KeyName(c.keys.front()));
        Session s;
        s.game.Scene().SetInputHook([] { engine::Input::BeginFrame(); });
        engine::Input::Reset();
        ASSERT_TRUE(s.game.LoadBoard(Board({"......WWW", ".....EEEEEE"})));
        ASSERT_TRUE(s.game.WaitForRest());
        for (Key key : c.keys) engine::Input::PressKey(key);
        s.game.Step();
        for (Key key : c.keys) engine::Input::ReleaseKey(key);
        ASSERT_TRUE(s.game.WaitForRest());
        EXPECT_EQ(s.game.Worm()->PieceOfWormList.front()->Coordinates, c.head);
    }
    engine::Input::Reset();
}

}  // namespace
