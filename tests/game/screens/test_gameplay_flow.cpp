// The screens over the real game scene: the gameplay screen with hint mode,
// its ad calls and counters, the win screen's and the lose popup's progress
// writes and reloads, the menu's level buttons, and the pooled screens'
// half-second return. Ads come from a stand-in that shows every request
// until the test closes it, or has none ready.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "framework/KESView.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/TUVWorm.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/ScreenScene.h"
#include "game/screens/TUVEndScreens.h"
#include "game/screens/TUVGamePlayScreen.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace {

using engine::ui::Button;

struct AdRequest {
    bool rewarded = false;
    int level = 0;
    std::string where;
    ScreenAds::Callback onReward, onFail;
};

// The test's store, current before the game scene is made (its rules unlock
// level 0 on the first run).
struct CurrentStore {
    engine::Settings store;
    CurrentStore() { engine::Settings::SetCurrent(&store); }
};

class Flow : public ::testing::Test {
protected:
    void SetUp() override {
        KESView::_history.clear();
        ads.ShowInterstitialAd = [this](ScreenAds::Callback ok, ScreenAds::Callback fail, int level, const std::string& where) {
            Request(false, std::move(ok), std::move(fail), level, where);
        };
        ads.ShowRewardedAd = [this](ScreenAds::Callback ok, ScreenAds::Callback fail, int level, const std::string& where) {
            Request(true, std::move(ok), std::move(fail), level, where);
        };
        ScreenAds::SetCurrent(&ads);
        ASSERT_TRUE(game.Ok());
        ASSERT_NE(AttachScreens(game.Scene()), nullptr);
        game.Step();
        ASSERT_NE(dynamic_cast<TUVFirstScreen*>(ShownView(game.Scene())), nullptr);
    }
    void TearDown() override {
        ScreenAds::SetCurrent(nullptr);
        engine::Settings::SetCurrent(nullptr);
    }

    void Request(bool rewarded, ScreenAds::Callback ok, ScreenAds::Callback fail, int level, const std::string& where) {
        requests.push_back({rewarded, level, where, ok, fail});
        if (!adsReady) {
            if (fail) fail();
            return;
        }
        shown = requests.back();
    }
    // The ad on screen is closed: watched (an interstitial, or a rewarded ad to its end) or not.
    void CloseAd(bool watched = true) {
        ASSERT_TRUE(shown.has_value());
        AdRequest ad = std::move(*shown);
        shown.reset();
        if (watched && ad.onReward) ad.onReward();
        if (!watched && ad.onFail) ad.onFail();
    }

    TUVGamePlayScreen* OpenLevel(int level) {
        if (!OpenLevelFromTitle(game.Scene(), level)) return nullptr;
        game.Step();
        return dynamic_cast<TUVGamePlayScreen*>(ShownView(game.Scene()));
    }
    template <class T>
    T* Shown() {
        return dynamic_cast<T*>(ShownView(game.Scene()));
    }
    static bool Pressable(const engine::Handle<Button>& b) { return b.Get() && b.Get()->IsInteractable(); }
    static bool Marked(const engine::Handle<Button>& b) { return b.Get()->Object().Child(0)->ActiveSelf(); }
    // Which direction buttons can be pressed, as "LRUD" letters.
    static std::string Open(const TUVGamePlayScreen& s) {
        std::string open;
        if (Pressable(s.LeftBtn)) open += 'L';
        if (Pressable(s.RightBtn)) open += 'R';
        if (Pressable(s.UpBtn)) open += 'U';
        if (Pressable(s.DownBtn)) open += 'D';
        return open;
    }
    static std::string Marks(const TUVGamePlayScreen& s) {
        std::string marks;
        if (Marked(s.LeftBtn)) marks += 'L';
        if (Marked(s.RightBtn)) marks += 'R';
        if (Marked(s.UpBtn)) marks += 'U';
        if (Marked(s.DownBtn)) marks += 'D';
        return marks;
    }
    int Stored(const std::string& key) { return store.GetInt(key, -100); }

    CurrentStore current;
    engine::Settings& store = current.store;
    ScreenAds ads;
    bool adsReady = true;
    std::vector<AdRequest> requests;
    std::optional<AdRequest> shown;
    HeadlessGame game;
};

// Plays the level's stored hint through hint mode, pressing each button in
// the first frame it opens; answers whether the win screen came.
bool WinsThroughHintMode(HeadlessGame& game, TUVGamePlayScreen& play, int level, std::string& trace) {
    engine::Settings::Current().SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
    // The win screen or lose popup of the level before goes.
    for (int i = 0; i < 2; ++i)
        if (auto* other = ShownView(game.Scene()); other && other != &play) other->Hide();
    play.Show();
    play.LoadGame(level);
    if (play.GamePlayStatus != EnumGamePlayStatus::Hint) {
        trace = "not in hint mode";
        return false;
    }
    int refused = 0;
    game.Step();  // a press comes in a frame after the level was built
    for (int frame = 0; frame < 60 * 120; ++frame) {
        KESView* shown = ShownView(game.Scene());
        if (dynamic_cast<TUVWinScreen*>(shown)) return true;
        if (dynamic_cast<TUVPopUpLose*>(shown)) {
            trace += " lost";
            return false;
        }
        for (EnumInput d : {EnumInput::Left, EnumInput::Right, EnumInput::Up, EnumInput::Down}) {
            Button* b = play.DirectionButton(d);
            if (b && b->IsInteractable() && !play.IsHiding()) {
                trace += "LRUD"[int(d) == 3 ? 0 : int(d) == 4 ? 1 : int(d) == 1 ? 2 : 3];
                const std::size_t left = play.InputList.size();
                b->Invoke();
                game.Step();
                if (play.InputList.size() == left && !play.isEndGame) {
                    trace += std::string("(") + WormStatusName(play.Player.Get()->WormStatus) + ")";
                    if (++refused == 3) return false;
                }
                break;
            }
        }
        game.Step();
    }
    return false;
}

TEST_F(Flow, EveryShippedLevelsHintWinsThroughHintMode) {
    TUVGamePlayScreen* play = OpenLevel(0);
    ASSERT_NE(play, nullptr);
    adsReady = false;
    const int count = int(game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size());
    ASSERT_EQ(count, 100);
    for (int level = 0; level < count; ++level) {
        std::string trace;
        EXPECT_TRUE(WinsThroughHintMode(game, *play, level, trace)) << "level " << level << ", pressed " << trace;
        if (auto* win = Shown<TUVWinScreen>()) win->Hide();
        EXPECT_EQ(trace.size(), play->HintInfoSystem.HintInfos[std::size_t(level)].InputList.size()) << "level " << level;
    }
}

// Only the next move's button can be pressed, with its marker; after a press
// all four lock until the worm has stopped; after the last press they stay locked.
TEST_F(Flow, HintModeOpensOneButtonAtATimeOnceTheWormHasStopped) {
    store.SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
    TUVGamePlayScreen* play = OpenLevel(9);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(store.GetInt(TUVGamePlayScreen::GamePlayStatusKey, -1), 0);
    EXPECT_FALSE(play->AdsReward.Get()->ActiveSelf());
    const std::vector<EnumInput> hint = play->HintInfoSystem.HintInfos[9].InputList;
    ASSERT_GE(hint.size(), 3u);
    const char* letters = "?UDLR";
    for (std::size_t i = 0; i < hint.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        const std::string next(1, letters[int(hint[i])]);
        ASSERT_EQ(Open(*play), next);
        EXPECT_EQ(Marks(*play), next);
        play->DirectionButton(hint[i])->Invoke();
        EXPECT_EQ(Open(*play), "");
        EXPECT_EQ(Marks(*play), "");
        // Never open while the worm is under way, nor between two rows of a fall.
        while (Open(*play).empty() && !play->isEndGame && game.Now() < 600) {
            game.Step();
            if (!Open(*play).empty()) EXPECT_TRUE(play->Player.Get()->IsStopped());
        }
        if (play->isEndGame) {
            EXPECT_EQ(i + 1, hint.size());
            break;
        }
    }
    EXPECT_TRUE(play->isEndGame);
    EXPECT_EQ(Open(*play), "");
    EXPECT_EQ(play->HintInputList, hint);
}

TEST_F(Flow, APressTheRulesRefuseKeepsTheHintsEntry) {
    store.SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
    TUVGamePlayScreen* play = OpenLevel(0);
    ASSERT_NE(play, nullptr);
    const std::size_t before = play->InputList.size();
    // A press while the worm is held by its lock makes no step.
    play->Player.Get()->isMove = true;
    play->DirectionPress(play->InputList[0]);
    play->Player.Get()->isMove = false;
    game.Step(30);
    EXPECT_EQ(play->InputList.size(), before);
    EXPECT_EQ(Open(*play), "R");
}

TEST_F(Flow, EveryReloadEndsTheHintWalkAndALevelWithoutAHintPlaysNormally) {
    store.SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
    TUVGamePlayScreen* play = OpenLevel(0);
    ASSERT_NE(play, nullptr);
    play->DirectionButton(play->InputList[0])->Invoke();
    ASSERT_TRUE(play->HintWalkPending());
    game.Step();
    play->ReplayGame();  // within 0.12 s of the press: back to normal mode
    EXPECT_FALSE(play->HintWalkPending());
    game.Step(60);
    EXPECT_EQ(Open(*play), "LRUD");
    EXPECT_EQ(Marks(*play), "");

    // A hint reward, a press, and the hint emptied under the walk: no read of an empty list.
    store.SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
    play->ReplayGame();
    play->DirectionButton(play->InputList[0])->Invoke();
    play->InputList.clear();
    game.Step(60);
    EXPECT_FALSE(play->HintWalkPending());

    // No entry, then an empty one: the request is dropped, logged, and the level plays normally.
    for (bool emptyEntry : {false, true}) {
        SCOPED_TRACE(emptyEntry ? "empty entry" : "no entry");
        if (emptyEntry) {
            play->HintInfoSystem.HintInfos.resize(1);
            play->HintInfoSystem.HintInfos[0].InputList.clear();
        } else {
            play->HintInfoSystem.HintInfos.clear();
        }
        engine::Log::Clear();
        store.SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
        play->ReplayGame();
        EXPECT_EQ(play->GamePlayStatus, EnumGamePlayStatus::Normal);
        EXPECT_EQ(store.GetInt(TUVGamePlayScreen::GamePlayStatusKey, -1), 0);
        EXPECT_EQ(Open(*play), "LRUD");
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "played normally"));
    }
}

TEST_F(Flow, TheInterstitialCounterOnLossesAndReplays) {
    struct Case {
        int level, stored;
        bool ready;
        bool requested;
        int after;  // "ShowInter" once the ad (if any) has closed
    } cases[] = {
        {5, 4, true, true, 0},
        {5, 4, false, true, 5},
        {5, INT_MAX, true, false, INT_MIN},  // wraps; a negative count asks for no ad
    };
    TUVGamePlayScreen* play = OpenLevel(5);
    ASSERT_NE(play, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + (c.ready ? ", ready" : ", none ready"));
        if (!Shown<TUVGamePlayScreen>()) {
            play = dynamic_cast<TUVGamePlayScreen*>(ShownView(game.Scene()));
            ASSERT_NE(play, nullptr);
        }
        store.SetInt(TUVGamePlayScreen::ShowInterKey, c.stored);
        adsReady = c.ready;
        requests.clear();
        game.Controller()->LoseGame();
        EXPECT_EQ(requests.size(), c.requested ? 1u : 0u);
        if (c.requested) {
            EXPECT_EQ(requests[0].where, "GamePlay");
            EXPECT_EQ(requests[0].level, 5);
        }
        if (shown) CloseAd();
        EXPECT_EQ(Stored(TUVGamePlayScreen::ShowInterKey), c.after);
        auto* lose = Shown<TUVPopUpLose>();
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->Level, 5);
        lose->ReplayGame();  // the popup's replay asks for no ad
        game.Step();
        EXPECT_EQ(requests.size(), c.requested ? 1u : 0u);
    }

    // Replays: index 2 never asks; index 3 asks from the second counted replay on.
    adsReady = true;
    for (int level : {2, 3}) {
        play = Shown<TUVGamePlayScreen>();
        ASSERT_NE(play, nullptr);
        play->LoadGame(level);
        store.SetInt(TUVGamePlayScreen::ShowInterKey, 0);
        requests.clear();
        play->ReplayBtn.Get()->Invoke();
        EXPECT_EQ(Stored(TUVGamePlayScreen::ShowInterKey), 1);
        EXPECT_TRUE(requests.empty());
        play->ReplayBtn.Get()->Invoke();
        EXPECT_EQ(requests.size(), level == 2 ? 0u : 1u) << "level " << level;
        if (shown) CloseAd();
        EXPECT_EQ(Stored(TUVGamePlayScreen::ShowInterKey), level == 2 ? 2 : 0);
        EXPECT_EQ(game.Controller()->CurrentLevel, level);
    }
}

TEST_F(Flow, TheInScreenSkipLeavesOneHandlerPerButtonAndNextStopsAt99) {
    TUVGamePlayScreen* play = OpenLevel(7);
    ASSERT_NE(play, nullptr);
    play->SkipBtn.Get()->Invoke();
    ASSERT_TRUE(shown && shown->rewarded);
    CloseAd(false);  // closed before the reward: nothing
    EXPECT_EQ(play->Level, 7);
    play->SkipBtn.Get()->Invoke();
    CloseAd();
    EXPECT_EQ(play->Level, 8);
    EXPECT_EQ(game.Controller()->CurrentLevel, 8);
    EXPECT_EQ(Stored(UnlockLevelKey(8)), -100);  // the in-screen skip writes no progress
    for (auto* b : {&play->HintBtn, &play->SkipBtn, &play->MainMenuBtn, &play->ReplayBtn, &play->LeftBtn,
                    &play->RightBtn, &play->UpBtn, &play->DownBtn})
        EXPECT_EQ(b->Get()->ListenerCount(), 1u);

    for (auto [word, from, to] : {std::tuple{"Next", 99, 99}, {"Replay", 42, 42}, {"Next", 42, 43}}) {
        play->LoadGame(word, from);
        EXPECT_EQ(play->Level, to);
        EXPECT_EQ(game.Controller()->CurrentLevel, to);
        EXPECT_EQ(play->LevelText.Get()->text, std::to_string(to + 1));
    }
}

TEST_F(Flow, TheWinScreenRecordsProgressAndTheLosePopupsSkipUnlocks) {
    TUVGamePlayScreen* play = OpenLevel(4);
    ASSERT_NE(play, nullptr);
    for (auto [nextBefore, nextAfter] : {std::pair{0, 1}, {2, 2}}) {
        play = Shown<TUVGamePlayScreen>();
        ASSERT_NE(play, nullptr);
        play->LoadGame(4);
        store.SetInt(UnlockLevelKey(5), nextBefore);
        requests.clear();
        game.Controller()->WinGame();
        game.Controller()->WinGame();  // a second report is ignored
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].level, 0);
        EXPECT_EQ(requests[0].where, "");
        if (shown) CloseAd();
        auto* win = Shown<TUVWinScreen>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->LevelText.Get()->text, "Level 5");
        EXPECT_EQ(Stored(UnlockLevelKey(4)), 2);
        EXPECT_EQ(Stored(UnlockLevelKey(5)), nextAfter);
        win->NextBtn.Get()->Invoke();  // at once: the gameplay screen is still on its way to the pool
        game.Step();
        auto* next = Shown<TUVGamePlayScreen>();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, play);
        EXPECT_EQ(next->Level, 5);
        EXPECT_EQ(game.Controller()->CurrentLevel, 5);
        game.Step(40);  // the old screen reaches the pool
    }

    // The lose popup's skip on level 4 with level 5 locked.
    play = Shown<TUVGamePlayScreen>();
    play->LoadGame(4);
    store.SetInt(UnlockLevelKey(4), 1);
    store.SetInt(UnlockLevelKey(5), 0);
    adsReady = false;
    game.Controller()->LoseGame();
    adsReady = true;
    auto* lose = Shown<TUVPopUpLose>();
    ASSERT_NE(lose, nullptr);
    lose->SkipBtn.Get()->Invoke();
    ASSERT_TRUE(shown && shown->rewarded && shown->level == 4);
    CloseAd();
    game.Step();
    EXPECT_EQ(Stored(UnlockLevelKey(5)), 1);
    EXPECT_EQ(Stored(UnlockLevelKey(4)), 1);
    ASSERT_NE(Shown<TUVGamePlayScreen>(), nullptr);
    EXPECT_EQ(Shown<TUVGamePlayScreen>()->Level, 5);

    // The popup's hint: the same level in hint mode, the request consumed.
    adsReady = false;
    game.Controller()->LoseGame();
    adsReady = true;
    lose = Shown<TUVPopUpLose>();
    ASSERT_NE(lose, nullptr);
    lose->HintBtn.Get()->Invoke();
    CloseAd();
    game.Step();
    ASSERT_NE(Shown<TUVGamePlayScreen>(), nullptr);
    EXPECT_EQ(Shown<TUVGamePlayScreen>()->Level, 5);
    EXPECT_EQ(Shown<TUVGamePlayScreen>()->GamePlayStatus, EnumGamePlayStatus::Hint);
    EXPECT_EQ(store.GetInt(TUVGamePlayScreen::GamePlayStatusKey, -1), 0);
}

TEST_F(Flow, AFreshMenuAndADoubleTapOnALevelButton) {
    store.SetInt(UnlockLevelKey(2), 2);
    store.SetInt(UnlockLevelKey(3), 3);
    store.SetInt(UnlockLevelKey(4), 7);
    auto* title = Shown<TUVFirstScreen>();
    ASSERT_NE(title, nullptr);
    adsReady = false;
    title->MainMenuBtn.Get()->Invoke();
    game.Step();
    auto* menu = Shown<TUVMainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->ShowAdsInter);  // the template's start value
    TUVMenuView* view = menu->menuView.Get();
    ASSERT_EQ(view->TUVLevelBtnList.size(), 100u);
    auto look = [](TUVLevelBtn& b) {
        std::string s;
        if (b.Lock.Get()->ActiveSelf()) s += "lock";
        if (b.UnLock.Get()->ActiveSelf()) s += "unlock";
        if (b.Complete.Get()->ActiveSelf()) s += "complete";
        if (b.Next.Get()->ActiveSelf()) s += "next";
        return s;
    };
    // 7 is no look: the button keeps the one it had (here the template's) and cannot be pressed.
    const char* expected[] = {"unlock", "lock", "complete", "next", "unlock"};
    for (int i = 0; i < 5; ++i) {
        TUVLevelBtn& b = *view->TUVLevelBtnList[std::size_t(i)].Get();
        EXPECT_EQ(look(b), expected[i]) << "level " << i;
        EXPECT_EQ(b.LevelText.Get()->text, std::to_string(i + 1));
        EXPECT_EQ(b.Button.Get()->ListenerCount(), i == 1 || i == 4 ? 0u : 1u) << "level " << i;
    }
    EXPECT_EQ(look(*view->TUVLevelBtnList[99].Get()), "lock");

    // Two taps, the second while the menu hides: one gameplay screen opens.
    Button* first = view->TUVLevelBtnList[0].Get()->Button.Get();
    first->Invoke();
    first->Invoke();
    game.Step();
    bool several = false;
    ASSERT_NE(dynamic_cast<TUVGamePlayScreen*>(ShownView(game.Scene(), &several)), nullptr);
    EXPECT_FALSE(several);
    game.Step(40);
    EXPECT_NE(dynamic_cast<TUVGamePlayScreen*>(ShownView(game.Scene())), nullptr);

    // The menu again, from the pool: the same buttons, refreshed.
    auto* play = Shown<TUVGamePlayScreen>();
    store.SetInt(UnlockLevelKey(1), 1);
    play->MainMenuBtn.Get()->Invoke();
    game.Step();
    auto* again = Shown<TUVMainMenuScreen>();
    ASSERT_EQ(again, menu);
    EXPECT_TRUE(again->ShowAdsInter);
    EXPECT_EQ(view->TUVLevelBtnList.size(), 100u);
    EXPECT_EQ(look(*view->TUVLevelBtnList[1].Get()), "unlock");
    // Index 2 never asks for an ad; index 3 does once ShowAdsInter is set.
    requests.clear();
    again->GoToLevel(2);
    EXPECT_TRUE(requests.empty());
    game.Step(40);  // the menu back in the pool
    Shown<TUVGamePlayScreen>()->MainMenuBtn.Get()->Invoke();
    game.Step();
    again = Shown<TUVMainMenuScreen>();
    ASSERT_NE(again, nullptr);
    again->GoToLevel(3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].rewarded);
    EXPECT_EQ(requests[0].level, 3);
    EXPECT_EQ(requests[0].where, "MainMenu");
    game.Step();  // the level opens without waiting for the ad
    ASSERT_NE(Shown<TUVGamePlayScreen>(), nullptr);
    EXPECT_EQ(Shown<TUVGamePlayScreen>()->Level, 3);
}

}  // namespace

namespace {

// The keys on the gameplay screen: the arrows move the worm as its letters do;
// in hint mode every key presses the button of its direction, if that button
// can be pressed, so the keys follow the hint as the buttons do.
TEST_F(Flow, KeysMoveTheWormAndFollowTheHintInHintMode) {
    using engine::Key;
    game.Scene().SetInputHook([] { engine::Input::BeginFrame(); });
    engine::Input::Reset();
    auto press = [&](Key key) {
        engine::Input::PressKey(key);
        game.Step();
        engine::Input::ReleaseKey(key);
        game.Step(40);
    };
    TUVGamePlayScreen* play = OpenLevel(0);  // its hint: Right, nine times
    ASSERT_NE(play, nullptr);
    game.Step();
    const Coordinates start = play->Player.Get()->PieceOfWormList.front()->Coordinates;
    press(Key::Right);
    EXPECT_NE(play->Player.Get()->PieceOfWormList.front()->Coordinates, start);

    store.SetInt(TUVGamePlayScreen::GamePlayStatusKey, 1);
    play->ReplayGame();
    game.Step();
    const std::size_t left = play->InputList.size();
    for (Key key : {Key::W, Key::Up, Key::A}) press(key);  // not the hint's move
    EXPECT_EQ(play->InputList.size(), left);
    EXPECT_EQ(play->Player.Get()->PieceOfWormList.front()->Coordinates, start);
    press(Key::D);
    EXPECT_EQ(play->InputList.size(), left - 1);
    EXPECT_EQ(play->HintInputList, std::vector<EnumInput>{EnumInput::Right});
    game.Scene().SetInputHook(nullptr);
    engine::Input::Reset();
}

}  // namespace

namespace {

// Presses over the board belong to the board: no element of the screens is
// under them, so the world's swipes get them and no button or panel does;
// also in the half second the title (whose background fills the screen) is
// still fading out over the board.
TEST_F(Flow, APressOverTheBoardHitsNoElementAndReachesTheWorld) {
    TUVGamePlayScreen* play = OpenLevel(2);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(FindView(game.Scene(), "TUVFirstScreen"), nullptr);  // still on its way out
    for (engine::Vector2 p : {engine::Vector2{300, 900}, engine::Vector2{540, 700}, engine::Vector2{800, 1100}}) {
        const engine::GameObject* hit = game.Scene().Ui().HitTest(p);
        EXPECT_EQ(hit, nullptr) << "(" << p.x << ", " << p.y << ") is taken by " << (hit ? hit->Path() : "");
    }
    game.Scene().SetInputHook([] { engine::Input::BeginFrame(); });
    engine::Input::Reset();
    engine::Input::PointerDown({300, 900}, true);
    game.Step();
    EXPECT_FALSE(game.Scene().Ui().PointerTaken());
    EXPECT_EQ(game.Scene().Ui().WorldPointerEvents().size(), 1u);
    engine::Input::PointerUp({300, 900}, true);
    game.Step();
    game.Scene().SetInputHook(nullptr);
    engine::Input::Reset();
}

}  // namespace
