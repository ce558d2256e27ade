#include "battle/system/wiring_kinds.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/screen_suborders.h"
#include "battle/kinds/state_lines.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/controller.h"
#include "battle/logic/strike.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "store/items/stats.h"
#include "store/items/text.h"
#include "store/passives/holders.h"
#include "store/state/tables.h"

namespace velmora::battle {
namespace {

constexpr std::int32_t worn_down_line = 85;
constexpr std::int32_t attack_log_kind = 4;

std::int32_t race_id(const unit::unit_t& unit) {
    return unit.record() ? unit.record()->id : 0;
}

/// The counters of an npc's controller that the attack raises and compares: its hits, its knock-out number and the
/// side bits of those that struck it.
logic::strike_hooks_t::npc_counters_t npc_counters(unit::unit_t& npc) {
    if (dynamic_cast<unit::npc_unit_t*>(&npc) == nullptr) {
        return {};
    }
    logic::ai_t& ai = logic::ai_of(npc);
    return {&ai.hit_value, &ai.hit_serial, &ai.hit_flags};
}

/// A skill's singly effect (kind 1) or stage effect (kind 0) at the user, before its attack.
void push_presentation(act::action_t* order, std::int32_t kind, std::int32_t id, const unit::unit_t& user,
                       double delay) {
    if (order == nullptr) {
        return;
    }
    if (kind == 1) {
        auto singly = std::make_unique<act::singly_so>();
        singly->singly = id;
        singly->origin_id = user.id();
        singly->origin = user.area();
        singly->id = user.id();
        singly->area = user.area();
        singly->offset = delay;
        order->suborders.push_back(std::move(singly));
        return;
    }
    auto effect = std::make_unique<act::effect_so>();
    effect->effect = id;
    effect->user_type = user.type;
    effect->user_race = race_id(user);
    effect->value = user.dir;
    effect->area = user.area();
    effect->offset = delay;
    order->suborders.push_back(std::move(effect));
}

/// Condition ids each once, in order, as the condition presentation compares them.
turn::condition_list_t condition_list(std::vector<gameid::CONDITION_ID> ids) {
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

/// A hit changed the unit's conditions: the change is shown in the use's performance.
void present_condition_change(act::action_t* order, unit::unit_t& unit,
                              const std::vector<gameid::CONDITION_ID>& before) {
    if (order == nullptr) {
        return;
    }
    turn::set_passive_orders(*order, unit, condition_list(before), condition_list(unit.condition_ids()), {}, 0, 0);
}

/// An effect of a use changed a target's conditions: the target is marked for its display, and the change is shown
/// in the use's performance.
void present_target_change(act::action_t* order, logic::unit_snapshot_t& target,
                           const std::vector<gameid::CONDITION_ID>& before) {
    if (order == nullptr) {
        target.use.passive_change = true;
        return;
    }
    const turn::condition_list_t after =
        target.raw != nullptr ? condition_list(target.raw->condition_ids()) : turn::condition_list_t{};
    turn::present_target_conditions(target, *order, condition_list(before), after, {}, 0);
}

/// The unit's condition marks drawn again, as the order plays.
void redraw_condition_marks(act::action_t* order, unit::unit_t& unit) {
    if (order == nullptr) {
        return;
    }
    auto shown = std::make_unique<act::actor_condition_so>();
    shown->id = unit.id();
    turn::turn_hooks().condition_marks(unit, shown->conditions, shown->passives);
    order->suborders.push_back(std::move(shown));
}

} // namespace

bool wear_cursed_items(act::action_t* order, unit::unit_t& player) {
    const std::int32_t wearer = race_id(player);
    const auto wears_down = [&](const data::item_record_t& item) { return logic::wears_down(item, wearer); };
    const auto& worn = data::item_list(data::item_container_t::items).records;
    if (wearer == 0 || std::none_of(worn.begin(), worn.end(), wears_down)) {
        return false;
    }
    for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
        if (!wears_down(item)) {
            continue;
        }
        if (std::u16string line = kinds::item_line(worn_down_line, data::item_view_text_counted(item));
            order != nullptr && !line.empty()) {
            (void)turn::emplace_show_log<attack_log_kind>(*order, std::move(line));
        }
        --item.level;
    }
    player.clear_caches();
    return true;
}

void connect_kinds_strike() {
    logic::strike_hooks_t& hooks = logic::strike_hooks();
    hooks.npc_counters = npc_counters;
    hooks.set_alarm = [](unit::unit_t& npc, std::int32_t turns) {
        if (dynamic_cast<unit::npc_unit_t*>(&npc) != nullptr) {
            logic::ai_of(npc).turn_countdown = turns;
        }
    };
    hooks.log_line = [](act::action_t* order, std::u16string text, std::shared_ptr<bool> done) {
        if (order == nullptr || text.empty()) {
            return;
        }
        act::log_line_t& line = turn::emplace_show_log<attack_log_kind>(*order, std::move(text));
        line.holder = std::move(done);
    };
    hooks.wear_cursed_items = [](act::action_t* order, unit::unit_t& player) {
        (void)wear_cursed_items(order, player);
    };
    // The streak that passive 79 reads is the controller's state of standing where that passive applies.
    hooks.streak = [](const unit::unit_t& unit) {
        return logic::controller_of(const_cast<unit::unit_t&>(unit)).passive79_state;
    };
    hooks.presentation = push_presentation;
    hooks.condition_marks = redraw_condition_marks;
    hooks.condition_orders = present_condition_change;
    hooks.target_conditions = present_target_change;
    hooks.item_passives = [](const data::item_record_t& item, std::int32_t passive) {
        return data::passive_records(passive, data::passive_map_build(item));
    };
    // An item strikes with its rating: the attack asks with the one stat that the item's kind goes to, and only that
    // stat's entry reaches the rating, so the others may stand at the same value.
    hooks.item_attack_value = [](const data::item_record_t& item, double stat) {
        const std::array<double, 4> parts = data::item_stats(item, {stat, stat, stat, stat});
        return parts[0] + parts[1] + parts[2] + parts[3];
    };
}

} // namespace velmora::battle
