/*
 * Works out which columns and rows of a level the camera shows whole, and reports the pieces that
 * fall outside them. ViewOf frames the level's own width, so the zoom follows its leftmost and
 * rightmost corners while the rows shown stay centred on row 21. CheckCamera takes that view and
 * tests the board's cells against it, adding its findings to the caller's list.
 */
#include "app/level/LevelPack.h"

#include <algorithm>
#include <cmath>

#include "game/core/CameraFraming.h"
#include "game/core/TUVGameController.h"

namespace level_pack {
namespace {

using O = EnumObject;

}  // namespace

CameraView ViewOf(const ObjectsMatrixMap& board, int screenWidth, int screenHeight) {
    MapData data;
    data.MapMatrix = EnumObjectGrid::FromBoard(board);
    Coordinates min, max;
    TUVGameController::LevelCorners(TUVMapMatrixLevelSystem::GetObjectInfoList(data), min, max);
    // As TUVCamera::SetCamera places it, in world units (a cell is one unit, row 21 at height 0).
    const CameraFraming frame = FrameColumns(min.x, max.x, screenWidth);
    const float centre = frame.centreX;
    CameraView view;
    view.orthographicSize = frame.orthographicSize;
    const float halfHeight = view.orthographicSize;
    const float halfWidth = halfHeight * float(screenWidth) / float(screenHeight);
    // A cell reaches half a unit to either side of its centre and counts only when shown whole:
    // with a half of 10, an offset of 9 fits (9.5) and one of 10 does not (10.5).
    auto inView = [](float offset, float half) { return std::fabs(offset) + 0.5f <= half; };
    // Starting past the end and at -1 leaves the range empty when no column fits, so that every
    // piece then counts as out of view.
    view.firstColumn = ObjectsMatrixMap::Width;
    view.lastColumn = -1;
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
        if (!inView(float(x - 11) - centre, halfWidth)) continue;
        view.firstColumn = std::min(view.firstColumn, x);
        view.lastColumn = x;
    }
    view.firstRow = ObjectsMatrixMap::Height;
    view.lastRow = -1;
    for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
        if (!inView(float(21 - y), halfHeight)) continue;
        view.firstRow = std::min(view.firstRow, y);
        view.lastRow = y;
    }
    return view;
}

bool CheckCamera(const BoardText& board, std::vector<std::string>& problems) {
    const ObjectsMatrixMap& matrix = board.Matrix;
    bool any = false;
    for (int x = 0; x < ObjectsMatrixMap::Width && !any; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height && !any; ++y) any = matrix.Get(x, y) != O::None;
    // An empty board has nothing to be out of view, and leaves before ViewOf asks for the corners
    // of a level without objects.
    if (!any) return true;
    const CameraView view = ViewOf(matrix);
    bool ok = true;
    for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
            const EnumObject kind = matrix.Get(x, y);
            if (kind == O::None) continue;
            if (x >= view.firstColumn && x <= view.lastColumn && y >= view.firstRow && y <= view.lastRow) continue;
            problems.push_back(board.Where(x, y) + std::string(EnumObjectName(kind)) + " at " + CellText({x, y}) +
                               " is out of view: on a " + std::to_string(kScreenWidth) + " x " +
                               std::to_string(kScreenHeight) + " screen the camera frames columns " +
                               std::to_string(view.firstColumn) + " to " + std::to_string(view.lastColumn) +
                               " and shows rows " + std::to_string(view.firstRow) + " to " +
                               std::to_string(view.lastRow) + " of this level; widen the level or move it");
            ok = false;
            break;  // one problem per row
        }
    }
    return ok;
}

}  // namespace level_pack
