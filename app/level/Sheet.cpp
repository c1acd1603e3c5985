// wriggle-level sheet [--levels DIR] [--max-states N] [--readme FILE]
//
// The contact sheet of the level files: for every level its number, title,
// shortest solution length, positions the search explored to find it, and the
// mechanics that solution uses, as a Markdown table. With --readme the table
// replaces everything after the marker line of FILE.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/ArgumentParser.h"
#include "app/level/LevelPack.h"
#include "app/level/LevelTool.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace level_tool {
namespace {

// The line of a README after which the sheet stands.
constexpr std::string_view kSheetMarker = "<!-- contact sheet: written by wriggle-level sheet -->";

struct SheetArguments {
    std::filesystem::path levels;
    std::optional<std::filesystem::path> readme;
    std::size_t maxStates = SolveOptions{}.maxPositions;
};

std::optional<std::string> ParseSheet(const Arguments& arguments, SheetArguments& options) {
    options.levels = engine::Application::ContentFolder() / "levels";
    cli::ArgumentParser parser("sheet: ");
    parser.Option("--levels", "a value", cli::Store(options.levels));
    parser.Option("--readme", "a value", cli::Store(options.readme));
    parser.Option("--max-states", "a value", cli::PositiveCount(options.maxStates));
    if (auto problem = parser.Parse(arguments)) return problem;
    return std::nullopt;
}

// A title as a table cell: '|' would end the cell.
std::string Cell(const std::string& text) {
    std::string cell;
    for (char c : text) {
        if (c == '|') cell += '\\';
        cell += c == '\n' ? ' ' : c;
    }
    return cell;
}

std::string Table(const std::vector<level_pack::PackFile>& files, const std::vector<SolveResult>& results) {
    std::string table = "| Level | Title | Moves | Explored | Mechanics |\n|---:|---|---:|---:|---|\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SolveResult& result = results[i];
        std::string moves = "unsolved", mechanics;
        if (result.status == SolveStatus::Solved) {
            moves = std::to_string(result.moves.size());
            if (const auto level = SolverLevel::FromBoard(files[i].board.Matrix)) {
                for (const std::string& name : level_pack::Mechanics(*level, result.moves))
                    mechanics += (mechanics.empty() ? "" : ", ") + name;
            }
        }
        table += "| " + std::to_string(files[i].index) + " | " + Cell(files[i].board.Title) + " | " + moves + " | " +
                 std::to_string(result.explored) + " | " + mechanics + " |\n";
    }
    return table;
}

}  // namespace

int RunSheet(const Arguments& arguments) {
    SheetArguments options;
    if (auto problem = ParseSheet(arguments, options)) return BadInput(*problem);

    std::vector<level_pack::PackFile> files;
    std::vector<std::string> errors;
    if (!level_pack::LoadPack(options.levels, files, errors)) return BadInput(errors.front());
    SolveOptions solveOptions;
    solveOptions.maxPositions = options.maxStates;
    const std::string table = Table(files, level_pack::SolvePack(files, solveOptions));

    if (!options.readme) {
        std::fputs(table.c_str(), stdout);
        engine::Log::PrintKept();
        return kExitOk;
    }
    std::ifstream in(*options.readme, std::ios::binary);
    if (!in) return BadInput("sheet: " + options.readme->string() + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::string readme = text.str();
    const std::size_t marker = readme.find(kSheetMarker);
    if (marker == std::string::npos)
        return BadInput("sheet: " + options.readme->string() + " has no line " + std::string(kSheetMarker) +
                        " to write the sheet after");
    readme.resize(marker + kSheetMarker.size());
    readme += "\n\n" + table;
    std::ofstream out(*options.readme, std::ios::binary | std::ios::trunc);
    if (!(out << readme)) return BadInput("sheet: " + options.readme->string() + ": cannot write the file");
    std::printf("wrote the contact sheet of %zu levels into %s\n", files.size(), options.readme->c_str());
    engine::Log::PrintKept();
    return kExitOk;
}

}  // namespace level_tool
