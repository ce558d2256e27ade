/*
 * Changes the player's DP and turns the outcome into something to show. dp_change does the
 * arithmetic, stores the new gauge value and reports which skills came within reach;
 * emplace_dp_change_orders presents that result as orders, while present_defeat_dp_gain presents
 * it as suborders of an action. turn_dp_drain goes its own way: it lowers the gauge and leaves it
 * to the caller to show the result and deal with the supporters it returns.
 */
#include "battle/turn/dp_changes.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/turn/registry_visits.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"
#include "data/config.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/text/message.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t top_level = 99;
constexpr std::int32_t drain_cell = 70;
constexpr std::int32_t unlocked_line = 145;

/// The view of the highest level: its top is the absolute cap. Made again each time, since the tables it points
/// into are loaded again when the game state is reset.
info::deviltry_view_t top_view() {
    return info::build_deviltry_view(top_level);
}

float drain_amount() {
    return config_float_or(drain_cell, 1.0f);
}

/// The skills that the deviltry table names with a DP threshold.
std::vector<const info::skillinf_t*> thresholded_skills() {
    std::vector<const info::skillinf_t*> skills;
    for (const info::deviltryinf_t& record : info::deviltry_table.records()) {
        const info::skillinf_t* skill = info::skillinf_lookup(record.id);
        // A cost of 0 means no threshold, so such a skill is never announced as unlocked.
        if (skill != nullptr && skill->dp_cost != 0) {
            skills.push_back(skill);
        }
    }
    return skills;
}

} // namespace

std::vector<gameid::UNIT_ID> make_unit_pair(const unit::object_t& a, const unit::object_t& b) {
    return {a.id(), b.id()};
}

dp_change_result_t dp_change(std::int32_t amount, std::int32_t current_max) {
    const info::deviltry_view_t view = top_view();
    const auto cap = static_cast<float>(view.top);
    const float dp = unit::player_deviltry();
    // Without a rate map nothing can be gained: a missing or empty deviltry table changes nothing.
    if (view.steps.empty()) {
        return {};
    }
    // Finds the first step whose key lies above the DP held, and its value is the rate. With keys
    // 100 and 200, a DP of 100 already takes the rate of 200; past the last key the last step's
    // rate goes on.
    auto step = view.steps.upper_bound(saturate_to_int(dp));
    if (step == view.steps.end()) {
        step = std::prev(view.steps.end());
    }
    // A DP of 20 and an amount of 10 at rate 1.5 give 35. A negative gauge counts as 0 here, and
    // only the upper end is capped.
    float next = static_cast<float>(amount) * step->second + (dp >= 0 ? dp : 0.0f);
    next = std::min(next, cap);
    if (dp == next) {
        return {};
    }
    // Thresholds are compared with the DP cut to current_max: with a maximum of 100, a rise from
    // 90 to 130 does not unlock a skill that costs 120.
    const auto reached = [current_max](float value) { return std::min(value, static_cast<float>(current_max)); };
    std::vector<const info::skillinf_t*> pending;
    // The skills still out of reach must be gathered before the gauge is written, or those reached
    // earlier would be announced again.
    for (const info::skillinf_t* skill : thresholded_skills()) {
        if (reached(dp) < skill->dp_cost) {
            pending.push_back(skill);
        }
    }
    unit::player_set_deviltry(next);
    // Read back after the write, so that unlocks and the shown number follow what the gauge really
    // holds.
    const float stored = unit::player_deviltry();
    const float shown = std::clamp(stored, 0.0f, cap);
    dp_change_result_t result;
    for (const info::skillinf_t* skill : pending) {
        if (skill->dp_cost == 0 || reached(stored) >= skill->dp_cost) {
            result.unlocked.push_back(skill->id);
        }
    }
    result.dp = saturate_to_int(shown);
    result.changed = true;
    return result;
}

void emplace_change_dp_order(order_list_t& orders, const unit::unit_t& unit, std::int32_t dp, const unit_ptr& partner) {
    auto order = std::make_shared<act::change_dp_t>(std::max(dp, 0));
    target_pair_or_single(*order, unit, partner);
    orders.push_back(std::move(order));
}

std::u16string unlocked_skill_line(std::int32_t skill) {
    bt_message_t line{bt_text_expand(unlocked_line)};
    return append_text_ff80ff(line, skill).text;
}

void emplace_dp_change_orders(unit::unit_t& player, order_list_t& orders, std::int32_t amount,
                              const unit_ptr& partner) {
    turn_battle_t* battle = battle_of(player);
    // Without a battle the absolute cap stands in, so thresholds are then held back by nothing
    // lower.
    const std::int32_t current_max = battle != nullptr ? battle->current_deviltry_max() : top_view().top;
    const dp_change_result_t result = dp_change(amount, current_max);
    if (!result.changed) {
        return;
    }
    emplace_change_dp_order(orders, player, result.dp, partner);
    const std::uint64_t serial = battle != nullptr ? battle->display_serial() : 0;
    for (const std::int32_t skill : result.unlocked) {
        auto line = std::make_shared<act::log_t>(serial, unlocked_skill_line(skill));
        line->gated = false;
        orders.push_back(std::move(line));
    }
    if (!result.unlocked.empty() && battle != nullptr) {
        flash_all_units_orders(battle->units(), orders);
    }
}

void present_defeat_dp_gain(act::action_t& action, turn_battle_t& battle, std::int32_t amount) {
    // Leaves before dp_change, so that without a player the stored DP stays as it is too.
    if (!battle.player()) {
        return;
    }
    const dp_change_result_t result = dp_change(amount, battle.current_deviltry_max());
    if (!result.changed) {
        return;
    }
    suborder_makers_t& make = suborder_makers();
    push_suborder(action.suborders, make.show_dp(std::max(result.dp, 0)));
    for (const std::int32_t skill : result.unlocked) {
        emplace_show_log<8>(action, unlocked_skill_line(skill));
    }
    if (!result.unlocked.empty()) {
        emplace_flash_all_units(action, battle.units());
    }
}

dp_drain_result_t turn_dp_drain(unit::unit_t& player) {
    turn_battle_t* battle = battle_of(player);
    if (battle == nullptr) {
        return {};
    }
    std::vector<unit_ptr> supporters = battle->standing_supporters();
    // The drain is the price of standing supporters: with none, the gauge is left alone and no
    // change is reported.
    if (supporters.empty()) {
        return {};
    }
    const auto cap = static_cast<float>(top_view().top);
    const float dp = unit::player_deviltry();
    const float next = std::min(std::max(dp - drain_amount(), 0.0f), cap);
    float shown = dp;
    if (next != dp) {
        unit::player_set_deviltry(next);
        shown = std::clamp(unit::player_deviltry(), 0.0f, cap);
    }
    dp_drain_result_t result;
    result.dp = saturate_to_int(shown);
    // Set even when the gauge was already at 0 and nothing was written, so the caller still gets
    // the supporters to act on.
    result.changed = true;
    // Less than one whole point counts as empty, in line with the truncated number: 1.4 less a
    // drain of 1 leaves 0.4, which shows as 0 and lists the supporters.
    if (shown < 1.0f) {
        result.supporters = std::move(supporters);
    }
    return result;
}

} // namespace velmora::battle::turn
