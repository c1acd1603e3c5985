// The window's letterbox, the pointer's way into the logical canvas, the
// window's first size, and the world-to-target mapping of the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/ScreenSpace.h"

using namespace engine;
using namespace engine::sdl;

TEST(SdlScreenSpace, LetterboxIsTheLargestCentred9By16Rectangle) {
    struct Case {
        PixelSize window;
        PixelRect expected;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},         // exact
        {{1080, 1920}, {0, 0, 1080, 1920}},     // high-DPI pixels of the same window
        {{1000, 960}, {230, 0, 540, 960}},      // too wide: bars left and right
        {{540, 1200}, {0, 120, 540, 960}},      // too tall: bars above and below
        {{1920, 1080}, {656, 0, 608, 1080}},    // landscape screen, full screen
        {{541, 960}, {0, 0, 540, 960}},         // one column too wide: a one-pixel bar
        {{0, 960}, {0, 0, 0, 0}},               // a collapsed window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
        EXPECT_EQ(Letterbox(c.window), c.expected);
    }
}

TEST(SdlScreenSpace, WindowPointsMapIntoTheLogicalCanvasThroughTheLetterbox) {
    const PixelRect box = Letterbox({1000, 960});  // 230 px bars left and right
    struct Case {
        Vector2 window, logical;
    };
    const Case cases[] = {
        {{230, 0}, {0, 0}},                // top left of the canvas
        {{770, 960}, {1080, 1920}},        // bottom right
        {{500, 480}, {1080.0f / 2, 1920.0f / 2}},  // centre
        {{100, 480}, {-260, 960}},         // in the left bar: outside the canvas
        {{900, 10}, {1340, 20}},           // in the right bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << ", " << c.window.y);
        const Vector2 l = WindowToLogical(c.window, box);
        EXPECT_NEAR(l.x, c.logical.x, 1e-3);
        EXPECT_NEAR(l.y, c.logical.y, 1e-3);
        const Vector2 back = LogicalToWindow(l, box);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
    }
    EXPECT_EQ(WindowToLogical({5, 5}, PixelRect{}), Vector2{});  // collapsed window: no division by zero
}

TEST(SdlScreenSpace, FirstWindowSizeFitsTheScreenIn9By16) {
    struct Case {
        PixelSize usable;
        PixelSize expected;
    };
    const Case cases[] = {
        {{1920, 1040}, {540, 960}},   // 540 x 960 plus a title bar fits
        {{1366, 728}, {387, 688}},    // a small laptop: the largest multiple of 9 x 16 that fits
        {{3840, 2160}, {540, 960}},   // a big screen keeps the preferred size
        {{50, 50}, {90, 160}},        // never smaller than 90 x 160
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.width << " x " << c.usable.height);
        EXPECT_EQ(FitWindow(c.usable), c.expected);
    }
}

TEST(SdlScreenSpace, CameraMapsWorldUnitsToTargetPixels) {
    CameraView camera;
    camera.position = {2, 1, -10};
    camera.orthographicSize = 3;  // six world units tall
    const PixelSize target{540, 960};
    EXPECT_FLOAT_EQ(PixelsPerUnit(camera, target), 160.0f);
    const Vector2 centre = WorldToTarget(camera, {2, 1, 0}, target);
    EXPECT_FLOAT_EQ(centre.x, 270.0f);
    EXPECT_FLOAT_EQ(centre.y, 480.0f);
    const Vector2 upRight = WorldToTarget(camera, {3, 2, 0}, target);  // y grows up in the world, down on screen
    EXPECT_FLOAT_EQ(upRight.x, 430.0f);
    EXPECT_FLOAT_EQ(upRight.y, 320.0f);
    EXPECT_FLOAT_EQ(CanvasScale(target), 0.5f);
}

TEST(SdlScreenSpace, PicturesSnapToWholePixelsWithoutGapsAndKeepTheirSizeAsTheyMove) {
    EXPECT_EQ(SnapSize(0.0f), 1);
    EXPECT_EQ(SnapSize(-3.0f), 1);
    EXPECT_EQ(SnapSize(540.004f), 540) << "float noise is no extra pixel";
    EXPECT_EQ(SnapSize(24.55f), 25);
    // Tiles a fractional cell apart: each rectangle touches or overlaps the next.
    for (float cell : {24.0f, 24.3f, 24.55f, 25.5f, 47.99f}) {
        for (int i = 0; i < 40; ++i) {
            const PixelRect a = SnapRect({100.0f + cell * float(i), 50.0f}, cell, cell);
            const PixelRect b = SnapRect({100.0f + cell * float(i + 1), 50.0f}, cell, cell);
            EXPECT_LE(b.x, a.x + a.width) << "a gap between tiles at cell " << cell << ", tile " << i;
            EXPECT_GE(b.x, a.x + a.width - 1) << "more than a pixel of overlap";
            EXPECT_EQ(a.width, b.width);
        }
    }
    // A sprite sliding across the screen keeps one size, so one raster.
    const PixelRect start = SnapRect({10.0f, 10.0f}, 33.3f, 20.1f);
    for (float x = 10.0f; x < 30.0f; x += 0.37f) {
        const PixelRect r = SnapRect({x, 10.0f}, 33.3f, 20.1f);
        EXPECT_EQ(r.width, start.width);
        EXPECT_EQ(r.height, start.height);
    }
}
