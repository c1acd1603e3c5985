/*
 * Turns level text into a board with its title and notes, and turns boards and move strings back
 * into text. Loading reads the whole file under a size limit, splits it into lines, cuts each row
 * into characters and looks each one up in a small alphabet whose index is the cell kind. Writing
 * indexes the same alphabet the other way, so both directions agree. Problems are appended to a
 * list owned by the caller and parsing carries on where it can, so one pass reports many mistakes.
 * A parser succeeds when it added nothing to that list.
 */
#include "game/pieces/BoardText.h"

#include <cstdio>

#include "platform/FileRead.h"

namespace {

// The index is the cell kind in both directions: 'R' stands at 4, so it reads as EnumObject(4) and
// that value is written as 'R'. A change in the order of the enumeration must be made here too.
constexpr std::string_view kAlphabet = ".WAERGT";  // by EnumObject value
constexpr std::string_view kMoveLetters = "UDLR";
// Runs parallel to kMoveLetters: 'L' is found at index 2, and kMoveInputs[2] is Left. Both must
// keep the same order and length.
constexpr EnumInput kMoveInputs[] = {EnumInput::Up, EnumInput::Down, EnumInput::Left, EnumInput::Right};
// A row holds 22 characters of at most 4 bytes each; a longer line is refused
// from its length alone, before it is taken apart.
constexpr std::size_t kMaxRowBytes = std::size_t(ObjectsMatrixMap::Width) * 4;

// A character as a message shows it: 'x' when printable, otherwise \xNN for each byte.
std::string Shown(std::string_view bytes) {
    if (bytes.size() == 1 && bytes[0] >= 0x20 && bytes[0] < 0x7f) return std::string("'") + bytes[0] + "'";
    std::string shown;
    // Taken as unsigned char so that a byte from 0x80 up prints as two digits, not as a
    // sign-extended number.
    for (unsigned char c : bytes) {
        // Holds the backslash, the x, two hex digits and the closing zero.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(c));
        shown += hex;
    }
    return shown;
}

// The characters of a line, a UTF-8 sequence counting as one, so that columns
// and positions in messages are those an editor shows.
std::vector<std::string_view> Characters(std::string_view line) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        // A lead byte takes all continuation bytes (0x80 to 0xBF) after it, so the two bytes C3 A9
        // make one character. A stray continuation byte stands alone, and since n is at least 1
        // the loop moves on even through malformed text.
        if (static_cast<unsigned char>(line[i]) >= 0xC0)
            while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
        characters.push_back(line.substr(i, n));
        i += n;
    }
    return characters;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string Position(const std::string& file, int line, int column) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// The lines of the text without their line breaks; the break after the last line
// and empty lines at the very end make no line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Must come before the prefix is removed: npos + 1 wraps to 0, which would remove nothing
        // and repeat the last line forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

char BoardCharacter(EnumObject kind) {
    const auto i = std::size_t(kind);
    return i < kAlphabet.size() ? kAlphabet[i] : '?';
}

std::string BoardText::Where(int x, int y) const {
    const int line = y >= 0 && y < ObjectsMatrixMap::Height && RowLines[std::size_t(y)] > 0
                         ? RowLines[std::size_t(y)]
                         : y + 1;
    return Position(FileName, line, x + 1);
}

bool ParseBoardText(std::string_view text, const std::string& fileName, BoardText& out,
                    std::vector<std::string>& errors) {
    // The list may already hold messages from earlier files, so success is judged by growth, not
    // by emptiness.
    const std::size_t errorsBefore = errors.size();
    out = BoardText{};
    out.FileName = fileName;
    int row = 0;
    int titleLine = 0;
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const int lineNumber = int(i) + 1;

        // Only a ';' in the first column makes a comment; with a space before it the line is a
        // board row and the space is reported.
        if (!line.empty() && line.front() == ';') {
            if (row > 0) continue;  // header fields stand before the board
            const std::string_view body = TrimLeft(line.substr(1));
            if (body.starts_with("title:")) {
                if (titleLine > 0) {
                    errors.push_back(Position(fileName, lineNumber, 1) + "a second title (the first is on line " +
                                     std::to_string(titleLine) + ")");
                    continue;
                }
                // The line is remembered instead of testing Title for text, so an empty first
                // title still makes a later one a duplicate.
                titleLine = lineNumber;
                out.Title = Trim(body.substr(6));
            } else if (body.starts_with("notes:")) {
                if (!out.Notes.empty()) out.Notes += '\n';
                out.Notes += Trim(body.substr(6));
            }
            continue;
        }

        if (row >= ObjectsMatrixMap::Height) {
            errors.push_back(Position(fileName, lineNumber, 1) + "more than " +
                             std::to_string(ObjectsMatrixMap::Height) + " board rows: this line would be row " +
                             std::to_string(row));
            break;  // one message for the whole overflow
        }
        // Recorded before the length checks, so Where also finds a row that is refused below.
        out.RowLines[std::size_t(row)] = lineNumber;
        if (line.size() > kMaxRowBytes) {
            errors.push_back(Position(fileName, lineNumber, 1) + "row " + std::to_string(row) + " is " +
                             std::to_string(line.size()) + " bytes long; a board has " +
                             std::to_string(ObjectsMatrixMap::Width) + " columns");
            // A refused row still takes its place, so the rows after it keep their y.
            ++row;
            continue;
        }
        const std::vector<std::string_view> characters = Characters(line);
        for (std::size_t x = 0; x < characters.size(); ++x) {
            const int column = int(x) + 1;
            // The first 22 cells are already stored by now; the excess is reported once, at column
            // 23.
            if (x >= std::size_t(ObjectsMatrixMap::Width)) {
                errors.push_back(Position(fileName, lineNumber, column) + "row " + std::to_string(row) + " is " +
                                 std::to_string(characters.size()) + " characters long; a board has " +
                                 std::to_string(ObjectsMatrixMap::Width) + " columns");
                break;
            }
            const std::string_view c = characters[x];
            // A character of several bytes can match nothing in the alphabet, so it goes straight
            // to the error.
            const std::size_t kind = c.size() == 1 ? kAlphabet.find(c[0]) : std::string_view::npos;
            if (kind == std::string_view::npos)
                errors.push_back(Position(fileName, lineNumber, column) + "unknown character " + Shown(c) +
                                 "; a board uses . W A E R G T");
            else
                out.Matrix.Set(int(x), row, EnumObject(kind));
        }
        ++row;
    }
    return errors.size() == errorsBefore;
}

std::optional<std::string> ReadBoardFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    engine::FileRead read = engine::ReadFileLimited(file, kMaxBoardFileBytes);
    switch (read.status) {
        case engine::FileReadStatus::Ok:
            // The text is a member of a local, which a plain return would copy; the move hands its
            // buffer over.
            return std::move(read.text);
        case engine::FileReadStatus::Missing:
            errors.push_back(file.string() + ": cannot read the file (" + read.error + ")");
            break;
        case engine::FileReadStatus::NotAFile:
            errors.push_back(file.string() + ": is a folder, not a board file");
            break;
        case engine::FileReadStatus::TooLarge:
            errors.push_back(file.string() + ": " + read.error + "; a board file holds at most " +
                             std::to_string(ObjectsMatrixMap::Height) + " rows of " +
                             std::to_string(ObjectsMatrixMap::Width) + " cells and its comments");
            break;
        case engine::FileReadStatus::Failed:
            errors.push_back(file.string() + ": " + read.error);
            break;
    }
    return std::nullopt;
}

bool LoadBoardFile(const std::filesystem::path& file, BoardText& out, std::vector<std::string>& errors) {
    const auto text = ReadBoardFile(file, errors);
    if (!text) {
        // Replaces whatever board the caller passed in, so a failed load leaves no old cells
        // behind, while messages can still name the file.
        out = BoardText{};
        out.FileName = file.string();
        return false;
    }
    return ParseBoardText(*text, file.string(), out, errors);
}

std::string FormatBoardText(const ObjectsMatrixMap& matrix) {
    std::string text;
    // 23 characters for each of 45 rows, 1035 in all, including the line breaks.
    text.reserve(std::size_t(ObjectsMatrixMap::Width + 1) * ObjectsMatrixMap::Height);
    for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x) text += BoardCharacter(matrix.Get(x, y));
        text += '\n';
    }
    return text;
}

std::string FormatBoardFile(const BoardText& board) {
    std::string text;
    if (!board.Title.empty()) {
        // A line break left in the title would end the comment, and the rest would be read back as
        // a board row.
        std::string title = board.Title;  // a title is one line
        for (char& c : title)
            if (c == '\n' || c == '\r') c = ' ';
        text += "; title: " + title + "\n";
    }
    std::string_view notes = board.Notes;
    // Undoes the joining done by the parser: "a\nb" becomes two notes lines. Each line needs its
    // own prefix, or it would be read back as a row.
    while (!notes.empty()) {
        const std::size_t end = notes.find('\n');
        text += "; notes: " + std::string(notes.substr(0, end)) + "\n";
        if (end == std::string_view::npos) break;
        notes.remove_prefix(end + 1);
    }
    return text + FormatBoardText(board.Matrix);
}

bool ParseMoves(std::string_view moves, std::vector<EnumInput>& out, std::vector<std::string>& errors) {
    const std::size_t errorsBefore = errors.size();
    // The moves are replaced, whereas errors are added to those already there.
    out.clear();
    const std::vector<std::string_view> characters = Characters(moves);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string_view c = characters[i];
        const std::size_t at = c.size() == 1 ? kMoveLetters.find(c[0]) : std::string_view::npos;
        if (at == std::string_view::npos)
            errors.push_back("moves: " + Shown(c) + " at position " + std::to_string(i + 1) +
                             " is not a move (U, D, L, R)");
        else
            out.push_back(kMoveInputs[at]);
    }
    return errors.size() == errorsBefore;
}

std::string FormatMoves(const std::vector<EnumInput>& moves) {
    std::string text;
    for (EnumInput input : moves) {
        switch (input) {
            case EnumInput::Up: text += 'U'; break;
            case EnumInput::Down: text += 'D'; break;
            case EnumInput::Left: text += 'L'; break;
            case EnumInput::Right: text += 'R'; break;
            // ParseMoves refuses '?', so such a list does not read back.
            default: text += '?'; break;
        }
    }
    return text;
}
