/*
 * Routes one think to the routine that fits the unit's dynamic type, decides what a unit notices,
 * and lends those senses to the npc skill use through its hooks. The hooks stay empty until
 * connect_think_rules has run, so that call has to come before the first skill use that depends on
 * them.
 */
#include "battle/ai/think.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/think_kinds.h"
#include "battle/logic/steps.h"
#include "battle/resolve/hooks.h"
#include "battle/system/event_serial.h"
#include "battle/unit/kinds.h"
#include "data/config.h"

#include <algorithm>

namespace velmora::battle::ai {
namespace {

constexpr std::int32_t blinding_passive = 29;
constexpr std::int32_t sight_margin_config = 96;
constexpr std::int32_t default_sight_margin = 2;

} // namespace

std::uint64_t& step_serial() {
    return event_serial();
}

sight_t sight_of(const unit::unit_t& unit) {
    if (unit.has_passive(blinding_passive)) {
        return {0, true};
    }
    return {config_int_or(sight_margin_config, default_sight_margin), false};
}

bool notices(const npc_floor_t& floor, const unit::unit_t& thinker, const unit::unit_t& other, std::int32_t room,
             const sight_t& sight) {
    // The test against -1 matters: two units outside all rooms both read -1 and would otherwise
    // count as sharing a room.
    if (!sight.blind && room != -1 && floor.room_of(other.position()) == room) {
        return true;
    }
    return logic::rect_overlaps(logic::widened(thinker.rect, sight.margin), other.rect);
}

void connect_think_rules() {
    auto& hooks = skill_use_hooks();
    hooks.sight = [](const unit::unit_t& unit) { return sight_of(unit); };
    // The chain is worked out again at each call, so units that join or leave are picked up.
    hooks.tracked_units = [](const unit::unit_t& unit) {
        return companions_in_order(logic::use_hooks().battle_units(unit));
    };
    hooks.has_living_companion = [](const unit::unit_t& unit) {
        return std::ranges::any_of(companions_in_order(logic::use_hooks().battle_units(unit)),
                                   [](const unit_ptr_t& member) { return member->hp() >= 1.0; });
    };
}

std::int32_t think_npc(npc_floor_t& floor, unit::unit_t& unit, const think_args_t& args) {
    // Counted before the check for orders, so a think without a list still advances the serial.
    ++step_serial();
    if (!args.orders) {
        return think_result::nothing;
    }
    if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&unit)) {
        const std::int32_t result = think_enemy(floor, *enemy, args);
        // The side-step and back-step memories age only when the enemy moved or used a skill; an
        // idle think leaves them as they were.
        if (result != think_result::nothing) {
            auto& ai = logic::ai_of(unit);
            logic::age(ai.side_step);
            logic::age(ai.back_step);
        }
        return result;
    }
    if (auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit)) {
        return think_valet(floor, *valet, args);
    }
    if (auto* bogey = dynamic_cast<unit::bogey_unit_t*>(&unit)) {
        return think_bogey(floor, *bogey, args);
    }
    return think_result::nothing;
}

} // namespace velmora::battle::ai
