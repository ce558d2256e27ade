/*
 * Fetches one member of the stored battle document per call and converts it to a block or a
 * number. An empty document is not parsed but gives an empty value.
 */
#include "store/state/stored_battle.h"

#include "klib/kdl_reader.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::data {
namespace {

kdl_value_t stored_member(std::string_view key) {
    const os::bytes_t& document = stored_battle_document();
    return document.empty() ? kdl_value_t() : kdl_deserialize(document)[key];
}

} // namespace

std::optional<battle_block_t> stored_battle_block(std::string_view key) {
    const os::byte_view_t bytes = stored_member(key).to_binary();
    battle_block_t block;
    // Checked before the copy, because the array has a fixed length: 15 or 17 bytes give nothing.
    if (bytes.size() != block.size()) {
        return std::nullopt;
    }
    std::ranges::copy(bytes, block.begin());
    return block;
}

std::int64_t stored_battle_int(std::string_view key) {
    return stored_member(key).to_int64();
}

} // namespace velmora::data
