#pragma once

#include "battle/resolve/cells.h"
#include "battle/resolve/range_table.h"
#include "data/game_id.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::logic {

/// A unit as the geometric rules read it: where it stands, which side it is on, whether it may be struck, and its
/// own range. The battle fills one from each unit of the floor; the rules never change it.
struct body_t {
    gameid::UNIT_ID id = 0;
    cell_rect_t rect{0, 0, 1, 1};
    std::int32_t dir = 0;
    /// The low byte is the player's side, the second byte the enemies'.
    std::uint32_t type = 0;
    /// Of its record, or an enemy held in place.
    bool fixed = false;
    /// The record's own fixed flag.
    bool record_fixed = false;
    /// An enemy held in place.
    bool restrained = false;
    /// Out of play, and no holder keeps it.
    bool out_of_play = false;
    double hp = 0;
    /// 1 while its weak partner lives, -1 with only the plain link, 0 without a link.
    std::int32_t link_state = 0;
    /// The linked unit's top-left cell, while that unit's own partner lives.
    std::optional<cell_t> linked_cell;
    /// The linked unit's rectangle, for the tests that let it stand in.
    std::optional<cell_rect_t> linked_rect;
    /// The rectangle of the pair, for picking by cell while the partner lives.
    std::optional<cell_rect_t> link_rect;
    /// Its own range: the attack skill's range id, or the plain unit range.
    range_query_t query{.id = 0x220000f1};
    const info::skillinf_t* attack_skill = nullptr;
    std::shared_ptr<unit::unit_t> unit;

    [[nodiscard]] std::uint8_t side_a() const { return static_cast<std::uint8_t>(type); }
    [[nodiscard]] std::uint8_t side_b() const { return static_cast<std::uint8_t>(type >> 8); }
    [[nodiscard]] bool is_alive() const { return hp >= 1.0; }
    [[nodiscard]] cell_t top_left() const { return rect.origin(); }
    [[nodiscard]] std::int32_t width() const { return rect.width(); }
};

} // namespace velmora::battle::logic
