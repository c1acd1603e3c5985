/*
 * Checks how the game's command line becomes a GameOptions, and which lines are refused.
 * ParseGameArguments fills the options it is handed and returns a problem text only when it
 * rejects the arguments. Accepted lines go through Parse, which fails the test on a problem;
 * refused lines call the parser directly and look for a fragment of the message. No program is
 * started, so options that name files or folders are compared as text alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/Options.h"

namespace {

using wriggle_app::GameOptions;
using wriggle_app::ParseGameArguments;

// The problem is dereferenced only when the expectation fails, since GoogleTest evaluates the
// streamed message just then; on success there is nothing to dereference.
GameOptions Parse(const std::vector<std::string>& args) {
    GameOptions out;
    const auto problem = ParseGameArguments(args, out);
    EXPECT_FALSE(problem) << *problem;
    return out;
}

TEST(GameArguments, ReadsEveryOption) {
    // An empty line gives the defaults. Width 0 stands for no size asked for, which can not clash
    // with a real one because a zero width is refused below.
    const GameOptions none = Parse({});
    EXPECT_EQ(none.level, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_FALSE(none.mute);
    EXPECT_FALSE(none.verbose);
    EXPECT_FALSE(none.screenshot);
    EXPECT_EQ(none.renderer, "") << "the machine chooses";

    const GameOptions all = Parse({"--level", "12", "--windowed", "720x1280", "--mute", "--data-dir", "/tmp/d",
                                   "--content-dir", "/tmp/c", "--language", "Vietnamese", "--verbose",
                                   "--renderer", "software"});
    EXPECT_EQ(all.level, 12);
    EXPECT_EQ(all.width, 720);
    EXPECT_EQ(all.height, 1280);
    EXPECT_TRUE(all.mute);
    EXPECT_TRUE(all.verbose);
    EXPECT_EQ(all.dataFolder, "/tmp/d");
    EXPECT_EQ(all.contentFolder, "/tmp/c");
    EXPECT_EQ(all.language, "Vietnamese");
    EXPECT_EQ(all.renderer, "software");
    EXPECT_EQ(Parse({"--renderer", "accelerated"}).renderer, "accelerated");

    const GameOptions shot = Parse({"--screenshot", "a.png", "--after", "1.5", "--moves", "RRUL", "--level", "3"});
    ASSERT_TRUE(shot.screenshot);
    EXPECT_EQ(*shot.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(shot.after, 1.5);
    // Each letter is one move, kept in order and with repeats: RRUL gives Right, Right, Up, Left.
    EXPECT_EQ(shot.moves, (std::vector<EnumInput>{EnumInput::Right, EnumInput::Right, EnumInput::Up, EnumInput::Left}));
    EXPECT_EQ(shot.level, 3);
    EXPECT_LT(shot.holdAt, 0.0);  // real time unless asked

    EXPECT_DOUBLE_EQ(Parse({"--hold-at", "2.5", "--level", "1"}).holdAt, 2.5);

    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);

    const GameOptions ads = Parse({"--ads", "fail", "--ad-testing"});
    EXPECT_EQ(ads.ads, "fail");
    EXPECT_TRUE(ads.adTesting);
    EXPECT_FALSE(none.ads);
    EXPECT_FALSE(none.adTesting);

    const GameOptions script = Parse({"--script", "flow.script", "--show", "--level", "3", "--ads", "slow"});
    EXPECT_EQ(*script.script, "flow.script");
    EXPECT_TRUE(script.show);
    // The level number alone can not tell whether --level was given, because its default, 0, is
    // also a real level; levelGiven keeps the two apart.
    EXPECT_TRUE(script.levelGiven);
    EXPECT_FALSE(Parse({"--script", "flow.script"}).show) << "headless unless asked";
}

TEST(GameArguments, RejectsBadArgumentsWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message
    };
    // Values are checked whole: "2x" and "540x960x2" fail for what trails a good start, and "nan"
    // fails although common number parsers accept it. A repeated option is refused even with the
    // same value, as with software twice. Some options depend on others: --screenshot needs
    // --after, while --after and --moves need --screenshot. Positions count from 1, so the X in
    // "RX" is at position 2.
    const Case cases[] = {
        {{"--level"}, "--level needs"},
        {{"--ads"}, "--ads needs fill|fail|slow"},
        {{"--ads", "always"}, "--ads 'always' is not one of fill|fail|slow"},
        {{"--ads", "fill", "--ads", "slow"}, "given twice"},
        {{"--level", "-1"}, "not a level number"},
        {{"--level", "2x"}, "not a level number"},
        {{"--level", "1", "--level", "2"}, "given twice"},
        {{"--windowed", "540"}, "not a size"},
        {{"--windowed", "0x960"}, "not a size"},
        {{"--windowed", "540x960x2"}, "not a size"},
        {{"--data-dir"}, "--data-dir needs"},
        {{"--renderer", "opengl"}, "--renderer 'opengl' is not software or accelerated"},
        {{"--renderer"}, "--renderer needs"},
        {{"--renderer", "software", "--renderer", "software"}, "given twice"},
        {{"--frobnicate"}, "unknown argument '--frobnicate'"},
        {{"level"}, "unknown argument 'level'"},
        {{"--screenshot", "a.png"}, "needs --after"},
        {{"--after", "1"}, "only for --screenshot"},
        {{"--moves", "R"}, "only for --screenshot"},
        {{"--screenshot", "a.png", "--after", "-1"}, "not a number of seconds"},
        {{"--screenshot", "a.png", "--after", "nan"}, "not a number of seconds"},
        {{"--screenshot", "a.png", "--after", "1", "--moves", "RX"}, "'X' at position 2"},
        {{"--hold-at", "-2"}, "not a number of seconds"},
        {{"--hold-at", "1", "--hold-at", "2"}, "given twice"},
        {{"--screenshot", "a.png", "--after", "1", "--hold-at", "1"}, "only for a window"},
        {{"--show"}, "--show is only for --script"},
        {{"--script", "a.script", "--screenshot", "a.png", "--after", "1"}, "--screenshot and --ui-gallery do not apply"},
        {{"--script", "a.script", "--show", "--hold-at", "1"}, "--hold-at is not for --script"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case keep values set by an earlier, partly read line from
        // affecting the next one.
        GameOptions out;
        const auto problem = ParseGameArguments(c.args, out);
        // ASSERT rather than EXPECT, because the checks below dereference the problem. It also
        // ends the whole loop, so later cases go unchecked once one line is wrongly accepted. Each
        // case needs at least one argument for front().
        ASSERT_TRUE(problem) << c.args.front();
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
    }
}

}  // namespace
