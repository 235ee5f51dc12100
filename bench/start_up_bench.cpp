// Start-up: from nothing to the main menu's first key wait with its frame
// composed, on a household whose year area exists and whose working month
// holds 300 lines; with the fonts read as part of it, and the fonts alone.
#include <benchmark/benchmark.h>

#include "bench_household.h"

namespace mabu::bench {
namespace {

void BM_StartUp(benchmark::State& st) {
    BenchFolder folder;
    test::fonts();
    for (auto _ : st) {
        BenchProgram program(folder.path());
        program.run();
        benchmark::DoNotOptimize(program.state->household.ledger.lineCount);
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_StartUpWithFonts(benchmark::State& st) {
    BenchFolder folder;
    for (auto _ : st) {
        const Fonts fonts;
        BenchProgram program(folder.path(), fonts);
        program.run();
        benchmark::DoNotOptimize(program.state->household.ledger.lineCount);
    }
}
BENCHMARK(BM_StartUpWithFonts)->Unit(benchmark::kMillisecond);

void BM_LoadFonts(benchmark::State& st) {
    for (auto _ : st) {
        const Fonts fonts;
        benchmark::DoNotOptimize(fonts.fullWidth(0x3248));
    }
}
BENCHMARK(BM_LoadFonts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mabu::bench
