// What holds the worm and the rocks up, the death test, and the head's face.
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
using Face = EnumHeadWormStatus;

// The piece is one cell at (10, 20) and y grows downward, so (10, 21) is the cell that must carry
// it. Apple, earth and rock hold up both kinds, an empty cell and a thorn hold up neither, and the
// worm's body and the gate hold up a rock but let the worm through.
TEST(FallStatus, WhatTheCellBelowHoldsUp) {
    struct Case {
        O below;
        bool holdsWorm;
        bool holdsRock;
    };
    const Case cases[] = {
        {O::None, false, false}, {O::Worm, false, true}, {O::Apple, true, true},   {O::Earth, true, true},
        {O::Rock, true, true},   {O::Gate, false, true}, {O::Thorn, false, false},
    };
    const std::vector<Coordinates> piece = {{10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.below));
        ObjectsMatrixMap objects;
        objects.Set(10, 21, c.below);
        // The table says "holds" while the functions answer "falls", hence the negation: a gate
        // has holdsWorm false, so _CheckFallStatus must return true for it.
        EXPECT_EQ(TUVRules::_CheckFallStatus({piece, O::Worm}, objects), !c.holdsWorm);
        EXPECT_EQ(TUVRules::_CheckFallStatusRock({piece, O::Rock}, objects), !c.holdsRock);
        // CheckRulesRock has to agree with _CheckFallStatusRock, giving Fall where that returns
        // true and None otherwise.
        EXPECT_EQ(TUVRules::CheckRulesRock({piece, O::Rock}, objects), c.holdsRock ? S::None : S::Fall);
    }
}

// The same function gets the same cell and the same board twice, so only the kind carried by the
// piece list can change the answer. Without that distinction a worm could hang in the air on its
// own segments.
TEST(FallStatus, WormOnlyHoldsUpAPieceOfKindRock) {
    ObjectsMatrixMap objects;
    objects.Set(10, 21, O::Worm);
    const std::vector<Coordinates> piece = {{10, 20}};
    EXPECT_FALSE(TUVRules::_CheckFallStatus({piece, O::Rock}, objects));
    EXPECT_TRUE(TUVRules::_CheckFallStatus({piece, O::Worm}, objects));
}

TEST(FallStatus, TheWormFallsAsOnePiece) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Coordinates origin;
        bool falls;
    };
    // The origin is the cell of the picture's top left character, so "012" at {8, 18} fills (8,
    // 18) to (10, 18) and the second string is row 19. One supported segment holds the whole worm.
    // The last two rows fix where the fall-out band starts: a segment in row 42 may rest on row
    // 43, but a segment in row 43 gets no support from earth in row 44.
    const Case cases[] = {
        {"earth under the tail alone", {"012", "..E"}, {8, 18}, false},
        {"earth under the middle alone", {"012", ".E."}, {8, 18}, false},
        {"nothing under any segment", {"012", "..."}, {8, 18}, true},
        {"only a thorn under the head", {"012", "T.."}, {8, 18}, true},
        {"only a gate under a segment", {"012", ".G."}, {8, 18}, true},
        {"an apple under the head", {"012", "A.."}, {8, 18}, false},
        {"standing on its own body in the air", {"0", "1", "2", "."}, {8, 18}, true},
        {"row 42 resting on a rock in row 43", {"01", ".R"}, {8, 42}, false},
        {"only support is under a segment in the fall-out band", {"01", ".2", ".E"}, {8, 42}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture, c.origin);
        EXPECT_EQ(TUVRules::_CheckFallStatus(board.Worm(), board.objects), c.falls);
    }
}

TEST(FallStatus, Rocks) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Coordinates origin;
        bool falls;
    };
    // The segment's own row decides here too. A rock in row 42 rests on earth in row 43, while a
    // rock in row 43 falls although there is earth right under it.
    const Case cases[] = {
        {"on the worm", {"r.", "01"}, {8, 18}, false},
        {"after the worm has moved away", {"r..", ".01"}, {8, 18}, true},
        {"on the gate", {"r", "G"}, {8, 18}, false},
        {"on another rock", {"r", "R"}, {8, 18}, false},
        {"on a thorn", {"r", "T"}, {8, 18}, true},
        {"row 42 on earth in row 43", {"r", "E"}, {8, 42}, false},
        {"in the fall-out band, on earth", {"r", "E"}, {8, 43}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture, c.origin);
        // A picture that did not yield exactly one rock would put the wrong question to the rules,
        // so the test stops here instead of reporting a misleading answer.
        ASSERT_EQ(board.rock.size(), 1u);
        EXPECT_EQ(TUVRules::_CheckFallStatusRock(board.Rock(), board.objects), c.falls);
        EXPECT_EQ(TUVRules::CheckRulesRock(board.Rock(), board.objects), c.falls ? S::Fall : S::None);
    }
}

TEST(DeadStatus, ThornAndFallOutBand) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Coordinates origin;
        In input;
        bool dead;
        bool logsHere;
    };
    // There are two separate ways to die. A thorn kills only with input None, and only through the
    // first segment above the band: in {"b", "0"} at row 42 the head is already in row 43, so
    // segment 1 on its thorn counts. A worm wholly in the band is dead whatever the input, and so
    // is an empty list.
    const Case cases[] = {
        {"head on a thorn, input None", {"a1"}, {8, 18}, In::None, true, true},
        {"head on a thorn, input Left", {"a1"}, {8, 18}, In::Left, false, false},
        {"head on a thorn, input Full", {"a1"}, {8, 18}, In::Full, false, false},
        {"a later segment on a thorn", {"0b"}, {8, 18}, In::None, false, false},
        {"head in the band, next segment on a thorn", {"b", "0"}, {8, 42}, In::None, true, true},
        {"head in the band, next segment in the air", {"1", "0"}, {8, 42}, In::None, false, false},
        {"everything in the band, input Left", {"10", ".2"}, {8, 43}, In::Left, true, false},
        {"everything in the band, input None", {"10", ".2"}, {8, 43}, In::None, true, false},
        {"no segments", {"."}, {8, 18}, In::None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture, c.origin);
        // The log is shared by all cases, so it is emptied right before the call to leave only the
        // lines of this one.
        engine::Log::Clear();
        EXPECT_EQ(TUVRules::_CheckDeadStatus(c.input, board.Worm(), board.objects), c.dead);
        std::vector<std::string> lines;
        for (const engine::LogEntry& e : engine::Log::Entries()) lines.push_back(e.text);
        // The returned flag is true for both kinds of death. The "Here" line is written for the
        // thorn alone, so comparing the log shows which of the two was found.
        EXPECT_EQ(lines, c.logsHere ? std::vector<std::string>{"Here"} : std::vector<std::string>{});
    }
}

TEST(HeadWormStatus, FaceOfTheHead) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Face face;
    };
    // An apple on any of the four sides wins over everything else. After that only rock or earth
    // to the left or right gives BlockForward; the same objects above or below leave the face
    // Normal, as do diagonals, thorns, gates and the worm's own body.
    const Case cases[] = {
        {"nothing around", {"...", ".0.", "..."}, Face::Normal},
        {"apple above", {".A.", ".0.", "..."}, Face::SeeApple},
        {"apple below", {"...", ".0.", ".A."}, Face::SeeApple},
        {"apple left", {"...", "A0.", "..."}, Face::SeeApple},
        {"apple right", {"...", ".0A", "..."}, Face::SeeApple},
        {"apple below beats earth right", {"...", ".0E", ".A."}, Face::SeeApple},
        {"apple above beats a rock left", {".A.", "R0.", "..."}, Face::SeeApple},
        {"rock left", {"...", "R0.", "..."}, Face::BlockForward},
        {"rock right", {"...", ".0R", "..."}, Face::BlockForward},
        {"earth left", {"...", "E0.", "..."}, Face::BlockForward},
        {"earth right", {"...", ".0E", "..."}, Face::BlockForward},
        {"earth above only", {".E.", ".0.", "..."}, Face::Normal},
        {"rock above only", {".R.", ".0.", "..."}, Face::Normal},
        {"rock below only", {"...", ".0.", ".R."}, Face::Normal},
        {"earth below only", {"...", ".0.", ".E."}, Face::Normal},
        {"thorn and gate at the sides", {"...", "T0G", "..."}, Face::Normal},
        {"its own body at the side", {"...", "10.", "..."}, Face::Normal},
        {"apple on a diagonal", {"A..", ".0.", "..."}, Face::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPicture board = Picture(c.picture);
        EXPECT_EQ(TUVRules::CheckHeadWormStatus(board.Worm(), board.objects), c.face);
    }
}

}  // namespace
