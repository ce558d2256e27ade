/*
 * Maps the variant's alternatives to kinds and reads or writes either integer kind as the same 32
 * bits.
 */
#include "foundation/util/any.h"

namespace any {

CAny::kind_t CAny::kind() const {
    using enum kind_t;
    // In the order of value_'s alternatives, whose indices have no gaps as the kinds do: index 3,
    // a text, is kind 5.
    constexpr kind_t by_alternative[] = {empty, unsigned_integer, integer, text, list, dictionary, object};
    return by_alternative[value_.index()];
}

std::int32_t CAny::to_int() const {
    switch (kind()) {
    case kind_t::unsigned_integer: return static_cast<std::int32_t>(std::get<std::uint32_t>(value_));
    case kind_t::integer: return std::get<std::int32_t>(value_);
    default: return 0;
    }
}

void CAny::set_int(std::int32_t value) {
    if (kind() == kind_t::unsigned_integer) {
        value_ = static_cast<std::uint32_t>(value);
    } else {
        value_ = value;
    }
}

} // namespace any
