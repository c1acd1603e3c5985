/*
 * Carries level boards from text files through checking and solving to the compiled store and hint
 * table. LoadPack fills a list of PackFiles, ValidatePack and SolvePack work through that list on
 * several threads, and CompilePack joins boards and solutions by their order. Within one level,
 * ValidateBoard has to pass before CheckReachable explores the resting positions, while the camera
 * check runs either way. ReplayEager plays moves in the running game, whereas Mechanics plays them
 * through the solver's rules. Problems are appended as text lines to lists the caller owns.
 */
#include "app/level/LevelPack.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "game/core/TUVGameController.h"
#include "game/pieces/BoardValidate.h"
#include "game/pieces/TUVWorm.h"
#include "platform/FrameDriver.h"

namespace level_pack {
namespace {

using O = EnumObject;

constexpr int kLegacyRows = 17;
constexpr int kLegacyShift = 14;  // a legacy layout's row 0 becomes board row 14
// The cells the head may stand in, so that its four neighbours are on the board.
constexpr int kFirstColumn = 1, kLastColumn = ObjectsMatrixMap::Width - 2;
// The problem texts in CheckReachable spell these limits out as columns 1 to 20 and rows 1 to 43,
// so a change here has to be carried over there.
constexpr int kFirstRow = 1, kLastRow = ObjectsMatrixMap::LastPlayRow + 1;

std::string Cell(const Coordinates& c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

bool InHeadBand(const Coordinates& c) {
    return c.x >= kFirstColumn && c.x <= kLastColumn && c.y >= kFirstRow && c.y <= kLastRow;
}

// Looks for the marker only in the leading lines that start with ';'. An empty line does not start
// with one, so it ends the header too.
bool IsLegacy(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The marker is compared as a whole line, so a carriage return or trailing blanks would
        // otherwise hide it.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.starts_with(';')) return false;  // the header ends at the first row
        if (line == kLegacyMarker) return true;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

// ---- Level files ----

bool LoadLevelFile(const std::filesystem::path& file, BoardText& out, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": cannot read the file");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (!ParseBoardText(text, file.string(), out, errors)) return false;
    // At this point a legacy layout has been parsed like any other board and sits in rows 0 to 16;
    // it still has to be moved to its place.
    if (!IsLegacy(text)) return true;

    // A legacy layout: 22 x 17, widened as the authoring component widens it.
    for (int y = kLegacyRows; y < ObjectsMatrixMap::Height; ++y) {
        // A line number of 0 stands for a row the file does not have. Any other row past the 17th
        // would be lost in the copy below, so it is refused, and only the first one is named.
        if (out.RowLines[std::size_t(y)] == 0) continue;
        errors.push_back(file.string() + ":" + std::to_string(out.RowLines[std::size_t(y)]) +
                         ":1: a legacy 22x17 layout has at most 17 rows; this is row " + std::to_string(y + 1));
        return false;
    }
    // A throwaway system is built just to run its ExtendMapData on one layout. `layout` refers to
    // the element inside it, so the widened matrix is read back through the same reference.
    TUVMapMatrixLevelSystem system;
    MapData& layout = system.MapDatas.emplace_back();
    layout.MapMatrix = EnumObjectGrid(ObjectsMatrixMap::Width, kLegacyRows);
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < kLegacyRows; ++y) layout.MapMatrix.Set(x, y, out.Matrix.Get(x, y));
    if (!system.ExtendMapData()) {
        errors.push_back(file.string() + ": the legacy layout could not be widened");
        return false;
    }
    out.Matrix = layout.MapMatrix.ToBoard();
    std::array<int, ObjectsMatrixMap::Height> lines{};
    // The line numbers move down with their cells, so that later problems still point at the right
    // line of the file: file row 0 goes to board row 14 and row 16 to row 30. The rows added
    // around them keep 0.
    for (int y = 0; y < kLegacyRows; ++y) lines[std::size_t(y + kLegacyShift)] = out.RowLines[std::size_t(y)];
    out.RowLines = lines;
    return true;
}

// Replaces `out` but appends to `errors`. Problems with single files do not end the load, so one
// run can report several of them. Only after a true result is out[i] sure to be level i, which
// callers that index the list by level number need.
bool LoadPack(const std::filesystem::path& folder, std::vector<PackFile>& out, std::vector<std::string>& errors) {
    out.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        errors.push_back(folder.string() + ": not a folder of level files");
        return false;
    }
    // A directory is listed in no particular order; the map sorts the levels by number. It also
    // exposes two names for one level, such as 001.txt and 0001.txt, which both read as 1.
    std::map<int, std::filesystem::path> byIndex;
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".txt")) continue;
        const std::string_view stem(name.data(), name.size() - 4);
        // Other text files may lie in the folder: a name that is not at least three digits, such
        // as 12.txt, is passed over without a problem.
        if (stem.size() < 3 || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int index = 0;
        const auto [end, parse] = std::from_chars(stem.data(), stem.data() + stem.size(), index);
        // The stem is known to be all digits here, so the one way left to fail is a number that
        // does not fit an int.
        if (parse != std::errc() || end != stem.data() + stem.size()) {
            errors.push_back(entry.path().string() + ": the level number is too large");
            ok = false;
            continue;
        }
        if (const auto known = byIndex.find(index); known != byIndex.end()) {
            errors.push_back(entry.path().string() + ": level " + std::to_string(index) + " already has the file " +
                             known->second.string());
            ok = false;
            continue;
        }
        byIndex[index] = entry.path();
    }
    // A folder that cannot be opened gives an iterator already at its end, so the loop is skipped
    // and the reason must be reported before the list is judged empty.
    if (error) {
        errors.push_back(folder.string() + ": " + error.message());
        return false;
    }
    if (byIndex.empty()) {
        errors.push_back(folder.string() + ": no level files (000.txt, 001.txt, ...)");
        return false;
    }
    int expected = 0;
    // The keys come in ascending order, so the first mismatch is the first gap: with levels 0, 1
    // and 3, the 3 meets an expected 2 and 002.txt is named. Going on would only repeat the same
    // gap for each later level.
    for (const auto& [index, path] : byIndex) {
        if (index != expected) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.txt", expected);
            errors.push_back(folder.string() + ": level " + std::to_string(expected) + " has no file (" + name +
                             "); the levels must be numbered from 0 without a gap");
            ok = false;
            break;
        }
        ++expected;
    }
    for (const auto& [index, path] : byIndex) {
        PackFile& file = out.emplace_back();
        file.index = index;
        file.path = path;
        if (!LoadLevelFile(path, file.board, errors)) ok = false;
    }
    return ok;
}

// ---- Camera ----

CameraView ViewOf(const ObjectsMatrixMap& board, int screenWidth, int screenHeight) {
    MapData data;
    data.MapMatrix = EnumObjectGrid::FromBoard(board);
    Coordinates min, max;
    TUVGameController::LevelCorners(TUVMapMatrixLevelSystem::GetObjectInfoList(data), min, max);
    // As TUVCamera::SetCamera places it, in world units (a cell is one unit, row 21 at height 0).
    const float left = float(min.x - 11), right = float(max.x - 11);
    const float centre = (left + right) * 0.5f;
    CameraView view;
    // The width of the level sets the zoom, and the height of the view follows from it. On a 1080
    // x 1920 screen, corners at columns 4 and 14 give a size of 10 + 7 = 17, a half width of
    // 9.5625 and a centre at column 9, so columns 0 to 18 and rows 5 to 37 are wholly in view.
    view.orthographicSize = (right - left + 7.0f) * (1080.0f / float(screenWidth));
    const float halfHeight = view.orthographicSize;
    const float halfWidth = halfHeight * float(screenWidth) / float(screenHeight);
    // The offset is that of a cell's centre; the added half unit demands that its far edge is in
    // view as well.
    auto inView = [](float offset, float half) { return std::fabs(offset) + 0.5f <= half; };
    // First beyond last is an empty range, which remains if no column fits; the rows start the
    // same way.
    view.firstColumn = ObjectsMatrixMap::Width;
    view.lastColumn = -1;
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
        if (!inView(float(x - 11) - centre, halfWidth)) continue;
        view.firstColumn = std::min(view.firstColumn, x);
        view.lastColumn = x;
    }
    view.firstRow = ObjectsMatrixMap::Height;
    view.lastRow = -1;
    for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
        // The view is centred on row 21 wherever the pieces lie, unlike the columns, which follow
        // the level's corners. A narrow level placed far up or down can therefore be out of view.
        if (!inView(float(21 - y), halfHeight)) continue;
        view.firstRow = std::min(view.firstRow, y);
        view.lastRow = y;
    }
    return view;
}

bool CheckCamera(const BoardText& board, std::vector<std::string>& problems) {
    const ObjectsMatrixMap& matrix = board.Matrix;
    bool any = false;
    for (int x = 0; x < ObjectsMatrixMap::Width && !any; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height && !any; ++y) any = matrix.Get(x, y) != O::None;
    // An empty board has no piece to take corners from and none that could be out of view, so it
    // passes before ViewOf is asked.
    if (!any) return true;
    const CameraView view = ViewOf(matrix);
    bool ok = true;
    for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
            const EnumObject kind = matrix.Get(x, y);
            if (kind == O::None) continue;
            if (x >= view.firstColumn && x <= view.lastColumn && y >= view.firstRow && y <= view.lastRow) continue;
            problems.push_back(board.Where(x, y) + std::string(EnumObjectName(kind)) + " at " + Cell({x, y}) +
                               " is out of view: on a " + std::to_string(kScreenWidth) + " x " +
                               std::to_string(kScreenHeight) + " screen the camera frames columns " +
                               std::to_string(view.firstColumn) + " to " + std::to_string(view.lastColumn) +
                               " and shows rows " + std::to_string(view.firstRow) + " to " +
                               std::to_string(view.lastRow) + " of this level; widen the level or move it");
            ok = false;
            break;  // one problem per row
        }
    }
    return ok;
}

// ---- Reachable positions ----

namespace {

// A position at rest as bytes: the flags, then the rocks' and the worm's cells.
std::string KeyOf(const SolverPosition& p) {
    std::string key;
    // The key carries no lengths or separators, so PositionOf must read the parts in exactly this
    // order. Each coordinate has to fit a single char.
    key.reserve(p.applesEaten.size() + p.thornsGone.size() + 2 * (p.rocks.size() + p.worm.size()));
    for (bool eaten : p.applesEaten) key.push_back(eaten ? '1' : '0');
    for (bool gone : p.thornsGone) key.push_back(gone ? '1' : '0');
    for (const Coordinates& c : p.rocks) {
        key.push_back(char(c.x));
        key.push_back(char(c.y));
    }
    for (const Coordinates& c : p.worm) {
        key.push_back(char(c.x));
        key.push_back(char(c.y));
    }
    return key;
}

// Undoes KeyOf by taking the missing lengths from the level. The flags come first because the
// worm's length depends on them: it grows by one cell per eaten apple, so a worm that starts with
// 3 cells and has eaten 2 is read as 5 cells, or 10 bytes. The number of rocks stays that of the
// start, also for rocks that have fallen out.
SolverPosition PositionOf(const SolverLevel& level, const std::string& key) {
    SolverPosition p;
    std::size_t at = 0;
    std::size_t eaten = 0;
    for (std::size_t i = 0; i < level.Apples().size(); ++i) {
        p.applesEaten.push_back(key[at++] == '1');
        eaten += p.applesEaten.back() ? 1 : 0;
    }
    for (std::size_t i = 0; i < level.Thorns().size(); ++i) p.thornsGone.push_back(key[at++] == '1');
    for (std::size_t i = 0; i < level.Start().rocks.size(); ++i, at += 2) p.rocks.emplace_back(key[at], key[at + 1]);
    const std::size_t worm = level.Start().worm.size() + eaten;
    for (std::size_t i = 0; i < worm; ++i, at += 2) p.worm.emplace_back(key[at], key[at + 1]);
    return p;
}

constexpr EnumInput kInputs[4] = {EnumInput::Up, EnumInput::Down, EnumInput::Left, EnumInput::Right};

}  // namespace

// Explores breadth first from the start position, with all four inputs tried at each position at
// rest, and checks every position it takes from the queue. A limit on their number keeps a large
// level from running on; reaching it is itself reported as a problem and clears `complete`.
ReachReport CheckReachable(const BoardText& board, const ValidateOptions& options, std::vector<std::string>& problems) {
    const std::size_t maxPositions = options.maxReachPositions;
    ReachReport report;
    std::string error;
    const std::optional<SolverLevel> level = SolverLevel::FromBoard(board.Matrix, &error);
    if (!level) {
        problems.push_back(board.Where(0, 0) + error);
        report.complete = false;
        return report;
    }
    const Coordinates start = level->Start().worm.front();
    // A position found by the search has no line of its own in the file, so its problems are
    // placed at the worm's head on the starting board.
    const std::string where = board.Where(start.x, start.y);
    // What the camera shows of this level. A worm at rest with not a segment
    // in sight (even in part: the cells next to the wholly shown ones) is alive
    // but lost to the player, who can only restart.
    const CameraView view = ViewOf(board.Matrix);
    auto inSight = [&](const Coordinates& c) {
        return c.x >= view.firstColumn - 1 && c.x <= view.lastColumn + 1 && c.y >= view.firstRow - 1 &&
               c.y <= view.lastRow + 1;
    };

    // Every position found, in the order found (the queue), with the move that led to it.
    std::unordered_map<std::string, std::uint32_t> index;
    // These point at the keys stored in `index`. An unordered_map keeps its elements in place when
    // it rehashes, so the pointers stay valid while positions are added, and no key is held twice.
    std::vector<const std::string*> keys;
    std::vector<std::uint32_t> parents;
    std::vector<char> moves;
    auto add = [&](const SolverPosition& p, std::uint32_t parent, char move) {
        // The number given to a new position is its place in the three parallel lists. A position
        // seen before keeps its first parent, which in a breadth-first search belongs to a path
        // with the fewest moves.
        auto [it, fresh] = index.emplace(KeyOf(p), std::uint32_t(keys.size()));
        if (!fresh) return;
        keys.push_back(&it->first);
        parents.push_back(parent);
        moves.push_back(move);
    };
    // Walks the parents back to the start and reverses the letters. `last` adds a move that is
    // being tried and is not in the queue yet: if a leads from 0 to 2 and b from 2 to 5, path(5,
    // 'c') collects c, b, a and answers "after abc".
    auto path = [&](std::uint32_t at, char last) {
        std::string letters;
        if (last) letters.push_back(last);
        for (; at != 0; at = parents[at]) letters.push_back(moves[at]);
        std::reverse(letters.begin(), letters.end());
        return letters.empty() ? std::string("at the start") : "after " + letters;
    };

    std::set<std::string> reported;  // one problem per kind and cell
    auto problem = [&](const std::string& id, const std::string& text) {
        // At most five different problems are kept per level. The ids for the head and for rocks
        // carry a cell, while "view" has none and so appears once, for the first position found
        // out of sight.
        if (reported.size() >= 5 || !reported.insert(id).second) return;
        problems.push_back(where + text);
    };

    // The start gets number 0, where path() stops, so its own parent and move are never read.
    add(level->Start(), 0, 0);
    // The list grows while it is walked, hence the index in place of iterators, which a push_back
    // could invalidate. Taking positions in the order they were added is what makes the search
    // breadth first.
    for (std::size_t head = 0; head < keys.size(); ++head) {
        if (head >= maxPositions) {
            report.complete = false;
            problems.push_back(where + "the search of the positions the worm can reach stopped at " +
                               std::to_string(maxPositions) + " positions before it had seen them all");
            break;
        }
        const SolverPosition p = PositionOf(*level, *keys[head]);
        const Coordinates h = p.worm.front();
        auto rockAt = [&](const Coordinates& c) { return std::find(p.rocks.begin(), p.rocks.end(), c) != p.rocks.end(); };
        if (!InHeadBand(h))
            problem("head" + Cell(h), "the worm can reach a position " + path(std::uint32_t(head), 0) +
                                          " with its head at " + Cell(h) +
                                          ", next to the board's edge; the rules would read its neighbours off "
                                          "the board (the head must stay in columns 1 to 20 and rows 1 to 43)");
        // Beyond a rock beside or above the head: the boxed-in and push tests read it.
        const struct {
            Coordinates rock, beyond;
        } beyond[] = {{{h.x, h.y - 1}, {h.x, h.y - 2}}, {{h.x - 1, h.y}, {h.x - 2, h.y}}, {{h.x + 1, h.y}, {h.x + 2, h.y}}};
        for (const auto& b : beyond) {
            // The head can be inside its band and still cause this: with the head in column 1 and
            // a rock in column 0, the cell beyond the rock is in column -1.
            if (ObjectsMatrixMap::Contains(b.beyond) || !rockAt(b.rock)) continue;
            problem("beyond" + Cell(b.beyond), "the worm can reach a position " + path(std::uint32_t(head), 0) +
                                                   " with its head at " + Cell(h) + " and a rock at " + Cell(b.rock) +
                                                   "; the rules would read " + Cell(b.beyond) +
                                                   " beyond the rock, off the board");
        }
        // (The start is the camera check's: it names every piece out of view.)
        if (head != 0 && std::none_of(p.worm.begin(), p.worm.end(), inSight))
            problem("view", "the worm can come to rest " + path(std::uint32_t(head), 0) + " with its head at " +
                                Cell(h) + ", wholly out of the camera's view (rows " + std::to_string(view.firstRow) +
                                " to " + std::to_string(view.lastRow) + ", columns " +
                                std::to_string(view.firstColumn) + " to " + std::to_string(view.lastColumn) +
                                "); the player could not see it");
        // A move that the rules refuse changes nothing: only the others are played.
        const ObjectsMatrixMap matrix = level->Matrix(p);
        for (const EnumInput input : kInputs) {
            const EnumWormStatus answer = SolverCheckRules(input, p.worm, matrix);
            if (answer != EnumWormStatus::Move && answer != EnumWormStatus::EatApple &&
                answer != EnumWormStatus::MoveRock)
                continue;
            // Apply gives only where the worm ends up, and a fall may have carried its head away
            // from the cell it stepped into. The step's own target is therefore checked here,
            // before the move is applied.
            if (options.edgeSteps) {
                const Coordinates d = DirectionOf(input);
                const Coordinates target(h.x + d.x, h.y + d.y);
                if (!InHeadBand(target))
                    problem("head" + Cell(target), "the worm can step its head into " + Cell(target) + " " +
                                                       path(std::uint32_t(head), SolverLetter(input)) +
                                                       ", next to the board's edge; the rules would read its "
                                                       "neighbours off the board (the head must stay in columns 1 "
                                                       "to 20 and rows 1 to 43)");
            }
            const SolverMove move = level->Apply(p, input);
            // Only a move that ends at rest leads on to a new position; with any other outcome, a
            // win included, this branch of the search ends.
            if (move.outcome == SolverMoveOutcome::Rest) add(move.position, std::uint32_t(head), SolverLetter(input));
        }
    }
    // After an early stop this also counts the positions that were queued but not examined.
    report.positions = keys.size();
    return report;
}

bool ValidateLevel(const BoardText& board, const ValidateOptions& options, std::vector<std::string>& problems,
                   ReachReport* reach) {
    // The list may already hold lines of other levels, so success is judged by whether it grew,
    // not by whether it is empty.
    const std::size_t before = problems.size();
    // The search plays the board by the solver's rules and is left out if the board itself is
    // faulty; `reach` then keeps what the caller put there.
    if (ValidateBoard(board, problems)) {
        const ReachReport report = CheckReachable(board, options, problems);
        if (reach) *reach = report;
    }
    CheckCamera(board, problems);
    return problems.size() == before;
}

namespace {

// Runs work(i) for i from 0 to count - 1 on up to `threads` threads.
template <class Work>
void ForEachLevel(std::size_t count, unsigned threads, const Work& work) {
    // hardware_concurrency may answer 0 when it cannot tell, so at least one thread is taken.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // More threads than levels would find nothing to do. A count of 0 is fine as well: no thread
    // is started and the calling thread's own run ends at once.
    threads = unsigned(std::min<std::size_t>(threads, count));
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        // fetch_add hands each index to exactly one thread, so work(i) may write to slot i of a
        // shared result list without a lock. Taking one level at a time also spreads slow levels
        // over the threads.
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<std::thread> pool;
    // The calling thread does its share too, so one thread fewer is started. `work` must not let
    // an exception out, because on a pool thread that ends the program.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
    // The threads use this function's local variables by reference, so they must all finish before
    // it returns.
    for (std::thread& thread : pool) thread.join();
}

}  // namespace

std::vector<std::vector<std::string>> ValidatePack(const std::vector<PackFile>& files, const ValidateOptions& options,
                                                   unsigned threads) {
    // The list has its full size before the threads start and never grows under them. Each level
    // has its own entry, left empty if it has no problems, so the order matches `files`.
    std::vector<std::vector<std::string>> problems(files.size());
    ForEachLevel(files.size(), threads, [&](std::size_t i) { ValidateLevel(files[i].board, options, problems[i]); });
    return problems;
}

std::vector<SolveResult> SolvePack(const std::vector<PackFile>& files, const SolveOptions& options, unsigned threads) {
    std::vector<SolveResult> results(files.size());
    ForEachLevel(files.size(), threads, [&](std::size_t i) { results[i] = Solve(files[i].board.Matrix, options); });
    return results;
}

// ---- Replays ----

ReplayResult ReplayEager(HeadlessGame& game, const std::vector<EnumInput>& moves, double restSeconds) {
    ReplayResult result;
    auto finish = [&](PlayOutcome outcome) {
        result.outcome = outcome;
        result.worm = game.WormCells();
        result.board = game.Matrix();
        return result;
    };
    if (!game.WaitForRest(restSeconds)) {
        // -1 marks a game that did not settle even before the first move.
        result.endedAtMove = -1;
        return finish(PlayOutcome::Unsettled);
    }
    // The worm has stopped: its move lock is clear and no check of its own is
    // pending. The lock alone is not enough: during a fall it opens 0.02 s after
    // each row's check while the next row is already under way, and a press then
    // is answered Fall and lost.
    auto wormStopped = [&] {
        // A missing worm or a finished game counts as stopped too, so that the wait below ends at
        // once and does not run until its time is up.
        const TUVWorm* worm = game.Worm();
        return !worm || (!worm->isMove && !worm->HasPendingRoutines()) || game.Outcome() != PlayOutcome::Playing;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The answer to each press is recorded but not acted on: a refused move does not end the
        // replay.
        result.moves.push_back({moves[i], game.Press(moves[i])});
        // The next button can be pressed in a later frame, once the worm has stopped.
        game.Step();
        const bool open = game.Driver().StepUntil(wormStopped, restSeconds);
        // The outcome is read before the timeout is looked at, so a game that has ended is
        // reported with its real result and not as Unsettled.
        if (game.Outcome() != PlayOutcome::Playing) {
            result.endedAtMove = int(i);
            return finish(game.Outcome());
        }
        if (!open) {
            result.endedAtMove = int(i);
            return finish(PlayOutcome::Unsettled);
        }
    }
    // wormStopped watches only the worm, so after the last move the whole game is given time to
    // come to rest before it is judged.
    const bool rested = game.WaitForRest(restSeconds);
    if (game.Outcome() != PlayOutcome::Playing) {
        result.endedAtMove = int(moves.size()) - 1;
        return finish(game.Outcome());
    }
    if (!rested) {
        result.endedAtMove = int(moves.size()) - 1;
        return finish(PlayOutcome::Unsettled);
    }
    // All moves were played and the game is still open, so endedAtMove is left as it was.
    return finish(PlayOutcome::Playing);
}

// ---- Mechanics ----

std::vector<std::string> Mechanics(const SolverLevel& level, std::string_view moves) {
    // The moves are played through the solver's rules, and each step is compared with the position
    // it leads to, in order to mark what it made use of. The order of these values is the order of
    // the answer, and Count must stay last because it sizes the arrays.
    enum Mechanic {
        Walk,
        Climb,
        Fall,
        Eat,
        ClimbByEating,
        Push,
        PushUp,
        PushedRockFalls,
        RockDrops,
        RockFallsOut,
        RockAsStep,
        RockOntoThorn,
        Thorns,
        FallIntoGate,
        Count
    };
    // Indexed by Mechanic, so a value added or moved there needs the same change here.
    static constexpr const char* kNames[Count] = {"walk",         "climb",           "fall",
                                                  "eat",          "climb by eating", "push",
                                                  "push up",      "pushed rock falls", "rock drops",
                                                  "rock falls out", "rock as a step",  "rock onto thorn",
                                                  "thorns",       "fall into the gate"};
    bool used[Count] = {};
    // Set from the level alone: it tells that the board has thorns, not that a move had to do with
    // one.
    used[Thorns] = !level.Thorns().empty();

    auto onThorn = [&](const Coordinates& c) {
        return std::find(level.Thorns().begin(), level.Thorns().end(), c) != level.Thorns().end();
    };
    auto standsOnRock = [](const SolverPosition& p, const ObjectsMatrixMap& board) {
        // Rows count downwards, so y + 1 is the cell below. One segment resting on a rock is
        // enough.
        for (const Coordinates& s : p.worm)
            if (board.Get(s.x, s.y + 1) == O::Rock) return true;
        return false;
    };

    SolverPosition p = level.Start();
    for (const char letter : moves) {
        const EnumInput input = SolverInput(letter);
        // An unknown letter ends the walk here, whereas InputsOf leaves it out and goes on.
        if (input == EnumInput::None) break;
        const ObjectsMatrixMap board = level.Matrix(p);
        const EnumWormStatus answer = SolverCheckRules(input, p.worm, board);
        const SolverMove move = level.Apply(p, input);
        // A refused move leaves the position as it was, so the next letter is tried from the same
        // place.
        if (move.outcome == SolverMoveOutcome::Blocked || move.outcome == SolverMoveOutcome::Invalid) continue;
        const Coordinates d = DirectionOf(input);
        const Coordinates target(p.worm[0].x + d.x, p.worm[0].y + d.y);

        // The worm right after the step, before any fall.
        std::vector<Coordinates> stepped = p.worm;
        // This is the worm as it would be without gravity, kept to detect a fall by comparison.
        // Eating puts a new head in front and leaves the other cells alone, so the worm is one
        // longer.
        if (answer == EnumWormStatus::EatApple) {
            stepped.insert(stepped.begin(), target);
        } else {
            // Going from the tail forwards lets each segment take its neighbour's old cell before
            // that is overwritten: (5, 10), (4, 10) moved to the right becomes (6, 10), (5, 10).
            for (std::size_t i = stepped.size() - 1; i > 0; --i) stepped[i] = stepped[i - 1];
            stepped[0] = target;
        }
        if (answer == EnumWormStatus::Move && input != EnumInput::Up) used[Walk] = true;
        if (answer == EnumWormStatus::EatApple) used[input == EnumInput::Up ? ClimbByEating : Eat] = true;
        if (answer == EnumWormStatus::MoveRock) used[input == EnumInput::Up ? PushUp : Push] = true;

        const bool up = answer == EnumWormStatus::Move && input == EnumInput::Up;
        if (move.outcome == SolverMoveOutcome::Won) {
            // The game is won although the head did not step into the gate itself, so it must have
            // dropped into it.
            if (board.Get(target) != O::Gate) used[FallIntoGate] = used[Fall] = true;
            if (up) used[Climb] = true;
            break;
        }
        if (move.outcome != SolverMoveOutcome::Rest) break;
        const SolverPosition& next = move.position;
        // Any difference between the worm at rest and the worm just after its step comes from
        // falling.
        if (next.worm != stepped) used[Fall] = true;
        // An upward step that falls straight back is no climb.
        if (up && next.worm.front().y <= target.y) used[Climb] = true;
        // A rock keeps its index from one position to the next, also when it has fallen out, so
        // the same index compares the same rock before and after.
        for (std::size_t r = 0; r < next.rocks.size(); ++r) {
            const Coordinates& was = p.rocks[r];
            const Coordinates& now = next.rocks[r];
            // The pushed rock is the one that stood in the cell the head moves into. If it was at
            // (6, 10) and is pushed to the right, it is expected at (7, 10); coming to rest at (7,
            // 12) means that it fell after the push.
            const bool pushed = answer == EnumWormStatus::MoveRock && was == target;
            const Coordinates pushedTo(was.x + d.x, was.y + d.y);
            if (pushed && now.y > pushedTo.y) used[PushedRockFalls] = true;
            if (!pushed && now.y > was.y) used[RockDrops] = true;
            // Comparing with the old row as well counts a rock only in the move that takes it out,
            // not in every move after that.
            if (now.y > ObjectsMatrixMap::LastPlayRow && was.y <= ObjectsMatrixMap::LastPlayRow) used[RockFallsOut] = true;
            if (onThorn(now)) used[RockOntoThorn] = true;
        }
        // A thorn that has gone counts even if no rock is left lying on its cell.
        if (next.thornsGone != p.thornsGone) used[RockOntoThorn] = true;
        if (standsOnRock(next, level.Matrix(next))) used[RockAsStep] = true;
        p = next;
    }
    std::vector<std::string> names;
    for (int m = 0; m < Count; ++m)
        if (used[m]) names.emplace_back(kNames[m]);
    return names;
}

// ---- Compiling ----

std::vector<EnumInput> InputsOf(std::string_view moves) {
    std::vector<EnumInput> inputs;
    for (const char letter : moves)
        if (const EnumInput input = SolverInput(letter); input != EnumInput::None) inputs.push_back(input);
    return inputs;
}

// Board i and hint i belong together by position alone, so `solutions` must have one entry per
// file, in the order of `files`; nothing here checks that.
CompiledPack CompilePack(const std::vector<PackFile>& files, const std::vector<std::string>& solutions) {
    TUVMapMatrixLevelSystem system;
    for (const PackFile& file : files) system.MapDatas.emplace_back().MapMatrix = EnumObjectGrid::FromBoard(file.board.Matrix);
    // Fills the store from MapDatas, so it has to run after all boards are added and before the
    // store is copied into the pack.
    system.SaveToMapMatrixStoreSystem();
    CompiledPack pack;
    pack.store = system.MapMatrixStoreSystem;
    for (const std::string& solution : solutions) pack.hints.HintInfos.push_back({InputsOf(solution)});
    return pack;
}

}  // namespace level_pack
