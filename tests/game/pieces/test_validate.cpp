/*
 * Checks the validation of a level: each problem must carry the file name, line and column of its
 * cell, and a board without problems must return true. The parameterised test writes the rows of a
 * case under a title line, parses the text and compares the whole list of problems, so order and
 * wording count too. Two separate tests cover a board that was filled in code, and the warning for
 * a level without a gate, which does not make the board invalid.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/pieces/BoardValidate.h"

namespace {

struct ValidateCase {
    const char* name;
    // Board rows from row 0; the file puts one comment line above them, so row y
    // is on line y + 2.
    std::vector<std::string> rows;
    // The exact messages in the order they are reported; an empty list means that the board is
    // valid.
    std::vector<std::string> problems;
};

// Failure messages name the case.
void PrintTo(const ValidateCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class ValidateBoards : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateBoards, ReportEachProblemAtItsCell) {
    const ValidateCase& c = GetParam();
    std::string text = "; title: case\n";
    for (const auto& row : c.rows) text += row + "\n";
    BoardText board;
    std::vector<std::string> errors;
    // Parsing has to succeed, because the cases are about the contents of a board and not about
    // its syntax. The error is read only on failure, when the list has an entry.
    ASSERT_TRUE(ParseBoardText(text, "v.txt", board, errors)) << errors.front();

    std::vector<std::string> problems;
    // The return value and the list must agree: true exactly when no problem is expected.
    EXPECT_EQ(ValidateBoard(board, problems), c.problems.empty());
    EXPECT_EQ(problems, c.problems);
}

const std::string kRim =
    "is on the board's rim; pieces belong in columns 1 to 20 and rows 1 to 43";

// Puts one earth cell on each side of the rim, and one each on the last allowed column and row.
// The worm at (1, 4) and (2, 4) rests on earth, so no other rule adds a problem. The report runs
// column by column, which is why (0, 3) and (3, 44) come before (4, 0) and (21, 4).
std::vector<std::string> RimBoard() {
    std::vector<std::string> rows(45, "");
    rows[0] = "....E";                    // row 0
    rows[3] = "E";                        // column 0
    rows[4] = ".WW..................E";   // column 21; the worm lies on earth
    rows[5] = ".EEE................E";    // column 20 is fine
    rows[43] = "....E";                   // row 43 is fine
    rows[44] = "...E";                    // row 44
    return rows;
}

// Positions count from one and skip the title line: the second hook segment at (4, 4) is reported
// at 6:5. With no worm cell to point at, the report falls on the first cell, 2:1. Each gate after
// the first gets its own entry that also names the first. A worm in the air is reported at its
// head, (4, 2), hence 4:5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateBoards,
    ::testing::Values(
        ValidateCase{"Playable", {"", "", "...WW....A....G", "..EEEEEEEEEEEEEE"}, {}},
        ValidateCase{"OneWormCell",
                     {"", "", "...W", "..EEE"},
                     {"v.txt:4:4: the board has one Worm cell; a worm needs at least two"}},
        ValidateCase{"NoWorm", {"", "", "", "..EEE"}, {"v.txt:2:1: the board has no Worm cell; a worm needs at least two"}},
        // The head (5,3) sorts (4,4) behind it, diagonally: not a chain.
        ValidateCase{"HookDoesNotChain",
                     {"", "", "", "....WW", "....W", "....W", "....E"},
                     {"v.txt:6:5: the worm's cells do not sort into a chain: the head is (5, 3) (greatest x, then "
                      "greatest y), and segment 1 at (4, 4) does not touch segment 0 at (5, 3)"}},
        // Two pieces of worm: the sort strings (1,2) in before (2,2), and the break is there.
        ValidateCase{"TwoWorms",
                     {"", "", ".WW...WW", ".EEEEEEE"},
                     {"v.txt:4:2: the worm's cells do not sort into a chain: the head is (7, 2) (greatest x, then "
                      "greatest y), and segment 2 at (1, 2) does not touch segment 1 at (6, 2)"}},
        ValidateCase{"ThreeGates",
                     {"", "", ".WW..G...G..G", ".EEEEEEEEEEEE"},
                     {"v.txt:4:10: a second Gate at (9, 2) (the first is at (5, 2)); a level has at most one",
                      "v.txt:4:13: a second Gate at (12, 2) (the first is at (5, 2)); a level has at most one"}},
        ValidateCase{"Rim", RimBoard(),
                     {"v.txt:5:1: Earth at (0, 3) " + kRim, "v.txt:46:4: Earth at (3, 44) " + kRim,
                      "v.txt:2:5: Earth at (4, 0) " + kRim, "v.txt:6:22: Earth at (21, 4) " + kRim}},
        ValidateCase{"WormInTheAir",
                     {"", "", "...WW", "", "..EEE"},
                     {"v.txt:4:5: the worm has nothing under it when the level loads; it could neither move nor fall"}},
        // One segment on a rock holds the whole worm, and a rock on the worm is held.
        ValidateCase{"HeldByOneSegment", {"", "...R", "...WWW", ".....R", ".....E"}, {}},
        ValidateCase{"RockInTheAir",
                     {"", "", ".WW.....R", ".EE"},
                     {"v.txt:4:9: the Rock at (8, 2) has nothing under it when the level loads; it would hang "
                      "there until the worm's first step"}},
        ValidateCase{"ThornHoldsNoRock",
                     {"", "", ".WW.....R", ".EE.....T", "........E"},
                     {"v.txt:4:9: the Rock at (8, 2) has nothing under it when the level loads; it would hang "
                      "there until the worm's first step"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValidateBoard, ABoardNotReadFromAFilePointsAtItsFormattedLines) {
    BoardText board;
    board.FileName = "level 3";
    board.Matrix.Set(5, 9, EnumObject::Worm);
    board.Matrix.Set(5, 10, EnumObject::Earth);
    std::vector<std::string> problems;
    EXPECT_FALSE(ValidateBoard(board, problems));
    EXPECT_EQ(problems, std::vector<std::string>{"level 3:10:6: the board has one Worm cell; a worm needs at least two"});
}

TEST(ValidateBoard, ABoardWithoutAGateIsSoundButWarnedAboutAsOneThatCannotBeWon) {
    const struct {
        // The leading line break leaves row 0 empty and puts the worm in row 1, off the rim.
        const char* text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"\n.WW\n.EE\n", {"v.txt: warning: the board has no Gate (G); it cannot be won"}},
        {"\n.WW.G\n.EEEE\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BoardText board;
        std::vector<std::string> problems;
        ASSERT_TRUE(ParseBoardText(c.text, "v.txt", board, problems));
        EXPECT_TRUE(ValidateBoard(board, problems)) << problems.front();
        // Warnings are asked for separately and carry no line or column, since a gate that is
        // absent has no cell.
        EXPECT_EQ(BoardWarnings(board), c.warnings);
    }
}

}  // namespace
