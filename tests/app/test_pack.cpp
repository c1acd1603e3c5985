// The level pack as it ships: every level under content/levels/ validates, is
// solved, and its stored hint is a shortest solution that wins in the game,
// also pressed as fast as hint mode could press it; the solver's model of a
// move agrees with the game on random move strings; and the stored level
// store and hint table are what a fresh compile gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/level/LevelPack.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

namespace {

using level_pack::PackFile;

constexpr std::size_t kLevels = 100;

std::string Name(const PackFile& file) { return file.path.filename().string(); }

std::string Letters(const std::vector<EnumInput>& moves) {
    std::string letters;
    for (EnumInput input : moves) letters.push_back(SolverLetter(input));
    return letters;
}

std::string Cells(const std::vector<Coordinates>& cells) {
    std::ostringstream out;
    for (const Coordinates& c : cells) out << "(" << c.x << ", " << c.y << ")";
    return out.str();
}

// The pack is read and solved once; every test below shares it.
class Pack : public ::testing::Test {
protected:
    struct Shared {
        std::vector<PackFile> files;
        std::vector<SolveResult> solutions;
        TUVHintInfoSystem hints;
    };

    static void SetUpTestSuite() {
        shared = std::make_unique<Shared>();
        std::vector<std::string> errors;
        const bool read = level_pack::LoadPack(engine::Application::ContentFolder() / "levels", shared->files, errors);
        for (const std::string& error : errors) ADD_FAILURE() << error;
        if (!read) return;
        shared->solutions = level_pack::SolvePack(shared->files, {});
        shared->hints.LoadFromResource();
    }
    static void TearDownTestSuite() { shared.reset(); }

    void SetUp() override {
        ASSERT_EQ(shared->files.size(), kLevels) << "the pack is levels 000.txt to 099.txt";
        engine::Settings::SetCurrent(&settings);
        engine::Log::Clear();
    }
    void TearDown() override { engine::Settings::SetCurrent(nullptr); }

    static const std::vector<EnumInput>& Hint(std::size_t level) {
        static const std::vector<EnumInput> none;
        return level < shared->hints.HintInfos.size() ? shared->hints.HintInfos[level].InputList : none;
    }

    static inline std::unique_ptr<Shared> shared;
    engine::Settings settings;
};

TEST_F(Pack, EveryLevelValidates) {
    const auto problems = level_pack::ValidatePack(shared->files, {});
    for (std::size_t i = 0; i < problems.size(); ++i) {
        std::string lines;
        for (const std::string& line : problems[i]) lines += "\n  " + line;
        EXPECT_TRUE(problems[i].empty()) << Name(shared->files[i]) << " does not validate:" << lines;
    }
}

TEST_F(Pack, EveryHintIsAShortestSolution) {
    for (std::size_t i = 0; i < kLevels; ++i) {
        SCOPED_TRACE(Name(shared->files[i]));
        const SolveResult& solved = shared->solutions[i];
        ASSERT_EQ(solved.status, SolveStatus::Solved)
            << "not solved within " << SolveOptions{}.maxPositions << " positions (" << solved.explored
            << " explored)";
        const std::vector<EnumInput>& hint = Hint(i);
        EXPECT_EQ(hint.size(), solved.moves.size()) << "stored hint " << Letters(hint) << ", shortest " << solved.moves;
        const auto level = SolverLevel::FromBoard(shared->files[i].board.Matrix);
        ASSERT_TRUE(level);
        const SolverPlay play = level->Play(Letters(hint));
        EXPECT_EQ(play.outcome, SolverMoveOutcome::Won);
        EXPECT_EQ(play.movesUsed, hint.size()) << "the hint wins before its last move";
    }
}

// Each stored level, loaded by number from the store as the game loads it,
// and its stored hint pressed as replay presses it.
TEST_F(Pack, EveryHintWinsInTheGame) {
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    for (std::size_t i = 0; i < kLevels; ++i) {
        SCOPED_TRACE(Name(shared->files[i]));
        ASSERT_TRUE(game.LoadLevel(int(i)));
        EXPECT_EQ(FormatBoardText(game.Matrix()), FormatBoardText(shared->files[i].board.Matrix))
            << "the stored level is not its file's board";
        const ReplayResult result = game.Replay(Hint(i));
        EXPECT_EQ(result.outcome, PlayOutcome::Won) << "hint " << Letters(Hint(i));
        EXPECT_EQ(result.endedAtMove, int(Hint(i).size()) - 1);
    }
}

// Hint mode unlocks the next button once the worm has stopped, which can be
// before rocks have settled.
TEST_F(Pack, EveryHintWinsPressedTheMomentTheWormStops) {
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    std::string failing;
    for (std::size_t i = 0; i < kLevels; ++i) {
        ASSERT_TRUE(game.LoadLevel(int(i)));
        const ReplayResult result = level_pack::ReplayEager(game, Hint(i));
        if (result.outcome == PlayOutcome::Won) continue;
        failing += "\n  " + Name(shared->files[i]) + ": " + PlayOutcomeName(result.outcome);
        if (result.endedAtMove) failing += " at move " + std::to_string(*result.endedAtMove);
        // The first press the worm did not act on.
        for (std::size_t m = 0; m < result.moves.size(); ++m) {
            const EnumWormStatus status = result.moves[m].status;
            if (status != EnumWormStatus::Move && status != EnumWormStatus::EatApple &&
                status != EnumWormStatus::MoveRock && status != EnumWormStatus::Win) {
                failing += ", move " + std::to_string(m) + " (" + SolverLetter(result.moves[m].input) +
                           ") was answered " + WormStatusName(status);
                break;
            }
        }
    }
    EXPECT_TRUE(failing.empty()) << "hints that do not win pressed the moment isMove clears:" << failing;
}

// Random strings, each the start of the level's hint and then random letters,
// played move by move in the solver's model and in the game (each move pressed
// at rest, as replay presses it). After every move both must agree: the same
// win or loss at the same move, or the same worm cells and the same board.
// The levels are taken ten at a time, so that the blocks can run side by side.
class PackBlock : public Pack, public ::testing::WithParamInterface<std::size_t> {};
constexpr std::size_t kBlock = 10;

TEST_P(PackBlock, RandomMovesAgreeWithTheGame) {
    constexpr int kStrings = 20;
    constexpr int kRandomLetters = 6;
    HeadlessGame game;
    ASSERT_TRUE(game.Ok());
    for (std::size_t i = GetParam() * kBlock; i < (GetParam() + 1) * kBlock && i < kLevels; ++i) {
        const PackFile& file = shared->files[i];
        const auto level = SolverLevel::FromBoard(file.board.Matrix);
        ASSERT_TRUE(level) << Name(file);
        const std::string hint = shared->solutions[i].moves;
        std::mt19937 random(std::uint32_t(1000 + i));
        for (int s = 0; s < kStrings; ++s) {
            std::string letters = hint.substr(0, std::uniform_int_distribution<std::size_t>(0, hint.size())(random));
            for (int r = 0; r < kRandomLetters; ++r) letters.push_back("UDLR"[random() % 4]);
            SCOPED_TRACE(Name(file) + " moves " + letters);

            ASSERT_TRUE(game.LoadBoard(file.board.Matrix));
            ASSERT_TRUE(game.WaitForRest());
            SolverPosition position = level->Start();
            for (std::size_t m = 0; m < letters.size(); ++m) {
                const EnumInput input = SolverInput(letters[m]);
                const SolverMove model = level->Apply(position, input);
                game.Press(input);
                const bool rested = game.WaitForRest();
                const PlayOutcome outcome = game.Outcome();
                const PlayOutcome expected = model.outcome == SolverMoveOutcome::Won    ? PlayOutcome::Won
                                             : model.outcome == SolverMoveOutcome::Lost ? PlayOutcome::Lost
                                                                                        : PlayOutcome::Playing;
                ASSERT_EQ(outcome, expected) << "after move " << m;
                if (outcome != PlayOutcome::Playing) break;
                ASSERT_TRUE(rested) << "after move " << m;
                if (model.outcome == SolverMoveOutcome::Rest) position = model.position;
                ASSERT_TRUE(game.WormCells() == position.worm)
                    << "worm after move " << m << ": game " << Cells(game.WormCells()) << ", solver "
                    << Cells(position.worm);
                ASSERT_TRUE(game.Matrix() == level->Matrix(position))
                    << "board after move " << m << ", game:\n"
                    << FormatBoardText(game.Matrix()) << "solver:\n"
                    << FormatBoardText(level->Matrix(position));
            }
        }
    }
}

// From level 8 on (0 to 7 teach one idea each) every level is a puzzle whose
// pieces all matter: each shortest solution needs three directions or more and
// more than walking, every apple, rock and thorn changes the level when taken
// away, no earth is beyond the reach of the worm and the rocks, no thorn hangs
// alone in the air, some positions the worm can reach are dead ends, and the
// terrain is built of joined earth (no lone earth).
constexpr std::size_t kFirstPuzzle = 8;

// The levels whose boards are still the hill-climber's scattered earth and wait
// for their hand redesign; joined terrain is checked on every other level from
// kFirstPuzzle on. Remove a range as its levels are redesigned, and this list
// with it once it is empty.
struct LevelRange {
    std::size_t first, last;
};
constexpr LevelRange kJoinedTerrainAwaitingRedesign[] = {{23, 39}, {51, 69}, {77, 89}, {91, 99}};

bool AwaitsJoinedTerrain(std::size_t level) {
    return std::any_of(std::begin(kJoinedTerrainAwaitingRedesign), std::end(kJoinedTerrainAwaitingRedesign),
                       [level](const LevelRange& r) { return level >= r.first && level <= r.last; });
}

TEST_P(PackBlock, EveryPieceHasAPurpose) {
    level_pack::RunnerPerThread runner(1);
    for (std::size_t i = std::max(kFirstPuzzle, GetParam() * kBlock); i < (GetParam() + 1) * kBlock && i < kLevels;
         ++i) {
        const PackFile& file = shared->files[i];
        SCOPED_TRACE(Name(file));
        const auto level = SolverLevel::FromBoard(file.board.Matrix);
        ASSERT_TRUE(level);
        const level_pack::LevelMeasures m = level_pack::Measure(file.board.Matrix, {}, &runner.For(0, *level));
        ASSERT_EQ(m.status, SolveStatus::Solved);
        ASSERT_TRUE(m.complete) << "the reachable positions were not all seen";
        EXPECT_GE(m.directions.size(), 3u) << "a shortest solution " << m.moves << " needs only " << m.directions;
        EXPECT_LE(m.moves.size(), 60u);
        const bool more = std::any_of(m.mechanics.begin(), m.mechanics.end(), [](const std::string& name) {
            return name == "eat" || name == "climb by eating" || name == "push" || name == "push up" || name == "fall";
        });
        EXPECT_TRUE(more) << "won by walking and climbing alone: " << m.moves;
        for (const level_pack::PlacedPiece& piece : m.withoutPurpose)
            ADD_FAILURE() << level_pack::PieceText(piece) << " has no purpose: the level is the same without it";
        for (const Coordinates& cell : m.untouchedEarth)
            ADD_FAILURE() << "earth at " << level_pack::CellText(cell) << " is beyond the reach of the worm and the rocks";
        for (const Coordinates& cell : m.floatingThorns)
            ADD_FAILURE() << "the thorn at " << level_pack::CellText(cell) << " has nothing near it";
        EXPECT_GT(m.deadEnds, 0u) << "no dead end among " << m.reachable << " positions";
        if (!AwaitsJoinedTerrain(i))
            EXPECT_TRUE(m.loneEarth.empty()) << "lone earth, in groups of fewer than " << level_pack::kJoinedEarth
                                             << " joined cells: " << Cells(m.loneEarth);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PackBlock, ::testing::Range<std::size_t>(0, kLevels / kBlock),
                         [](const auto& info) {
                             const std::size_t first = info.param * kBlock;
                             return "From" + std::to_string(first) + "To" + std::to_string(first + kBlock - 1);
                         });

TEST_F(Pack, StoredFilesAreAFreshCompile) {
    std::vector<std::string> solutions;
    for (const SolveResult& result : shared->solutions) solutions.push_back(result.moves);
    const level_pack::CompiledPack pack = level_pack::CompilePack(shared->files, solutions);
    const auto data = engine::Application::ContentFolder() / "Data";
    EXPECT_EQ(testing_support::ReadFile(data / level_pack::kStoreFile), pack.store.ToJsonText())
        << "content/Data/" << level_pack::kStoreFile << " is out of date: run wriggle-level compile";
    EXPECT_EQ(testing_support::ReadFile(data / level_pack::kHintFile), pack.hints.ToJsonText())
        << "content/Data/" << level_pack::kHintFile << " is out of date: run wriggle-level compile";
}

}  // namespace
