// Scene objects, components and the frame loop: the hooks and their order,
// active flags in the hierarchy, deferred destroy, weak handles, objects that
// survive a scene change, transforms, look-ups, notifications and drivers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "<tag>.<Hook>" into a journal for every hook it receives.
class Recorder : public Component {
public:
    // The journal is kept by reference and written to as late as OnDestroy, so it must outlive the
    // component.
    Recorder(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    std::function<void(Recorder&)> onUpdate;  // runs inside Update

protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the callback runs, so whatever the callback causes appears after this line
        // in the journal.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(1)" : "Focus(0)"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(1)" : "Pause(0)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) { _journal.push_back(_tag + "." + hook); }
    Journal& _journal;
    std::string _tag;
};

// Takes the journal's lines so far.
Journal Take(Journal& j) {
    // The swap leaves the journal empty, so each check sees only the lines written since the
    // previous Take.
    Journal out;
    out.swap(j);
    return out;
}

struct Fixture {
    Journal journal;  // first, so it outlives the scene's last OnDestroy calls
    Scene scene;
    FixedStepDriver driver{scene};
};

}  // namespace

// ---- Hooks ----------------------------------------------------------------

TEST(SceneHooks, LifecycleOfOneComponentStepByStep) {
    Fixture f;
    GameObject* object = &f.scene.CreateObject("A");
    // Filled in by the first step. The lambdas capture it by reference, so the later steps see the
    // component that step added.
    Recorder* a = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        Journal expected;
    };
    // The steps depend on each other and must stay in this order. Awake and OnEnable come at once
    // when the component is added, while Start waits for the first frame and comes a single time,
    // even after disabling and enabling. OnEnable and OnDisable follow the combined state of
    // component and object, so toggling the component while its object is inactive journals
    // nothing.
    const std::vector<Step> steps = {
        {"added to an active object", [&] { a = &object->AddComponent<Recorder>(f.journal, "a"); },
         {"a.Awake", "a.OnEnable"}},
        {"first frame", [&] { f.driver.Step(); }, {"a.Start", "a.Update", "a.LateUpdate"}},
        {"second frame", [&] { f.driver.Step(); }, {"a.Update", "a.LateUpdate"}},
        {"disabled", [&] { a->SetEnabled(false); }, {"a.OnDisable"}},
        {"frame while disabled", [&] { f.driver.Step(); }, {}},
        {"enabled again", [&] { a->SetEnabled(true); }, {"a.OnEnable"}},
        {"object deactivated", [&] { object->SetActive(false); }, {"a.OnDisable"}},
        {"disabled while inactive", [&] { a->SetEnabled(false); }, {}},
        {"enabled while inactive", [&] { a->SetEnabled(true); }, {}},
        {"object activated", [&] { object->SetActive(true); }, {"a.OnEnable"}},
        {"destroy called", [&] { f.scene.Destroy(object); }, {}},
        {"the frame runs, then the destroy", [&] { f.driver.Step(); },
         {"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"nothing after", [&] { f.driver.Step(); }, {}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Take(f.journal), s.expected) << s.what;
    }
}

TEST(SceneHooks, InactiveObjectDefersAwakeAndNeverAwokenGetsNoOnDestroy) {
    Fixture f;
    GameObject& parent = f.scene.CreateObject("Parent");
    // Done before the components are added, so that no hook has a chance to run on them yet.
    parent.SetActive(false);
    GameObject& child = f.scene.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(f.journal, "c");
    f.driver.Step();
    EXPECT_EQ(Take(f.journal), Journal{});

    GameObject& other = f.scene.CreateObject("Other", &parent);
    other.AddComponent<Recorder>(f.journal, "o");
    other.SetActive(false);  // stays inactive in its own right
    parent.SetActive(true);
    // Activating the parent wakes c during the call itself; o stays asleep because its object's
    // own flag is still off.
    EXPECT_EQ(Take(f.journal), (Journal{"c.Awake", "c.OnEnable"}));

    // Start is still owed to c, and the destroy waits for the end of the frame, so c goes through
    // one complete frame before OnDisable and OnDestroy.
    f.scene.Destroy(&parent);
    f.driver.Step();
    // "o" never woke, so it gets no OnDestroy.
    EXPECT_EQ(Take(f.journal), (Journal{"c.Start", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST(SceneHooks, FramePhasesRunInputUpdateRoutinesTweensLateUpdateDestroyDraw) {
    Fixture f;
    GameObject& object = f.scene.CreateObject("A");
    auto& a = object.AddComponent<Recorder>(f.journal, "a");
    GameObject& doomed = f.scene.CreateObject("Doomed");
    doomed.AddComponent<Recorder>(f.journal, "d");
    // One frame beforehand gets Awake, OnEnable and Start out of the way, so the journal below
    // shows just the phases of an ordinary frame.
    f.driver.Step();
    Take(f.journal);

    // Stands in for the renderer and records only the moment at which drawing happens.
    struct Probe : DrawBackend {
        Journal& j;
        explicit Probe(Journal& journal) : j(journal) {}
        void Draw(const DrawList&) override { j.push_back("draw"); }
    } probe(f.journal);
    f.scene.SetDrawBackend(&probe);
    f.scene.SetInputHook([&] { f.journal.push_back("input"); });

    // The journal is passed as an argument and not captured: the lambda object is a temporary that
    // is gone by the time the routine resumes, whereas a parameter is kept in the coroutine frame.
    a.StartRoutine([](Journal& j) -> Routine {
        co_await NextFrame{};
        j.push_back("routine");
    }(f.journal));
    // With a duration of zero the tween completes in the next frame's tween phase, so its callback
    // marks where that phase falls.
    f.scene.GetTweens().LocalPosition(object, {1, 0, 0}, 0.0f).OnComplete([&] { f.journal.push_back("tween"); });
    f.scene.Destroy(&doomed);
    f.driver.Step();
    // The probe is declared after the fixture and is destroyed before it, so the scene must let go
    // of the pointer first.
    f.scene.SetDrawBackend(nullptr);
    // The doomed object still gets its Update and LateUpdate in this frame. Drawing comes after
    // the destroy, so an object that has just gone is no longer in the picture.
    EXPECT_EQ(Take(f.journal), (Journal{"input", "a.Update", "d.Update", "routine", "tween", "a.LateUpdate",
                                        "d.LateUpdate", "d.OnDisable", "d.OnDestroy", "draw"}));
}

TEST(SceneHooks, ComponentAddedDuringUpdateStartsNextFrame) {
    Fixture f;
    auto& a = f.scene.CreateObject("A").AddComponent<Recorder>(f.journal, "a");
    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        f.scene.CreateObject("B").AddComponent<Recorder>(f.journal, "b");
    };
    f.driver.Step();
    // B wakes in the middle of A's Update but gets neither Update nor LateUpdate in this frame,
    // because it has not started yet.
    EXPECT_EQ(Take(f.journal),
              (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    f.driver.Step();
    // Start runs ahead of all the updates of the frame, so b.Start comes even before a.Update.
    EXPECT_EQ(Take(f.journal), (Journal{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(SceneHooks, ApplicationNotificationsReachActiveEnabledComponentsOnly) {
    Fixture f;
    f.scene.CreateObject("On").AddComponent<Recorder>(f.journal, "on");
    // Added to an active object and then disabled, so it has been awake; it is the component's own
    // flag that keeps the notifications away.
    f.scene.CreateObject("Off").AddComponent<Recorder>(f.journal, "off").SetEnabled(false);
    GameObject& hidden = f.scene.CreateObject("Hidden");
    hidden.AddComponent<Recorder>(f.journal, "hidden");
    hidden.SetActive(false);
    // Discards the lines from adding and switching off, leaving the notifications alone to be
    // compared.
    Take(f.journal);
    f.scene.SendApplicationFocus(false);
    f.scene.SendApplicationPause(true);
    f.scene.SendApplicationPause(false);
    f.scene.SendApplicationFocus(true);
    f.scene.SendApplicationQuit();
    EXPECT_EQ(Take(f.journal), (Journal{"on.Focus(0)", "on.Pause(1)", "on.Pause(0)", "on.Focus(1)", "on.Quit"}));
}

// ---- Active flags -----------------------------------------------------------

TEST(SceneActive, ActiveInHierarchyFollowsOwnFlagAndEveryParent) {
    // The first three are the objects' own flags, the last two the expected combined state, which
    // is true only when the object and all of its ancestors are on.
    struct Case {
        bool root, middle, leaf;
        bool middleInHierarchy, leafInHierarchy;
    };
    const Case cases[] = {
        {true, true, true, true, true},    {false, true, true, false, false}, {true, false, true, false, false},
        {true, true, false, true, false},  {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& root = scene.CreateObject("Root");
        GameObject& middle = scene.CreateObject("Middle", &root);
        GameObject& leaf = scene.CreateObject("Leaf", &middle);
        // Set from the leaf upwards, so a flag is also changed below parents that are still
        // active.
        leaf.SetActive(c.leaf);
        middle.SetActive(c.middle);
        root.SetActive(c.root);
        // Reads as three digits, for example 101 for a middle object that is off between two that
        // are on.
        const std::string label = std::to_string(c.root) + std::to_string(c.middle) + std::to_string(c.leaf);
        EXPECT_EQ(middle.ActiveInHierarchy(), c.middleInHierarchy) << label;
        EXPECT_EQ(leaf.ActiveInHierarchy(), c.leafInHierarchy) << label;
        // An object's own flag is not touched by what happens to its parents, which is what lets
        // the old state return when they come back on.
        EXPECT_EQ(leaf.ActiveSelf(), c.leaf) << label;
        // Everything back on: each level follows again.
        root.SetActive(true);
        middle.SetActive(true);
        leaf.SetActive(true);
        EXPECT_TRUE(leaf.ActiveInHierarchy()) << label;
    }
}

TEST(SceneActive, ReparentingUnderAnInactiveObjectDisablesTheSubtree) {
    Fixture f;
    GameObject& hidden = f.scene.CreateObject("Hidden");
    hidden.SetActive(false);
    GameObject& mover = f.scene.CreateObject("Mover");
    mover.AddComponent<Recorder>(f.journal, "m");
    Take(f.journal);
    // The mover's own flag stays on; only its new parent makes it inactive, and its component
    // hears of it during the call.
    mover.SetParent(&hidden);
    EXPECT_FALSE(mover.ActiveInHierarchy());
    EXPECT_EQ(Take(f.journal), Journal{"m.OnDisable"});
    mover.SetParent(nullptr);
    EXPECT_TRUE(mover.ActiveInHierarchy());
    // Back at the root it is enabled again, without a second Awake.
    EXPECT_EQ(Take(f.journal), Journal{"m.OnEnable"});
}

// ---- Destroy and handles --------------------------------------------------------

TEST(SceneDestroy, TakesEffectAtTheEndOfTheFrameWithTheWholeSubtree) {
    Fixture f;
    GameObject& root = f.scene.CreateObject("Root");
    GameObject& child = f.scene.CreateObject("Child", &root);
    GameObject& grandchild = f.scene.CreateObject("Grandchild", &child);
    GameObject& bystander = f.scene.CreateObject("Bystander");
    auto& recorder = grandchild.AddComponent<Recorder>(f.journal, "g");
    // Taken while all the objects exist; afterwards only these may be tested for the destroyed
    // ones, because the plain references to them dangle.
    ObjectRef rootRef = root, childRef = child, grandRef = grandchild, bystanderRef = bystander;
    Handle<Recorder> recorderRef = recorder;
    // A handle converts to one of a base type, and the converted handle must empty together with
    // the original.
    Handle<Component> asComponent = recorderRef;

    f.scene.Destroy(&child);
    // Marking the child marks its whole subtree at once, though nothing is removed yet.
    EXPECT_TRUE(grandchild.IsDestroyPending());
    EXPECT_FALSE(root.IsDestroyPending());
    // Until the end of the frame everything is still there.
    EXPECT_TRUE(childRef && grandRef && recorderRef);
    // Look-ups still find objects that are waiting to be destroyed.
    EXPECT_EQ(f.scene.Find("Root/Child/Grandchild"), &grandchild);
    EXPECT_EQ(f.scene.ObjectCount(), 4u);

    f.driver.Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(bystanderRef);
    // The surviving parent's list of children has been updated, so no pointer to the destroyed
    // child is left in it.
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(f.scene.ObjectCount(), 2u);
    EXPECT_EQ(f.scene.Find("Grandchild"), nullptr);
    EXPECT_EQ(f.scene.AllComponents().size(), 0u);
}

TEST(SceneDestroy, ComponentAloneLeavesItsObject) {
    Fixture f;
    GameObject& object = f.scene.CreateObject("A");
    auto& first = object.AddComponent<Recorder>(f.journal, "first");
    auto& second = object.AddComponent<Recorder>(f.journal, "second");
    Handle<Recorder> firstRef = first, secondRef = second;
    Take(f.journal);
    // Asked for before the first frame, and still the component gets Start, Update and LateUpdate,
    // because the removal comes at the end of that frame.
    first.DestroySelf();
    f.driver.Step();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(secondRef);
    EXPECT_EQ(object.ComponentCount(), 1u);
    // Both components have the same type; with the first gone the search by type reaches the
    // second.
    EXPECT_EQ(object.GetComponent<Recorder>(), &second);
    EXPECT_EQ(Take(f.journal), (Journal{"first.Start", "second.Start", "first.Update", "second.Update",
                                        "first.LateUpdate", "second.LateUpdate", "first.OnDisable",
                                        "first.OnDestroy"}));
}

TEST(SceneDestroy, DestroyFromOnDestroyAndChildrenMadeThereGoInTheSameFrame) {
    struct Chain : Component {
        ObjectRef next;
        void OnDestroy() override {
            // Queues another root object while the destroy pass is already running.
            GetScene().Destroy(next.Get());
            // Adds a child to an object that is itself being destroyed. The new child must not
            // outlive its parent.
            GetScene().CreateObject("Late", &Object());
        }
    };
    Fixture f;
    GameObject& a = f.scene.CreateObject("A");
    GameObject& b = f.scene.CreateObject("B");
    a.AddComponent<Chain>().next = b;
    ObjectRef bRef = b;
    f.scene.Destroy(&a);
    f.driver.Step();
    EXPECT_FALSE(bRef);
    // One step has to deal with A, B and Late together. A pass that handled just what was queued
    // when it began would leave B behind.
    EXPECT_EQ(f.scene.ObjectCount(), 0u);
}

TEST(SceneDestroy, ClearKeepsObjectsMarkedToSurviveASceneChange) {
    Fixture f;
    GameObject& kept = f.scene.CreateObject("Kept");
    GameObject& keptChild = f.scene.CreateObject("KeptChild", &kept);
    GameObject& parent = f.scene.CreateObject("Parent");
    parent.SetLocalPosition({3.0f, 4.0f, 0.0f});
    GameObject& marked = f.scene.CreateObject("Marked", &parent);
    marked.SetLocalPosition({1.0f, 0.0f, 0.0f});
    GameObject& markedChild = f.scene.CreateObject("MarkedChild", &marked);
    GameObject& sibling = f.scene.CreateObject("Sibling", &parent);
    GameObject& gone = f.scene.CreateObject("Gone");
    f.scene.KeepOnSceneChange(kept);
    f.scene.KeepOnSceneChange(marked);  // itself, not its parent's tree
    // Keeping an object cuts it loose from its parent, because the parent is going to be cleared.
    EXPECT_EQ(marked.Parent(), nullptr);
    // The world position survives the detaching: the parent at (3, 4) plus the local (1, 0) gives
    // (4, 4).
    EXPECT_EQ(marked.Position(), (engine::Vector3{4.0f, 4.0f, 0.0f}));
    ObjectRef refs[] = {kept, keptChild, marked, markedChild, parent, sibling, gone};
    f.scene.Clear();  // between frames: at once
    // The first four are the two kept objects, each with its child: a mark on an object covers
    // everything below it.
    EXPECT_TRUE(refs[0] && refs[1] && refs[2] && refs[3]);
    // The remaining three were not marked. The parent of a marked object and the marked object's
    // sibling go like any other object.
    EXPECT_FALSE(refs[4] || refs[5] || refs[6]);
    ASSERT_EQ(f.scene.Roots().size(), 2u);
    // Kept comes first as the older root; Marked joined the roots when it was detached.
    EXPECT_EQ(f.scene.Roots()[1]->Name(), "Marked");
}

// The sound player marks itself in Awake, while its parent is being activated:
// the siblings after it are still activated.
TEST(SceneDestroy, AnObjectThatKeepsItselfWhileItsParentWakesLeavesItsSiblingsActive) {
    struct KeepSelf : engine::Component {
        // Takes the object out of its parent's list of children while the parent may be walking
        // that list to activate them.
        void Awake() override { GetScene().KeepOnSceneChange(Object()); }
    };
    Fixture f;
    GameObject& root = f.scene.CreateObject("Game");
    // Inactive from the start, so that Awake is put off until the whole tree is switched on below.
    root.SetActive(false);
    GameObject& sound = f.scene.CreateObject("Sound", &root);
    sound.AddComponent<KeepSelf>();
    // Placed directly behind Sound. If the walk went by index over the live list, Sound leaving
    // slot 0 would move this object from slot 1 to slot 0, and the walk would carry on at slot 1
    // and miss it.
    GameObject& after = f.scene.CreateObject("After", &root);
    after.AddComponent<Recorder>(f.journal, "after");
    root.SetActive(true);
    EXPECT_EQ(sound.Parent(), nullptr);
    // Now a root with its own flag on, so it is active whatever becomes of its former parent.
    EXPECT_TRUE(sound.ActiveInHierarchy());
    EXPECT_TRUE(after.ActiveInHierarchy());
    EXPECT_EQ(Take(f.journal), (Journal{"after.Awake", "after.OnEnable"}));
}

TEST(SceneDestroy, ClearDuringAFrameWaitsForItsEnd) {
    Fixture f;
    GameObject& object = f.scene.CreateObject("A");
    ObjectRef ref = object;
    bool seenDuringFrame = false;
    object.AddComponent<Recorder>(f.journal, "a").onUpdate = [&](Recorder& self) {
        self.GetScene().Clear();
        // Read straight after Clear, inside the Update of a component that Clear is going to
        // remove; the object has to last until the frame is over.
        seenDuringFrame = bool(ref);
    };
    f.driver.Step();
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(ref);
}


// Reaching through a handle whose target is gone is a fault in the code: it
// stops the program with a line naming the type, never a null dereference.
TEST(HandleDeathTest, ArrowOnAGoneOrEmptyHandleStopsWithAMessage) {
    // In this style the death test runs its statement in a freshly started copy of the test
    // program instead of a plain fork, which holds up when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Fixture f;
    GameObject& object = f.scene.CreateObject("Segment");
    Handle<Recorder> segment(&object.AddComponent<Recorder>(f.journal, "segment"));
    EXPECT_TRUE(segment->Enabled());
    f.scene.Destroy(&object);
    // No frame is running, so the pending destroy is carried out here; the result says that
    // something was destroyed.
    ASSERT_TRUE(f.scene.FlushDestroyed());
    EXPECT_EQ(segment.Get(), nullptr);
    // The pattern leaves room for whatever qualifies the type's name in front of it. Both ways of
    // reaching through, arrow and star, must stop the program.
    EXPECT_DEATH((void)segment->Enabled(), "a handle to .*Recorder was used after its target was destroyed");
    EXPECT_DEATH((void)(*segment).Enabled(), "after its target was destroyed");
    // A handle that never had a target gets different wording from one whose target has gone, so
    // the message tells the two mistakes apart.
    const ObjectRef empty;
    EXPECT_DEATH((void)empty->Name(), "a handle to engine::GameObject was used without a target");
}

// ---- Transforms -------------------------------------------------------------------

TEST(SceneTransform, WorldAndLocalPositionsRoundTripThroughARotatedScaledParent) {
    struct Case {
        Vector3 parentPosition;
        float parentRotation;
        Vector3 parentScale;
        Vector3 childLocal;
        Vector3 childWorld;  // worked out by hand
    };
    // A local position is scaled first, then rotated, then moved. In the fourth case (1, 1, 2)
    // scaled by (2, 3, 1) is (2, 3, 2), turned by 90 degrees it is (-3, 2, 2), and with (1, 2,
    // -10) added it is (-2, 4, -8). The unequal scales would expose the wrong order.
    const Case cases[] = {
        {{0, 0, 0}, 0, {1, 1, 1}, {2, 3, 0}, {2, 3, 0}},
        {{1, 2, 0}, 0, {1, 1, 1}, {2, 3, 0}, {3, 5, 0}},
        {{1, 2, 0}, 90, {1, 1, 1}, {1, 0, 0}, {1, 3, 0}},
        {{1, 2, -10}, 90, {2, 3, 1}, {1, 1, 2}, {-2, 4, -8}},
        {{0, 0, 0}, 180, {2, 2, 2}, {1, -1, 1}, {-2, 2, 2}},
        {{5, 0, 0}, -90, {1, 2, 1}, {1, 1, 0}, {7, -1, 0}},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& parent = scene.CreateObject("Parent");
        parent.SetLocalPosition(c.parentPosition);
        parent.SetLocalEulerZ(c.parentRotation);
        parent.SetLocalScale(c.parentScale);
        GameObject& child = scene.CreateObject("Child", &parent);
        const std::string label = "rotation " + std::to_string(c.parentRotation);

        child.SetLocalPosition(c.childLocal);
        const Vector3 world = child.Position();
        EXPECT_NEAR(world.x, c.childWorld.x, 1e-4) << label;
        EXPECT_NEAR(world.y, c.childWorld.y, 1e-4) << label;
        EXPECT_NEAR(world.z, c.childWorld.z, 1e-4) << label;

        // Clears the position set above, so the way back from world to local cannot pass on values
        // left over from the first half.
        child.SetLocalPosition({});
        child.SetPosition(c.childWorld);
        const Vector3 local = child.LocalPosition();
        EXPECT_NEAR(local.x, c.childLocal.x, 1e-4) << label;
        EXPECT_NEAR(local.y, c.childLocal.y, 1e-4) << label;
        EXPECT_NEAR(local.z, c.childLocal.z, 1e-4) << label;
    }
}

TEST(SceneTransform, NestedParentsAndReparentingKeepingOrNotTheWorldPlacement) {
    Scene scene;
    GameObject& outer = scene.CreateObject("Outer");
    outer.SetLocalPosition({10, 0, 0});
    outer.SetLocalEulerZ(90);
    GameObject& inner = scene.CreateObject("Inner", &outer);
    // Local (0, 2) turned by 90 degrees is (-2, 0), and the outer position (10, 0) brings it to
    // (8, 0).
    inner.SetLocalPosition({0, 2, 0});  // world (8, 0)
    inner.SetLocalScale({2, 2, 1});
    inner.SetLocalEulerZ(45);
    GameObject& leaf = scene.CreateObject("Leaf", &inner);
    leaf.SetPosition({8, 4, 0});
    EXPECT_NEAR(leaf.Position().x, 8, 1e-4);
    EXPECT_NEAR(leaf.Position().y, 4, 1e-4);
    // The leaf has no rotation of its own: 90 from the outer object and 45 from the inner one add
    // up to 135.
    EXPECT_FLOAT_EQ(leaf.EulerZ(), 135);
    EXPECT_FLOAT_EQ(leaf.WorldScale().x, 2);

    // Keeps the world placement. Without a parent, local and world are the same, so the local
    // values take on what the world values were.
    leaf.SetParent(nullptr, true);
    EXPECT_NEAR(leaf.LocalPosition().x, 8, 1e-4);
    EXPECT_NEAR(leaf.LocalPosition().y, 4, 1e-4);
    EXPECT_NEAR(leaf.LocalEulerZ(), 135, 1e-4);
    EXPECT_NEAR(leaf.LocalScale().x, 2, 1e-5);

    leaf.SetParent(&outer, false);  // local values stay, world moves
    EXPECT_NEAR(leaf.LocalPosition().x, 8, 1e-4);
    // Local (8, 4) turned by 90 degrees is (-4, 8); adding the outer position (10, 0) gives (6,
    // 8).
    EXPECT_NEAR(leaf.Position().x, 10 - 4, 1e-4);
    EXPECT_NEAR(leaf.Position().y, 8, 1e-4);
    EXPECT_EQ(leaf.Parent(), &outer);
    // Reparenting appends: the inner object keeps slot 0 and the leaf comes after it.
    EXPECT_EQ(outer.Child(1), &leaf);
}

TEST(SceneTransform, ParentingIntoItsOwnSubtreeIsRefused) {
    Scene scene;
    Log::Clear();
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B", &a);
    // Accepting this would make A and B each other's parent, a loop in which a walk up to the root
    // never ends. The call changes nothing and logs an error naming the object.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "'A'"));
}

// ---- Look-ups -----------------------------------------------------------------

TEST(SceneFind, ByNameByPathAndComponentsInChildren) {
    struct Marker : Component {};
    Scene scene;
    GameObject& ui = scene.CreateObject("UI");
    GameObject& panel = scene.CreateObject("Panel", &ui);
    GameObject& button = scene.CreateObject("Button", &panel);
    GameObject& hiddenPanel = scene.CreateObject("Hidden", &ui);
    GameObject& hiddenButton = scene.CreateObject("Button2", &hiddenPanel);
    auto& hiddenMarker = hiddenButton.AddComponent<Marker>();
    hiddenPanel.SetActive(false);
    auto& marker = button.AddComponent<Marker>();

    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A bare name is found at any depth, while a path names each level from the root, with or
    // without a leading slash.
    const Case cases[] = {
        {"Button", &button},  {"UI/Panel/Button", &button},    {"/UI/Panel", &panel},
        {"Button2", nullptr},  // inactive: not found by name
        {"UI/Hidden/Button2", &hiddenButton},  // a path may pass through inactive ones
        {"UI/Nope", nullptr}, {"Nope", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Find(c.query), c.expected) << c.query;
    EXPECT_EQ(ui.FindChild("Hidden/Button2"), &hiddenButton);
    EXPECT_EQ(ui.GetComponentInChildren<Marker>(), &marker);
    // The marker below is inactive, and inactive objects are left out unless the argument asks for
    // them.
    EXPECT_EQ(hiddenPanel.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hiddenPanel.GetComponentInChildren<Marker>(true), &hiddenMarker);
    EXPECT_EQ(ui.GetComponentsInChildren<Marker>(true).size(), 2u);
    // The search upwards begins with the object itself, so its own component is the match.
    EXPECT_EQ(button.GetComponentInParent<Marker>(), &marker);
    // The hidden marker was added first, but it is passed over because its object is inactive.
    EXPECT_EQ(scene.FindComponent<Marker>(), &marker);
    EXPECT_EQ(scene.FindComponents<Marker>(true).size(), 2u);
}

// ---- Drivers ----------------------------------------------------------------------

TEST(SceneDrivers, FixedStepCountsWholeFramesAndRealTimeClampsLongGaps) {
    Scene scene;
    FixedStepDriver fixed(scene);
    struct Case {
        double seconds;
        int frames;
    };
    // At 60 steps a second 0.11 s is 6.6 steps and becomes seven frames, while 0.1 s must give
    // exactly six with no extra one from rounding.
    const Case cases[] = {{0.1, 6}, {1.0, 60}, {0.11, 7}, {0.0, 0}, {1.0 / 60.0, 1}};
    for (const Case& c : cases) EXPECT_EQ(fixed.StepSeconds(c.seconds), c.frames) << c.seconds;
    // The sum of the table: 6 + 60 + 7 + 0 + 1.
    EXPECT_EQ(scene.GetTime().FrameCount(), 74u);

    int calls = 0;
    EXPECT_TRUE(fixed.StepUntil([&] { return ++calls == 4; }, 1.0));
    EXPECT_EQ(calls, 4);  // three frames stepped, checked before each
    // When the condition never holds, the limit ends the loop: 0.5 s is 30 frames, which are
    // counted in the total below along with the three before.
    EXPECT_FALSE(fixed.StepUntil([] { return false; }, 0.5));
    EXPECT_EQ(scene.GetTime().FrameCount(), 74u + 3u + 30u);

    // A second scene has its own clock, which starts from zero, so the frames stepped above do not
    // count here.
    Scene game;
    RealTimeDriver realTime(game, 0.1);
    EXPECT_DOUBLE_EQ(realTime.Tick(0.02), 0.02);
    // Tick returns the time it really used: a gap of three seconds is cut to the limit of 0.1, and
    // a negative one to zero.
    EXPECT_DOUBLE_EQ(realTime.Tick(3.0), 0.1);
    EXPECT_DOUBLE_EQ(realTime.Tick(-1.0), 0.0);
    // The sum of the clamped ticks, 0.02 + 0.1 + 0, not of the times passed in.
    EXPECT_NEAR(game.GetTime().Now(), 0.12, 1e-9);
    game.GetTime().SetTimeScale(0.5f);
    realTime.Tick(0.1);
    // At half speed the tick of 0.1 adds 0.05 to the scaled clock, 0.12 to 0.17, and the full 0.1
    // to the unscaled one, 0.12 to 0.22. The clamping affects both clocks, the scale just the
    // first.
    EXPECT_NEAR(game.GetTime().Now(), 0.17, 1e-9);
    EXPECT_NEAR(game.GetTime().UnscaledNow(), 0.22, 1e-9);
    EXPECT_FLOAT_EQ(game.GetTime().DeltaTime(), 0.05f);
}
