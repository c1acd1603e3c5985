/*
 * Drives a single rock frame by frame and checks its first activation, a pushed step and the fall
 * that RockCheck starts. The fixture supplies the rules: OnCouldMove looks one row below the rock
 * in the set of solid cells and answers None when it is held or Fall when it is not. OnEndMove
 * logs the frame and cell of each reported move. Tests change the rock's cell or the solid set,
 * step the driver and compare both logs. The frame counts rest on 60 frames a second, so 0.1 s is
 * six frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/pieces/TUVRock.h"
#include "platform/FrameDriver.h"
#include "platform/Scene.h"

namespace {
using engine::Vector3;

// Cell (11, 21) lies at the world origin, and rows grow downward, so y is flipped: cell (5, 10)
// becomes (-6, 11, 0).
Vector3 WorldOf(Coordinates c) { return {float(c.x - 11), float(21 - c.y), 0.0f}; }

// A rock on its own, with a board reduced to the set of cells that hold it up.
class RockTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = scene.CreateObject("Rock");
        // The rock turns its first child, not itself, so the angle checks below read Child(0).
        scene.CreateObject("Visual", &object);
        rock = &object.AddComponent<TUVRock>();
        rock->TypeObject = EnumObject::Rock;
        // Speed and cell are set before the first step, because activation takes _speed from
        // _rotaSpeed and starts CoordinateList with this cell.
        rock->_rotaSpeed = 0.19f;
        rock->Coordinates = start;
        rock->SetPosition(start);
        rock->OnCouldMove = [this](EnumInput input, const TUVRock::PieceList& list) {
            asked.push_back(input);
            EXPECT_EQ(list.size(), 1u);
            const Coordinates below{list[0]->Coordinates.x, list[0]->Coordinates.y + 1};
            return solid.count({below.x, below.y}) ? EnumWormStatus::None : EnumWormStatus::Fall;
        };
        rock->OnEndMove = [this](TUVRock& r) {
            EXPECT_EQ(&r, rock);
            endMoves.push_back({int(scene.GetTime().FrameCount()), r.Coordinates});
        };
        driver.Step();  // the first activation
    }

    engine::Scene scene;
    engine::FixedStepDriver driver{scene};
    TUVRock* rock = nullptr;
    const Coordinates start{5, 10};
    std::set<std::pair<int, int>> solid{{5, 11}};
    std::vector<EnumInput> asked;
    std::vector<std::pair<int, Coordinates>> endMoves;  // (frame, cell)
};

TEST_F(RockTest, FirstActivationMakesItsOwnOneSegmentWorm) {
    ASSERT_EQ(rock->PieceOfWormList.size(), 1u);
    EXPECT_EQ(rock->PieceOfWormList[0], rock);
    EXPECT_EQ(rock->CoordinateList, (std::vector<Coordinates>{start}));
    EXPECT_FLOAT_EQ(rock->_speed, 0.19f);
}

TEST_F(RockTest, PushedStepMovesTurnsRecordsAndReportsWithoutACheck) {
    struct Case {
        EnumInput input;
        Coordinates to;
        float angle;
    };
    // None and Full keep the cell and the preset 45 degrees, yet they still add a history entry
    // and report an end of move.
    const Case cases[] = {
        {EnumInput::Up, {5, 9}, 90.0f},    {EnumInput::Down, {5, 11}, -90.0f}, {EnumInput::Left, {4, 10}, 180.0f},
        {EnumInput::Right, {6, 10}, 0.0f}, {EnumInput::None, {5, 10}, 45.0f},  {EnumInput::Full, {5, 10}, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.input));
        rock->Coordinates = start;
        rock->CoordinateList = {start};
        rock->SetPosition(start);
        rock->Object().Child(0)->SetLocalEulerZ(45.0f);
        endMoves.clear();
        asked.clear();

        rock->MoveFunction(c.input);
        EXPECT_EQ(rock->Coordinates, c.to) << "the cell changes at once";
        EXPECT_EQ(rock->CoordinateList, (std::vector<Coordinates>{c.to, start}));
        ASSERT_EQ(endMoves.size(), 1u);
        EXPECT_EQ(endMoves[0].second, c.to);

        // 0.19 s is 11.4 frames, so the slide is unfinished after frame 11 and complete at frame
        // 12.
        driver.Step(11);
        if (c.to != start) {
            EXPECT_NE(rock->Object().Position(), WorldOf(c.to)) << "slides over 0.19 s";
        }
        driver.Step(1);
        EXPECT_EQ(rock->Object().Position(), WorldOf(c.to));
        EXPECT_FLOAT_EQ(rock->Object().Child(0)->LocalEulerZ(), c.angle);
        // Half a second is five check delays, long enough for an unwanted check to show up.
        driver.Step(30);
        EXPECT_TRUE(asked.empty()) << "a push starts no check";
        EXPECT_EQ(endMoves.size(), 1u);
    }
}

TEST_F(RockTest, FallsOneRowEveryTenthOfASecondUntilHeld) {
    rock->Coordinates = {5, 7};
    rock->CoordinateList = {{5, 7}};
    rock->SetPosition(rock->Coordinates);
    solid = {{5, 11}};
    const int begin = int(scene.GetTime().FrameCount());
    rock->RockCheck();
    driver.Step(60);

    // Each check waits six frames, asks, and falls if it may. The questions come at rows 7, 8, 9
    // and 10, and the last one finds (5, 11) solid and ends the routine.
    const std::vector<std::pair<int, Coordinates>> expected = {
        {begin + 6, {5, 8}}, {begin + 12, {5, 9}}, {begin + 18, {5, 10}}};
    EXPECT_EQ(endMoves, expected);
    EXPECT_EQ(rock->CoordinateList, (std::vector<Coordinates>{{5, 10}, {5, 9}, {5, 8}, {5, 7}}));
    EXPECT_EQ(rock->Object().Position(), WorldOf({5, 10}));
    EXPECT_EQ(asked, std::vector<EnumInput>(4, EnumInput::None)) << "three falls, then the check that finds support";
    EXPECT_FALSE(rock->HasPendingRoutines());
}

TEST_F(RockTest, EveryPendingCheckKeepsItsOwnFallGoing) {
    // Two worm steps 0.05 s apart while nothing holds the rock: from the second
    // one on, it drops two rows per 0.1 s, and it goes on below the board.
    solid.clear();
    rock->Coordinates = {5, 40};
    rock->CoordinateList = {{5, 40}};
    const int begin = int(scene.GetTime().FrameCount());
    rock->StartRoutine(rock->EnumCheckAfterMove());
    driver.Step(3);
    rock->StartRoutine(rock->EnumCheckAfterMove());
    driver.Step(18);

    std::vector<int> frames;
    for (const auto& [frame, cell] : endMoves) frames.push_back(frame - begin);
    // The first routine falls at frames 6, 12 and 18, the second, started at frame 3, at 9, 15 and
    // 21. Six falls take row 40 to row 46.
    EXPECT_EQ(frames, (std::vector<int>{6, 9, 12, 15, 18, 21}));
    EXPECT_EQ(rock->Coordinates, (Coordinates{5, 46}));
    EXPECT_EQ(rock->PendingRoutineCount(), 2);
}

TEST_F(RockTest, ACheckWithoutRulesLeavesTheRockAlone) {
    rock->OnCouldMove = nullptr;
    rock->RockCheck();
    // Twelve frames are twice the check delay, so the check has come due and ended without a
    // callback to ask.
    driver.Step(12);
    EXPECT_TRUE(endMoves.empty());
    EXPECT_EQ(rock->Coordinates, start);
    EXPECT_FALSE(rock->HasPendingRoutines());
}
}  // namespace
