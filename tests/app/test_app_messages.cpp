// The game and the level tool as programs: a fault in the input, the content
// or the disk is a failure with its reason, never silence or a success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Command.h"
#include "support/TempDir.h"

namespace {

using testing_support::CommandRun;
using testing_support::RunCommand;
using testing_support::WriteFile;

// A small, quick screenshot of level 0.
const std::string kShot = " --windowed 90x160 --after 0 --screenshot ";

// The arguments are joined into one command line as they stand, so callers supply the spaces
// between options; kShot brings one at each end, and the picture's path can follow it directly.
CommandRun Game(const std::string& arguments) { return RunCommand(std::string(WRIGGLE_GAME) + " " + arguments); }
CommandRun Tool(const std::string& arguments) { return RunCommand(std::string(WRIGGLE_LEVEL_TOOL) + " " + arguments); }

bool Says(const CommandRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

// GoogleTest builds a new fixture object for each TEST_F, so a content copy or data folder changed
// by one test does not carry over into the next.
class Programs : public ::testing::Test {
protected:
    // A copy of the shipped content; `change` alters it.
    std::string Content() {
        const auto content = dir / "content";
        // A second call in one test keeps the copy with the changes made to it. Without this
        // check, the recursive copy would report an error on the first file that already exists.
        // WRIGGLE_CONTENT_DIR must be set, because a path can not be built from a null pointer.
        if (!std::filesystem::exists(content))
            std::filesystem::copy(std::getenv("WRIGGLE_CONTENT_DIR"), content, std::filesystem::copy_options::recursive);
        return content.string();
    }
    std::string Data() { return (dir / "data").string(); }
    testing_support::TempDir dir;
};

TEST_F(Programs, APictureThatCannotBeWrittenFailsWithTheReason) {
    // On Linux, /dev/full opens normally and fails on writing with "no space left", so the error
    // has to be noticed at the write or flush; checking only that the file opened would miss it.
    const CommandRun shot = Game("--data-dir " + Data() + kShot + "/dev/full");
    EXPECT_EQ(shot.status, 1) << shot.out;
    EXPECT_TRUE(Says(shot, "can not write /dev/full: No space left on device")) << shot.out;

    const CommandRun render = Tool("render --level 0 --size 90x160 --out /dev/full");
    EXPECT_EQ(render.status, 1) << render.out;
    EXPECT_TRUE(Says(render, "can not write /dev/full: No space left on device")) << render.out;
    EXPECT_FALSE(Says(render, "drawn to")) << render.out;
}

TEST_F(Programs, AScreenshotSaysWhyItCannotStart) {
    WriteFile(dir / "file", "not a folder");
    const CommandRun file = Game("--data-dir " + (dir / "file").string() + kShot + (dir / "a.png").string());
    EXPECT_EQ(file.status, 1);
    EXPECT_TRUE(Says(file, "the data folder " + (dir / "file").string() + " is a file, not a folder")) << file.out;

    // The level store's own error, not only that it holds no level.
    const std::string content = Content();
    // This has to come after Content(), which skips its copy when the folder already exists. 3e999
    // is well-formed JSON but too large for a double, and column 30 is where that number starts in
    // the line.
    WriteFile(dir / "content/Data/MapMatrixStoreSystem.json", "{\"MapMatrixInfoList\": [{\"x\": 3e999}]}");
    const CommandRun broken =
        Game("--content-dir " + content + " --data-dir " + Data() + kShot + (dir / "b.png").string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(Says(broken, "\"Data/MapMatrixStoreSystem\" is not valid JSON at line 1, column 30: number overflow"))
        << broken.out;
    EXPECT_TRUE(Says(broken, "the level store holds no level")) << broken.out;
    // An empty store has its last index at 0 - 1 = -1, so a range built from it would read "(0 to
    // -1)"; the message must give the cause instead.
    EXPECT_FALSE(Says(broken, "(0 to -1)")) << broken.out;

    std::filesystem::remove(dir / "content/Data/MapMatrixStoreSystem.json");
    const CommandRun missing =
        Game("--content-dir " + content + " --data-dir " + Data() + kShot + (dir / "c.png").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Says(missing, "missing resource \"Data/MapMatrixStoreSystem\"")) << missing.out;
}

TEST_F(Programs, AnUnknownLanguageIsAWarningNamingTheLanguagesThereAre) {
    const CommandRun run = Game("--language klingon --data-dir " + Data() + kShot + (dir / "a.png").string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Says(run, "\"klingon\" is not a language the game knows (Chinese, English, Japanese, Korean, Portuguese, "
                          "Spanish, Vietnamese)")) << run.out;
    EXPECT_TRUE(Says(run, "it plays in English")) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));
}

TEST_F(Programs, ValidateWarnsAboutABoardThatCannotBeWon) {
    // Twenty newlines make rows 0 to 19 empty, so the worm lies on row 20 and the earth on row 21.
    // The missing gate earns a warning only: the status stays 0 and the file still counts as ok.
    WriteFile(dir / "nogate.txt", std::string(20, '\n') + "...WW...\n..EEEEEE\n");
    const CommandRun run = Tool("validate " + (dir / "nogate.txt").string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Says(run, "nogate.txt: warning: the board has no Gate (G); it cannot be won")) << run.out;
    EXPECT_TRUE(Says(run, "nogate.txt: ok")) << run.out;
}

// A script ends the same way in a window as headless: the same failing line,
// named, exit 1, and its screenshot written; the test ads of the data
// folder's ads_sim.json (quick here) are the ones it closes. Without a screen
// to show it on, --show says so.
TEST_F(Programs, AScriptShownInAWindowEndsAsItDoesHeadless) {
    WriteFile(dir / "data" / "ads_sim.json", R"({"loadDelaySeconds": 0.2, "adSeconds": 0.5})");
    for (const std::string mode : {"", " --show --mute"}) {
        SCOPED_TRACE(mode.empty() ? "headless" : "shown");
        const auto shot = dir / (mode.empty() ? "headless.png" : "shown.png");
        WriteFile(dir / "flow.script", "ad available\nclick TUVFirstScreen/Play\nad close\nwait 0.6\n"
                                       "expect-view TUVMainMenuScreen\nscreenshot " + shot.string() +
                                       "\n# the first level is open, not completed\nexpect-setting UnlockLevel0 2\n");
        // SDL's offscreen video and dummy audio drivers let the --show pass open its window on a
        // machine with no screen or sound device.
        const CommandRun run = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(WRIGGLE_GAME) +
                                          " --data-dir " + Data() + mode + " --script " + (dir / "flow.script").string());
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(Says(run, "flow.script: line 8: UnlockLevel0 is 1, not 2")) << run.out;
        EXPECT_TRUE(Says(run, "warning: Watched Interstitial Ad")) << run.out;
        // file_size throws for a file that is not there, so a missing picture is counted as 0
        // bytes and fails the comparison instead.
        EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0u, 10000u);
    }
    // With all three variables removed, SDL is pointed at neither a display server nor the
    // offscreen driver used above. The script is the one left by the loop's last pass, though the
    // run should end before playing it.
    const CommandRun none = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(WRIGGLE_GAME) +
                                       " --show --script " + (dir / "flow.script").string() + " --data-dir " + Data());
    EXPECT_EQ(none.status, 1) << none.out;
    EXPECT_TRUE(Says(none, "no display to open a window on")) << none.out;
}

}  // namespace
