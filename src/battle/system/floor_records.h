#pragma once

#include <cstdint>
#include <string>

namespace velmora::info {
struct floorinf_t;
}

namespace velmora::battle {

/// What the floor load reads of the floor: the script values and the floor's record.
struct floor_context_t {
    std::uint32_t state_word = 0;
    std::int32_t floor_id = 0;
    std::int32_t level = 0;
    /// 0, 1 or 3, fixed when the battle is made.
    std::int32_t mode = 0;
    const info::floorinf_t* record = nullptr;
    /// Of the built layout; 0 for a fixed one.
    std::int32_t room_x = 0;
    std::int32_t room_z = 0;

    [[nodiscard]] std::int32_t kind() const { return static_cast<std::int32_t>(state_word >> 16 & 0xFFu); }
};

/// Where the standing floor's layout came from; a save keeps it under "stratum" and a restore builds it again.
struct floor_source_t {
    enum kind_t : std::int32_t { fixed = 1, generated = 2 };
    kind_t kind = fixed;
    std::int32_t detail = 2;
    /// For a fixed layout.
    std::int32_t layout_id = 0;
    /// For a generated one.
    std::int16_t size_x = 0;
    std::int16_t size_z = 0;
    std::string field_name;

    friend bool operator==(const floor_source_t&, const floor_source_t&) = default;
};

/// Rain, snow and what they bring on this floor.
struct floor_event_t {
    /// 0 none, 1 rain, 2 snow.
    std::uint8_t kind = 0;
    /// Bit 0 the kind came for the first time in this save; bit 1 wet (the field's or rain's); bit 2 snow's hunger.
    std::uint8_t flags = 0;

    friend bool operator==(const floor_event_t&, const floor_event_t&) = default;
};

} // namespace velmora::battle
