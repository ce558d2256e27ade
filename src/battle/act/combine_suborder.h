#pragma once

#include "battle/act/suborder.h"
#include "data/game_id.h"

#include <cstdint>
#include <memory>

namespace velmora::battle::act {

/// One unit jumping into its partner during an action: it plays "COMBINE", turns, travels onto a point of the
/// partner's body and, at the contact, lets go of the hold that the rules gave it. Then both leave the stage, or, with
/// a separation, both stand on the cells it names and take the damage pose.
class combine_t final : public suborder_t {
public:
    /// Where the two stand when they did not become one.
    struct separation_t {
        std::int32_t unit_x = 0;
        std::int32_t unit_y = 0;
        std::int32_t unit_direction = 0;
        std::int32_t partner_x = 0;
        std::int32_t partner_y = 0;
        std::int32_t partner_direction = 0;
    };

    void execute(Interface::interface_t& facade, action_t& action, timing_t& timing) override;

    gameid::UNIT_ID unit = 0;
    /// Passed to the jump, which does not use it.
    std::int32_t unit_value = 0;
    /// From the unit's cells to the partner's, 0 to 7.
    std::int32_t toward_partner = 0;
    std::int32_t partner_facing = 0;
    gameid::UNIT_ID partner = 0;
    std::int32_t partner_value = 0;
    /// The locator on the partner's body that the unit travels onto.
    std::int32_t partner_locator = 0;
    /// Owned by the rules; dropped at the contact.
    std::shared_ptr<const void> hold;
    std::unique_ptr<separation_t> separation;
};

} // namespace velmora::battle::act
