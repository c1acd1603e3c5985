// Cost of the rule questions: CheckRules on a 6-segment worm in a busy board,
// and the terrain pictures of a full board.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "game/core/TUVRules.h"

namespace {

// Earth at the bottom and along the sides, and a scatter of rocks, apples and
// thorns over the play area, with a 6-segment worm whose tail alone is held up.
struct BusyBoard {
    ObjectsMatrixMap objects;
    std::vector<Coordinates> worm = {{10, 25}, {9, 25}, {8, 25}, {8, 26}, {8, 27}, {7, 27}};

    BusyBoard() {
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x) {
            for (int y = 0; y < ObjectsMatrixMap::Height; ++y) {
                EnumObject cell = EnumObject::None;
                if (y >= 36 || x == 0 || x == ObjectsMatrixMap::Width - 1) {
                    cell = EnumObject::Earth;
                } else if (y >= 5) {
                    switch ((x * 7 + y * 13) % 11) {
                        case 0:
                            cell = EnumObject::Rock;
                            break;
                        case 3:
                            cell = EnumObject::Apple;
                            break;
                        case 5:
                            cell = EnumObject::Thorn;
                            break;
                        case 8:
                            cell = EnumObject::Earth;
                            break;
                        default:
                            break;
                    }
                }
                objects.Set(x, y, cell);
            }
        }
        // Around the worm: room to move up and down, a rock to push right, and
        // earth under the tail only, so the fall test walks every segment.
        for (int x = 6; x <= 13; ++x)
            for (int y = 23; y <= 29; ++y) objects.Set(x, y, EnumObject::None);
        objects.Set(11, 25, EnumObject::Rock);
        objects.Set(7, 28, EnumObject::Earth);
        for (const Coordinates& c : worm) objects.Set(c, EnumObject::Worm);
    }
};

// Answers None, Move, Move, None (its own body), MoveRock: none of them writes a log line.
constexpr std::array<EnumInput, 5> kInputs = {EnumInput::None, EnumInput::Up, EnumInput::Down,
                                              EnumInput::Left, EnumInput::Right};

void CheckRules_Cells(benchmark::State& state) {
    const BusyBoard board;
    const TUVPieceListView worm(board.worm, EnumObject::Worm);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TUVRules::CheckRules(kInputs[n++ % kInputs.size()], worm, board.objects));
    }
}
BENCHMARK(CheckRules_Cells);

// The same question asked through pointers to scene-like pieces, as the worm asks it.
struct Segment {
    virtual ~Segment() = default;
    EnumObject TypeObject = EnumObject::Worm;
    ::Coordinates Coordinates;
};

void CheckRules_SegmentPointers(benchmark::State& state) {
    const BusyBoard board;
    std::vector<std::unique_ptr<Segment>> owned;
    std::vector<Segment*> segments;
    for (const Coordinates& c : board.worm) {
        owned.push_back(std::make_unique<Segment>());
        owned.back()->Coordinates = c;
        segments.push_back(owned.back().get());
    }
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TUVRules::CheckRules(kInputs[n++ % kInputs.size()], segments, board.objects));
    }
}
BENCHMARK(CheckRules_SegmentPointers);

void CheckHeadWormStatus_Cells(benchmark::State& state) {
    const BusyBoard board;
    const TUVPieceListView worm(board.worm, EnumObject::Worm);
    for (auto _ : state) benchmark::DoNotOptimize(TUVRules::CheckHeadWormStatus(worm, board.objects));
}
BENCHMARK(CheckHeadWormStatus_Cells);

// Every cell of the board asked for its earth picture, as a level spawn would
// for its earth cells; one iteration covers all 990 cells.
void CheckEarth_FullBoard(benchmark::State& state) {
    const BusyBoard board;
    for (auto _ : state) {
        for (int x = 0; x < ObjectsMatrixMap::Width; ++x)
            for (int y = 0; y < ObjectsMatrixMap::Height; ++y)
                benchmark::DoNotOptimize(TUVRules::CheckEarth(board.objects, x, y));
    }
    state.SetItemsProcessed(state.iterations() * ObjectsMatrixMap::Width * ObjectsMatrixMap::Height);
}
BENCHMARK(CheckEarth_FullBoard);

}  // namespace
