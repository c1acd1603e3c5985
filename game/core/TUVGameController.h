#pragma once
// The game controller: runs the play of a level. It loads a level by number
// from the level store, builds the board matrix from the level's object list,
// fits the camera to it and hands the matrix to board control. It passes board
// control's rule questions on to the rule engine, and turns board control's win
// and loss into its own OnWinGame and OnLoseGame for the gameplay screen.
//
// Level progress lives in the settings store: "UnlockLevel" + n (0 locked, 1
// unlocked, 2 completed) and "FirstPlay" (the rule engine's one-time unlock).
#include <cstdint>
#include <functional>
#include <vector>

#include "game/core/GridModel.h"
#include "game/pieces/LevelData.h"
#include "platform/Component.h"
#include "platform/Handle.h"

class TUVRules;
class TUVMapMatrixControl;
namespace engine {
enum class AppState;
}

class TUVGameController : public engine::Component {
public:
    // The one controller, set when it is created.
    static inline TUVGameController* Instance = nullptr;

    // 0-based number of the level last loaded (an index into the level store).
    int CurrentLevel = 0;
    // Set by the scene.
    engine::Handle<TUVRules> Rules;
    engine::Handle<TUVMapMatrixControl> MapMatrixControl;
    // The stored levels (the scene names the resource; read-only here).
    TUVMapMatrixStoreSystem MapMatrixStoreSystem;
    // Raised when the level is won / lost. The gameplay screen sets them.
    std::function<void()> OnWinGame;
    std::function<void()> OnLoseGame;

    ~TUVGameController() override;

    // Clears the board, makes `index` the current level, wires board control,
    // then builds and starts the stored level. A number outside the store is
    // logged as an error and leaves the board empty.
    void LoadGame(int index);
    // LoadGame(CurrentLevel + 1) / LoadGame(CurrentLevel).
    void NextGame();
    void ReplayGame();
    // Clears the board, nothing else.
    void Clear();
    // Logs "Winnn" / "Loseee", then raises OnWinGame / OnLoseGame (when set).
    void WinGame();
    void LoseGame();

    // The rule callbacks of board control, answered by the rule engine.
    EnumWormStatus CheckRules(EnumInput input, TUVPieceListView pieceOfWorms, const ObjectsMatrixMap& objectsMatrix);
    EnumWormStatus CheckRulesRock(TUVPieceListView pieceOfWorms, const ObjectsMatrixMap& objectsMatrix);
    EnumHeadWormStatus CheckHeadWormStatus(TUVPieceListView pieceOfWorms, const ObjectsMatrixMap& objectsMatrix);

    // Stores "UnlockLevel" + n = 1 for every stored level, in ascending order.
    void UnlockAllLevels();

    // A new board holding the records (a later record for a cell wins), after
    // fitting the camera to the smallest and largest cell they name. A record
    // outside the board is logged and left out.
    ObjectsMatrixMap CloneMatrix(const std::vector<TUVObjectMapInfo>& ObjectInfoList);
    // The corners CloneMatrix passes to the camera: starting from (100, 100) and
    // (0, 0), each coordinate lowers the minimum, or else raises the maximum.
    static void LevelCorners(const std::vector<TUVObjectMapInfo>& ObjectInfoList, Coordinates& minCoordinates,
                             Coordinates& maxCoordinates);

    // Plays a board that is not in the store (the level tool, tests): the same
    // as LoadGame, with the board's cells in place of a stored level, and
    // CurrentLevel left as it is. False when the level could not be started.
    bool LoadBoard(const ObjectsMatrixMap& board);

    // The mobile ads service's application-state notification: logs "App State
    // is " + the state, and on Foreground shows the app-open ad if one is there.
    void OnAppStateChanged(engine::AppState state);

protected:
    void Awake() override;
    // The ad services start (TUVGameControllerAds.cpp): the banner, the mobile
    // ads service, the first app-open ad, the application-state notifications.
    void Start() override;
    void OnDestroy() override;

private:
    void WireMapMatrixControl();
    bool StartLevel(const std::vector<TUVObjectMapInfo>& records, const std::string& what);
    std::uint64_t _appStateSubscription = 0;
};
