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
        g.Scene().Ui().SetScreenPixels(out.Width(), out.Height());  // as the window and screenshots do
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

// The canvas covers the whole picture on a tall phone and on a 3:4 tablet:
// the stretched background fills the bars, the top-anchored title sits at the
// picture's top and the corner-anchored Back button in its top left corner.
TEST_F(GalleryTest, AJapaneseScreenshotFillsATallPhoneAndATabletToTheirEdges) {
    Language("ja_JP.UTF-8");
    wriggle_app::GalleryScene g;
    ASSERT_TRUE(g.Ok());
    EXPECT_EQ(g.Find("Title")->GetComponent<engine::ui::Label>()->text, "ギャラリー");
    g.Driver().StepSeconds(0.5);
    struct Picture {
        int width, height;
    };
    for (const Picture size : {Picture{1080, 2340}, Picture{720, 960}}) {
        const int w = size.width, h = size.height;
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        OffscreenRenderer out(w, h);
        ASSERT_TRUE(out.Ok());
        engine::sdl::DrawScene(g.Scene(), out);  // as the screenshot is drawn
        const float k = std::min(float(w) / 1080.0f, float(h) / 1920.0f);
        const Rect title = ToPixels(RectOf(g, "Title"), w, h);
        EXPECT_NEAR(title.y, 36.0f * k, 1.0f);
        EXPECT_LT(title.Bottom(), float(h) * 0.1f) << "the title is in the top tenth of the picture";
        EXPECT_GT(Count(out, title, Light), int(600 * k * k));
        EXPECT_GT(Count(out, ToPixels(RectOf(g, "Body/Labels/Inner/LangJapanese"), w, h), Light), int(300 * k * k));
        const Rect back = ToPixels(RectOf(g, "Back"), w, h);
        EXPECT_NEAR(back.x, 40.0f * k, 1.0f);
        EXPECT_NEAR(back.y, 36.0f * k, 1.0f);
        // The background, #20304a, in all four corners of the picture: no black bar anywhere.
        const auto background = [](Rgba p) { return p.r == 0x20 && p.g == 0x30 && p.b == 0x4a; };
        for (const Rect corner : {Rect{0, 0, 8, 8}, Rect{float(w) - 8, 0, 8, 8}, Rect{0, float(h) - 8, 8, 8},
                                  Rect{float(w) - 8, float(h) - 8, 8, 8}})
            EXPECT_EQ(Count(out, corner, background), 64) << corner.x << ", " << corner.y;
        out.SavePng(data.Path() / ("japanese-" + std::to_string(w) + ".png"));
    }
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
