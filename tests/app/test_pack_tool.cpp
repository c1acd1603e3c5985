// The level pack's pieces on boards written for the test: legacy layouts, the
// search of reachable positions, the camera's framing, the mechanics of a
// solution, the eager replay; and the level tool's compile, solve, replay
// --hint and sheet, run as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/level/LevelPack.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/TUVWorm.h"
#include "platform/FrameDriver.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace {

using level_pack::PackFile;

// `rows` placed from board row `top` (the lines before it are empty rows), after a title line.
std::string LevelText(const std::string& title, int top, const std::vector<std::string>& rows) {
    std::string text = "; title: " + title + "\n" + std::string(std::size_t(top), '\n');
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

BoardText Parse(const std::string& text) {
    BoardText board;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseBoardText(text, "board.txt", board, errors)) << (errors.empty() ? "" : errors.front());
    return board;
}

// Walled in on both sides: the worm walks right into the gate ("RRR") and can
// reach nothing near the board's edge.
const std::vector<std::string> kSound = {
    "..E......E",  //
    "..E.WW..GE",  //
    "..EEEEEEEE",  //
};
// Open on the left: the worm can turn round and rest with its head in column 0.
const std::vector<std::string> kOpenLeft = {
    ".........E",  //
    "..WW....GE",  //
    ".EEEEEEEEE",  //
};

TEST(LevelFiles, LegacyLayoutIsWidenedIntoRows14To30) {
    testing_support::TempDir dir;
    std::string legacy = "; title: Old cave\n" + std::string(level_pack::kLegacyMarker) + "\n\n\n\n\n\n";
    for (const std::string& row : kSound) legacy += row + "\n";  // legacy rows 5 to 7
    testing_support::WriteFile(dir / "old.txt", legacy);
    BoardText board;
    std::vector<std::string> errors;
    ASSERT_TRUE(level_pack::LoadLevelFile(dir / "old.txt", board, errors)) << errors.front();
    EXPECT_EQ(board.Title, "Old cave");
    // The same board as a whole file, rows 19 to 21.
    EXPECT_EQ(FormatBoardText(board.Matrix), FormatBoardText(Parse(LevelText("x", 19, kSound)).Matrix));
    EXPECT_EQ(board.RowLines[20], 9);  // row 20 came from line 9 of the file
    EXPECT_EQ(board.Where(4, 20), (dir / "old.txt").string() + ":9:5: ");

    // Compiled, it is the same level as the whole board.
    PackFile whole, widened;
    whole.board = Parse(LevelText("x", 19, kSound));
    widened.board = board;
    const auto pack = level_pack::CompilePack({whole, widened}, {"RRR", "RRR"});
    ASSERT_EQ(pack.store.MapMatrixInfoList.size(), 2u);
    EXPECT_EQ(pack.store.MapMatrixInfoList[0], pack.store.MapMatrixInfoList[1]);

    // An eighteenth row is an error at its line.
    testing_support::WriteFile(dir / "tall.txt", std::string(level_pack::kLegacyMarker) + "\n" + std::string(17, '\n') + "..E\n");
    errors.clear();
    EXPECT_FALSE(level_pack::LoadLevelFile(dir / "tall.txt", board, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (dir / "tall.txt").string() + ":19:1: a legacy 22x17 layout has at most 17 rows; this is row 18");
}

TEST(LevelFiles, PackNeedsEveryNumberFromZero) {
    testing_support::TempDir dir;
    const std::string text = LevelText("x", 19, kSound);
    testing_support::WriteFile(dir / "000.txt", text);
    testing_support::WriteFile(dir / "002.txt", text);
    testing_support::WriteFile(dir / "notes.txt", "not a level");
    std::vector<PackFile> files;
    std::vector<std::string> errors;
    EXPECT_FALSE(level_pack::LoadPack(dir.Path(), files, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("level 1 has no file (001.txt)"), std::string::npos) << errors[0];

    testing_support::WriteFile(dir / "001.txt", text);
    errors.clear();
    ASSERT_TRUE(level_pack::LoadPack(dir.Path(), files, errors));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].index, 2);
    EXPECT_EQ(files[2].path.filename(), "002.txt");
}

TEST(LevelChecks, EveryReachablePositionKeepsTheRulesOnTheBoard) {
    struct Case {
        const char* name;
        int top;
        std::vector<std::string> rows;
        std::string problem;  // empty: none
    } cases[] = {
        {"walled in", 19, kSound, ""},
        {"head rests in column 0", 19, kOpenLeft,
         "board.txt:22:4: the worm can reach a position after ULLL with its head at (0, 20)"},
        // Pushed up, the rock rests on the head in row 0: the push test reads row -1.
        {"rock pushed to row 0", 1, {"....R", "...WW", ".EEEEE"},
         "board.txt:4:5: the worm can reach a position after U with its head at (4, 1) and a rock at (4, 0); "
         "the rules would read (4, -1) beyond the rock, off the board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        const level_pack::ReachReport report =
            level_pack::CheckReachable(Parse(LevelText("x", c.top, c.rows)), {}, problems);
        EXPECT_TRUE(report.complete);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_GT(report.positions, 3u);
        } else {
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems[0].substr(0, c.problem.size()), c.problem) << problems[0];
        }
    }
    // A rock pushed off the ledge falls out and leaves its mark in row 43; the
    // worm that follows it down that column rests on the mark, alive, below
    // everything the camera shows.
    {
        std::vector<std::string> problems;
        level_pack::CheckReachable(
            Parse(LevelText("x", 22, {".....WW.R", "....EEEEEEEE", "....EEEEE", "................G",
                                      "..............EEEE"})),
            {}, problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find("the worm can come to rest after RRRRRRR with its head at (13, 42), wholly out of "
                                   "the camera's view"),
                  std::string::npos)
            << problems[0];
    }
    // The limit stops the search, and that is a problem too.
    std::vector<std::string> problems;
    level_pack::ValidateOptions options;
    options.maxReachPositions = 2;
    EXPECT_FALSE(level_pack::CheckReachable(Parse(LevelText("x", 19, kSound)), options, problems).complete);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("stopped at 2 positions"), std::string::npos) << problems[0];
}

TEST(LevelMeasures, DepthDeadEndsDirectionsAndPurpose) {
    // The walk into the gate, with an apple over the way that the worm may eat
    // or leave, a thorn alone in the air, and earth behind the worm's back.
    {
        const BoardText board = Parse(LevelText("x", 19, {"..E..A...E", "..E.WW..GE", "..EEEEEEEE", "..EEEEEEEE", "",
                                                          "", "", ".....T"}));
        const level_pack::LevelMeasures m = level_pack::Measure(board.Matrix);
        ASSERT_EQ(m.status, SolveStatus::Solved);
        EXPECT_EQ(m.moves, "RRR");
        EXPECT_EQ(m.directions, "R");
        EXPECT_GT(m.explored, 0u);
        EXPECT_TRUE(m.complete);
        EXPECT_GT(m.reachable, 3u);
        EXPECT_LE(m.deadEnds, m.reachable);
        std::vector<std::string> idle;
        for (const level_pack::PlacedPiece& piece : m.withoutPurpose) idle.push_back(level_pack::PieceText(piece));
        EXPECT_EQ(idle, (std::vector<std::string>{"Apple (5, 19)", "Thorn (5, 26)"}));
        EXPECT_EQ(m.floatingThorns, (std::vector<Coordinates>{{5, 26}}));
        auto untouched = [&](Coordinates c) {
            return std::find(m.untouchedEarth.begin(), m.untouchedEarth.end(), c) != m.untouchedEarth.end();
        };
        EXPECT_TRUE(untouched({5, 22}));   // under the floor
        EXPECT_FALSE(untouched({5, 21}));  // under the worm
    }
    // The gap is two cells wide: only a worm grown by the apple bridges it, and
    // short of the gate every fall into the gap is lost.
    {
        const BoardText board = Parse(LevelText("x", 19, {"..E.......E", "..E.WWA..GE", "..EEEEE..EE"}));
        const level_pack::LevelMeasures m = level_pack::Measure(board.Matrix);
        ASSERT_EQ(m.status, SolveStatus::Solved);
        EXPECT_EQ(m.moves, "RRRR");
        EXPECT_TRUE(m.withoutPurpose.empty());
        EXPECT_NE(std::find(m.mechanics.begin(), m.mechanics.end(), "eat"), m.mechanics.end());
    }
    // The gate stands on a step: the worm rears up, reaches over and comes down into it.
    {
        const BoardText board = Parse(LevelText("x", 19, {"..E......E", "..E....EGE", "..E.WWWEEE", "..EEEEEEEE"}));
        const level_pack::LevelMeasures m = level_pack::Measure(board.Matrix);
        ASSERT_EQ(m.status, SolveStatus::Solved) << m.moves;
        EXPECT_EQ(m.directions, "UDR") << m.moves;
    }
}

TEST(LevelMeasures, LoneEarthIsEarthInASideJoinedGroupOfFewerThanThree) {
    // A floor of three, a pair, a single cell, two cells touching only at a
    // corner, and an L of three.
    const BoardText board = Parse(LevelText("x", 10, {
                                                         "EEE.EE..E..E......E.",  //
                                                         "...........E......EE",  //
                                                         "..........E.........",  //
                                                     }));
    EXPECT_EQ(level_pack::LoneEarth(board.Matrix),
              (std::vector<Coordinates>{{4, 10}, {5, 10}, {8, 10}, {10, 12}, {11, 10}, {11, 11}}));
    EXPECT_EQ(level_pack::Measure(board.Matrix).loneEarth, level_pack::LoneEarth(board.Matrix));
}

TEST(LevelChecks, CameraShowsEveryOccupiedCell) {
    // Columns 6 to 16: the camera's half-height is 17 cells, so rows 5 to 37 are
    // wholly in view on 1080 x 1920, and columns 2 to 20.
    ObjectsMatrixMap wide;
    wide.Set(6, 21, EnumObject::Earth);
    wide.Set(16, 21, EnumObject::Earth);
    const level_pack::CameraView view = level_pack::ViewOf(wide);
    EXPECT_FLOAT_EQ(view.orthographicSize, 17.0f);
    EXPECT_EQ(view.firstRow, 5);
    EXPECT_EQ(view.lastRow, 37);
    EXPECT_EQ(view.firstColumn, 2);
    EXPECT_EQ(view.lastColumn, 20);

    // Columns 2 to 6: rows 11 to 31 only, so a tower up to row 10 is cut off.
    std::vector<std::string> tower(13, "....E");
    tower.push_back("..WWE");
    tower.push_back("..EEEEE");
    const BoardText board = Parse(LevelText("x", 10, tower));
    std::vector<std::string> problems;
    EXPECT_FALSE(level_pack::CheckCamera(board, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("board.txt:12:5: Earth at (4, 10) is out of view: on a 1080 x 1920 screen", 0), 0u)
        << problems[0];
    EXPECT_NE(problems[0].find("frames columns 0 to 9 and shows rows 11 to 31"), std::string::npos) << problems[0];
    problems.clear();
    EXPECT_TRUE(level_pack::CheckCamera(Parse(LevelText("x", 19, kSound)), problems)) << problems.front();
}

TEST(LevelChecks, MechanicsOfASolution) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // from row 18
        const char* moves;
        std::vector<std::string> mechanics;
    } cases[] = {
        {"walk into the gate", {"", "", ".WW..G", ".EEEEE"}, "RRR", {"walk"}},
        {"fall into the gate", {"", "", ".WW", ".EE", "", "....G"}, "RR", {"walk", "fall", "fall into the gate"}},
        {"eat, then eat upward", {"", "...A", ".WWA", ".EEEE"}, "RLU", {"eat", "climb by eating"}},
        {"a pushed rock drops onto a thorn", {"", "", ".WWR.", ".EEE.", "....T", "....E"}, "R",
         {"push", "pushed rock falls", "rock onto thorn", "thorns"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto level = SolverLevel::FromBoard(Parse(LevelText("x", 18, c.rows)).Matrix);
        ASSERT_TRUE(level);
        EXPECT_EQ(level_pack::Mechanics(*level, c.moves), c.mechanics);
    }
}

// The worm's move lock opens 0.02 s after each fall row's check while the
// worm still hangs in the air; a press then would be answered Fall and lost.
// The eager replay waits for the worm to stop, so a hint with a long fall wins.
TEST(LevelReplay, EagerPressesWaitForTheFallToEnd) {
    engine::Settings settings;
    engine::Settings::SetCurrent(&settings);
    {
        HeadlessGame game;
        ASSERT_TRUE(game.Ok());
        const ObjectsMatrixMap board =
            Parse(LevelText("x", 20, {".WW.....", ".EE.....", "", "", ".......G", "...EEEEE"})).Matrix;
        const std::vector<EnumInput> moves = level_pack::InputsOf("RRRRR");
        ASSERT_TRUE(game.LoadBoard(board));
        EXPECT_EQ(game.Replay(moves).outcome, PlayOutcome::Won);

        // Mid-fall the lock opens while a check of the worm is still pending.
        ASSERT_TRUE(game.LoadBoard(board));
        EXPECT_EQ(game.Press(EnumInput::Right), EnumWormStatus::Move);
        ASSERT_TRUE(game.WaitForRest(30.0));
        EXPECT_EQ(game.Press(EnumInput::Right), EnumWormStatus::Move);  // off the ledge: four rows of fall follow
        bool lockOpenMidFall = false;
        game.Driver().StepUntil(
            [&] {
                const TUVWorm* worm = game.Worm();
                lockOpenMidFall |= !worm->isMove && worm->HasPendingRoutines();
                return !worm->isMove && !worm->HasPendingRoutines();
            },
            5.0);
        EXPECT_TRUE(lockOpenMidFall);

        ASSERT_TRUE(game.LoadBoard(board));
        const ReplayResult eager = level_pack::ReplayEager(game, moves);
        EXPECT_EQ(eager.outcome, PlayOutcome::Won);
        ASSERT_EQ(eager.moves.size(), 5u);
        for (const auto& move : eager.moves) EXPECT_NE(move.status, EnumWormStatus::Fall);
    }
    engine::Settings::SetCurrent(nullptr);
}

#ifdef WRIGGLE_LEVEL_TOOL

using ToolRun = testing_support::CommandRun;

ToolRun Tool(const std::string& arguments) {
    return testing_support::RunCommand(std::string(WRIGGLE_LEVEL_TOOL) + " " + arguments);
}

// The store lists each level's cells column by column (x, then y): the
// controller's corner rule reads the records in that order, so the order is
// part of how a level is framed.
TEST(LevelFiles, CompileWritesCellsColumnByColumnTheOrderTheCameraFramesBy) {
    PackFile file;
    file.index = 0;
    file.board = Parse("\n" + std::string(19, '\n') + "...A\n...W\n..E\n");  // (3, 20), (3, 21), (2, 22)
    const level_pack::CompiledPack pack = level_pack::CompilePack({file}, {"R"});
    ASSERT_EQ(pack.store.MapMatrixInfoList.size(), 1u);
    std::vector<TUVObjectMapInfo> records = pack.store.MapMatrixInfoList[0].ObjectInfoList;
    std::vector<Coordinates> cells;
    for (const TUVObjectMapInfo& record : records) cells.emplace_back(record.x, record.y);
    EXPECT_EQ(cells, (std::vector<Coordinates>{{2, 22}, {3, 20}, {3, 21}}));

    Coordinates min, max;
    TUVGameController::LevelCorners(records, min, max);
    EXPECT_EQ(min, (Coordinates{2, 20}));
    EXPECT_EQ(max, (Coordinates{3, 21}));
    // Row by row, the same cells frame differently.
    std::swap(records[0], records[2]);  // (3, 21), (3, 20), (2, 22)
    std::swap(records[0], records[1]);  // (3, 20), (3, 21), (2, 22)
    TUVGameController::LevelCorners(records, min, max);
    EXPECT_EQ(max, (Coordinates{3, 22}));
}

TEST(LevelTool, CompileBuildsTheStoreOnlyFromSoundLevels) {
    testing_support::TempDir dir;
    const auto levels = dir / "levels", out = dir / "out";
    std::filesystem::create_directories(out);
    testing_support::WriteFile(levels / "000.txt", LevelText("Walk", 19, kSound));
    testing_support::WriteFile(levels / "001.txt", LevelText("Edge", 19, kOpenLeft));
    const std::string arguments = "compile --levels " + levels.string() + " --out " + out.string();

    ToolRun run = Tool(arguments);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find((levels / "001.txt").string() + ":22:4: the worm can reach a position after ULLL"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("nothing was written"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(out));

    // A legacy layout in its place compiles; the store holds it in rows 14 to 30.
    std::string legacy = std::string(level_pack::kLegacyMarker) + "\n; title: Old\n\n\n\n\n";
    for (const std::string& row : kSound) legacy += row + "\n";
    testing_support::WriteFile(levels / "001.txt", legacy);
    run = Tool(arguments);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto store = nlohmann::json::parse(testing_support::ReadFile(out / level_pack::kStoreFile));
    ASSERT_EQ(store["MapMatrixInfoList"].size(), 2u);
    EXPECT_EQ(store["MapMatrixInfoList"][1]["ObjectInfoList"][0],
              (nlohmann::json{{"Object", "Earth"}, {"x", 2}, {"y", 18}}));
    const auto hints = nlohmann::json::parse(testing_support::ReadFile(out / level_pack::kHintFile));
    EXPECT_EQ(hints["HintInfos"][0]["InputList"], (nlohmann::json{"Right", "Right", "Right"}));

    // --check compares and writes nothing.
    EXPECT_EQ(Tool(arguments + " --check").status, 0);
    testing_support::WriteFile(out / level_pack::kHintFile, "{}");
    run = Tool(arguments + " --check");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("HintInfoSystem.json: out of date"), std::string::npos) << run.out;
    EXPECT_EQ(testing_support::ReadFile(out / level_pack::kHintFile), "{}");

    // The contact sheet of the folder.
    run = Tool("sheet --levels " + levels.string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("| 0 | Walk | 3 | "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("| 1 | Old | 3 | "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("| Mechanics | Lone earth | Out of reach | Without purpose |"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("| walk | 0 | 5 |  |"), std::string::npos) << run.out;  // the walls' tops and the floor's ends are out of reach
}

TEST(LevelTool, ItsScratchFolderIsPrivateAndGoesWhenTheCommandEnds) {
    testing_support::TempDir dir, victim;
    testing_support::WriteFile(dir / "walk.txt", LevelText("Walk", 19, kSound));
    std::filesystem::create_symlink(victim.Path(), dir / "wriggle-level");  // planted under the old shared name
    ToolRun run = testing_support::RunCommand("TMPDIR=" + dir.Path().string() + " " + WRIGGLE_LEVEL_TOOL +
                                              " replay --board " + (dir / "walk.txt").string() + " --moves RRR");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(victim.Path()));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"walk.txt", "wriggle-level"}));
}

TEST(LevelTool, SolveAndReplayTheHint) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "walk.txt", LevelText("Walk", 19, kSound));
    ToolRun run = Tool("solve --board " + (dir / "walk.txt").string() + " --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto solved = nlohmann::json::parse(run.out);
    EXPECT_EQ(solved["solvable"], true);
    EXPECT_EQ(solved["moves"], "RRR");
    EXPECT_GT(solved["explored"].get<int>(), 0);

    run = Tool("solve --board " + (dir / "walk.txt").string() + " --max-states 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("no solution found within the limit of 1 positions"), std::string::npos) << run.out;
    // A memory budget in MiB: a small one is plenty here; none at all is refused.
    EXPECT_EQ(Tool("solve --board " + (dir / "walk.txt").string() + " --max-memory 1").status, 0);
    run = Tool("solve --board " + (dir / "walk.txt").string() + " --max-memory 0");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--max-memory '0' is not a positive number of MiB"), std::string::npos) << run.out;

    // The shipped pack's first level and its stored hint.
    run = Tool("replay --level 0 --hint --json");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["outcome"], "won");
    run = Tool("replay --level 0 --hint --eager");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind("level 0: won", 0), 0u) << run.out;

    EXPECT_EQ(Tool("replay --board " + (dir / "walk.txt").string() + " --hint").status, 2);
}

TEST(LevelTool, OnlyTheRenderPartLinksSdlAndRenderStillDrawsThroughIt) {
    // The tool itself names no SDL library among the ones it loads.
    const std::string tool = testing_support::ReadFile(WRIGGLE_LEVEL_TOOL);
    ASSERT_FALSE(tool.empty());
    EXPECT_EQ(tool.find("libSDL2"), std::string::npos) << "wriggle-level links SDL";
    const std::string helper =
        testing_support::ReadFile(std::filesystem::path(WRIGGLE_LEVEL_TOOL).parent_path() / "wriggle-level-render");
    EXPECT_NE(helper.find("libSDL2"), std::string::npos);

    testing_support::TempDir dir;
    const auto png = dir / "level.png";
    ToolRun run = Tool("render --level 0 --out " + png.string() + " --size 90x160");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("level 0: drawn to " + png.string() + " (90 x 160)"), std::string::npos) << run.out;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    run = Tool("render --level 0");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("render: --out FILE.png is missing"), std::string::npos) << run.out;
}

#endif

}  // namespace
