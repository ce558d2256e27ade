#include "battle/ai/defeat_rules.h"
#include "battle/system/rewards.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds_rest.h"
#include "foundation/util/grid.h"
#include "store/rules/chances.h"
#include "store/state/tables.h"

namespace velmora::battle {
namespace {

/// A defeat by the party may leave a kotodama: the family's word that the scenario has opened, as an event on the
/// player's cell for the scripts.
void connect_kotodama(ai::defeat_hooks_t& hooks) {
    hooks.race_defeat_event = [](gameid::RACE_ID race, bool special) {
        system_t* system = system_t::current();
        return system != nullptr ? kotodama_drop(*system, race, special) : 0;
    };
    hooks.add_defeat_event = [](std::int32_t kotodama, math::point_t cell) {
        data::dung2_record().kotodama_events.push_back({kotodama, grid_cell_index(cell)});
    };
}

/// Otherwise it may leave souls: the youkon kind by the reward floor's odds, and as many souls on the player's cell as
/// the reward floor gives that kind.
void connect_youkon(ai::defeat_hooks_t& hooks) {
    hooks.defeat_mark_kind = [](bool special, std::int32_t mode) {
        system_t* system = system_t::current();
        return system != nullptr ? youkon_drop_kind(*system, special, mode != 0) : 0;
    };
    hooks.defeat_mark_slot = [](std::int32_t kind) {
        system_t* system = system_t::current();
        return system != nullptr ? reward_floor_value(*system, kind) : 0;
    };
    hooks.store_defeat_mark = [](std::int32_t souls, math::point_t cell) {
        auto& events = data::dung2_record().youkon_events;
        events.insert(events.end(), static_cast<std::size_t>(std::max(souls, 0)), grid_cell_index(cell));
    };
}

/// The record points of a companion's race: the record kind by the growth floor's odds, counted from that floor.
void connect_record_points(ai::defeat_hooks_t& hooks) {
    hooks.race_point_roll = [](gameid::RACE_ID race, const unit::unit_t& defeated, std::int32_t mode) {
        system_t* system = system_t::current();
        return system != nullptr ? record_drop_kind(*system, race, &defeated, mode != 0) : 0;
    };
    hooks.race_point_record = []() -> const info::floorinf_t* {
        system_t* system = system_t::current();
        const auto& floors = reward_hooks().offset_floors;
        return system != nullptr && floors ? floors(*system).growth : nullptr;
    };
}

} // namespace

void connect_kinds_rest_defeats() {
    ai::defeat_hooks_t& hooks = ai::defeat_hooks();
    connect_kotodama(hooks);
    connect_youkon(hooks);
    connect_record_points(hooks);
    // The token of a special unit comes from btConfig's second item list, on the engine that rolled for it.
    hooks.token_item = [] {
        return data::pick_config_weighted(true, data::dungeon_word(data::dungeon_word_t::general));
    };
}

} // namespace velmora::battle
