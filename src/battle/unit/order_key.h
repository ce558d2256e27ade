#pragma once

#include <cstdint>

namespace velmora::battle::unit {

/// A companion's place in the acting order: all without the tie flag by position, then all with it.
struct order_key_t {
    std::uint32_t position = 0;
    bool tie = false;

    friend bool operator==(const order_key_t&, const order_key_t&) = default;
};

/// Strict weak order of the acting order.
struct order_key_less {
    bool operator()(const order_key_t& a, const order_key_t& b) const {
        return a.tie != b.tie ? !a.tie : a.position < b.position;
    }
};

} // namespace velmora::battle::unit
