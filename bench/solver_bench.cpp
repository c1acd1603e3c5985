// Speed of the solver's search: positions expanded per second on one core, on a
// roomy cave with a 6-segment worm and three rocks whose gate is walled in, so
// the search never stops early.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/Solver.h"

namespace {

// . empty  E earth  R rock  G gate  W worm
const std::vector<std::string> kCave = {
    "EEEEEEEEEEEEEEEEEEEE",  //
    "E..................E",  //
    "E..................E",  //
    "E.......R..........E",  //
    "E....EEEEE.........E",  //
    "E..............R...E",  //
    "E...........EEEEE..E",  //
    "E..................E",  //
    "E..R...............E",  //
    "E.EEEE.....EEE.....E",  //
    "E..................E",  //
    "E..................E",  //
    "E.......EEEE.....EEE",  //
    "E................EGE",  //
    "E.WWWWWW.........EEE",  //
    "EEEEEEEEEEEEEEEEEEEE",  //
};

ObjectsMatrixMap Cave() {
    ObjectsMatrixMap board;
    for (std::size_t row = 0; row < kCave.size(); ++row) {
        for (std::size_t col = 0; col < kCave[row].size(); ++col) {
            EnumObject cell = EnumObject::None;
            switch (kCave[row][col]) {
                case 'E':
                    cell = EnumObject::Earth;
                    break;
                case 'R':
                    cell = EnumObject::Rock;
                    break;
                case 'G':
                    cell = EnumObject::Gate;
                    break;
                case 'W':
                    cell = EnumObject::Worm;
                    break;
                default:
                    break;
            }
            board.Set(1 + int(col), 20 + int(row), cell);
        }
    }
    return board;
}

void BM_SolveCave(benchmark::State& state) {
    const SolverLevel level = SolverLevel::FromBoard(Cave()).value();
    SolveOptions options;
    options.maxPositions = std::size_t(state.range(0));
    std::size_t explored = 0;
    SolveResult last;
    for (auto _ : state) {
        last = Solve(level, options);
        explored += last.explored;
        benchmark::DoNotOptimize(last.explored);
    }
    state.counters["positions_per_second"] =
        benchmark::Counter(double(explored), benchmark::Counter::kIsRate);
    state.counters["explored"] = double(last.explored);
    state.counters["limit_reached"] = last.status == SolveStatus::LimitReached ? 1 : 0;
}
BENCHMARK(BM_SolveCave)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// One move played on its own, as the agreement checks replay them.
void BM_ApplyMove(benchmark::State& state) {
    const SolverLevel level = SolverLevel::FromBoard(Cave()).value();
    const SolverPosition start = level.Start();
    for (auto _ : state) benchmark::DoNotOptimize(level.Apply(start, EnumInput::Right).frames);
}
BENCHMARK(BM_ApplyMove);

}  // namespace
