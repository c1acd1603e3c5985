#pragma once
// The board text of the level tool and of the level files under content/.
//
//   ; title: Down the well
//   ; notes: the rock must go first
//   ; notes: then the apple
//   ......................
//   ...WW...A.G...........
//   ..EEEEEEEEEE..........
//
// Rows: every line that does not start with ';' is a board row, in order: the
// first such line is row y = 0, the next y = 1, and so on. Lines starting with ';'
// are comments and are skipped wherever they stand, so a header of comments (or a
// comment between rows) shifts nothing. Empty lines are rows (all None), except
// empty lines at the very end of the file, which are ignored. A line break is
// "\n" or "\r\n".
// Columns: character j of a row is column x = j: '.' None, 'W' Worm, 'A' Apple,
// 'E' Earth, 'R' Rock, 'G' Gate, 'T' Thorn. Any other character (a space too) is
// an error. Shorter rows, and rows missing at the end, are None.
// Size: more than 45 rows or a row longer than 22 characters is an error. A
// board file is at most kMaxBoardFileBytes long; a longer one is not read.
// Header: comment lines before the first row may carry "; title: TEXT" (once) and
// "; notes: TEXT" (any number, joined by line breaks). Other comments are free.
//
// Errors are "FILE:LINE:COLUMN: message", LINE and COLUMN counted from 1 in the
// file itself, comments included.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GridModel.h"

// A board read from text.
struct BoardText {
    std::string FileName;  // as given for messages
    std::string Title;     // "; title:" or empty
    std::string Notes;     // the "; notes:" lines, joined by '\n', or empty
    ObjectsMatrixMap Matrix;
    // The line of the file (from 1) that holds row y, or 0 when the file has no
    // such row (or the board was not read from a file).
    std::array<int, ObjectsMatrixMap::Height> RowLines{};

    // "FILE:LINE:COLUMN: " for the cell (x, y), pointing at its character. For a
    // row without a line, LINE is y + 1, the line it has in FormatBoardText.
    std::string Where(int x, int y) const;
};

// The character of a kind ('.', 'W', 'A', 'E', 'R', 'G', 'T'), '?' for a value outside the enumeration.
char BoardCharacter(EnumObject kind);

// The most a board file may hold: 45 rows of 22 cells and room for plenty of comments.
inline constexpr std::size_t kMaxBoardFileBytes = 64 * 1024;

// Parses board text. `fileName` names it in messages. Every problem is appended
// to `errors` as one line; true when there was none. `out` holds what could be
// read either way (a bad character reads None).
bool ParseBoardText(std::string_view text, const std::string& fileName, BoardText& out,
                    std::vector<std::string>& errors);
// The text of a board file, or nothing with one error saying why: "FILE: cannot
// read the file (no such file)", "FILE: is a folder, not a board file", a file
// over kMaxBoardFileBytes (a device that never ends too), or the system's reason.
std::optional<std::string> ReadBoardFile(const std::filesystem::path& file, std::vector<std::string>& errors);
// Reads (as ReadBoardFile) and parses a file.
bool LoadBoardFile(const std::filesystem::path& file, BoardText& out, std::vector<std::string>& errors);

// The board as 45 lines of 22 characters, each ended by '\n'.
std::string FormatBoardText(const ObjectsMatrixMap& matrix);
// A level file: the title and notes lines (when not empty), then the board.
std::string FormatBoardFile(const BoardText& board);

// Parses a moves string of 'U', 'D', 'L', 'R' (any length, empty too). Each other
// character is an error naming it and its position (from 1); `out` then holds
// the moves that could be read and false is answered.
bool ParseMoves(std::string_view moves, std::vector<EnumInput>& out, std::vector<std::string>& errors);
// The moves as 'U', 'D', 'L', 'R'; an input that is not a direction is written '?'.
std::string FormatMoves(const std::vector<EnumInput>& moves);
