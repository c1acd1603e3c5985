// Tweens: each kind lands exactly on its target when its time is up and moves
// between before (eased, the shorter way round for rotations); overlapping
// tweens rest at the later one's target; a lost target ends the tween
// quietly; the time scale applies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/FrameDriver.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

using namespace engine;

namespace {

// One scene for each case, with a target for every kind of tween. The scene is declared first
// because the driver and the references below it are initialised from it, in the order of
// declaration.
struct Fixture {
    Scene scene;
    FixedStepDriver driver{scene};
    Tweens& tweens = scene.GetTweens();
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& object = scene.CreateObject("Object", &parent);
    GameObject& root = scene.CreateObject("Root");
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();

    // Moved and turned, the parent makes the world and local values of `object` differ, so a tween
    // that mixes them up misses its target. `root` has no parent, and its two positions are the
    // same.
    Fixture() {
        parent.SetLocalPosition({1, 2, 0});
        parent.SetLocalEulerZ(30);
    }
};

// The signed turn from one angle to another, in (-180, 180].
float Turn(float from, float to) {
    // fmod keeps the sign of its first argument, so the result lies between -360 and 360 and one
    // correction is enough: from 350 to 10 gives -340, then 20. Exactly -180 becomes 180, so a
    // half turn is always counted as positive.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

TEST(Tweens, EachKindMovesEasedAndLandsExactlyWhenItsTimeIsUp) {
    // Every value is read as a Vector3 (a rotation or a size in x). `turn`,
    // when not zero, is the expected signed turn of a rotation.
    struct Case {
        const char* what;
        std::function<void(Fixture&)> setUp;
        std::function<TweenHandle(Fixture&)> start;
        std::function<Vector3(Fixture&)> read;
        Vector3 to;
        float turn = 0.0f;
    };
    // Each tween takes 0.1 s, which is six frames of the driver. The rotations are chosen around
    // the places where angles wrap, at 0 and at 180, where plain interpolation between the two
    // numbers would go the long way round.
    const Case cases[] = {
        {"world position of a root object", [](Fixture& f) { f.root.SetPosition({-1, 0.5f, 2}); },
         [](Fixture& f) { return f.tweens.Position(f.root, {3.3f, -4.1f, 2}, 0.1f); },
         [](Fixture& f) { return f.root.Position(); }, {3.3f, -4.1f, 2}},
        {"local position", [](Fixture& f) { f.object.SetLocalPosition({0, 0, 0}); },
         [](Fixture& f) { return f.tweens.LocalPosition(f.object, {0.7f, -2.5f, 1}, 0.1f); },
         [](Fixture& f) { return f.object.LocalPosition(); }, {0.7f, -2.5f, 1}},
        {"local scale", [](Fixture& f) { f.object.SetLocalScale({1, 1, 1}); },
         [](Fixture& f) { return f.tweens.LocalScale(f.object, {0.3f, 1.7f, 1}, 0.1f); },
         [](Fixture& f) { return f.object.LocalScale(); }, {0.3f, 1.7f, 1}},
        {"local Euler z, 350 to 10 through 0", [](Fixture& f) { f.object.SetLocalEulerZ(350); },
         [](Fixture& f) { return f.tweens.LocalEulerZ(f.object, 10, 0.1f); },
         [](Fixture& f) { return Vector3{f.object.LocalEulerZ(), 0, 0}; }, {10, 0, 0}, 20.0f},
        {"local Euler z, 10 to 350 through 0", [](Fixture& f) { f.object.SetLocalEulerZ(10); },
         [](Fixture& f) { return f.tweens.LocalEulerZ(f.object, 350, 0.1f); },
         [](Fixture& f) { return Vector3{f.object.LocalEulerZ(), 0, 0}; }, {350, 0, 0}, -20.0f},
        {"local Euler z, -170 to 170 across 180", [](Fixture& f) { f.object.SetLocalEulerZ(-170); },
         [](Fixture& f) { return f.tweens.LocalEulerZ(f.object, 170, 0.1f); },
         [](Fixture& f) { return Vector3{f.object.LocalEulerZ(), 0, 0}; }, {170, 0, 0}, -20.0f},
        {"local Euler z, a half turn goes counter-clockwise", [](Fixture& f) { f.object.SetLocalEulerZ(0); },
         [](Fixture& f) { return f.tweens.LocalEulerZ(f.object, 180, 0.1f); },
         [](Fixture& f) { return Vector3{f.object.LocalEulerZ(), 0, 0}; }, {180, 0, 0}, 180.0f},
        {"world Euler z under a turned parent", [](Fixture& f) { f.object.SetEulerZ(350); },
         [](Fixture& f) { return f.tweens.EulerZ(f.object, 10, 0.1f); },
         [](Fixture& f) { return Vector3{f.object.EulerZ(), 0, 0}; }, {10, 0, 0}, 20.0f},
        {"orthographic size", [](Fixture& f) { f.camera.orthographicSize = 5; },
         [](Fixture& f) { return f.tweens.OrthographicSize(f.camera, 17.5f, 0.1f); },
         [](Fixture& f) { return Vector3{f.camera.orthographicSize, 0, 0}; }, {17.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.setUp(f);
        // Read back from the engine rather than taken from the setup, since an angle may be
        // reported in another form than it was set, such as 190 for -170.
        const Vector3 from = c.read(f);
        int completed = 0;
        TweenHandle h = c.start(f).OnComplete([&] { ++completed; });
        // How far along the value is, 0 at the start and 1 on the target,
        // checked to be the same on every axis that moves.
        auto progress = [&]() {
            const Vector3 v = c.read(f);
            // A turn in the wrong direction gives a negative share here and fails the check that
            // progress grows. From 350 to 10, a reading of 5 is 15 of 20 degrees, so 0.75.
            if (c.turn != 0.0f) return Turn(from.x, v.x) / c.turn;
            // Negative means that no moving axis has been looked at yet.
            float p = -1.0f;
            const float fs[] = {from.x, from.y, from.z}, ts[] = {c.to.x, c.to.y, c.to.z}, vs[] = {v.x, v.y, v.z};
            for (int i = 0; i < 3; ++i) {
                // An axis with equal start and target would divide by zero below; it must instead
                // keep its value exactly, as z does in the world position case.
                if (fs[i] == ts[i]) {
                    EXPECT_EQ(vs[i], fs[i]) << "axis " << i << " does not move";
                    continue;
                }
                const float pi = (vs[i] - fs[i]) / (ts[i] - fs[i]);
                // From the second moving axis on, each is compared with the one before it, so the
                // path has to be a straight line.
                if (p >= 0.0f) {
                    EXPECT_NEAR(pi, p, 1e-4) << "axis " << i;
                }
                p = pi;
            }
            return p;
        };
        float last = 0.0f;
        // Five of the six frames: the value must move in each of them and must not arrive early.
        for (int frame = 1; frame <= 5; ++frame) {
            f.driver.Step();
            const float p = progress();
            EXPECT_GT(p, last) << "frame " << frame;
            EXPECT_LT(p, 1.0f) << "frame " << frame;
            // Out-quad: 1 - (1 - t)^2 at t = frame / 6.
            const float t = float(frame) / 6.0f;
            // For frame 1 this is 1 - (5/6)^2, about 0.306, and for frame 3 it is 0.75, well ahead
            // of linear motion.
            EXPECT_NEAR(p, 1.0f - (1.0f - t) * (1.0f - t), 1e-4) << "frame " << frame;
            last = p;
        }
        EXPECT_TRUE(h.IsActive());
        EXPECT_EQ(completed, 0);
        f.driver.Step();  // frame 6: 0.1 s
        const Vector3 at = c.read(f);
        if (std::string(c.what).starts_with("world Euler")) {
            EXPECT_NEAR(at.x, c.to.x, 1e-4);  // a sum through the parent
        } else {
            // Compared exactly: the last step has to set the target itself, as an eased sum could
            // end a rounding error beside it.
            EXPECT_EQ(at, c.to);
        }
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(completed, 1);
        // Further frames must neither move the value nor report completion a second time, and no
        // finished tween may stay in the list.
        f.driver.Step(10);
        EXPECT_EQ(c.read(f), at) << "stays at rest";
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(f.tweens.ActiveCount(), 0u);
    }
}

// The object hangs under the parent at (1, 2) turned by 30 degrees, so the world target has to be
// converted on the way. The result is compared with a tolerance because it is computed back
// through that parent.
TEST(Tweens, WorldPositionUnderAMovedTurnedParentLandsOnTheWorldTarget) {
    Fixture f;
    f.object.SetPosition({5, 5, 0});
    f.tweens.Position(f.object, {-2, 3, 0}, 0.25f);
    f.driver.Step(14);
    // At 14 of 15 frames the eased rest is (1/15)^2 of the way, about 0.03 of 7.3 units, which is
    // clearly more than the threshold.
    EXPECT_GT(Vector3::Distance(f.object.Position(), {-2, 3, 0}), 1e-3f);
    f.driver.Step();  // frame 15: 0.25 s
    EXPECT_NEAR(f.object.Position().x, -2, 1e-5);
    EXPECT_NEAR(f.object.Position().y, 3, 1e-5);
}

TEST(Tweens, LandingFrameFollowsDurationStartAndTimeScale) {
    struct Case {
        const char* what;
        float seconds;
        // Frames stepped before the tween starts.
        std::uint64_t startFrame;
        float scale;
        // Compared with the scene's frame count, so it is counted from the scene's start and not
        // from the tween's: 0.1 s begun after frame 4 lands in frame 10.
        std::uint64_t landsIn;  // 0: not within 120 frames
    };
    // The scale multiplies the time of each step: at 2 a step covers 1/30 s and 0.1 s takes 3
    // frames, at 0.5 it takes 12. A duration of zero still waits for the next step and does not
    // land inside the call.
    const Case cases[] = {
        {"0.1 s from the start", 0.1f, 0, 1, 6},
        {"0.1 s from frame 4", 0.1f, 4, 1, 10},
        {"0.25 s", 0.25f, 0, 1, 15},
        {"one step", 1.0f / 60.0f, 0, 1, 1},
        {"zero lands in the next tweens phase", 0.0f, 3, 1, 4},
        {"double speed", 0.1f, 0, 2, 3},
        {"half speed", 0.1f, 0, 0.5f, 12},
        {"frozen", 0.1f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.scene.GetTime().SetTimeScale(c.scale);
        f.driver.Step(int(c.startFrame));
        // Stays 0 when the tween never completes, which is what the frozen case expects.
        std::uint64_t landed = 0;
        f.tweens.LocalPosition(f.root, {4, 0, 0}, c.seconds).OnComplete([&] {
            landed = f.scene.GetTime().FrameCount();
        });
        f.driver.Step(120);
        EXPECT_EQ(landed, c.landsIn) << c.what;
        // The frozen tween must not have moved the object at all.
        EXPECT_EQ(f.root.LocalPosition().x, c.landsIn ? 4.0f : 0.0f) << c.what;
    }
}

TEST(Tweens, TimeScaleZeroHoldsATweenWhereItIs) {
    Fixture f;
    f.tweens.LocalScale(f.root, {3, 3, 3}, 0.1f);
    // Half of the tween's six frames.
    f.driver.Step(3);
    const Vector3 held = f.root.LocalScale();
    f.scene.GetTime().SetTimeScale(0);
    f.driver.Step(30);
    EXPECT_EQ(f.root.LocalScale(), held);
    f.scene.GetTime().SetTimeScale(1);
    // Frames 4 and 5 of the tween's own time. Had the 30 frozen frames counted, it would have
    // landed already.
    f.driver.Step(2);
    EXPECT_NE(f.root.LocalScale(), (Vector3{3, 3, 3}));
    f.driver.Step();
    EXPECT_EQ(f.root.LocalScale(), (Vector3{3, 3, 3}));
}

// Whichever of two tweens ends last, the value must rest where the one started later wanted it.
TEST(Tweens, OverlappingTweensOfOneValueRestAtTheLaterOnesTarget) {
    // One tween of a case: which call starts it, its target in x, its duration and the pass of the
    // loop in which it begins.
    struct Tween {
        enum Kind { World, Local } kind;
        float x;
        float seconds;
        std::uint64_t startFrame;
    };
    struct Case {
        const char* what;
        Tween first, second;
    };
    // In the first case the later tween lands in frame 8, while the earlier one would run until
    // frame 30 and drag the value back to 10. In the third both are due in frame 6: 0.1 s from the
    // start, and 0.05 s begun after frame 3.
    const Case cases[] = {
        {"the later one is shorter and lands first", {Tween::Local, 10, 0.5f, 0}, {Tween::Local, -3, 0.1f, 2}},
        {"the later one is longer and lands last", {Tween::Local, 10, 0.1f, 0}, {Tween::Local, -3, 0.5f, 2}},
        {"both land in the same frame", {Tween::Local, 10, 0.1f, 0}, {Tween::Local, -3, 0.05f, 3}},
        {"world and local position are one value", {Tween::World, 10, 0.5f, 0}, {Tween::Local, -3, 0.1f, 2}},
        {"started in the same frame", {Tween::Local, 10, 0.1f, 1}, {Tween::World, -3, 0.3f, 1}},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::vector<int> completed;
        auto start = [&](const Tween& t, int tag) {
            // The root has no parent, so world and local x are the same number and both calls
            // fight over one value.
            TweenHandle h = t.kind == Tween::World ? f.tweens.Position(f.root, {t.x, 0, 0}, t.seconds)
                                                   : f.tweens.LocalPosition(f.root, {t.x, 0, 0}, t.seconds);
            // The tag is captured by value because it is gone once `start` returns, long before
            // the callback runs.
            h.OnComplete([&completed, tag] { completed.push_back(tag); });
        };
        // Sixty frames outlast every case; the latest landing is in frame 32, for 0.5 s begun
        // after frame 2.
        for (std::uint64_t frame = 0; frame < 60; ++frame) {
            // The order of these two lines decides the case with equal start frames: the second
            // tween is the later one because it is started after the first.
            if (frame == c.first.startFrame) start(c.first, 1);
            if (frame == c.second.startFrame) start(c.second, 2);
            f.driver.Step();
        }
        EXPECT_EQ(f.root.LocalPosition().x, -3.0f) << c.what;
        EXPECT_EQ(f.tweens.ActiveCount(f.root), 0u) << c.what;
        // Has to stop the test, since back() on an empty vector is undefined.
        ASSERT_FALSE(completed.empty()) << c.what;
        // Whether the overtaken tween reports completion is left open; if it does, it must come
        // before the later one.
        EXPECT_EQ(completed.back(), 2) << c.what;
    }
}

// Tweens replace each other per value and not per object, so scale, rotation and position of one
// object run side by side.
TEST(Tweens, OverlapOfDifferentValuesLeavesEachToItsOwnTarget) {
    Fixture f;
    f.tweens.LocalScale(f.root, {2, 2, 2}, 0.5f);
    f.tweens.LocalEulerZ(f.root, 90, 0.3f);
    f.tweens.LocalPosition(f.root, {1, 1, 0}, 0.1f);
    // Position is due after 6 frames, rotation after 18 and scale after 30, so two are left here
    // and none after the next 24.
    f.driver.Step(6);
    EXPECT_EQ(f.root.LocalPosition(), (Vector3{1, 1, 0}));
    EXPECT_EQ(f.tweens.ActiveCount(f.root), 2u) << "the others run on";
    f.driver.Step(24);
    EXPECT_EQ(f.root.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(f.root.LocalEulerZ(), 90.0f);
}

TEST(Tweens, ATweenWhoseTargetIsDestroyedEndsSilently) {
    struct Case {
        const char* what;
        std::function<TweenHandle(Fixture&)> start;
        std::function<void(Fixture&)> destroy;
    };
    // The target can go in several ways: directly, along with a parent, or, for a camera, as a
    // component whose object stays alive or together with that object.
    const Case cases[] = {
        {"the object", [](Fixture& f) { return f.tweens.LocalPosition(f.root, {5, 0, 0}, 0.1f); },
         [](Fixture& f) { f.scene.Destroy(&f.root); }},
        {"a parent of the object", [](Fixture& f) { return f.tweens.LocalScale(f.object, {2, 2, 2}, 0.1f); },
         [](Fixture& f) { f.scene.Destroy(&f.parent); }},
        {"the camera component", [](Fixture& f) { return f.tweens.OrthographicSize(f.camera, 9, 0.1f); },
         [](Fixture& f) { f.scene.Destroy(&f.camera); }},
        {"the camera's object", [](Fixture& f) { return f.tweens.OrthographicSize(f.camera, 9, 0.1f); },
         [](Fixture& f) { f.scene.Destroy(&f.camera.Object()); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        bool completed = false;
        TweenHandle h = c.start(f).OnComplete([&] { completed = true; });
        // Two of six frames, so the target disappears in the middle of the tween.
        f.driver.Step(2);
        c.destroy(f);
        f.driver.Step();  // the destroy takes effect at the end of this frame
        EXPECT_FALSE(h.IsActive()) << c.what;
        EXPECT_EQ(f.tweens.ActiveCount(), 0u) << c.what;
        // An object made now may sit where the old one was: none of the old
        // tweens are its.
        GameObject& newcomer = f.scene.CreateObject("Newcomer");
        EXPECT_EQ(f.tweens.ActiveCount(newcomer), 0u) << c.what;
        // Kill returns how many tweens it ended, and for the new object that must be none.
        EXPECT_EQ(f.tweens.Kill(newcomer), 0) << c.what;
        // More than the four frames the tween had left, so a survivor would have reported
        // completion by now.
        f.driver.Step(10);
        EXPECT_FALSE(completed) << c.what;
        EXPECT_EQ(f.tweens.ActiveCount(), 0u) << c.what;
    }
}
