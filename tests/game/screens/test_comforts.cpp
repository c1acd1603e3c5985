// The gameplay screen's comforts on a real game scene: the undo and restart
// keys with the screen's refusals, and swipes that press a direction button
// only when that button can be pressed (hint mode leaves one).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/pieces/TUVWorm.h"
#include "game/screens/GameplayComforts.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/ui/Widgets.h"

namespace {

using engine::Input;
using engine::Key;

// Wires GameplayComforts to a headless game and stands in for the screen: the refusal callbacks
// read the fixture's flags when called, so a test changes the screen's state by setting a bool.
// Buttons and key undo share the same Undo history.
class Comforts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::SetCurrent(&settings);
        engine::Log::Clear();
        Input::Reset();
        game = std::make_unique<HeadlessGame>();
        ASSERT_TRUE(game->Ok());
        // Runs at the scene's input stage and starts a new input frame, which Tap relies on to
        // have its key presses noticed.
        game->Scene().SetInputHook([] { Input::BeginFrame(); });
        comforts = &game->Scene().CreateObject("Comforts").AddComponent<GameplayComforts>();
        comforts->Controller = engine::Handle<TUVGameController>(game->Controller());
        comforts->IsHintMode = [this] { return hint; };
        comforts->IsEnded = [this] { return ended; };
        comforts->IsHiding = [this] { return hiding; };
        comforts->OnRestart = [this] { ++restarts; };
        // Four direction buttons whose clicks are the screen's direction presses.
        for (EnumInput input : {EnumInput::Left, EnumInput::Right, EnumInput::Up, EnumInput::Down}) {
            auto& button = game->Scene().CreateObject("Button").AddComponent<engine::ui::Button>();
            // Moving through Undo records the move, so a swipe that presses this button can be
            // undone and counted like a direct move.
            button.AddListener([this, input] { comforts->Undo.Move(*game->Worm(), *game->Board(), input); });
            buttons[int(input)] = &button;
        }
        comforts->DirectionButton = [this](EnumInput input) { return buttons[int(input)]; };
        // Level 2: walk right, eat the apple, reach across.
        ASSERT_TRUE(game->LoadLevel(2));
    }
    void TearDown() override {
        // The game goes first: its callbacks point into this fixture, and the settings stay
        // current until it is destroyed.
        game.reset();
        Input::Reset();
        engine::Settings::SetCurrent(nullptr);
    }
    // Press and release get a frame each, so a second Tap of the same key counts as a new press.
    void Tap(Key key) {
        Input::PressKey(key);
        game->Step();
        Input::ReleaseKey(key);
        game->Step();
    }
    // Waits until the worm rests so the next move starts from a settled board. The ASSERT leaves
    // only this helper; the calling test continues.
    void Step(EnumInput input) {
        comforts->Undo.Move(*game->Worm(), *game->Board(), input);
        ASSERT_TRUE(game->WaitForRest());
    }

    engine::Settings settings;
    std::unique_ptr<HeadlessGame> game;
    GameplayComforts* comforts = nullptr;
    // Indexed by the EnumInput value. Four of the five slots are filled, so loops over the array
    // must skip null.
    engine::ui::Button* buttons[5] = {};
    bool hint = false, ended = false, hiding = false;
    int restarts = 0;
};

TEST_F(Comforts, ZAndBackspaceUndoUnlessTheScreenRefuses) {
    const auto start = game->WormCells();
    Step(EnumInput::Right);
    Step(EnumInput::Right);
    const auto one = std::vector<EnumInput>{EnumInput::Right};
    ASSERT_EQ(comforts->Undo.Moves().size(), 2u);

    struct Refusal {
        const char* what;
        bool* flag;
    };
    // One flag is raised at a time, so each must refuse by itself. The history staying at 2 shows
    // that the key did nothing.
    for (const Refusal& r : {Refusal{"hint mode", &hint}, Refusal{"ended", &ended}, Refusal{"hiding", &hiding}}) {
        SCOPED_TRACE(r.what);
        *r.flag = true;
        EXPECT_FALSE(comforts->CanUndo());
        Tap(Key::Z);
        EXPECT_EQ(comforts->Undo.Moves().size(), 2u);
        *r.flag = false;
    }
    EXPECT_TRUE(comforts->CanUndo());
    // The history goes from two moves to one with Z, then to none with Backspace. An empty history
    // also makes CanUndo false, with no flag raised.
    Tap(Key::Z);
    EXPECT_EQ(comforts->Undo.Moves(), one);
    Tap(Key::Backspace);
    EXPECT_TRUE(comforts->Undo.Moves().empty());
    EXPECT_EQ(game->WormCells(), start);
    EXPECT_FALSE(comforts->CanUndo());
}

TEST_F(Comforts, RRestartsUnlessTheLevelHasEndedOrTheScreenHides) {
    Tap(Key::R);
    EXPECT_EQ(restarts, 1);
    ended = true;
    Tap(Key::R);
    // Cleared before hiding is raised, so that the next tap is refused by hiding alone.
    ended = false;
    hiding = true;
    Tap(Key::R);
    EXPECT_EQ(restarts, 1);
    hiding = false;
    hint = true;  // a restart in hint mode is the replay button's business
    Tap(Key::R);
    EXPECT_EQ(restarts, 2);
}

// Swipe returns whether it pressed the button. The worm's cells and the history are checked as
// well, since a refused swipe must leave both alone.
TEST_F(Comforts, ASwipePressesItsButtonOnlyWhenTheButtonCanBePressed) {
    const Coordinates head = game->WormCells().front();
    EXPECT_TRUE(comforts->Swipe(engine::Direction::Right));
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(game->WormCells().front(), Coordinates(head.x + 1, head.y));

    // Hint mode as the screen sets it: only the next move's button can be pressed.
    for (auto* b : buttons)
        if (b) b->interactable = false;
    buttons[int(EnumInput::Right)]->interactable = true;
    EXPECT_FALSE(comforts->Swipe(engine::Direction::Left));
    EXPECT_FALSE(comforts->Swipe(engine::Direction::Up));
    EXPECT_EQ(game->WormCells().front(), Coordinates(head.x + 1, head.y));
    EXPECT_TRUE(comforts->Swipe(engine::Direction::Right));
    ASSERT_TRUE(game->WaitForRest());
    EXPECT_EQ(game->WormCells().front(), Coordinates(head.x + 2, head.y));
    // Two swipes were accepted and two refused; only the accepted ones were recorded.
    EXPECT_EQ(comforts->Undo.Moves().size(), 2u);
}

}  // namespace
