#pragma once

#include "data/random/weighted_list.h"
#include "data/tables/unit.h"
#include "klib/kdl_value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

/// btParam, the named parameters of skills that do not fit their records. It loads on the first lookup.
namespace velmora {

/// The parameter object of an id; one without members when there is none. It is valid until reset_bt_param().
[[nodiscard]] const kdl_value_t& range_table_lookup(std::int32_t id);

/// Makes the next lookup load the file again.
void reset_bt_param();

/// A member that is a number, or the first number of one that is an array.
[[nodiscard]] double param_number(const kdl_value_t& object, std::string_view name, double fallback);

/// The same, but an array is searched from the index on, or at its last element when it is shorter.
/// The index is asked for only then.
[[nodiscard]] double param_number_indexed(const kdl_value_t& object, std::string_view name, double fallback,
                                          const std::function<std::size_t()>& index);

/// The ids of one element of the member "deliverable", which is chosen like the element above. Its keys are weights
/// and its values ids or arrays of ids; with split, the ids of an array share their weight.
[[nodiscard]] weighted_list_t<std::int32_t> deliverable_weights(const kdl_value_t& object, std::size_t index,
                                                                bool split);

/// The same without split, for the ids that have a unit record.
[[nodiscard]] weighted_list_t<const info::unitinf_t*> collect_known_units(const kdl_value_t& object, std::size_t index);

} // namespace velmora
