// A level drawn offscreen through the game scene, end to end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/play/Session.h"
#include "game/core/GameScene.h"
#include "game/pieces/BoardText.h"
#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/ScreenSpace.h"

namespace {

// Row 20: a worm of three with its head at (11, 20), on earth, the gate two cells on.
ObjectsMatrixMap SmallBoard() {
    std::string text;
    for (int y = 0; y < 20; ++y) text += "\n";
    text += ".........WWW.G\n";
    text += "........EEEEEE\n";
    BoardText board;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseBoardText(text, "small", board, errors));
    return board.Matrix;
}

// The worm's pinks (outline excluded): red first, blue above green.
bool WormPink(engine::sdl::Rgba p) { return p.r > 180 && p.r > p.b + 30 && p.b >= p.g && p.a == 255; }

TEST(LevelPicture, ShowsTheWormsHeadOnItsCell) {
    constexpr int kWidth = 540, kHeight = 960;
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.LoadBoard(SmallBoard()));
    game.Driver().StepSeconds(wriggle_app::kCameraFitSeconds);  // the camera has framed the level

    engine::sdl::OffscreenRenderer out(kWidth, kHeight);
    ASSERT_TRUE(out.Ok());
    engine::DrawList list;
    game.Scene().BuildDrawList(list);
    out.Draw(list);
    ASSERT_TRUE(list.camera.present);

    // Not blank: the background alone has many colours, the pieces more.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) {
            const auto p = out.PixelAt(x, y);
            colours.insert(std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 200u);

    // Cell (x, y) stands at world (x - 11, 21 - y); through the camera to pixels.
    const engine::sdl::PixelSize target{kWidth, kHeight};
    const float cell = engine::sdl::PixelsPerUnit(list.camera, target);
    ASSERT_GT(cell, 20.0f);  // a narrow level is shown large
    auto pixelAt = [&](int cx, int cy, float dx, float dy) {
        const engine::Vector3 world{float(cx - 11) + dx, float(21 - cy) + dy, 0.0f};
        const engine::Vector2 at = engine::sdl::WorldToTarget(list.camera, world, target);
        return out.PixelAt(int(at.x), int(at.y));
    };
    // The head fills its cell (behind its eyes); so do the body and the tail theirs.
    for (const float dy : {-0.2f, 0.0f, 0.2f}) EXPECT_TRUE(WormPink(pixelAt(11, 20, -0.2f, dy))) << "head, dy " << dy;
    EXPECT_TRUE(WormPink(pixelAt(11, 20, 0.0f, 0.0f))) << "head's middle";
    EXPECT_TRUE(WormPink(pixelAt(10, 20, 0.0f, 0.0f))) << "body";
    EXPECT_TRUE(WormPink(pixelAt(9, 20, 0.2f, 0.0f))) << "tail";
    // The empty cell ahead of the head, and the earth below it, are not worm.
    EXPECT_FALSE(WormPink(pixelAt(12, 20, 0.0f, 0.0f)));
    EXPECT_FALSE(WormPink(pixelAt(11, 21, 0.0f, 0.0f)));
}

}  // namespace
