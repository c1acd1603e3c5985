#pragma once
// A headless game scene for board and controller tests, and boards drawn as
// text: rows of the board alphabet ('.' None, 'W' Worm, 'A' Apple, 'E' Earth,
// 'R' Rock, 'G' Gate, 'T' Thorn), the first row at board row `top`, the first
// character at column 0.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/GameScene.h"
#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/TUVWorm.h"
#include "platform/Log.h"
#include "platform/Settings.h"

inline ObjectsMatrixMap DrawBoard(const std::vector<std::string>& rows, int top = 18) {
    std::string text(std::size_t(top), '\n');
    for (const auto& row : rows) text += row + "\n";
    BoardText board;
    std::vector<std::string> errors;
    if (!ParseBoardText(text, "picture", board, errors)) ADD_FAILURE() << errors.front();
    return board.Matrix;
}

inline std::vector<EnumInput> Moves(const std::string& letters) {
    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    if (!ParseMoves(letters, moves, errors)) ADD_FAILURE() << errors.front();
    return moves;
}

// One row of the board as text, for readable comparisons.
inline std::string Row(const ObjectsMatrixMap& board, int y) {
    std::string row;
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x) row += BoardCharacter(board.Get(x, y));
    return row;
}

inline void PrintTo(const Coordinates& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }
inline void PrintTo(EnumWormStatus s, std::ostream* os) { *os << WormStatusName(s); }
inline void PrintTo(PlayOutcome o, std::ostream* os) { *os << PlayOutcomeName(o); }

// A fresh scene per test, a memory-only settings store and an empty log.
class GameSession : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::SetCurrent(&settings);
        engine::Log::Clear();
        game = std::make_unique<HeadlessGame>();
        ASSERT_TRUE(game->Ok());
    }
    void TearDown() override {
        game.reset();
        engine::Settings::SetCurrent(nullptr);
    }

    // Loads a drawn board and insists that it started.
    void Load(const std::vector<std::string>& rows, int top = 18) {
        ASSERT_TRUE(game->LoadBoard(DrawBoard(rows, top)));
    }
    TUVWorm& Worm() { return *game->Worm(); }
    TUVMapMatrixControl& Board() { return *game->Board(); }
    TUVGameController& Controller() { return *game->Controller(); }
    const ObjectsMatrixMap& Matrix() { return game->Matrix(); }

    engine::Settings settings;
    std::unique_ptr<HeadlessGame> game;
};
