#pragma once
// The game scene, described as data in content/Scenes/Game.json: the rule
// engine, the game controller, board control, the worm, the spawner, the
// camera and the sound player. This file registers every component type the
// scene and the piece templates name, copies the scene into an engine scene,
// and offers a headless session over it for tests and tools: load a board or a
// stored level, step at 60 frames per second, wait until the board is at rest,
// press a move as the gameplay screen's buttons do, and read the outcome, the
// worm and the board.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GridModel.h"
#include "platform/Handle.h"

namespace engine {
class Scene;
class GameObject;
class FixedStepDriver;
}  // namespace engine

class TUVGameController;
class TUVMapMatrixControl;
class TUVRules;
class TUVWorm;
class TUVCamera;

// Registers the engine's, the pieces', the worm's, the sound player's and the
// game scene's own component types with the template registry. Safe to call
// more than once.
void RegisterGameComponents();

// The scene's template resource.
inline constexpr const char* kGameSceneResource = "Scenes/Game";

// Copies the game scene into `scene` (registering the component types first).
// Returns its root, or nullptr after an error naming what is wrong.
engine::GameObject* InstantiateGameScene(engine::Scene& scene, const std::string& resource = kGameSceneResource);

// How a played attempt stands.
enum class PlayOutcome { Playing, Won, Lost, Unsettled };
// "playing", "won", "lost", "unsettled".
const char* PlayOutcomeName(PlayOutcome outcome);
// "None", "EatApple", "MoveRock", "Fall", "Dead", "Move", "Win"; "?" otherwise.
const char* WormStatusName(EnumWormStatus status);

struct ReplayMove {
    EnumInput input = EnumInput::None;
    EnumWormStatus status = EnumWormStatus::None;  // the worm's WormStatus right after the press
};

struct ReplayResult {
    PlayOutcome outcome = PlayOutcome::Playing;
    // The index of the move that ended the attempt (won, lost), or after which
    // the board did not come to rest (unsettled; -1 when that was before the
    // first move). Empty while playing.
    std::optional<int> endedAtMove;
    std::vector<ReplayMove> moves;      // the moves played
    std::vector<Coordinates> worm;      // the worm's cells at the end, head first
    ObjectsMatrixMap board;             // the board matrix at the end
};

// At rest: the worm's move lock is open and no routine is pending on the worm
// or on a rock still in the play area (row 42 or above; a rock below falls for
// ever and does not count). No worm counts as at rest.
bool BoardAtRest(const TUVWorm* worm, const TUVMapMatrixControl* board);

// One game scene, driven headless by a fixed 1/60 s step.
class HeadlessGame {
public:
    // Builds the scene from `resource`. Ok() tells whether every part of it is
    // there. `first` runs on the empty scene before anything is made in it
    // (the outside services' objects of a run that installs them).
    explicit HeadlessGame(const std::string& resource = kGameSceneResource,
                          const std::function<void(engine::Scene&)>& first = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Ok() const;
    engine::Scene& Scene() { return *_scene; }
    engine::FixedStepDriver& Driver() { return *_driver; }
    TUVGameController* Controller() const;
    TUVMapMatrixControl* Board() const;
    TUVWorm* Worm() const;
    TUVCamera* Camera() const;

    // Starts a level, then runs one frame so that every new piece has had its
    // first activation. The outcome is back to Playing. False when the level
    // could not be started (the board is then empty).
    bool LoadBoard(const ObjectsMatrixMap& board);
    bool LoadLevel(int index);

    void Step(int frames = 1);
    // Game time of the scene, in seconds.
    double Now() const;

    // BoardAtRest for this scene's worm and board.
    bool AtRest() const;
    // Steps until at rest, for at most `maxSeconds` of game time. True when rest came.
    bool WaitForRest(double maxSeconds = 30.0);

    // What a direction button does: TUVWorm.Move(input). Answers the worm's
    // WormStatus afterwards.
    EnumWormStatus Press(EnumInput input);

    // The first win or loss of the attempt since the last load, if any.
    PlayOutcome Outcome() const { return _outcome; }
    int WinSignals() const { return _wins; }
    int LoseSignals() const { return _losses; }

    // The worm's cells, head first, and the board matrix.
    std::vector<Coordinates> WormCells() const;
    const ObjectsMatrixMap& Matrix() const;

    // Plays `moves` on the loaded level: before each move it waits for rest,
    // then presses it; after the last one it waits for rest once more. The
    // first win or loss ends the replay (later moves are not played); rest not
    // coming within `restSeconds` makes it unsettled.
    ReplayResult Replay(const std::vector<EnumInput>& moves, double restSeconds = 30.0);

private:
    void BeginAttempt();

    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<engine::FixedStepDriver> _driver;
    engine::GameObject* _root = nullptr;
    engine::Handle<TUVGameController> _controller;
    engine::Handle<TUVMapMatrixControl> _board;
    engine::Handle<TUVWorm> _worm;
    engine::Handle<TUVCamera> _camera;
    PlayOutcome _outcome = PlayOutcome::Playing;
    int _wins = 0;
    int _losses = 0;
};
