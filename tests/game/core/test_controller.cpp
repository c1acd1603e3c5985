// The game controller: levels by number from the store, the board matrix and
// the camera's corners, restarts, the signals and the level-progress keys.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameSession.h"
#include "framework/KESSoundManagement.h"
#include "game/core/TUVRules.h"
#include "game/pieces/TUVCamera.h"
#include "game/pieces/TUVWorm.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "support/TempDir.h"

namespace {

TUVMapMatrixInfo Level(const std::vector<std::string>& rows, int top = 18) {
    MapData data;
    data.MapMatrix = EnumObjectGrid::FromBoard(DrawBoard(rows, top));
    return {TUVMapMatrixLevelSystem::GetObjectInfoList(data)};
}

class ControllerTest : public GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        Controller().MapMatrixStoreSystem.MapMatrixInfoList = {
            Level({"..WW...G", ".EEEEEEE"}),
            Level({"..WWR...G", ".EEEE.EEE", ".....E"}),
        };
    }
};

struct Corners {
    const char* name;
    std::vector<TUVObjectMapInfo> records;
    const char* min;  // the camera's log lines: world positions of the corners
    const char* max;
};
void PrintTo(const Corners& c, std::ostream* os) { *os << c.name; }

class CloneMatrixCorners : public ControllerTest, public ::testing::WithParamInterface<Corners> {};

// A record that lowers a minimum is not tested against the maximum.
TEST_P(CloneMatrixCorners, FitTheCameraToTheRecords) {
    const Corners& c = GetParam();
    engine::Log::Clear();
    const ObjectsMatrixMap matrix = Controller().CloneMatrix(c.records);
    EXPECT_TRUE(engine::Log::Contains(c.min)) << c.min;
    EXPECT_TRUE(engine::Log::Contains(c.max)) << c.max;
    ObjectsMatrixMap expected;
    for (const auto& r : c.records) expected.Set(r.x, r.y, r.Object);
    EXPECT_EQ(matrix, expected);
}

constexpr EnumObject E = EnumObject::Earth;
INSTANTIATE_TEST_SUITE_P(
    Board, CloneMatrixCorners,
    ::testing::Values(
        // (3, 10) and (18, 40)
        Corners{"Spread", {{E, 3, 10}, {E, 3, 11}, {E, 10, 40}, {E, 18, 12}}, "Min -8 11", "Max 7 -19"},
        // Columns 18, 3, 10: the first only lowers the minimum, so the maximum is 10.
        Corners{"FirstOnlyLowers", {{E, 18, 20}, {E, 3, 20}, {E, 10, 20}}, "Min -8 1", "Max -1 1"},
        // One record: (7, 20) and the untouched (0, 0).
        Corners{"Single", {{E, 7, 20}}, "Min -4 1", "Max -11 21"},
        Corners{"Empty", {}, "Min 89 -79", "Max -11 21"}));

TEST_F(ControllerTest, CloneMatrixLetsALaterRecordWinAndSkipsRecordsOffTheBoard) {
    const ObjectsMatrixMap matrix = Controller().CloneMatrix(
        {{EnumObject::Earth, 4, 4}, {EnumObject::Rock, 4, 4}, {EnumObject::Apple, 22, 3}, {EnumObject::Gate, 1, -1}});
    ObjectsMatrixMap expected;
    expected.Set(4, 4, EnumObject::Rock);
    EXPECT_EQ(matrix, expected);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
}

TEST_F(ControllerTest, LoadGameBuildsTheStoredLevel) {
    Controller().LoadGame(1);
    EXPECT_EQ(Controller().CurrentLevel, 1);
    EXPECT_EQ(Matrix(), DrawBoard({"..WWR...G", ".EEEE.EEE", ".....E"}));
    EXPECT_EQ(game->WormCells(), (std::vector<Coordinates>{{3, 18}, {2, 18}}));
    // The camera is centred on the level's columns 1 to 8.
    EXPECT_FLOAT_EQ(game->Camera()->Object().Position().x, (-10.0f + -3.0f) * 0.5f);
    // Board control's callbacks lead to the rules and to the controller's signals.
    game->Step();
    EXPECT_EQ(game->Replay(Moves("RRRRR")).outcome, PlayOutcome::Won);
    EXPECT_TRUE(engine::Log::Contains("Winnn"));
    EXPECT_EQ(Worm().WormStatus, EnumWormStatus::Win);
}

TEST_F(ControllerTest, LevelOutOfRangeIsAnErrorAndLeavesTheBoardEmpty) {
    for (int index : {2, -1, 1000}) {
        SCOPED_TRACE(index);
        Controller().LoadGame(0);
        ASSERT_FALSE(Board().ObjectList.empty());
        engine::Log::Clear();
        Controller().LoadGame(index);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "level " + std::to_string(index) + " is out of range"));
        EXPECT_EQ(Controller().CurrentLevel, index);
        EXPECT_TRUE(Board().ObjectList.empty());
        EXPECT_TRUE(Worm().PieceOfWormList.empty());
        EXPECT_EQ(Matrix(), ObjectsMatrixMap());
        game->Press(EnumInput::Right);  // an empty worm: nothing moves, nothing breaks
        game->Step(10);
        EXPECT_EQ(Matrix(), ObjectsMatrixMap());
    }
}

TEST_F(ControllerTest, NextAndReplayLoadByTheCurrentLevel) {
    Controller().LoadGame(0);
    Controller().NextGame();
    EXPECT_EQ(Controller().CurrentLevel, 1);
    EXPECT_EQ(Board().RockList().size(), 1u);
    Controller().ReplayGame();
    EXPECT_EQ(Controller().CurrentLevel, 1);
    EXPECT_EQ(Matrix(), DrawBoard({"..WWR...G", ".EEEE.EEE", ".....E"}));
    Controller().Clear();
    EXPECT_EQ(Controller().CurrentLevel, 1);
    EXPECT_TRUE(Board().ObjectList.empty());
}

// The screen may restart in the very signal of the loss, in the middle of a
// frame: nothing of the lost attempt reaches the new one.
TEST_F(ControllerTest, ReplayFromTheLossSignalStartsAFreshAttempt) {
    const std::vector<std::string> level = {"..WWR", ".EEEE.EE"};
    Controller().MapMatrixStoreSystem.MapMatrixInfoList = {Level(level, 36)};
    int losses = 0;
    Controller().OnLoseGame = [&] {
        if (++losses == 1) Controller().ReplayGame();
    };
    Controller().LoadGame(0);
    game->Step();
    const std::size_t objects = game->Scene().ObjectCount();
    // The rock goes down the hole and on below the board, for ever; the worm
    // walks on and falls off the far ledge, lost in the middle of a frame.
    for (char move : std::string("RRRRRR")) {
        ASSERT_TRUE(game->WaitForRest());
        game->Press(move == 'R' ? EnumInput::Right : EnumInput::Left);
    }
    game->Step(120);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(Worm().WormStatus, EnumWormStatus::None);
    EXPECT_TRUE(Worm().Enabled());
    EXPECT_EQ(Matrix(), DrawBoard(level, 36));
    EXPECT_EQ(game->WormCells(), (std::vector<Coordinates>{{3, 36}, {2, 36}}));
    EXPECT_EQ(Board().RockList().at(0)->Coordinates, Coordinates(4, 36));
    EXPECT_EQ(game->Scene().ObjectCount(), objects);
}

TEST_F(ControllerTest, WinAndLoseLogAndRaiseTheirSignals) {
    int wins = 0, losses = 0;
    Controller().OnWinGame = [&] { ++wins; };
    Controller().OnLoseGame = [&] { ++losses; };
    Controller().WinGame();
    Controller().LoseGame();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Winnn"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Loseee"));
    // Unset signals are skipped.
    Controller().OnWinGame = nullptr;
    Controller().OnLoseGame = nullptr;
    Controller().WinGame();
    Controller().LoseGame();
}

TEST_F(ControllerTest, UnlockAllLevelsUnlocksEveryStoredLevelOnly) {
    Controller().MapMatrixStoreSystem.MapMatrixInfoList.assign(30, Level({"..WW", ".EEE"}));
    settings.SetInt("UnlockLevel4", 2);
    Controller().UnlockAllLevels();
    for (int n = 0; n < 30; ++n) EXPECT_EQ(settings.GetInt("UnlockLevel" + std::to_string(n)), 1) << n;
    EXPECT_FALSE(settings.HasKey("UnlockLevel30"));
}

// The rule engine's creation step, as the scene creates it.
TEST(GameScene, FirstStartUnlocksLevelZeroAndNothingElse) {
    testing_support::TempDir dir;
    auto keys = [&] {
        nlohmann::json saved = nlohmann::json::parse(testing_support::ReadFile(dir / "settings.json"));
        std::vector<std::string> names;
        for (auto it = saved.begin(); it != saved.end(); ++it) names.push_back(it.key());
        return names;
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        engine::Settings store(dir / "settings.json");
        engine::Settings::SetCurrent(&store);
        {
            HeadlessGame game;
            ASSERT_TRUE(game.Ok());
            EXPECT_NE(TUVRules::Instance, nullptr);
            EXPECT_EQ(TUVGameController::Instance, game.Controller());
        }
        EXPECT_EQ(store.GetInt("FirstPlay"), 1);
        EXPECT_EQ(store.GetInt("UnlockLevel0"), 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(keys().size(), 2u);
        engine::Settings::SetCurrent(nullptr);
    }
}

// A scene change takes the whole game and leaves the sound player, which
// sits under the game's root in the scene template, playing.
TEST(GameScene, ASceneChangeClearsTheGameAndKeepsTheSoundPlayer) {
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    const engine::Handle<KESSoundManagement> sound(game.Scene().FindComponent<KESSoundManagement>());
    ASSERT_TRUE(sound);
    const engine::Handle<TUVGameController> controller(game.Controller());
    const engine::Handle<TUVWorm> worm(game.Worm());
    game.Scene().Clear();
    EXPECT_FALSE(controller);
    EXPECT_FALSE(worm);
    ASSERT_TRUE(sound);
    // The sound player and the ads manager, which lives for the whole run, stay.
    ASSERT_EQ(game.Scene().Roots().size(), 2u);
    EXPECT_EQ(game.Scene().Roots()[0]->Name(), "[AdsManager]");
    EXPECT_EQ(game.Scene().Roots()[1], &sound->Object());
    EXPECT_EQ(KESSoundManagement::instance, sound.Get());
    game.Step(2);
    EXPECT_TRUE(sound);
}

}  // namespace

// Every level of the shipped store is won by replaying its hint in the game.
TEST(ShippedLevels, EachIsWonByItsHint) {
    engine::Settings store;
    engine::Settings::SetCurrent(&store);
    TUVHintInfoSystem hints;
    ASSERT_TRUE(hints.LoadFromResource());
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    const std::size_t levels = game.Controller()->MapMatrixStoreSystem.MapMatrixInfoList.size();
    ASSERT_GT(levels, 0u);
    ASSERT_EQ(hints.HintInfos.size(), levels);
    for (std::size_t n = 0; n < levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(game.LoadLevel(int(n)));
        const ReplayResult result = game.Replay(hints.HintInfos[n].InputList);
        EXPECT_EQ(result.outcome, PlayOutcome::Won);
        EXPECT_EQ(result.endedAtMove, int(hints.HintInfos[n].InputList.size()) - 1);
    }
    engine::Settings::SetCurrent(nullptr);
}
