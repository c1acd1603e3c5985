/*
 * Checks how TUVCamera places its rig and zooms the camera on the rig's child. Given two corner
 * cells, SetCamera moves the rig at once, logs both corners and changes the orthographic size over
 * the following second; given two column counts, it only moves the rig. The fixture's driver
 * advances the scene in steps of a sixtieth of a second, so 60 steps cover a whole zoom.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/pieces/TUVCamera.h"
#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {
using engine::Vector3;

// The fitter on a rig object, with its orthographic camera on a child.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        engine::GameObject& rig = scene.CreateObject("CameraRig");
        camera = &scene.CreateObject("Main Camera", &rig).AddComponent<engine::Camera>();
        fitter = &rig.AddComponent<TUVCamera>();
        fitter->MyCamera = camera;
    }
    // The screen size is set through a static call and outlives the scene, so the widths tried by
    // a test are undone here.
    void TearDown() override { engine::Application::SetScreen(1080, 1920, 160.0f); }

    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    engine::Camera* camera = nullptr;
    TUVCamera* fitter = nullptr;
};

TEST_F(CameraTest, CentresOnTheColumnsAndZoomsToTheWidthInOneSecond) {
    struct Case {
        Coordinates min, max;
        int screenWidth;
        float x, size;
        const char *minLine, *maxLine;
    };
    // In these cases x is the middle column minus 11, and the size is (columns + 6) * 1080 /
    // width. Columns 6 to 16 are 11 columns: 17 at width 1080 and 25.5 at 720. The logged corners
    // are column - 11 and 21 - row.
    const Case cases[] = {
        {{6, 3}, {16, 30}, 1080, 0.0f, 17.0f, "Min -5 18", "Max 5 -9"},
        {{0, 14}, {21, 40}, 1080, -0.5f, 28.0f, "Min -11 7", "Max 10 -19"},
        {{3, 14}, {3, 20}, 1080, -8.0f, 7.0f, "Min -8 7", "Max -8 1"},
        {{6, 3}, {16, 30}, 720, 0.0f, 25.5f, "Min -5 18", "Max 5 -9"},
        {{3, 14}, {3, 20}, 1440, -8.0f, 5.25f, "Min -8 7", "Max -8 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minLine) + " at width " + std::to_string(c.screenWidth));
        engine::Application::SetScreen(c.screenWidth, 1920, 160.0f);
        // The previous case left its own size and log lines behind; the zoom must start from 5 and
        // the log must hold just two entries.
        camera->orthographicSize = 5.0f;
        engine::Log::Clear();

        fitter->SetCamera(c.min, c.max);
        EXPECT_EQ(fitter->Object().Position(), (Vector3{c.x, 0.0f, -10.0f})) << "moves at once";
        const auto lines = engine::Log::Entries();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.minLine);
        EXPECT_EQ(lines[1].text, c.maxLine);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);

        driver.Step(59);
        EXPECT_NE(camera->orthographicSize, c.size) << "the size is still on its way";
        driver.Step(1);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
    }
}

TEST_F(CameraTest, PlacingByColumnCountsMovesWithoutZooming) {
    struct Case {
        int rangeL, rangeR;
        float x;
    };
    // Here x is (rangeL - rangeR) / 12: 5 and 11 give -6 / 12 = -0.5, and equal counts give 0.
    const Case cases[] = {{12, 0, 1.0f}, {5, 11, -0.5f}, {1, 0, 1.0f / 12.0f}, {4, 4, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rangeL) + " " + std::to_string(c.rangeR));
        fitter->SetCamera(c.rangeL, c.rangeR);
        const Vector3 p = fitter->Object().Position();
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, -10.0f);
        driver.Step(60);
        EXPECT_EQ(camera->orthographicSize, 5.0f);
    }
}

TEST_F(CameraTest, IsTheInstanceAndWarnsWithoutACamera) {
    EXPECT_EQ(TUVCamera::Instance, fitter);
    fitter->MyCamera = nullptr;
    // The rig still moves without a camera; the zoom is replaced by a warning.
    fitter->SetCamera(Coordinates{6, 0}, Coordinates{16, 0});
    EXPECT_EQ(fitter->Object().Position(), (Vector3{0.0f, 0.0f, -10.0f}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "MyCamera is not set"));
    scene.Destroy(&fitter->Object());
    scene.FlushDestroyed();
    // Once its object is destroyed, Instance must be null and not point at a component that is
    // gone.
    EXPECT_EQ(TUVCamera::Instance, nullptr);
}
}  // namespace
