/*
 * Starts levels, either by number from the store or from a board handed in, and links board
 * control to the rules and to the gameplay screen. Both ways in clear the old level, wire board
 * control's callbacks and then go through StartLevel, which builds a matrix from records and
 * passes it to LoadMap. During play, control comes back through those callbacks: rule questions
 * are passed on to TUVRules, while a win or loss first stops the worm in board control and then
 * reaches the screen's own callback.
 */
#include "game/core/TUVGameController.h"

#include <string>

#include "game/core/TUVMapMatrixControl.h"
#include "game/core/TUVRules.h"
#include "game/pieces/TUVCamera.h"
#include "platform/Log.h"
#include "platform/Settings.h"

TUVGameController::~TUVGameController() {
    // The pointer is cleared only while it still names this object, so destroying an older
    // controller does not unregister one that awoke after it.
    if (Instance == this) Instance = nullptr;
}

void TUVGameController::Awake() { Instance = this; }

// ---- Levels --------------------------------------------------------------------

void TUVGameController::LoadGame(int index) {
    TUVMapMatrixControl* board = MapMatrixControl.Get();
    if (!board) {
        engine::Log::Error("TUVGameController: no board control (MapMatrixControl) is set; level " +
                           std::to_string(index) + " is not loaded");
        return;
    }
    // Clearing comes before the range test, so a rejected number still ends the running level.
    board->ResetGame();
    // Set before the range test as well: with 3 stored levels, NextGame from level 2 asks for 3,
    // logs the error and leaves CurrentLevel at 3.
    CurrentLevel = index;
    WireMapMatrixControl();

    const auto& levels = MapMatrixStoreSystem.MapMatrixInfoList;
    // With 3 stored levels, 0 to 2 pass; an empty store rejects every number.
    if (index < 0 || std::size_t(index) >= levels.size()) {
        engine::Log::Error("TUVGameController: level " + std::to_string(index) +
                           " is out of range; the level store holds " + std::to_string(levels.size()) +
                           " level(s)");
        return;
    }
    StartLevel(levels[std::size_t(index)].ObjectInfoList, "level " + std::to_string(index));
}

bool TUVGameController::LoadBoard(const ObjectsMatrixMap& board) {
    TUVMapMatrixControl* control = MapMatrixControl.Get();
    if (!control) {
        engine::Log::Error("TUVGameController: no board control (MapMatrixControl) is set; the board is not loaded");
        return false;
    }
    // The reset empties board control's own matrix before `board` is read below, so the caller
    // must pass a separate matrix, not a reference to that one.
    control->ResetGame();
    WireMapMatrixControl();
    MapData data;
    data.MapMatrix = EnumObjectGrid::FromBoard(board);
    return StartLevel(TUVMapMatrixLevelSystem::GetObjectInfoList(data), "the board");
}

bool TUVGameController::StartLevel(const std::vector<TUVObjectMapInfo>& records, const std::string& what) {
    // CloneMatrix also moves the camera, so the view is fitted before the pieces are spawned, even
    // if LoadMap then refuses the level.
    ObjectsMatrixMap matrix = CloneMatrix(records);
    TUVMapMatrixControl* board = MapMatrixControl.Get();
    if (board && board->LoadMap(matrix)) return true;
    // LoadMap logs its own reason; this line adds which level or board it was about.
    engine::Log::Error("TUVGameController: " + what + " could not be started");
    return false;
}

void TUVGameController::NextGame() { LoadGame(CurrentLevel + 1); }

void TUVGameController::ReplayGame() { LoadGame(CurrentLevel); }

// CurrentLevel and the callbacks stay as they are, so ReplayGame can bring the same level back.
void TUVGameController::Clear() {
    if (TUVMapMatrixControl* board = MapMatrixControl.Get()) board->ResetGame();
}

void TUVGameController::WireMapMatrixControl() {
    TUVMapMatrixControl* board = MapMatrixControl.Get();
    if (!board) return;
    // The callbacks hold handles rather than raw pointers and test them on every call, so one that
    // outlives its target does nothing or answers None. Wiring again on the next load replaces the
    // callbacks and does not add to them.
    engine::Handle<TUVGameController> self(this);
    engine::Handle<TUVMapMatrixControl> control(board);
    // WormWin has to run first: the receiver behind WinGame may clear the board or load another
    // level, and the stop would then hit the new level's worm. The loss below keeps the same
    // order.
    board->OnWinGame = [self, control] {
        if (control) control->WormWin();
        if (self) self->WinGame();
    };
    board->OnLoseGame = [self, control] {
        if (control) control->WormLose();
        if (self) self->LoseGame();
    };
    board->OnCheckWormStatus = [self](TUVPieceListView list, const ObjectsMatrixMap& matrix) {
        return self ? self->CheckHeadWormStatus(list, matrix) : EnumHeadWormStatus::None;
    };
    board->OnCheckRules = [self](EnumInput input, TUVPieceListView list, const ObjectsMatrixMap& matrix) {
        return self ? self->CheckRules(input, list, matrix) : EnumWormStatus::None;
    };
    board->OnCheckRulesRock = [self](TUVPieceListView list, const ObjectsMatrixMap& matrix) {
        return self ? self->CheckRulesRock(list, matrix) : EnumWormStatus::None;
    };
}

// ---- Win and loss --------------------------------------------------------------

void TUVGameController::WinGame() {
    engine::Log::Info("Winnn");
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (OnWinGame) OnWinGame();
}

void TUVGameController::LoseGame() {
    engine::Log::Info("Loseee");
    if (OnLoseGame) OnLoseGame();
}

// ---- Rules ---------------------------------------------------------------------

// The rule engine's questions are static: they need the scene's rule engine for
// nothing but its creation step.
EnumWormStatus TUVGameController::CheckRules(EnumInput input, TUVPieceListView pieceOfWorms,
                                             const ObjectsMatrixMap& objectsMatrix) {
    return TUVRules::CheckRules(input, pieceOfWorms, objectsMatrix);
}

EnumWormStatus TUVGameController::CheckRulesRock(TUVPieceListView pieceOfWorms, const ObjectsMatrixMap& objectsMatrix) {
    return TUVRules::CheckRulesRock(pieceOfWorms, objectsMatrix);
}

EnumHeadWormStatus TUVGameController::CheckHeadWormStatus(TUVPieceListView pieceOfWorms,
                                                          const ObjectsMatrixMap& objectsMatrix) {
    return TUVRules::CheckHeadWormStatus(pieceOfWorms, objectsMatrix);
}

// ---- Progress ------------------------------------------------------------------

void TUVGameController::UnlockAllLevels() {
    engine::Settings& settings = engine::Settings::Current();
    const std::size_t count = MapMatrixStoreSystem.MapMatrixInfoList.size();
    for (std::size_t n = 0; n < count; ++n) settings.SetInt("UnlockLevel" + std::to_string(n), 1);
}

// ---- Building the matrix -------------------------------------------------------

void TUVGameController::LevelCorners(const std::vector<TUVObjectMapInfo>& ObjectInfoList,
                                     Coordinates& minCoordinates, Coordinates& maxCoordinates) {
    // Worked example: records (5, 7), (3, 9), (8, 2) give minimum (5, 7) after the first, then
    // minimum x 3 and maximum y 9, then maximum x 8 and minimum y 2, ending at (3, 2) and (8, 9).
    // With no usable record the starting values come back unchanged.
    minCoordinates = Coordinates(100, 100);
    maxCoordinates = Coordinates(0, 0);
    for (const TUVObjectMapInfo& info : ObjectInfoList) {
        // Records off the board must not stretch the camera's view.
        if (!ObjectsMatrixMap::Contains(info.x, info.y)) continue;
        // A record that lowers a minimum is not tested against the maximum.
        if (info.x < minCoordinates.x)
            minCoordinates.x = info.x;
        else if (info.x > maxCoordinates.x)
            maxCoordinates.x = info.x;
        if (info.y < minCoordinates.y)
            minCoordinates.y = info.y;
        else if (info.y > maxCoordinates.y)
            maxCoordinates.y = info.y;
    }
}

ObjectsMatrixMap TUVGameController::CloneMatrix(const std::vector<TUVObjectMapInfo>& ObjectInfoList) {
    Coordinates minCoordinates, maxCoordinates;
    LevelCorners(ObjectInfoList, minCoordinates, maxCoordinates);
    ObjectsMatrixMap matrix;
    for (std::size_t i = 0; i < ObjectInfoList.size(); ++i) {
        const TUVObjectMapInfo& info = ObjectInfoList[i];
        if (!matrix.Set(info.x, info.y, info.Object))
            engine::Log::Error("TUVGameController: record " + std::to_string(i) + " (" +
                               std::string(EnumObjectName(info.Object)) + " at " + std::to_string(info.x) + ", " +
                               std::to_string(info.y) + ") is outside the board and left out");
    }
    // The camera is optional; without one the matrix is built all the same.
    if (TUVCamera* camera = TUVCamera::Instance) camera->SetCamera(minCoordinates, maxCoordinates);
    return matrix;
}
