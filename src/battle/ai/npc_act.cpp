/*
 * Turns a skill request into orders through logic::resolve_skill and reports whether the unit
 * moved, acted or did nothing. npc_act_begin and npc_act_scoped first clear the phase marks and
 * then run npc_act, which resolves once, or up to twice on the same request for a skill that
 * strikes twice. The size of the order list before a resolve tells the marking afterwards which
 * order is new. The backwards item use resolves directly, without that clearing or a new step
 * serial. Relocation is separate: a holder object remembers a unit's cell and puts it back when
 * destroyed.
 */
#include "battle/ai/npc_act.h"

#include "battle/act/action.h"
#include "battle/ai/think.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/reaction.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/treatment.h"
#include "battle/unit/kinds.h"
#include "data/tables/skill.h"
#include "store/state/tables.h"

namespace velmora::battle::ai {
namespace {

/// The control bytes of resolution: first and last of an action, and a use that belongs to a repeated pair.
constexpr std::uint8_t single_use = 3;
constexpr std::uint8_t first_of_pair = 5;
constexpr std::uint8_t second_of_pair = 6;

// The only motion that marking accepts, so an order already renamed is not renamed again.
constexpr std::int32_t plain_motion = 0x23000001;

std::int32_t resolve(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                     logic::level_result_ctx_t& request, const npc_act_options_t& options,
                     const std::array<std::uint8_t, 2>* flags, std::uint8_t control) {
    logic::resolve_options_t resolve;
    resolve.confused = options.confused;
    resolve.turn_flags = flags;
    resolve.forced = 1;
    resolve.control = control;
    resolve.move_record = options.move_record;
    return logic::resolve_skill(orders, step_action, unit, request, resolve);
}

/// A new phase: the counts move on, so that each unit can tell what was written since, and the party mark of the last
/// phase is spent. A mark that stayed set would call the companions back to it in every later turn.
void next_phase(data::dung2_record_t& record) {
    ++record.party_mark.count;
    ++record.valet_mark_count;
    record.party_mark.set = false;
}

void clear_phase(unit::unit_t& acting) {
    if (data::has_dung2_record()) {
        next_phase(data::dung2_record());
    }
    if (auto* player = dynamic_cast<unit::player_unit_t*>(&acting)) {
        player->used_ids.clear();
    }
}

} // namespace

void battle_snapshot_reset(unit::unit_t* player) {
    if (data::has_dung2_record()) {
        next_phase(data::dung2_record());
    }
    // A null player is fine here: the cast then yields null and only the record's marks move on.
    if (auto* own = dynamic_cast<unit::player_unit_t*>(player)) {
        own->used_ids.clear();
    }
}

bool mark_repeat_action(act::order_list_t& orders, const unit::unit_t& unit, std::size_t count, bool first) {
    return mark_repeat_action_of(orders, unit.id(), count, first);
}

bool mark_repeat_action_of(act::order_list_t& orders, gameid::UNIT_ID unit, std::size_t count, bool first) {
    // With a count of 4 only a list of 5 passes; at 4 the use added nothing, and at 6 the last
    // order may not be the one that stands for the strike.
    if (orders.size() != count + 1) {
        return false;
    }
    auto* action = dynamic_cast<act::action_t*>(orders.back().get());
    if (!action || action->user.id != unit || action->motion != plain_motion) {
        return false;
    }
    // Bit 0 of the mark and the flag together choose the pair 0x23020000 and 0x23020001; if either
    // is missing, the pair is 0x23020002 and 0x23020003.
    const bool both = (action->mark & 1) != 0 && action->flag;
    action->motion = both ? (first ? 0x23020000 : 0x23020001) : (first ? 0x23020002 : 0x23020003);
    return true;
}

std::int32_t npc_act(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                     logic::level_result_ctx_t& request, const npc_act_options_t& options) {
    request.queue_selector = 1;
    // Raised once per call, so both strikes of a pair share one serial.
    ++step_serial();
    // Held until the function returns, so it spans both strikes.
    std::shared_ptr<logic::treatment_t> treatment;
    if ((unit.type & unit::type_bit::player) != 0 && request.skill) {
        treatment = logic::treatment_path();
    }
    const math::point_t before = unit.position();
    if (auto* floor = logic::use_floor_of(unit)) {
        floor->last_actor.reset();
    }

    std::int32_t result = 0;
    if (request.skill && request.skill->has(info::skill_flag_t::strikes_twice)) {
        const std::size_t first_count = orders.size();
        result = resolve(orders, step_action, unit, request, options, options.turn_flags, first_of_pair);
        if (result != 0) {
            const bool marked = mark_repeat_action(orders, unit, first_count, true);
            // The second strike needs a first that took place, a user with at least 1 hp (0.5 is
            // too little) and a battle still undecided.
            if (unit.hp() >= 1.0 && data::result_table().result == data::result_record_t::undecided) {
                // Computed anew after the first strike; the caller's turn flags serve only the
                // first.
                auto flags = logic::unit_turn_flags(unit, request);
                flags[1] = 0;
                const std::size_t second_count = orders.size();
                const std::int32_t second =
                    resolve(orders, step_action, unit, request, options, &flags, second_of_pair);
                // A second strike that yields 0 leaves the first one's result standing.
                if (second != 0) {
                    result = second;
                }
                // Marked only if the first was, so a second-strike motion never appears without
                // its partner.
                if (marked) {
                    mark_repeat_action(orders, unit, second_count, false);
                }
            }
        }
    } else {
        result = resolve(orders, step_action, unit, request, options, options.turn_flags, single_use);
    }
    // Movement outranks the result: a unit that ended elsewhere gives -1 even when the resolve
    // returned 0.
    if (unit.position() != before) {
        return -1;
    }
    return result != 0 ? 1 : 0;
}

std::int32_t npc_act_begin(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                           logic::level_result_ctx_t& request, const npc_act_options_t& options) {
    clear_phase(unit);
    return npc_act(orders, step_action, unit, request, options);
}

std::int32_t npc_act_scoped(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action, unit::unit_t& unit,
                            std::int32_t trap_object, const info::unitinf_t* trap_source, const info::skillinf_t& skill,
                            std::uint8_t force) {
    logic::level_result_ctx_t request(&skill, 0, nullptr, 0);
    request.trap_object = static_cast<gameid::UNIT_ID>(trap_object);
    request.trap_source = trap_source;
    request.force = force;
    clear_phase(unit);
    return npc_act(orders, step_action, unit, request);
}

item_use_hooks_t& item_use_hooks() {
    static item_use_hooks_t hooks;
    return hooks;
}

bool use_equipped_item_backwards(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action,
                                 unit::unit_t& unit) {
    const auto& hooks = item_use_hooks();
    if (!hooks.equipped_slot || !hooks.use_item || !hooks.item_skill) {
        return false;
    }
    const std::int32_t slot = hooks.equipped_slot(unit);
    if (slot < 0) {
        return false;
    }
    // Directions run from 0 to 7 and half a turn is 4, so 6 becomes 10 % 8 = 2. The unit is turned
    // before use_item, which therefore sees it facing away, and the old direction returns on
    // refusal as well as after the use.
    const std::int32_t facing = unit.dir;
    unit.dir = (facing + 4) % 8;
    if (!hooks.use_item(unit, slot)) {
        unit.dir = facing;
        return false;
    }
    logic::level_result_ctx_t request(slot, hooks.item_skill(slot), 0);
    logic::resolve_options_t resolve;
    resolve.forced = 1;
    resolve.control = single_use;
    const std::int32_t result = logic::resolve_skill(orders, step_action, unit, request, resolve);
    unit.dir = facing;
    return result != 0;
}

void place_unit_at(unit::unit_t& unit, math::point_t cell) {
    unit.rect = math::rect_t::at(cell, {unit.size, unit.size});
}

// Only records the cell and does not move the unit, so the position must be read before the unit
// is placed elsewhere.
relocation_holder_t::relocation_holder_t(const std::shared_ptr<unit::unit_t>& unit, math::point_t saved)
    : unit_(unit), saved_(saved) {}

// The weak pointer lets the unit die first, and then nothing happens. A living unit returns to the
// saved cell wherever it stands by now, so the holder must be released before a move that is meant
// to last.
relocation_holder_t::~relocation_holder_t() {
    if (const auto unit = unit_.lock()) {
        place_unit_at(*unit, saved_);
    }
}

// Without a matching reservation the holder stays as it was, and an earlier relocation remains in
// force. Of several matches the first one counts.
void apply_reservation(std::unique_ptr<relocation_holder_t>& holder, const std::shared_ptr<unit::unit_t>& unit) {
    constexpr std::uint32_t enemy_bit = 1u << 9;
    if (!unit || (unit->type & enemy_bit) == 0 || !data::has_dung2_record()) {
        return;
    }
    const auto& reservations = data::dung2_record().reservations;
    const auto [first, last] = reservations.equal_range(data::reserve_t::kind_t::absent_owner);
    for (auto it = first; it != last; ++it) {
        if (it->second.owner_id != static_cast<std::int32_t>(unit->id())) {
            continue;
        }
        // Must come before position() is read. For a unit from (3, 4) already standing on its
        // reserved (8, 2), the new holder would otherwise save (8, 2) as the cell to return to.
        holder.reset(); // a replaced holder puts its unit back first
        auto made = std::make_unique<relocation_holder_t>(unit, unit->position());
        place_unit_at(*unit, {it->second.parameters[0], it->second.parameters[1]});
        holder = std::move(made);
        return;
    }
}

void release_relocation(std::unique_ptr<relocation_holder_t>& holder) {
    holder.reset();
}

} // namespace velmora::battle::ai
