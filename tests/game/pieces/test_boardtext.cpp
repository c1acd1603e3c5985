/*
 * Checks the text form of a board and the letters of a move list. Board text goes through
 * ParseBoardText into a BoardText, whose matrix, headers and row lines are compared, and
 * FormatBoardText or FormatBoardFile turns it back into text. LoadBoardFile is tried on paths,
 * some of which hold no board. The parsers return false on a problem and write messages to the
 * caller's vector, so both the result and the exact wording are pinned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "game/pieces/BoardText.h"
#include "support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

// Puts end after the last line too, as FormatBoardText does, so the two texts can be compared
// directly.
std::string Join(const Lines& lines, const char* end = "\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

TEST(BoardText, CommentsAreNoRowsAndRowsKeepTheirFileLines) {
    const std::string text =
        "; title:   Down the well  \n"       // line 1
        ";notes: rock first\n"              // line 2
        "; a plain comment\n"               // line 3
        "; notes: then the apple\n"         // line 4
        "W.....................\n"          // line 5: row 0
        "\n"                                // line 6: row 1, empty
        "; between rows\n"                  // line 7
        "; title: not a header any more\n"  // line 8
        "..AERG\n"                          // line 9: row 2
        ".T\r\n"                            // line 10: row 3 (CRLF)
        "\n\n";                             // trailing empty lines: no rows
    BoardText board;
    std::vector<std::string> errors;
    // The streamed errors.front() is evaluated only if the assertion fails, so a good parse never
    // asks an empty vector for its front.
    ASSERT_TRUE(ParseBoardText(text, "well.txt", board, errors)) << errors.front();
    EXPECT_EQ(board.Title, "Down the well");
    EXPECT_EQ(board.Notes, "rock first\nthen the apple");

    ObjectsMatrixMap expected;
    expected.Set(0, 0, EnumObject::Worm);
    expected.Set(2, 2, EnumObject::Apple);
    expected.Set(3, 2, EnumObject::Earth);
    expected.Set(4, 2, EnumObject::Rock);
    expected.Set(5, 2, EnumObject::Gate);
    expected.Set(1, 3, EnumObject::Thorn);
    EXPECT_TRUE(board.Matrix == expected) << FormatBoardText(board.Matrix);

    EXPECT_EQ((std::vector<int>{board.RowLines[0], board.RowLines[1], board.RowLines[2], board.RowLines[3],
                                board.RowLines[4]}),
              (std::vector<int>{5, 6, 9, 10, 0}));
    EXPECT_EQ(board.Where(5, 2), "well.txt:9:6: ");
    EXPECT_EQ(board.Where(3, 20), "well.txt:21:4: ");  // no line: as FormatBoardText would write it
}

TEST(BoardText, AFullBoardFitsAndFormatsBackTheSame) {
    Lines lines(45, std::string(22, '.'));
    lines[0] = "WAERGT................";
    lines[44] = ".....................T";
    lines[20][21] = 'E';
    BoardText board;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseBoardText(Join(lines), "full.txt", board, errors)) << errors.front();
    EXPECT_EQ(FormatBoardText(board.Matrix), Join(lines));

    board.Title = "Full";
    board.Notes = "one\ntwo";
    const std::string file = FormatBoardFile(board);
    EXPECT_EQ(file.substr(0, 63), "; title: Full\n; notes: one\n; notes: two\nWAERGT................\n");
    BoardText again;
    ASSERT_TRUE(ParseBoardText(file, "again.txt", again, errors));
    EXPECT_TRUE(again.Matrix == board.Matrix);
    EXPECT_EQ(again.Title, "Full");
    EXPECT_EQ(again.Notes, "one\ntwo");
    EXPECT_EQ(again.RowLines[0], 4);
}

struct ErrorCase {
    // Ends up in the name of the generated test, so gtest needs it unique in the suite and made of
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::vector<std::string> errors;
};

// Failure messages name the case.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class BoardTextErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BoardTextErrors, ReportEveryProblemWithItsLineAndColumn) {
    const ErrorCase& c = GetParam();
    BoardText board;
    // An entry is already there to show that ParseBoardText appends its messages and keeps what
    // the vector held.
    std::vector<std::string> errors = {"earlier"};
    EXPECT_FALSE(ParseBoardText(c.text, "b.txt", board, errors));
    std::vector<std::string> expected = {"earlier"};
    expected.insert(expected.end(), c.errors.begin(), c.errors.end());
    EXPECT_EQ(errors, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardTextErrors,
    ::testing::Values(
        ErrorCase{"UnknownLetterAfterAHeader", "; title: x\n; notes: y\n....\n..Wx.\n",
                  {"b.txt:4:4: unknown character 'x'; a board uses . W A E R G T"}},
        ErrorCase{"SpaceAndTab", "W W\n.\t.\n",
                  {"b.txt:1:2: unknown character ' '; a board uses . W A E R G T",
                   "b.txt:2:2: unknown character \\x09; a board uses . W A E R G T"}},
        // A two-byte character is one column: the 'q' after it is column 2.
        ErrorCase{"NonAsciiCountsAsOneColumn", "\xC3\xA9q\n",
                  {"b.txt:1:1: unknown character \\xC3\\xA9; a board uses . W A E R G T",
                   "b.txt:1:2: unknown character 'q'; a board uses . W A E R G T"}},
        ErrorCase{"LowerCaseIsNotAKind", "w\n", {"b.txt:1:1: unknown character 'w'; a board uses . W A E R G T"}},
        ErrorCase{"IndentedCommentIsARow", " ;\n",
                  {"b.txt:1:1: unknown character ' '; a board uses . W A E R G T",
                   "b.txt:1:2: unknown character ';'; a board uses . W A E R G T"}},
        ErrorCase{"RowTooLong", "; c\n" + std::string(23, '.') + "\n" + std::string(22, '.') + "x..\n",
                  {"b.txt:2:23: row 0 is 23 characters long; a board has 22 columns",
                   "b.txt:3:23: row 1 is 25 characters long; a board has 22 columns"}},
        // 46 rows after two comment lines: the 46th row is line 48, reported once.
        ErrorCase{"TooManyRows", "; a\n; b\n" + Join(Lines(47, "..")),
                  {"b.txt:48:1: more than 45 board rows: this line would be row 45"}},
        // An empty line inside the board is a row, even when the rows after it are comments.
        ErrorCase{"EmptyLineBeforeTheEndCounts", Join(Lines(45, "..")) + "\n; the end\n",
                  {"b.txt:46:1: more than 45 board rows: this line would be row 45"}},
        ErrorCase{"SecondTitle", "; title: one\n; title: two\n..\n",
                  {"b.txt:2:1: a second title (the first is on line 1)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardText, AFileThatIsNoBoardIsOneErrorSayingWhy) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    {
        // A gigabyte with no line break (sparse: it costs no disk).
        std::ofstream(dir / "huge.txt").put('.');
        // The unnamed stream above closes at the end of its statement, so the one byte is written
        // before the file grows to 2^30 bytes.
        std::filesystem::resize_file(dir / "huge.txt", std::uintmax_t(1) << 30);
    }
    const std::string tooLarge =
        "is larger than the limit of 64 KiB; a board file holds at most 45 rows of 22 cells and its comments";
    // /dev/zero has no end and no useful file size, so its case needs the limit to hold for the
    // bytes read as well.
    const struct {
        std::filesystem::path file;
        std::string error;
    } cases[] = {
        {dir / "absent.txt", (dir / "absent.txt").string() + ": cannot read the file (no such file)"},
        {dir / "folder", (dir / "folder").string() + ": is a folder, not a board file"},
        {dir / "huge.txt", (dir / "huge.txt").string() + ": " + tooLarge},
        {"/dev/zero", "/dev/zero: " + tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        BoardText board;
        std::vector<std::string> errors;
        EXPECT_FALSE(LoadBoardFile(c.file, board, errors));
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        // The name is kept even when loading fails.
        EXPECT_EQ(board.FileName, c.file.string());
    }

    std::vector<std::string> errors;
    BoardText board;
    testing_support::WriteFile(dir / "present.txt", ";\n.W\n");
    ASSERT_TRUE(LoadBoardFile(dir / "present.txt", board, errors));
    EXPECT_EQ(board.Matrix.Get(1, 0), EnumObject::Worm);
    EXPECT_EQ(board.Where(1, 0), (dir / "present.txt").string() + ":2:2: ");
}

TEST(BoardText, ALongLineIsRefusedFromItsLengthBeforeItIsTakenApart) {
    // A megabyte on one line: one error from the length, and the rows after it still count.
    const std::string text = std::string(1 << 20, 'E') + "\n.W\n";
    BoardText board;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseBoardText(text, "b.txt", board, errors));
    // A row this long is measured in bytes and reported at column 1, where a row of 23 cells is
    // measured in characters and reported at column 23. Row 0 stays empty, yet row 1 is still
    // filled in although the parse fails.
    EXPECT_EQ(errors, std::vector<std::string>{"b.txt:1:1: row 0 is 1048576 bytes long; a board has 22 columns"});
    EXPECT_EQ(board.Matrix.Get(0, 0), EnumObject::None);
    EXPECT_EQ(board.Matrix.Get(1, 1), EnumObject::Worm);
}

struct MovesCase {
    const char* text;
    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
};

// Failure messages name the case.
void PrintTo(const MovesCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Moves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(Moves, ReadLettersAndNameEachBadOneWithItsPosition) {
    const MovesCase& c = GetParam();
    // ParseMoves replaces what this vector holds: Full must be gone even after the empty text.
    std::vector<EnumInput> moves = {EnumInput::Full};
    std::vector<std::string> errors;
    EXPECT_EQ(ParseMoves(c.text, moves, errors), c.errors.empty());
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(errors, c.errors);
    // A text with bad letters cannot come back the same, since they are dropped: "RRUl" leaves
    // only RRU.
    if (c.errors.empty()) {
        EXPECT_EQ(FormatMoves(moves), c.text);
    }
}

// Positions count characters from one, not bytes: in the last case the two-byte character is
// position 2, U is 3 and the space is 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Moves,
    ::testing::Values(
        MovesCase{"UDLR", {EnumInput::Up, EnumInput::Down, EnumInput::Left, EnumInput::Right}, {}},
        MovesCase{"", {}, {}},
        MovesCase{"RRUl", {EnumInput::Right, EnumInput::Right, EnumInput::Up},
                  {"moves: 'l' at position 4 is not a move (U, D, L, R)"}},
        MovesCase{"X\xC3\xA9U ", {EnumInput::Up},
                  {"moves: 'X' at position 1 is not a move (U, D, L, R)",
                   "moves: \\xC3\\xA9 at position 2 is not a move (U, D, L, R)",
                   "moves: ' ' at position 4 is not a move (U, D, L, R)"}}));

}  // namespace
