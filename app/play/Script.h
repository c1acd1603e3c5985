#pragma once
// The scripted driver (wriggle --script FILE): one command a line, run in
// order on the whole game at a fixed 1/60 s step, headless (as fast as it
// goes) or, with --show, in a window paced to real time: frame for frame the
// same run. Blank lines and lines starting with # are skipped.
//
//   click PATH                 presses the button at PATH: a view's name, then
//                              the path inside it (TUVMainMenuScreen/BackBtn);
//                              a button that cannot be pressed now ignores it
//   key K                      a key goes down and up (A, S, D, W, Up, Down,
//                              Left, Right, Escape, Space, Enter, Tab)
//   wait S                     S seconds of game time pass
//   swipe X1 Y1 X2 Y2          a press at (X1, Y1) dragged to (X2, Y2) over 0.2 s and
//                              let go there (canvas pixels, 1080 x 1920, y down)
//   expect-worm X,Y X,Y ...    once the board is at rest, the worm's cells, head first
//   expect-view NAME           NAME is the one screen shown
//   expect-text PATH TEXT      the label at PATH reads TEXT (the rest of the line)
//   expect-shown PATH          the object at PATH is active (expect-hidden: is not)
//   expect-setting KEY VALUE   the stored integer KEY is VALUE ("missing": not stored)
//   ad close                   the test ad on screen is closed as soon as its close button
//                              works (an interstitial's after its countdown; a rewarded
//                              ad closed before its countdown ends grants nothing)
//   ad reward                  the rewarded ad on screen is watched to its end and closed
//   ad unavailable             from now on no ad loads, and the ads ready now are withdrawn
//   ad available               ads load again; the line waits until an interstitial and a
//                              rewarded ad are both ready
//   screenshot FILE.png        the frame as it stands, 1080 x 1920
//
// The ads are the game's own: the screens ask the ads manager, which shows
// the simulated ad network's test ads, loaded after their delay as the data
// folder's ads_sim.json or --ads says. A script that wants an ad as it
// starts says "ad available" first.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"

namespace wriggle_app {

struct ScriptLine {
    enum class Command { Click, Key, Wait, ExpectView, ExpectText, ExpectShown, ExpectHidden, ExpectSetting, AdClose, AdReward, AdUnavailable,
                         AdAvailable, Screenshot, Swipe, ExpectWorm };
    int number = 0;  // 1-based line of the file
    Command command = Command::Wait;
    std::string path;   // click, expect-text: the path; expect-view: the name; expect-setting: the key; screenshot: the file
    std::string text;   // expect-text: the text; expect-setting: the value
    engine::Key key = engine::Key::None;
    double seconds = 0.0;
    float swipe[4] = {};                // swipe: X1, Y1, X2, Y2
    std::vector<std::pair<int, int>> worm;  // expect-worm: the cells, head first
};

// Reads a script. On a line that is not a command, answers false with
// `error` naming the line ("line 3: ...") and what is wrong.
bool ParseScript(const std::string& text, std::vector<ScriptLine>& out, std::string& error);

// Runs the script on the game (title first, or the gameplay screen of
// --level), in a window with --show. Answers the exit status: 0 when every
// line passed, 1 when one failed (it is named on stderr) or the window could
// not open or was closed first, 2 when the script could not be read.
struct GameOptions;
int RunScript(const GameOptions& options);

}  // namespace wriggle_app
