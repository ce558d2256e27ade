#pragma once

#include "store/records/item_record.h"

#include <cstdint>

/// An item's properties as scripts see them: the record's flag word, with a bit for each seal kind in bits 8 to 16.
namespace velmora::data {

[[nodiscard]] std::uint32_t item_script_flags(const item_record_t& item);
/// Replaces the seals, the curse and the scripts' own bits. The rest stays, identification too.
void set_item_script_flags(item_record_t& item, std::uint32_t word);

/// The same bits for what every item of this id is or does by itself.
[[nodiscard]] std::uint32_t item_static_flags(const info::unitinf_t& info);

} // namespace velmora::data
