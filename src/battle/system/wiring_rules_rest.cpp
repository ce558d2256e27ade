/*
 * Answers questions of the unit, turn and npc rules that need the running battle: immunity, turn
 * allowance, damage rolls, reach, chase target and acting unit. `connect_rules_rest` ties the
 * answers to their hooks. Most of them fall back to a neutral result, such as false, 0 or null,
 * when the battle, its floor or a record is absent.
 */
#include "battle/system/wiring_rules_rest.h"

#include "battle/ai/battle_floor.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/attack.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/reaction.h"
#include "battle/resolve/targets.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/skill.h"

#include <algorithm>
#include <map>

namespace velmora::battle {
namespace {

/// The kind of skill that deals damage.
constexpr std::int32_t damage_kind = 2;
/// Bit 10 of the difficulty's rule word: the player is immune to the condition that the floor's rules name.
constexpr std::size_t immunity_byte = 1;
// Bit 10 lies in byte 1, which holds bits 8 to 15, as that byte's bit 2: 1 << 2 = 0x04.
constexpr std::uint8_t immunity_bit = 0x04;

// The unit must already be owned by a shared pointer, or `shared_from_this` throws; the result
// shares that ownership.
std::shared_ptr<unit::unit_t> shared_unit(unit::unit_t& unit) {
    return std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
}

bool rule_immunity(const system_t* system) {
    const info::difficultyinf_t* record = system != nullptr ? system->difficulty() : nullptr;
    return record != nullptr && (record->flags.bytes[immunity_byte] & immunity_bit) != 0;
}

/// The floor's default turn allowance lives in the floor's setting record, which the effect kinds keep.
std::int32_t floor_turn_allowance() {
    // An unset service counts as an allowance of 0.
    const auto& allowance = kinds::kind_services().floor_turn_allowance;
    return allowance ? allowance() : 0;
}

bool floor_objects_hurt_in(const math::rect_t& area) {
    system_t* system = system_t::current();
    return system != nullptr && system->floor() && rect_has_special_object(*system, area);
}

/// A companion chases the unit ahead of it in the party chain: a living one, or the player.
std::shared_ptr<unit::unit_t> chase_target(unit::unit_t& companion) {
    const system_t* system = companion.main();
    return system != nullptr ? system->previous_member(companion, true, true, false) : nullptr;
}

/// The floor run's acting unit is the last actor that skill resolution recorded.
std::shared_ptr<unit::unit_t> acting_unit(system_t& system) {
    const std::shared_ptr<main_t> run = system.run();
    // The last actor is held weakly, so the answer is null once that unit is gone, as it is
    // without a run.
    return run ? run->resolution().last_actor.lock() : nullptr;
}

void connect_unit_rules() {
    unit::unit_hooks_t& hooks = unit::unit_hooks();
    hooks.floor_rule_immunity = rule_immunity;
    hooks.floor_turn_allowance = [](system_t*) { return floor_turn_allowance(); };
}

void connect_turn_rules() {
    turn::turn_hooks_t& hooks = turn::turn_hooks();
    hooks.damage_roll = turn_damage_roll;
    hooks.area_damage_test = floor_objects_hurt_in;
    hooks.reaches_area = unit_reaches_area;
    hooks.chase_target = chase_target;
    ai::think_hooks().acting_unit = acting_unit;
    // When an alert ends the enemies forget the cells where they last went.
    turn::npc_phase_services().forget_entries = [](unit::unit_t& enemy) { logic::controller_of(enemy).cells.clear(); };
}

} // namespace

// An empty result means that no damage was rolled: the skill is unknown, is not of the damage
// kind, or missed. Callers must keep that apart from a roll that yields 0.
std::optional<double> turn_damage_roll(unit::unit_t& source, unit::unit_t& target, std::int32_t skill,
                                       const unit::lower_t* object) {
    const info::skillinf_t* line = info::skillinf_lookup(skill);
    if (line == nullptr || line->id != skill || line->kind != damage_kind) {
        return std::nullopt;
    }
    // `use` and the roll request hold plain pointers to these snapshots, so both must stay alive
    // until `roll_damage` returns.
    logic::unit_snapshot_t attacker(shared_unit(source));
    logic::unit_snapshot_t defender(shared_unit(target));
    logic::strike_use_t use;
    use.skill = line;
    use.user = &attacker;
    use.trap_source = object != nullptr ? object->record() : nullptr;
    // The memo starts empty for each call, so no hit result carries over from an earlier roll.
    std::map<gameid::UNIT_ID, std::int32_t> memo;
    if (logic::hit_roll_misses(*line, defender, use, memo)) {
        return std::nullopt;
    }
    // Passives are read from the source unit itself, even when an object supplies the trap record.
    logic::passive_source_t passives(&source);
    const logic::roll_request_t request{.attacker = &attacker,
                                        .source = &passives,
                                        .defender = &defender,
                                        .defender_hp = target.hp(),
                                        .line = line,
                                        .trap_source = use.trap_source};
    return logic::roll_damage(request).damage;
}

bool unit_reaches_area(unit::unit_t& unit, const math::rect_t& area) {
    system_t* system = unit.main();
    if (system == nullptr || !system->floor()) {
        return false;
    }
    ai::battle_npc_floor_t floor(*system);
    const logic::battle_scene_t& scene = floor.scene();
    const auto bodies = scene.units();
    // A unit with no body in the scene reaches nothing.
    const auto self = std::ranges::find_if(bodies, [&](const logic::body_t& body) { return body.id == unit.id(); });
    if (self == bodies.end()) {
        return false;
    }
    // Unlike the range outline, this takes the unit's range without passing a facing. The cells
    // are sorted before the rectangle test receives them; keep that order.
    logic::cell_list_t cells = logic::range_cells_of(*self, scene.floor());
    logic::sort_cells(cells);
    return logic::rect_meets_cells(scene.floor(), *self, area, true, cells);
}

void connect_rules_rest() {
    connect_unit_rules();
    connect_turn_rules();
    connect_step_assistance();
    connect_use_rules_rest();
}

} // namespace velmora::battle
