/*
 * Checks how a TUVWinGate draws a worm in, and how it spins. The entry is a routine that moves the
 * segments one cell per pass along the worm's list of cells, while segments that have reached the
 * gate are hidden a quarter second later. The fixture builds the gate and the worm, and the driver
 * advances 15 frames per quarter second, so the tests can name the exact frame of each event.
 * Other cases start or continue the entry with a worm that is misplaced, emptied or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVWinGate.h"
#include "game/pieces/TUVWorm.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"

namespace {
// A gate at (5, 10) and a worm whose segments stand on the given cells, head
// first, with the history a step leaves behind (one older cell at the end).
class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = scene.CreateObject("Gate");
        gate = &object.AddComponent<TUVWinGate>();
        gate->TypeObject = EnumObject::Gate;
        gate->Coordinates = kGate;
        worm = &scene.CreateObject("Worm").AddComponent<TUVWorm>();
    }

    // Fills both lists in the same order, so index i means the same segment in each. The older
    // cell goes last, leaving CoordinateList one entry longer than PieceOfWormList: two segments
    // give three cells.
    void MakeWorm(const std::vector<Coordinates>& cells, Coordinates older) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            engine::GameObject& o = scene.CreateObject("Segment" + std::to_string(i));
            scene.CreateObject("Visual", &o);
            auto& piece = o.AddComponent<TUVPieceOfWorm>();
            piece.TypeObject = EnumObject::Worm;
            piece.pieceOfWorm = i == 0 ? EnumPieceOfWorm::Head
                                : i + 1 == cells.size() ? EnumPieceOfWorm::Tail
                                                        : EnumPieceOfWorm::Body;
            piece._speed = 0.155f;
            piece.Coordinates = cells[i];
            piece.SetPosition(cells[i]);
            worm->PieceOfWormList.emplace_back(&piece);
            worm->CoordinateList.push_back(cells[i]);
        }
        worm->CoordinateList.push_back(older);
    }

    TUVPieceOfWorm& Segment(std::size_t i) { return *worm->PieceOfWormList[i]; }

    static constexpr Coordinates kGate{5, 10};
    // Must stay declared before the driver, which is constructed from it.
    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    TUVWinGate* gate = nullptr;
    TUVWorm* worm = nullptr;
};

TEST_F(GateTest, DrawsTheWormInAlongItsOwnPathOnePassPerQuarterSecond) {
    struct Case {
        const char* name;
        std::vector<Coordinates> cells;  // head first, the head on the gate
        Coordinates older;
        std::vector<Coordinates> tailPath;  // the tail's cells, one per pass
    };
    const Case cases[] = {
        {"two segments", {{5, 10}, {6, 10}}, {7, 10}, {{6, 10}, {5, 10}}},
        {"four in a row", {{5, 10}, {6, 10}, {7, 10}, {8, 10}}, {9, 10}, {{8, 10}, {7, 10}, {6, 10}, {5, 10}}},
        {"bent body", {{5, 10}, {5, 9}, {6, 9}, {6, 8}}, {6, 7}, {{6, 8}, {6, 9}, {5, 9}, {5, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once; calling it again gives this case a new gate and worm.
        // Those of earlier cases stay in the scene, but gate and worm no longer point to them.
        SetUp();
        MakeWorm(c.cells, c.older);
        const int n = int(c.cells.size());
        // Frame of the first sighting for each segment; -1 means not seen yet.
        std::vector<int> arrived(n, -1), hidden(n, -1);
        std::vector<Coordinates> tailPath{Segment(n - 1).Coordinates};
        int ended = -1;
        auto observe = [&](int frame) {
            for (int i = 0; i < n; ++i) {
                if (arrived[i] < 0 && Segment(i).Coordinates == kGate) arrived[i] = frame;
                if (hidden[i] < 0 && !Segment(i).Object().ActiveSelf()) hidden[i] = frame;
            }
            // Adds a cell only when the tail has changed place, so waiting frames leave no
            // repeats.
            if (Segment(n - 1).Coordinates != tailPath.back()) tailPath.push_back(Segment(n - 1).Coordinates);
            if (ended < 0 && !gate->HasPendingRoutines()) ended = frame;
        };

        gate->StartRoutine(gate->EnumWormMoveToGate(worm));  // the frame of the win
        // The first pass runs inside StartRoutine, before any step, so segment 1 is already on the
        // gate at frame 0.
        observe(0);
        // Runs a quarter second past the last expected hide, so an extra move of the tail would
        // still show up in tailPath.
        for (int frame = 1; frame <= 15 * n; ++frame) {
            driver.Step();
            observe(frame);
        }

        // With four segments, passes run at frames 0, 15 and 30. Arrivals are 0, 0, 15, 30 and
        // hides 15, 15, 30, 45: the head was on the gate from the start, so it disappears together
        // with segment 1.
        std::vector<int> expectArrived{0}, expectHidden{15};
        for (int k = 1; k < n; ++k) {
            expectArrived.push_back(15 * (k - 1));
            expectHidden.push_back(15 * k);
        }
        EXPECT_EQ(arrived, expectArrived);
        EXPECT_EQ(hidden, expectHidden);
        EXPECT_EQ(ended, 15 * (n - 1));
        EXPECT_EQ(tailPath, c.tailPath);
        // The list starts with n + 1 cells and n - 1 passes add one each, which makes 2n.
        EXPECT_EQ(worm->CoordinateList.size(), std::size_t(2 * n)) << "one new history entry per pass";
    }
}

TEST_F(GateTest, AnEntryWithoutTheHeadOnTheGateEndsAtOnce) {
    // A falling worm lands its second segment on the gate: nothing moves, nothing hides.
    MakeWorm({{4, 10}, {5, 10}, {6, 10}}, {7, 10});
    const std::vector<Coordinates> history = worm->CoordinateList;
    gate->StartRoutine(gate->EnumWormMoveToGate(worm));
    EXPECT_FALSE(gate->HasPendingRoutines());
    driver.Step(30);
    EXPECT_EQ(worm->CoordinateList, history);
    for (std::size_t i = 0; i < 3; ++i) {
        // MakeWorm put the segments' cells first in the list, so history[i] is where segment i
        // started.
        EXPECT_EQ(Segment(i).Coordinates, history[i]);
        EXPECT_TRUE(Segment(i).Object().ActiveSelf());
    }

    // An empty worm (just reset) is left alone too.
    worm->ResetWorm();
    gate->WormMoveToGate(worm);
    EXPECT_FALSE(gate->HasPendingRoutines());
}

// Routines made while the worm was there and run once it is gone (a scene
// change between the win and the routine's start) leave it alone.
TEST_F(GateTest, RoutinesOfAWormThatIsGoneByTheirStartDoNothing) {
    MakeWorm({{5, 10}, {6, 10}}, {7, 10});
    TUVPieceOfWorm* tail = &Segment(1);
    // Both routines are created while their worm and tail exist but started only after the flush,
    // so their bodies must find out that the objects are gone before using them.
    engine::Routine entry = gate->EnumWormMoveToGate(worm);
    engine::Routine hide = gate->EnumSetActive(tail);
    for (engine::GameObject* object : {&worm->Object(), &Segment(0).Object(), &tail->Object()})
        scene.Destroy(object);
    ASSERT_TRUE(scene.FlushDestroyed());
    gate->StartRoutine(std::move(entry));
    gate->StartRoutine(std::move(hide));
    driver.Step(30);
    EXPECT_FALSE(gate->HasPendingRoutines());
    // The child objects of the segments must have gone with their parents for the count to be one.
    EXPECT_EQ(scene.ObjectCount(), 1u);  // the gate
}

TEST_F(GateTest, AResetDuringTheEntryStopsTheNextPass) {
    MakeWorm({{5, 10}, {6, 10}, {7, 10}, {8, 10}}, {9, 10});
    gate->WormMoveToGate(worm);
    driver.Step(5);
    worm->ResetWorm();
    // 5 + 10 frames reach frame 15, when the first wait ends. The routine must then finish without
    // adding a cell to the emptied list.
    driver.Step(10);  // the first pass's wait ends on an empty worm
    EXPECT_FALSE(gate->HasPendingRoutines());
    EXPECT_TRUE(worm->PieceOfWormList.empty());
    EXPECT_TRUE(worm->CoordinateList.empty());
}

// Records the gate's angle from its Update, to tell when the spin happens.
class AngleProbe : public engine::Component {
public:
    // Has to be set before the first step, because Update uses it without a check.
    engine::GameObject* target = nullptr;
    float seenInUpdate = 0.0f;

protected:
    void Update() override { seenInUpdate = target->LocalEulerZ(); }
};

TEST_F(GateTest, SpinsBySpeedTimesTheFrameAfterAllUpdates) {
    gate->Speed = 90.0f;
    auto& probe = scene.CreateObject("Probe").AddComponent<AngleProbe>();
    probe.target = &gate->Object();
    driver.Step(30);
    // 90 degrees a second for 30 frames is 45 degrees, or 1.5 a frame. The probe last looked
    // before the 30th turn, so it saw 43.5.
    EXPECT_NEAR(gate->Object().LocalEulerZ(), 45.0f, 1e-3);
    EXPECT_NEAR(probe.seenInUpdate, 45.0f - 1.5f, 1e-3) << "the turn comes after every Update of the frame";

    gate->Object().SetActive(false);
    driver.Step(10);
    // Ten more frames of spinning would have added 15 degrees.
    EXPECT_NEAR(gate->Object().LocalEulerZ(), 45.0f, 1e-3) << "an inactive gate does not spin";
}
}  // namespace
