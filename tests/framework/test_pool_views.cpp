/*
 * Exercises the object pool and the views that are opened through it. A fixture writes small JSON
 * templates and a view table to a temporary folder, points the application at it, and puts a pool
 * in a scene that moves only when the driver steps. Pool tests take and return objects and compare
 * identity, parent, pose and pending delays. View tests start from a root with one view already
 * shown, then follow pushes, hides and returns through each view's sub-view list and the shared
 * history. That history, the template cache, the log and the application folders outlive a test,
 * so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/FrameworkComponents.h"
#include "framework/KESPoolingGameManager.h"
#include "framework/KESView.h"
#include "platform/Application.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "support/TempDir.h"

namespace {
using engine::GameObject;
using engine::Log;
using engine::LogLevel;

class ViewA : public KESView {
    KES_VIEW_CLASS(ViewA)
    int inits = 0;
    int value = 0;
    // Counting the runs tells a view that was opened fresh (1) from one the root merely activated
    // (0), and shows that reuse from the pool leaves the count at 1.
    void Init() override { ++inits; }
};
class ViewB : public KESView {
    KES_VIEW_CLASS(ViewB)
    void Init() override {}
};

// Adds nothing to KESMono, so the delayed actions can be tested without any other behaviour on the
// object.
class Delayed : public KESMono {};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their components by string, so each type has to be registered before a
        // template that uses it is instantiated.
        RegisterFrameworkComponents();
        engine::ComponentRegistry::Register<ViewA>("ViewA");
        engine::ComponentRegistry::Register<ViewB>("ViewB");
        engine::ComponentRegistry::Register<Delayed>("Delayed");
        // The scale of 3 differs from 1 on purpose: a reused box that reads 1 shows that taking it
        // reset the scale, not that it never had another.
        testing_support::WriteFile(dir / "content/Things/Box.json", R"({"name": "Box", "scale": [3, 3, 1]})");
        testing_support::WriteFile(dir / "content/Things/Ball.json",
                                   R"({"name": "Ball", "children": [{"name": "Inner"}]})");
        testing_support::WriteFile(dir / "content/Views/ViewA.json", R"({"name": "A", "components": [{"type": "ViewA"}]})");
        testing_support::WriteFile(dir / "content/Views/ViewB.json", R"({"name": "B", "components": [{"type": "ViewB"}]})");
        testing_support::WriteFile(dir / "content/Views/Plain.json", R"({"name": "Plain"})");
        // ViewA and ViewB can be opened. Plain loads but carries no view component, and Gone
        // points at a template that is never written, so the two fail at different stages.
        testing_support::WriteFile(dir / "content/Data/ViewInfoSystem.json", R"({"ViewInfos": [
            {"ViewName": "ViewA", "Address": "Views/ViewA"}, {"ViewName": "ViewB", "Address": "Views/ViewB"},
            {"ViewName": "Plain", "Address": "Views/Plain"}, {"ViewName": "Gone", "Address": "Views/Gone"}]})");
        testing_support::WriteFile(dir / "content/Data/NoViews.json", R"({"ViewInfos": []})");
        // Has to be read before Init below replaces the folder, since TearDown needs the former
        // value to put it back.
        content = engine::Application::ContentFolder();
        ASSERT_TRUE(engine::Application::Init({dir / "data", dir / "content", "en"}));
        engine::Templates::ClearCache();
        Log::Clear();
        // The history is static and would carry entries over from the test before, while the tests
        // compare its exact size.
        KESView::_history.clear();
        // The scene owns the component; the fixture keeps only a plain pointer to it. Adding it to
        // an active object sets Instance at once, with no frame in between.
        pool = &scene.CreateObject("Pool").AddComponent<KESPoolingGameManager>();
        ASSERT_EQ(KESPoolingGameManager::Instance.Get(), pool);
    }
    void TearDown() override {
        engine::Templates::ClearCache();
        engine::Application::Init({dir / "data", content, "en"});
    }

    // The root and a first view in the scene, as the game scene has them.
    ViewA& MakeRoot(const char* table = "Data/ViewInfoSystem") {
        // The root names its child First as the current view, and that child starts inactive, so
        // finding it active later proves that the root showed it.
        const nlohmann::json tree = {
            {"name", "Root"},
            {"components", {{{"type", "KESInitView"}, {"ViewInfoSystem", table}, {"CurrentView", "First"}}}},
            {"children", {{{"name", "First"}, {"active", false}, {"components", {{{"type", "ViewA"}}}}}}}};
        GameObject* root = engine::Templates::Instantiate(scene, tree, "root");
        EXPECT_NE(root, nullptr);
        driver.Step();
        return *root->FindChild("First")->GetComponent<ViewA>();
    }

    testing_support::TempDir dir;
    std::filesystem::path content;
    engine::Scene scene;
    // Must stay below the scene: members are built in declaration order, and the driver takes a
    // reference to it.
    engine::FixedStepDriver driver{scene};
    KESPoolingGameManager* pool = nullptr;
};

TEST_F(FrameworkTest, ThePoolHandsOutInReturnOrderAndIgnoresASecondReturn) {
    GameObject& parent = scene.CreateObject("Parent");
    GameObject* a = pool->GenerateObject("Things/Box", &parent);
    GameObject* b = pool->GenerateObject("Things/Box", &parent);
    ASSERT_TRUE(a && b && a != b);
    pool->DestroyObject(a);
    pool->DestroyObject(b);
    // If this return were accepted, a would stand in its group twice and the third take below
    // would hand it out again while it is in use.
    pool->DestroyObject(a);  // already pooled: nothing changes
    EXPECT_EQ(pool->hashSet.size(), 2u);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &pool->Object());
    EXPECT_FALSE(a->GetComponent<KESPoolingGameItem>()->isUsing);
    GameObject& other = scene.CreateObject("Other");
    // The pose is changed while a lies in the pool, so the zero position and angle seen after the
    // next take must come from the take itself.
    a->SetLocalPosition({4, 5, 0});
    a->SetLocalEulerZ(30);
    // First returned, first handed out: a went back before b, so it comes out before b.
    EXPECT_EQ(pool->GenerateObject("Things/Box", &other), a);
    EXPECT_EQ(pool->GenerateObject("Things/Box", &other), b);
    EXPECT_NE(pool->GenerateObject("Things/Box", &other), a);  // the group is empty: a new one
    EXPECT_EQ(a->Parent(), &other);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->LocalPosition(), engine::Vector3{});
    // The reset goes to a scale of 1, not back to the template's 3.
    EXPECT_EQ(a->LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(a->LocalEulerZ(), 0.0f);
    // Another template is another group.
    GameObject* ball = pool->GenerateObject("Things/Ball", &other);
    pool->DestroyObject(ball);
    EXPECT_NE(pool->GenerateObject("Things/Box", &other), ball);
    EXPECT_EQ(pool->CategoryList.size(), 2u);
    // The other take forms.
    pool->DestroyObject(a);
    a->SetLocalScale({2, 2, 2});
    // With false as the last argument the scale is left alone, so the 2 set while pooled survives.
    EXPECT_EQ(pool->GenerateObject("Things/Box", &other, false), a);
    EXPECT_EQ(a->LocalScale(), (engine::Vector3{2, 2, 2}));
    GameObject* placed = pool->GenerateObject("Things/Ball", engine::Vector3{7, 8, 0}, 90.0f, &other);
    EXPECT_EQ(placed, ball);  // reused: keeps its pose
    // The only pooled ball was taken just above, so this call has to make a new one, and a new one
    // does get the given position and angle.
    GameObject* fresh = pool->GenerateObject("Things/Ball", engine::Vector3{7, 8, 0}, 90.0f, &other);
    EXPECT_EQ(fresh->Position(), (engine::Vector3{7, 8, 0}));
    EXPECT_EQ(fresh->EulerZ(), 90.0f);
    EXPECT_EQ(pool->GenerateObject("Things/Nothing", &other), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Things/Nothing\""));
}

TEST_F(FrameworkTest, DelayedReturnsReplaceEachOtherAndWaitingChildrenGoHomeFirst) {
    GameObject& parent = scene.CreateObject("Parent");
    GameObject* a = pool->GenerateObject("Things/Box", &parent);
    auto* item = a->GetComponent<KESPoolingGameItem>();
    // Due at 2 s, but replaced at 1 s by a delay of 5 s, which moves the return to 6 s. The object
    // is still out at 5.9 s and is back at 6.1 s.
    item->DestroyAfter(2);
    driver.StepSeconds(1);
    item->DestroyAfter(5);
    driver.StepSeconds(4.9);
    EXPECT_TRUE(a->ActiveSelf());
    driver.StepSeconds(0.2);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool->hashSet.size(), 1u);
    driver.StepSeconds(3);  // and only once
    // Groups are keyed by the template hash written as decimal text. One entry means the replaced
    // delay did not return the object a second time.
    EXPECT_EQ(pool->CategoryList[std::to_string(KESPoolingGameManager::TemplateHash("Things/Box"))].size(), 1u);

    GameObject* ball = pool->GenerateObject("Things/Ball", &parent);
    GameObject* waiting = pool->GenerateObject("Things/Box", ball);
    GameObject* staying = pool->GenerateObject("Things/Box", ball);
    // Only the pending delay sets this box apart from the next one; returning the ball then sends
    // it home at once instead of after 10 s.
    pool->DestroyObject(waiting, 10.0f);
    pool->DestroyObject(ball);
    EXPECT_EQ(waiting->Parent(), &pool->Object());  // to its own group
    EXPECT_EQ(staying->Parent(), ball);             // handed out, not waiting: stays with the ball
    EXPECT_FALSE(staying->ActiveInHierarchy());
    EXPECT_TRUE(pool->hashSet.count(waiting->GetComponent<KESPoolingGameItem>()));
    // Never pooled: destroyed.
    GameObject& loose = scene.CreateObject("Loose");
    pool->DestroyObject(&loose);
    driver.Step();
    EXPECT_EQ(scene.Find("Loose"), nullptr);
}

TEST_F(FrameworkTest, ASecondPoolRemovesItselfAndDelayedActionsEndWithTheirObject) {
    GameObject& second = scene.CreateObject("Second");
    second.AddComponent<KESPoolingGameManager>();
    driver.Step();
    EXPECT_EQ(scene.Find("Second"), nullptr);
    EXPECT_EQ(KESPoolingGameManager::Instance.Get(), pool);

    GameObject& o = scene.CreateObject("Timer");
    auto& mono = o.AddComponent<Delayed>();
    int ran = 0;
    mono.DoItAfter(0.1f, [&] { ++ran; });
    mono.DoItAfter(0.2f, [&] { ++ran; });
    // Six frames are enough for 0.1 s but not for 0.2 s, so exactly one action has run. Ten more
    // would pass 0.2 s, but deactivating the object first drops what is still pending.
    driver.Step(6);
    EXPECT_EQ(ran, 1);
    o.SetActive(false);
    driver.Step(10);
    EXPECT_EQ(ran, 1);
}

TEST_F(FrameworkTest, PushOpensViewsInFrontAndRemembersTheCaller) {
    ViewA& first = MakeRoot();
    EXPECT_TRUE(first.Object().ActiveSelf());  // shown by the root, without Init
    EXPECT_EQ(first.inits, 0);
    KESView* b = first.Push("ViewB");
    auto* a = first.Push<ViewA>();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(first._subViews.size(), 2u);
    // The newest sub-view goes to the front, so ViewA, pushed second, comes before ViewB. The
    // history instead gains the caller, once for each push.
    EXPECT_EQ(first._subViews[0].Get(), a);
    EXPECT_EQ(first._subViews[1].Get(), b);
    EXPECT_EQ(KESView::_history.size(), 2u);
    EXPECT_EQ(KESView::_history[0].Get(), &first);
    EXPECT_EQ(KESView::_history[1].Get(), &first);
    EXPECT_EQ(a->inits, 1);
    // An opened view is placed under the root object, not under the view that opened it.
    EXPECT_EQ(a->Object().Parent(), &KESInitView::_instance->Object());
    // Show empties the list; the views it opened stay as they are.
    first.Show();
    EXPECT_TRUE(first._subViews.empty());
    EXPECT_TRUE(b->Object().ActiveSelf());
    // A pooled view comes back as the same object, Init not run again, fields kept.
    a->value = 42;
    a->Hide();
    EXPECT_FALSE(a->Object().ActiveSelf());
    auto* again = first.ShowSubView<ViewA>(false);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->inits, 1);
    EXPECT_EQ(again->value, 42);
    // Pop and Back walk the history.
    EXPECT_EQ(again->Pop(), &first);
    first.Hide();  // the initial view was never pooled: destroyed
    driver.Step();
    EXPECT_EQ(scene.Find("First"), nullptr);
}

TEST_F(FrameworkTest, AViewNameTheTableLacksOpensNothing) {
    ViewA& first = MakeRoot();
    // Missing has no row in the table, Gone has a row but no template, and Plain has a template
    // without a view. All three must leave the sub-views and the history untouched.
    for (const char* name : {"Missing", "Gone", "Plain"}) {
        Log::Clear();
        EXPECT_EQ(first.Push(name), nullptr) << name;
        EXPECT_TRUE(first._subViews.empty());
        EXPECT_TRUE(KESView::_history.empty());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("\"") + name + "\""));
    }
    // The log is cleared on each pass, so this looks only at the messages for Plain.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no view"));
    // Back with an empty history: nothing happens, the view stays shown.
    first.Back();
    EXPECT_TRUE(first.Object().ActiveSelf());
}

TEST_F(FrameworkTest, AnEmptyTableFindsNothingOnEveryLookup) {
    ViewA& first = MakeRoot("Data/NoViews");
    EXPECT_EQ(first.Push("ViewA"), nullptr);
    // Asked twice because an empty table must give the same answer once it has already been looked
    // up.
    EXPECT_EQ(first.Push("ViewA"), nullptr);
    EXPECT_TRUE(KESInitView::_instance->ViewInfoSystem.ViewInfoTable.empty());
}

TEST_F(FrameworkTest, ShowSubViewHidesTheSubViewsOfTheLatestViewAndBackReturns) {
    ViewA& first = MakeRoot();
    KESView* b = first.Push("ViewB");
    // Hiding puts b into the pool, so the later push of ViewB reuses it and does not make it the
    // latest view.
    b->Hide();
    KESView* a = first.Push("ViewA");  // made now: the latest view
    EXPECT_EQ(a->Push("ViewB"), b);    // from the pool: a stays the latest
    EXPECT_EQ(KESView::_instance.Get(), a);
    // The call is made on first, yet the sub-views hidden are those of the latest view, a. That
    // hides b, while a, a sub-view of first, stays shown. As a is in use, a2 is another object.
    KESView* a2 = first.ShowSubView("ViewA", true);  // hides a's sub-views, not first's
    ASSERT_NE(a2, nullptr);
    EXPECT_FALSE(b->Object().ActiveSelf());
    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_TRUE(first.Object().ActiveSelf());
    // Back: the caller on top of the history is shown again, this one hidden.
    first.Object().SetActive(false);
    // This shows first and not a, because ShowSubView recorded its caller above the entry that a
    // left when it pushed ViewB.
    a2->Back();
    EXPECT_TRUE(first.Object().ActiveSelf());
    EXPECT_FALSE(a2->Object().ActiveSelf());
}

}  // namespace
