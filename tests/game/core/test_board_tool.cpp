// The level tool, run as a program: replay and validate on board files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "support/Command.h"
#include "support/TempDir.h"

#ifdef WRIGGLE_LEVEL_TOOL

namespace {

using ToolRun = testing_support::CommandRun;

// The arguments are one string appended to the program's path, just as they would be typed.
// Results and error lines are both read from the run's out, and the exit code from its status.
ToolRun Tool(const std::string& arguments) {
    return testing_support::RunCommand(std::string(WRIGGLE_LEVEL_TOOL) + " " + arguments);
}

class LevelTool : public ::testing::Test {
protected:
    // Writes the text as a board file in the test's own folder and returns its path, ready to be
    // put into a command line.
    std::string Board(const std::string& name, const std::string& text) {
        testing_support::WriteFile(dir / name, text);
        return (dir / name).string();
    }
    // GoogleTest builds a new fixture for every test, so board files of the same name in different
    // tests do not meet.
    testing_support::TempDir dir;
};

TEST_F(LevelTool, ReplayReportsTheOutcomeAsJson) {
    // The title line is no row of the board but the blank line after it is, so the worm starts in
    // row 1. Its head goes from x 4 over 5 to the apple at 6, then over 7 and 8 to the gate at 9.
    const std::string won = Board("won.txt", "; title: walk and eat\n\n...WW.A..G\n..EEEEEEEE\n");
    ToolRun run = Tool("replay --board " + won + " --moves RRRRRRRR --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["outcome"], "won");
    // Counted from 0: the fifth R wins, so the index is 4 and five moves are listed.
    EXPECT_EQ(result["ended_at_move"], 4);
    ASSERT_EQ(result["moves"].size(), 5u);  // the moves after the win are not played
    EXPECT_EQ(result["moves"][1], (nlohmann::json{{"input", "R"}, {"status", "EatApple"}}));
    EXPECT_EQ(result["moves"][4]["status"], "Win");
    // Two segments at the start and one more from the apple.
    EXPECT_EQ(result["worm"].size(), 3u);
    ASSERT_EQ(result["board"].size(), 45u);
    // The row reads as if the worm were gone: the gate's mark stays where the head went in. Rows
    // are filled up with dots to the board's 22 columns, and the list to its 45 rows.
    EXPECT_EQ(result["board"][1], ".........G............");
    EXPECT_EQ(result["board"][2], "..EEEEEEEE............");

    const std::string walk = Board("walk.txt", "...WW.....\n..EEEEEEEE\n");
    run = Tool("replay --board " + walk + " --moves RRL --json");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json playing = nlohmann::json::parse(run.out);
    EXPECT_EQ(playing["outcome"], "playing");
    EXPECT_TRUE(playing["ended_at_move"].is_null());
    // Pairs of numbers become an array of arrays here, while the pairs above that begin with a
    // string become an object, which is how nlohmann::json reads nested braces.
    EXPECT_EQ(playing["worm"], (nlohmann::json{{6, 0}, {5, 0}}));  // L runs into its own body
    // A move that the worm cannot make is still listed, with the status None, and does not end the
    // attempt.
    EXPECT_EQ(playing["moves"][2]["status"], "None");
    EXPECT_EQ(playing["board"][0], ".....WW...............");
}

TEST_F(LevelTool, BadInputIsOneLineAndStatusTwo) {
    const std::string good = Board("good.txt", "...WW\n..EEE\n");
    // The X is the fourth character of the second line. Positions in files count from 1, hence
    // :2:4 in the message, and so does the position of a bad move: Q in RQ is at 2.
    const std::string bad = Board("bad.txt", "...WW\n..EXE\n");
    struct Case {
        std::string arguments;
        std::string line;
    } cases[] = {
        {"replay --board " + bad + " --moves R", bad + ":2:4: unknown character 'X'"},
        {"replay --board " + (dir / "missing.txt").string() + " --moves R", "missing.txt: cannot read the file"},
        {"replay --board " + good + " --moves RQ", "'Q' at position 2 is not a move"},
        {"replay --board " + good, "--moves MOVES is missing"},
        {"validate " + good + " " + bad, bad + ":2:4: unknown character 'X'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        // Exactly one line, also when validate gets a good board before the bad one: a file that
        // cannot be read as a board leaves no ok line for the other.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

// The game's information lines stay off the console unless asked for.
TEST_F(LevelTool, InformationLinesShowOnlyWithVerbose) {
    const std::string apple = Board("apple.txt", "...WW.A...\n..EEEEEEEE\n");
    const ToolRun quiet = Tool("replay --board " + apple + " --moves RR");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("info:"), std::string::npos) << quiet.out;
    // --verbose belongs to the program and not to replay, so it stands before the command. The
    // second R eats the apple and gives the line to look for.
    const ToolRun verbose = Tool("--verbose replay --board " + apple + " --moves RR");
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("info: Eat Apple\n"), std::string::npos) << verbose.out;
}

// Every command's own line for arguments it cannot use, with status 2.
TEST_F(LevelTool, EachCommandNamesTheArgumentItCannotUse) {
    const std::string board = Board("good.txt", "...WW\n..EEE\n");
    // The arguments and the line they must give. Arguments are judged before files are opened:
    // "solve --board a --board b" names files that the test never writes, and the answer is still
    // about the repeated option.
    const std::pair<std::string, std::string> cases[] = {
        {"--frobnicate", "unknown option '--frobnicate' (see wriggle-level --help)"},
        {"--content-dir", "--content-dir needs a folder"},
        {"frob", "unknown command 'frob' (see wriggle-level --help)"},
        {"replay --level 1 --board", "replay: --board needs a file"},
        {"replay --level x --moves R", "replay: --level 'x' is not a level number (0, 1, 2, ...)"},
        {"replay --level 1 --level 2 --moves R", "replay: --level is given twice"},
        {"replay --moves R --moves L --level 0", "replay: --moves is given twice"},
        {"replay --moves R", "replay: give exactly one of --board FILE and --level N"},
        {"replay --level 0 --moves R --hint", "replay: give either --moves MOVES or --hint, not both"},
        {"replay --board " + board + " --hint", "replay: --hint replays a stored level's hint and needs --level N"},
        {"replay --level 0 --what", "replay: unknown argument '--what'"},
        {"validate", "validate: no board file given"},
        {"validate --max-states 0 " + board, "validate: --max-states needs a positive number"},
        {"validate " + board + " --max-states", "validate: --max-states needs a positive number"},
        {"validate --deep " + board, "validate: unknown argument '--deep'"},
        {"solve --level", "solve: --level needs a value"},
        {"solve --level -1", "solve: --level '-1' is not a level number (0, 1, 2, ...)"},
        {"solve --board a --board b", "solve: --board is given twice"},
        {"solve --level 0 --max-states 0", "solve: --max-states '0' is not a positive number"},
        {"solve extra", "solve: unknown argument 'extra'"},
        {"solve", "solve: give exactly one of --board FILE and --level N"},
        {"compile --levels", "compile: --levels needs a value"},
        {"compile --max-states x", "compile: --max-states 'x' is not a positive number"},
        {"compile --fast", "compile: unknown argument '--fast'"},
        {"sheet --readme", "sheet: --readme needs a value"},
        {"sheet --max-states 0", "sheet: --max-states '0' is not a positive number"},
        {"sheet now", "sheet: unknown argument 'now'"},
        {"render --level 0", "render: --out FILE.png is missing"},
        {"render --level 0 --out", "render: --out needs a file"},
        {"render --level 0 --out a.png --size 10", "render: --size '10' is not a size WxH (as 540x960)"},
        {"render --out a.png", "render: give exactly one of --board FILE and --level N"},
        {"render --level 0 --out a.png --out b.png", "render: --out is given twice"},
    };
    for (const auto& [arguments, line] : cases) {
        SCOPED_TRACE(arguments);
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, 2);
        // Compared whole, not searched as in the test above, so a usage text or a second message
        // after the line would fail.
        EXPECT_EQ(run.out, "wriggle-level: " + line + "\n");
    }
}

TEST_F(LevelTool, AFileThatIsNoBoardIsRefusedSayingWhy) {
    // A folder can exist and be opened by path like a file, so it needs its own message. /dev/zero
    // never ends, so the reader has to stop at its size limit instead of reading to the end.
    std::filesystem::create_directory(dir / "folder");
    const struct {
        std::string file;
        std::string line;
    } cases[] = {
        {(dir / "folder").string(), (dir / "folder").string() + ": is a folder, not a board file"},
        {"/dev/zero", "/dev/zero: is larger than the limit of 64 KiB; a board file holds at most 45 rows"},
    };
    for (const auto& c : cases) {
        // Both commands take the path last and must refuse it with the same line.
        for (const std::string& command : {"validate " + c.file, "replay --moves R --board " + c.file}) {
            SCOPED_TRACE(command);
            const ToolRun run = Tool(command);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        }
    }
}

// A copy of the shipped content with one data file replaced.
class LevelToolContent : public LevelTool {
protected:
    // Starts from a new copy for each call, so the file spoiled by one case cannot affect the
    // next. WRIGGLE_CONTENT_DIR has to be set, since getenv returns null otherwise. The result
    // ends in a space so that a command can be appended directly.
    std::string WithData(const std::string& file, const std::string& text) {
        const auto content = dir / "content";
        std::filesystem::remove_all(content);
        std::filesystem::copy(std::getenv("WRIGGLE_CONTENT_DIR"), content, std::filesystem::copy_options::recursive);
        testing_support::WriteFile(content / "Data" / file, text);
        return "--content-dir " + content.string() + " ";
    }
};

TEST_F(LevelToolContent, BadNumbersAndTypesInTheDataAreErrorsNamingFileAndField) {
    // Three kinds of bad value: 1e400 and 3e999 do not fit a double, so parsing itself fails and
    // the message gives the line and column where the number begins; 1e300 parses but is no
    // integer; and a number stands where a string is expected. The last two are reported by the
    // path of the field.
    const struct {
        const char* file;
        const char* text;
        const char* command;
        const char* line;
        // 2 unless a case says otherwise. The sound's volume does: it is reported, but the replay
        // still runs and ends with 0.
        int status = 2;
    } cases[] = {
        {"HintInfoSystem.json", R"({"HintInfos": [{"InputList": [1e400]}]})", "replay --level 0 --hint",
         "\"Data/HintInfoSystem\" is not valid JSON at line 1, column 31: number overflow parsing '1e400'"},
        {"MapMatrixStoreSystem.json", "{\"MapMatrixInfoList\": [{\"ObjectInfoList\": [\n{\"Object\": \"Worm\", \"x\": 3e999}]}]}",
         "replay --level 0 --moves R",
         "\"Data/MapMatrixStoreSystem\" is not valid JSON at line 2, column 25: number overflow parsing '3e999'"},
        {"MapMatrixStoreSystem.json", R"({"MapMatrixInfoList": [{"ObjectInfoList": [{"Object": "Worm", "x": 1e300, "y": 1}]}]})",
         "replay --level 0 --moves R", "Data/MapMatrixStoreSystem: MapMatrixInfoList[0].ObjectInfoList[0].x: expected an integer, found 1e+300"},
        {"ObjectSystem.json", R"({"ObjectInfos": [{"Name": 5, "Type": "Rock", "Address": "Objects/Rock"}]})",
         "replay --level 0 --moves R", "Data/ObjectSystem: ObjectInfos[0].Name: expected a string, found number"},
        {"SoundSystem.json", R"({"sounds": [{"name": "Win", "clip": "sounds/Win", "volume": 1e300}]})",
         "replay --level 0 --moves R", "Data/SoundSystem: sounds[0].volume: 1e+300 is too large for a number here", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ToolRun run = Tool(WithData(c.file, c.text) + c.command);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
}

TEST_F(LevelTool, ValidateNamesEachProblemAtItsCell) {
    // Low enough on the board to be in the camera's view.
    const std::string good = Board("good.txt", std::string(20, '\n') + "...WW..G\n..EEEEEE\n");
    const std::string hanging = Board("hanging.txt", "\n...WW..R\n..EEE\n");
    const ToolRun run = Tool("validate " + good + " " + hanging);
    // Status 1 means that the boards could be read but one has a problem; input that cannot be
    // used gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(good + ": ok"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(hanging + ":2:8: the Rock at (7, 1) has nothing under it"), std::string::npos) << run.out;
    // The good board alone gives 0, so the 1 above came from the hanging rock.
    EXPECT_EQ(Tool("validate " + good).status, 0);
}

}  // namespace

#endif
