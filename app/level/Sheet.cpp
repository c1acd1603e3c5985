// wriggle-level sheet [--levels DIR] [--max-states N] [--threads N] [--readme FILE] [--svg FILE]
//
// The contact sheet of the level files: for every level its number, title,
// shortest solution length, positions the search explored to prove it
// shortest, the share of reachable positions at rest that are dead ends, the
// directions every shortest solution needs, the mechanics the solution uses,
// the earth cells lying lone (in a joined group of fewer than three) or out of
// reach (beside nothing the worm or a rock can ever be in) and the pieces
// without a purpose, as a Markdown table. With --readme the
// table replaces everything after the marker line of FILE; with --svg the
// curve of positions explored is drawn into FILE.
#include <algorithm>
#include <cmath>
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

// The parsed command line. Without readme the table goes to standard output, and without svg no
// curve is drawn.
struct SheetArguments {
    std::filesystem::path levels;
    std::optional<std::filesystem::path> readme;
    std::optional<std::filesystem::path> svg;
    std::size_t maxStates = SolveOptions{}.maxPositions;
    // 0 stays here when --threads is not given and is passed on as it is; the option itself
    // accepts 1 to 256.
    std::size_t threads = 0;
};

std::optional<std::string> ParseSheet(const Arguments& arguments, SheetArguments& options) {
    // Set before parsing, so that --levels can replace it.
    options.levels = engine::Application::ContentFolder() / "levels";
    cli::ArgumentParser parser("sheet: ");
    parser.Option("--levels", "a value", cli::Store(options.levels));
    parser.Option("--readme", "a value", cli::Store(options.readme));
    parser.Option("--svg", "a value", cli::Store(options.svg));
    parser.Option("--max-states", "a value", cli::PositiveCount(options.maxStates));
    parser.Option("--threads", "a value",
                  [&options](const std::string& name, const std::string& value) -> std::optional<std::string> {
                      // PositiveCount makes a setter that writes into options.threads and answers
                      // a text on failure; the upper bound is tested only after it succeeded. A
                      // number such as 300 is therefore stored already when it is refused, but the
                      // problem ends the run before it is used.
                      if (cli::PositiveCount(options.threads)(name, value) || options.threads > 256)
                          return name + " '" + value + "' is not a number of threads (1 to 256)";
                      return std::nullopt;
                  });
    if (auto problem = parser.Parse(arguments)) return problem;
    return std::nullopt;
}

// A title as a table cell: '|' would end the cell.
std::string Cell(const std::string& text) {
    std::string cell;
    for (char c : text) {
        if (c == '|') cell += '\\';
        // A line break would end the table row, so it becomes a space.
        cell += c == '\n' ? ' ' : c;
    }
    return cell;
}

// Takes a fraction, not a percentage, and rounds to a whole number: 0.256 gives "26 %".
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
    return text;
}

// Builds the Markdown table, one row per file. measures[i] must belong to files[i], so both lists
// need the same length and order. A new column has to be added to the heading, the alignment line
// and the row alike.
std::string Table(const std::vector<level_pack::PackFile>& files,
                  const std::vector<level_pack::LevelMeasures>& measures) {
    std::string table =
        "| Level | Title | Moves | Explored | Dead ends | Directions | Mechanics | Lone earth | Out of reach | Without purpose |\n"
        "|---:|---|---:|---:|---:|---|---|---:|---:|---|\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const level_pack::LevelMeasures& m = measures[i];
        // "unsolved" stands unless the search found a solution; mechanics and idle grow into
        // comma-separated lists and leave an empty cell when there is nothing to name.
        std::string moves = "unsolved", mechanics, idle;
        if (m.status == SolveStatus::Solved) moves = std::to_string(m.moves.size());
        for (const std::string& name : m.mechanics) mechanics += (mechanics.empty() ? "" : ", ") + name;
        for (const level_pack::PlacedPiece& piece : m.withoutPurpose)
            idle += (idle.empty() ? "" : ", ") + level_pack::PieceText(piece);
        // The share is shown only for solved levels. A trailing "+" marks measures that are not
        // complete, as in "26 %+".
        const std::string dead = m.status != SolveStatus::Solved ? "" : Percent(m.DeadEndShare()) + (m.complete ? "" : "+");
        table += "| " + std::to_string(files[i].index) + " | " + Cell(files[i].board.Title) + " | " + moves + " | " +
                 std::to_string(m.explored) + " | " + dead + " | " + m.directions + " | " + mechanics + " | " +
                 std::to_string(m.loneEarth.size()) + " | " + std::to_string(m.untouchedEarth.size()) + " | " + idle + " |\n";
    }
    return table;
}

// The positions explored per level on a log scale, with a line per block of
// ten levels at its median.
std::string Curve(const std::vector<level_pack::LevelMeasures>& measures) {
    // The plot leaves 40 units at the left, 20 at the bottom and 10 at the top and right. The size
    // is written out again in the SVG text below, as 800, 300 and 790, so the two must change
    // together.
    constexpr double kWidth = 800, kHeight = 300, kLeft = 40, kBottom = 20;
    const std::size_t n = measures.size();
    // Starting at 1 keeps the logarithm defined when no position was explored, and at least one
    // decade keeps y from dividing by zero. A largest count of 25000 has a logarithm of about 4.4
    // and gives 5 decades.
    double top = 1;
    for (const auto& m : measures) top = std::max(top, double(m.explored));
    const double decades = std::max(1.0, std::ceil(std::log10(top)));
    // Spreads the levels evenly by their place in the list. With 11 levels, place 5 lies at 40 +
    // 750 * 0.5 = 415; a single level sits at the left edge, which avoids dividing by zero.
    auto x = [&](double i) { return kLeft + (kWidth - kLeft - 10) * (n > 1 ? i / double(n - 1) : 0.0); };
    // SVG counts y downwards, so larger counts get smaller values. With 5 decades, 1 lies at 280,
    // 1000 at 280 - 270 * 3 / 5 = 118 and 100000 at 10. Counts below 1 are drawn as 1.
    auto y = [&](double v) { return kHeight - kBottom - (kHeight - kBottom - 10) * std::log10(std::max(1.0, v)) / decades; };
    // Shared by every element below. snprintf cuts off what does not fit, which would leave broken
    // SVG, so a longer element needs a larger buffer.
    char buffer[160];
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"300\" viewBox=\"0 0 800 300\">\n"
                      "<rect width=\"800\" height=\"300\" fill=\"#ffffff\"/>\n";
    // Both ends are included: 5 decades draw six grid lines, labelled 1e0 to 1e5.
    for (int d = 0; d <= int(decades); ++d) {
        std::snprintf(buffer, sizeof buffer, "<line x1=\"%g\" y1=\"%.1f\" x2=\"790\" y2=\"%.1f\" stroke=\"#dddddd\"/>\n", kLeft,
                      y(std::pow(10.0, d)), y(std::pow(10.0, d)));
        svg += buffer;
        std::snprintf(buffer, sizeof buffer,
                      "<text x=\"4\" y=\"%.1f\" font-family=\"sans-serif\" font-size=\"11\">1e%d</text>\n",
                      y(std::pow(10.0, d)) + 4, d);
        svg += buffer;
    }
    svg += "<polyline fill=\"none\" stroke=\"#3a7d44\" stroke-width=\"2\" points=\"";
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.1f,%.1f", i ? " " : "", x(double(i)), y(double(measures[i].explored)));
        svg += buffer;
    }
    svg += "\"/>\n";
    // Blocks go by place in the list, not by level number. 23 levels give blocks at 0, 10 and 20,
    // the last with three values; the condition means that no block is empty, which the median
    // below relies on.
    for (std::size_t block = 0; block * 10 < n; ++block) {
        std::vector<double> values;
        for (std::size_t i = block * 10; i < std::min(n, block * 10 + 10); ++i) values.push_back(double(measures[i].explored));
        std::sort(values.begin(), values.end());
        // For an even count this is the upper of the two middle values: the sixth smallest of ten.
        const double median = values[values.size() / 2];
        // The line spans the block's first to last level, and n - 1 stops a short last block at
        // the end of the curve.
        std::snprintf(buffer, sizeof buffer,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#c0392b\" stroke-width=\"3\"/>\n",
                      x(double(block * 10)), y(median), x(double(std::min(n - 1, block * 10 + 9))), y(median));
        svg += buffer;
        std::snprintf(buffer, sizeof buffer,
                      "<text x=\"%.1f\" y=\"295\" font-family=\"sans-serif\" font-size=\"11\">%zu</text>\n",
                      x(double(block * 10)), block * 10);
        svg += buffer;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

// Loads the pack, measures the levels in parallel, then writes the curve and the table. The curve
// comes first, so a failure there ends the run before the table is printed or the README is
// touched.
int RunSheet(const Arguments& arguments) {
    SheetArguments options;
    if (auto problem = ParseSheet(arguments, options)) return BadInput(*problem);

    std::vector<level_pack::PackFile> files;
    std::vector<std::string> errors;
    if (!level_pack::LoadPack(options.levels, files, errors)) return BadInput(errors.front());
    level_pack::MeasureOptions measureOptions;
    measureOptions.maxPositions = options.maxStates;
    // Sized before the workers start, so that each level's result goes into a slot of its own and
    // the list never grows while threads write to it.
    std::vector<level_pack::LevelMeasures> measures(files.size());
    const unsigned threads = unsigned(options.threads);
    // WorkerCount gets the same count and thread number as ForEachLevel below, so that there is a
    // runner for each worker index; change them together.
    level_pack::RunnerPerThread runners(level_pack::WorkerCount(files.size(), threads));
    level_pack::ForEachLevel(files.size(), threads, [&](std::size_t i, unsigned worker) {
        // A board that yields no solver level is still measured, with a null runner, so its row
        // stays in the table.
        const auto level = SolverLevel::FromBoard(files[i].board.Matrix);
        measures[i] = level_pack::Measure(files[i].board.Matrix, measureOptions,
                                          level ? &runners.For(worker, *level) : nullptr);
    });
    const std::string table = Table(files, measures);
    if (options.svg) {
        std::ofstream svg(*options.svg, std::ios::binary | std::ios::trunc);
        // The comma expression closes the file and then tests the stream again, because buffered
        // text may fail to reach the disk only at the close.
        if (!(svg << Curve(measures)) || !(svg.close(), svg))
            return BadInput("sheet: " + options.svg->string() + ": cannot write the file");
    }

    if (!options.readme) {
        std::fputs(table.c_str(), stdout);
        engine::Log::PrintKept();
        return kExitOk;
    }
    // The whole file is read and closed before it is opened again for writing, which empties it.
    std::ifstream in(*options.readme, std::ios::binary);
    if (!in) return BadInput("sheet: " + options.readme->string() + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::string readme = text.str();
    const std::size_t marker = readme.find(kSheetMarker);
    // Without the marker the run stops here, while the file still has its old content.
    if (marker == std::string::npos)
        return BadInput("sheet: " + options.readme->string() + " has no line " + std::string(kSheetMarker) +
                        " to write the sheet after");
    // The marker itself is kept so that the next run finds it again. The first occurrence counts,
    // and any text below it is lost.
    readme.resize(marker + kSheetMarker.size());
    readme += "\n\n" + table;
    std::ofstream out(*options.readme, std::ios::binary | std::ios::trunc);
    if (!(out << readme)) return BadInput("sheet: " + options.readme->string() + ": cannot write the file");
    std::printf("wrote the contact sheet of %zu levels into %s\n", files.size(), options.readme->c_str());
    engine::Log::PrintKept();
    return kExitOk;
}

}  // namespace level_tool
