// Speed and memory of the solver's search: positions expanded per second on
// one core and bytes held per stored position, on a roomy cave with a
// 6-segment worm and three rocks whose gate is walled in, so the search never
// stops early. The search runs over the solver's store (a hash table of
// indexes into one packed array of positions) and, as the baseline, over a
// table whose slots hold a copy of each key, the layout it replaced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/Solver.h"
#include "game/core/SolverSearch.h"
#include "game/core/SolverStore.h"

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

// The baseline: every slot of the hash table holds a copy of its key, next to
// the array of keys in the order found (the queue).
class KeyCopyStore {
public:
    static constexpr std::size_t kMaxPositions = std::size_t(1) << 32;

    explicit KeyCopyStore(std::size_t words) : _w(words) { Rehash(std::size_t(1) << 12); }

    std::size_t Size() const { return _parent.size(); }
    const std::uint64_t* Key(std::size_t i) const { return _keys.data() + i * _w; }
    std::uint32_t Parent(std::size_t i) const { return _parent[i]; }
    std::uint8_t Move(std::size_t i) const { return _move[i]; }
    std::size_t Bytes() const {
        return _keys.capacity() * 8 + _parent.capacity() * 4 + _move.capacity() + _slots.capacity() * 8;
    }
    std::size_t PeakBytes(std::size_t) const { return Bytes(); }
    std::uint64_t Hash(const std::uint64_t* key) const { return SolverStore::HashOf(key, _w); }
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&_slots[(std::size_t(hash) & _mask) * _w]); }
    void PrefetchKeys(std::uint64_t) const {}  // the keys are in the slots

    std::uint32_t Insert(const std::uint64_t* key, std::uint64_t hash, std::uint32_t parent, std::uint8_t move) {
        std::size_t b = std::size_t(hash) & _mask;
        for (;;) {
            const std::uint64_t* slot = &_slots[b * _w];
            if (slot[_w - 1] == 0) break;
            if (std::equal(key, key + _w, slot)) return 0;
            b = (b + 1) & _mask;
        }
        _keys.insert(_keys.end(), key, key + _w);
        _parent.push_back(parent);
        _move.push_back(move);
        std::copy(key, key + _w, &_slots[b * _w]);
        if (Size() * 2 > _capacity) Rehash(_capacity * 2);
        return std::uint32_t(Size() - 1);
    }

private:
    void Rehash(std::size_t capacity) {
        _capacity = capacity;
        _mask = capacity - 1;
        _slots.assign(capacity * _w, 0);
        for (std::size_t i = 0; i < Size(); ++i) {
            std::size_t b = std::size_t(Hash(Key(i))) & _mask;
            while (_slots[b * _w + _w - 1] != 0) b = (b + 1) & _mask;
            std::copy(Key(i), Key(i) + _w, &_slots[b * _w]);
        }
    }

    std::size_t _w;
    std::vector<std::uint64_t> _keys;
    std::vector<std::uint32_t> _parent;
    std::vector<std::uint8_t> _move;
    std::vector<std::uint64_t> _slots;
    std::size_t _capacity = 0;
    std::size_t _mask = 0;
};

template <class Store>
void SolveCave(benchmark::State& state) {
    const SolverLevel level = SolverLevel::FromBoard(Cave()).value();
    SolveOptions options;
    options.maxPositions = std::size_t(state.range(0));
    options.maxMemory = std::size_t(-1);
    SolverRunner runner(level);
    std::size_t explored = 0;
    SolveResult last;
    for (auto _ : state) {
        last = SearchWith<Store>(level, options, runner);
        explored += last.explored;
        benchmark::DoNotOptimize(last.explored);
    }
    state.counters["positions_per_second"] = benchmark::Counter(double(explored), benchmark::Counter::kIsRate);
    state.counters["explored"] = double(last.explored);
    state.counters["stored"] = double(last.stored);
    state.counters["bytes_per_position"] = double(last.storeBytes) / double(std::max<std::size_t>(1, last.stored));
    state.counters["limit_reached"] = last.status == SolveStatus::LimitReached ? 1 : 0;
}

void BM_SolveCave(benchmark::State& state) { SolveCave<SolverStore>(state); }
BENCHMARK(BM_SolveCave)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

void BM_SolveCaveKeyCopyBaseline(benchmark::State& state) { SolveCave<KeyCopyStore>(state); }
BENCHMARK(BM_SolveCaveKeyCopyBaseline)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// One move played on its own, as the agreement checks replay them.
void BM_ApplyMove(benchmark::State& state) {
    const SolverLevel level = SolverLevel::FromBoard(Cave()).value();
    const SolverPosition start = level.Start();
    for (auto _ : state) benchmark::DoNotOptimize(level.Apply(start, EnumInput::Right).frames);
}
BENCHMARK(BM_ApplyMove);

}  // namespace
