#pragma once

#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <optional>

/// The rules of a defeat that decide from plain values: where a warped companion goes back to, and how the end of a
/// run records its cause.
namespace velmora::battle::ai {

/// A unit's top-left cell and facing; INT_MIN marks an unset coordinate, -1 an unset facing.
struct cell_facing_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t facing = -1;

    friend bool operator==(const cell_facing_t&, const cell_facing_t&) = default;
};

/// Where a warper goes when its warp ends: onto its link partner's cell facing the partner's centre from where it
/// stood, onto the cell of a plain link object, or back where it stood.
[[nodiscard]] cell_facing_t warp_return(const cell_facing_t& stood, const std::optional<math::rect_t>& partner,
                                        const std::optional<math::point_t>& link_object);

/// The run result of the player's defeat, from the killer when there is one, else from the record that killed.
struct run_killer_t {
    /// The killer's side word, with whether it is the player.
    std::optional<std::uint32_t> type;
    bool is_player = false;
    std::int32_t record_id = 0;
    /// Bytes 4 and 5 of the killing record, and whether it is the player's own record.
    std::optional<std::array<std::uint8_t, 2>> record_sides;
    bool record_is_player = false;
};
struct run_cause_t {
    std::int32_t killer_id = 0;
    std::uint8_t cause = 0;
    std::uint8_t result = 0;

    friend bool operator==(const run_cause_t&, const run_cause_t&) = default;
};
/// `cause` 1 is marked by bit 5, 3 by bit 6, 4 by bit 7 alone and 5 in the result flags. A floor keeps no end value,
/// so the result flags' bit 1 stays clear.
[[nodiscard]] run_cause_t run_result_cause(const run_killer_t& killer, std::int32_t cause);

} // namespace velmora::battle::ai
