#pragma once
// The level pack: the level files under content/levels/, what the level tool
// checks on each board beyond the board's own rules (the positions the worm can
// reach, the camera's framing), the eager replay of hint mode, the mechanics a
// solution uses, and the compiled level store and hint table. Shared by the
// level tool's commands and the pack's tests.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameScene.h"
#include "game/core/Solver.h"
#include "game/core/SolverRunner.h"
#include "game/pieces/BoardText.h"
#include "game/pieces/LevelData.h"

namespace level_pack {

// A cell as "(x, y)", for messages.
inline std::string CellText(const Coordinates& c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// ---- Threads ----

// The threads ForEachLevel runs `count` items on: `threads` (0: one per core), at most one per item.
unsigned WorkerCount(std::size_t count, unsigned threads);
// Runs work(i, worker) for i from 0 to count - 1 on WorkerCount threads; worker
// is the thread's number (0 to WorkerCount - 1), for what a thread keeps.
void ForEachLevel(std::size_t count, unsigned threads, const std::function<void(std::size_t, unsigned)>& work);

// One solver runner per worker thread, bound to the level it plays next.
class RunnerPerThread {
public:
    explicit RunnerPerThread(unsigned workers) : _runners(workers) {}
    SolverRunner& For(unsigned worker, const SolverLevel& level) {
        std::optional<SolverRunner>& runner = _runners[worker];
        if (runner)
            runner->Bind(level);
        else
            runner.emplace(level);
        return *runner;
    }

private:
    std::vector<std::optional<SolverRunner>> _runners;
};

// ---- Level files ----

// The header line that marks a legacy layout: at most 17 rows of at most 22
// characters, widened into rows 14 to 30 of the board as ExtendMapData does.
inline constexpr std::string_view kLegacyMarker = "; layout: legacy 22x17";

// Reads a level file: a whole board (row 0 first), or a legacy layout when a
// comment line before the first row is exactly kLegacyMarker. A legacy board's
// RowLines point each widened row at the line it came from. Errors are
// "FILE:LINE:COLUMN: message".
bool LoadLevelFile(const std::filesystem::path& file, BoardText& out, std::vector<std::string>& errors);

struct PackFile {
    int index = -1;  // the level number, from the file name
    std::filesystem::path path;
    BoardText board;
};

// Every level file of a folder: the files named by their level number with
// three digits ("000.txt", "001.txt", ...). The numbers must run from 0
// without a gap. Other files are not read.
bool LoadPack(const std::filesystem::path& folder, std::vector<PackFile>& out, std::vector<std::string>& errors);

// ---- Checks beyond the board's own rules ----

// The screen the levels are framed for: 1080 x 1920, portrait.
inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 1920;

struct CameraView {
    int firstColumn = 0, lastColumn = 0;  // the columns the camera frames
    int firstRow = 0, lastRow = 0;        // the rows wholly in view
    float orthographicSize = 0.0f;        // half the view's height, in cells
};

// The view the game's camera gives a board once its size tween has ended:
// centred on the outer columns that the game controller finds in the stored
// list, at the height of row 21, half as high as the columns' span plus 7.
CameraView ViewOf(const ObjectsMatrixMap& board, int screenWidth = kScreenWidth, int screenHeight = kScreenHeight);

// Every occupied cell wholly in view. Appends one problem per row out of view.
bool CheckCamera(const BoardText& board, std::vector<std::string>& problems);

struct ReachReport {
    std::size_t positions = 0;  // positions at rest found
    bool complete = true;       // false when the limit stopped the search
};

struct ValidateOptions {
    // The search of reachable positions stops after this many.
    std::size_t maxReachPositions = 2'000'000;
    // Also every cell a move steps the head into, on moves that go on to lose
    // too: the head's face test reads around it while the worm falls out.
    bool edgeSteps = false;
};

// Searches every position at rest that the worm can reach from the start,
// with the solver's model of a move. In each one, every cell that the rules
// read must lie on the board: the head's four neighbours (the head in columns
// 1 to 20 and rows 1 to 43), and the cell beyond a rock that lies beside or
// above the head. Problems point at the worm's head in the file and name the
// moves that lead there; a search stopped by the limit is a problem too.
// `runner`, when given, plays the moves (else one of its own).
ReachReport CheckReachable(const BoardText& board, const ValidateOptions& options, std::vector<std::string>& problems,
                           SolverRunner* runner = nullptr);

// ValidateBoard, then (when the board itself is sound) the reachable positions
// and the camera. `reach`, when given, receives the search's report.
bool ValidateLevel(const BoardText& board, const ValidateOptions& options, std::vector<std::string>& problems,
                   ReachReport* reach = nullptr, SolverRunner* runner = nullptr);

// ValidateLevel on every level of a pack, several at once (one runner per
// thread): the problems of each level, in level order. `threads` 0 takes one per core.
std::vector<std::vector<std::string>> ValidatePack(const std::vector<PackFile>& files, const ValidateOptions& options,
                                                   unsigned threads = 0);

// Solves every level of a pack, several at once; the results in level order.
std::vector<SolveResult> SolvePack(const std::vector<PackFile>& files, const SolveOptions& options,
                                   unsigned threads = 0);

// ---- Replays ----

// Plays the moves as hint mode allows at its quickest: each one the moment the
// worm has stopped after the one before (its move lock isMove clear and no
// check of its own pending; at the earliest the frame after the press), without
// waiting for rocks to settle. After the last move it
// waits for rest as HeadlessGame::Replay does; the outcome is read the same way.
ReplayResult ReplayEager(HeadlessGame& game, const std::vector<EnumInput>& moves, double restSeconds = 30.0);

// ---- Mechanics ----

// The mechanics that playing `moves` from the start uses, in a fixed order:
// "walk", "climb", "fall", "eat", "climb by eating", "push", "push up",
// "pushed rock falls", "rock drops", "rock falls out", "rock as a step",
// "rock onto thorn", "thorns", "fall into the gate".
std::vector<std::string> Mechanics(const SolverLevel& level, std::string_view moves);

// ---- Measures ----

struct MeasureOptions {
    std::size_t maxPositions = SolveOptions{}.maxPositions;  // for each search of a shortest solution
    std::size_t maxReachPositions = 2'000'000;               // for the space of reachable positions
};

struct PlacedPiece {
    EnumObject kind;
    Coordinates cell;
};

// What makes a level hard, read off the solver.
struct LevelMeasures {
    SolveStatus status = SolveStatus::BadBoard;
    std::string moves;             // a shortest solution (Solved)
    std::size_t explored = 0;      // positions expanded to prove it shortest
    std::size_t reachable = 0;     // positions at rest the worm can reach
    bool complete = true;          // false when the limit stopped that search
    std::size_t deadEnds = 0;      // of those, the ones from which the level can no longer be won
    std::string directions;        // the directions every shortest solution needs, of "UDLR"
    std::vector<std::string> mechanics;       // those the shortest solution uses (Mechanics)
    std::vector<PlacedPiece> withoutPurpose;  // apples, rocks, thorns whose removal changes nothing
    std::vector<Coordinates> untouchedEarth;  // earth that no worm segment or rock ever lies beside
    std::vector<Coordinates> floatingThorns;  // thorns with nothing in the eight cells round them
    std::vector<Coordinates> loneEarth;       // earth in a side-joined group smaller than kJoinedEarth (LoneEarth)

    double DeadEndShare() const { return reachable ? double(deadEnds) / double(reachable) : 0.0; }
};

// Terrain is built of joined earth: ground, walls, shelves, pillars. An earth
// cell is lone when the group of earth cells joined to it side by side (up,
// down, left, right) has fewer than kJoinedEarth cells; such scattered bits read
// as noise, not as shapes. The lone cells of a board, column by column.
inline constexpr std::size_t kJoinedEarth = 3;
std::vector<Coordinates> LoneEarth(const ObjectsMatrixMap& board);

// The measures of a board; `runner`, when given, plays every search.
LevelMeasures Measure(const ObjectsMatrixMap& board, const MeasureOptions& options = {}, SolverRunner* runner = nullptr);

// "Apple (3, 20)".
std::string PieceText(const PlacedPiece& piece);

// ---- Compiling ----

// The level store and the hint table of a pack, the store built through
// MapData and SaveToMapMatrixStoreSystem (column by column), one hint per
// level from `solutions` (strings of U, D, L, R, in level order).
struct CompiledPack {
    TUVMapMatrixStoreSystem store;
    TUVHintInfoSystem hints;
};
CompiledPack CompilePack(const std::vector<PackFile>& files, const std::vector<std::string>& solutions);

inline constexpr const char* kStoreFile = "MapMatrixStoreSystem.json";
inline constexpr const char* kHintFile = "HintInfoSystem.json";

// The moves of a U, D, L, R string (letters outside them are skipped).
std::vector<EnumInput> InputsOf(std::string_view moves);

}  // namespace level_pack
