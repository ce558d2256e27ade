#pragma once

/// The suborders that the movement, floor-state, item, trap and combine kinds put in a use's presentation order.
#include "battle/act/actor_suborders.h"
#include "battle/act/combine_suborder.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"

#include <memory>
#include <string_view>

namespace velmora::battle::unit {
class lower_t;
}

namespace velmora::battle::act {

/// A new floor object appears: the zone that a use laid.
struct show_new_object_so final : recorded_t {
    explicit show_new_object_so(std::shared_ptr<unit::lower_t> made) : object(std::move(made)) {}
    [[nodiscard]] std::string_view name() const override { return "discard_object_t<3>"; }

    std::shared_ptr<unit::lower_t> object;
};

} // namespace velmora::battle::act
