#pragma once

#include "battle/act/records.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The records of a use's order that the kinds of this folder add to those of resolution.
namespace velmora::battle::act {

/// A unit whose level changed: its new level and its hit points as the gauge is to show them.
struct show_levelup_t final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "show_levelup_t"; }

    std::uint32_t type = 0;
    gameid::UNIT_ID unit = 0;
    math::rect_t area;
    std::int32_t level = 0;
    double hp = 0;
    double max_hp = 0;
    bool pinch = false;
    std::int32_t extra = -1;
    bool shown = true;
};

/// The floor's senses changed: the markers follow the published sense word.
struct update_marker_t final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "update_marker_t"; }

    std::uint32_t senses = 0;
    bool marker_flag = false;
    /// No position: NaN.
    float x = 0;
    float y = 0;
};

/// Keeps an object alive until the order discards it; the battle watches a weak reference to it.
struct discard_object_t final : recorded_t {
    discard_object_t(std::int32_t slot, std::shared_ptr<const void> held) : kind(slot), object(std::move(held)) {}
    [[nodiscard]] std::string_view name() const override { return "discard_object_t"; }

    std::int32_t kind = 0;
    std::shared_ptr<const void> object;
};

/// A companion joined the floor: its entry in the party's panel.
struct add_valet_cockpit_so final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "add_valet_cockpit_so"; }

    gameid::RACE_ID race = 0;
    std::int32_t level = 0;
    double hp = 0;
    double max_hp = 0;
    gameid::UNIT_ID unit = 0;
    std::uint32_t order_position = 0;
    bool order_tie = false;
};

/// A unit that a calling kind put on the floor: its actor, with what the stage shows of it.
struct add_actor_so final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "add_actor_t"; }

    std::weak_ptr<unit::unit_t> shown;
    gameid::UNIT_ID unit = 0;
    gameid::RACE_ID race = 0;
    double max_hp = 0;
    double hp = 0;
    std::vector<gameid::CONDITION_ID> immunities;
    std::vector<std::int32_t> passive_ids;
    /// 4 when the unit has an actor already, else the caller's.
    std::int32_t mode = 0;
    bool announce = false;
    std::shared_ptr<const void> completion;
};

/// The bombs that a use throws: from the user's centre onto their cells.
struct thrown_bombs_so final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "thrown_bombs_t"; }

    struct bomb_t {
        gameid::UNIT_ID unit = 0;
        std::weak_ptr<const void> use_counter;
        std::shared_ptr<int> counter;
        math::point_t cell;
    };
    math::vec2_t from;
    std::vector<bomb_t> bombs;
};

/// Hides a unit's floor marker until the token that it watches is let go.
struct hide_marker_t final : recorded_t {
    hide_marker_t(gameid::UNIT_ID id, std::weak_ptr<const void> watched) : unit(id), token(std::move(watched)) {}
    [[nodiscard]] std::string_view name() const override { return "hide_marker_t"; }

    gameid::UNIT_ID unit = 0;
    std::weak_ptr<const void> token;
};

} // namespace velmora::battle::act
