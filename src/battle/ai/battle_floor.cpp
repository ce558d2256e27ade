/*
 * Gives npc decisions their view of the floor and carries out what they decide.
 * stratum_npc_floor_t works from a floor and a list of units, and answers with empty results when
 * there is no floor; battle_npc_floor_t feeds it from the running system and adds floor objects,
 * turn state and marks. Units, companion chain and object cells are gathered once at construction,
 * while the scene is built on first use and refreshed at each later request. think_npc makes a new
 * view for each decision, and think_in_phase packs a phase's arguments for it.
 */
#include "battle/ai/battle_floor.h"

#include "battle/act/stage_orders.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/skill_use.h"
#include "battle/ai/think.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/treatment.h"
#include "battle/resolve/warp.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/system/system_scene.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle::ai {
namespace {

/// The special floor objects: known traps, which npcs keep off, and the stops that companions do not circle onto.
constexpr std::int32_t special_kinds[] = {1015, 1016};
constexpr std::int32_t unstopping_kind = 1014;
constexpr std::uint32_t second_enemy_kind = 1u << 9;

/// A floor without cells, for a battle that has none yet.
const logic::plain_floor_t& no_floor() {
    // Static because callers get a reference that has to outlive the call.
    static const logic::plain_floor_t floor(0, 0);
    return floor;
}

std::vector<unit_ptr_t> units_of(const system_t& system) {
    std::vector<unit_ptr_t> units;
    for (const auto& [id, object] : system.units()) {
        // Objects that are not units fail the cast and are left out; the rest keep the system's
        // order.
        if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
            units.push_back(std::move(unit));
        }
    }
    return units;
}

} // namespace

std::vector<unit_ptr_t> companion_chain_of(const system_t& system) {
    return companions_in_order(units_of(system));
}

think_hooks_t& think_hooks() {
    // A single set of hooks serves the whole program, created at the first call, so what is
    // installed here applies to every battle.
    static think_hooks_t hooks;
    return hooks;
}

stratum_npc_floor_t::stratum_npc_floor_t(const stratum::stratum_t* floor, std::vector<unit_ptr_t> units)
    : floor_(floor), units_(std::move(units)) {
    if (floor_) {
        grid_ = std::make_unique<logic::stratum_floor_t>(*floor_);
    }
    // Loops over the member because the parameter has been moved from. The list must hold no null
    // pointers. The first player-type unit becomes the player, and companions join the chain in
    // list order.
    for (const auto& unit : units_) {
        if ((unit->type & unit::type_bit::player) != 0 && !player_) {
            player_ = unit;
        } else if ((unit->type & unit::type_bit::field_companion) != 0) {
            chain_.push_back(unit);
        }
    }
}

// Defined here so that the types held by unique_ptr need to be complete only in this file.
stratum_npc_floor_t::~stratum_npc_floor_t() = default;

const logic::floor_grid_t& stratum_npc_floor_t::grid() const {
    if (grid_) {
        return *grid_;
    }
    return no_floor();
}

std::int32_t stratum_npc_floor_t::room_of(cell_t cell) const {
    // -1 stands for no room when there is no floor.
    return floor_ ? floor_->floor_cell_index(cell) : -1;
}

cell_rect_t stratum_npc_floor_t::room_bounds(std::int32_t room) const {
    return floor_ ? floor_->room_bounds(room) : cell_rect_t{};
}

std::span<const grid_no_t> stratum_npc_floor_t::room_cells(std::int32_t room) const {
    if (!floor_) {
        return {};
    }
    return floor_->room_exits(room);
}

std::vector<grid_no_t> stratum_npc_floor_t::route(grid_no_t from, grid_no_t to) const {
    return floor_ ? floor_->route(from, to, {}) : std::vector<grid_no_t>{};
}

logic::battle_scene_t& stratum_npc_floor_t::scene() {
    if (!scene_) {
        scene_ = std::make_unique<logic::unit_scene_t>(grid(), units_);
    } else {
        // Later calls refresh the same scene, so references handed out earlier stay valid but see
        // the renewed state.
        scene_->refresh();
    }
    return *scene_;
}

bool stratum_npc_floor_t::out_of_play(const unit::unit_t& unit) const {
    return logic::use_hooks().is_active_unit(unit);
}

void stratum_npc_floor_t::show_step(act::order_list_t& orders, const step_shown_t& step) {
    // A hook that returns no order leaves the step unshown, and no null entry gets into the list.
    if (auto order = think_hooks().step_order(step)) {
        orders.push_back(std::move(order));
    }
}

void stratum_npc_floor_t::show_log(act::order_list_t& orders, gameid::UNIT_ID owner, std::u16string text) {
    // The line waits for its owner's actor, so that it follows what the owner is shown doing.
    auto line = std::make_shared<act::log_t>(step_serial(), std::move(text));
    line->target = owner;
    orders.push_back(std::move(line));
}

std::int32_t stratum_npc_floor_t::use_skill(const think_use_t& use) {
    // The context lasts for the whole use, so that the skill choice and the use see units out of play alike.
    std::shared_ptr<logic::treatment_t> treatment;
    if (use.treatment == think_treatment_t::path) {
        // Held in a local until the function returns, which is what keeps the context in force
        // during npc_use_skill below.
        treatment = logic::treatment_path();
    } else if (use.treatment == think_treatment_t::own_cells && use.unit) {
        treatment = logic::treatment_path_of(logic::ai_of(*use.unit).aux_cells);
    }
    if (!use.unit || !use.orders) {
        return 0;
    }
    logic::warpable_t warp;
    // Both the owner and the warper are needed; with just one of them the use goes ahead with an
    // empty warp.
    if (use.warp.owner && use.warp.warper) {
        warp = logic::warpable_t(use.warp.owner, use.warp.warper, grid().width());
    }
    skill_use_call_t call;
    // A player that is not a player_unit_t becomes null here, as if none had been given.
    call.player = std::dynamic_pointer_cast<unit::player_unit_t>(use.player);
    call.mode = use.mode;
    call.in_place = use.in_place;
    if (auto* holder = use.relocation) {
        // The lambda keeps a plain pointer, so the holder has to live until npc_use_skill has
        // returned.
        call.release_relocation = [holder] { release_relocation(*holder); };
    }
    call.minimum_count = use.minimum_count;
    call.options = {use.options.direction, use.options.same_turn, use.options.second, use.options.third};
    // Stands in when the caller passes no step action, since the callee takes a reference.
    // Whatever is written to it is dropped on return.
    std::weak_ptr<act::action_t> none;
    return npc_use_skill(*use.orders, use.step_action ? *use.step_action : none, *use.unit, warp, call);
}

void stratum_npc_floor_t::apply_condition(unit::unit_t& unit, gameid::CONDITION_ID id) {
    think_hooks().apply_condition(unit, id);
}

// The base keeps a plain pointer to the floor, so the system must hold on to that floor for as
// long as this view exists.
battle_npc_floor_t::battle_npc_floor_t(system_t& system)
    : stratum_npc_floor_t(system.floor().get(), units_of(system)), system_(system) {
    // Replaces the chain that the base built in plain list order.
    set_chain(companions_in_order(units()));
    // Comes after the base is built because it turns positions into cell numbers through grid().
    collect_objects();
}

battle_npc_floor_t::~battle_npc_floor_t() = default;

logic::battle_scene_t& battle_npc_floor_t::scene() {
    // A system without a floor falls back to the base's scene over the empty grid, as
    // system_scene_t needs a real floor.
    if (!system_.floor()) {
        return stratum_npc_floor_t::scene();
    }
    if (!scene_) {
        scene_ = std::make_unique<system_scene_t>(system_, *system_.floor(), units());
    } else {
        scene_->refresh();
    }
    return *scene_;
}

void battle_npc_floor_t::collect_objects() {
    const auto& floor = grid();
    for (const auto& entry : system_.floor_objects()) {
        if (!entry.object || !entry.object->record()) {
            continue;
        }
        const std::int32_t kind = entry.object->record()->race_kind;
        const grid_no_t cell = floor.grid_no(entry.object->position());
        // An object of kind 1015 that is not hidden goes into both lists, and one of kind 1014
        // into neither. The hidden flag counts only for the stoppers.
        if (std::ranges::find(special_kinds, kind) != std::end(special_kinds)) {
            traps_.push_back(cell);
        }
        const bool hidden = entry.object->record()->has(info::unit_flag_t::hidden_until_triggered);
        if (kind != unstopping_kind && !hidden) {
            stoppers_.push_back(entry.object->position());
        }
    }
    // std::unique removes only neighbouring duplicates, hence the sort: cells 7, 3, 7 become 3, 7.
    std::ranges::sort(traps_);
    traps_.erase(std::unique(traps_.begin(), traps_.end()), traps_.end());
    specials_ = traps_;
}

std::span<const grid_no_t> battle_npc_floor_t::known_trap_cells() const {
    return traps_;
}

std::span<const grid_no_t> battle_npc_floor_t::special_object_cells() const {
    return specials_;
}

bool battle_npc_floor_t::stopping_object_in(const cell_rect_t& rect) const {
    return std::ranges::any_of(stoppers_, [&rect](cell_t cell) { return rect.contains(cell); });
}

unit_ptr_t battle_npc_floor_t::acting_unit() const {
    return think_hooks().acting_unit(system_);
}

std::int32_t battle_npc_floor_t::turn_counter() const {
    return system_.turn().turn_number;
}

bool battle_npc_floor_t::step_guarded() const {
    return current_run_auto_moving();
}

bool battle_npc_floor_t::alerted() const {
    return system_.global_state().alert.has_value();
}

std::int32_t battle_npc_floor_t::sacrifice_mark() const {
    return think_hooks().sacrifice_mark(system_);
}

bool battle_npc_floor_t::flagged_foe_alive() const {
    for (const auto& [id, object] : system_.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        // Reads the system's units directly rather than the list taken at construction. A unit
        // with 0.5 hit points counts as defeated, the same limit of 1 that award_experience sets
        // for the player.
        if (unit && (unit->type & second_enemy_kind) != 0 && unit->hp() >= 1.0) {
            return true;
        }
    }
    return false;
}

std::int32_t battle_npc_floor_t::floor_kind() const {
    return think_hooks().floor_kind(system_);
}

think_marks_t battle_npc_floor_t::marks() const {
    // The record is fetched only once it is known to exist; without it all marks keep their
    // defaults.
    if (!data::has_dung2_record()) {
        return {};
    }
    const auto& record = data::dung2_record();
    return {record.party_mark.set, record.party_mark.count, record.valet_mark_count};
}

bool battle_npc_floor_t::has_valet_mark(std::int32_t record_id) const {
    return data::has_dung2_record() && data::dung2_record().valet_marks.contains(record_id);
}

std::int32_t battle_npc_floor_t::strike(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action,
                                        unit::unit_t& unit, const info::skillinf_t& skill, std::int32_t mode) {
    // Resolves the skill directly, without going through npc_use_skill as use_skill does. Only
    // mode 2 switches on the user record mode.
    logic::level_result_ctx_t request(&skill, 0, nullptr, 0);
    logic::resolve_options_t options;
    options.forced = skill.has(info::skill_flag_t::forced) ? 1 : 0;
    options.user_record_mode = mode == 2 ? 1 : 0;
    options.control = 3;
    return logic::resolve_skill(orders, step_action, unit, request, options);
}

std::int32_t think_npc(system_t& system, unit::unit_t& unit, const think_args_t& args) {
    // Lives for this one decision, so floor objects are read anew at each call and nothing may
    // keep a reference to the view afterwards.
    battle_npc_floor_t floor(system);
    return think_npc(floor, unit, args);
}

std::int32_t think_in_phase(act::order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit,
                            std::int32_t action_number, unit::unit_t* phase_unit, std::int32_t pass,
                            std::int32_t act_allowed, std::int32_t may_move, bool lead_flag) {
    // A unit that belongs to no system has no floor to think about, so the result is nothing and
    // the orders stay untouched.
    if (!unit || !unit->main()) {
        return think_result::nothing;
    }
    // Starts empty at each call and lives on this stack frame; args only points to it, so it must
    // not be kept past think_npc.
    std::weak_ptr<act::action_t> step_action;
    think_args_t args;
    args.orders = &orders;
    args.step_action = &step_action;
    args.mode = action_number;
    if (phase_unit) {
        // shared_from_this requires that the phase unit is already owned by a shared_ptr;
        // otherwise it throws std::bad_weak_ptr.
        args.player = std::static_pointer_cast<unit::unit_t>(phase_unit->shared_from_this());
    }
    // The number is cast without a range check, so the caller has to pass a value that
    // think_pass_t defines.
    args.pass = static_cast<think_pass_t>(pass);
    args.act_allowed = act_allowed != 0;
    args.may_move = may_move != 0;
    args.lead_flag = lead_flag;
    return think_npc(*unit->main(), *unit, args);
}

} // namespace velmora::battle::ai
