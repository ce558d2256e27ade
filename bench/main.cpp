#include "cellar_floor.h"

#include <benchmark/benchmark.h>

// The benchmarks' own start, so that the games they keep end before the process leaves.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    bench::end_kept_games();
    benchmark::Shutdown();
    return 0;
}
