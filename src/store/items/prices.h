#pragma once

#include "store/records/item_record.h"

#include <cstdint>

namespace velmora::data {

/// What a shop asks. With the record, a weapon's or a protector's level and seals count too.
[[nodiscard]] std::int32_t item_base_price(const info::unitinf_t& info, const item_record_t* record = nullptr);
/// What a shop pays: at least 1 for anything that has a price.
[[nodiscard]] std::int32_t item_scaled_price(const info::unitinf_t& info, const item_record_t* record = nullptr);

} // namespace velmora::data
