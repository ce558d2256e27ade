/*
 * Keeps the derived data and the counter that dates it. A change notice steps the counter, empties
 * the passive cache and drops the status's pending values; the engines and streams stay until a
 * reset. Item luck lives in the store instead.
 */
#include "store/state/derived.h"

#include "store/state/store.h"

namespace velmora::data {
namespace {

std::uint32_t change_counter = 0x10000;

} // namespace

void store_changed() {
    // Unsigned, so the step after 0xffffffff is 0, which is skipped for 1.
    if (++change_counter == 0) {
        change_counter = 1;
    }
    passive_cache() = {};
    // A record that is not decoded yet has nothing pending.
    if (auto& status = store().status; status && status->loaded() && status->get().pending != status_pending_t{}) {
        status->edit().pending = {};
    }
}

std::int32_t store_change_counter() {
    return static_cast<std::int32_t>(change_counter);
}

passive_cache_t& passive_cache() {
    static passive_cache_t cache;
    return cache;
}

std::map<std::int32_t, keyed_engine_t>& keyed_engines() {
    static std::map<std::int32_t, keyed_engine_t> engines;
    return engines;
}

std::map<stream_key_t, Xorshift::xorshift_t<64>>& random_streams() {
    static std::map<stream_key_t, Xorshift::xorshift_t<64>> streams;
    return streams;
}

item_luck_t& item_luck() {
    std::optional<item_luck_t>& luck = store().item_luck;
    return luck ? *luck : luck.emplace();
}

} // namespace velmora::data
