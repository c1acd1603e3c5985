/*
 * Maps the two enumerations to and from the names used in data files, and implements the resizable
 * cell grid with its conversions to and from the fixed-size board. Name lookups go through two
 * tables indexed by enumeration value, and an unknown name or value gets an answer instead of an
 * exception.
 */
#include "game/pieces/LevelData.h"

#include <array>

// ---- Enumeration names ----

namespace {
// The position in each table is the enumerator's numeric value, so a new or reordered enumerator
// needs the same change here, or names silently shift.
constexpr std::array<std::string_view, 7> kObjectNames = {"None", "Worm", "Apple", "Earth", "Rock", "Gate", "Thorn"};
constexpr std::array<std::string_view, 6> kInputNames = {"None", "Up", "Down", "Left", "Right", "Full"};

}  // namespace

std::string_view EnumObjectName(EnumObject value) {
    // A negative value becomes a huge size_t, so the single upper bound check covers both ends.
    const auto i = std::size_t(value);
    return i < kObjectNames.size() ? kObjectNames[i] : "?";
}

std::optional<EnumObject> EnumObjectFromName(std::string_view name) {
    for (std::size_t i = 0; i < kObjectNames.size(); ++i)
        if (kObjectNames[i] == name) return EnumObject(i);
    return std::nullopt;
}

std::string_view EnumInputName(EnumInput value) {
    const auto i = std::size_t(value);
    return i < kInputNames.size() ? kInputNames[i] : "?";
}

std::optional<EnumInput> EnumInputFromName(std::string_view name) {
    for (std::size_t i = 0; i < kInputNames.size(); ++i)
        if (kInputNames[i] == name) return EnumInput(i);
    return std::nullopt;
}

// ---- EnumObjectGrid ----

EnumObjectGrid::EnumObjectGrid(int width, int height)
    : _width(width > 0 ? width : 0),
      _height(height > 0 ? height : 0),
      _cells(std::size_t(_width) * std::size_t(_height), EnumObject::None) {}

bool EnumObjectGrid::Set(int x, int y, EnumObject value) {
    if (!Contains(x, y)) return false;
    _cells[Index(x, y)] = value;
    return true;
}

EnumObjectGrid EnumObjectGrid::FromBoard(const ObjectsMatrixMap& board) {
    EnumObjectGrid grid(ObjectsMatrixMap::Width, ObjectsMatrixMap::Height);
    for (int x = 0; x < grid._width; ++x)
        for (int y = 0; y < grid._height; ++y) grid.Set(x, y, board.Get(x, y));
    return grid;
}

ObjectsMatrixMap EnumObjectGrid::ToBoard() const {
    ObjectsMatrixMap board;
    // The loops follow the grid's size, not the board's: a 22 x 17 grid fills rows 0 to 16 and
    // leaves the rest as the new board had them.
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y) board.Set(x, y, Get(x, y));
    return board;
}

