// What one input does to the worm: the decision order of CheckRules, the four
// move questions, and being boxed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardPicture.h"
#include "game/core/TUVRules.h"
#include "platform/Log.h"

namespace {

using O = EnumObject;
using In = EnumInput;
using S = EnumWormStatus;

// Used for boards where the answer must not depend on the input, such as a worm that is falling or
// boxed in.
const std::vector<In> kEveryInput = {In::None, In::Up, In::Down, In::Left, In::Right, In::Full};

// Returns all lines since the last Log::Clear, so a test has to clear the log right before the
// call it checks.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const engine::LogEntry& e : engine::Log::Entries()) lines.push_back(e.text);
    return lines;
}

// One board and the inputs to try on it, each of which must give the same status and the same log
// lines. The log is compared whole, so an empty list demands that nothing is written.
struct DecisionCase {
    const char* name;
    std::vector<std::string> picture;
    Coordinates origin;
    std::vector<In> inputs;
    S expected;
    std::vector<std::string> log;
};

// Each branch of the decision order, and the places where an earlier branch wins.
const DecisionCase kDecisionCases[] = {
    {"head on a thorn, in the after-move check",
     {"....", ".a1.", ".EE."},
     {8, 18},
     {In::None},
     S::Dead,
     {"Here", "DeadNor"}},
    {"head on a thorn and unsupported: death comes before falling",
     {"....", ".a1.", "...."},
     {8, 18},
     {In::None},
     S::Dead,
     {"Here", "DeadNor"}},
    {"head on a thorn, direction input: the thorn does not kill here",
     {"....", ".a1.", ".EE."},
     {8, 18},
     {In::Left},
     S::Move,
     {}},
    {"head in the fall-out band, next segment on a thorn",
     {"....", ".b..", ".0..", "...."},
     {8, 41},
     {In::None},
     S::Dead,
     {"Here", "DeadNor"}},
    {"only a later segment on a thorn", {".0b.", ".EE."}, {8, 18}, {In::None}, S::None, {}},
    {"whole worm in the fall-out band", {".10.", "..2."}, {8, 43}, kEveryInput, S::Dead, {"DeadNor"}},
    {"no segments at all", {"...."}, {8, 18}, kEveryInput, S::Dead, {"DeadNor"}},
    {"unsupported, open all round", {"....", ".10.", "...."}, {8, 18}, kEveryInput, S::Fall, {}},
    {"unsupported and boxed in by thorns: falling comes first",
     {".TT.", "T01.", ".TT."},
     {8, 18},
     kEveryInput,
     S::Fall,
     {}},
    {"boxed in by earth and its own body",
     {".E..", "E01.", ".EE."},
     {8, 18},
     kEveryInput,
     S::Dead,
     {"DeadByBlock"}},
    {"only open side is a thorn: boxed in",
     {".T..", "E01.", ".EE."},
     {8, 18},
     kEveryInput,
     S::Dead,
     {"DeadByBlock"}},
    {"rock with a thorn beyond and nothing else open: boxed in",
     {"..E..", ".10RT", ".EE.."},
     {8, 19},
     kEveryInput,
     S::Dead,
     {"DeadByBlock"}},
    {"rock with a thorn beyond and the top open: pushed",
     {".....", ".10RT", ".EE.."},
     {8, 19},
     {In::Right},
     S::MoveRock,
     {}},
    {"apple above a bent worm", {".A..", ".01.", ".EE."}, {8, 18}, {In::Up}, S::EatApple, {"Eat Apple"}},
    {"straight column whose only opening is an apple above",
     {"EAE", "E0E", "E1E", "E2E", "EEE"},
     {8, 18},
     kEveryInput,
     S::None,
     {}},
    {"the same column bent at the tail eats upward",
     {"EA..", "E0..", "E12.", "EEE."},
     {8, 18},
     {In::Up},
     S::EatApple,
     {"Eat Apple"}},
};

// Together the rows fix the order: death by thorn or fall-out band, then falling, then being boxed
// in, and last what the input itself does. An unsupported worm walled in by thorns therefore gets
// Fall and not Dead. The straight column under an apple gets None for every input, since the apple
// counts as an opening and keeps it from being boxed in, yet such a column cannot eat upward.
TEST(CheckRules, DecisionOrderAndLogLines) {
    for (const DecisionCase& c : kDecisionCases) {
        const BoardPicture board = Picture(c.picture, c.origin);
        for (In input : c.inputs) {
            SCOPED_TRACE(testing::Message() << c.name << ", input " << testing::PrintToString(input));
            engine::Log::Clear();
            EXPECT_EQ(TUVRules::CheckRules(input, board.Worm(), board.objects), c.expected);
            // Dead has more than one cause, and the status does not tell them apart. "DeadNor"
            // marks the thorn or the band and "DeadByBlock" a boxed-in worm.
            EXPECT_EQ(LogLines(), c.log);
        }
    }
}

// A worm that is supported, not boxed in and bent, with its head at (10, 20)
// and the cell ahead in `direction` and the one beyond it free to fill.
BoardPicture HeadFacing(In direction) {
    // Head (10, 20), body (9, 20) and (9, 21), earth at (9, 22). Column 10 stays free above and
    // below the head, and the support is under the tail, so filling cells in that column cannot
    // make the worm fall.
    if (direction == In::Up || direction == In::Down)
        return Picture({".....", ".....", ".10..", ".2...", ".E..."}, {8, 18});
    // Here the body goes down from the head to (10, 21) and then right to (11, 21), which leaves
    // row 20 free on both sides. Both pictures are bent because a straight column would refuse an
    // apple above.
    return Picture({".....", ".....", "..0..", "..12.", "..EE."}, {8, 18});
}

TEST(CheckRules, WhatOneDirectionDoes) {
    struct Case {
        const char* name;
        O ahead;
        O beyond;
        S result;      // for Up, Left and Right
        S resultDown;  // rocks are never pushed down
    };
    // Stepping onto a thorn is an ordinary Move. Death is reported only by the later check with
    // input None, when the head is already there. A rock moves only into an empty cell or onto a
    // thorn; anything else beyond it, even an apple or a gate, stops the push.
    const Case cases[] = {
        {"empty", O::None, O::None, S::Move, S::Move},
        {"gate", O::Gate, O::None, S::Move, S::Move},
        {"thorn", O::Thorn, O::None, S::Move, S::Move},
        {"apple", O::Apple, O::None, S::EatApple, S::EatApple},
        {"earth", O::Earth, O::None, S::None, S::None},
        {"worm", O::Worm, O::None, S::None, S::None},
        {"rock, empty beyond", O::Rock, O::None, S::MoveRock, S::None},
        {"rock, thorn beyond", O::Rock, O::Thorn, S::MoveRock, S::None},
        {"rock, earth beyond", O::Rock, O::Earth, S::None, S::None},
        {"rock, rock beyond", O::Rock, O::Rock, S::None, S::None},
        {"rock, apple beyond", O::Rock, O::Apple, S::None, S::None},
        {"rock, gate beyond", O::Rock, O::Gate, S::None, S::None},
        {"rock, worm beyond", O::Rock, O::Worm, S::None, S::None},
    };
    for (In direction : {In::Up, In::Down, In::Left, In::Right}) {
        const Coordinates step = DirectionOf(direction);
        const Coordinates head{10, 20};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(direction) << " into " << c.name);
            BoardPicture board = HeadFacing(direction);
            // The cells ahead and beyond are counted from this fixed position, so a picture with
            // its head elsewhere would fill the wrong cells.
            ASSERT_EQ(board.worm[0], head);
            board.objects.Set(head.x + step.x, head.y + step.y, c.ahead);
            // Two steps from the head is where a pushed rock would land: for Left, the rock stands
            // at (9, 20) and this cell is (8, 20).
            board.objects.Set(head.x + 2 * step.x, head.y + 2 * step.y, c.beyond);
            // The two columns differ only for a rock with an empty cell or a thorn beyond, where
            // Down gives None instead of MoveRock.
            const S expected = direction == In::Down ? c.resultDown : c.result;
            engine::Log::Clear();
            EXPECT_EQ(TUVRules::CheckRules(direction, board.Worm(), board.objects), expected);
            // Of the outcomes in this table only eating writes a line; moving, pushing and
            // refusing must leave the log empty.
            EXPECT_EQ(LogLines(), expected == S::EatApple ? std::vector<std::string>{"Eat Apple"}
                                                          : std::vector<std::string>{});
        }
    }
}

TEST(CheckRules, StepOffTheBoardIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Coordinates origin;
        In input;
    };
    // Each worm is supported and has an open side, so neither falling nor being boxed in can hide
    // the refusal. In the last row the head is in row 44, inside the band, but segment 3 at (10,
    // 42) rests on earth at (10, 43), which keeps the worm both alive and in place.
    const Case cases[] = {
        {"up from row 0", {"10.", "EE."}, {8, 0}, In::Up},
        {"left from column 0", {"...", "01.", "EE."}, {0, 18}, In::Left},
        {"right from column 21", {"...", ".10", ".EE"}, {19, 18}, In::Right},
        {"down from row 44", {"....", ".23.", ".1E.", ".0.."}, {8, 41}, In::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture, c.origin);
        EXPECT_EQ(TUVRules::CheckRules(c.input, board.Worm(), board.objects), S::None);
        // CheckRules gives a single answer, so each question is also asked directly to show that
        // all three refuse the step by themselves.
        EXPECT_FALSE(TUVRules::_CheckMoveStatus(c.input, board.Worm(), board.objects));
        EXPECT_FALSE(TUVRules::_CheckEatAppleStatus(c.input, board.Worm(), board.objects));
        EXPECT_FALSE(TUVRules::_CheckMoveRockStatus(c.input, board.Worm(), board.objects));
    }
}

TEST(CheckRules, InputsThatNameNoDirectionNeverMove) {
    // Up eats, Left pushes and Right moves on this board.
    const BoardPicture board = Picture({"..A..", ".R0..", "..12.", "..EE."}, {8, 18});
    // These three checks prove that the board offers something to eat, to push and to move into.
    // The None answers below are then due to the input and not to a blocked worm.
    ASSERT_EQ(TUVRules::CheckRules(In::Up, board.Worm(), board.objects), S::EatApple);
    ASSERT_EQ(TUVRules::CheckRules(In::Left, board.Worm(), board.objects), S::MoveRock);
    ASSERT_EQ(TUVRules::CheckRules(In::Right, board.Worm(), board.objects), S::Move);

    // The raw values 6 and -1 must be handled like None and Full, with no direction read into
    // them.
    for (In input : {In::None, In::Full, static_cast<In>(6), static_cast<In>(-1)}) {
        SCOPED_TRACE(testing::PrintToString(input));
        EXPECT_EQ(TUVRules::CheckRules(input, board.Worm(), board.objects), S::None);
        EXPECT_FALSE(TUVRules::_CheckEatAppleStatus(input, board.Worm(), board.objects));
        EXPECT_FALSE(TUVRules::_CheckMoveRockStatus(input, board.Worm(), board.objects));
        EXPECT_FALSE(TUVRules::_CheckMoveStatus(input, board.Worm(), board.objects));
    }
}

TEST(CheckEatApple, StraightColumnCannotEatUpward) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        In input;
        bool eats;
    };
    // The apple is always next to the head (segment 0).
    const Case cases[] = {
        {"straight column, apple above", {"A", "0", "1", "2"}, In::Up, false},
        {"one segment, apple above", {"A", "0"}, In::Up, false},
        {"column bent at the tail", {"A.", "0.", "1.", "23"}, In::Up, true},
        {"column bent at the neck", {"A.", "01", ".2"}, In::Up, true},
        {"straight column, head at the bottom, apple below", {"2", "1", "0", "A"}, In::Down, true},
        {"straight column, apple to the left", {"A0", ".1", ".2"}, In::Left, true},
        {"straight column, apple to the right", {"0A", "1.", "2."}, In::Right, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture);
        EXPECT_EQ(TUVRules::_CheckEatAppleStatus(c.input, board.Worm(), board.objects), c.eats);
    }
}

TEST(CheckBlockStatus, EachSideOfTheHead) {
    struct Case {
        const char* name;
        O side;
        O beyond;  // the cell past the side cell
        bool boxedUpLeftRight;
        bool boxedDown;
    };
    // A side counts as a way out if it is empty, a gate or an apple, or a rock with an empty cell
    // beyond, except below the head. This is stricter than what a move allows: the worm may step
    // onto a thorn or push a rock onto one, but neither saves it from being boxed in.
    const Case cases[] = {
        {"earth", O::Earth, O::None, true, true},
        {"worm", O::Worm, O::None, true, true},
        {"thorn", O::Thorn, O::None, true, true},
        {"empty", O::None, O::None, false, false},
        {"gate", O::Gate, O::None, false, false},
        {"apple", O::Apple, O::None, false, false},
        {"rock, empty beyond", O::Rock, O::None, false, true},
        {"rock, thorn beyond", O::Rock, O::Thorn, true, true},
        {"rock, earth beyond", O::Rock, O::Earth, true, true},
        {"rock, apple beyond", O::Rock, O::Apple, true, true},
        {"rock, gate beyond", O::Rock, O::Gate, true, true},
    };
    // A lone head at (10, 20) with earth on all four sides.
    const BoardPicture walled = Picture({".E.", "E0E", ".E."}, {9, 19});
    // The fully walled head must be boxed in to begin with, so that a false answer later can come
    // only from the one side that was changed.
    ASSERT_TRUE(TUVRules::_CheckBlockStatus(walled.Worm(), walled.objects));

    for (In side : {In::Up, In::Down, In::Left, In::Right}) {
        const Coordinates step = DirectionOf(side);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " " << testing::PrintToString(side));
            // Every case starts from its own copy of the walled board; otherwise a side opened by
            // one case would stay open for the next.
            BoardPicture board = walled;
            board.objects.Set(10 + step.x, 20 + step.y, c.side);
            board.objects.Set(10 + 2 * step.x, 20 + 2 * step.y, c.beyond);
            // The block test is asked directly and not through CheckRules, because a head with the
            // cell below it emptied hangs in the air and would be answered with Fall first.
            EXPECT_EQ(TUVRules::_CheckBlockStatus(board.Worm(), board.objects),
                      side == In::Down ? c.boxedDown : c.boxedUpLeftRight);
        }
    }
}

TEST(MovementRules, ReadsPastTheBoardEdgeSeeAWall) {
    // Head in column 0, earth above and below, its body to the right: the
    // missing column to the left walls it in.
    const BoardPicture leftEdge = Picture({"E..", "01.", "EE."}, {0, 18});
    EXPECT_TRUE(TUVRules::_CheckBlockStatus(leftEdge.Worm(), leftEdge.objects));
    // The earth at (0, 20) supports the head, so falling is ruled out, and with input None the
    // only thing left that can kill it is the closed left side, read as Earth at (-1, 19).
    EXPECT_EQ(TUVRules::CheckRules(In::None, leftEdge.Worm(), leftEdge.objects), S::Dead);

    // A rock against the edge cannot be pushed off the board.
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Coordinates origin;
        In push;
    };
    // The rock lies on the last cell before the edge, so the cell beyond it is outside the board:
    // (-1, 19), (22, 19) and (8, -1). Those read as Earth, which refuses the push just as earth on
    // the board would.
    const Case rocks[] = {
        {"rock in column 0", {"...", "R01", "EEE"}, {0, 18}, In::Left},
        {"rock in column 21", {"...", "10R", "EEE"}, {19, 18}, In::Right},
        {"rock in row 0", {"R.", "0.", "12", "EE"}, {8, 0}, In::Up},
    };
    for (const Case& c : rocks) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture, c.origin);
        EXPECT_FALSE(TUVRules::_CheckMoveRockStatus(c.push, board.Worm(), board.objects));
        // The answer is None and not Dead because each head still has an empty cell beside or
        // above it. Only the push is refused.
        EXPECT_EQ(TUVRules::CheckRules(c.push, board.Worm(), board.objects), S::None);
    }
}

}  // namespace
