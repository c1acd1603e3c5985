// wriggle-level compile [--levels DIR] [--out DIR] [--max-states N] [--check] [--force]
//
// Builds the level store and the hint table from the level files: every board
// must validate, every level must be solved, and every hint (a shortest
// solution) must win when it is replayed through the game. Nothing is written
// unless all of that holds. With --check, nothing is written at all: the
// stored files are compared with what a fresh compile gives. With --force,
// levels that do not validate are still compiled (so that they can be played
// while they are being mended); the status is still 1.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

struct CompileArguments {
    std::filesystem::path levels;
    std::filesystem::path out;
    std::size_t maxStates = SolveOptions{}.maxPositions;
    bool check = false;
    bool force = false;
};

std::optional<std::string> ParseCompile(const Arguments& arguments, CompileArguments& options) {
    options.levels = engine::Application::ContentFolder() / "levels";
    options.out = engine::Application::ContentFolder() / "Data";
    cli::ArgumentParser parser("compile: ");
    parser.Flag({"--check"}, options.check);
    parser.Flag({"--force"}, options.force);
    parser.Option("--levels", "a value", cli::Store(options.levels));
    parser.Option("--out", "a value", cli::Store(options.out));
    parser.Option("--max-states", "a value", cli::PositiveCount(options.maxStates));
    if (auto problem = parser.Parse(arguments)) return problem;
    return std::nullopt;
}

std::string ReadText(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    std::fclose(in);
    return text;
}

std::string FileName(const level_pack::PackFile& file) { return file.path.string(); }

}  // namespace

int RunCompile(const Arguments& arguments) {
    CompileArguments options;
    if (auto problem = ParseCompile(arguments, options)) return BadInput(*problem);
    std::error_code error;
    if (!std::filesystem::is_directory(options.levels, error))
        return BadInput("compile: " + options.levels.string() + " is not a folder of level files");
    if (!options.check && !std::filesystem::is_directory(options.out, error))
        return BadInput("compile: " + options.out.string() + " is not a folder to write into");

    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "compile: %s; nothing was written\n", why.c_str());
        engine::Log::PrintKept();
        return kExitFailed;
    };

    std::vector<level_pack::PackFile> files;
    std::vector<std::string> errors;
    if (!level_pack::LoadPack(options.levels, files, errors)) {
        for (const std::string& line : errors) std::fprintf(stderr, "%s\n", line.c_str());
        return refuse("the level files could not be read");
    }

    // Every board must validate.
    std::size_t failed = 0;
    const auto problems = level_pack::ValidatePack(files, {});
    for (const auto& level : problems) {
        for (const std::string& line : level) std::fprintf(stderr, "%s\n", line.c_str());
        failed += level.empty() ? 0 : 1;
    }
    const std::size_t invalid = failed;
    if (invalid && !options.force) return refuse(std::to_string(invalid) + " level(s) do not validate");
    failed = 0;

    // Every level must be solved; its hint is the shortest solution found.
    SolveOptions solveOptions;
    solveOptions.maxPositions = options.maxStates;
    const std::vector<SolveResult> results = level_pack::SolvePack(files, solveOptions);
    std::vector<std::string> solutions;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SolveResult& result = results[i];
        solutions.push_back(result.moves);
        if (result.status == SolveStatus::Solved) continue;
        ++failed;
        if (result.status == SolveStatus::Unsolvable)
            std::fprintf(stderr, "%s: the level has no solution\n", FileName(files[i]).c_str());
        else if (result.status == SolveStatus::LimitReached)
            std::fprintf(stderr, "%s: no solution found within %zu positions (--max-states)\n",
                         FileName(files[i]).c_str(), options.maxStates);
        else if (result.status == SolveStatus::MemoryLimitReached)
            std::fprintf(stderr, "%s: no solution found within the memory budget of %zu MiB\n",
                         FileName(files[i]).c_str(), solveOptions.maxMemory >> 20);
        else
            std::fprintf(stderr, "%s: %s\n", FileName(files[i]).c_str(), result.error.c_str());
    }
    if (failed) return refuse(std::to_string(failed) + " level(s) are not solved");

    // Every hint must win in the game itself, pressed as the replay presses it.
    // Pressed as fast as hint mode could press it, a hint that does not win is
    // only warned about.
    {
        HeadlessGame game;
        if (!game.Ok()) return refuse("the game scene could not be built");
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::vector<EnumInput> moves = level_pack::InputsOf(solutions[i]);
            if (!game.LoadBoard(files[i].board.Matrix)) {
                std::fprintf(stderr, "%s: the level could not be started in the game\n", FileName(files[i]).c_str());
                ++failed;
                continue;
            }
            const ReplayResult replay = game.Replay(moves);
            if (replay.outcome != PlayOutcome::Won) {
                std::fprintf(stderr, "%s: the hint %s ends %s in the game\n", FileName(files[i]).c_str(),
                             solutions[i].c_str(), PlayOutcomeName(replay.outcome));
                ++failed;
                continue;
            }
            game.LoadBoard(files[i].board.Matrix);
            const ReplayResult eager = level_pack::ReplayEager(game, moves);
            if (eager.outcome != PlayOutcome::Won)
                std::fprintf(stderr,
                             "%s: warning: the hint %s ends %s when each move is pressed the moment the worm's "
                             "move lock opens\n",
                             FileName(files[i]).c_str(), solutions[i].c_str(), PlayOutcomeName(eager.outcome));
        }
        engine::Log::Clear();  // the game's own lines about each level
    }
    if (failed) return refuse(std::to_string(failed) + " hint(s) do not win in the game");

    const level_pack::CompiledPack pack = level_pack::CompilePack(files, solutions);
    const std::filesystem::path storeFile = options.out / level_pack::kStoreFile;
    const std::filesystem::path hintFile = options.out / level_pack::kHintFile;
    if (options.check) {
        bool stale = false;
        const struct {
            const std::filesystem::path& file;
            std::string text;
        } outputs[] = {{storeFile, pack.store.ToJsonText()}, {hintFile, pack.hints.ToJsonText()}};
        for (const auto& output : outputs) {
            const bool same = ReadText(output.file) == output.text;
            std::printf("%s: %s\n", output.file.c_str(), same ? "up to date" : "out of date (run wriggle-level compile)");
            stale = stale || !same;
        }
        return stale || invalid ? kExitFailed : kExitOk;
    }
    if (!pack.store.SaveToFile(storeFile) || !pack.hints.SaveToFile(hintFile)) {
        engine::Log::PrintKept();
        return BadInput("compile: cannot write into " + options.out.string());
    }
    std::printf("compiled %zu levels into %s and %s\n", files.size(), storeFile.c_str(), hintFile.c_str());
    if (invalid)
        std::fprintf(stderr, "compile: %zu level(s) do not validate; written anyway (--force)\n", invalid);
    engine::Log::PrintKept();
    return invalid ? kExitFailed : kExitOk;
}

}  // namespace level_tool
