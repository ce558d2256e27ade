/*
 * Brings a player and the companions into a floor's opening, and hands these steps to the set-up
 * code as hooks. Once connect_opening_links has filled the hook table, the set-up reaches
 * place_companion, introduce_player and apply_entry_state through it. Each works on the battle
 * system passed in and shows its result by pushing onto a driver, either one given by the caller
 * or one of the facade's. Two values are used up on the way, the pending level-up and the script
 * value of the floor's entry effect, so that each acts once per setting.
 */
#include "battle/system/opening_links.h"
#include "battle/system/battle_setup.h"

#include "battle/kinds/kind_services.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/strike.h"
#include "battle/system/floor_makers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/condition.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/interface.h"
#include "store/state/script_values.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmora::battle {

namespace {

/// The set-up's own mode for an actor: the companions' HUD entries come with it.
constexpr std::int32_t setup_mode = 0;
constexpr std::int32_t direction_count = 8;
// Directions count in eighths of a full turn, so two steps make the quarter: a facing of 7 becomes
// (7 + 2) % 8 = 1.
constexpr std::int32_t quarter_turn = 2;

constexpr double level_up_delay = 0.25;
constexpr const char* level_up_sound = "sc299";

/// The low half of the floor's state word: the floor number that the cockpit shows.
std::int32_t floor_number_shown() {
    // The mask drops the high half, and going through unsigned keeps the sign of a negative state
    // word out of the result: 0x00030005 gives 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(data::ivalue_at(data::ivalue::floor_state)) & 0xFFFFu);
}

constexpr std::int32_t floor_entry_used = -1;
constexpr std::int32_t condition_line_kind = 4;

/// The column of a condition line's durations for a unit: 2 for a key enemy, 1 for any other pending unit, else 0.
std::size_t duration_variant(const unit::unit_t& unit) {
    constexpr std::uint8_t key_enemy = 1u << 1;
    const std::uint8_t flags = pending_flags(unit);
    // The key bit is tested first because it may stand beside others: flags of 3 give column 2,
    // flags of 1 give column 1.
    return (flags & key_enemy) != 0 ? 2 : flags != 0 ? 1 : 0;
}

/// Gives the unit the conditions of the entry skill's condition lines that take it; true when one landed.
bool give_floor_entry_conditions(unit::unit_t& unit) {
    const info::skillinf_t* skill = info::skillinf_lookup(floor_entry_skill);
    if (skill == nullptr) {
        return false;
    }
    bool landed = false;
    for (const info::skillinf_t* line : logic::skill_lines(*skill)) {
        if (line->kind != condition_line_kind ||
            !info::flags_compatible(line->targets, static_cast<std::uint16_t>(unit.type & 0xffffu))) {
            continue;
        }
        const logic::condition_line_t words = logic::condition_line_t::of(*line);
        if (const info::conditioninf_t* record = info::find_conditioninf(words.condition)) {
            // The call stands to the right of |=, so every matching line is given even after one
            // has landed; a || would stop at the first success.
            landed |=
                logic::give_condition(unit, unit, *record, words.power, words.durations[duration_variant(unit)], 0)
                    .landed;
        }
    }
    return landed;
}

} // namespace

bool apply_entry_state(system_t& system, unit::player_unit_t& player, driver::has_push_t& driver,
                       bool apply_floor_effect) {
    // An empty passive holder skips the refresh. The refresh runs before the entry conditions are
    // given, so those come on top of the state worked out again.
    bool changed = !player.passive_holder().empty() && player.refresh_entry_state();
    if (apply_floor_effect && data::ivalue_at(data::ivalue::floor_entry_effect) > 0) {
        // Marked as used before the conditions are given, and whether or not one lands. As -1
        // fails the test above, a second call gives nothing until the script value is set positive
        // again.
        data::set_ivalue(data::ivalue::floor_entry_effect, floor_entry_used);
        changed |= give_floor_entry_conditions(player);
    }
    if (changed) {
        // Pushed on the driver passed in, so the caller decides where in its sequence the refresh
        // stands.
        static_cast<void>(driver.push(
            system.facade().update_tp(player.id(), unit::player_tp_capped(), unit::player_tp_cap(), false)));
    }
    return changed;
}

void introduce_player(system_t& system, unit::player_unit_t& player) {
    const std::int32_t level = player.level();
    // The flag is read and cleared before anything is pushed, so a later call shows the true level
    // and plays no second level-up.
    const bool level_up = system.levelup_pending;
    system.levelup_pending = false;
    // With a level-up to 8 pending, the panel is made with 7, and the update pushed below brings
    // it to 8.
    const std::int32_t shown = level_up ? level - 1 : level;

    const auto& cockpit = scene_hooks().cockpit;
    // A missing hook or a null cockpit leaves out the panel alone; the level-up and the figures
    // are still pushed.
    if (Interface::cockpit_t* const hud = cockpit ? cockpit(system) : nullptr) {
        hud->make_drawers(portrait_actor_of(player), shown,
                          {player.hp(), unit::player_mp_capped(), unit::player_tp_capped()},
                          {player.max_hp(), unit::player_max_mp(), unit::player_tp_cap()}, floor_number_shown());
    }

    Interface::interface_t& facade = system.facade();
    if (level_up) {
        // Each push is made on what the one before returned, which chains the new level behind the
        // wait and the sound behind the new level.
        static_cast<void>(facade.driver()
                              ->push(facade.wait_time(level_up_delay))
                              ->push(facade.update_player_lv(level))
                              ->push(facade.sound(level_up_sound, 1.0F)));
    }
    push_player_figures(system, *facade.front_driver());
}

std::shared_ptr<unit::unit_t> place_companion(system_t& system, gameid::RACE_ID kind, std::int32_t status_value,
                                              math::point_t anchor, bool keep_state) {
    const system_t::stand_in_t stand_in = system.stand_in_for_kind(kind);
    // Without a record there is nothing to build from, and without a player there is no facing to
    // turn from.
    if (stand_in.record == nullptr || !stand_in.player) {
        return nullptr;
    }
    const info::unitinf_t& record = *stand_in.record;
    const std::int32_t facing = stand_in.player->dir;
    // A facing outside 0 to 7 gives -1 in place of a turned direction.
    const std::int32_t direction =
        facing >= 0 && facing < direction_count ? (facing + quarter_turn) % direction_count : -1;

    const logic::placement_query_t query{.mode = 1, .size = std::max(record.size, 1), .data = &record};
    const logic::cell_result_t cell = logic::find_free_cell_around(
        {anchor.x, anchor.y}, direction, query, [&record](const logic::placement_query_t&, logic::cell_t at) {
            // With no hook installed every cell is refused, so the search finds nothing and no
            // companion is placed.
            const auto& can_place = kinds::kind_services().can_place_race;
            return can_place && can_place(record, at.x, at.y);
        });
    if (!cell.found) {
        return nullptr;
    }

    unit::unit_params_t params =
        unit::unit_params_t::make(&system, system.unit_serial(), &record, {cell.x, cell.y}, direction,
                                  unit::type_bit::field_companion, system.seeds, nullptr);
    std::shared_ptr<unit::valet_unit_t> companion =
        unit::make_valet_unit(std::move(params), system.new_valet_key(false), status_value);
    if (!companion) {
        return nullptr;
    }
    // Done before the actor is made, so that the actor is built from a unit whose hit points are
    // already settled.
    if (!keep_state) {
        // The largest value reads as full hit points.
        static_cast<void>(companion->set_hp(std::numeric_limits<double>::max(), false));
    }
    // The null returns all lie above this point, so a companion is enlisted only once its cell and
    // its unit exist.
    system.enlist_valet(companion);
    system.add_unit(companion);
    companion->register_stealth();
    // Without an actor node nothing is pushed, but the companion stays in the battle and is still
    // returned.
    if (Interface::node_ptr node = add_unit_actor(system, *companion, setup_mode)) {
        static_cast<void>(system.facade().front_driver()->push(node));
    }
    return companion;
}

void connect_opening_links() {
    // The hooks are assigned, not added to a list, so a repeated call would set the same three
    // functions again.
    player_setup_hooks().place_companion = place_companion;
    player_setup_hooks().introduce_player = introduce_player;
    player_setup_hooks().finish_player_setup = [](system_t& system, unit::player_unit_t& player,
                                                  const Interface::node_ptr& node, const std::set<gameid::RACE_ID>&) {
        // The companions left behind are forgotten by the caller, which knows them.
        if (node) {
            // The refresh goes onto the set-up's own node when there is one, which ties it to that
            // node, and onto the facade's driver otherwise. The final true lets the floor's entry
            // effect act.
            static_cast<void>(apply_entry_state(system, player, *node, true));
        } else {
            static_cast<void>(apply_entry_state(system, player, *system.facade().driver(), true));
        }
    };
}

} // namespace velmora::battle
