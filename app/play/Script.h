#pragma once
// The scripted driver (wriggle --script FILE): one command a line, run in
// order on the whole game, headless at a fixed 1/60 s step. Blank lines and lines starting with # are skipped.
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
//   ad close                   the ad on screen is closed (a rewarded one before its reward)
//   ad reward                  the rewarded ad on screen is watched to its end and closed
//   ad unavailable             from now on no ad is ready (ad available: ads are ready again)
//   screenshot FILE.png        the frame as it stands, 1080 x 1920
//
// Ads start ready: each request puts a test ad on screen, which the script
// closes with "ad close" or "ad reward".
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

// Runs the script on the game (title first, or level `level` when >= 0).
// Answers the exit status: 0 when every line passed, 1 when one failed (it
// is named on stderr), 2 when the script could not be read.
struct GameOptions;
int RunScript(const GameOptions& options);

}  // namespace wriggle_app
