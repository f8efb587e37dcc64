// Navigation costs: one fixed step of a walking crowd, and building a board's mesh.
#include <benchmark/benchmark.h>

#include "NavScenario.h"
#include "engine/nav/NavMesh.h"

namespace {

void BM_NavStep(benchmark::State& state) {
    bench::NavScenario scenario(static_cast<int>(state.range(0)));
    // Past the start, when everyone sets out at once, into the steady walk.
    for (int i = 0; i < 150; ++i) scenario.Step();
    for (auto _ : state) scenario.Step();
    state.counters["agents"] = static_cast<double>(scenario.walkers().size());
    state.counters["walking"] = static_cast<double>(scenario.walking());
}
BENCHMARK(BM_NavStep)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuild(benchmark::State& state) {
    const bench::HexagonBoard board = bench::Hexagon(static_cast<float>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Build(board.vertices, board.indices));
}
BENCHMARK(BM_NavMeshBuild)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
