#pragma once

#include "data/tables/unit.h"

#include <cstdint>
#include <string>

namespace velmora::data {

/// The name of the first item of this kind in the bag that the owner wears, or the empty text. With extra, its level
/// and a list of its effects follow, each after a comma.
[[nodiscard]] std::u16string equipment_name(std::int32_t owner, info::unit_kind_t kind, bool short_form, bool extra);

} // namespace velmora::data
