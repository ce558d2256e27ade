#pragma once

#include "battle/act/records.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace velmora::battle::unit {
class lower_t;
}

/// The suborders that the movement, floor-state, item and trap kinds record in a use's presentation order. Like the
/// other records they only say what the performance is to show.
namespace velmora::battle::act {

/// Hides a unit's actor: the unit left the battle.
struct hide_actor_t final : recorded_t {
    explicit hide_actor_t(gameid::UNIT_ID id) : unit(id) {}
    [[nodiscard]] std::string_view name() const override { return "hide_actor_t"; }

    gameid::UNIT_ID unit = 0;
    std::int32_t word_a = 0;
    std::int32_t word_b = 0;
    std::int16_t mode = 1;
    std::uint8_t flag = 1;
};

/// A unit rushes to a cell.
struct dash_actor_t final : recorded_t {
    dash_actor_t(gameid::UNIT_ID id, std::int32_t facing_to, math::point_t to, std::uint8_t side_flag)
        : unit(id), facing(facing_to), cell(to), side(side_flag), follower(id) {}
    [[nodiscard]] std::string_view name() const override { return "dash_actor_t"; }

    gameid::UNIT_ID unit = 0;
    std::int32_t facing = 0;
    math::point_t cell;
    std::uint8_t side = 0;
    gameid::UNIT_ID follower = 0;
};

/// The floor map shows what the player knows of it.
struct update_detect_so final : recorded_t {
    explicit update_detect_so(std::uint32_t knowledge) : word(knowledge) {}
    [[nodiscard]] std::string_view name() const override { return "update_detect_so"; }

    std::uint32_t word = 0;
};

/// The floor map forgets the markers of everything but the listed objects.
struct reset_marker_t final : recorded_t {
    reset_marker_t(std::uint32_t knowledge, std::set<gameid::UNIT_ID> kept) : word(knowledge), ids(std::move(kept)) {}
    [[nodiscard]] std::string_view name() const override { return "reset_marker_t"; }

    std::uint8_t flag = 1;
    std::uint32_t word = 0;
    std::set<gameid::UNIT_ID> ids;
};

struct show_dark_so final : recorded_t {
    explicit show_dark_so(float level) : darkness(level) {}
    [[nodiscard]] std::string_view name() const override { return "show_dark_so"; }

    float darkness = 0;
    std::int32_t mode = 1;
};

/// Time stops on the floor.
struct the_world_so final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "the_world_so"; }
};

struct show_loss_so final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "show_loss_so"; }

    std::uint8_t on = 1;
};

/// The alert or the anacoustic state shows on or off.
struct show_alert_so final : recorded_t {
    explicit show_alert_so(bool state) : on(state) {}
    [[nodiscard]] std::string_view name() const override { return "show_alert_so"; }

    bool on = false;
};
struct show_anacoustic_so final : recorded_t {
    explicit show_anacoustic_so(bool state) : on(state) {}
    [[nodiscard]] std::string_view name() const override { return "show_anacoustic_so"; }

    bool on = false;
};

/// The markers are drawn again.
struct update_marker_t final : recorded_t {
    explicit update_marker_t(std::uint8_t marker) : bit(marker) {}
    [[nodiscard]] std::string_view name() const override { return "update_marker_t"; }

    std::uint8_t flag = 0;
    std::uint8_t bit = 0;
    double value = std::numeric_limits<double>::quiet_NaN();
};

/// Where a gathered partner lands, and where the unit it joins stands; unset cells are the smallest int.
struct move_note_t {
    struct place_t {
        math::point_t cell{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
        std::int32_t facing = -1;
    };
    place_t partner;
    place_t target;
};

/// A partner comes to a target, or both merge.
struct combine_t final : recorded_t {
    [[nodiscard]] std::string_view name() const override { return "combine_t"; }

    gameid::UNIT_ID partner = 0;
    gameid::UNIT_ID partner_store = 0;
    std::int32_t direction = -1;
    std::int32_t target_facing = -1;
    gameid::UNIT_ID target = 0;
    gameid::UNIT_ID target_store = 0;
    std::int32_t value = 0;
    std::optional<move_note_t> note;
};

/// A unit's condition display is drawn again.
struct actor_condition_so final : recorded_t {
    actor_condition_so(gameid::UNIT_ID id, std::vector<gameid::CONDITION_ID> shown)
        : unit(id), conditions(std::move(shown)) {}
    [[nodiscard]] std::string_view name() const override { return "actor_condition_so"; }

    gameid::UNIT_ID unit = 0;
    std::vector<gameid::CONDITION_ID> conditions;
    std::uint8_t flag = 1;
};

/// A new floor object appears: the zone that a use laid.
struct show_new_object_so final : recorded_t {
    explicit show_new_object_so(std::shared_ptr<unit::lower_t> made) : object(std::move(made)) {}
    [[nodiscard]] std::string_view name() const override { return "discard_object_t<3>"; }

    std::shared_ptr<unit::lower_t> object;
};

/// The traps of one run appear; their shared counter tells the presentation which.
struct show_trap_run_so final : recorded_t {
    explicit show_trap_run_so(std::shared_ptr<int> run) : counter(std::move(run)) {}
    [[nodiscard]] std::string_view name() const override { return "discard_object_t<4>"; }

    std::shared_ptr<int> counter;
};

} // namespace velmora::battle::act
