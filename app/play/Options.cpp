/*
 * Turns the command line of the game into a GameOptions. Each flag and option is first tied to the
 * field it fills, then the parser reads the arguments in one go, and last come the checks on
 * options that do not go together. The answer is a problem to show, or nothing when the options
 * can be used, so a caller treats a value as failure.
 */
#include "app/play/Options.h"

#include "app/cli/ArgumentParser.h"
#include "game/pieces/BoardText.h"
#include "platform/sim/SimAdSettings.h"

namespace wriggle_app {

// This is one string literal, so the pointer stays valid for good and nobody frees it. The text is
// written by hand apart from the parser's table below: an option added, renamed or given a new
// default there has to be changed here as well.
const char* GameUsage() {
    return "usage: wriggle [--level N] [--windowed WxH] [--mute] [--renderer software|accelerated]\n"
           "               [--data-dir DIR] [--content-dir DIR] [--language NAME] [--hold-at SECONDS]\n"
           "               [--verbose] [--ads fill|fail|slow] [--ad-testing] [--help] [--version]\n"
           "       wriggle --screenshot FILE.png --after SECONDS [--moves MOVES] [--level N] [--windowed WxH]\n"
           "       wriggle --script FILE [--show] [--level N] [--windowed WxH] [--language NAME] [--ads MODE] ...\n"
           "       wriggle --ui-gallery [--screenshot FILE.png --after SECONDS] [--windowed WxH] [--language NAME]\n"
           "  --level N          open level N's gameplay screen at once (0, 1, 2, ...); without it the title opens\n"
           "  --windowed WxH     the window's size, as 540x960 (in screenshot mode, the picture's; default 1080x1920)\n"
           "  --mute             no sound\n"
           "  --renderer NAME    software or accelerated (default: software where the only OpenGL is a\n"
           "                     software rasteriser, accelerated on a GPU)\n"
           "  --hold-at SECONDS  play fixed 1/60 s frames (as screenshot mode does) and hold the frame at\n"
           "                     SECONDS of game time, to compare the window with a screenshot\n"
           "  --verbose          show the game's information lines on the console too (a game in a window\n"
           "                     always writes them to wriggle.log in the data folder)\n"
           "  --screenshot FILE  draw without a window and write the frame seen --after SECONDS of game time\n"
           "  --moves MOVES      in screenshot mode, the moves to play first (letters U, D, L, R)\n"
           "  --script FILE      play the lines of FILE (click, key, wait, expect-..., ad, screenshot) headless;\n"
           "                     exits 1 naming the first line that fails\n"
           "  --show             with --script: play it in a window, in real time, to watch it (the same run)\n"
           "  --ui-gallery       one of each UI element, for whoever builds screens\n"
           "  --language NAME    the device language (a locale as vi_VN, or a name as Japanese)\n"
           "  --ads MODE         test ads for this run: fill (every ad loads), fail (none does), slow (late)\n"
           "  --ad-testing       the ads sample screen: banner, interstitial and rewarded buttons\n"
                      "keys: A, S, D, W or the arrow keys move the worm; Tab and Enter press buttons, Escape the screen's\n"
           "menu or back button; F11 toggles full screen\n";
}

std::optional<std::string> ParseGameArguments(const std::vector<std::string>& arguments, GameOptions& out) {
    // Starting from fresh defaults keeps values of an earlier call from leaking in, and the checks
    // below rely on it: script and screenshot must be empty unless given.
    out = GameOptions{};
    cli::ArgumentParser parser;
    parser.Flag({"--help", "-h"}, out.help);
    parser.Flag({"--version"}, out.version);
    parser.Flag({"--mute"}, out.mute);
    parser.Flag({"--verbose"}, out.verbose);
    parser.Flag({"--ui-gallery"}, out.uiGallery);
    parser.Flag({"--show"}, out.show);
    // Whether script holds a value, and not what it holds, is what selects script mode here and in
    // main, hence the demand for a name that is not empty.
    parser.Option("--script", "a file", cli::Store(out.script), {.once = true, .nonEmpty = true});
    parser.Option("--level", "a level number", cli::LevelNumber(out.level), {.once = true});
    parser.Option("--windowed", "a size WxH", cli::Size(out.width, out.height), {.once = true});
    parser.Option(
        "--renderer", "software or accelerated",
        [&out](const std::string&, const std::string& value) -> std::optional<std::string> {
            // The comparison is exact, so "Software" is refused. The field stays empty when the
            // option is absent, which means the machine decides.
            if (value != "software" && value != "accelerated")
                return "--renderer '" + value + "' is not software or accelerated";
            out.renderer = value;
            return std::nullopt;
        },
        {.once = true});
    parser.Option("--data-dir", "a folder", cli::Store(out.dataFolder), {.nonEmpty = true});
    parser.Option("--content-dir", "a folder", cli::Store(out.contentFolder), {.nonEmpty = true});
    parser.Option("--language", "a language", cli::Store(out.language));
    parser.Option(
        "--ads", engine::SimAdPresetNames(),
        [&out](const std::string& name, const std::string& value) -> std::optional<std::string> {
            // The preset is looked up only to check the name. The name itself is stored, and
            // DesktopAdServices looks it up again when the services are made.
            if (!engine::SimAdPreset(value)) return name + " '" + value + "' is not one of " + engine::SimAdPresetNames();
            out.ads = value;
            return std::nullopt;
        },
        {.once = true});
    parser.Flag({"--ad-testing"}, out.adTesting);
    parser.Option("--screenshot", "a file", cli::Store(out.screenshot), {.once = true, .nonEmpty = true});
    parser.Option("--after", "a number of seconds", cli::Seconds(out.after), {.once = true});
    parser.Option("--hold-at", "a number of seconds", cli::Seconds(out.holdAt), {.once = true});
    parser.Option(
        "--moves", "a string of U, D, L, R",
        [&out](const std::string&, const std::string& value) -> std::optional<std::string> {
            // Only the first error is shown. The two dashes are put before it, so the fallback
            // text reads "--moves: not valid".
            std::vector<std::string> errors;
            if (ParseMoves(value, out.moves, errors)) return std::nullopt;
            return "--" + (errors.empty() ? std::string("moves: not valid") : errors.front());
        },
        {.once = true});
    // The fields are filled here, so the checks on combinations have to come after this line.
    if (auto problem = parser.Parse(arguments)) return problem;
    // These ask whether the option was typed, because the values cannot tell: "--after 0" leaves
    // the same 0.0 as no --after at all.
    const bool sawAfter = parser.Given("--after"), sawMoves = parser.Given("--moves");
    // Level 0 is both the default and a level one can ask for. Only this flag separates "--level
    // 0", which opens that level, from no option, which opens the title.
    out.levelGiven = parser.Given("--level");
    // Help and version leave before the checks on combinations, so "--help --after 2" still prints
    // the usage. An argument the parser itself refuses has already ended the call above.
    if (out.help || out.version) return std::nullopt;
    // Main looks at script first, so without this check the other two modes would be dropped
    // without a word.
    if (out.script && (out.screenshot || out.uiGallery)) return "--script runs the game: --screenshot and --ui-gallery do not apply";
    if (out.show && !out.script) return "--show is only for --script (a game without one is always shown)";
    if (out.script && parser.Given("--hold-at")) return "--hold-at is not for --script: a script's frames are fixed steps already";
    // The moment has to be named even when it is the start: "--after 0" passes, leaving it out
    // does not.
    if (out.screenshot && !sawAfter) return "--screenshot needs --after SECONDS";
    if (!out.screenshot && sawAfter) return "--after is only for --screenshot";
    if (!out.screenshot && sawMoves) return "--moves is only for --screenshot";
    // A --moves without --screenshot has been refused on the line before, so here it can only come
    // with a gallery picture.
    if (out.uiGallery && (sawMoves || parser.Given("--level"))) return "--ui-gallery shows no level: --level and --moves do not apply";
    // The same option together with --script was turned down further up, which leaves a window as
    // its one use.
    if (out.screenshot && parser.Given("--hold-at")) return "--hold-at is only for a window, not --screenshot";
    return std::nullopt;
}

}  // namespace wriggle_app
