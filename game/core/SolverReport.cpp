// The solve report as JSON, for the level tool's --json.
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/core/Solver.h"

// Builds the report in insertion order, which ordered_json keeps in the output.
std::string SolveReportJson(const SolveResult& result) {
    nlohmann::ordered_json report;
    switch (result.status) {
        case SolveStatus::Solved:
            report["solvable"] = true;
            break;
        case SolveStatus::Unsolvable:
            report["solvable"] = false;
            break;
        // Both limits and a bad board leave the question open, so they report null rather than
        // false.
        default:
            report["solvable"] = nullptr;
            break;
    }
    report["moves"] = result.moves;
    report["explored"] = result.explored;
    // Rounded to a whole number but still a double, so 1234.6 is written as 1235.0.
    report["per_second"] = std::round(result.perSecond);
    if (result.status == SolveStatus::LimitReached) report["limit"] = "positions";
    if (result.status == SolveStatus::MemoryLimitReached) report["limit"] = "memory";
    if (result.status == SolveStatus::BadBoard) report["error"] = result.error;
    return report.dump();
}
