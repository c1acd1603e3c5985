// End to end: a small scene of engine sprites drawn offscreen with the
// game's art, checked pixel by pixel where the pieces are.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/sdl/Offscreen.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::sdl;

namespace {

constexpr Color kSky{0.2f, 0.4f, 0.8f, 1.0f};  // the camera's background: (51, 102, 204)

// 540 x 960 pixels, six world units tall: 160 pixels per unit, the world
// origin at pixel (270, 480).
struct Board {
    Scene scene;
    Board() {
        GameObject& eye = scene.CreateObject("Camera");
        eye.SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<Camera>();
        camera.orthographicSize = 3;
        camera.background = kSky;
    }
    SpriteRenderer& Sprite(const char* image, Vector3 at, int order = 0, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(image, parent);
        o.SetPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.image = image;
        s.sortingOrder = order;
        return s;
    }
    // A sorting group holding a mask shaped like the straight body (a band
    // over rows 18 to 110 of 128) and an earth tile cut by it.
    void MaskedTile(Vector3 at, MaskInteraction interaction) {
        GameObject& group = scene.CreateObject("Segment");
        group.SetPosition(at);
        group.AddComponent<SortingGroup>();
        GameObject& mask = scene.CreateObject("Mask", &group);
        mask.AddComponent<SpriteMask>().image = "art/body_straight";
        Sprite("art/earth_01", at, 0, &group).maskInteraction = interaction;
    }
};

// The pixel of a point of a cell, the cell's picture being 128 x 128.
Rgba At(const OffscreenRenderer& out, Vector2 cellCentre, float px, float py) {
    const float x = 270 + 160 * cellCentre.x + (px / 128 - 0.5f) * 160;
    const float y = 480 - 160 * cellCentre.y + (py / 128 - 0.5f) * 160;
    return out.PixelAt(int(x), int(y));
}

bool IsSky(Rgba c) { return std::abs(c.r - 51) <= 2 && std::abs(c.g - 102) <= 2 && std::abs(c.b - 204) <= 2; }
bool IsEarth(Rgba c) { return c.r > 150 && c.r > c.g + 40 && c.g > c.b + 25 && c.b < 110; }
bool IsApple(Rgba c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60; }  // red, not the grey rock

}  // namespace

TEST(SdlOffscreen, DrawsSpritesMasksMissingPicturesAndTheCanvas) {
    Log::Clear();
    Board board;
    board.Sprite("art/earth_01", {-1, 2});
    board.Sprite("art/apple", {1, 2}, 5);
    board.Sprite("art/rock", {1.4f, 2}, 0);  // later in the hierarchy, lower order: under the apple
    board.Sprite("art/no_such_picture", {-1, 0});
    board.MaskedTile({1, 0}, MaskInteraction::VisibleInsideMask);
    board.MaskedTile({-1, -2}, MaskInteraction::VisibleOutsideMask);
    board.Sprite("art/body_straight", {1, -2}).Object().SetEulerZ(90);  // the band stands upright
    board.scene.SetCanvasBuilder([](DrawList& list) {
        CanvasItem bar;
        bar.position = {0, 1800};
        bar.size = {1080, 120};
        bar.tint = {0, 0, 0, 0.5f};
        list.canvas.push_back(bar);
    });

    OffscreenRenderer out(540, 960);
    ASSERT_TRUE(out.Ok());
    DrawList list;
    board.scene.BuildDrawList(list);
    out.Draw(list);
    out.Draw(list);  // a second frame from the caches

    EXPECT_TRUE(IsSky(out.PixelAt(270, 700))) << "the background shows where nothing is";
    EXPECT_TRUE(IsEarth(At(out, {-1, 2}, 64, 64)));
    EXPECT_TRUE(IsApple(At(out, {1, 2}, 90, 80))) << "the higher sorting order draws over the rock";
    EXPECT_EQ(At(out, {-1, 0}, 64, 64), (Rgba{255, 0, 255, 255})) << "a missing picture is a magenta square";
    EXPECT_EQ(At(out, {-1, 0}, 2, 2), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "art/no_such_picture"));

    // Inside the band's mask: the tile's middle shows, its grassy top is cut away.
    EXPECT_TRUE(IsEarth(At(out, {1, 0}, 64, 64)));
    EXPECT_TRUE(IsSky(At(out, {1, 0}, 64, 8)));
    // Outside it: the other way round.
    EXPECT_TRUE(IsSky(At(out, {-1, -2}, 64, 64)));
    EXPECT_FALSE(IsSky(At(out, {-1, -2}, 64, 8)));
    // Turned a quarter: the band covers the top middle, not the left middle.
    EXPECT_FALSE(IsSky(At(out, {1, -2}, 64, 6)));
    EXPECT_TRUE(IsSky(At(out, {1, -2}, 6, 64)));

    // The canvas's half-black bar over the sky.
    const Rgba shaded = out.PixelAt(270, 930);
    EXPECT_NEAR(shaded.r, 25, 2);
    EXPECT_NEAR(shaded.b, 102, 2);

    testing_support::TempDir dir;
    const auto file = dir / "frame.png";
    ASSERT_TRUE(RenderSceneToPng(board.scene, file.string(), 540, 960));
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
    if (const char* keep = std::getenv("WRIGGLE_KEEP_FRAME")) std::filesystem::copy_file(file, keep,
        std::filesystem::copy_options::overwrite_existing);
}

TEST(SdlOffscreen, LetterboxesAWiderTargetAndWritesNothingOnBadInput) {
    Board board;
    board.Sprite("art/earth_01", {0, 0});
    OffscreenRenderer out(600, 960);  // 30-pixel bars left and right
    ASSERT_TRUE(out.Ok());
    DrawList list;
    board.scene.BuildDrawList(list);
    out.Draw(list);
    EXPECT_EQ(out.PixelAt(10, 480), (Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(IsSky(out.PixelAt(40, 480)));
    EXPECT_TRUE(IsEarth(out.PixelAt(300, 480)));

    Log::Clear();
    testing_support::TempDir dir;
    EXPECT_FALSE(RenderSceneToPng(board.scene, (dir / "no/such/folder/frame.png").string(), 540, 960));
    EXPECT_FALSE(RenderSceneToPng(board.scene, (dir / "frame.png").string(), 0, 960));
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}

TEST(SdlOffscreen, APngIsWrittenWholeOrTheFailureIsReportedWithItsReason) {
    Board board;
    board.Sprite("art/earth_01", {0, 0});
    OffscreenRenderer out(90, 160);
    ASSERT_TRUE(out.Ok());
    DrawList list;
    board.scene.BuildDrawList(list);
    out.Draw(list);
    testing_support::TempDir dir;
    ASSERT_TRUE(out.SavePng(dir / "frame.png"));
    SDL_Surface* back = IMG_Load((dir / "frame.png").c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 90);
    EXPECT_EQ(back->h, 160);
    SDL_FreeSurface(back);

    // A full disk: every byte is refused. The write is a failure, with the reason.
    Log::Clear();
    EXPECT_FALSE(out.SavePng("/dev/full"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "can not write /dev/full: No space left on device"));
}

TEST(SdlOffscreen, UnreadablePicturesAreMagentaWithOneWarningEach) {
    testing_support::TempDir content;
    testing_support::WriteFile(content / "art/garbage.svg", "this is not a picture at all");
    testing_support::WriteFile(content / "art/empty.svg", "");
    testing_support::WriteFile(content / "art/broken.png", "\x89PNG\r\n\x1a\n truncated");
    testing_support::WriteFile(content / "art/nothing_here.txt", "");
    const std::filesystem::path data = Application::DataFolder(), before = Application::ContentFolder();
    ASSERT_TRUE(Application::Init({content / "data", content.Path(), ""}));

    const char* names[] = {"art/garbage", "art/empty", "art/broken", "art/nothing_here"};
    Board board;
    for (int i = 0; i < 4; ++i) board.Sprite(names[i], {float(i % 2) * 2 - 1, float(i / 2) * 2 - 1});
    Log::Clear();
    OffscreenRenderer out(540, 960);
    DrawList list;
    board.scene.BuildDrawList(list);
    out.Draw(list);
    out.Draw(list);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(At(out, {float(i % 2) * 2 - 1, float(i / 2) * 2 - 1}, 64, 64), (Rgba{255, 0, 255, 255}));
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, std::string("\"") + names[i] + "\""));
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 4);
    Application::Init({data.empty() ? content / "data" : data, before, ""});
}

TEST(SdlOffscreen, APictureTurnedByEveryQuarterIsDrawnTurned) {
    // The left-turn corner faces right with its bend about the top right
    // corner; each quarter turn counter-clockwise carries that corner round.
    struct Case {
        float degrees;
        float px, py;  // where the bend's tube then lies, in the cell's 128 x 128
    };
    const Case cases[] = {{0, 100, 28}, {90, 28, 28}, {180, 28, 100}, {-90, 100, 100}, {270, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
        Board board;
        board.Sprite("art/body_turn_left", {0, 0}).Object().SetEulerZ(c.degrees);
        OffscreenRenderer out(540, 960);
        ASSERT_TRUE(out.Ok());
        DrawList list;
        board.scene.BuildDrawList(list);
        out.Draw(list);
        EXPECT_FALSE(IsSky(At(out, {0, 0}, c.px, c.py))) << "the tube is where the turn carries it";
        EXPECT_TRUE(IsSky(At(out, {0, 0}, 128 - c.px, 128 - c.py))) << "the opposite corner is empty";
    }
}
