#include "content/fld_writer.h"
#include "data/tables/unit.h"
#include "mounted_archive.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using velmora::info::unit_table;
using velmora::info::unitinf_t;

/// Asks the unit table for a thousand ids in turn, picked at random from a table of this many records.
void table_lookup(benchmark::State& state) {
    constexpr std::size_t asked = 1000;
    std::vector<unitinf_t> units;
    for (std::int32_t i = 0; i < state.range(); ++i) {
        units.push_back({.id = 0x02000000 + 3 * i});
    }
    // The file is out of order, as a hand-edited one may be; loading sorts it.
    std::ranges::shuffle(units, std::mt19937());
    const bench::mounted_archive_t archive({{u"data\\btUnit.dat", content::write_fld(units)}});
    unit_table.fld_reset();
    if (std::ssize(unit_table.records()) != state.range()) {
        throw std::runtime_error("the unit table did not load");
    }

    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < asked; ++i) {
        ids.push_back(units[i].id);
    }

    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::info::find_unitinf(ids[next++ % asked]));
    }
    unit_table.fld_reset();
}
BENCHMARK(table_lookup)->Arg(1'000)->Arg(100'000);

} // namespace
