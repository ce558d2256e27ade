#include "camp/menu/item_order.h"
#include "content/fld_writer.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "mounted_archive.h"
#include "store/records/item_record.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using velmora::data::item_record_t;
using velmora::info::unit_kind_t;
using velmora::info::unitinf_t;

/// A full bag of the camp: weapons and protectors, some of them worn, and stacks of consumables, in no order.
struct bag_t {
    explicit bag_t(std::size_t count) {
        for (std::int32_t kind = 0; kind < 30; ++kind) {
            unitinf_t& unit = units.emplace_back();
            unit.id = 0x06000000 + kind;
            unit.kind = kind % 3 == 0   ? unit_kind_t::weapon
                        : kind % 3 == 1 ? unit_kind_t::protector
                                        : unit_kind_t::consumable;
            unit.order = (kind * 7) % 30;
            unit.flags.set(velmora::info::unit_flag_t::identified_by_default);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const unitinf_t& unit = units[(i * 11) % units.size()];
            item_record_t item{.id = unit.id, .info = &unit};
            if (unit.kind == unit_kind_t::consumable) {
                item.stack = static_cast<std::int32_t>(i % 9) + 1;
            } else {
                item.flags = velmora::data::item_flag::equipment;
                item.level = static_cast<std::int32_t>(i % 5);
                item.owner = i % 17 == 0 ? 10 : 0;
            }
            records.push_back(item);
        }
    }

    std::vector<unitinf_t> units;
    std::vector<item_record_t> records;
};

/// Organizes the bag for the player character, as a list does on every build with the sort setting 3.
void item_list_organize_ours(benchmark::State& state) {
    const bag_t bag(static_cast<std::size_t>(state.range()));
    // The order asks the tables for seals and for the player character's record, which this bag does without.
    const bench::mounted_archive_t archive(
        {{u"data\\btPassive.dat", content::write_fld(std::vector<velmora::info::passiveinf_t>{})},
         {u"data\\btUnit.dat", content::write_fld(bag.units)}});
    velmora::info::passive_table.fld_reset();
    velmora::info::unit_table.fld_reset();
    const velmora::camp::item_sort_context_t context{.unit = 10};
    for (auto _ : state) {
        std::vector<item_record_t> records = bag.records;
        velmora::camp::organize_items(records, context);
        benchmark::DoNotOptimize(records.data());
    }
    velmora::info::passive_table.fld_reset();
    velmora::info::unit_table.fld_reset();
}
BENCHMARK(item_list_organize_ours)->Name("item_list_organize/ours")->Arg(100)->Arg(1'000);

/// The library's stable sort of the same bag by kind and place in the unit table alone.
void item_list_organize_bare(benchmark::State& state) {
    const bag_t bag(static_cast<std::size_t>(state.range()));
    for (auto _ : state) {
        std::vector<item_record_t> records = bag.records;
        std::ranges::stable_sort(
            records, [](const item_record_t& a, const item_record_t& b) { return a.info->order < b.info->order; });
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(item_list_organize_bare)->Name("item_list_organize/bare")->Arg(100)->Arg(1'000);

} // namespace
