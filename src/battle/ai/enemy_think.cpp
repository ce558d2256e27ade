/*
 * Chooses one enemy's action for a single think and carries it out through the floor, stopping at
 * the first stage that yields a nonzero result. A strike at a back-step target comes first, then
 * the skill phase, then movement, which runs as a small state machine from chase to wander to
 * routes, with a last skill use behind it. What the enemy notices is gathered once before movement
 * and steers the later stages. Members of the think object last for one call, while pursuit,
 * wander count, alert and blocked-direction memos persist in the enemy's `ai_t`, so the order in
 * which steps write them matters.
 */
#include "battle/ai/movement.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/placement.h"
#include "battle/ai/think_kinds.h"
#include "battle/logic/controller.h"
#include "battle/logic/steps.h"
#include "battle/resolve/targets.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace velmora::battle::ai {
namespace {

constexpr std::int32_t double_action_passive = 27;
constexpr std::int32_t passive28 = 28;
constexpr std::int32_t keeps_post_passive = 52;
constexpr std::int32_t back_strike_skill = 0x10000083;
constexpr std::int32_t back_strike_line = 276;
constexpr gameid::CONDITION_ID side_step_condition = 0x24000034;
constexpr std::int32_t plain_attack_area = 0x22000001;
/// The area of a unit's normal attack when it knows no attack skill.
constexpr std::int32_t bare_attack_area = 0x220000f1;
/// Pursuit in the thinker's own room, where it keeps sight of whom it chases.
constexpr std::int32_t room_pursuit = 15;
// Compared with `ai_.room_steps`, which both wandering and the route step raise, so the route data
// is rechecked after at most this many counted steps in a room.
constexpr std::int32_t room_check_steps = 100;
constexpr std::uint32_t enemy_bit = 1u << 9;
/// Relative to the facing: ahead, then alternately left and right, behind last.
constexpr std::int32_t blocked_scan[] = {0, -1, 1, -2, 2, -3, 3, 4};

using noticed_t = std::multimap<std::int32_t, unit_ptr_t>;

// The target is held weakly, so one that no longer exists counts as absent. Hit points are
// fractional: a unit at 0.5 is already treated as fallen, one at 1.0 is not.
bool holds_live_target(const logic::bs_step_t& step) {
    if (!step.data) {
        return false;
    }
    const auto target = step.data->target.lock();
    return target && target->hp() >= 1.0;
}

bool contains(std::span<const grid_no_t> cells, grid_no_t cell) {
    return std::ranges::find(cells, cell) != cells.end();
}

/// The steps of an enemy's think after the skill phase, in their order.
enum class step_t { chase_update, chasing, wander, routes, fallback };

/// One think of one enemy, its steps as named operations over the think's state.
class enemy_think_t {
public:
    enemy_think_t(npc_floor_t& floor, unit::enemy_unit_t& enemy, const think_args_t& args)
        : floor_(floor), enemy_(enemy), args_(args), orders_(*args.orders), ai_(logic::ai_of(enemy)),
          sight_(sight_of(enemy)) {}

    std::int32_t run();

private:
    /// A step either ends the think with a result or names the step that follows.
    struct next_t {
        // Any value here ends the loop in `run`, `think_result::nothing` included; `step` is read
        // only while this is empty.
        std::optional<std::int32_t> result;
        step_t step = step_t::fallback;
    };
    static next_t done(std::int32_t result) { return {result, step_t::fallback}; }
    static next_t go(step_t step) { return {std::nullopt, step}; }

    std::int32_t mode() const { return args_.mode; }
    // Three candidates are asked for only in the move pass, and only for an enemy with bit 9 of
    // its type set (0x203 has it, 0x103 does not) or with the record flag. An enemy without a
    // record is judged by the type bit alone.
    std::int32_t minimum_count() const {
        const bool more = (enemy_.type & enemy_bit) != 0 ||
                          (enemy_.record() && enemy_.record()->has(info::unit_flag_t::needs_more_candidates));
        return args_.pass == think_pass_t::move && more ? 3 : 2;
    }
    // The request carries the address of this think's `relocation_`, so it must not be kept beyond
    // the think.
    think_use_t use(think_use_options_t options, think_treatment_t treatment) {
        think_use_t request;
        request.orders = args_.orders;
        request.step_action = args_.step_action;
        request.unit = &enemy_;
        request.player = args_.player;
        request.mode = mode();
        request.in_place = sight_.blind;
        request.relocation = &relocation_;
        request.minimum_count = minimum_count();
        request.options = options;
        request.treatment = treatment;
        return request;
    }
    // Evaluated at the moment of the call, not stored: `chasing` asks after taking the side-step
    // target, when the answer may differ from the one in the skill phase.
    bool warp_ready() const { return ready_ && !holds_live_target(ai_.side_step) && !holds_live_target(ai_.back_step); }
    std::span<const grid_no_t> room_list() const { return floor_.room_cells(room_); }

    std::int32_t step_behaviours();
    std::int32_t skill_phase();
    bool movement_gate();
    void look_around();
    next_t blind_move();
    next_t chase_update();
    next_t chasing();
    std::optional<std::int32_t> pursue(bool with_player_test);
    next_t wander();
    next_t passages_and_routes();
    std::int32_t warp_fallback();

    void note_chase(std::int32_t room, std::int32_t sign, std::int32_t count);
    void note_chase_step() { note_chase(room_, 0, 2); }
    std::int32_t moved() {
        note_chase_step();
        return think_result::moved;
    }
    void remember_blocked_direction();
    void party_reach_check(const unit_ptr_t& companion);
    grid_no_t new_wander_target(const cell_rect_t& bounds);

    npc_floor_t& floor_;
    unit::enemy_unit_t& enemy_;
    // Held by reference, as is the order list behind `args.orders`; the caller's arguments must
    // outlive the think and that pointer must not be null.
    const think_args_t& args_;
    act::order_list_t& orders_;
    logic::ai_t& ai_;
    sight_t sight_;
    std::unique_ptr<relocation_holder_t> relocation_;
    // Movement is off for the whole think once a relocation was applied at its start.
    bool plan_ = false;
    // False makes the enemy hold back its skills until movement has failed and avoid approaching.
    // `party_reach_check` can turn it off during a think; nothing turns it on again before the
    // next.
    bool approaches_ = true;
    bool ready_ = false;
    // Asks `warp_fallback` for a skill use when the later steps end without a move.
    bool fallback_ = false;

    std::int32_t room_ = -1;
    // Concerns the player alone, while `alerted_` is also true when a companion was noticed.
    bool seen_ = false;
    bool alerted_ = false;
    std::int32_t old_alert_ = 0;
    bool noticed_other_ = false;
    // Keyed by the room each unit stands in. With no companion noticed it holds the player even if
    // unseen, so an entry here is no proof of sight; `seen_` and `noticed_other_` tell the cases
    // apart.
    noticed_t noticed_;
    blocked_record_t blocked_;
    // Set once a blocked direction was found, so the first approach that meets a suitable blocker
    // decides the memo and later approaches leave it alone.
    bool blocked_done_ = false;
    std::set<const unit::unit_t*> visited_;
};

// Every exit after the reservation goes through `finish`, so that the relocation is released
// whatever the result. A new early return must do the same.
std::int32_t enemy_think_t::run() {
    // Must precede the next line, which tests whether a relocation came out of it.
    apply_reservation(relocation_, std::static_pointer_cast<unit::unit_t>(enemy_.shared_from_this()));
    plan_ = args_.may_move && !relocation_;
    // Passive 52 keeps an enemy at its post until a flagged foe is about; every record of it holds.
    approaches_ = floor_.flagged_foe_alive() || !enemy_.has_passive(keeps_post_passive);

    const auto finish = [this](std::int32_t result) {
        release_relocation(relocation_);
        return result;
    };
    if (!sight_.blind) {
        if (const std::int32_t result = step_behaviours(); result != 0) {
            return finish(result);
        }
    }
    if (const std::int32_t result = skill_phase(); result != 0) {
        return finish(result);
    }
    // Tested before the pass, so an enemy that cannot move still gets its deferred skill use in a
    // pass earlier than `move`.
    if (!movement_gate()) {
        return finish(warp_fallback());
    }
    if (args_.pass < think_pass_t::move) {
        return finish(think_result::nothing);
    }
    look_around();
    // The loop ends because each step names only one further down the enum, and `fallback` always
    // gives a result. A step that named an earlier one could loop forever.
    next_t next = sight_.blind ? blind_move() : go(step_t::chase_update);
    while (!next.result) {
        switch (next.step) {
        case step_t::chase_update: next = chase_update(); break;
        case step_t::chasing: next = chasing(); break;
        case step_t::wander: next = wander(); break;
        case step_t::routes: next = passages_and_routes(); break;
        case step_t::fallback: next = done(warp_fallback()); break;
        }
    }
    return finish(*next.result);
}

std::int32_t enemy_think_t::step_behaviours() {
    const auto player = args_.player;
    if (ai_.side_step.pending) {
        logic::prepare(ai_.side_step, enemy_);
    }
    if (ai_.side_step.data && args_.pass == think_pass_t::act && mode() == 1 && player) {
        logic::evaluate(*ai_.side_step.data, ai_.side_step.stream, enemy_, *player);
    }
    if (ai_.back_step.pending) {
        logic::prepare(ai_.back_step, enemy_);
    }
    // The turn of the last strike plus two must lie behind the current turn: after a strike on
    // turn 10 the next evaluation is on turn 13. The unsigned sum wraps, so a stored -1 becomes 1
    // and allows evaluation from turn 2.
    if (ai_.back_step.data && args_.pass == think_pass_t::act && player &&
        static_cast<std::uint32_t>(ai_.back_step_turn) + 2 < static_cast<std::uint32_t>(floor_.turn_counter())) {
        logic::evaluate(*ai_.back_step.data, ai_.back_step.stream, enemy_, *player);
    }
    const auto target = logic::take(ai_.back_step);
    if (!target || !logic::rects_adjacent(enemy_.rect, target->rect)) {
        return think_result::nothing;
    }
    const std::int32_t away = logic::direction_away(enemy_.rect, target->rect);
    const info::skillinf_t* skill = info::skillinf_lookup(back_strike_skill);
    // Without this test a direction of -1 would pass through the formula below as (-1 + 4) % 8 =
    // 3, a valid but wrong facing.
    if (away == -1 || !skill) {
        return think_result::nothing;
    }
    // Turns the enemy towards the target, opposite to the direction away from it: away 2 gives 6,
    // away 6 gives 10 % 8 = 2. The facing stays changed even when the strike yields nothing.
    enemy_.dir = (away + 4) % 8;
    std::weak_ptr<act::action_t> none;
    const std::int32_t result =
        floor_.strike(orders_, args_.step_action ? *args_.step_action : none, enemy_, *skill, mode());
    // The log line and the waiting time belong to a strike that happened; a result of 0 leaves the
    // enemy free to try again next turn.
    if (result != 0) {
        bt_message_t line{bt_text_expand(back_strike_line)};
        unit::format_unit_name(line, enemy_);
        if (!line.text.empty()) {
            floor_.show_log(orders_, enemy_.id(), std::move(line.text));
        }
        ai_.back_step_turn = floor_.turn_counter();
    }
    return result;
}

// Leaving through `skip` clears `ready_` and with it a later warp; the other exits with `nothing`
// keep `ready_` set, so movement can still end in a skill use.
std::int32_t enemy_think_t::skill_phase() {
    const auto skip = [this] {
        ready_ = false;
        fallback_ = false;
        return think_result::nothing;
    };
    if (!args_.act_allowed || args_.pass < think_pass_t::act || !unit_can_act(enemy_)) {
        return skip();
    }
    // A passed mark closes the phase in mode 2 unless the enemy holds passive 27 and its parameter
    // test below succeeds.
    if (mode() == 2 && ai_.passed_mark) {
        if (!enemy_.has_passive(double_action_passive)) {
            return skip();
        }
        // A record's value is its first parameter word.
        if (!enemy_.test_passive(double_action_passive,
                                 [](const info::passiveinf_t& record) { return record.params[0] <= 0; })) {
            return skip();
        }
    }
    // A `mark_turn` of 0 means no mark. With a mark from turn 40, a blind enemy skips turn 41, and
    // turn 42 too if it has passive 28; from turn 43 it may act. The 64-bit difference cannot
    // overflow.
    if (sight_.blind && ai_.mark_turn != 0) {
        const std::int64_t since = std::int64_t{floor_.turn_counter()} - ai_.mark_turn;
        if (since == 1 || (since == 2 && enemy_.has_passive(passive28))) {
            return skip();
        }
    }
    ready_ = true;
    // A live step target has precedence: the skill is held back so that `chasing` can deal with
    // the side step first.
    if (holds_live_target(ai_.side_step) || holds_live_target(ai_.back_step)) {
        return think_result::nothing;
    }
    // An enemy that does not approach moves first and uses its skill only if no move comes of it.
    if (!approaches_) {
        fallback_ = true;
        return think_result::nothing;
    }
    if (const std::int32_t result = floor_.use_skill(use({}, think_treatment_t::in_force)); result != 0) {
        return result;
    }
    if (args_.pass != think_pass_t::move) {
        return think_result::nothing;
    }
    // In the move pass a second try aims along a remembered direction. The first memo counts only
    // on its own turn and cell. The second needs an older turn: one noted on turn 12 gives
    // `same_turn` 1 on turn 13 and 0 on turn 15, with the direction passed both times. With
    // neither memo usable the phase ends.
    const std::int32_t turn = floor_.turn_counter();
    think_use_options_t options;
    options.second = 0;
    if (ai_.memo_a.is_set() && ai_.memo_a.memo_cell == floor_.grid().grid_no(enemy_.position()) &&
        ai_.memo_a.memo_turn == turn) {
        options.direction = ai_.memo_a.memo_key;
        options.same_turn = 1;
    } else if (ai_.memo_b.is_set() && turn > ai_.memo_b.memo_turn) {
        options.direction = ai_.memo_b.memo_key;
        options.same_turn = turn == std::int64_t{ai_.memo_b.memo_turn} + 1 ? 1 : 0;
    } else {
        return think_result::nothing;
    }
    return floor_.use_skill(use(options, think_treatment_t::path));
}

bool enemy_think_t::movement_gate() {
    if (!plan_) {
        return false;
    }
    auto& log = logic::controller_of(enemy_);
    // An enemy that has lost passive 28 would otherwise stay held by the leftover state, since
    // nothing here lets it move while that is nonzero.
    if (log.passive28_state != 0 && !enemy_.has_passive(passive28)) {
        log.passive28_state = 0;
    }
    return log.passive28_state == 0 && unit_can_move(enemy_);
}

// Fills the sight state that every later movement step reads, so it must run before any of them.
// Noticed companions take precedence: the player then gets no entry in `noticed_`, and `pursue`
// reaches the player through the arguments instead.
void enemy_think_t::look_around() {
    room_ = floor_.room_of(enemy_.position());
    const auto& player = args_.player;
    seen_ = player && !floor_.out_of_play(*player) && notices(floor_, enemy_, *player, room_, sight_);
    for (const auto& member : floor_.companion_chain()) {
        if (member && !floor_.out_of_play(*member) && notices(floor_, enemy_, *member, room_, sight_)) {
            noticed_.emplace(floor_.room_of(member->position()), member);
        }
    }
    // Kept before the overwrite because the route step asks whether the enemy was alert before
    // this think. Alert is set to 2 on sight and falls by one per think without it: 2, 1, 0.
    old_alert_ = ai_.alert;
    if (!noticed_.empty()) {
        alerted_ = true;
        ai_.alert = 2;
        noticed_other_ = true;
        return;
    }
    if (player) {
        noticed_.emplace(floor_.room_of(player->position()), player);
    }
    alerted_ = seen_;
    // A restored alert below 0 is a damaged one: it calms to 0 as any other.
    ai_.alert = seen_ ? 2 : std::max(ai_.alert, 1) - 1;
    noticed_other_ = false;
}

// Without sight the enemy tries only the cell ahead in a passage. In a room it tries all shuffled
// steps, those in its facing first; the stable partition keeps the random order of the rest. If
// none works it skips chase and wander and goes straight to the routes.
enemy_think_t::next_t enemy_think_t::blind_move() {
    std::vector<step_record_t> steps;
    if (room_ == -1) {
        steps.push_back(make_step_record(floor_.grid(), enemy_.position(), enemy_.dir));
    } else {
        steps = shuffled_steps(floor_, enemy_);
        std::ranges::stable_partition(steps, [this](const step_record_t& s) { return s.direction == enemy_.dir; });
    }
    if (try_steps_mode(floor_, orders_, enemy_, mode(), steps)) {
        return done(moved());
    }
    return go(step_t::routes);
}

enemy_think_t::next_t enemy_think_t::chase_update() {
    const bool floor_alerted = floor_.alerted();
    if (alerted_ || floor_alerted) {
        // These checks can clear `approaches_`, so they must come before it is read below. A
        // companion met in both loops is tested once, thanks to `visited_`.
        if (enemy_.record() && enemy_.record()->has(info::unit_flag_t::keeps_out_of_reach)) {
            for (const auto& [room, unit] : noticed_) {
                party_reach_check(unit);
            }
            for (const auto& member : floor_.companion_chain()) {
                if (member && member->hp() >= 1.0) {
                    party_reach_check(member);
                }
            }
        }
        // While attackers keep the enemy back, `stuck_count` limits how many thinks it spends
        // retreating; the count is spent even if no retreat step is found.
        if (approaches_) {
            ai_.stuck_count = 0;
        } else if (ai_.stuck_count > 0) {
            --ai_.stuck_count;
            ai_.pursuit = std::max(ai_.pursuit, 2);
            if (room_ != -1 && args_.player && keep_away_move(floor_, orders_, enemy_, mode(), room_, *args_.player)) {
                return done(moved());
            }
        }
    }
    // On an alerted floor the sign of the pursuit is dropped: an enemy that noticed someone turns
    // -3 into 3 and 0 into 1, any other goes to 0. Otherwise an existing pursuit of 3 or more runs
    // down untouched, unless the alarm renews it.
    if (floor_alerted) {
        ai_.pursuit = alerted_ ? std::max(std::abs(ai_.pursuit), 1) : 0;
    } else if (ai_.pursuit == 0 && ai_.wander_count == 0) {
        note_chase(room_, alerted_ ? 1 : -1, 1);
    } else if (ai_.alarmed && alerted_) {
        note_chase(room_, 1, 1);
    } else if (approaches_ && ai_.pursuit < 3) {
        if (room_ != -1 && noticed_.contains(room_) && !sight_.blind) {
            ai_.pursuit = room_pursuit;
        } else if (alerted_) {
            ai_.pursuit = 1;
        }
    }
    ai_.alarmed = false;
    return go(step_t::chasing);
}

// Spends one unit of pursuit before trying anything; a successful move goes through `moved`, which
// may set it anew.
enemy_think_t::next_t enemy_think_t::chasing() {
    if (ai_.pursuit <= 0) {
        return go(step_t::wander);
    }
    --ai_.pursuit;
    if (!approaches_) {
        if (move_by_points(floor_, orders_, enemy_, mode(), args_.player.get())) {
            return done(moved());
        }
        return go(step_t::wander);
    }
    if (const auto quarry = logic::take(ai_.side_step)) {
        if (logic::rects_adjacent(enemy_.rect, quarry->rect)) {
            auto steps = shuffled_steps(floor_, enemy_);
            // The side step must keep contact: steps after which the enemy's full rectangle would
            // no longer touch the quarry are dropped before any is tried.
            std::erase_if(steps, [&](const step_record_t& step) {
                const cell_rect_t at = cell_rect_t::at({step.x, step.y}, {enemy_.size, enemy_.size});
                return !logic::rects_adjacent(at, quarry->rect);
            });
            if (try_steps(floor_, orders_, enemy_, 2, true, steps, 3) > 0) {
                if (mode() == 1) {
                    floor_.apply_condition(enemy_, side_step_condition);
                }
                return done(moved());
            }
        }
        // The side-step target has been taken by now, so `warp_ready` can be true although the
        // skill phase held back. Clearing the wander count makes the enemy choose afresh later.
        fallback_ = warp_ready();
        ai_.wander_count = 0;
        return go(step_t::routes);
    }
    if (const auto result = pursue(true)) {
        return done(*result);
    }
    // The memo may have just been written by `pursue`. Stopping here keeps it: wandering could
    // clear it through `note_chase`, and the skill phase of a later turn needs its direction.
    if (mode() != 1 && ai_.memo_b.is_set()) {
        return done(think_result::nothing);
    }
    return go(step_t::wander);
}

// Tries the player first, then each noticed unit in order of room number. Without the player test,
// as on an alerted floor, the player is approached even when unseen. An empty result means that no
// approach worked, and a blocked direction may have been remembered.
std::optional<std::int32_t> enemy_think_t::pursue(bool with_player_test) {
    const auto& player = args_.player;
    if (player && (!with_player_test || seen_ || (floor_.alerted() && !floor_.out_of_play(*player)))) {
        approach_t how;
        how.exposure = seen_;
        how.blockers = &blocked_;
        const std::int32_t result = approach_player(floor_, orders_, enemy_, mode(), how);
        if (result > 0) {
            return moved();
        }
        // With -1 the enemy may already stand where its attack skill reaches the player; that
        // counts as a move, so the think ends without wandering off. Both units must be found in
        // the scene, else the approach counts as failed.
        if (result == -1 && enemy_.attack_entry().skill) {
            auto& scene = floor_.scene();
            const logic::body_t* own = nullptr;
            const logic::body_t* theirs = nullptr;
            for (const auto& body : scene.units()) {
                own = body.unit.get() == &enemy_ ? &body : own;
                theirs = body.unit == player ? &body : theirs;
            }
            if (own && theirs && logic::skill_reaches_unit(scene, *own, *theirs, *enemy_.attack_entry().skill)) {
                return moved();
            }
        }
        remember_blocked_direction();
    }
    if (noticed_other_) {
        for (const auto& [room, unit] : noticed_) {
            approach_t how;
            how.exposure = true;
            how.target_room = room_;
            how.blockers = &blocked_;
            if (approach_target_rect(floor_, orders_, enemy_, mode(), how, unit->rect) > 0) {
                return moved();
            }
            remember_blocked_direction();
        }
    }
    return std::nullopt;
}

grid_no_t enemy_think_t::new_wander_target(const cell_rect_t& bounds) {
    auto& engine = ai_.engines[0];
    // Drawn in separate statements because C++ leaves the order of argument evaluation open;
    // inside the call the two offsets could swap between builds.
    const std::int32_t r1 = random_int_between(engine, -1, 1);
    const std::int32_t r2 = random_int_between(engine, -1, 1);
    return floor_.grid().grid_no(quadrant_target(bounds, enemy_.position(), ai_.wander_count, r1, r2));
}

enemy_think_t::next_t enemy_think_t::wander() {
    if (room_ == -1 || floor_.alerted()) {
        ai_.wander_count = 0;
        return go(step_t::routes);
    }
    auto& engine = ai_.engines[0];
    const auto& cells = ai_.cells;
    // A new count is drawn when none is running and there is nothing to follow. It is also drawn,
    // even over a running count, when the first of `cells` outside this room, looking at two at
    // most, lies in no room, as after coming in from a passage.
    bool renew = ai_.wander_count == 0 && room_list().empty();
    if (cells.size() >= 2) {
        std::int32_t w = floor_.room_of(floor_.grid().cell_of(cells[0]));
        if (w == room_) {
            w = floor_.room_of(floor_.grid().cell_of(cells[1]));
        }
        renew = renew || w == -1;
    } else if (ai_.wander_count == 0 && cells.empty()) {
        renew = true;
    }
    if (renew) {
        const bool step_by_step = enemy_.record() && enemy_.record()->has(info::unit_flag_t::wanders_step_by_step);
        // The size is the number of thinks to wander, 10 to 30, and the sign the sense of rotation
        // that `quadrant_target` uses. A step-by-step wanderer gets 1, which is used up in this
        // same think.
        std::int32_t count = step_by_step ? 1 : static_cast<std::int32_t>(random_below(engine, 21)) + 10;
        if (random_bool_p(engine, 0.5)) {
            count = -count;
        }
        ai_.wander_count = count;
    }
    if (ai_.wander_count == 0) {
        return go(step_t::routes);
    }
    // A target is given up when it lies in another room or within one cell of the enemy, which
    // counts as arrival; a new one is then chosen from the current position.
    if (ai_.wander_target != -1) {
        const cell_t at = floor_.grid().cell_of(ai_.wander_target);
        if (floor_.room_of(at) != room_ || logic::widened(enemy_.rect, 1).contains(at)) {
            ai_.wander_target = -1;
        }
    }
    if (ai_.wander_target == -1) {
        ai_.wander_target = new_wander_target(floor_.room_bounds(room_));
    }
    // Counts towards zero from either side, and after the target was chosen, since the choice
    // needs the sign.
    ai_.wander_count += ai_.wander_count > 0 ? -1 : 1;
    const grid_no_t target = ai_.wander_target;
    if (target != -1) {
        if (ai_.wander_count == 0) {
            ai_.room_steps = 0;
            ai_.wander_target = -1;
            ai_.room_cells.clear();
        }
        // The stored target is put back after the approach, so only this function decides when it
        // changes; on the last count that is the cleared -1, while the local `target` still guides
        // the step.
        const grid_no_t kept = ai_.wander_target;
        const logic::target_memo_t memo = ai_.memo_b;
        const cell_t before = enemy_.position();
        const bool stepped =
            approach_cell(floor_, orders_, enemy_, mode(), false, false, floor_.grid().cell_of(target));
        ai_.wander_target = kept;
        if (stepped) {
            note_chase_step();
            // `note_chase_step` has just cleared the memo. If the approach succeeded without
            // changing the cell, the enemy is still blocked, so the saved memo is restored.
            if (memo.is_set() && enemy_.position() == before) {
                ai_.memo_b = memo;
            }
            ++ai_.room_steps;
            return done(think_result::moved);
        }
    }
    if (ai_.wander_count == 0) {
        note_chase_step();
    }
    return go(step_t::routes);
}

enemy_think_t::next_t enemy_think_t::passages_and_routes() {
    const auto& player = args_.player;
    if (room_ == -1) {
        const std::int32_t walked = passage_walk(floor_, orders_, enemy_, mode());
        if (walked > 0) {
            return done(moved());
        }
        if (walked < 0) {
            return go(step_t::fallback);
        }
        // The random draw is made only for an enemy that approaches, so reordering the condition
        // would shift the engine's later numbers. Here any nonzero approach result ends the think
        // as moved, -1 included, unlike in `pursue`.
        if (approaches_ && random_bool_p(ai_.engines[0], 0.5)) {
            approach_t how;
            how.no_stay = true;
            how.exposure = alerted_;
            how.blockers = &blocked_;
            if (approach_player(floor_, orders_, enemy_, mode(), how) != 0) {
                return done(moved());
            }
            remember_blocked_direction();
            return go(step_t::fallback);
        }
        if (move_by_points(floor_, orders_, enemy_, mode(), player.get())) {
            return done(moved());
        }
        return go(step_t::fallback);
    }
    if (approaches_ && floor_.alerted()) {
        if (const auto result = pursue(false)) {
            return done(*result);
        }
        return go(step_t::fallback);
    }
    const auto listed = room_list();
    // Uses the alert from before this think, so an enemy that has just lost sight heads for the
    // player's last cell if that is among the room's listed cells.
    if (approaches_ && old_alert_ > 0 && player) {
        const grid_no_t last = logic::pc_of(*player).last_cell;
        if (last != ai_.wander_target && contains(listed, last)) {
            ai_.wander_target = last;
        }
    }
    // On the hundredth count a target still listed is kept and the remembered cells are cleared;
    // otherwise the target is dropped and only remembered cells that are still listed remain.
    if (++ai_.room_steps >= room_check_steps) {
        ai_.room_steps = 0;
        if (ai_.wander_target != -1 && contains(listed, ai_.wander_target)) {
            ai_.room_cells.clear();
        } else {
            ai_.wander_target = -1;
            std::erase_if(ai_.room_cells, [&](grid_no_t cell) { return !contains(listed, cell); });
        }
    }
    if (room_route_move(floor_, orders_, enemy_, mode(), room_)) {
        return done(moved());
    }
    return go(step_t::fallback);
}

std::int32_t enemy_think_t::warp_fallback() {
    if (!fallback_) {
        return think_result::nothing;
    }
    return floor_.use_skill(use({}, think_treatment_t::in_force));
}

// Sets the pursuit for the coming thinks: 15 with a noticed unit in the given room, else `count`
// when the sign is positive. Sign 0 asks the senses again, as the enemy may have moved since. A
// negative sign ends the pursuit only in a passage whose front entry of `cells` lies in a room;
// elsewhere it stays as it was.
void enemy_think_t::note_chase(std::int32_t room, std::int32_t sign, std::int32_t count) {
    ai_.alarmed = false;
    if (room != -1 && noticed_.contains(room) && !sight_.blind) {
        ai_.pursuit = room_pursuit;
    } else {
        if (sign == 0) {
            const bool any = std::ranges::any_of(noticed_, [&](const auto& entry) {
                return !floor_.out_of_play(*entry.second) && notices(floor_, enemy_, *entry.second, room, sight_);
            });
            sign = any ? 1 : -1;
        }
        if (sign > 0) {
            ai_.pursuit = count;
        } else if (room == -1 && !ai_.cells.empty() && floor_.room_of(floor_.grid().cell_of(ai_.cells.front())) != -1) {
            ai_.pursuit = 0;
        }
    }
    // Happens on every path, so a caller that still needs the memo must save it first, as `wander`
    // does.
    ai_.memo_b = {};
}

void enemy_think_t::remember_blocked_direction() {
    if (blocked_done_) {
        return;
    }
    // Only blockers that share the low byte of the enemy's type count: 0x203 and 0x103 match,
    // 0x204 does not.
    for (auto& [direction, units] : blocked_.blockers) {
        std::erase_if(units, [this](const unit_ptr_t& unit) {
            return static_cast<std::uint8_t>(unit->type) != static_cast<std::uint8_t>(enemy_.type);
        });
    }
    for (const std::int32_t offset : blocked_scan) {
        // C++ keeps the sign in a remainder, hence the added 8: facing 1 with offset -2 gives -1,
        // then 7.
        const std::int32_t direction = ((enemy_.dir + offset) % 8 + 8) % 8;
        const auto found = blocked_.blockers.find(direction);
        if (found == blocked_.blockers.end() || found->second.empty()) {
            continue;
        }
        const grid_no_t cell = floor_.grid().grid_no(enemy_.position() + logic::direction_step(direction));
        // An unchanged cell and direction keep their old turn, so the memo's age runs from when
        // the block was first noted.
        if (cell != ai_.memo_b.memo_cell || direction != ai_.memo_b.memo_key) {
            ai_.memo_b = {cell, direction, floor_.turn_counter()};
        }
        blocked_done_ = true;
        return;
    }
}

// Clears `approaches_` if the companion can already hit the enemy from its place with the plain
// attack area. A companion without an attack skill gets the other area and is passed over, and one
// missing from the scene changes nothing.
void enemy_think_t::party_reach_check(const unit_ptr_t& companion) {
    if (!visited_.insert(companion.get()).second || !approaches_) {
        return;
    }
    const info::skillinf_t* attack = companion->attack_entry().skill;
    if ((attack ? attack->range_id : bare_attack_area) != plain_attack_area) {
        return;
    }
    auto& scene = floor_.scene();
    const logic::body_t* from = nullptr;
    const logic::body_t* to = nullptr;
    for (const auto& body : scene.units()) {
        from = body.unit == companion ? &body : from;
        to = body.unit.get() == &enemy_ ? &body : to;
    }
    approaches_ = !(from && to && logic::unit_reaches_unit(scene, *from, *to));
}

} // namespace

// Picks a point near the middle of a neighbouring quarter of the room, so repeated calls lead
// around it. In a room from (0,0) to (12,8), position (2,2) with a positive count and no offsets
// gives (9,2), then (9,6), (3,6) and (3,2); a negative count goes the other way round. The x
// choice depends on the vertical half and the y choice on the horizontal one.
cell_t quadrant_target(const cell_rect_t& room, cell_t position, std::int32_t wander_count, std::int32_t r1,
                       std::int32_t r2) {
    const std::int32_t w = room.right - room.left;
    const std::int32_t h = room.bottom - room.top;
    const std::int32_t cx = room.left + w / 2;
    const std::int32_t cy = room.top + h / 2;
    std::int32_t sx = position.x >= cx ? 1 : -1;
    std::int32_t sy = position.y >= cy ? 1 : -1;
    if (wander_count > 0) {
        sy = -sy;
    } else {
        sx = -sx;
    }
    std::int32_t tx = room.left + (sy >= 0 ? 3 * w : w) / 4 + r1;
    std::int32_t ty = room.top + (sx >= 0 ? 3 * h : h) / 4 + r2;
    // Right and bottom are exclusive, so the offsets must not push the point out. With left 0 and
    // width 2, 6 / 4 + 1 gives 2, which is cut to 1.
    tx = tx < cx ? std::max(tx, room.left) : std::min(tx, room.right - 1);
    ty = ty < cy ? std::max(ty, room.top) : std::min(ty, room.bottom - 1);
    return {tx, ty};
}

std::int32_t think_enemy(npc_floor_t& floor, unit::enemy_unit_t& enemy, const think_args_t& args) {
    enemy_think_t think(floor, enemy, args);
    return think.run();
}

} // namespace velmora::battle::ai
