// Every screen laid out on three shapes of window and drawn offscreen: the
// buttons inside the screen, clear of each other and of the banner's room at
// the bottom; the pictures show what each screen must (the title's logo and
// button, the menu's open and locked levels in Japanese, the gameplay
// screen's arrows, the win screen's star and level, the lose popup's buttons);
// the gameplay screen's undo button, which moves none of the others; the
// level's title and note beside the board, hiding no piece and no button, in
// English and Japanese; and every text the templates localise is in all seven
// language files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "framework/KESLocalizationSystem.h"
#include "framework/KESView.h"
#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/LevelTexts.h"
#include "game/pieces/TUVObject.h"
#include "game/screens/ScreenAds.h"
#include "game/screens/ScreenScene.h"
#include "game/screens/TUVEndScreens.h"
#include "game/screens/TUVGamePlayScreen.h"
#include "game/screens/TUVMenuScreens.h"
#include "platform/Application.h"
#include "platform/Render.h"
#include "platform/Template.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/TempDir.h"

namespace {
using engine::sdl::OffscreenRenderer;
using engine::sdl::Rgba;
using engine::ui::Rect;

constexpr float kBannerRoom = 150.0f;  // a 50-point banner on a 360-point screen, in canvas pixels

struct CurrentStore {
    engine::Settings store;
    CurrentStore() { engine::Settings::SetCurrent(&store); }
    ~CurrentStore() { engine::Settings::SetCurrent(nullptr); }
};

// The game with its screens; no ad is ever ready, so every step goes on at once.
struct Screens {
    CurrentStore current;
    HeadlessGame game;
    Screens() {
        KESView::_history.clear();
        ScreenAds::SetCurrent(nullptr);
        EXPECT_NE(AttachScreens(game.Scene()), nullptr);
        game.Step();
    }
    KESView* Shown() { return ShownView(game.Scene()); }
    // Opens one of the five screens the way a player reaches it.
    void Reach(const std::string& name) {
        if (name == "TUVFirstScreen") {
            game.Driver().StepSeconds(0.5);  // its entrance animation
            return;
        }
        if (name == "TUVMainMenuScreen") {
            dynamic_cast<TUVFirstScreen*>(Shown())->MainMenuBtn.Get()->Invoke();
        } else {
            ASSERT_TRUE(OpenLevelFromTitle(game.Scene(), 0));
            if (name == "TUVWinScreen") game.Controller()->WinGame();
            if (name == "TUVPopUpLose") game.Controller()->LoseGame();
        }
        game.Driver().StepSeconds(0.6);
        ASSERT_NE(Shown(), nullptr);
        ASSERT_EQ(Shown()->ClassName(), name);
    }
    void Draw(OffscreenRenderer& out) {
        const engine::sdl::PixelRect box = engine::sdl::Letterbox({out.Width(), out.Height()});
        game.Scene().Ui().SetScreenPixels(box.width, box.height);
        game.Scene().Ui().SetTextMetrics(&out.Frames()->Canvas().Metrics());
        game.Scene().SetDrawBackend(&out);
        game.Step();
        game.Scene().SetDrawBackend(nullptr);
        game.Scene().Ui().SetTextMetrics(nullptr);
    }
    Rect RectOf(const std::string& path) {
        engine::GameObject* o = Shown()->Object().FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->WorldRect() : Rect{};
    }
};

const char* const kScreens[] = {"TUVFirstScreen", "TUVMainMenuScreen", "TUVGamePlayScreen", "TUVWinScreen",
                                "TUVPopUpLose"};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Right() - 1 && b.x < a.Right() - 1 && a.y < b.Bottom() - 1 && b.y < a.Bottom() - 1;
}

TEST(ScreenLayout, ButtonsStayOnScreenApartAndAboveTheBannerOnThreeShapes) {
    struct Shape {
        int w, h;
    } shapes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};  // 9:16, 19.5:9, 3:4
    for (const char* name : kScreens) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(name) + " on " + std::to_string(shape.w) + " x " + std::to_string(shape.h));
            Screens s;
            s.game.Scene().Ui().SetScreenPixels(shape.w, shape.h);
            s.Reach(name);
            s.game.Step();
            const Rect screen = s.Shown()->Object().GetComponent<engine::ui::RectTransform>()->WorldRect();
            std::vector<std::pair<std::string, Rect>> buttons;
            for (engine::ui::Button* b : s.game.Scene().FindComponents<engine::ui::Button>()) {
                if (!b->Object().ActiveInHierarchy()) continue;
                // The level grid scrolls inside its viewport; its buttons are checked there.
                if (b->GetComponent<TUVLevelBtn>()) continue;
                const Rect r = b->Object().GetComponent<engine::ui::RectTransform>()->WorldRect();
                EXPECT_GE(r.x, screen.x) << b->Object().Name();
                EXPECT_LE(r.Right(), screen.Right()) << b->Object().Name();
                EXPECT_GE(r.y, screen.y) << b->Object().Name();
                EXPECT_LE(r.Bottom(), screen.Bottom() - kBannerRoom) << b->Object().Name();
                for (const auto& [other, o] : buttons) EXPECT_FALSE(Overlap(r, o)) << b->Object().Name() << " and " << other;
                buttons.emplace_back(b->Object().Name(), r);
            }
            EXPECT_GE(buttons.size(), 3u);
            if (std::string(name) == "TUVMainMenuScreen")
                EXPECT_LE(s.RectOf("Scroll").Bottom(), screen.Bottom() - kBannerRoom);
        }
    }
}

// The gameplay screen's template laid out alone on each shape of window, with
// its undo button and without it: every other button keeps its rectangle.
TEST(ScreenLayout, TheUndoButtonMovesNoOtherButton) {
    const std::filesystem::path file = engine::Application::ContentFolder() / "Views" / "TUVGamePlayScreen.json";
    std::ifstream in(file);
    ASSERT_TRUE(in);
    const nlohmann::json with = nlohmann::json::parse(in);
    nlohmann::json without = with;
    auto& children = without["children"];
    const auto before = children.size();
    children.erase(std::remove_if(children.begin(), children.end(), [](const auto& c) { return c.value("name", "") == "Undo"; }),
                   children.end());
    ASSERT_EQ(children.size(), before - 1);
    for (auto& c : without["components"]) c.erase("UndoBtn");
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2340}, {1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::map<std::string, Rect> rects[2];
        for (int k = 0; k < 2; ++k) {
            Screens s;
            s.game.Scene().Ui().SetScreenPixels(w, h);
            engine::GameObject* root = engine::Templates::Instantiate(s.game.Scene(), k == 0 ? with : without, "test");
            ASSERT_NE(root, nullptr);
            s.game.Step();
            for (auto* b : root->GetComponentsInChildren<engine::ui::Button>())
                rects[k][b->Object().Path()] = b->GetComponent<engine::ui::RectTransform>()->WorldRect();
            s.game.Scene().Destroy(root);
        }
        ASSERT_EQ(rects[0].size(), rects[1].size() + 1);
        EXPECT_EQ(rects[1].size(), 8u);  // the direction pad, hint, skip, menu, replay
        for (const auto& [path, r] : rects[1]) {
            ASSERT_TRUE(rects[0].count(path)) << path;
            EXPECT_EQ(rects[0][path], r) << path;
        }
    }
}

// On every level and every shape of window, the level's title (and its note,
// where one is written) stands clear of every piece of the board, as the
// camera frames it, and of every button, inside the screen; the teaching
// levels always have room for it at full size (the note wraps). The title is the loaded level's and follows Next.
TEST(ScreenLayout, TheLevelsIdeaHidesNoPieceAndNoButton) {
    Screens s;
    s.Reach("TUVGamePlayScreen");
    auto* play = dynamic_cast<TUVGamePlayScreen*>(s.Shown());
    ASSERT_NE(play, nullptr);
    engine::GameObject* idea = play->Object().FindChild("Idea");
    ASSERT_NE(idea, nullptr);
    const int levels = int(s.game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size());
    ASSERT_EQ(levels, 100);
    int shown = 0, checks = 0;
    for (int level = 0; level < levels; ++level) {
        play->LoadGame(level);
        s.game.Driver().StepSeconds(1.1);  // the camera's framing
        EXPECT_EQ(play->TitleText.Get()->text, LevelTitleText(level)) << level;
        EXPECT_FALSE(play->TitleText.Get()->text.empty()) << level;
        // A note is shown where one is written: on every teaching level, and on later levels that have one.
        EXPECT_EQ(play->NoteText.Get()->Object().ActiveSelf(), !LevelNoteText(level).empty()) << level;
        if (level < kLevelsWithNotes) EXPECT_TRUE(play->NoteText.Get()->Object().ActiveSelf()) << level;
        const engine::Camera* camera = s.game.Scene().MainCamera();
        const engine::Vector3 eye = camera->Object().Position();
        const float perUnit = 960.0f / camera->orthographicSize;
        std::vector<Rect> pieces;
        for (const TUVObject* piece : s.game.Scene().FindComponents<TUVObject>()) {
            const engine::Vector3 at = piece->Object().Position();
            pieces.push_back({540 + (at.x - eye.x - 0.5f) * perUnit, 960 - (at.y - eye.y + 0.5f) * perUnit, perUnit, perUnit});
        }
        ASSERT_GT(pieces.size(), 3u) << level;
        for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2340}, {1536, 2048}}) {
            SCOPED_TRACE("level " + std::to_string(level) + " on " + std::to_string(w) + " x " + std::to_string(h));
            s.game.Scene().Ui().SetScreenPixels(w, h);
            s.game.Step(2);
            if (!idea->ActiveSelf()) {
                EXPECT_GE(level, kLevelsWithNotes);
                continue;
            }
            ++shown;
            const Rect r = idea->GetComponent<engine::ui::RectTransform>()->WorldRect();
            if (level < kLevelsWithNotes) EXPECT_FLOAT_EQ(idea->LocalScale().x, 1.0f);  // the teaching levels: full size
            const Rect screen = play->Object().GetComponent<engine::ui::RectTransform>()->WorldRect();
            EXPECT_TRUE(r.x >= screen.x && r.Right() <= screen.Right() && r.y >= screen.y && r.Bottom() <= screen.Bottom());
            for (const Rect& p : pieces) {
                ++checks;
                EXPECT_FALSE(Overlap(r, p)) << "a piece at " << p.x << ", " << p.y;
            }
            for (engine::ui::Button* b : s.game.Scene().FindComponents<engine::ui::Button>())
                if (b->Object().ActiveInHierarchy())
                    EXPECT_FALSE(Overlap(r, b->GetComponent<engine::ui::RectTransform>()->WorldRect())) << b->Object().Name();
        }
    }
    EXPECT_GT(checks, 1000);
    // Most levels leave room for their title; where the pieces fill the view from the top bar to the buttons it gives way.
    EXPECT_GT(shown, 3 * levels * 8 / 10);
    std::printf("the level's idea is shown in %d of %d layouts\n", shown, 3 * levels);

    s.game.Scene().Ui().SetScreenPixels(1080, 1920);
    play->LoadGame(0);
    s.game.Step();
    EXPECT_EQ(play->TitleText.Get()->text, "First steps");
    s.game.Controller()->WinGame();
    s.game.Step();
    auto* win = dynamic_cast<TUVWinScreen*>(s.Shown());
    ASSERT_NE(win, nullptr);
    win->NextBtn.Get()->Invoke();
    s.game.Step();
    play = dynamic_cast<TUVGamePlayScreen*>(s.Shown());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->TitleText.Get()->text, LevelTitleText(1));
    EXPECT_NE(play->TitleText.Get()->text, "First steps");
    EXPECT_EQ(play->NoteText.Get()->text, LevelNoteText(1));
}

// Pixels in the canvas rectangle `r` of a 540 x 960 picture that `match`.
template <class F>
int Count(const OffscreenRenderer& out, const Rect& r, F&& match) {
    const float k = 0.5f;
    int n = 0;
    for (int y = int(r.y * k); y < int(r.Bottom() * k); ++y)
        for (int x = int(r.x * k); x < int(r.Right() * k); ++x) n += match(out.PixelAt(x, y)) ? 1 : 0;
    return n;
}
int Area(const Rect& r) { return int(r.width * 0.5f) * int(r.height * 0.5f); }
bool Ink(Rgba p) { return p.r < 90 && p.g < 70 && p.b < 80; }
bool White(Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Green(Rgba p) { return p.g > 150 && p.g > p.r + 40 && p.g > p.b + 60; }
bool Gold(Rgba p) { return p.r > 220 && p.g > 170 && p.b < 140; }
bool Grey(Rgba p) { return std::abs(p.r - 168) < 20 && std::abs(p.g - 154) < 20 && std::abs(p.b - 138) < 20; }

class ScreenPictures : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Application::Init({data.Path(), {}, "en"});
        KESLocalizationSystem::Reset();
    }
    testing_support::TempDir data;
};

TEST_F(ScreenPictures, EachScreenShowsWhatItMust) {
    ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "en"}));
    KESLocalizationSystem::Reset();
    for (const char* name : kScreens) {
        SCOPED_TRACE(name);
        Screens s;
        s.Reach(name);
        OffscreenRenderer out(540, 960);
        ASSERT_TRUE(out.Ok());
        s.Draw(out);
        out.SavePng(data.Path() / (std::string(name) + ".png"));
        const std::string n = name;
        if (n == "TUVFirstScreen") {
            EXPECT_GT(Count(out, s.RectOf("Logo"), Ink), 2000);
            EXPECT_GT(Count(out, s.RectOf("Play"), Green), Area(s.RectOf("Play")) / 2);
            EXPECT_GT(Count(out, s.RectOf("Play/Label"), White), 300);
        } else if (n == "TUVGamePlayScreen") {
            for (const char* d : {"Pad/Up", "Pad/Down", "Pad/Left", "Pad/Right"}) {
                EXPECT_GT(Count(out, s.RectOf(d), Green), Area(s.RectOf(d)) / 3) << d;
                EXPECT_GT(Count(out, s.RectOf(d), White), 200) << d;  // the arrow
            }
            EXPECT_GT(Count(out, s.RectOf("Top/Level/Number"), Ink), 100);
            EXPECT_GT(Count(out, s.RectOf("AdsReward/Hint"), Gold), Area(s.RectOf("AdsReward/Hint")) / 3);
            EXPECT_GT(Count(out, s.RectOf("Undo/Icon"), White), 150);  // the undo arrow
            EXPECT_GT(Count(out, s.RectOf("Idea/Title"), Ink), 150);
            EXPECT_GT(Count(out, s.RectOf("Idea/Note"), Ink), 150);
        } else if (n == "TUVWinScreen") {
            EXPECT_GT(Count(out, s.RectOf("Panel/Star"), Gold), Area(s.RectOf("Panel/Star")) / 4);
            EXPECT_GT(Count(out, s.RectOf("Panel/Level"), Ink), 500);
            EXPECT_GT(Count(out, s.RectOf("Panel/Next"), Green), Area(s.RectOf("Panel/Next")) / 2);
        } else if (n == "TUVPopUpLose") {
            EXPECT_GT(Count(out, s.RectOf("Panel/Replay"), Green), Area(s.RectOf("Panel/Replay")) / 2);
            for (const char* b : {"Panel/Hint", "Panel/Skip"})
                EXPECT_GT(Count(out, s.RectOf(b), Gold), Area(s.RectOf(b)) / 3) << b;
            EXPECT_GT(Count(out, s.RectOf("Panel/Hint/Label"), White), 300);
        }
    }
}

TEST_F(ScreenPictures, TheMenuInJapaneseShowsItsTitleAndTheOpenAndLockedLevels) {
    ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "ja_JP.UTF-8"}));
    KESLocalizationSystem::Reset();
    Screens s;
    s.Reach("TUVMainMenuScreen");
    EXPECT_EQ(s.Shown()->Object().FindChild("Title")->GetComponent<engine::ui::Label>()->text, "レベル選択");
    OffscreenRenderer out(540, 960);
    ASSERT_TRUE(out.Ok());
    s.Draw(out);
    out.SavePng(data.Path() / "menu-ja.png");
    EXPECT_GT(Count(out, s.RectOf("Title"), Ink), 1500);
    const Rect first = s.RectOf("Scroll/Viewport/Content/Level0");
    EXPECT_GT(Count(out, first, Green), Area(first) / 2);
    EXPECT_GT(Count(out, first, White), 100);  // its number
    const Rect second = s.RectOf("Scroll/Viewport/Content/Level1");
    EXPECT_GT(Count(out, second, Grey), Area(second) / 3);
    EXPECT_GT(Count(out, s.RectOf("Scroll/Viewport/Content/Level1/Lock/Padlock"), Ink), 100);
}

TEST_F(ScreenPictures, TheLevelsTitleAndNoteInJapanese) {
    ASSERT_TRUE(engine::Application::Init({data.Path(), {}, "ja_JP.UTF-8"}));
    KESLocalizationSystem::Reset();
    Screens s;
    s.Reach("TUVGamePlayScreen");
    const auto* title = s.Shown()->Object().FindChild("Idea/Title")->GetComponent<engine::ui::Label>();
    const auto* note = s.Shown()->Object().FindChild("Idea/Note")->GetComponent<engine::ui::Label>();
    EXPECT_EQ(title->text, KESLocalizationSystem::GetText(LevelTitleKey(0)));
    EXPECT_NE(title->text, "First steps");
    // Japanese: made of characters beyond ASCII.
    EXPECT_TRUE(std::any_of(title->text.begin(), title->text.end(), [](char c) { return (unsigned char)c >= 0x80; }));
    EXPECT_TRUE(std::any_of(note->text.begin(), note->text.end(), [](char c) { return (unsigned char)c >= 0x80; }));
    OffscreenRenderer out(540, 960);
    ASSERT_TRUE(out.Ok());
    s.Draw(out);
    s.Draw(out);  // placed by the first frame's layout
    out.SavePng(data.Path() / "gameplay-ja.png");
    // The glyphs are drawn (a font without them would leave boxes or nothing).
    EXPECT_GT(Count(out, s.RectOf("Idea/Title"), Ink), 200);
    EXPECT_GT(Count(out, s.RectOf("Idea/Note"), Ink), 200);
}

TEST(ScreenTexts, EveryLocalisedTextOfTheTemplatesIsInTheSevenLanguageFiles) {
    const std::filesystem::path content = engine::Application::ContentFolder();
    std::set<std::string> keys;
    auto walk = [&](auto& self, const nlohmann::json& node) -> void {
        if (!node.is_object()) return;
        if (auto c = node.find("components"); c != node.end() && c->is_array()) {
            bool localised = false;
            std::string text;
            for (const auto& comp : *c) {
                if (comp.value("type", "") == "KESTextLocalization") localised = true;
                if (comp.value("type", "") == "Label") text = comp.value("text", "");
            }
            if (localised && !text.empty()) keys.insert(text);
        }
        if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
            for (const auto& child : *ch) self(self, child);
    };
    for (const char* name : kScreens) {
        std::ifstream in(content / "Views" / (std::string(name) + ".json"));
        ASSERT_TRUE(in) << name;
        walk(walk, nlohmann::json::parse(in));
    }
    EXPECT_TRUE(keys.count("Play") && keys.count("Levels") && keys.count("Level Complete") && keys.count("Try Again"));
    for (const char* language : {"English", "Japanese", "Korean", "Chinese", "Spanish", "Portuguese", "Vietnam"}) {
        std::ifstream in(content / "language" / (std::string(language) + ".json"));
        ASSERT_TRUE(in) << language;
        std::set<std::string> have;
        const nlohmann::json file = nlohmann::json::parse(in);
        for (const auto& item : file.at("items")) have.insert(item.value("key", ""));
        for (const std::string& key : keys) EXPECT_TRUE(have.count(key)) << language << " lacks \"" << key << "\"";
    }
}

}  // namespace
