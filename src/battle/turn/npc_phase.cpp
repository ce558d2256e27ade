/*
 * Runs the npcs' part of a turn after the controller's action and returns the resulting orders.
 * run_npc_phase walks the step table: for a step it collects the eligible units, orders them, lets
 * them think through act_one and npc_think_step, then plays the reactions they queued, and a step
 * that made progress runs again. The stages share one npc_phase_ctx_t with the order list, the
 * acted ids, the roster and the flags for a stop and an owed player cell event. State that
 * outlasts the phase lives in the host, and phase_scope_t advances its counters on the way out.
 */
#include "battle/turn/npc_phase.h"

#include "battle/act/appearance_orders.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/treatment.h"
#include "battle/resolve/use_serial.h"
#include "battle/turn/countdowns.h"
#include "battle/turn/display_serial.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/saturate.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

namespace velmora::battle::turn {
namespace {

// Room for the order list as a percentage of the unit count, in whole numbers: 50 units reserve 50
// * 120 / 100 = 60 orders.
constexpr std::size_t reserve_percent = 120;
// Compared with the top byte of a skill id, so the id 0x13000005 matches and 0x14000005 does not.
constexpr std::uint32_t reaction_category = 0x13;
constexpr std::int32_t repeat_passive = 127;
/// The id a choice records when it holds no skill.
constexpr std::int32_t no_skill_id = 0x10000080;

bool is_enemy(const unit::unit_t& unit) {
    return dynamic_cast<const unit::enemy_unit_t*>(&unit) != nullptr;
}

bool is_valet(const unit::unit_t& unit) {
    return dynamic_cast<const unit::valet_unit_t*>(&unit) != nullptr;
}

// Bands up to valets_again take valets and higher ones take enemies. The null test comes first, so
// callers may dereference entry.unit once this returns true, and must not before. The attached
// unit is handled apart in collect_actors.
bool in_band(const roster_entry_t& entry, std::int32_t band_of_step) {
    return entry.unit != nullptr &&
           entry.kind == (band_of_step <= band::valets_again ? roster_kind_t::valet : roster_kind_t::enemy);
}

// A unit without a record is not excluded.
bool excluded(const unit::unit_t& unit) {
    return unit.record() != nullptr && unit.record()->has(info::unit_flag_t::inanimate);
}

// Run at the start of a phase and again when a turn ends, so a choice does not carry over from one
// turn to the next.
void clear_last_choice(unit::player_unit_t& player) {
    logic::pc_t& pc = logic::pc_of(player);
    pc.last_skill = nullptr;
    pc.last_skill_id = no_skill_id;
    pc.last_flag = 0;
}

/// The counters advance and the end of the step is appended on every way out of the phase.
class phase_scope_t {
public:
    // Holds references, so the host and the list must outlive the scope; run_npc_phase therefore
    // declares the list outside the block that holds it.
    phase_scope_t(npc_phase_host_t& host, order_list_t& orders) : host_(host), orders_(orders) {}
    phase_scope_t(const phase_scope_t&) = delete;
    phase_scope_t& operator=(const phase_scope_t&) = delete;
    ~phase_scope_t() {
        // On the way out of a failed phase the counters still advance; a list that cannot grow loses its end.
        try {
            close();
        } catch (const std::bad_alloc&) {
        }
    }

    void close() {
        if (closed_) {
            return;
        }
        // Set before the counters move: if the append below throws, the destructor calls close()
        // again, and the step and the turn must not be counted twice.
        closed_ = true;
        npc_phase_state_t& state = host_.state();
        if (count_step) {
            ++state.step_count;
        }
        if (end_turn) {
            ++state.turn_count;
            if (const std::shared_ptr<unit::player_unit_t> player = host_.player()) {
                clear_last_choice(*player);
            }
        }
        // The order carries both decisions, so whoever plays the list learns whether this step
        // counted and whether the turn ended.
        auto end = std::make_shared<act::turnend_t>();
        end->counted_step = count_step;
        end->reset_run = end_turn;
        orders_.push_back(std::move(end));
    }

    // Both start true, so a phase that throws before run_npc_phase decides them still counts as a
    // full step and turn.
    bool count_step = true;
    bool end_turn = true;

private:
    npc_phase_host_t& host_;
    order_list_t& orders_;
    bool closed_ = false;
};

std::int32_t player_cell(npc_phase_host_t& host, const unit::player_unit_t& player) {
    return cell_number(host.grid(), player.position());
}

/// The player's owed cell event, into the action when there is one.
void settle_player_event(npc_phase_ctx_t& ctx) {
    // In player_event, -1 means that an event is owed and 0 that it is settled. Without a player
    // the debt stays as it is, and a later call can still settle it.
    const std::shared_ptr<unit::player_unit_t> player = ctx.host->player();
    if (ctx.player_event != -1 || !player) {
        return;
    }
    const std::int32_t cell = player_cell(*ctx.host, *player);
    // The hook gets either the action or the order list, with null for the other, so the event
    // lands in one place.
    if (ctx.action) {
        phase_service_hooks().player_cell_event(nullptr, ctx.action.get(), *player, cell);
    } else {
        phase_service_hooks().player_cell_event(ctx.orders, nullptr, *player, cell);
    }
    ctx.player_event = 0;
}

// Returns false when either unit is gone or the services choose no skill; nothing has been turned
// or appended by this function then, and callers leave their reaction flags alone.
bool perform_reaction(npc_phase_ctx_t& ctx, const logic::reaction_entry_t& entry) {
    const std::shared_ptr<unit::unit_t> reactor = entry.reactor.lock();
    const std::shared_ptr<unit::unit_t> target = entry.aim.lock();
    if (!reactor || !target) {
        return false;
    }
    // An entry without a skill of its own falls back to the reactor's attack.
    const info::skillinf_t* skill = entry.skill != nullptr ? entry.skill : reactor->attack_entry().skill;
    npc_phase_services_t& services = npc_phase_services();
    // The entry's race is what forces it: only a player's support carries one.
    const bool forced = entry.race != 0;
    const reaction_choice_t choice = services.reaction_choice(*reactor, *target, skill, forced ? 1 : 0);
    if (choice.skill == nullptr) {
        return false;
    }
    logic::level_result_ctx_t request(choice.skill, entry.kind, target, 1);
    // The use carries whether the reaction was forced past the reactor's own tests.
    request.force = forced ? std::uint8_t{1} : std::uint8_t{0};
    // Compared before the facing is overwritten, since the act calls need to know whether the
    // reactor had to turn.
    const bool facing_changed = reactor->dir != choice.facing;
    reactor->dir = choice.facing;
    // A player's reaction goes through npc_act_begin, that of other units through npc_act.
    if (dynamic_cast<unit::player_unit_t*>(reactor.get()) != nullptr) {
        services.npc_act_begin(*ctx.orders, *reactor, request, facing_changed);
    } else {
        services.npc_act(*ctx.orders, *reactor, request, facing_changed);
    }
    return true;
}

bool reaction_qualifies(const logic::reaction_entry_t& entry) {
    const std::shared_ptr<unit::unit_t> reactor = entry.reactor.lock();
    if (!reactor || entry.aim.expired()) {
        return false;
    }
    // The shift moves the category byte down: 0x13000005 >> 24 gives 0x13. An entry without a
    // skill has no category, so it qualifies only through an enemy reactor.
    const bool category =
        entry.skill != nullptr && (static_cast<std::uint32_t>(entry.skill->id) >> 24) == reaction_category;
    return is_enemy(*reactor) || category;
}

/// After the controller's action: the first reaction of an enemy or of a reaction skill, the others left queued.
void take_one_reaction(npc_phase_ctx_t& ctx) {
    std::deque<logic::reaction_entry_t>& queue = ctx.host->reactions();
    const auto found = std::find_if(queue.begin(), queue.end(), reaction_qualifies);
    if (found == queue.end()) {
        return;
    }
    // Copied because the erase below destroys the queue's element while the entry is still needed.
    const logic::reaction_entry_t entry = *found;
    // Taken out before it is tried, so an entry that cannot be performed is dropped; the next
    // qualifying one is not tried in its place.
    queue.erase(found);
    if (!perform_reaction(ctx, entry)) {
        return;
    }
    const std::shared_ptr<unit::unit_t> reactor = entry.reactor.lock();
    if (reactor && is_enemy(*reactor)) {
        logic::ai_of(*reactor).reacted = false;
    }
    // Also set when the reactor is no enemy but its skill's category let it qualify.
    // npc_think_step reads the flag for a later unit.
    ctx.enemy_reacted = true;
}

void perform_queued_reactions(npc_phase_ctx_t& ctx, std::int32_t band_of_step) {
    std::deque<logic::reaction_entry_t>& queue = ctx.host->reactions();
    // The support skills held back so far come after the batch's own answers; what they set off in turn waits for
    // the next batch, so a chain of supports cannot keep one batch going.
    std::deque<logic::reaction_entry_t>& held = ctx.host->held_reactions();
    if (!held.empty()) {
        // Moving the elements leaves emptied entries behind in the held queue, hence the clear
        // that follows.
        std::move(held.begin(), held.end(), std::back_inserter(queue));
        held.clear();
    }
    while (!queue.empty()) {
        // Moved out and popped before it is performed, because performing it may append to the
        // same queue. The loop tests the queue afresh, so such additions are still played in this
        // batch.
        const logic::reaction_entry_t entry = std::move(queue.front());
        queue.pop_front();
        if (!perform_reaction(ctx, entry)) {
            continue;
        }
        // Locked again because perform_reaction held the reactor only while it ran, and its own
        // reaction may have removed it.
        const std::shared_ptr<unit::unit_t> reactor = entry.reactor.lock();
        if (!reactor) {
            continue;
        }
        // The attached unit's step is neither side's band: its reactions change no flag.
        if (is_valet(*reactor) && band_of_step >= band::enemies) {
            logic::ai_of(*reactor).reacted = false;
        } else if (is_enemy(*reactor) && (band_of_step == band::valets || band_of_step == band::valets_again)) {
            logic::ai_of(*reactor).reacted = false;
            ctx.enemy_reacted = true;
        }
    }
}

// Leaves forced_think null when it returns. run_npc_phase relies on that: a queue found after the
// actors ran is new, makes the step repeat, and is drained at the top of the repeat.
void drain_forced_think(npc_phase_ctx_t& ctx) {
    npc_phase_state_t& state = ctx.host->state();
    while (state.forced_think) {
        if (state.forced_think->empty()) {
            state.forced_think.reset();
            break;
        }
        // The id leaves the queue before the unit thinks, so ids that are unknown or do not fit
        // are dropped, and ids added while thinking are still reached.
        const gameid::UNIT_ID id = state.forced_think->front();
        state.forced_think->pop_front();
        const auto found = ctx.host->units().find(id);
        if (found == ctx.host->units().end()) {
            continue;
        }
        auto npc = std::dynamic_pointer_cast<unit::npc_unit_t>(found->second);
        if (npc && npc->record() != nullptr && npc->record()->has(info::unit_flag_t::knocked_out_not_killed)) {
            // The last argument is 0 here, where act_one passes 1, so the think service can tell a
            // forced think from an ordinary one.
            npc_think_step(ctx, npc, 0, 1, 1, 0);
        }
    }
}

/// The second-action check of band 2 or 4: the units that take one may act again. False when none does.
bool refresh_second_actions(npc_phase_ctx_t& ctx, std::int32_t band_of_step) {
    bool refreshed = false;
    ctx.roster.visit(ctx.host->units(), [&](const std::shared_ptr<unit::object_t>&, const roster_entry_t& entry) {
        if (!in_band(entry, band_of_step)) {
            return;
        }
        unit::unit_t& unit = *entry.unit;
        const std::int32_t state = unit.pair_state_27_28();
        logic::ai_t& ai = logic::ai_of(unit);
        // A positive state gets through even if the unit acted, a negative one only if it has not,
        // and zero or a pending reaction never does. With state 1 and acted set the unit is
        // refreshed; with state -1 and acted set it is skipped.
        if (state == 0 || ai.reacted || !(state > 0 || !ai.acted)) {
            return;
        }
        advance_display_serial();
        // Saved around begin_turn(), so the mark stands afterwards as it did before, whatever that
        // call resets.
        const bool held = ai.passed_mark;
        ai.begin_turn();
        ai.passed_mark = held;
        // Makes the unit eligible again and raises the erasure count, which stops collect_actors
        // from reusing its last candidates.
        ctx.acted_ids.erase(unit.id());
        refreshed = true;
    });
    // Marking the side fresh makes the next step of this band run band_turn_start, which would
    // otherwise be skipped.
    if (refreshed) {
        if (band_of_step == band::valets_again) {
            ctx.host->state().valets_fresh = true;
        } else {
            ctx.host->state().enemies_fresh = true;
        }
    }
    return refreshed;
}

void band_turn_start(npc_phase_ctx_t& ctx, std::int32_t band_of_step, std::size_t cursor) {
    // A turn start may set the units' slow counters: the next collection asks every unit again.
    ctx.candidates.valid = false;
    (void)logic::advance_use_serial();
    // The units are gathered first and served afterwards, so no walk of the unit map is under way
    // while the services run. The shared pointers keep units alive even if a service removes them
    // from the map.
    std::vector<std::shared_ptr<unit::unit_t>> starting;
    std::vector<std::shared_ptr<unit::unit_t>> slowed;
    const bool second = band_of_step == band::valets_again || band_of_step == band::enemies_again;
    ctx.roster.visit(ctx.host->units(),
                     [&](const std::shared_ptr<unit::object_t>& object, const roster_entry_t& entry) {
                         // The band test has to come first: it rules out entries whose unit is
                         // null before the controller is read.
                         if (!in_band(entry, band_of_step) || logic::ai_of(*entry.unit).phase_done) {
                             return;
                         }
                         // Inanimate enemies get no turn start. Valets are not asked.
                         if (entry.kind == roster_kind_t::enemy && excluded(*entry.unit)) {
                             return;
                         }
                         std::shared_ptr<unit::unit_t> unit = unit_roster_t::share(object, entry);
                         if (second) {
                             // In a second-action band, 1 starts the unit's turn, 0 leaves it out
                             // and -1 puts it on the slowed list, which gets turn results and a
                             // death check below instead of a turn start.
                             const std::int32_t test = double_action_test(*unit);
                             if (test < 0) {
                                 slowed.push_back(unit);
                             }
                             if (test <= 0) {
                                 return;
                             }
                         }
                         starting.push_back(std::move(unit));
                     });
    const std::int32_t action_number = second ? 2 : 1;
    npc_phase_services_t& services = npc_phase_services();
    for (const std::shared_ptr<unit::unit_t>& unit : starting) {
        // Locked anew for each unit, as an earlier turn start may have ended the last actor; null
        // is passed then.
        const std::shared_ptr<unit::unit_t> last = ctx.last_actor.lock();
        if (is_valet(*unit)) {
            // Step 0 runs only in a short phase, so the last argument is false there and true in a
            // full one.
            services.valet_turn_start(*ctx.orders, *unit, last, action_number, cursor != 0);
        } else {
            services.enemy_turn_start(*ctx.orders, *unit, last, action_number);
        }
    }
    for (const std::shared_ptr<unit::unit_t>& unit : slowed) {
        const bool valet = is_valet(*unit);
        const std::shared_ptr<unit::unit_t> last = ctx.last_actor.lock();
        // Stopped time is passed on for enemies only; for a valet the argument is false.
        const turn_hp_view_t turn_hp =
            services.turn_result_orders(*ctx.orders, *unit, last, 2, 2, !valet && ctx.host->time_stopped());
        // The death follows the last actor while it stands, as the settlement before it does.
        const std::shared_ptr<unit::unit_t> partner = last && last->hp() >= 1.0 ? last : nullptr;
        if (valet) {
            valet_death_check(*unit, *ctx.orders, turn_hp, partner);
        } else {
            enemy_death_check(*unit, *ctx.orders, turn_hp, partner);
        }
    }
}

/// The band's eligible units in the unit map's order, as slots of the roster (the attached unit as `attached_slot`),
/// which stay good while the actors loop runs, with the roster's entries for them: the attached unit has none.
void collect_actors(npc_phase_ctx_t& ctx, std::int32_t band_of_step, std::weak_ptr<unit::unit_t>& attached_slot,
                    std::vector<const std::weak_ptr<unit::unit_t>*>& actors,
                    std::vector<const roster_entry_t*>& entries) {
    // Clearing keeps the vectors' capacity, so the repeated collections of a phase seldom
    // allocate.
    actors.clear();
    entries.clear();
    // The attached unit is not looked up in the roster, so it is placed and asked here. Its actor
    // gets no matching entry, which suits the caller, as entries are read only for the enemy
    // bands.
    if (band_of_step == band::attached) {
        npc_phase_state_t& state = ctx.host->state();
        const std::shared_ptr<unit::player_unit_t> player = ctx.host->player();
        if (state.attached && player) {
            unit::unit_t& attached = *state.attached;
            // The unit takes over the player's place and facing before it is asked, so the
            // eligibility test sees its current position. A player at (10, 4) and a size of 2 give
            // the rect {10, 4, 12, 6}.
            attached.clear_caches();
            const math::point_t at = player->position();
            attached.rect = {at.x, at.y, at.x + attached.size, at.y + attached.size};
            attached.dir = player->dir;
            if (npc_eligible(attached, ctx.no_count, ctx.acted_ids.contains(attached.id()))) {
                // The slot belongs to run_npc_phase and outlives this call, so the pointer stored
                // in the list stays good for the actors loop.
                attached_slot = state.attached;
                actors.push_back(&attached_slot);
            }
        }
        return;
    }
    // The roster and the acted ids both go by id: walk them together. A unit filed under another id than its own is
    // looked up. A unit that acted is refused, but the question still clears a slow counter that its passive no
    // longer backs. Only a turn start sets a counter, and a turn start makes the next collection a whole one: in
    // between, of the units that had acted, only those whose counter still stood need asking again.
    const std::vector<gameid::UNIT_ID>& acted = ctx.acted_ids.ids();
    auto next_acted = acted.begin();
    npc_phase_ctx_t::band_candidates_t& candidates = ctx.candidates;
    std::vector<const roster_entry_t*>& kept = candidates.entries;
    std::vector<const roster_entry_t*>& slowed = candidates.slowed_acted;
    const roster_kind_t kind = band_of_step <= band::valets_again ? roster_kind_t::valet : roster_kind_t::enemy;
    const auto ask_acted = [&](const roster_entry_t& entry) {
        (void)npc_eligible(*entry.unit, ctx.no_count, true);
        if (slow_counter(*entry.unit) != 0) {
            slowed.push_back(&entry);
        }
    };
    // The cursor into the acted ids only moves forward, so entries must come in increasing id
    // order. With acted ids 3 and 7 and entries 2, 5 and 7, entry 2 waits at 3, entry 5 moves the
    // cursor to 7 without a match, and entry 7 matches.
    const auto ask = [&](const roster_entry_t& entry) {
        while (next_acted != acted.end() && *next_acted < entry.id) {
            ++next_acted;
        }
        if (!in_band(entry, band_of_step)) {
            return;
        }
        const bool has_acted = entry.own_id ? next_acted != acted.end() && *next_acted == entry.id
                                            : ctx.acted_ids.contains(entry.unit->id());
        if (has_acted) {
            ask_acted(entry);
            return;
        }
        // Remembered even when refused just below: a later collection of this band may find the
        // unit eligible, and the short way asks only remembered units.
        kept.push_back(&entry);
        if (npc_eligible(*entry.unit, ctx.no_count, false)) {
            actors.push_back(entry.weak);
            entries.push_back(&entry);
        }
    };
    // Once a unit is among the acted ids it stays there until an id is taken out, and the band's other units are
    // those of the last collection while the roster stays: the units that had acted then need no look.
    const system_t::unit_map_t& units = ctx.host->units();
    // The short way needs every condition: another side has other units, a changed roster makes
    // the stored pointers stale, and an erased id may bring back a unit that was dropped as acted.
    // If one fails, the whole roster is walked.
    if (candidates.valid && candidates.kind == kind && candidates.roster_generation == ctx.roster.generation() &&
        candidates.erasures == ctx.acted_ids.erasures() && ctx.roster.walked(units)) {
        // The swap makes the previous lists the ones to read and empties the others for refilling,
        // so nothing is written into a list while it is being walked, and both keep their memory.
        std::swap(kept, candidates.last);
        kept.clear();
        std::swap(slowed, candidates.last_slowed);
        slowed.clear();
        // ask_acted puts back only units whose counter still stands, so this list shrinks as
        // counters are cleared.
        for (const roster_entry_t* entry : candidates.last_slowed) {
            ask_acted(*entry);
        }
        for (const roster_entry_t* entry : candidates.last) {
            ask(*entry);
        }
        return;
    }
    kept.clear();
    slowed.clear();
    if (!ctx.roster.walked(units)) {
        // A walk that finds the map changed makes the entries again as it goes: bring them up to date first, so that
        // the entries handed out stay where they are.
        ctx.roster.visit(units, [](const std::shared_ptr<unit::object_t>&, const roster_entry_t&) {});
    }
    ctx.roster.visit(units, [&](const std::shared_ptr<unit::object_t>&, const roster_entry_t& entry) { ask(entry); });
    // Recorded after the walk, so the generation is that of the entries whose addresses were just
    // kept.
    candidates.valid = true;
    candidates.kind = kind;
    candidates.roster_generation = ctx.roster.generation();
    candidates.erasures = ctx.acted_ids.erasures();
}

/// Runs the actors that `next` hands out, in its order, until one of them adds to the list.
template <class Next>
void run_actors(npc_phase_ctx_t& ctx, const npc_phase_step_t& entry, Next&& next, std::size_t remembered) {
    while (const std::weak_ptr<unit::unit_t>* weak = next()) {
        // The shared pointer keeps the actor alive through a possible second act and the hp test
        // before it.
        const std::shared_ptr<unit::unit_t> actor = weak->lock();
        if (!actor) {
            continue;
        }
        act_result_t first = act_one(ctx, entry.band, remembered, actor, entry.pass, 1);
        bool grew = first.grew;
        // A result of 1 may earn a repeat with the same pass. The conditions run from left to
        // right, so test_passive is asked only of a living holder of the passive while there is an
        // action to fit.
        if (first.result == 1 && actor->hp() >= 1.0 && actor->has_passive(repeat_passive) && ctx.action &&
            actor->test_passive(repeat_passive, passive_fits_targets(*ctx.action, *actor))) {
            // The call stands left of the or: the other way round, growth from the first act would
            // skip the second act altogether.
            grew = act_one(ctx, entry.band, remembered, actor, entry.pass, 1).grew || grew;
        } else if (first.result == 2 && actor->hp() >= 1.0) {
            // A result of 2 asks for a follow-up, run with pass 2 and mode 0 whatever the step's
            // own pass is.
            grew = act_one(ctx, entry.band, remembered, actor, 2, 0).grew || grew;
        }
        // Growth is measured from the start of the step. With 12 orders remembered, an actor that
        // adds none lets the next one try; one that brings the list to 14 ends the loop, and the
        // caller collects and orders the band again.
        if (grew || ctx.stop) {
            break;
        }
    }
}

// The levels add to a factor of 1 instead of multiplying each other: a period of 40 with levels 1
// and 2 gives 40 * 4 = 160. The lower bound of 1 matters because reinforcements takes a remainder
// by the result.
std::int32_t spawn_period(npc_phase_host_t& host, const spawn_record_t& spawn) {
    double factor = 1.0;
    global_state_t& floor = host.floor_state();
    if (floor.alert) {
        factor += floor.alert->level;
    }
    if (floor.anacoustic) {
        factor += floor.anacoustic->level;
    }
    return std::max(saturated_int(spawn.period * factor), 1);
}

void reinforcements(npc_phase_ctx_t& ctx) {
    npc_phase_host_t& host = *ctx.host;
    npc_phase_state_t& state = host.state();
    // The host is asked for a record only while reinforcements are switched on in the state.
    const std::optional<spawn_record_t> record = state.reinforcements ? host.spawn_record() : std::nullopt;
    if (!record || record->period <= 0) {
        return;
    }
    const spawn_record_t spawn = *record;
    std::int32_t period = spawn_period(host, spawn);
    std::uint32_t turn = static_cast<std::uint32_t>(state.turn_count);
    const std::shared_ptr<unit::player_unit_t> player = host.player();
    // Turn and period are both halved, so two turns in a row can meet the condition. With a period
    // of 20, turns 40 and 41 both become 20, and 20 % 10 is 0. A period of 1 would halve to 0,
    // hence the lower bound.
    if (player && player->pair_state_27_28() != 0) {
        turn >>= 1;
        period = std::max(period / 2, 1);
    }
    // Turn 0 passes for any period. The turn count is that of before this phase, as the scope
    // raises it only when it closes.
    if (turn % static_cast<std::uint32_t>(period) != 0) {
        return;
    }
    std::int32_t count = spawn.minimum;
    // Equal or reversed bounds use the minimum without a draw.
    if (spawn.minimum < spawn.maximum) {
        count = host.draw_spawn_count(spawn.minimum, spawn.maximum);
    }
    // A negative count ends it here, before the floor's sources could lift it; zero goes on.
    if (count < 0) {
        return;
    }
    global_state_t& floor = host.floor_state();
    // Summed in 64 bits and then clamped, so the cast to 32 bits for spawn_enemies below loses
    // nothing.
    std::int64_t wanted = count;
    wanted += floor.alert ? floor.alert->source : 0;
    wanted += floor.anacoustic ? floor.anacoustic->source : 0;
    wanted = std::clamp<std::int64_t>(wanted, 0, std::numeric_limits<std::int32_t>::max());
    std::int64_t present = 0;
    ctx.roster.visit(host.units(), [&](const std::shared_ptr<unit::object_t>&, const roster_entry_t& entry) {
        const unit::unit_t* unit = entry.unit;
        if (unit != nullptr && ((unit->type >> 8) & 0xffu) != 0 && !excluded(*unit) && unit->hp() >= 1.0) {
            ++present;
        }
    });
    // An equal number still brings reinforcements: with 3 wanted, 3 present lead to a spawn of 3,
    // and 4 present to none.
    if (present > wanted) {
        return;
    }
    const std::shared_ptr<unit::unit_t> current = ctx.current.lock();
    bool spawned = false;
    for (const std::shared_ptr<unit::unit_t>& unit : host.spawn_enemies(static_cast<std::int32_t>(wanted))) {
        auto shown = std::make_shared<act::add_unit_actor_t>(unit, unit->id(), unit->position(), unit->dir);
        shown->mode = 1;
        shown->target = current ? current->id() : 0;
        ctx.orders->push_back(std::move(shown));
        spawned = true;
    }
    // The player's event is owed again after a spawn. run_npc_phase has already settled the
    // earlier one by now, so its last block, after end_of_turn, takes care of this one.
    if (spawned) {
        ctx.player_event = -1;
    }
}

void anacoustic_end(npc_phase_ctx_t& ctx) {
    const std::shared_ptr<unit::unit_t> current = ctx.current.lock();
    if (!current) {
        all_actor_condition_orders(ctx.host->units(), *ctx.orders);
        return;
    }
    // The shared cache is dropped once and each unit's own caches just before its values are read,
    // so the orders carry values worked out after the effect ended.
    unit::unit_t::reset_passive_set_cache();
    ctx.roster.visit(ctx.host->units(), [&](const std::shared_ptr<unit::object_t>&, const roster_entry_t& entry) {
        if (unit::unit_t* unit = entry.unit) {
            unit->clear_caches();
            ctx.orders->push_back(
                make_actor_condition_order(*unit, unit->id(), unit->condition_values(), passive_95_entries(*unit)));
        }
    });
}

void end_of_turn(npc_phase_ctx_t& ctx) {
    // Comes before the countdowns because it reads the alert and anacoustic levels and sources,
    // which a countdown may end in this same turn.
    reinforcements(ctx);
    global_state_t& floor = ctx.host->floor_state();
    if (alert_countdown(floor.alert, ctx.current, *ctx.orders)) {
        // Gathered with shared ownership first, so that forget_entries runs outside the roster's
        // walk.
        std::vector<std::shared_ptr<unit::unit_t>> enemies;
        ctx.roster.visit(ctx.host->units(),
                         [&](const std::shared_ptr<unit::object_t>& object, const roster_entry_t& entry) {
                             if (entry.kind == roster_kind_t::enemy) {
                                 enemies.push_back(unit_roster_t::share(object, entry));
                             }
                         });
        for (const std::shared_ptr<unit::unit_t>& enemy : enemies) {
            npc_phase_services().forget_entries(*enemy);
        }
    }
    if (anacoustic_countdown(floor.anacoustic, ctx.current, *ctx.orders)) {
        anacoustic_end(ctx);
    }
    if (data::reserve_map_t* reservations = ctx.host->reservations()) {
        reservation_countdown(*reservations, ctx.host->units(), *ctx.orders, ctx.current.lock());
    }
}

} // namespace

// One instance for the whole program, made on the first call and handed out by reference, so a
// change made through it is seen by later callers.
npc_phase_services_t& npc_phase_services() {
    static npc_phase_services_t services;
    return services;
}

// Lets one unit think and books the outcome: 0 means that it did nothing and may be asked again, a
// negative answer that it passed, a positive one that it acted. Both kinds of nonzero answer put
// it among the acted ids.
std::int32_t npc_think_step(npc_phase_ctx_t& ctx, const std::shared_ptr<unit::unit_t>& unit, std::int32_t action_number,
                            std::int32_t pass, std::int32_t mode, std::int32_t flag) {
    npc_phase_services_t& services = npc_phase_services();
    ctx.current = unit;
    if (services.join_pending()) {
        if (std::shared_ptr<unit::unit_t> joined = services.perform_join(*ctx.orders)) {
            // A joined unit becomes the current one, and so the last actor if the answer is
            // positive, while the thinking below is still done for the unit that was passed in.
            ctx.current = joined;
        }
    }
    // Takes the cells as they stand before the unit thinks, so that take_changes below reports
    // what moved since.
    ctx.cells.fill(ctx.host->units(), ctx.host->grid(), ctx.roster);
    // Only units with bit 0x02 in their type are told of the reaction. The flag is used up by the
    // first nonzero answer, from whichever unit.
    const bool reacted = ctx.enemy_reacted && (unit->type & 0x02u) != 0;
    const std::int32_t answer =
        services.think_npc(*ctx.orders, unit, action_number, ctx.phase_unit, pass, mode, flag, reacted);
    if (answer != 0) {
        ctx.enemy_reacted = false;
        logic::ai_t& ai = logic::ai_of(*unit);
        if (answer < 0) {
            ai.passed = true;
            ai.passed_mark = true;
        } else {
            ctx.last_actor = ctx.current;
            ai.acted = true;
        }
        ai.idle_count = 0;
        ctx.acted_ids.insert(unit->id());
    }
    const std::shared_ptr<unit::player_unit_t> player = ctx.host->player();
    const logic::cell_grid_t grid = ctx.host->grid();
    const changed_cells_t changed = ctx.cells.take_changes(ctx.host->units(), grid);
    bool player_moved = false;
    if (!changed.empty()) {
        for (const auto& [id, change] : changed) {
            player_moved = player_moved || (change.unit->type & 0x01u) != 0;
        }
        // An answer of -1 leaves the player's event owed, 1 settles it, and other values leave the
        // debt as it was.
        const std::int32_t event = ctx.action ? cell_event_orders_for_action(*ctx.action, changed, grid, player, false)
                                              : cell_event_orders(changed, *ctx.orders, grid, player, false);
        if (event == -1) {
            ctx.player_event = -1;
        } else if (event == 1) {
            ctx.player_event = 0;
        }
    }
    // Only a unit that acted settles the debt here; after a pass or an idle answer it waits for a
    // later actor or the end of the phase.
    if (answer > 0) {
        settle_player_event(ctx);
    }
    // When a player was moved to a cell other than the remembered one and an ltrap_t lies there,
    // the stop flag ends the actors loop and then the phase, without ending the turn.
    if (player_moved && player) {
        const std::int32_t cell = player_cell(*ctx.host, *player);
        if (cell != ctx.host->remembered_player_cell()) {
            for (const system_t::floor_object_entry_t& entry : ctx.host->floor_objects()) {
                if (entry.object && cell_number(ctx.host->grid(), entry.object->position()) == cell &&
                    dynamic_cast<const unit::ltrap_t*>(entry.object.get()) != nullptr) {
                    ctx.stop = true;
                    break;
                }
            }
        }
    }
    return answer;
}

// Uses a context of its own, with just the host and the order list set, so the flags the reaction
// raises end with this call.
void answer_controller_use(npc_phase_host_t& host, order_list_t& orders) {
    npc_phase_ctx_t ctx;
    ctx.host = &host;
    ctx.orders = &orders;
    take_one_reaction(ctx);
}

// The growth it reports counts from remembered_length, the list's length at the start of the step,
// not from this call.
act_result_t act_one(npc_phase_ctx_t& ctx, std::int32_t band_of_step, std::size_t remembered_length,
                     const std::shared_ptr<unit::unit_t>& unit, std::int32_t pass, std::int32_t mode) {
    // The number is 0 for an ordinary action and 1 for a unit with a pair state; the second-action
    // bands override both with 2.
    std::int32_t action_number = unit->pair_state_27_28() != 0 ? 1 : 0;
    if (band_of_step == band::valets_again || band_of_step == band::enemies_again) {
        action_number = 2;
    }
    const std::int32_t answer = npc_think_step(ctx, unit, action_number, pass, mode, 1);
    return {answer, ctx.orders->size() > remembered_length};
}

order_list_t run_npc_phase(npc_phase_host_t& host, unit::unit_t& unit, const step_callback_t& callback,
                           bool short_phase, bool no_count) {
    // The unit must already be owned by a shared pointer, as shared_from_this throws otherwise.
    // Holding it here also keeps the unit alive to the end of the phase, whatever the orders do to
    // it.
    const std::shared_ptr<unit::unit_t> self = std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
    order_list_t orders;
    const std::size_t wanted = host.units().size() * reserve_percent / 100;
    if (orders.capacity() < wanted) {
        orders.reserve(wanted);
    }
    {
        // The inner block ends before the return, so the end of the step is in the list by the
        // time the list is handed back.
        phase_scope_t scope(host, orders);
        if (const std::shared_ptr<unit::player_unit_t> player = host.player()) {
            clear_last_choice(*player);
        }
        npc_phase_ctx_t ctx;
        ctx.host = &host;
        ctx.orders = &orders;
        ctx.phase_unit = &unit;
        ctx.no_count = no_count;
        host.state().phase_hold.reset();
        ctx.cells.fill(host.units(), host.grid(), ctx.roster);

        bool cut_short = false;
        // The controller's action is left out when the step does not count.
        if (callback && !no_count) {
            host.reactions().clear();
            // Not read again, but held until the block ends, so it spans the callback, the cell
            // events and the first reaction.
            const std::shared_ptr<logic::treatment_t> treatment = logic::treatment_path();
            ctx.current = self;
            logic::FLICK_WEAPON flick = logic::flick_none;
            // Unless the callback reports success, the unit does not become the last actor, and a
            // flick it asked for is ignored.
            if (callback(orders, ctx.action, flick)) {
                ctx.last_actor = self;
                if (flick == logic::flick_asked) {
                    npc_phase_services().weapon_flick(orders, unit);
                }
            }
            const changed_cells_t changed = ctx.cells.take_changes(host.units(), host.grid());
            if (!changed.empty()) {
                const std::int32_t event =
                    ctx.action ? cell_event_orders_for_action(*ctx.action, changed, host.grid(), host.player(), true)
                               : cell_event_orders(changed, orders, host.grid(), host.player(), true);
                // What lies under the unit can cut the phase short: only step 0 then runs and the
                // turn does not end, though the step still counts if it was a counted one.
                if (event == 1) {
                    cut_short = npc_phase_services().pick_up_under(orders, unit);
                }
            }
            take_one_reaction(ctx);
        }
        // The phase's unit has had its action, so the collections below must not offer it as an
        // actor.
        ctx.acted_ids.insert(unit.id());

        scope.count_step = !no_count;
        scope.end_turn = !cut_short;
        bool short_run = short_phase || cut_short;
        // The range of steps is [first, last): a full phase runs from step 1 to the end, a short
        // one just step 0, and a halted floor gives the empty range [0, 0).
        std::size_t first = 1;
        std::size_t last = npc_phase_steps.size();
        const bool halted = host.halted();
        if (halted) {
            scope.count_step = false;
            scope.end_turn = false;
            short_run = true;
            first = last = 0;
        } else if (short_run) {
            first = 0;
            last = 1;
        }

        bool cut = false;
        std::weak_ptr<unit::unit_t> attached_slot;
        std::vector<const std::weak_ptr<unit::unit_t>*> actors;
        std::vector<const roster_entry_t*> actor_entries;
        std::vector<std::weak_ptr<unit::unit_t>> valets;
        // Built once for the whole phase, so the rooms it has asked for and its buffers serve all
        // the sorts.
        npc_orderer_t orderer(host, unit, &ctx.roster);
        // The cursor is not advanced here, because a step that made progress is run again with a
        // fresh collection.
        for (std::size_t cursor = first; cursor < last;) {
            const npc_phase_step_t& entry = npc_phase_steps[cursor];
            // A reaction noted earlier matters up to the valets' bands; it is dropped before an
            // enemy band starts.
            if (ctx.enemy_reacted && entry.band >= band::enemies) {
                ctx.enemy_reacted = false;
            }
            drain_forced_think(ctx);
            // A decided result leaves the loop without setting cut, so the turn still ends, unlike
            // after a stop.
            if (host.result_decided()) {
                break;
            }
            if (ctx.stop) {
                cut = true;
                break;
            }
            // Such a step has no actors. If units were refreshed, the band's following steps run;
            // if not, they are skipped, and for the enemies the loop ends.
            if (entry.pass == second_action_pass) {
                if (refresh_second_actions(ctx, entry.band)) {
                    ++cursor;
                } else if (entry.band == band::enemies_again) {
                    break;
                } else {
                    ++cursor;
                    while (cursor < last && npc_phase_steps[cursor].band == entry.band) {
                        ++cursor;
                    }
                }
                continue;
            }
            npc_phase_state_t& state = host.state();
            bool* fresh = nullptr;
            if (entry.band == band::valets || entry.band == band::valets_again) {
                fresh = &state.valets_fresh;
            } else if (entry.band != band::attached) {
                fresh = &state.enemies_fresh;
            }
            // The flag is cleared before the turn starts run, so a repeat of the same step does
            // not start the side's turn twice.
            if (fresh != nullptr && *fresh) {
                *fresh = false;
                band_turn_start(ctx, entry.band, cursor);
            }
            collect_actors(ctx, entry.band, attached_slot, actors, actor_entries);
            if (actors.empty()) {
                ++cursor;
                continue;
            }
            // The enemies are many, and the band runs again after each of them that acts: their order is worked out
            // only as far as the actors loop goes.
            const bool queued = entry.band == band::enemies || entry.band == band::enemies_again;
            if (queued) {
                orderer.start_enemies(actors, actor_entries);
            } else {
                // Copied because the sort moves the pointers, and the originals belong to the
                // roster.
                valets.clear();
                for (const std::weak_ptr<unit::unit_t>* actor : actors) {
                    valets.push_back(*actor);
                }
                if (valets.size() >= 2 && entry.band != band::attached) {
                    orderer.sort_valets(valets);
                }
            }
            // Taken after the turn starts, so the orders they appended do not count as an actor's
            // progress.
            const std::size_t remembered = orders.size();
            const std::size_t acted = ctx.acted_ids.size();
            // Reactions left from before this step are dropped, so the batch below answers this
            // step's actors. Held supports sit in a queue of their own and are kept.
            host.reactions().clear();
            std::size_t next_actor = 0;
            if (queued) {
                run_actors(
                    ctx, entry, [&] { return orderer.next_enemy(); }, remembered);
            } else {
                run_actors(
                    ctx, entry,
                    [&]() -> const std::weak_ptr<unit::unit_t>* {
                        return next_actor < valets.size() ? &valets[next_actor++] : nullptr;
                    },
                    remembered);
            }
            // Runs before the stop is looked at, so what the actors set off is still answered in a
            // step that stops the phase.
            perform_queued_reactions(ctx, entry.band);
            if (ctx.stop) {
                cut = true;
                break;
            }
            // Any of the three signs repeats the step. A unit that passes adds no order but does
            // join the acted ids, say from 5 to 6, so the others still get their chance. Units
            // that have acted are refused, so the repeats run out.
            const bool again =
                state.forced_think != nullptr || orders.size() > remembered || ctx.acted_ids.size() > acted;
            if (!again) {
                ++cursor;
            }
        }
        // A stop counts as a short run: the turn stays open and end_of_turn is skipped.
        if (cut) {
            scope.end_turn = false;
            short_run = true;
        } else if (!halted && !host.result_decided() && !host.held_reactions().empty()) {
            // Supports still waiting at the end of the phase, also when no band acted, are played before it ends. On a
            // halted floor nothing happens: they wait for a phase that runs.
            perform_queued_reactions(ctx, band::enemies_again);
        }

        // Settled before end_of_turn, whose reinforcements may make the event owed once more.
        settle_player_event(ctx);
        if (!short_run && !host.time_stopped()) {
            end_of_turn(ctx);
        }
        const std::shared_ptr<unit::player_unit_t> player = host.player();
        if (ctx.player_event == -1 && player) {
            // The scoped event is limited to the current unit's id, or gets an empty list when
            // that unit is gone.
            const std::shared_ptr<unit::unit_t> current = ctx.current.lock();
            std::vector<gameid::UNIT_ID> units;
            if (current) {
                units.push_back(current->id());
            }
            npc_phase_services().player_cell_event_scoped(orders, *player, player_cell(host, *player), units);
            ctx.player_event = 0;
        }
        // Closed by hand so that a failed allocation reaches the caller; the destructor would
        // swallow it. The destructor's own call then does nothing.
        scope.close();
    }
    return orders;
}

} // namespace velmora::battle::turn
