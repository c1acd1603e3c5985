/*
 * Makes the component types known to the template registry, copies the game scene into an engine
 * scene, and plays it headless. The session looks up its controller, board, worm and camera once,
 * after the scene is copied, and hears wins and losses through callbacks set on the controller. A
 * load resets the outcome, a press acts on the worm at once, and frame steps carry the rest; a
 * replay alternates the two, waiting for BoardAtRest between presses.
 */
#include "game/core/GameScene.h"

#include <string>

#include "framework/KESSoundManagement.h"
#include "game/core/TUVGameController.h"
#include "game/core/TUVMapMatrixControl.h"
#include "game/core/TUVRules.h"
#include "game/pieces/PieceComponents.h"
#include "game/pieces/TUVCamera.h"
#include "game/pieces/TUVRock.h"
#include "game/pieces/TUVWorm.h"
#include "game/pieces/WormComponents.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "sdk/ads/Runner.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    using engine::FieldReader;
    RegisterPieceComponents();  // the engine's own types too
    RegisterWormComponents();
    KESSoundManagement::Register();
    ComponentRegistry::Register<TUVRules>("TUVRules");
    // "MapMatrixStoreSystem" names the level store's resource ("Data/MapMatrixStoreSystem").
    ComponentRegistry::Register<TUVGameController>("TUVGameController", [](TUVGameController& c, FieldReader& r) {
        r.ReadComponent("Rules", c.Rules);
        r.ReadComponent("MapMatrixControl", c.MapMatrixControl);
        r.Read("CurrentLevel", c.CurrentLevel);
        std::string store;
        // The store is loaded only when the field was read; otherwise the controller keeps the
        // store it has.
        if (r.Read("MapMatrixStoreSystem", store)) c.MapMatrixStoreSystem.LoadFromResource(store);
    });
    ComponentRegistry::Register<TUVMapMatrixControl>(
        "TUVMapMatrixControl", [](TUVMapMatrixControl& b, FieldReader& r) { r.ReadComponent("Player", b.Player); });
}

engine::GameObject* InstantiateGameScene(engine::Scene& scene, const std::string& resource) {
    // Registration comes first because the template names its component types by string.
    RegisterGameComponents();
    return engine::Templates::Instantiate(scene, resource);
}

const char* PlayOutcomeName(PlayOutcome outcome) {
    switch (outcome) {
        case PlayOutcome::Playing:
            return "playing";
        case PlayOutcome::Won:
            return "won";
        case PlayOutcome::Lost:
            return "lost";
        case PlayOutcome::Unsettled:
            return "unsettled";
    }
    // Reached only by a value outside the enum, since every enumerator returns above.
    return "?";
}

const char* WormStatusName(EnumWormStatus status) {
    switch (status) {
        case EnumWormStatus::None:
            return "None";
        case EnumWormStatus::EatApple:
            return "EatApple";
        case EnumWormStatus::MoveRock:
            return "MoveRock";
        case EnumWormStatus::Fall:
            return "Fall";
        case EnumWormStatus::Dead:
            return "Dead";
        case EnumWormStatus::Move:
            return "Move";
        case EnumWormStatus::Win:
            return "Win";
    }
    return "?";
}

bool BoardAtRest(const TUVWorm* worm, const TUVMapMatrixControl* board) {
    if (!worm) return true;
    if (worm->isMove || worm->HasPendingRoutines()) return false;
    if (board) {
        for (const auto& handle : board->RockList()) {
            const TUVRock* rock = handle.Get();
            // A rock at row 42 still holds the board back; one at row 43 is passed over even with
            // a routine pending.
            if (rock && rock->Coordinates.y <= ObjectsMatrixMap::LastPlayRow && rock->HasPendingRoutines())
                return false;
        }
    }
    return true;
}

// ---- HeadlessGame --------------------------------------------------------------

HeadlessGame::HeadlessGame(const std::string& resource, const std::function<void(engine::Scene&)>& first)
    : _scene(std::make_unique<engine::Scene>()), _driver(std::make_unique<engine::FixedStepDriver>(*_scene)) {
    if (first) first(*_scene);
    // The application's start-up: the ads manager exists before the scene's first frame.
    TSDK::Runner::Run(*_scene);
    _root = InstantiateGameScene(*_scene, resource);
    // On this early return the handles stay empty, so Ok() is false and the loads refuse.
    if (!_root) return;
    _controller = _scene->FindComponent<TUVGameController>();
    _board = _scene->FindComponent<TUVMapMatrixControl>();
    _worm = _scene->FindComponent<TUVWorm>();
    // The camera is not part of Ok(), so Camera() may be null in a session that is otherwise
    // complete.
    _camera = _scene->FindComponent<TUVCamera>();
    if (!Ok()) {
        engine::Log::Error("HeadlessGame: the scene \"" + resource +
                           "\" lacks the game controller, board control or the worm");
        return;
    }
    // The gameplay screen's part: hear the controller's signals.
    _controller->OnWinGame = [this] {
        ++_wins;
        // Only the first signal settles the outcome, while the counters take each one: a win
        // followed by a loss leaves Won, with one win and one loss counted.
        if (_outcome == PlayOutcome::Playing) _outcome = PlayOutcome::Won;
    };
    _controller->OnLoseGame = [this] {
        ++_losses;
        if (_outcome == PlayOutcome::Playing) _outcome = PlayOutcome::Lost;
    };
}

// Defined here, where the driver's and the scene's types are complete, as unique_ptr needs to
// delete them. The driver, declared after the scene it steps, is destroyed before it.
HeadlessGame::~HeadlessGame() = default;

bool HeadlessGame::Ok() const { return _root && _controller && _board && _worm; }

TUVGameController* HeadlessGame::Controller() const { return _controller.Get(); }
TUVMapMatrixControl* HeadlessGame::Board() const { return _board.Get(); }
TUVWorm* HeadlessGame::Worm() const { return _worm.Get(); }
TUVCamera* HeadlessGame::Camera() const { return _camera.Get(); }

void HeadlessGame::BeginAttempt() {
    _outcome = PlayOutcome::Playing;
    _wins = 0;
    _losses = 0;
}

bool HeadlessGame::LoadBoard(const ObjectsMatrixMap& board) {
    if (!Ok()) return false;
    // The reset comes before the load, so a signal raised while loading or in the first frame
    // counts for the new attempt.
    BeginAttempt();
    const bool started = _controller->LoadBoard(board);
    Step();
    return started;
}

bool HeadlessGame::LoadLevel(int index) {
    if (!Ok()) return false;
    BeginAttempt();
    _controller->LoadGame(index);
    Step();
    // Success is judged by the result: a level that left the worm without segments counts as not
    // started.
    return !_worm->PieceOfWormList.empty();
}

void HeadlessGame::Step(int frames) { _driver->Step(frames); }

double HeadlessGame::Now() const { return _scene->GetTime().Now(); }

bool HeadlessGame::AtRest() const { return BoardAtRest(_worm.Get(), _board.Get()); }

bool HeadlessGame::WaitForRest(double maxSeconds) {
    return _driver->StepUntil([this] { return AtRest(); }, maxSeconds);
}

EnumWormStatus HeadlessGame::Press(EnumInput input) {
    TUVWorm* worm = _worm.Get();
    if (!worm) return EnumWormStatus::None;
    worm->Move(input);
    return worm->WormStatus;
}

std::vector<Coordinates> HeadlessGame::WormCells() const {
    std::vector<Coordinates> cells;
    if (const TUVWorm* worm = _worm.Get())
        for (const auto& segment : worm->PieceOfWormList)
            if (segment) cells.push_back(segment->Coordinates);
    return cells;
}

const ObjectsMatrixMap& HeadlessGame::Matrix() const {
    // Static, so the reference stays valid when there is no board. Otherwise the caller gets the
    // live matrix, which changes as the game is stepped; copy it to keep a position.
    static const ObjectsMatrixMap empty;
    const TUVMapMatrixControl* board = _board.Get();
    return board ? board->ObjectsMatrixMap : empty;
}

ReplayResult HeadlessGame::Replay(const std::vector<EnumInput>& moves, double restSeconds) {
    ReplayResult result;
    // Reads the session's state when called, so _outcome has to be set before it.
    auto finish = [&] {
        result.outcome = _outcome;
        result.worm = WormCells();
        result.board = Matrix();
        return result;
    };
    if (!WaitForRest(restSeconds)) {
        _outcome = PlayOutcome::Unsettled;
        result.endedAtMove = -1;
        return finish();
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The status is taken right after the press, before any frame is stepped for this move.
        result.moves.push_back({moves[i], Press(moves[i])});
        const bool rested = WaitForRest(restSeconds);
        // The outcome is looked at before the rest: a win or loss whose board never settles is
        // still reported as won or lost, not unsettled.
        if (_outcome != PlayOutcome::Playing) {
            result.endedAtMove = int(i);
            return finish();
        }
        if (!rested) {
            _outcome = PlayOutcome::Unsettled;
            result.endedAtMove = int(i);
            return finish();
        }
    }
    return finish();
}
