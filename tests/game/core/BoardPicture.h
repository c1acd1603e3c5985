#pragma once
// Boards for rule tests, drawn as short text pictures placed on an otherwise
// empty 22 x 45 board with their top-left character at `origin`:
//   .  None      W  Worm (a worm cell outside the piece list)
//   A  Apple     E  Earth     R  Rock     G  Gate     T  Thorn
//   0-9  worm segment i, head first, on a Worm cell
//   a-j  worm segment 0-9 standing on a Thorn cell (the board update leaves it reading Thorn)
//   r    the rock under test, on a Rock cell
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GridModel.h"

struct BoardPicture {
    ObjectsMatrixMap objects;
    std::vector<Coordinates> worm;  // the segments, head first
    std::vector<Coordinates> rock;  // the rock under test alone, when drawn

    TUVPieceListView Worm() const { return {worm, EnumObject::Worm}; }
    TUVPieceListView Rock() const { return {rock, EnumObject::Rock}; }
};

inline BoardPicture Picture(const std::vector<std::string>& lines, Coordinates origin = {8, 18}) {
    BoardPicture board;
    std::vector<Coordinates> segments(10, Coordinates{-100, -100});
    std::size_t count = 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        for (std::size_t col = 0; col < lines[row].size(); ++col) {
            const char c = lines[row][col];
            const Coordinates cell{origin.x + int(col), origin.y + int(row)};
            EnumObject content = EnumObject::None;
            switch (c) {
                case '.':
                    break;
                case 'W':
                    content = EnumObject::Worm;
                    break;
                case 'A':
                    content = EnumObject::Apple;
                    break;
                case 'E':
                    content = EnumObject::Earth;
                    break;
                case 'R':
                    content = EnumObject::Rock;
                    break;
                case 'G':
                    content = EnumObject::Gate;
                    break;
                case 'T':
                    content = EnumObject::Thorn;
                    break;
                case 'r':
                    content = EnumObject::Rock;
                    board.rock.push_back(cell);
                    break;
                default:
                    if (c >= '0' && c <= '9') {
                        content = EnumObject::Worm;
                        segments[std::size_t(c - '0')] = cell;
                    } else if (c >= 'a' && c <= 'j') {
                        content = EnumObject::Thorn;
                        segments[std::size_t(c - 'a')] = cell;
                    } else {
                        ADD_FAILURE() << "unknown picture character '" << c << "'";
                        continue;
                    }
                    ++count;
            }
            if (!board.objects.Set(cell, content)) ADD_FAILURE() << "picture runs off the board";
        }
    }
    segments.resize(count);
    for (const Coordinates& s : segments) {
        if (s == Coordinates{-100, -100})
            ADD_FAILURE() << "worm segments are not numbered 0 to " << count - 1;
    }
    board.worm = segments;
    return board;
}

// Readable names in failure messages.
inline const char* Name(EnumObject v) {
    static const char* names[] = {"None", "Worm", "Apple", "Earth", "Rock", "Gate", "Thorn"};
    return unsigned(v) < 7 ? names[int(v)] : "?";
}
inline void PrintTo(EnumObject v, std::ostream* os) {
    *os << Name(v);
}
inline void PrintTo(EnumWormStatus v, std::ostream* os) {
    static const char* names[] = {"None", "EatApple", "MoveRock", "Fall", "Dead", "Move", "Win"};
    *os << (unsigned(v) < 7 ? names[int(v)] : "?");
}
inline void PrintTo(EnumInput v, std::ostream* os) {
    static const char* names[] = {"None", "Up", "Down", "Left", "Right", "Full"};
    *os << (unsigned(v) < 6 ? names[int(v)] : "other");
}
inline void PrintTo(EnumHeadWormStatus v, std::ostream* os) {
    static const char* names[] = {"None", "Normal", "SeeApple", "BlockForward"};
    *os << (int(v) >= -1 && int(v) <= 2 ? names[int(v) + 1] : "?");
}
inline void PrintTo(const Coordinates& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}
