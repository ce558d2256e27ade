/*
 * Fills the defeat hooks with answers read from the battle that is current when a hook is called,
 * not when it is connected. Connecting therefore needs no battle, and without one the floor hooks
 * answer null, zero or an empty list.
 */
#include "battle/system/wiring_defeats.h"

#include "battle/ai/defeat_rules.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/floor.h"

namespace velmora::battle {
namespace {

// Floor objects that are not units fail the cast and are left out. The pointers own nothing, so a
// caller must not keep them beyond the units' lives.
std::vector<unit::unit_t*> floor_units() {
    std::vector<unit::unit_t*> units;
    if (const system_t* system = system_t::current()) {
        for (const auto& [id, object] : system->units()) {
            if (auto* unit = dynamic_cast<unit::unit_t*>(object.get())) {
                units.push_back(unit);
            }
        }
    }
    return units;
}

// Hit points are fractional: a companion at 0.5 is left out, one at 1.0 counts.
std::vector<unit::unit_t*> living_companions() {
    std::vector<unit::unit_t*> companions;
    if (const system_t* system = system_t::current()) {
        system->for_each_valet([&](unit::valet_unit_t& valet) {
            if (valet.hp() >= 1.0) {
                companions.push_back(&valet);
            }
        });
    }
    return companions;
}

/// The cell under the middle of the player's square, or of the fallen unit's when there is no player.
math::point_t player_centre_cell(const unit::unit_t& fallback) {
    const system_t* system = system_t::current();
    const auto player = system != nullptr ? system->player() : nullptr;
    const math::rect_t& area = player ? player->rect : fallback.rect;
    // Integer halves round down: a side from 4 to 7 gives 5, and one from 4 to 6 also gives 5.
    return {area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2};
}

// A unit that is no enemy, or carries nothing, yields an empty list.
std::vector<data::item_record_t> take_carried_items(unit::unit_t& unit) {
    auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&unit);
    if (enemy == nullptr || enemy->record_view().carried.empty()) {
        return {};
    }
    const auto& carried = enemy->record_view().carried;
    // Copied before `drop_carried` runs, so the result does not depend on what that call leaves in
    // the record.
    std::vector<data::item_record_t> taken(carried.begin(), carried.end());
    enemy->drop_carried();
    return taken;
}

void connect_floor(ai::defeat_hooks_t& hooks) {
    hooks.difficulty = []() -> const info::difficultyinf_t* {
        const system_t* system = system_t::current();
        return system != nullptr ? system->difficulty() : nullptr;
    };
    hooks.floor_number = [] {
        const system_t* system = system_t::current();
        return system != nullptr ? info::floor_word::number(system->floor_context.state_word) : 0;
    };
    // The stage of the floor's record: the special stages change what a defeat is worth.
    hooks.floor_id = [] {
        const system_t* system = system_t::current();
        const info::floorinf_t* record = system != nullptr ? system->current_floorinf() : nullptr;
        return record != nullptr ? record->stage_id : 0;
    };
    hooks.floor_mode = [] {
        const system_t* system = system_t::current();
        return system != nullptr ? system->floor_context.kind() : 0;
    };
    hooks.units = floor_units;
    hooks.companions = living_companions;
    hooks.player_centre_cell = player_centre_cell;
}

// `drop_carried_items` of the floor items' wiring takes its items through this hook too.
void connect_fallen(ai::defeat_hooks_t& hooks) {
    hooks.take_gold = [](unit::unit_t& unit) {
        auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&unit);
        return enemy != nullptr ? enemy->take_all_carried_amount() : 0;
    };
    hooks.take_carried_items = take_carried_items;
}

} // namespace

// `connect_floor_items` sets other fields of the same hooks object, so the two may run in either
// order.
void connect_defeat_rules() {
    ai::defeat_hooks_t& hooks = ai::defeat_hooks();
    connect_floor(hooks);
    connect_fallen(hooks);
}

} // namespace velmora::battle
