/*
 * Checks a level by going through the positions its worm can come to rest in, and joins this with
 * the board and camera checks. CheckReachable looks in each position for a head too near the edge,
 * a rock whose far side is off the board and a worm out of sight, and on request tries the next
 * steps as well. ValidateLevel runs it only on a board that passed ValidateBoard, then adds the
 * camera check. ValidatePack does this for a whole pack on several threads, with one runner per
 * worker and one problem list per file.
 */
#include "app/level/LevelPack.h"

#include <algorithm>
#include <set>

#include "game/core/SolverRunner.h"
#include "game/core/SolverSpace.h"
#include "game/pieces/BoardValidate.h"

namespace level_pack {
namespace {

// The cells the head may stand in, so that its four neighbours are on the board.
constexpr int kFirstColumn = 1, kLastColumn = ObjectsMatrixMap::Width - 2;
// One row below the last play row is still allowed, for its lower neighbour is on the board too.
constexpr int kFirstRow = 1, kLastRow = ObjectsMatrixMap::LastPlayRow + 1;

bool InHeadBand(const Coordinates& c) {
    return c.x >= kFirstColumn && c.x <= kLastColumn && c.y >= kFirstRow && c.y <= kLastRow;
}

constexpr EnumInput kInputs[4] = {EnumInput::Up, EnumInput::Down, EnumInput::Left, EnumInput::Right};

}  // namespace

// Adds its findings to problems and returns the number of positions seen. A board the solver
// cannot take gives one problem and an incomplete report. A null runner means that one is made for
// this call.
ReachReport CheckReachable(const BoardText& board, const ValidateOptions& options, std::vector<std::string>& problems,
                           SolverRunner* runner) {
    const std::size_t maxPositions = options.maxReachPositions;
    ReachReport report;
    std::string error;
    const std::optional<SolverLevel> level = SolverLevel::FromBoard(board.Matrix, &error);
    if (!level) {
        problems.push_back(board.Where(0, 0) + error);
        report.complete = false;
        return report;
    }
    std::optional<SolverRunner> own;
    if (!runner) runner = &own.emplace(*level);
    const SolverSpace space(*level, maxPositions, *runner);

    const Coordinates start = level->Start().worm.front();
    const std::string where = board.Where(start.x, start.y);
    // What the camera shows of this level. A worm at rest with not a segment
    // in sight (even in part: the cells next to the wholly shown ones) is alive
    // but lost to the player, who can only restart.
    const CameraView view = ViewOf(board.Matrix);
    // One cell more on each side: with columns 3 to 18 in view, a segment in column 2 or 19 is
    // still in sight.
    auto inSight = [&](const Coordinates& c) {
        return c.x >= view.firstColumn - 1 && c.x <= view.lastColumn + 1 && c.y >= view.firstRow - 1 &&
               c.y <= view.lastRow + 1;
    };
    // last is one more step after the path, or 0 for none.
    auto path = [&](std::size_t at, char last) {
        std::string letters = space.Path(at);
        if (last) letters.push_back(last);
        return letters.empty() ? std::string("at the start") : "after " + letters;
    };
    std::set<std::string> reported;  // one problem per kind and cell
    // At most five problems of this sort are listed per call, and a second one with the same id is
    // dropped, so the position met first is the one shown.
    auto problem = [&](const std::string& id, const std::string& text) {
        if (reported.size() >= 5 || !reported.insert(id).second) return;
        problems.push_back(where + text);
    };

    // head is here the index of a position, and 0 is the start; the head's cell is h.
    for (std::size_t head = 0; head < space.Size(); ++head) {
        const SolverPosition p = space.Position(head);
        const Coordinates h = p.worm.front();
        auto rockAt = [&](const Coordinates& c) { return std::find(p.rocks.begin(), p.rocks.end(), c) != p.rocks.end(); };
        if (!InHeadBand(h))
            problem("head" + CellText(h), "the worm can reach a position " + path(head, 0) + " with its head at " +
                                              CellText(h) +
                                              ", next to the board's edge; the rules would read its neighbours off "
                                              "the board (the head must stay in columns 1 to 20 and rows 1 to 43)");
        // Beyond a rock beside or above the head: the boxed-in and push tests read it.
        const struct {
            Coordinates rock, beyond;
        } beyond[] = {{{h.x, h.y - 1}, {h.x, h.y - 2}}, {{h.x - 1, h.y}, {h.x - 2, h.y}}, {{h.x + 1, h.y}, {h.x + 2, h.y}}};
        // The head band does not cover this: with the head at (1,20) and a rock at (0,20), the
        // cell beyond is (-1,20), though column 1 is allowed.
        for (const auto& b : beyond) {
            if (ObjectsMatrixMap::Contains(b.beyond) || !rockAt(b.rock)) continue;
            problem("beyond" + CellText(b.beyond), "the worm can reach a position " + path(head, 0) +
                                                       " with its head at " + CellText(h) + " and a rock at " +
                                                       CellText(b.rock) + "; the rules would read " +
                                                       CellText(b.beyond) + " beyond the rock, off the board");
        }
        // (The start is the camera check's: it names every piece out of view.)
        if (head != 0 && std::none_of(p.worm.begin(), p.worm.end(), inSight))
            problem("view", "the worm can come to rest " + path(head, 0) + " with its head at " + CellText(h) +
                                ", wholly out of the camera's view (rows " + std::to_string(view.firstRow) + " to " +
                                std::to_string(view.lastRow) + ", columns " + std::to_string(view.firstColumn) +
                                " to " + std::to_string(view.lastColumn) + "); the player could not see it");
        if (!options.edgeSteps) continue;
        // Every step the rules allow, on moves that go on to lose too.
        const ObjectsMatrixMap matrix = level->Matrix(p);
        for (const EnumInput input : kInputs) {
            const EnumWormStatus answer = SolverCheckRules(input, p.worm, matrix);
            if (answer != EnumWormStatus::Move && answer != EnumWormStatus::EatApple &&
                answer != EnumWormStatus::MoveRock)
                continue;
            const Coordinates d = DirectionOf(input);
            const Coordinates target(h.x + d.x, h.y + d.y);
            // The id has the same form as for a head at rest, so one cell is reported once,
            // whichever test meets it first.
            if (!InHeadBand(target))
                problem("head" + CellText(target), "the worm can step its head into " + CellText(target) + " " +
                                                       path(head, SolverLetter(input)) +
                                                       ", next to the board's edge; the rules would read its "
                                                       "neighbours off the board (the head must stay in columns 1 "
                                                       "to 20 and rows 1 to 43)");
        }
    }
    // Counted as a problem, since a position not seen could break the rules above. It is added
    // directly, outside the limit of five.
    if (!space.Complete()) {
        report.complete = false;
        problems.push_back(where + "the search of the positions the worm can reach stopped at " +
                           std::to_string(maxPositions) + " positions before it had seen them all");
    }
    report.positions = space.Size();
    return report;
}

// True when this call added no problem; the list may hold older ones. reach is written only when
// the board passed ValidateBoard.
bool ValidateLevel(const BoardText& board, const ValidateOptions& options, std::vector<std::string>& problems,
                   ReachReport* reach, SolverRunner* runner) {
    const std::size_t before = problems.size();
    if (ValidateBoard(board, problems)) {
        const ReachReport report = CheckReachable(board, options, problems, runner);
        if (reach) *reach = report;
    }
    CheckCamera(board, problems);
    return problems.size() == before;
}

std::vector<std::vector<std::string>> ValidatePack(const std::vector<PackFile>& files, const ValidateOptions& options,
                                                   unsigned threads) {
    // One slot per file, made before the threads start, so workers write to separate lists without
    // a lock.
    std::vector<std::vector<std::string>> problems(files.size());
    // Sized by the same count and threads as ForEachLevel uses, so its worker numbers stay within
    // the runners.
    RunnerPerThread runners(WorkerCount(files.size(), threads));
    ForEachLevel(files.size(), threads, [&](std::size_t i, unsigned worker) {
        const auto level = SolverLevel::FromBoard(files[i].board.Matrix);
        SolverRunner* runner = level ? &runners.For(worker, *level) : nullptr;
        ValidateLevel(files[i].board, options, problems[i], nullptr, runner);
    });
    return problems;
}

}  // namespace level_pack
