// Frugal frames: pictures sized from their files and rasterised once at the
// size they are drawn, the raster cache on disk that trusts nothing, and
// frames that draw only what changed (or nothing).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Threads.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/ScreenSpace.h"
#include "platform/sdl/SvgSize.h"
#include "platform/sdl/Window.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// A small world for the drawing tests: a camera that sees 6 units from top to bottom (twice its
// orthographicSize) and sprites placed around the origin. A target 960 pixels high thus shows 960
// / 6 = 160 pixels a unit, and one 480 pixels high shows 80.
struct Board {
    Scene scene;
    Board() {
        GameObject& eye = scene.CreateObject("Camera");
        eye.SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<Camera>();
        camera.orthographicSize = 3;
        camera.background = {0.2f, 0.4f, 0.8f, 1.0f};
    }
    // Names the object after its picture and returns it, so that a test can move, turn or destroy
    // it between frames. The reference is good only until the object is destroyed.
    GameObject& Sprite(const char* image, Vector3 at, int order = 0) {
        GameObject& o = scene.CreateObject(image);
        o.SetPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.image = image;
        s.sortingOrder = order;
        return o;
    }
    // Takes the scene as it stands now. A list does not follow later changes, so a test must build
    // a new one after moving something.
    DrawList List() const {
        DrawList list;
        scene.BuildDrawList(list);
        return list;
    }
};

// The first pixel where two renderers' last frames differ, or "".
std::string FirstDifference(const OffscreenRenderer& a, const OffscreenRenderer& b) {
    // Goes row by row, so the answer is the topmost difference and, within its row, the leftmost.
    // The bounds are those of `a` alone: both renderers must have the same size.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.PixelAt(x, y) == b.PixelAt(x, y)))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// Sets an environment variable for the length of a test.
struct Setting {
    std::string name, before;
    // Keeps an unset variable apart from one set to an empty string, so that the destructor
    // restores exactly the state it found.
    bool had = false;
    Setting(const char* key, const char* value) : name(key) {
        if (const char* v = std::getenv(key)) before = v, had = true;
        setenv(key, value, 1);
    }
    ~Setting() {
        if (had)
            setenv(name.c_str(), before.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// Swaps the content folder for a test's own, and back.
struct OwnContent {
    testing_support::TempDir dir;
    // These initialisers run before the constructor's body, so they catch the folders in use
    // before Init replaces them. Moving the reads below that call would lose the old paths.
    std::filesystem::path data = Application::DataFolder(), content = Application::ContentFolder();
    OwnContent() { Application::Init({dir / "data", dir.Path(), ""}); }
    // This body runs before the member `dir` is destroyed, so the content folder is switched back
    // while the temporary one still exists.
    ~OwnContent() { Application::Init({data.empty() ? dir / "data" : data, content, ""}); }
};

}  // namespace

TEST(SvgSize, ComesFromWidthAndHeightOrTheViewBox) {
    struct Case {
        const char* text;
        double width, height;  // 0: refused
    };
    // Sizes come out in pixels at 96 to the inch: 72pt is one inch, hence 96, and 2cm is 96 / 2.54
    // * 2, about 75.6. A lone width of 50 with a 200 by 100 viewBox keeps the proportions: 50 *
    // 100 / 200 = 25. Percentages fall back to the viewBox. Refused are a negative size, 1e400
    // (beyond a double's range), 2000000, the em unit, a root that is not svg, and a tag that
    // never closes.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64" viewBox="0 0 10 10">)", 128, 64},
        {R"(<?xml version="1.0"?><!-- a <svg width="1"> in a comment --><svg width='1in' height="72pt">)", 96, 96},
        {R"(<svg viewBox="0 0 1080 1920"><rect/></svg>)", 1080, 1920},
        {R"(<svg viewBox="0,0,200,100" width="50">)", 50, 25},
        {R"(<svg width="100%" height="100%" viewBox="0 0 30 40">)", 30, 40},
        {R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="2cm" height="10mm">)", 96 / 2.54 * 2, 96 / 2.54},
        {R"(<svg data-x=">" width="7px" height=" 9 ">)", 7, 9},
        {R"(<svg>)", 0, 0},
        {R"(<svg width="-5" height="5">)", 0, 0},
        {R"(<svg width="1e400" height="5">)", 0, 0},
        {R"(<svg width="2000000" height="5">)", 0, 0},
        {R"(<svg width="5em" height="5em">)", 0, 0},
        {R"(<html><svg width="5" height="5"></svg></html>)", 0, 0},
        {R"(<svg width="5" height="5)", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const auto size = ReadSvgSize(c.text, &problem);
        // A width of 0 marks a refused text. A refusal must give both an empty result and a reason
        // in `problem`.
        if (c.width == 0) {
            EXPECT_FALSE(size);
            EXPECT_FALSE(problem.empty());
        } else {
            ASSERT_TRUE(size) << problem;
            EXPECT_NEAR(size->width, c.width, 1e-6);
            EXPECT_NEAR(size->height, c.height, 1e-6);
        }
    }
}

TEST(SdlImages, AHugeDeclaredPictureIsSizedWithoutDrawingAndDrawnNoLargerThanTheTarget) {
    // Made before the renderer, so that "art/huge" is looked up in the temporary folder: the
    // picture's name is its path there, less the .svg ending.
    OwnContent own;
    testing_support::WriteFile(own.dir / "art/huge.svg",
                               R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)"
                               R"(<rect width="20000" height="20000" fill="#3a7"/></svg>)");
    Board board;
    board.Sprite("art/huge", {0, 0});
    OffscreenRenderer out(90, 160);
    ASSERT_TRUE(out.Ok());
    ImageCache& images = out.Frames()->Images();
    EXPECT_EQ(images.NaturalSize("art/huge").x, 20000.0f);
    // Checked before Get is called, while the only question asked of the cache has been the
    // picture's size. After Get the count could no longer show that sizing draws nothing.
    EXPECT_EQ(images.Rasterisations(), 0u) << "the size comes from the file";
    // Asks for the full 20000 by 20000 with 160, the longer side of the 90 by 160 target, as the
    // last argument. The raster that comes back may be no larger than that on either side.
    const ImageCache::Picture picture = images.Get("art/huge", 20000, 20000, 160);
    ASSERT_NE(picture.texture, nullptr);
    EXPECT_FALSE(picture.missing);
    EXPECT_LE(std::max(picture.width, picture.height), 160);
    out.Draw(board.List());
    // The middle of the target, where the camera and the picture are both centred. The short
    // colour #3a7 doubles each digit, which gives 33, aa and 77.
    const Rgba c = out.PixelAt(45, 80);
    EXPECT_EQ(c, (Rgba{0x33, 0xaa, 0x77, 255})) << "drawn, stretched from the capped raster";
}

TEST(SdlImages, EachPictureIsRasterisedOnceAtItsExactDrawnSize) {
    Board board;
    // At 160 pixels a unit, the height of 0.37 lies 59.2 pixels from the centre, so the tiles do
    // not sit on whole pixels. Sizes rounded from their edges could come out as 160 for one and
    // 161 for another, which would cost a second raster.
    for (int i = 0; i < 5; ++i) board.Sprite("art/earth_01", {float(i) * 0.9f - 2.0f, 0.37f});
    OffscreenRenderer out(540, 960);
    out.Draw(board.List());
    ImageCache& images = out.Frames()->Images();
    EXPECT_EQ(images.Rasterisations(), 1u) << "tiles a fractional pixel apart share one size";
    // Asks for the size that the drawing should have used. The count staying at 1 afterwards shows
    // that this very raster was already held; another size would have needed a new one.
    const ImageCache::Picture picture = images.Get("art/earth_01", 160, 160);
    EXPECT_EQ(picture.width, 160);  // one unit at 160 pixels a unit
    EXPECT_EQ(picture.height, 160);
    EXPECT_EQ(images.Rasterisations(), 1u);
}

TEST(SdlImages, TheDiskCacheServesAStartAndIgnoresAnEntryThatIsStaleOrDamaged) {
    testing_support::TempDir cache;
    Board board;
    board.Sprite("art/apple", {0.3f, 0.2f});
    board.Sprite("art/rock", {-1.0f, 1.0f});
    const DrawList list = board.List();
    // Has no cache folder, so its frame is drawn from the picture files themselves. It is the
    // reference for the renderers that read the cache.
    OffscreenRenderer fresh(270, 480);
    fresh.Draw(list);

    {
        OffscreenRenderer first(270, 480, cache.Path());
        first.Draw(list);
        EXPECT_EQ(first.Frames()->Images().Rasterisations(), 2u);
    }
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(cache.Path())) entries.push_back(e.path());
    ASSERT_EQ(entries.size(), 2u) << "one entry per picture and size, no temporary files left";
    {
        // A new renderer holds no rasters in memory, so it stands for a new start of the program:
        // what it does not rasterise can only have come from the files.
        OffscreenRenderer second(270, 480, cache.Path());
        second.Draw(list);
        EXPECT_EQ(second.Frames()->Images().Rasterisations(), 0u);
        EXPECT_EQ(second.Frames()->Images().DiskHits(), 2u);
        EXPECT_EQ(FirstDifference(second, fresh), "");
    }

    // Each damage, done to both entries: the pictures are drawn afresh, and right.
    struct Damage {
        const char* what;
        void (*apply)(std::string& bytes);
    };
    // The first, third and fourth damage leave the file as long as it was, so a check of its
    // length alone would not notice them. Offsets 8 and 17 are tied to the layout of an entry: if
    // that layout changes, they must move with it to keep hitting the size and the key.
    const Damage damages[] = {
        {"a flipped pixel bit", [](std::string& b) { b[b.size() - 7] ^= 0x10; }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"another size in the header", [](std::string& b) { b[8] ^= 1; }},
        {"another picture's key", [](std::string& b) { b[17] ^= 1; }},
        {"not an entry at all", [](std::string& b) { b = "hello"; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // The paths were collected once and serve every round, because each round ends with both
        // entries written again under the same names. A damage is therefore always done to whole
        // files, not on top of the one before.
        for (const auto& file : entries) {
            std::string bytes = testing_support::ReadFile(file);
            damage.apply(bytes);
            // The stream is a temporary that closes at the end of this statement, so the damaged
            // bytes are on disk before the next renderer reads them.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
        OffscreenRenderer again(270, 480, cache.Path());
        again.Draw(list);
        EXPECT_EQ(again.Frames()->Images().DiskHits(), 0u);
        EXPECT_EQ(again.Frames()->Images().Rasterisations(), 2u);
        // A count of rasterisations does not show that the result is right; comparing pixels does,
        // and would reveal a damaged raster that was drawn after all.
        EXPECT_EQ(FirstDifference(again, fresh), "");
        // ... and written afresh, whole.
        OffscreenRenderer after(270, 480, cache.Path());
        // Hits for both pictures here show that the renderer before it replaced the damaged
        // entries, and did not merely pass over them.
        after.Draw(list);
        EXPECT_EQ(after.Frames()->Images().DiskHits(), 2u);
    }
}

TEST(SdlFrames, NothingIsDrawnWhenNothingChangedAndTheFirstChangeIsDrawnAtOnce) {
    Board board;
    board.Sprite("art/background", {0, 0}, -10).SetLocalScale({0.5f, 0.5f, 1});
    for (int i = 0; i < 4; ++i) board.Sprite("art/earth_02", {float(i) - 1.5f, -1});
    GameObject& apple = board.Sprite("art/apple", {0, 0}, 5);
    GameObject& rock = board.Sprite("art/rock", {1, 1}, 2);

    // Two renderers get the same lists. `cached` may redraw only what changed, while `whole` is
    // invalidated before each frame and draws everything, so any difference between them is damage
    // that was missed.
    OffscreenRenderer cached(270, 480), whole(270, 480);
    auto both = [&] {
        const DrawList list = board.List();
        cached.Draw(list);
        whole.Frames()->Invalidate();
        whole.Draw(list);
        // Reports on `cached` alone; the other renderer draws in full each time and is there for
        // its pixels.
        return cached.Frames()->LastFrame();
    };
    FrameReport report = both();
    EXPECT_TRUE(report.drawn && report.whole);
    for (int i = 0; i < 3; ++i) {
        report = both();
        EXPECT_FALSE(report.drawn) << "an unchanged frame draws nothing";
    }

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool stillChanges;
    };
    // The changes add up and their order matters. After the apple is eaten its reference is dead,
    // so nothing later may use it. FlushDestroyed is called so that the apple is gone before the
    // next list is built. Roots()[2] relies on the order of creation: camera, background, then the
    // first tile.
    const Change changes[] = {
        {"the apple moves a little", [&] { apple.SetPosition({0.3f, 0.1f, 0}); }, false},
        {"the apple turns", [&] { apple.SetEulerZ(30); }, false},
        {"the rock is pushed under the apple", [&] { rock.SetPosition({0.2f, 0.1f, 0}); }, true},
        {"the apple is eaten", [&] { board.scene.Destroy(&apple); board.scene.FlushDestroyed(); }, true},
        {"a tile is tinted", [&] { board.scene.Roots()[2]->GetComponent<SpriteRenderer>()->color = {1, 0.5f, 0.5f, 1}; }, true},
        {"the camera zooms", [&] { board.scene.MainCamera()->orthographicSize = 2.5f; }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        report = both();
        EXPECT_TRUE(report.drawn) << "the change reaches the screen in the frame it happens";
        EXPECT_EQ(FirstDifference(cached, whole), "");
        // The same list again must draw nothing, which shows that the damage of the change was
        // used up in one frame.
        report = both();
        EXPECT_FALSE(report.drawn);
    }
    // A small change redraws a small part.
    rock.SetPosition({0.25f, 0.1f, 0});
    // With the camera now seeing 5 units, a unit is 480 / 5 = 96 pixels, so the rock moved from
    // 0.2 to 0.25 by about 5 pixels. The limit below is a tenth of the frame, 12,960 of 129,600
    // pixels.
    report = both();
    EXPECT_TRUE(report.drawn && !report.whole);
    EXPECT_LT(report.damagedPixels, 270 * 480 / 10);
    EXPECT_EQ(FirstDifference(cached, whole), "");
}

// The canvas reaches over the letterbox bars: its items there are drawn, and
// a change to one is drawn in its rectangle only, the bar under it cleared, as
// the frame drawn from scratch shows it.
TEST(SdlFrames, CanvasItemsOverTheBarsAreDrawnByDamageAsTheWholeFrameIs) {
    struct Window {
        const char* what;
        int width, height;
        Vector2 inBar;  // a canvas point in a bar
    };
    // In both windows the 9:16 area is 270 by 480, so 4 canvas units make a pixel. The tall phone
    // has bars of about 52 pixels, and y = -180 is 45 pixels above the area, inside the upper bar.
    // The tablet has bars of 45 pixels, and x = -150 is 37.5 pixels to the left, inside the left
    // bar.
    const Window windows[] = {
        {"a tall phone", 270, 585, {40, -180}},   // bars above and below
        {"a 3:4 tablet", 360, 480, {-150, 900}},  // bars left and right
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.what);
        Board board;
        board.Sprite("art/background", {0, 0}, -10).SetLocalScale({0.5f, 0.5f, 1});
        GameObject& apple = board.Sprite("art/apple", {0, 0}, 5);
        OffscreenRenderer cached(window.width, window.height), whole(window.width, window.height);
        ASSERT_TRUE(cached.Ok() && whole.Ok());
        // Kept outside the list and captured by reference, so that the changes below can edit the
        // items and the next frame picks the edits up.
        std::vector<CanvasItem> items(3);
        items[0].position = window.inBar;  // a button in the bar
        items[0].size = {200, 100};
        items[0].tint = {1.0f, 0.5f, 0.0f, 1.0f};
        items[1].position = {window.inBar.x, window.inBar.y + 200};  // reaching from the bar into the 9:16 area
        items[1].size = {400, 400};
        items[1].tint = {0.0f, 1.0f, 0.0f, 0.5f};
        items[2].position = window.inBar + Vector2{0, 120};
        items[2].size = {300, 80};
        items[2].text = "Wriggle";
        items[2].fontSize = 60;
        items[2].tint = Color::White();
        auto both = [&] {
            DrawList list = board.List();
            // The board has no canvas of its own, so the items are put into the list after the
            // scene has filled it.
            list.canvas = items;
            cached.Draw(list);
            whole.Frames()->Invalidate();
            whole.Draw(list);
            return cached.Frames()->LastFrame();
        };
        FrameReport report = both();
        EXPECT_TRUE(report.drawn && report.whole);
        const PixelRect box = Letterbox({window.width, window.height});
        // The button is 200 by 100, so adding (100, 50) gives its centre. That point is still over
        // the bar in both windows.
        const Vector2 button = LogicalToWindow(window.inBar + Vector2{100, 50}, box);
        // The tint (1, 0.5, 0) should come out near (255, 127, 0); the ranges below leave room for
        // rounding.
        const Rgba orange = cached.PixelAt(int(button.x), int(button.y));
        EXPECT_TRUE(orange.r > 240 && orange.g > 100 && orange.g < 150 && orange.b < 10) << "the button shows in the bar";
        report = both();
        EXPECT_FALSE(report.drawn) << "an unchanged frame draws nothing";

        struct Change {
            const char* what;
            std::function<void()> apply;
        };
        // The order is tied to the indices: the panel at 1 is erased only after the text at 2 has
        // been changed, since erasing shifts the text down to 1. The button at 0 goes last.
        const Change changes[] = {
            {"the button in the bar moves", [&] { items[0].position.x += 30; }},
            {"the button in the bar is tinted", [&] { items[0].tint = {0.2f, 0.2f, 1.0f, 1.0f}; }},
            {"the text in the bar changes", [&] { items[2].text = "Wriggle!"; }},
            {"the apple moves under the canvas", [&] { apple.SetPosition({0.3f, 0.1f, 0}); }},
            {"the panel reaching into the bar goes", [&] { items.erase(items.begin() + 1); }},
            {"the button in the bar goes", [&] { items.erase(items.begin()); }},
        };
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            change.apply();
            report = both();
            EXPECT_TRUE(report.drawn);
            EXPECT_FALSE(report.whole) << "drawn by its damage";
            EXPECT_EQ(FirstDifference(cached, whole), "");
            report = both();
            EXPECT_FALSE(report.drawn);
        }
        // Reads the pixel that was orange at first. The button had moved by only 30 of its 200
        // units, so it covered this point until it was erased, and the text that remains starts
        // 120 units below the button's top, clear of it.
        const Rgba bar = cached.PixelAt(int(button.x), int(button.y));
        EXPECT_TRUE(bar.r == 0 && bar.g == 0 && bar.b == 0) << "the bar is black again where the button was";
    }
}

TEST(SdlFrames, AWindowResizedIsDrawnWholeAndRight) {
    // Must come before the video subsystem starts, which is when SDL picks its driver. The
    // offscreen driver lets the test make a window on a machine with no display.
    Setting offscreen("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("frames", 0, 0, 180, 320, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Asks SDL for a plain window surface without a texture behind it. It is set before the
    // renderer is created, because a software renderer on a window draws to that surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        Board board;
        board.Sprite("art/earth_03", {0.5f, -1});
        GameObject& apple = board.Sprite("art/apple", {0, 0}, 3);
        FrameSettings settings;
        settings.present = true;
        settings.surfaceWindow = window;
        // Lives in the inner block, so it is destroyed before the SDL renderer that it draws with.
        FrameRenderer frames(renderer, settings);
        frames.Draw(board.List());
        // The first size is 9:16, the second is wider and so has bars at the sides, and the last
        // is the size the window began with.
        for (PixelSize size : {PixelSize{270, 480}, PixelSize{300, 400}, PixelSize{180, 320}}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
            SDL_SetWindowSize(window, size.width, size.height);
            SDL_PumpEvents();
            // The remainders 4, 6 and 5 put the apple at 0.4, 0.6 and 0.5, so it moves in the same
            // frame as the window changes size.
            apple.SetPosition({0.1f * float(size.width % 7), 0, 0});
            frames.Draw(board.List());
            EXPECT_TRUE(frames.LastFrame().whole);
            // The angles are 30, 0 and 20 in turn, each different from the one before, so this
            // second frame has a real change to draw by its damage alone.
            apple.SetEulerZ(float(size.height % 50));
            frames.Draw(board.List());
            EXPECT_FALSE(frames.LastFrame().whole);
            OffscreenRenderer scratch(size.width, size.height);
            scratch.Draw(board.List());
            // Fetched again for each size, because a resize makes the window's earlier surface
            // invalid.
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            ASSERT_NE(surface, nullptr);
            ASSERT_EQ(surface->w, size.width);
            std::string difference;
            for (int y = 0; y < size.height && difference.empty(); ++y)
                for (int x = 0; x < size.width; ++x) {
                    // The pitch is the length of a row in bytes and may include padding. Divided
                    // by 4 it counts 32-bit pixels, so the index is right only for a surface with
                    // 4 bytes a pixel.
                    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[std::size_t(y) * std::size_t(surface->pitch / 4) + std::size_t(x)];
                    Rgba got;
                    SDL_GetRGB(p, surface->format, &got.r, &got.g, &got.b);
                    Rgba want = scratch.PixelAt(x, y);
                    // SDL_GetRGB fills in no alpha, so alpha is taken out of the comparison and
                    // only the colours count.
                    want.a = 0;
                    if (!(got == want)) {
                        difference = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                        // Leaves only the inner loop; the outer one ends through its own test that
                        // `difference` is still empty.
                        break;
                    }
                }
            EXPECT_EQ(difference, "");
        }
    }
    // Taken down in the reverse order of their making: the renderer belongs to the window, and
    // both need the video subsystem.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// Counts its frames.
class Counter : public Component {
public:
    // Grows by one with each Update, so its value tells how often the loop ran a frame.
    int frames = 0;

protected:
    void Update() override { ++frames; }
};
}  // namespace

TEST(SdlWindow, AtRestTheLoopSleepsUntilAnActionIsPostedAndDrawsItAtOnce) {
    Setting offscreen("SDL_VIDEODRIVER", "offscreen");
    Setting software("SDL_RENDER_DRIVER", "software");
    Scene scene;
    scene.CreateObject("Camera").AddComponent<Camera>();
    GameObject& apple = scene.CreateObject("Apple");
    apple.AddComponent<SpriteRenderer>().image = "art/apple";
    Counter& counter = scene.CreateObject("Counter").AddComponent<Counter>();

    using Clock = std::chrono::steady_clock;
    // Shared between two threads: the worker writes `posted`, and the posted action writes `ran`
    // on the loop's thread. They are compared only after the join, when both are settled.
    Clock::time_point posted, ran;
    int framesBeforePost = 0;
    std::thread worker([&] {
        // Gives the loop time to open, draw its first frames and come to rest before the action
        // arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        MainThreadQueue::Post([&] {
            ran = Clock::now();
            framesBeforePost = counter.frames;
            apple.SetPosition({0.5f, 0, 0});
            // The quit is an action of its own, queued behind the move of the apple. The event
            // ends RunWindow, which otherwise would run until the time limit.
            MainThreadQueue::Post([] {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            });
        });
        // Taken after Post has returned, so the action may already have run by then. The
        // difference is then below zero and still passes the check for a short wait.
        posted = Clock::now();
    });
    WindowOptions options;
    options.mute = true;
    options.closeAfterSeconds = 20;  // a safety net
    // Blocks this thread until the quit event arrives, which is why the worker is started first.
    EXPECT_EQ(RunWindow(scene, options), 0);
    worker.join();
    // 1.2 s at rest: a frame every half second at most, not 72 of them.
    EXPECT_LE(framesBeforePost, 8);
    // A loop that drew at 60 frames a second would reach 72 in this time, while one waking each
    // half second needs about 2. The upper limit of 8 leaves room for the frames at the start; the
    // lower one shows that the loop did run before the post.
    EXPECT_GE(framesBeforePost, 1);
    // A quarter of a second is half the timed wait. A loop that ignored the post and slept on
    // could take up to half a second to notice it.
    EXPECT_LT(std::chrono::duration<double>(ran - posted).count(), 0.25)
        << "the posted action woke the loop long before its next timed wake";
}

TEST(RendererChoice, SoftwareRasterisersAreToldFromGpus) {
    // The names carry versions and other words around the telling part, and letter case does not
    // matter, as the last one shows.
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                                 "Software Rasterizer", "LLVMPIPE"})
        EXPECT_TRUE(IsSoftwareRasteriser(software)) << software;
    // The word Mesa alone must not decide: it stands in the name of a real Intel GPU here as well
    // as in a software one above.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi, navi23)",
                            "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl", ""})
        EXPECT_FALSE(IsSoftwareRasteriser(gpu)) << gpu;
    EXPECT_EQ(ParseRendererChoice("software"), RendererChoice::Software);
    EXPECT_EQ(ParseRendererChoice("accelerated"), RendererChoice::Accelerated);
    EXPECT_EQ(ParseRendererChoice("auto"), RendererChoice::Automatic);
    // An unknown word gives no value at all, which is not the same as Automatic, so a caller can
    // tell a mistyped choice from a deliberate "auto".
    EXPECT_FALSE(ParseRendererChoice("opengl"));
    EXPECT_FALSE(ParseRendererChoice(""));
}
