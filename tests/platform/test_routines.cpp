// Routines: the exact frames timed waits resume in, the time scale, the order
// of several due in one frame, nesting, and every way a routine ends (stop,
// deactivation, destroy) with its coroutine frames freed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// A component whose Update runs whatever the test hands it.
class Host : public Component {
public:
    // Empty until a test sets it, and then called once for each Update with the host itself, so a
    // test can act in the middle of a frame.
    std::function<void(Host&)> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// Counts the live instances, to see coroutine frames being freed.
struct Guard {
    // As a local of a coroutine, a guard lives in the coroutine frame, so the count drops when
    // that frame is destroyed, whether the body ran to its end or was cut off at a wait. Copying
    // is deleted because a copied guard would count down without having counted up.
    explicit Guard(int& live) : _live(live) { ++_live; }
    ~Guard() { --_live; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    int& _live;
};

// "tag@frame" for each note.
struct Trace {
    // Held by reference and read at the moment of each note, so the number is the frame in which
    // the line was written, not the one in which the routine started.
    const Scene& scene;
    Lines lines;
    void Note(const std::string& tag) { lines.push_back(tag + "@" + std::to_string(scene.GetTime().FrameCount())); }
};

// When nextFrame is set the seconds are ignored; kNextFrame is that case, ready made.
struct Wait {
    float seconds;
    bool nextFrame = false;
};
const Wait kNextFrame{0.0f, true};

// The tag and the list are taken by value, so the coroutine frame owns them across the waits. The
// trace is a reference and has to outlive the routine. One line is noted after each wait, so the
// number of lines tells how many waits were completed.
Routine Waits(Trace& trace, std::string tag, std::vector<Wait> waits) {
    for (const Wait& w : waits) {
        if (w.nextFrame)
            co_await NextFrame{};
        else
            co_await WaitSeconds{w.seconds};
        trace.Note(tag);
    }
}

// A guard in the routine and another in the nested one it waits on.
Routine GuardedChild(int& live, bool& after, float seconds) {
    // Lives in the nested routine's frame; together with the guard in the parent it brings the
    // count to 2 while both are suspended.
    Guard g(live);
    co_await WaitSeconds{seconds};
    // Reached only if the wait is allowed to finish, so the flag separates a routine that ran out
    // from one that was ended.
    after = true;
}
Routine Guarded(int& live, bool& after, float seconds) {
    Guard g(live);
    // The child sets the same flag first, so a false flag means that neither body got past its
    // wait.
    co_await GuardedChild(live, after, seconds);
    after = true;
}

// Member order matters: the driver, the trace and the objects all refer to the scene and so come
// after it, while the counter comes before it because guards in frames freed by the scene's
// destructor still write to it.
struct Fixture {
    int live = 0;  // before the scene: guards go when the scene does
    Scene scene;
    FixedStepDriver driver{scene};
    Trace trace{scene, {}};
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& object = scene.CreateObject("Host", &parent);
    Host& host = object.AddComponent<Host>();

    // Starts the routine in the Update of frame `frame` (0: now, before any).
    void StartIn(std::uint64_t frame, std::function<Routine()> make) {
        // Starting directly leaves onUpdate alone, so several calls with frame 0 each start a
        // routine. A call with a later frame replaces the hook that an earlier call set.
        if (frame == 0) {
            EXPECT_TRUE(host.StartRoutine(make()));
            return;
        }
        // The factory is copied into the hook and called only in the chosen frame. The hook stays
        // installed afterwards, but the frame count no longer matches, so the routine starts once.
        host.onUpdate = [this, frame, make](Host& h) {
            if (scene.GetTime().FrameCount() == frame) {
                EXPECT_TRUE(h.StartRoutine(make()));
            }
        };
    }
};

}  // namespace

// ---- Timing -------------------------------------------------------------------

TEST(RoutineTiming, WaitsResumeInExactFramesAtAFixedStep) {
    struct Case {
        const char* what;
        std::uint64_t startFrame;
        std::vector<Wait> waits;
        Lines expected;
    };
    // A step is 1/60 s, about 16.7 ms. A wait of 0.1 is six steps, so from before the first frame
    // it ends in frame 6; 0.02 is 1.2 steps and takes two more, giving frame 8. As a float, 0.1 is
    // slightly above a tenth, and that excess must not push the wait into a seventh frame. The
    // start at frame 600 checks that the same holds once the clock has run for ten seconds.
    const Case cases[] = {
        {"0.1 then 0.02 from before the first frame", 0, {{0.1f}, {0.02f}}, {"r@6", "r@8"}},
        {"0.1 then 0.02 from frame 1", 1, {{0.1f}, {0.02f}}, {"r@7", "r@9"}},
        {"0.1 then 0.02 from frame 7", 7, {{0.1f}, {0.02f}}, {"r@13", "r@15"}},
        {"0.1 then 0.02 from frame 600", 600, {{0.1f}, {0.02f}}, {"r@606", "r@608"}},
        {"exactly one step", 0, {{1.0f / 60.0f}}, {"r@1"}},
        {"just under one step", 0, {{0.016f}}, {"r@1"}},
        {"just over one step", 0, {{0.017f}}, {"r@2"}},
        {"zero and negative waits take one frame", 3, {{0.0f}, {-1.0f}}, {"r@4", "r@5"}},
        {"next frame, one at a time", 0, {kNextFrame, kNextFrame, kNextFrame}, {"r@1", "r@2", "r@3"}},
        {"next frame, then timed from where it resumed", 4, {kNextFrame, {0.05f}}, {"r@5", "r@8"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The lambda refers to the fixture and the case, which both last until the end of this
        // pass; the list of waits is copied into the coroutine when it is made.
        f.StartIn(c.startFrame, [&] { return Waits(f.trace, "r", c.waits); });
        // The longest case ends eight frames after its start, so twelve leave room for a late or
        // surplus resume to show up in the trace.
        f.driver.Step(int(c.startFrame) + 12);
        EXPECT_EQ(f.trace.lines, c.expected) << c.what;
        EXPECT_FALSE(f.host.HasPendingRoutines()) << c.what;
    }
}

TEST(RoutineTiming, TimeScaleStretchesTimedWaitsButNotNextFrame) {
    struct Case {
        const char* what;
        std::vector<float> scales;  // one per frame; the last one holds on
        Lines expected;
    };
    // Timed waits count scaled time: at double speed a frame is worth 33.3 ms, so 0.1 takes three
    // frames, and at half speed 8.3 ms, so it takes twelve. In the last case three normal frames
    // give 50 ms, ten frozen ones add nothing, and frames 14 to 16 supply the other 50 ms.
    const Case cases[] = {
        {"normal", {1.0f}, {"frame@1", "timed@6"}},
        {"double speed halves the wait", {2.0f}, {"frame@1", "timed@3"}},
        {"half speed doubles it", {0.5f}, {"frame@1", "timed@12"}},
        {"frozen: only the next-frame wait resumes", {0.0f}, {"frame@1"}},
        {"frozen for ten frames in the middle", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {"frame@1", "timed@16"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.StartIn(0, [&] { return Waits(f.trace, "timed", {{0.1f}}); });
        // Started after the timed one but expected first in the trace, since its wait ends in
        // frame 1 at any scale, zero included.
        f.StartIn(0, [&] { return Waits(f.trace, "frame", {kNextFrame}); });
        for (std::size_t frame = 0; frame < 60; ++frame) {
            // Set before the step, so entry 0 governs frame 1. The index is clamped to the last
            // entry, which then holds for the rest of the 60 frames.
            f.scene.GetTime().SetTimeScale(c.scales[std::min(frame, c.scales.size() - 1)]);
            f.driver.Step();
        }
        EXPECT_EQ(f.trace.lines, c.expected) << c.what;
    }
}

TEST(RoutineTiming, SeveralDueInOneFrameResumeInTheOrderTheyBecameDueTiesInStartOrder) {
    Fixture f;
    auto start = [&](const char* tag, float seconds) {
        f.host.StartRoutine(Waits(f.trace, tag, {{seconds}}));
    };
    start("a", 0.010f);      // due at 10 ms
    start("b", 0.005f);      // due at 5 ms
    start("c", 0.010f);      // ties with a, started later
    start("d", 0.0f);        // due at once
    f.host.StartRoutine(Waits(f.trace, "e", {kNextFrame}));  // due at once too, after d
    start("f", 0.030f);      // due at 30 ms: frame 2
    // Started in frame 1 (16.7 ms) for 10 ms: due at 26.7 ms, before f.
    f.StartIn(1, [&] { return Waits(f.trace, "g", {{0.010f}}); });
    f.driver.Step(3);
    // Frame 1 ends at 16.7 ms and takes everything due by then, sorted by due time: d and e at 0,
    // b at 5, a and c at 10. Frame 2 reaches 33.3 ms and takes g at 26.7 before f at 30, although
    // f was started first.
    EXPECT_EQ(f.trace.lines, (Lines{"d@1", "e@1", "b@1", "a@1", "c@1", "g@2", "f@2"}));
}

TEST(RoutineTiming, NestedRoutinesRunInsideTheirParentAndHandBackInTheSameFrame) {
    struct Nest {
        static Routine Inner(Trace& t) {
            t.Note("inner-begin");
            co_await WaitSeconds{0.05f};
            t.Note("inner-end");
        }
        static Routine Instant(Trace& t) {
            t.Note("instant");
            co_return;
        }
        static Routine Middle(Trace& t) {
            co_await Inner(t);
            t.Note("middle-after-inner");
            co_await Instant(t);  // no wait: carries straight on
            t.Note("middle-end");
        }
        static Routine Outer(Trace& t) {
            t.Note("outer-begin");
            // The nested routine can be kept in a local and awaited later; the local sits in
            // Outer's coroutine frame, so it lasts as long as the wait on it.
            Routine held = Middle(t);
            co_await held;
            t.Note("outer-after-middle");
            co_await NextFrame{};
            t.Note("outer-end");
        }
    };
    Fixture f;
    RoutineHandle h = f.host.StartRoutine(Nest::Outer(f.trace));
    EXPECT_EQ(f.trace.lines, (Lines{"outer-begin@0", "inner-begin@0"})) << "runs at once up to its first wait";
    // Outer, Middle and Inner are all suspended here, yet they count as one pending routine.
    EXPECT_EQ(f.scene.PendingRoutineCount(), 1u) << "a nested routine is part of its parent";
    // Three steps make 50 ms, which ends the wait in Inner. Control then runs back through Middle
    // into Outer within frame 3, and the handle stays pending because Outer has gone on to a wait
    // of its own.
    f.driver.Step(3);
    EXPECT_TRUE(f.host.IsRoutinePending(h));
    f.driver.Step();
    EXPECT_FALSE(f.host.IsRoutinePending(h));
    EXPECT_EQ(f.trace.lines, (Lines{"outer-begin@0", "inner-begin@0", "inner-end@3", "middle-after-inner@3",
                                    "instant@3", "middle-end@3", "outer-after-middle@3", "outer-end@4"}));
}

// ---- Ending -------------------------------------------------------------------

TEST(RoutineEnding, EveryWayOfEndingSkipsTheRestAndFreesTheFrames) {
    // Ended means the routine is gone as soon as the action returns; GoesOn means the action must
    // leave it to finish normally.
    enum class Then { Ended, GoesOn };
    struct Case {
        const char* what;
        // The fixture is passed in because a fresh one is built for each case, after this table.
        std::function<void(Fixture&, RoutineHandle)> act;
        Then then;
    };
    const Case cases[] = {
        {"StopRoutine", [](Fixture& f, RoutineHandle h) { f.host.StopRoutine(h); }, Then::Ended},
        {"StopAllRoutines", [](Fixture& f, RoutineHandle) { f.host.StopAllRoutines(); }, Then::Ended},
        {"the object's StopAllRoutines", [](Fixture& f, RoutineHandle) { f.object.StopAllRoutines(); },
         Then::Ended},
        {"object deactivated", [](Fixture& f, RoutineHandle) { f.object.SetActive(false); }, Then::Ended},
        {"parent deactivated", [](Fixture& f, RoutineHandle) { f.parent.SetActive(false); }, Then::Ended},
        {"component disabled", [](Fixture& f, RoutineHandle) { f.host.SetEnabled(false); }, Then::GoesOn},
        {"StopRoutine with another component's handle",
         [](Fixture& f, RoutineHandle h) { f.object.AddComponent<Host>().StopRoutine(h); }, Then::GoesOn},
        {"StopRoutine with an empty handle", [](Fixture& f, RoutineHandle) { f.host.StopRoutine({}); },
         Then::GoesOn},
    };
    for (const Case& c : cases) {
        Fixture f;
        bool after = false;
        RoutineHandle h = f.host.StartRoutine(Guarded(f.live, after, 0.1f));
        ASSERT_TRUE(h) << c.what;
        // Two frames are well short of the 0.1 s wait, which would end in frame 6, so the action
        // hits a routine suspended inside its nested one.
        f.driver.Step(2);
        EXPECT_EQ(f.live, 2) << c.what;
        c.act(f, h);
        if (c.then == Then::Ended) {
            EXPECT_EQ(f.live, 0) << c.what << ": the coroutine frames are freed at once";
            EXPECT_FALSE(f.host.IsRoutinePending(h)) << c.what;
            EXPECT_EQ(f.host.PendingRoutineCount(), 0) << c.what;
        }
        // Whatever was switched off comes back; an ended routine does not.
        f.driver.Step();
        // Switching on what was never off does no harm, so all the cases share these lines.
        f.parent.SetActive(true);
        f.object.SetActive(true);
        f.host.SetEnabled(true);
        // This makes 13 frames in all, far past frame 6, so a routine that survived has finished
        // and one that wrongly came back would have set the flag.
        f.driver.Step(10);
        EXPECT_EQ(after, c.then == Then::GoesOn) << c.what;
        // Holds for both outcomes: the frames were freed either by the action or by the body
        // running to its end.
        EXPECT_EQ(f.live, 0) << c.what;
        EXPECT_EQ(f.scene.PendingRoutineCount(), 0u) << c.what;
    }
}

TEST(RoutineEnding, DestroyEndsTheRoutinesAtTheEndOfTheFrameAndEmptiesHandles) {
    struct Case {
        const char* what;
        bool component;  // else the parent object
    };
    for (const Case c : {Case{"object destroyed with its parent", false}, Case{"component destroyed", true}}) {
        Fixture f;
        bool after = false;
        ObjectRef objectRef = f.object;
        Handle<Host> hostRef = f.host;
        f.host.StartRoutine(Guarded(f.live, after, 0.1f));
        f.driver.Step(2);
        if (c.component)
            f.host.DestroySelf();
        else
            f.scene.Destroy(&f.parent);
        EXPECT_EQ(f.live, 2) << c.what << ": nothing goes before the end of the frame";
        f.driver.Step();
        EXPECT_EQ(f.live, 0) << c.what;
        EXPECT_FALSE(hostRef) << c.what;
        // Destroying the component leaves its object alive, while destroying the parent takes the
        // object along with it.
        EXPECT_EQ(bool(objectRef), c.component) << c.what;
        EXPECT_EQ(f.scene.PendingRoutineCount(), 0u) << c.what;
        // Runs past the point where the 0.1 s wait would have ended.
        f.driver.Step(10);
        EXPECT_FALSE(after) << c.what;
    }

    // And the scene going takes every pending routine with it.
    int live = 0;
    // Declared outside the block, because the guards write to the counter while the scene is being
    // destroyed.
    bool after = false;
    {
        Scene scene;
        scene.CreateObject("A").AddComponent<Host>().StartRoutine(Guarded(live, after, 0.1f));
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(after);
}

// Both waits fall due in frame 2, at 33.3 ms, so the victim is already due when the killer stops
// it. A due routine must still be checked for having been stopped just before it is resumed.
TEST(RoutineEnding, ARoutineStoppedByOneResumedBeforeItInTheSameFrameDoesNotRun) {
    Fixture f;
    bool victimRan = false;
    int live = 0;
    RoutineHandle victim = f.host.StartRoutine(Guarded(live, victimRan, 0.03f));  // due at 30 ms
    struct Killer {
        static Routine Run(Host& host, const RoutineHandle& target) {
            co_await WaitSeconds{0.02f};  // due at 20 ms: resumes first in frame 2
            host.StopRoutine(target);
        }
    };
    f.host.StartRoutine(Killer::Run(f.host, victim));
    f.driver.Step();  // 16.7 ms: nothing due yet
    EXPECT_EQ(live, 2);
    EXPECT_TRUE(f.host.IsRoutinePending(victim));
    f.driver.Step(3);
    EXPECT_FALSE(victimRan);
    EXPECT_EQ(live, 0);
}

TEST(RoutineEnding, ARoutineThatStopsItselfEndsAtItsNextWait) {
    struct Self {
        // The handle is taken by reference because it is still empty when the body begins:
        // StartRoutine runs the body up to its first wait before it returns the value to assign.
        // By frame 1 it is filled in.
        static Routine Run(Host& host, RoutineHandle& self, int& live, Lines& lines) {
            Guard g(live);
            co_await NextFrame{};
            // The routine is running at this point, and a coroutine may be destroyed only while
            // suspended, so its frame cannot be freed until it reaches the next wait.
            host.StopRoutine(self);
            lines.push_back("after stop");  // still runs: the routine ends when it next waits
            co_await NextFrame{};
            lines.push_back("after next wait");
        }
    };
    Fixture f;
    RoutineHandle self;
    Lines lines;
    self = f.host.StartRoutine(Self::Run(f.host, self, f.live, lines));
    f.driver.Step(4);
    EXPECT_EQ(lines, Lines{"after stop"});
    EXPECT_EQ(f.live, 0);
    EXPECT_FALSE(f.host.HasPendingRoutines());
}

// ---- Starting -----------------------------------------------------------------

TEST(RoutineStart, AnInactiveObjectRefusesWithAWarningAndRunsNothing) {
    struct Case {
        const char* what;
        bool parentInactive;
    };
    for (const Case c : {Case{"object inactive", false}, Case{"parent inactive", true}}) {
        Fixture f;
        // Drops the warnings of the previous case, so that the checks below see only what this one
        // logs.
        Log::Clear();
        (c.parentInactive ? f.parent : f.object).SetActive(false);
        bool after = false;
        // A zero wait would end in the very next frame, so the three steps below would reveal a
        // routine that had been queued in spite of the refusal.
        RoutineHandle h = f.host.StartRoutine(Guarded(f.live, after, 0.0f));
        EXPECT_FALSE(h) << c.what;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Parent/Host'")) << c.what;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "inactive")) << c.what;
        EXPECT_EQ(f.live, 0) << c.what << ": the body never began";
        EXPECT_EQ(f.scene.PendingRoutineCount(), 0u) << c.what;
        // Activating the object afterwards does not start the refused routine; the caller would
        // have to start it again.
        f.parent.SetActive(true);
        f.object.SetActive(true);
        f.driver.Step(3);
        EXPECT_FALSE(after) << c.what;
    }
}

TEST(RoutineStart, ADisabledComponentStartsAndKeepsRunningRoutines) {
    Fixture f;
    f.host.SetEnabled(false);
    RoutineHandle h = f.host.StartRoutine(Waits(f.trace, "r", {kNextFrame, {0.1f}}));
    EXPECT_TRUE(h);
    f.driver.Step(8);
    // The next-frame wait ends in frame 1, and 0.1 s more is six steps, which gives frame 7, the
    // same as for an enabled component.
    EXPECT_EQ(f.trace.lines, (Lines{"r@1", "r@7"}));
}
