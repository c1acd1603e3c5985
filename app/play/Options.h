#pragma once
// The command line of wriggle, the game.
//
//   wriggle [--level N] [--windowed WxH] [--mute] [--renderer software|accelerated] [--data-dir DIR] [--content-dir DIR]
//           [--language NAME] [--hold-at SECONDS] [--verbose] [--ads fill|fail|slow] [--ad-testing] [--help] [--version]
//   wriggle --screenshot FILE.png --after SECONDS [--moves MOVES] [--level N] [--windowed WxH] ...
//   wriggle --script FILE [--show] [--level N] ...
//   wriggle --ui-gallery [--screenshot FILE.png --after SECONDS] [--windowed WxH] [--language NAME]
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GridModel.h"

namespace wriggle_app {

struct GameOptions {
    int level = 0;
    bool levelGiven = false;  // --level was given: its gameplay screen opens at once
    int width = 0;   // --windowed: the window's size; 0 x 0 fits the screen.
    int height = 0;  // In screenshot mode, the picture's size (default 1080 x 1920).
    bool mute = false;
    // --renderer: "software" or "accelerated"; empty chooses by the machine.
    std::string renderer;
    bool verbose = false;  // the log's information lines on the console too
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;
    std::string language;
    bool help = false;
    bool version = false;
    bool uiGallery = false;  // --ui-gallery: the UI gallery instead of a level
    // Screenshot mode: set when --screenshot is given (together with --after).
    std::optional<std::filesystem::path> screenshot;
    double after = 0.0;  // seconds of game time
    // In a window: fixed 1/60 s frames up to this game time, then that frame held (< 0: real time).
    double holdAt = -1.0;
    std::vector<EnumInput> moves;
    // --ads fill|fail|slow: how the test ads behave for this run (else the data folder's ads_sim.json).
    std::optional<std::string> ads;
    // --ad-testing: the ads sample screen over the game.
    bool adTesting = false;
    // --script FILE: the scripted driver's lines, run headless (--show: in a window, in real time).
    std::optional<std::filesystem::path> script;
    bool show = false;
};

// The usage text, ending with a newline.
const char* GameUsage();

// Reads the arguments (without the program's name) into `out`. On a problem,
// answers the one line to show; `out` is then not to be used.
std::optional<std::string> ParseGameArguments(const std::vector<std::string>& arguments, GameOptions& out);

}  // namespace wriggle_app
