// The worm: set-up and segment order, the double asking, the keyboard, the
// move lock and the after-step check, eating, pushing, falling and falling out.
#include <gtest/gtest.h>

#include <deque>

#include "test_worm_fixture.h"

using engine::Input;
using engine::Key;

namespace {
using CellList = std::vector<Coordinates>;

// A worm of three lying on a floor with room on both sides: head (9, 21).
const std::vector<std::string> kFloor = {
    "..........",
    "....WWW...",
    "EEEEEEEEEE",
};
// With this origin the worm covers (7, 21) to (9, 21) and the earth fills row 22 from column 3 to
// 12, so the head has three free steps to the right.
constexpr Coordinates kFloorOrigin{3, 20};

class WormTest : public WormBoard {
protected:
    // The first `count` history entries are the segments' cells.
    void ExpectHistoryLeadsWithCells() {
        const CellList cells = Cells();
        // Stops here if the history is too short, since the range below would run past its end.
        ASSERT_GE(worm->CoordinateList.size(), cells.size());
        EXPECT_EQ(CellList(worm->CoordinateList.begin(), worm->CoordinateList.begin() + std::ptrdiff_t(cells.size())),
                  cells);
    }
    int Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
};
}  // namespace

TEST_F(WormTest, SetUpOrdersTheSegmentsHeadFirstAndFillsTheHistory) {
    struct Case {
        std::vector<std::string> lines;
        CellList order;
    };
    // Only the third case needs sorting: the reverse scan yields (4, 8), (3, 9), (3, 8), and the
    // last two must change places. The others already arrive in order.
    const Case cases[] = {
        {{"WWW"}, {{5, 7}, {4, 7}, {3, 7}}},                 // the rightmost cell is the head
        {{"W", "W", "W"}, {{3, 9}, {3, 8}, {3, 7}}},         // the lowest cell is the head
        {{"..", "WW", "W."}, {{4, 8}, {3, 8}, {3, 9}}},      // head (4,8), then (3,8), tail (3,9)
        {{"W.", "WW"}, {{4, 8}, {3, 8}, {3, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        // The same worm is built again in each pass, so this also relies on ResetWorm clearing the
        // segments and history of the pass before.
        Build(c.lines, {3, 7});
        EXPECT_EQ(Cells(), c.order);
        EXPECT_EQ(worm->CoordinateList, c.order);
        EXPECT_TRUE(worm->isSetUpDone);
        EXPECT_FALSE(worm->isReset);
        EXPECT_EQ(worm->PieceOfWormList.front()->pieceOfWorm, EnumPieceOfWorm::Head);
        EXPECT_EQ(worm->PieceOfWormList.back()->pieceOfWorm, EnumPieceOfWorm::Tail);
    }
}

TEST_F(WormTest, SetUpWithoutResetLeavesAnEmptyWorm) {
    Build(kFloor, kFloorOrigin);
    // Build has already set the worm up once. A second set-up with no ResetWorm in between drops
    // segments and history, yet still marks the worm as set up.
    worm->SetUp();
    EXPECT_TRUE(worm->PieceOfWormList.empty());
    EXPECT_TRUE(worm->CoordinateList.empty());
    EXPECT_TRUE(worm->isSetUpDone);
    // The rules are made to allow the step, so it is the empty list, and not a refusal, that the
    // move has to cope with.
    worm->OnCouldMove = [](EnumInput, const TUVPieceOfWormList&) { return EnumWormStatus::Move; };
    worm->Move(EnumInput::Right);  // no segments: nothing moves, nothing breaks
    driver.StepSeconds(0.2);
    EXPECT_TRUE(worm->CoordinateList.empty());
}

TEST_F(WormTest, ResetEmptiesSwitchesOnAndStopsRoutines) {
    Build(kFloor, kFloorOrigin);
    // The step comes first, because it starts the routines that the reset must stop, and a worm
    // that is switched off would ignore it.
    worm->Move(EnumInput::Right);
    worm->SetEnabled(false);
    worm->WormStatus = EnumWormStatus::Dead;
    ASSERT_TRUE(worm->HasPendingRoutines());
    worm->ResetWorm();
    EXPECT_FALSE(worm->HasPendingRoutines());
    EXPECT_TRUE(worm->Enabled());
    EXPECT_EQ(worm->WormStatus, EnumWormStatus::None);
    EXPECT_TRUE(worm->PieceOfWormList.empty() && worm->CoordinateList.empty());
    EXPECT_TRUE(worm->isReset);
    EXPECT_FALSE(worm->isSetUpDone || worm->isMove);
}

TEST_F(WormTest, MoveAsksTwiceStoresTheFirstAnswerAndActsOnTheSecond) {
    struct Case {
        EnumWormStatus first, second;
        bool steps;
    };
    // The answers differ within a case to tell the two questions apart: Move then None stores Move
    // but stays, while None then Move stores None and steps. Fall and Dead as the second answer do
    // not step either.
    const Case cases[] = {
        {EnumWormStatus::Move, EnumWormStatus::None, false},
        {EnumWormStatus::None, EnumWormStatus::Move, true},
        {EnumWormStatus::Fall, EnumWormStatus::Fall, false},
        {EnumWormStatus::Dead, EnumWormStatus::Dead, false},
        {EnumWormStatus::Win, EnumWormStatus::Move, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first) * 10 + int(c.second));
        // The reset inside Build also clears the lock and the Dead status that an earlier case
        // left behind; with either one, the next move would be refused.
        Build(kFloor, kFloorOrigin);
        std::deque<EnumWormStatus> answers{c.first, c.second};
        std::vector<EnumInput> inputs;
        // The callback refers to variables of this pass, so it must not be asked after the pass
        // ends. Build wires the fixture's own callback again at the start of the next one.
        worm->OnCouldMove = [&](EnumInput input, const TUVPieceOfWormList&) {
            inputs.push_back(input);
            EnumWormStatus a = answers.empty() ? EnumWormStatus::None : answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
        worm->Move(EnumInput::Right);
        EXPECT_EQ(inputs, (std::vector<EnumInput>{EnumInput::Right, EnumInput::Right}));
        EXPECT_EQ(worm->WormStatus, c.first);
        EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates, (c.steps ? Coordinates{10, 21} : Coordinates{9, 21}));
        // The lock is closed only by an actual step, so a refused move leaves the worm ready for
        // the next input.
        EXPECT_EQ(worm->isMove, c.steps);
    }
}

TEST_F(WormTest, MoveIsIgnoredWhenDeadSwitchedOffOrUnwired) {
    Build(kFloor, kFloorOrigin);
    worm->WormStatus = EnumWormStatus::Dead;
    worm->Move(EnumInput::Right);
    worm->WormStatus = EnumWormStatus::None;
    worm->SetEnabled(false);
    worm->Move(EnumInput::Right);
    // Tested before the callback is removed, because without it nothing could be recorded and the
    // check would mean nothing.
    EXPECT_TRUE(asked.empty()) << "the rules are not asked";
    worm->SetEnabled(true);
    worm->OnCouldMove = nullptr;
    worm->Move(EnumInput::Right);
    // The overload that takes a number skips the guards for death and the switch, but it too must
    // cope with an absent callback.
    worm->Move(int(EnumInput::Right));
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates, (Coordinates{9, 21}));
    EXPECT_FALSE(worm->isMove);
}

TEST_F(WormTest, MoveByNumberAsksOnceWithoutTheGuards) {
    Build(kFloor, kFloorOrigin);
    // Dead and switched off are exactly the states in which the other overload asks nothing. Here
    // the single question goes through and the step is made.
    worm->WormStatus = EnumWormStatus::Dead;
    worm->SetEnabled(false);
    worm->Move(4);  // Right
    EXPECT_EQ(asked, (std::vector<EnumInput>{EnumInput::Right}));
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates, (Coordinates{10, 21}));
    EXPECT_EQ(worm->WormStatus, EnumWormStatus::Dead) << "no answer is stored";
}

TEST_F(WormTest, PlainStepMovesEverySegmentIntoTheCellAhead) {
    Build(kFloor, kFloorOrigin);
    worm->Move(EnumInput::Right);
    EXPECT_EQ(Cells(), (CellList{{10, 21}, {9, 21}, {8, 21}}));
    // A plain step adds one entry, the new head cell, at the front. The first three entries are
    // the segments' cells, and (7, 21), which the tail has left, stays behind them.
    EXPECT_EQ(worm->CoordinateList, (CellList{{10, 21}, {9, 21}, {8, 21}, {7, 21}}));
    EXPECT_EQ(endMoves, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Move"}));
    EXPECT_EQ(board.Get(7, 21), EnumObject::None) << "the tail's old cell is left empty";
    EXPECT_EQ(board.Get(10, 21), EnumObject::Worm);
    // The segments slide together; the head takes longest.
    driver.StepSeconds(0.18);
    for (const auto& piece : worm->PieceOfWormList)
        EXPECT_EQ(piece->Object().Position(), (engine::Vector3{float(piece->Coordinates.x - 11),
                                                               float(21 - piece->Coordinates.y), 0.0f}));

    // Up, then left over the bend: k steps leave count + k entries, the first
    // count being the segments' cells.
    for (EnumInput input : {EnumInput::Up, EnumInput::Left}) {
        worm->Move(input);
        driver.StepSeconds(0.15);
    }
    EXPECT_EQ(Cells(), (CellList{{9, 20}, {10, 20}, {10, 21}}));
    // Three segments plus one entry for each of the three steps.
    EXPECT_EQ(worm->CoordinateList.size(), 3u + 3u);
    ExpectHistoryLeadsWithCells();
}

TEST_F(WormTest, TheLockOpensTwelveHundredthsAfterTheStep) {
    Build(kFloor, kFloorOrigin);
    worm->Move(EnumInput::Right);
    driver.Step(3);  // 0.05 s: ignored, though the rules are asked
    asked.clear();
    worm->Move(EnumInput::Right);
    // The rules are asked before the lock is looked at, so a locked worm still produces the usual
    // two questions, only no step.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates, (Coordinates{10, 21}));
    // The after-step check and the lock run on separate clocks: the check comes at frame 6, and
    // the lock opens at frame 8, as 0.12 s is 7.2 frames.
    driver.Step(3);  // 0.1 s: the after-step check asks with None
    EXPECT_EQ(asked.back(), EnumInput::None);
    driver.Step();  // 0.117 s
    EXPECT_TRUE(worm->isMove);
    driver.Step();  // 0.133 s: the first frame at or after 0.12 s
    EXPECT_FALSE(worm->isMove);
    worm->Move(EnumInput::Right);
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates, (Coordinates{11, 21}));
}

TEST_F(WormTest, KeysAreReadInTheOrderASDW) {
    // Keys pressed in one frame, the inputs asked, and where the head ends.
    struct Case {
        std::vector<Key> keys;
        std::vector<EnumInput> asked;
        Coordinates head;
    };
    using I = EnumInput;
    // Each key read asks twice, and a refused direction does not keep the next key from being
    // tried. With W and D, D is read first and steps, after which W still asks but finds the lock
    // closed.
    const Case cases[] = {
        {{Key::D}, {I::Right, I::Right}, {10, 21}},
        {{Key::D, Key::A}, {I::Left, I::Left, I::Right, I::Right}, {10, 21}},  // left runs into the body
        {{Key::W, Key::S}, {I::Down, I::Down, I::Up, I::Up}, {9, 20}},         // down runs into earth
        {{Key::W, Key::D}, {I::Right, I::Right, I::Up, I::Up}, {10, 21}},      // the step locks out up
        {{Key::Up, Key::Right}, {}, {9, 21}},                                  // arrows are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        Build(kFloor, kFloorOrigin);
        // The record is shared by all cases and Build leaves it alone, so it is emptied before the
        // keys are pressed.
        asked.clear();
        for (Key k : c.keys) Input::PressKey(k);
        // Exactly one frame passes between press and release, so each key counts once.
        driver.Step();
        for (Key k : c.keys) Input::ReleaseKey(k);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates, c.head);
        driver.StepSeconds(0.2);
    }
}

TEST_F(WormTest, KeysAreNotReadBeforeSetUpNorWhileLockedOrSwitchedOff) {
    auto press = [&](Key key) {
        Input::PressKey(key);
        driver.Step();
        Input::ReleaseKey(key);
    };
    // The fixture's callbacks are not connected before Build, so the first part needs one of its
    // own. Build replaces it later.
    worm->OnCouldMove = [&](EnumInput input, const TUVPieceOfWormList&) {
        asked.push_back(input);
        return EnumWormStatus::None;
    };
    press(Key::D);
    EXPECT_TRUE(asked.empty()) << "before set-up";
    Build(kFloor, kFloorOrigin);
    worm->Move(EnumInput::Right);
    // The move itself has just asked twice, and these entries must go before the key is tried.
    // Unlike a direct call to Move, a key pressed during the lock leads to no question at all.
    asked.clear();
    press(Key::D);
    EXPECT_TRUE(asked.empty()) << "while the lock is held";
    // This outlasts both the lock and the check at 0.1 s, so neither of them can explain why the
    // next key is ignored. The question of that check is cleared below.
    driver.StepSeconds(0.2);
    worm->SetEnabled(false);
    asked.clear();
    press(Key::D);
    EXPECT_TRUE(asked.empty()) << "while switched off";
}

TEST_F(WormTest, AStepOffTheEdgeFallsOneRowEveryTenthUntilItLands) {
    // The only support is (3, 21) under the tail. One step to the right leaves it, and the floor
    // in row 23 lets the worm come to rest in row 22.
    Build({"WWW.....",
           "E.......",
           "........",
           "EEEEEEEE"},
          {3, 20});
    // Taken before the step, so that the recorded frames count from the moment the step begins.
    const std::uint64_t start = driver.Frames();
    worm->Move(EnumInput::Right);  // nothing is under the worm any more
    ASSERT_EQ(Cells(), (CellList{{6, 20}, {5, 20}, {4, 20}}));
    std::vector<std::uint64_t> rows;  // frames in which a row fell
    int y = 20;
    bool inputRefused = false;
    for (int frame = 0; frame < 30; ++frame) {
        driver.Step();
        if (worm->PieceOfWormList[0]->Coordinates.y != y) {
            y = worm->PieceOfWormList[0]->Coordinates.y;
            rows.push_back(driver.Frames() - start);
        }
        // Frame 9 lies between the two falls at 6 and 12, when the lock of the step has already
        // opened. Only the answer of the rules holds the worm back.
        if (driver.Frames() - start == 9) {
            // The lock opened at 0.12 s, but a hanging worm is answered Fall.
            EXPECT_FALSE(worm->isMove);
            worm->Move(EnumInput::Right);
            inputRefused = worm->PieceOfWormList[0]->Coordinates.x == 6;
        }
    }
    // The check at frame 6 drops the worm to row 21 and the one at frame 12 to row 22. The one at
    // frame 18 finds the floor and ends the chain.
    EXPECT_EQ(rows, (std::vector<std::uint64_t>{6, 12}));
    EXPECT_TRUE(inputRefused);
    EXPECT_EQ(Cells(), (CellList{{6, 22}, {5, 22}, {4, 22}}));
    EXPECT_EQ(Count("Move"), 3) << "the step and each row";
    EXPECT_EQ(endMoves, 3);
    EXPECT_FALSE(worm->isMove);
    EXPECT_FALSE(worm->HasPendingRoutines());
    ExpectHistoryLeadsWithCells();
    // Three cells at the start, one entry for the step and three for each row fallen. A fall moves
    // all segments to new cells, so each needs its own entry to keep the first three equal to the
    // cells.
    EXPECT_EQ(worm->CoordinateList.size(), 3u + 1u + 3u + 3u);
}

TEST_F(WormTest, FallOnASwitchedOffWormDoesNothing) {
    // The row under the worm is empty, so it is the switch and not the ground that stops the fall.
    Build({"WWW", "..."}, {3, 20});
    worm->SetEnabled(false);
    worm->Fall();
    EXPECT_EQ(Cells(), (CellList{{5, 20}, {4, 20}, {3, 20}}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(worm->HasPendingRoutines());
}

TEST_F(WormTest, FallingBelowTheBoardDropsTheWormEveryTwentiethUntilTheHeadPassesRow45) {
    Build({"WWW"}, {3, 44});
    worm->OnCouldMove = [&](EnumInput input, const TUVPieceOfWormList&) {
        asked.push_back(input);
        // None would hold the worm if the rules were asked. It goes on dropping, and the empty
        // record shows that no one asked.
        return EnumWormStatus::None;
    };
    // Only counts, so the board is left as built and no loss is recorded.
    worm->OnEndMove = [&](const TUVPieceOfWormList&) { ++endMoves; };
    worm->Fall();  // row 45: below the board
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates.y, 45);
    // A drop is due after 0.05 s, which is three frames, so after two the worm must still be in
    // row 45.
    driver.Step(2);
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates.y, 45);
    driver.Step();  // 0.05 s
    EXPECT_EQ(worm->PieceOfWormList[0]->Coordinates.y, 46);
    // Ten more drops would fit into this time, but the head has passed row 45 and the routine is
    // over.
    driver.StepSeconds(0.5);
    EXPECT_EQ(Cells(), (CellList{{5, 46}, {4, 46}, {3, 46}}));
    EXPECT_TRUE(asked.empty()) << "no after-step check follows a fall out of the board";
    // Only the first row, made by Fall itself, reports an end of move and plays the sound. The
    // drops that follow it are silent.
    EXPECT_EQ(endMoves, 1);
    EXPECT_EQ(Count("Move"), 1);
    EXPECT_FALSE(worm->HasPendingRoutines());
    ExpectHistoryLeadsWithCells();
}

TEST_F(WormTest, FallOutDropsARowEveryTwentiethRegardlessOfLockAndSwitch) {
    Build({"WWW"}, {3, 40});
    // With the lock closed and the worm switched off, an ordinary step would be refused, so the
    // drops below show that FallOut heeds neither.
    worm->isMove = true;
    worm->SetEnabled(false);
    worm->FallOut();
    std::vector<int> heads;
    for (int frame = 1; frame <= 24; ++frame) {
        driver.Step();
        // Sampled every third frame, once per drop. The head goes from row 40 to 46 in six drops,
        // and the last two samples show that it stays there.
        if (frame % 3 == 0) heads.push_back(worm->PieceOfWormList[0]->Coordinates.y);
    }
    EXPECT_EQ(heads, (std::vector<int>{41, 42, 43, 44, 45, 46, 46, 46}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(endMoves, 0);
    // Each of the six rows adds an entry for each of the three segments, 21 in all.
    EXPECT_EQ(worm->CoordinateList.size(), 3u + 6u * 3u);
    ExpectHistoryLeadsWithCells();
}

TEST_F(WormTest, FallOutOfAnEmptyWormEndsQuietly) {
    // A reset worm has no head whose row could end the drops, so the routine must end on the empty
    // list instead.
    worm->ResetWorm();
    worm->FallOut();
    driver.StepSeconds(0.2);
    EXPECT_FALSE(worm->HasPendingRoutines());
}

TEST_F(WormTest, EatingMovesOnlyTheHeadAndGrowsTheWormBehindIt) {
    Build({"WWWA", "EEEE"}, {1, 5});
    ASSERT_EQ(Cells(), (CellList{{3, 5}, {2, 5}, {1, 5}}));
    // Kept to show that the new segment is inserted ahead of the old second one, which moves to
    // index 2 and is not replaced.
    TUVPieceOfWorm* oldSecond = worm->PieceOfWormList[1].Get();
    worm->Move(EnumInput::Right);
    EXPECT_EQ(eats, 1);
    // The head takes the apple's cell and the new segment fills (3, 5), which the head has left,
    // so body and tail can stay where they are.
    EXPECT_EQ(Cells(), (CellList{{4, 5}, {3, 5}, {2, 5}, {1, 5}}));
    EXPECT_EQ(worm->PieceOfWormList[2].Get(), oldSecond);
    EXPECT_EQ(CellList(worm->CoordinateList.begin(), worm->CoordinateList.begin() + 4), Cells());
    EXPECT_EQ(endMoves, 0);
    EXPECT_TRUE(sounds.empty()) << "the eating sound is the board's";
    TUVPieceOfWorm& grown = *worm->PieceOfWormList[1];
    EXPECT_EQ(grown.pieceOfWorm, EnumPieceOfWorm::Body);
    EXPECT_EQ(grown.Object().Position(), (engine::Vector3{3 - 11, 21 - 5, 0})) << "placed without a tween";
    EXPECT_EQ(board.Get(4, 5), EnumObject::Worm);
    EXPECT_TRUE(worm->isMove);
    // Eating closes the lock like a step does, and it must be open again before the next move.
    driver.StepSeconds(0.12);
    EXPECT_FALSE(worm->isMove);

    // The longer worm walks on as one: every segment into the cell ahead.
    worm->Move(EnumInput::Up);
    EXPECT_EQ(Cells(), (CellList{{4, 4}, {4, 5}, {3, 5}, {2, 5}}));
    ExpectHistoryLeadsWithCells();
    EXPECT_EQ(worm->PieceOfWormList[1]->BodyPiece->currentBody, 1) << "right, then up: a left turn";
}

TEST_F(WormTest, PushingMovesTheHeadIntoTheRockBeforeTheBodyFollows) {
    Build({"WWWR.", "EEEEE"}, {1, 5});
    // No frame passes between this reading and the push, so an equal number proves that the rock
    // is told within the call to Move.
    const std::uint64_t frame = driver.Frames();
    worm->Move(EnumInput::Right);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].input, EnumInput::Right);
    EXPECT_EQ(pushes[0].head, (Coordinates{4, 5})) << "the head is in the rock's cell";
    EXPECT_EQ(pushes[0].second, (Coordinates{2, 5})) << "the body has not moved yet";
    EXPECT_EQ(pushes[0].frame, frame) << "rock and worm start in the same frame";
    EXPECT_EQ(Cells(), (CellList{{4, 5}, {3, 5}, {2, 5}}));
    // The history grows by one entry, as in a plain step, although the head moves ahead of the
    // others.
    EXPECT_EQ(worm->CoordinateList, (CellList{{4, 5}, {3, 5}, {2, 5}, {1, 5}}));
    EXPECT_EQ(endMoves, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Move"}));
    EXPECT_EQ(board.Get(5, 5), EnumObject::Rock);
    // Locked like any step.
    worm->Move(EnumInput::Right);
    EXPECT_EQ(pushes.size(), 1u);
}

TEST_F(WormTest, StepsAreRefusedWhileLocked) {
    Build({"WWWRA.", "EEEEEE"}, {1, 5});
    // The three kinds of step are called directly, without Move and its questions, so each of them
    // has to respect the lock by itself.
    worm->isMove = true;
    worm->MoveFunction(EnumInput::Right);
    worm->EatAppleAndSpawnNewPiece(EnumInput::Right);
    worm->MoveRock(EnumInput::Right);
    EXPECT_EQ(Cells(), (CellList{{3, 5}, {2, 5}, {1, 5}}));
    EXPECT_EQ(worm->CoordinateList.size(), 3u);
    // None of these counts can be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(endMoves + eats + int(pushes.size()) + int(sounds.size()), 0);
}

TEST_F(WormTest, TheHeadFaceIsChosenForItsNewCellAsTheStepBegins) {
    // A worm standing upright; its head (3,7) steps left next to earth.
    Build({"...W",
           "...W",
           ".E.W",
           "EEEE"},
          {0, 5});
    TUVWormHeadPiece& head = *worm->PieceOfWormList[0]->HeadPiece;
    worm->Move(EnumInput::Left);
    // No frame has passed yet, so the face is already switched within the call to Move. Exactly
    // one of the three modes may be active.
    EXPECT_TRUE(head.BlockMode->ActiveSelf());
    EXPECT_FALSE(head.NormalMode->ActiveSelf());
    EXPECT_FALSE(head.SeeAppleMode->ActiveSelf());
    driver.StepSeconds(0.2);
    // A fall leaves the face alone.
    const int checks = faceChecks;
    worm->Fall();
    EXPECT_EQ(faceChecks, checks);
}

TEST_F(WormTest, BodySegmentsBendAsTheWormTurns) {
    Build(kFloor, kFloorOrigin);
    TUVWormBodyPiece& body = *worm->PieceOfWormList[1]->BodyPiece;
    // 0 is the straight piece, 1 a left turn and 2 a right turn, seen in the direction from tail
    // to head.
    EXPECT_EQ(body.currentBody, 0);
    worm->Move(EnumInput::Up);  // the body, now at (9,21), goes on right then up
    EXPECT_EQ(body.currentBody, 1);
    EXPECT_FLOAT_EQ(worm->PieceOfWormList[1]->Object().Child(0)->LocalEulerZ(), 90.0f);
    driver.StepSeconds(0.15);
    worm->Move(EnumInput::Up);
    // The head is now at (9, 19) with the body at (9, 20) and the tail at (9, 21), all in one
    // column, so the bend is gone.
    EXPECT_EQ(body.currentBody, 0);
    driver.StepSeconds(0.15);
    // The body moves up to (9, 19) while the head goes to (10, 19) and the tail to (9, 20).
    worm->Move(EnumInput::Right);  // up, then right: a right turn
    EXPECT_EQ(body.currentBody, 2);
}
