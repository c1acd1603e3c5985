/*
 * Reads level files from disk into boards and gathers a numbered folder of them into a pack.
 * LoadPack first sorts the file names by number, checks that they run from 0 without a gap, then
 * hands each path to LoadLevelFile, which parses the text and, when the header carries the legacy
 * marker, moves the smaller layout into the full board. Problems go to the caller's error list,
 * and LoadPack carries on after a bad name or board so that one run can show several.
 */
#include "app/level/LevelPack.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

namespace level_pack {
namespace {

constexpr int kLegacyRows = 17;
constexpr int kLegacyShift = 14;  // a legacy layout's row 0 becomes board row 14

// Looks for the marker in the leading lines that start with ';'. A blank line ends that header
// too, so a marker below one is not found. Trailing spaces and a carriage return are cut first
// because the match must be exact.
bool IsLegacy(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.starts_with(';')) return false;  // the header ends at the first row
        if (line == kLegacyMarker) return true;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

bool LoadLevelFile(const std::filesystem::path& file, BoardText& out, std::vector<std::string>& errors) {
    const std::optional<std::string> read = ReadBoardFile(file, errors);
    if (!read) return false;
    const std::string& text = *read;
    if (!ParseBoardText(text, file.string(), out, errors)) return false;
    if (!IsLegacy(text)) return true;

    // A legacy layout: 22 x 17, widened as the authoring component widens it.
    for (int y = kLegacyRows; y < ObjectsMatrixMap::Height; ++y) {
        // A line number of 0 marks a row the file did not give, so any other number from row 17 on
        // means the layout is too tall.
        if (out.RowLines[std::size_t(y)] == 0) continue;
        errors.push_back(file.string() + ":" + std::to_string(out.RowLines[std::size_t(y)]) +
                         ":1: a legacy 22x17 layout has at most 17 rows; this is row " + std::to_string(y + 1));
        return false;
    }
    TUVMapMatrixLevelSystem system;
    MapData& layout = system.MapDatas.emplace_back();
    layout.MapMatrix = EnumObjectGrid(ObjectsMatrixMap::Width, kLegacyRows);
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < kLegacyRows; ++y) layout.MapMatrix.Set(x, y, out.Matrix.Get(x, y));
    if (!system.ExtendMapData()) {
        errors.push_back(file.string() + ": the legacy layout could not be widened");
        return false;
    }
    out.Matrix = layout.MapMatrix.ToBoard();
    // The line numbers move with their rows, so each row keeps the file line it came from: row 0
    // goes to 14 and row 16 to 30, and the rows around them get 0.
    std::array<int, ObjectsMatrixMap::Height> lines{};
    for (int y = 0; y < kLegacyRows; ++y) lines[std::size_t(y + kLegacyShift)] = out.RowLines[std::size_t(y)];
    out.RowLines = lines;
    return true;
}

bool LoadPack(const std::filesystem::path& folder, std::vector<PackFile>& out, std::vector<std::string>& errors) {
    out.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        errors.push_back(folder.string() + ": not a folder of level files");
        return false;
    }
    std::map<int, std::filesystem::path> byIndex;
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".txt")) continue;
        const std::string_view stem(name.data(), name.size() - 4);
        // Names such as 12.txt or notes.txt are passed over without an error.
        if (stem.size() < 3 || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int index = 0;
        const auto [end, parse] = std::from_chars(stem.data(), stem.data() + stem.size(), index);
        if (parse != std::errc() || end != stem.data() + stem.size()) {
            errors.push_back(entry.path().string() + ": the level number is too large");
            ok = false;
            continue;
        }
        // Different names can give one number: 001.txt and 0001.txt are both level 1.
        if (const auto known = byIndex.find(index); known != byIndex.end()) {
            errors.push_back(entry.path().string() + ": level " + std::to_string(index) + " already has the file " +
                             known->second.string());
            ok = false;
            continue;
        }
        byIndex[index] = entry.path();
    }
    if (error) {
        errors.push_back(folder.string() + ": " + error.message());
        return false;
    }
    if (byIndex.empty()) {
        errors.push_back(folder.string() + ": no level files (000.txt, 001.txt, ...)");
        return false;
    }
    // The map is in number order, so the first mismatch is the gap: with 0, 1 and 3 the missing
    // file is 002.txt.
    int expected = 0;
    for (const auto& [index, path] : byIndex) {
        if (index != expected) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.txt", expected);
            errors.push_back(folder.string() + ": level " + std::to_string(expected) + " has no file (" + name +
                             "); the levels must be numbered from 0 without a gap");
            ok = false;
            break;
        }
        ++expected;
    }
    for (const auto& [index, path] : byIndex) {
        // The entry is kept even when its board fails to load, so out can hold unusable boards
        // when the result is false.
        PackFile& file = out.emplace_back();
        file.index = index;
        file.path = path;
        if (!LoadLevelFile(path, file.board, errors)) ok = false;
    }
    return ok;
}

}  // namespace level_pack
