/*
 * Steps pooled screens and the sound switches through fixed frames and checks what each frame
 * leaves behind. ScreenTest points the application at a small content folder of its own, builds a
 * root view from JSON, and has that view push screens whose templates are found by name in a view
 * table; hidden ones go back to the pool after 30 steps. AudioTest builds a sound player with two
 * buttons and sends real clicks through the input, following them into the stored settings, the
 * icon colours and the mute flags. Both rely on process-wide state, so each fixture resets what it
 * touches before and after a test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/KESPoolingGameManager.h"
#include "framework/KESSoundManagement.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/TUVAudioScreen.h"
#include "game/screens/TUVView.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Widgets.h"
#include "support/TempDir.h"

namespace {
using engine::GameObject;
using nlohmann::json;

// Adds nothing to TUVView but the class macro, so what the tests see of Show, Hide and Push is the
// base's own behaviour.
class TestScreen : public TUVView {
    KES_VIEW_CLASS(TestScreen)
};

// Gives each test a scene with a pool, an opening view and a temporary content folder. The tests
// count frames, so they move time only through the driver.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenComponents();
        engine::ComponentRegistry::Register<TestScreen>("TestScreen");
        testing_support::WriteFile(dir / "content/Views/TestScreen.json", R"({"name": "Screen",
            "components": [{"type": "TestScreen"}, {"type": "CanvasGroup"}, {"type": "Animator", "controller": "Animations/TUVView"}]})");
        // The same view class gets a second template without an Animator or CanvasGroup. Both
        // tables list it under the one name TestScreen, so the table passed to Opener decides
        // which template a Push builds.
        testing_support::WriteFile(dir / "content/Views/Bare.json", R"({"name": "Bare", "components": [{"type": "TestScreen"}]})");
        testing_support::WriteFile(dir / "content/Data/ViewInfoSystem.json",
                                   R"({"ViewInfos": [{"ViewName": "TestScreen", "Address": "Views/TestScreen"}]})");
        testing_support::WriteFile(dir / "content/Data/Bare.json",
                                   R"({"ViewInfos": [{"ViewName": "TestScreen", "Address": "Views/Bare"}]})");
        // Has to be read before Init below replaces the folder: it is the source of the copied
        // animations and the folder TearDown puts back.
        content = engine::Application::ContentFolder();
        // The shipped animations, copied beside the test's own content.
        std::filesystem::create_directories(dir / "content/Animations");
        // The controller "Animations/TUVView" named in the template is looked up in the test's own
        // folder, so the shipped file must be there. copy_file throws if a source is missing,
        // which fails the test in SetUp.
        for (const char* name : {"TUVView.json", "BtnHoldFX.json"})
            std::filesystem::copy_file(content / "Animations" / name, dir / "content/Animations" / name);
        ASSERT_TRUE(engine::Application::Init({dir / "data", dir / "content", "en"}));
        // The cache is emptied here and in TearDown so that a template read from one content
        // folder is not served while another is current.
        engine::Templates::ClearCache();
        engine::Log::Clear();
        // The history is static and would otherwise carry entries over from the views of an
        // earlier test.
        KESView::_history.clear();
    }
    // Puts the earlier content folder back for the tests that follow; the press effect test below
    // loads its animation without setting a folder itself.
    void TearDown() override {
        engine::Templates::ClearCache();
        engine::Application::Init({dir / "data", content, "en"});
    }
    // The pool, the view root and the opener of the screens.
    TestScreen& Opener(const char* table = "Data/ViewInfoSystem") {
        // The pool goes into the scene ahead of the views, and the pointer is kept because the
        // tests compare a returned screen's parent with it.
        pool = &scene.CreateObject("Pool").AddComponent<KESPoolingGameManager>();
        // In nlohmann's brace form a list of pairs that start with a string becomes an object; the
        // additional pair of braces around it makes the one-element arrays for "components" and
        // "children".
        const json tree = {
            {"name", "Root"},
            {"components", {{{"type", "KESInitView"}, {"ViewInfoSystem", table}, {"CurrentView", "First"}}}},
            {"children", {{{"name", "First"}, {"components", {{{"type", "TestScreen"}}}}}}}};
        GameObject* root = engine::Templates::Instantiate(scene, tree, "root");
        driver.Step();
        return *root->FindChild("First")->GetComponent<TestScreen>();
    }

    // Members are destroyed in reverse order: the driver goes before the scene it was built on,
    // and the folder goes last.
    testing_support::TempDir dir;
    std::filesystem::path content;
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    KESPoolingGameManager* pool = nullptr;
};

TEST_F(ScreenTest, HideAnimatesAndReturnsToThePoolHalfASecondLater) {
    TestScreen& opener = Opener();
    auto* screen = opener.Push<TestScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Animator);  // found on its own object at the first Show
    EXPECT_EQ(screen->Animator->CurrentState(), "TUVShow");
    screen->Hide();
    EXPECT_EQ(screen->Animator->CurrentState(), "TUVHide");
    // A half second is 30 steps of 1/60 s. Checking after 29 and again after one more pins the
    // return to the exact frame.
    driver.Step(29);
    EXPECT_TRUE(screen->Object().ActiveSelf());
    driver.Step();
    EXPECT_FALSE(screen->Object().ActiveSelf());
    EXPECT_EQ(screen->Object().Parent(), &pool->Object());
    // Back from the pool: the same object, shown again with TUVShow.
    EXPECT_EQ(opener.Push<TestScreen>(), screen);
    EXPECT_EQ(screen->Animator->CurrentState(), "TUVShow");
}

TEST_F(ScreenTest, AShowWithinHalfASecondCancelsTheReturnAndTwoHidesReturnOnce) {
    TestScreen& opener = Opener();
    auto* screen = opener.Push<TestScreen>();
    screen->Push<TestScreen>();
    ASSERT_EQ(screen->_subViews.size(), 1u);
    screen->Hide();
    driver.Step(20);
    screen->Show();
    EXPECT_TRUE(screen->_subViews.empty());
    EXPECT_EQ(screen->Animator->CurrentState(), "TUVShow");
    // A time of zero shows that TUVShow starts again from its beginning, not from where the
    // interrupted hide had got to.
    EXPECT_EQ(screen->Animator->StateTime(), 0.0);
    // The first Hide had used 20 of its 30 steps, so its return would fall due 10 steps after the
    // Show. Sixty steps also cover a full delay counted afresh from the Show.
    driver.Step(60);
    EXPECT_TRUE(screen->Object().ActiveSelf());
    EXPECT_FALSE(pool->hashSet.count(screen->Object().GetComponent<KESPoolingGameItem>()));
    screen->Hide();
    screen->Hide();
    driver.Step(30);
    EXPECT_FALSE(screen->Object().ActiveSelf());
    EXPECT_EQ(pool->hashSet.size(), 1u);
    // Within the half second the name makes a new object; the hidden one is still out.
    auto* other = opener.Push<TestScreen>();
    // Getting the same pointer back shows that the one item in the pool was this screen.
    EXPECT_EQ(other, screen);
    other->Hide();
    // Only 10 of the 30 steps have passed, so the pool has nothing to hand out for the next Push.
    driver.Step(10);
    auto* fresh = opener.Push<TestScreen>();
    EXPECT_NE(fresh, other);
}

TEST_F(ScreenTest, AScreenWithoutAnimatorStillShowsHidesAndReturns) {
    TestScreen& opener = Opener("Data/Bare");
    auto* screen = opener.Push<TestScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Animator);
    screen->Hide();
    driver.Step(30);
    EXPECT_FALSE(screen->Object().ActiveSelf());
    EXPECT_EQ(screen->Object().Parent(), &pool->Object());
    // The initial view was never pooled: hidden, it is destroyed.
    opener.Hide();
    // Runs the 30 steps of the delay and one more, by which the object must have left the scene.
    // The opener reference is dead from here on, so the check goes by path.
    driver.Step(31);
    EXPECT_EQ(scene.Find("Root/First"), nullptr);
}

// Covers the sound switches and the button press effect. Input and the current settings are shared
// by the whole process, so they are reset around each test.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenComponents();
        engine::Input::Reset();
        engine::Log::Clear();
    }
    void TearDown() override {
        // The stores are locals of the test bodies and are gone by now, so the current pointer
        // must not outlive them into the next test.
        engine::Settings::SetCurrent(nullptr);
        engine::Input::Reset();
    }
    // The sound player's object with the switches, as the game scene makes it.
    struct Game {
        engine::Scene scene;
        engine::FixedStepDriver driver{scene};
        TUVAudioScreen* audio = nullptr;
        KESSoundManagement* sounds = nullptr;
        engine::ui::Button *soundBtn = nullptr, *musicBtn = nullptr;
        engine::ui::Image *soundImg = nullptr, *musicImg = nullptr;

        Game() {
            // The input's frame is begun from the scene's hook, so a press queued between two
            // steps is taken up by the step that follows.
            scene.SetInputHook([] { engine::Input::BeginFrame(); });
            const json tree = json::parse(R"({"name": "Game", "children": [
              {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
                {"name": "Sound", "components": [{"type": "RectTransform", "anchor": [0, 0], "size": [100, 100],
                  "anchoredPosition": [50, 50]}, {"type": "Image"}, {"type": "Button"}]},
                {"name": "Music", "components": [{"type": "RectTransform", "anchor": [0, 0], "size": [100, 100],
                  "anchoredPosition": [200, 50]}, {"type": "Image"}, {"type": "Button"}]}]},
              {"name": "SoundManagement", "components": [
                {"type": "KESSoundManagement", "sounds": [
                  {"name": "Button", "clip": "sounds/Button"}, {"name": "Song", "clip": "sounds/Song", "loop": true},
                  {"name": "Move", "clip": "sounds/Move"}]},
                {"type": "TUVAudioScreen", "SoundBtn": "Canvas/Sound", "MusicBtn": "Canvas/Music",
                 "SoundImg": "Canvas/Sound", "MusicImg": "Canvas/Music"}]}]})");
            GameObject* root = engine::Templates::Instantiate(scene, tree, "game");
            // The sound player keeps its object across scene changes: it is moved to the top of the scene.
            GameObject* player = scene.Find("SoundManagement");
            audio = player->GetComponent<TUVAudioScreen>();
            sounds = player->GetComponent<KESSoundManagement>();
            soundBtn = root->FindChild("Canvas/Sound")->GetComponent<engine::ui::Button>();
            musicBtn = root->FindChild("Canvas/Music")->GetComponent<engine::ui::Button>();
            soundImg = root->FindChild("Canvas/Sound")->GetComponent<engine::ui::Image>();
            musicImg = root->FindChild("Canvas/Music")->GetComponent<engine::ui::Image>();
            driver.Step();
        }
        // Sends a press and release through the input rather than calling Invoke, so layout and
        // hit testing take part. The button only selects the point, which is its position plus
        // half its size: 50 + 100/2 = 100 for sound, 200 + 100/2 = 250 for music. Changing the
        // layout above means changing these points too.
        void Click(engine::ui::Button* b) {
            (void)b;
            const engine::Vector2 at = b == soundBtn ? engine::Vector2{100, 100} : engine::Vector2{250, 100};
            engine::Input::PointerDown(at);
            engine::Input::PointerUp(at);
            driver.Step();
        }
        // The flags follow the order of the sounds in the tree: Button, Song, Move. So {false,
        // true, false} means that only the music is muted, and {true, false, true} only the
        // effects.
        std::vector<bool> Mutes() const {
            std::vector<bool> out;
            for (auto* s : audio->Object().GetComponents<engine::AudioSource>()) out.push_back(s->mute);
            return out;
        }
    };
    testing_support::TempDir dir;
};

TEST_F(AudioTest, TheSwitchesStartOnFlipTheStoreAndAreKeptAcrossARestart) {
    {
        // The inner scope ends the first game and its store before a second store opens the same
        // file, so the second can know the switches only from what reached the disk.
        engine::Settings store(dir / "settings.json");
        engine::Settings::SetCurrent(&store);
        Game game;
        ASSERT_NE(game.audio, nullptr);
        // A fresh install: both on, both icons opaque.
        EXPECT_EQ(game.soundImg->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_EQ(game.musicImg->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_EQ(game.Mutes(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(game.audio->MusicAudioSource->clip, "sounds/Song");
        ASSERT_EQ(game.audio->SoundAudioSource.size(), 2u);
        // With two handlers a click would flip the value twice and seem to do nothing.
        EXPECT_EQ(game.soundBtn->ListenerCount(), 1u);
        game.Click(game.musicBtn);
        EXPECT_EQ(store.GetInt("MusicIndexMute"), 1);
        EXPECT_EQ(game.musicImg->color, (engine::Color{1, 1, 1, 0.5f}));
        EXPECT_EQ(game.Mutes(), (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(game.audio->MusicAudioSource->IsPlaying());  // muted, not stopped
        game.Click(game.musicBtn);
        EXPECT_EQ(store.GetInt("MusicIndexMute"), 0);
        EXPECT_EQ(game.Mutes(), (std::vector<bool>{false, false, false}));
        game.Click(game.soundBtn);
        EXPECT_EQ(store.GetInt("SoundIndexMute"), 1);
        EXPECT_EQ(game.Mutes(), (std::vector<bool>{true, false, true}));
        engine::Settings::SetCurrent(nullptr);
    }
    engine::Settings store(dir / "settings.json");
    engine::Settings::SetCurrent(&store);
    Game again;
    EXPECT_EQ(again.Mutes(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(again.soundImg->color, (engine::Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(again.musicImg->color, (engine::Color{1, 1, 1, 1}));
    // A stored value other than 0 or 1 counts as muted; the next click stores 0.
    store.SetInt("MusicIndexMute", 7);
    // The value was changed directly in the store, so the switches have to read it again. All
    // three sources end up muted because the sound switch is still at 1 from before the restart.
    again.audio->SettingAudio();
    EXPECT_EQ(again.Mutes(), (std::vector<bool>{true, true, true}));
    again.Click(again.musicBtn);
    EXPECT_EQ(store.GetInt("MusicIndexMute"), 0);
}

TEST_F(AudioTest, TheSongIsFoundAmongTheSourcesInTheirOrder) {
    engine::Scene scene;
    GameObject& o = scene.CreateObject("Sound");
    // The object is switched off before its components are added, and LoadAudioSource is called by
    // hand once the clips are set, since the clip tells the song from the rest. The song sits in
    // the middle and no loop flag is set, so neither position nor looping can pick it out.
    o.SetActive(false);
    auto& first = o.AddComponent<engine::AudioSource>();
    auto& song = o.AddComponent<engine::AudioSource>();
    auto& third = o.AddComponent<engine::AudioSource>();
    first.clip = "sounds/Button";
    song.clip = "sounds/Song";
    third.clip = "sounds/Win";
    auto& audio = o.AddComponent<TUVAudioScreen>();
    audio.LoadAudioSource();
    EXPECT_EQ(audio.MusicAudioSource.Get(), &song);
    ASSERT_EQ(audio.SoundAudioSource.size(), 2u);
    EXPECT_EQ(audio.SoundAudioSource[0].Get(), &first);
    EXPECT_EQ(audio.SoundAudioSource[1].Get(), &third);
}

TEST_F(AudioTest, ThePressEffectHoldsWhileThePointerIsOverTheButton) {
    engine::Settings store;
    engine::Settings::SetCurrent(&store);
    engine::Scene scene;
    scene.SetInputHook([] { engine::Input::BeginFrame(); });
    engine::FixedStepDriver driver(scene);
    const json tree = json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "Replay", "components": [
        {"type": "RectTransform", "anchor": [0, 0], "size": [200, 200], "anchoredPosition": [100, 100]},
        {"type": "Image"}, {"type": "Button"}, {"type": "Animator", "controller": "Animations/BtnHoldFX"},
        {"type": "TUVBtnPressFX"}]}]})");
    GameObject* root = engine::Templates::Instantiate(scene, tree, "fx");
    ASSERT_NE(root, nullptr);
    auto* anim = root->FindChild("Replay")->GetComponent<engine::ui::Animator>();
    driver.Step();
    EXPECT_EQ(anim->CurrentState(), "BtnHoldFX Idle");
    engine::Input::PointerDown({200, 200}, true);
    driver.Step();
    EXPECT_TRUE(anim->GetBool("holding"));
    // The effect sets the flag in one step, and the animator has followed it into the new state by
    // the next; the release below is checked in the same two stages.
    driver.Step();
    EXPECT_EQ(anim->CurrentState(), "BtnHoldFX Hold");
    engine::Input::PointerUp({200, 200}, true);
    driver.Step();
    EXPECT_FALSE(anim->GetBool("holding"));
    driver.Step();
    EXPECT_EQ(anim->CurrentState(), "BtnHoldFX Idle");
    // The gameplay screen forces it back after a reload.
    anim->SetBool("holding", true);
    driver.Step(2);
    // Play switches the state at once although "holding" is still true. The check comes before any
    // further step, in which the flag could act on the state again.
    anim->Play("BtnHoldFX Idle");
    EXPECT_EQ(anim->CurrentState(), "BtnHoldFX Idle");
}

}  // namespace
