#include "foundation/files/zip.h"
#include "foundation/system/log.h"
#include "script/variables.h"
#include "store/save/save_image.h"
#include "store/state/chunk.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

using namespace velmora::data;

void fill_list(item_container_t container, std::int32_t count, std::mt19937& random) {
    const auto below = [&](std::uint32_t limit) { return static_cast<std::int32_t>(random() % limit); };
    item_list_t& list = edit_item_list(container);
    list.header = count;
    while (list.has_free_record()) {
        list.records.push_back({.id = 0x02000000 + below(400),
                                .flags = item_flag::identified | (below(2) == 0 ? item_flag::equipment : 0),
                                .level = below(99),
                                .appends = {below(10), below(10)},
                                .stack = 1 + below(9)});
    }
}

/// The end of a long game: 60 items in the bag, 2,000 in the storage, 300 companions and 1,000 values of each kind.
void play_for_long() {
    std::mt19937 random;
    clear_store();
    fill_list(item_container_t::items, 60, random);
    fill_list(item_container_t::strage, 2000, random);
    for (std::int32_t id = 1000; id < 1300; ++id) {
        const auto experience = static_cast<std::int32_t>(random() % 900000);
        edit_dvalet_table()[id] = {id, {0, 10, 20, 5}, false, {50, 60, experience}};
        edit_bexp_table()[id] = experience;
        set_status_value(id, 100);
    }
    for (std::uint32_t index = 0; index < 1000; ++index) {
        set_ivalue(index, static_cast<std::int32_t>(random() % 1000));
        set_named_int("Flag" + std::to_string(index), 1);
    }
}

/// Decodes the large tables, and makes the next save write them anew.
void change_everything() {
    for (const item_container_t container : item_containers) {
        benchmark::DoNotOptimize(edit_item_list(container));
    }
    benchmark::DoNotOptimize(edit_dvalet_table());
    benchmark::DoNotOptimize(edit_bexp_table());
    benchmark::DoNotOptimize(edit_status_data());
    benchmark::DoNotOptimize(edit_dungeon_data());
    set_ivalue(ivalue::money, ivalue_at(ivalue::money) + 1);
}

/// What the long game's save holds, unpacked.
os::bytes_t save_content() {
    save_image_t image{.chunks = WriteNamedValueBlock(ScriptVarTable())};
    write_store_state(image.chunks);
    return encode_save_image(image);
}

/// From the running game to the bytes of a file and back, with every table changed before and used after. The budget
/// is one frame, 16.7 ms.
void save_round_trip_ours(benchmark::State& state) {
    // There is no game folder, so each load would log the missing tables.
    const quiet_debug_scope_t quiet;
    play_for_long();
    for (auto _ : state) {
        const os::bytes_t file = ByteToZip(default_zip_level, save_content()).value();

        const save_image_t loaded = decode_save_image(ZipToByte(file).value()).value();
        const std::size_t variables_size = ReadNamedValueBlock(ScriptVarTable(), loaded.chunks).value();
        load_script_data_state(std::span(loaded.chunks).subspan(variables_size));
        change_everything();
        state.counters["file_bytes"] = static_cast<double>(file.size());
    }
    clear_store();
    reset_script_variables();
}
BENCHMARK(save_round_trip_ours)->Name("save_round_trip/ours")->Unit(benchmark::kMillisecond);

/// Only the packing and unpacking of the same bytes, straight through zlib.
void save_round_trip_bare(benchmark::State& state) {
    const quiet_debug_scope_t quiet;
    play_for_long();
    os::bytes_t content = save_content();
    clear_store();
    reset_script_variables();
    for (auto _ : state) {
        os::bytes_t packed(deflateBound(nullptr, static_cast<uLong>(content.size())));
        z_stream deflating{.next_in = content.data(),
                           .avail_in = static_cast<uInt>(content.size()),
                           .next_out = packed.data(),
                           .avail_out = static_cast<uInt>(packed.size())};
        deflateInit2(&deflating, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        deflate(&deflating, Z_FINISH);
        packed.resize(deflating.total_out);
        deflateEnd(&deflating);

        os::bytes_t unpacked(content.size());
        z_stream inflating{.next_in = packed.data(),
                           .avail_in = static_cast<uInt>(packed.size()),
                           .next_out = unpacked.data(),
                           .avail_out = static_cast<uInt>(unpacked.size())};
        inflateInit2(&inflating, -MAX_WBITS);
        benchmark::DoNotOptimize(inflate(&inflating, Z_FINISH));
        inflateEnd(&inflating);
        state.counters["file_bytes"] = static_cast<double>(packed.size());
    }
}
BENCHMARK(save_round_trip_bare)->Name("save_round_trip/bare")->Unit(benchmark::kMillisecond);

} // namespace
