#pragma once

#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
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

/// The records that the movement, floor-state, item and trap kinds put in a use's presentation order beside the
/// suborders of the act headers above. Like the other records they only say what the performance is to show.
namespace velmora::battle::act {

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

/// A new floor object appears: the zone that a use laid.
struct show_new_object_so final : recorded_t {
    explicit show_new_object_so(std::shared_ptr<unit::lower_t> made) : object(std::move(made)) {}
    [[nodiscard]] std::string_view name() const override { return "discard_object_t<3>"; }

    std::shared_ptr<unit::lower_t> object;
};

} // namespace velmora::battle::act
