// Stepping one part of a scene at once, from inside a frame: the part's
// updates, routines and tweens run to the end, nothing else moves, no sound
// starts, and the rest of the scene keeps its clock and its timings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/FrameDriver.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    std::function<void(Host&)> onUpdate;
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
};

Routine NoteAfter(std::vector<std::string>& notes, std::string tag, const Scene& scene, float seconds) {
    co_await WaitSeconds{seconds};
    notes.push_back(tag + "@" + std::to_string(scene.GetTime().FrameCount()));
}

struct PartScene {
    Scene scene;
    FixedStepDriver driver{scene};
    GameObject& part = scene.CreateObject("Part");
    GameObject& piece = scene.CreateObject("Piece", &part);
    GameObject& other = scene.CreateObject("Other");
    Host& partHost = part.AddComponent<Host>();
    Host& otherHost = other.AddComponent<Host>();
    Host& trigger = scene.CreateObject("Trigger").AddComponent<Host>();
    AudioSource& sound = piece.AddComponent<AudioSource>();
    std::vector<std::string> notes;

    bool InPart(const GameObject& object) const {
        for (const GameObject* o = &object; o; o = o->Parent())
            if (o == &part) return true;
        return false;
    }
};

TEST(StepPart, RunsThePartToItsEndInsideOneFrameAndLeavesTheRestOfTheSceneAsItWas) {
    PartScene s;
    s.sound.clip = "Move";
    s.driver.Step();  // frame 1: everything has started
    s.partHost.StartRoutine(NoteAfter(s.notes, "part", s.scene, 0.5f));
    s.otherHost.StartRoutine(NoteAfter(s.notes, "other", s.scene, 0.5f));
    s.scene.GetTweens().LocalPosition(s.piece, {3, 0, 0}, 1.0f);
    s.scene.GetTweens().LocalPosition(s.other, {5, 0, 0}, 1.0f);
    // A tween of the part that is still running at the end keeps its remaining time.
    s.scene.GetTweens().LocalScale(s.piece, {2, 2, 2}, 4.0f);
    // The part plays a sound on its second update inside the run.
    s.partHost.onUpdate = [&](Host& h) {
        if (h.updates == 3) s.sound.Play();
    };

    const int otherUpdates = s.otherHost.updates;
    bool reached = false;
    double nowDuring = -1.0;
    s.trigger.onUpdate = [&](Host& h) {
        if (h.updates != 2) return;
        nowDuring = s.scene.GetTime().Now();
        reached = s.scene.StepPart([&](const GameObject& o) { return s.InPart(o); }, 1.0 / 60.0,
                                   [&] { return s.scene.GetTweens().ActiveCount(s.piece) <= 1 && !s.notes.empty(); },
                                   30.0);
    };
    s.driver.Step();  // frame 2 holds the whole run
    ASSERT_TRUE(reached);
    EXPECT_EQ(s.scene.GetTime().FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(s.scene.GetTime().Now(), nowDuring);
    // The part's routine ran inside frame 2 (the run's frames are not the scene's), its tween landed.
    EXPECT_EQ(s.notes, std::vector<std::string>{"part@31"});
    EXPECT_FLOAT_EQ(s.piece.LocalPosition().x, 3.0f);
    EXPECT_GT(s.partHost.updates, 30);
    // The rest did not move: the other tween is where frame 2 left it, the other host ran frame 2 only.
    EXPECT_LT(s.other.LocalPosition().x, 0.5f);
    EXPECT_EQ(s.otherHost.updates, otherUpdates + 1);
    // No sound started during the run, and sounds play again after it.
    EXPECT_TRUE(s.scene.GetAudio().Headless().Plays().empty());
    EXPECT_FALSE(s.scene.GetAudio().Silenced());

    // The other routine keeps its timing: started in frame 1, due 0.5 s later, in frame 31.
    s.notes.clear();
    s.driver.Step(29);
    EXPECT_EQ(s.notes, std::vector<std::string>{"other@31"});
    EXPECT_LT(s.other.LocalPosition().x, 5.0f);  // still on its way
    // The part's long tween (4 s from frame 1) had 1 s behind it when the run
    // ended (frame 2 and 59 steps of the run), so it lands 3 s after frame 2: frame 182.
    s.driver.Step(150);
    EXPECT_LT(s.piece.LocalScale().x, 2.0f);
    s.driver.Step();
    EXPECT_FLOAT_EQ(s.piece.LocalScale().x, 2.0f);
    s.sound.Play();
    EXPECT_EQ(s.scene.GetAudio().Headless().Plays().size(), 1u);
}

TEST(StepPart, StopsAtItsLimitWhenThePartNeverComesToAnEnd) {
    PartScene s;
    s.driver.Step();
    bool reached = true;
    s.trigger.onUpdate = [&](Host& h) {
        if (h.updates == 2)
            reached = s.scene.StepPart([&](const GameObject& o) { return s.InPart(o); }, 0.1, [] { return false; }, 1.0);
    };
    const int before = s.partHost.updates;
    s.driver.Step();
    EXPECT_FALSE(reached);
    EXPECT_EQ(s.partHost.updates - before, 1 + 10);  // frame 2's own update, then ten steps of the run
}

}  // namespace
