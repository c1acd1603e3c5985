// wriggle-level design [--levels DIR] [--out DIR] [--from N] [--to N] [--seconds S] [--threads N]
//
// Rebuilds levels by hill-climbing on their boards. Each level from N to M
// starts from its file; a step changes the board near the pieces (an apple, a
// rock or a thorn added or taken away; earth grown onto the terrain or a bar of
// three laid down, earth taken off where the terrain stays joined; lone earth
// and earth that nothing can touch taken away) and is kept when the board
// scores no worse. A board breaks a rule for each of: a shortest solution that
// needs fewer than three directions, a piece without purpose, earth that
// nothing touches, lone earth (in a joined group of fewer than three), no dead
// end, more than 60 moves, a win by walking alone, and a board that does not
// validate; among boards that break as few, the one whose shortest solution
// takes more positions to prove scores higher. The best board that breaks no
// rule is written to DIR/NNN.txt with the level's title and notes (to be
// rewritten for it).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

using O = EnumObject;

struct DesignArguments {
    std::filesystem::path levels, out;
    std::size_t from = 8, to = 99, seconds = 60, threads = 6;
};

struct Scored {
    ObjectsMatrixMap board;
    level_pack::LevelMeasures measures;
    int broken = 1 << 20;
    double score = -1e18;
};

int Broken(const ObjectsMatrixMap& board, const level_pack::LevelMeasures& m) {
    if (m.status != SolveStatus::Solved || !m.complete) return 1 << 20;
    int broken = 0;
    broken += m.directions.size() < 3 ? 1 : 0;
    broken += int(m.withoutPurpose.size());
    broken += m.untouchedEarth.empty() ? 0 : 1 + int(m.untouchedEarth.size() / 8);
    broken += m.explored < 60 ? 1 : 0;
    broken += m.deadEnds == 0 ? 1 : 0;
    broken += m.moves.size() > 60 ? 1 : 0;
    broken += int(m.floatingThorns.size());
    broken += int(m.loneEarth.size());
    const bool matters = std::any_of(m.mechanics.begin(), m.mechanics.end(), [](const std::string& name) {
        return name == "eat" || name == "climb by eating" || name == "push" || name == "push up" || name == "fall";
    });
    broken += matters ? 0 : 1;
    BoardText text;
    text.Matrix = board;
    std::vector<std::string> problems;
    level_pack::ValidateOptions options;
    options.maxReachPositions = 400'000;
    if (!level_pack::ValidateLevel(text, options, problems)) broken += 2;
    return broken;
}

// Scores a board, or answers a score below `floor` as soon as its search alone
// shows it cannot reach it.
Scored Score(const ObjectsMatrixMap& board, SolverRunner& runner, double floor = -1e18) {
    Scored s;
    s.board = board;
    if (floor > -1e17) {
        const auto level = SolverLevel::FromBoard(board);
        if (!level) return s;
        SolveOptions solve;
        solve.maxPositions = 400'000;
        const SolveResult quick = Solve(*level, solve, runner);
        if (quick.status != SolveStatus::Solved ||
            std::log10(double(std::max<std::size_t>(1, quick.explored))) < floor)
            return s;
    }
    level_pack::MeasureOptions options;
    options.maxPositions = 400'000;
    options.maxReachPositions = 400'000;
    s.measures = level_pack::Measure(board, options, &runner);
    s.broken = Broken(board, s.measures);
    s.score = -10.0 * s.broken + std::log10(double(std::max<std::size_t>(1, s.measures.explored)));
    return s;
}

bool HasEarthBeside(const ObjectsMatrixMap& board, int x, int y) {
    return board.Get(x - 1, y) == O::Earth || board.Get(x + 1, y) == O::Earth || board.Get(x, y - 1) == O::Earth ||
           board.Get(x, y + 1) == O::Earth;
}

// A change of the terrain keeps it joined: it leaves no more lone earth than
// the board had.
bool KeepsTerrainJoined(const ObjectsMatrixMap& before, const ObjectsMatrixMap& after) {
    return level_pack::LoneEarth(after).size() <= level_pack::LoneEarth(before).size();
}

ObjectsMatrixMap Mutate(const Scored& from, std::mt19937& random) {
    ObjectsMatrixMap board = from.board;
    const auto& untouched = from.measures.untouchedEarth;
    const auto& lone = from.measures.loneEarth;
    if (!lone.empty() && random() % 2 == 0) {
        board.Set(lone[random() % lone.size()], O::None);
        return board;
    }
    if (!untouched.empty() && random() % 2 == 0) {
        const Coordinates cell = untouched[random() % untouched.size()];
        board.Set(cell, O::None);
        if (KeepsTerrainJoined(from.board, board)) return board;
        board = from.board;
    }
    int minX = 20, maxX = 1, minY = 43, maxY = 1;
    for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
        for (int y = 0; y < ObjectsMatrixMap::Height; ++y)
            if (board.Get(x, y) != O::None && board.Get(x, y) != O::Earth) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    minX = std::max(1, minX - 2), maxX = std::min(20, maxX + 2);
    minY = std::max(1, minY - 3), maxY = std::min(43, maxY + 3);
    for (int tries = 0; tries < 20; ++tries) {
        const int x = minX + int(random() % unsigned(maxX - minX + 1));
        const int y = minY + int(random() % unsigned(maxY - minY + 1));
        const EnumObject cell = board.Get(x, y);
        if (cell == O::Worm || cell == O::Gate) continue;
        if (cell == O::Earth) {
            // Earth comes off only where what stays of its group is still joined.
            board.Set(x, y, O::None);
            if (KeepsTerrainJoined(from.board, board)) return board;
            board = from.board;
            continue;
        }
        if (cell != O::None) {
            board.Set(x, y, O::None);
            return board;
        }
        static constexpr EnumObject kAdd[] = {O::Earth, O::Earth, O::Earth, O::Earth, O::Rock, O::Apple, O::Thorn};
        const EnumObject add = kAdd[random() % std::size(kAdd)];
        if (add != O::Earth) {
            board.Set(x, y, add);
            return board;
        }
        if (HasEarthBeside(board, x, y)) {  // the terrain grows by a cell
            board.Set(x, y, O::Earth);
            return board;
        }
        // Away from the terrain earth comes as a bar of three: a shelf or a pillar.
        const bool across = random() % 2 == 0;
        bool free = true;
        for (int k = 0; k < 3; ++k) {
            const int cx = across ? x + k : x, cy = across ? y : y + k;
            free = free && cx <= 20 && cy <= 43 && board.Get(cx, cy) == O::None;
        }
        if (!free) continue;
        for (int k = 0; k < 3; ++k) board.Set(across ? x + k : x, across ? y : y + k, O::Earth);
        return board;
    }
    return board;
}

}  // namespace

int RunDesign(const Arguments& arguments) {
    DesignArguments options;
    options.levels = engine::Application::ContentFolder() / "levels";
    cli::ArgumentParser parser("design: ");
    parser.Option("--levels", "a value", cli::Store(options.levels));
    parser.Option("--out", "a value", cli::Store(options.out));
    auto levelNumber = [](std::size_t& out) -> cli::ValueReader {
        return [&out](const std::string& name, const std::string& value) -> std::optional<std::string> {
            if (cli::ReadCount(value, out)) return std::nullopt;
            return name + " '" + value + "' is not a level number (0, 1, 2, ...)";
        };
    };
    parser.Option("--from", "a value", levelNumber(options.from));
    parser.Option("--to", "a value", levelNumber(options.to));
    parser.Option("--seconds", "a value", cli::PositiveCount(options.seconds));
    parser.Option("--threads", "a value", cli::PositiveCount(options.threads));
    if (auto problem = parser.Parse(arguments)) return BadInput(*problem);
    if (options.out.empty()) return BadInput("design: give --out DIR for the rebuilt boards");
    if (options.threads == 0 || options.threads > 256) return BadInput("design: --threads must be 1 to 256");
    std::vector<level_pack::PackFile> files;
    std::vector<std::string> errors;
    if (!level_pack::LoadPack(options.levels, files, errors)) return BadInput(errors.front());
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error) return BadInput("design: " + options.out.string() + ": " + error.message());
    if (options.to >= files.size()) options.to = files.size() - 1;
    if (options.from > options.to) return BadInput("design: --from is after --to");

    std::mutex print;
    const std::size_t count = options.to - options.from + 1;
    level_pack::RunnerPerThread runners(level_pack::WorkerCount(count, unsigned(options.threads)));
    level_pack::ForEachLevel(count, unsigned(options.threads), [&](std::size_t k, unsigned worker) {
        const level_pack::PackFile& file = files[options.from + k];
        const auto level = SolverLevel::FromBoard(file.board.Matrix);
        if (!level) return;
        SolverRunner& runner = runners.For(worker, *level);
        std::mt19937 random(std::uint32_t(7919 * (options.from + k) + 1));
        Scored current = Score(file.board.Matrix, runner);
        Scored best = current;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
        std::size_t steps = 0;
        while (std::chrono::steady_clock::now() < end) {
            ++steps;
            Scored next = Score(Mutate(current, random), runner, current.score);
            if (next.score < current.score) continue;
            current = std::move(next);
            if (current.broken == 0 && current.score > best.score) best = current;
            else if (best.broken != 0 && current.score > best.score) best = current;
        }
        std::lock_guard lock(print);
        std::printf("level %d: %s, %zu steps, explored %zu, moves %zu, dead ends %zu of %zu, directions %s\n",
                    file.index, best.broken == 0 ? "meets the rules" : "breaks rules", steps, best.measures.explored,
                    best.measures.moves.size(), best.measures.deadEnds, best.measures.reachable,
                    best.measures.directions.c_str());
        std::fflush(stdout);
        if (best.broken != 0) return;
        BoardText out = file.board;
        out.Matrix = best.board;
        char name[16];
        std::snprintf(name, sizeof name, "%03d.txt", file.index);
        std::ofstream(options.out / name, std::ios::binary) << FormatBoardFile(out);
    });
    engine::Log::PrintKept();
    return kExitOk;
}

}  // namespace level_tool
