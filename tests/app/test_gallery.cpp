#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/play/Gallery.h"
#include "framework/KESLocalizationSystem.h"
#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/TempDir.h"

namespace {
using engine::Vector2;
using engine::sdl::OffscreenRenderer;
using engine::sdl::Rgba;
using engine::ui::Rect;

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Log::Clear();
        engine::Settings::SetCurrent(&settings);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Settings::SetCurrent(nullptr);
        engine::Application::Init({data.Path(), {}, "en"});
        KESLocalizationSystem::Reset();
    }
    void Language(const char* locale) {
        ASSERT_TRUE(engine::Application::Init({data.Path(), {}, locale}));
        KESLocalizationSystem::Reset();
    }

    // Draws the gallery's next frame into `out`, with the font's measures for the layout.
    static void Draw(wriggle_app::GalleryScene& g, OffscreenRenderer& out) {
        const engine::sdl::PixelRect box = engine::sdl::Letterbox({out.Width(), out.Height()});
        g.Scene().Ui().SetScreenPixels(box.width, box.height);  // as the window and screenshots do
        g.Scene().Ui().SetTextMetrics(&out.Frames()->Canvas().Metrics());
        g.Scene().SetDrawBackend(&out);
        g.Driver().Step();
        g.Scene().SetDrawBackend(nullptr);
        g.Scene().Ui().SetTextMetrics(nullptr);
    }
    // A canvas rectangle in the pixels of a W x H picture (the 9:16 area centred).
    static Rect ToPixels(const Rect& r, int w, int h) {
        const float k = std::min(float(w) / 1080.0f, float(h) / 1920.0f);
        const float x0 = (float(w) - 1080.0f * k) / 2, y0 = (float(h) - 1920.0f * k) / 2;
        return {x0 + r.x * k, y0 + r.y * k, r.width * k, r.height * k};
    }
    static Rect RectOf(wriggle_app::GalleryScene& g, const char* path) {
        engine::GameObject* o = g.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->WorldRect() : Rect{};
    }
    // Pixels in the rectangle that `match`.
    template <class F>
    static int Count(const OffscreenRenderer& out, const Rect& r, F&& match) {
        int n = 0;
        for (int y = int(r.y); y < int(r.Bottom()); ++y)
            for (int x = int(r.x); x < int(r.Right()); ++x) n += match(out.PixelAt(x, y)) ? 1 : 0;
        return n;
    }
    static bool Light(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static double Brightness(const OffscreenRenderer& out, const Rect& r) {
        double sum = 0;
        int n = 0;
        for (int y = int(r.y); y < int(r.Bottom()); ++y)
            for (int x = int(r.x); x < int(r.Right()); ++x, ++n) {
                const Rgba p = out.PixelAt(x, y);
                sum += p.r + p.g + p.b;
            }
        return n ? sum / n : 0;
    }

    testing_support::TempDir data;
    engine::Settings settings;
};

TEST_F(GalleryTest, TheScreenshotShowsItsTextAndThePressedLook) {
    Language("en");
    wriggle_app::GalleryScene g;
    ASSERT_TRUE(g.Ok());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    g.Driver().StepSeconds(0.5);  // past the view's entrance
    OffscreenRenderer out(540, 960);
    ASSERT_TRUE(out.Ok());
    Draw(g, out);
    // Text where the title and the first language label are, none in the empty band below the buttons' row.
    EXPECT_GT(Count(out, ToPixels(RectOf(g, "Title"), 540, 960), Light), 150);
    EXPECT_GT(Count(out, ToPixels(RectOf(g, "Body/Labels/Inner/LangEnglish"), 540, 960), Light), 100);
    // The same button pressed (the pointer held on it) is darker; released, it clicks.
    const Rect press = RectOf(g, "Body/Pressed");
    const Rect pixels = ToPixels(press, 540, 960);
    const Rect corner{pixels.x + 4, pixels.y + pixels.height * 0.8f, 16, 8};  // clear of the label
    const double normal = Brightness(out, corner);
    const Vector2 centre{press.x + press.width / 2, press.y + press.height / 2};
    engine::Input::PointerMove(centre);
    Draw(g, out);
    const double hovered = Brightness(out, corner);
    EXPECT_LT(hovered, normal * 0.99);  // highlighted
    engine::Input::PointerDown(centre, true);
    Draw(g, out);
    EXPECT_LT(Brightness(out, corner), hovered * 0.8);  // pressed
    engine::Input::PointerUp(centre, true);  // a finger: nothing hovers after it
    Draw(g, out);
    EXPECT_EQ(g.View()->Clicks(), 1);
    EXPECT_EQ(g.View()->Status->text, "Clicked Pressed · 1");
    EXPECT_NEAR(Brightness(out, corner), normal, normal * 0.05);
}

TEST_F(GalleryTest, AJapaneseScreenshotOnATallPhoneShowsTheTranslatedTitleInTheLetterbox) {
    Language("ja_JP.UTF-8");
    wriggle_app::GalleryScene g;
    ASSERT_TRUE(g.Ok());
    EXPECT_EQ(g.Find("Title")->GetComponent<engine::ui::Label>()->text, "ギャラリー");
    g.Driver().StepSeconds(0.5);
    OffscreenRenderer out(1080, 2340);
    ASSERT_TRUE(out.Ok());
    Draw(g, out);
    // The window draws inside the 9:16 letterbox, and the UI is laid out there: the title
    // sits at the top of that area, below the bar.
    const Rect title = ToPixels(RectOf(g, "Title"), 1080, 2340);
    EXPECT_NEAR(title.y, 210.0f + 36.0f, 1.0f);
    EXPECT_GT(Count(out, title, Light), 600);
    EXPECT_GT(Count(out, ToPixels(RectOf(g, "Body/Labels/Inner/LangJapanese"), 1080, 2340), Light), 300);
    // Above the title: the bar, black, with nothing of the UI in it.
    EXPECT_EQ(Count(out, Rect{0, 0, 1080, 200}, [](Rgba p) { return p.r + p.g + p.b > 0; }), 0);
    out.SavePng(data.Path() / "japanese.png");
}

TEST_F(GalleryTest, KeysAndDragsWorkThroughTheWholeView) {
    Language("en");
    wriggle_app::GalleryScene g;
    ASSERT_TRUE(g.Ok());
    auto key = [&](engine::Key k) {
        engine::Input::PressKey(k);
        engine::Input::ReleaseKey(k);
        g.Driver().Step();
    };
    key(engine::Key::Tab);
    key(engine::Key::Tab);  // Back, then the first button of the row
    ASSERT_NE(g.Scene().Ui().Focused(), nullptr);
    EXPECT_EQ(g.Scene().Ui().Focused()->Object().Name(), "Normal");
    key(engine::Key::Enter);
    EXPECT_EQ(g.View()->Status->text, "Clicked Normal · 1");
    key(engine::Key::Escape);
    EXPECT_EQ(g.View()->Status->text, "Clicked Back · 2");
    // The long list scrolls; the pager pages.
    auto* list = g.Find("Body/Scroll")->GetComponent<engine::ui::ScrollRect>();
    auto* pager = g.Find("Body/Pager")->GetComponent<engine::ui::ScrollRect>();
    const Rect l = RectOf(g, "Body/Scroll"), p = RectOf(g, "Body/Pager");
    auto drag = [&](Vector2 from, Vector2 by) {
        engine::Input::PointerDown(from, true);
        g.Driver().Step();
        for (int i = 1; i <= 5; ++i) {
            engine::Input::PointerMove(from + by * (float(i) / 5), true);
            g.Driver().Step();
        }
        engine::Input::PointerUp(from + by, true);
        g.Driver().Step(60);
    };
    drag({l.x + l.width / 2, l.Bottom() - 40}, {0, -300});
    EXPECT_GT(list->ScrollOffset().y, 250.0f);
    EXPECT_EQ(g.View()->Clicks(), 2);  // the drag began on an item, and did not click it
    drag({p.x + p.width - 40, p.y + 200}, {-300, 20});
    EXPECT_EQ(pager->CurrentPage(), 1);
}

}  // namespace
