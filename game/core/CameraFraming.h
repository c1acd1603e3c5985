#pragma once
// Where the game's camera stands for a level and how much it shows: centred on
// the outer columns of the level's pieces, at the height of row 21, with half
// the view's height the columns' span plus 7 cells, scaled for screens
// narrower or wider than the 1080 pixels the levels are framed for. In world
// units: a cell is one unit, column 11 at x = 0 and row 21 at y = 0.
#include "game/core/GridModel.h"

struct CameraFraming {
    float centreX = 0.0f;
    float orthographicSize = 0.0f;  // half the view's height
};

constexpr CameraFraming FrameColumns(int minColumn, int maxColumn, int screenWidth) {
    const float left = float(minColumn - 11), right = float(maxColumn - 11);
    return {(left + right) * 0.5f, (right - left + 7.0f) * (1080.0f / float(screenWidth))};
}
