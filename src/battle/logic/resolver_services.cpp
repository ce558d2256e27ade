/*
 * Looks up a skill's table rows, answers one npc permission question and builds the small records
 * and callbacks that skill resolution passes on. The factories mostly pack their arguments into an
 * owned object, while emplace_touch_ladar appends one to the action's suborders. Nothing is kept
 * here between calls.
 */
#include "battle/logic/resolver_services.h"

#include "battle/logic/controller.h"
#include "battle/turn/rule_callbacks.h"
#include "data/tables/skill.h"

namespace velmora::battle::logic {

std::span<const info::skillinf_t> skillinf_of(std::int32_t id) {
    // Both searches need the table sorted by id. With ids 3, 5, 5, 8, a lookup of 5 gives the two
    // middle records, and 6 gives an empty range placed at 8.
    const std::span<const info::skillinf_t> all = info::skill_table.records();
    const auto first = std::ranges::lower_bound(all, id, {}, &info::skillinf_t::id);
    const auto last = std::upper_bound(
        first, all.end(), id, [](std::int32_t key, const info::skillinf_t& record) { return key < record.id; });
    return {first, last};
}

std::unique_ptr<act::detail::pre_unit_t> clone_participant_base(const act::detail::pre_unit_t& record) {
    return std::make_unique<act::detail::pre_unit_t>(record);
}

std::unique_ptr<position_record_t> make_position_record(std::pair<std::int32_t, std::int32_t> pair,
                                                        std::int32_t value) {
    return std::make_unique<position_record_t>(position_record_t{pair.first, pair.second, value});
}

std::unique_ptr<trigger_entry_t> make_trigger_entry(const std::shared_ptr<const void>& source,
                                                    const std::shared_ptr<const void>& target, std::int32_t value,
                                                    std::int32_t extra) {
    // The zero fills reserved. The entry holds weak pointers, so queuing it does not keep source
    // or target alive, and a reader must lock them and expect null.
    return std::make_unique<trigger_entry_t>(trigger_entry_t{source, target, 0, value, extra});
}

std::unique_ptr<trigger_entry_t> make_trigger_entry(const std::shared_ptr<const void>& object, std::int32_t value,
                                                    std::int32_t extra) {
    return make_trigger_entry(object, object, value, extra);
}

bool npc_allows_change(ai_t& ai, std::int32_t id, std::int32_t delta) {
    if (delta == 0) {
        return true;
    }
    // A delta of zero has returned by now, so only a real change marks the controller. For a
    // listed id, +2 passes and -2 fails; for any other id it is the reverse.
    ai.ids_enabled = true;
    return ai.ids.contains(id) ? delta >= 0 : delta <= 0;
}

std::function<bool(gameid::ITEM_ID)> make_item_set_test(std::set<gameid::ITEM_ID> ids) {
    return [ids = std::move(ids)](gameid::ITEM_ID id) { return ids.contains(id); };
}

void emplace_touch_ladar(act::action_t& action, std::vector<std::int32_t> cells) {
    action.suborders.push_back(std::make_unique<act::touch_ladar_so>(std::move(cells)));
}

act::thrown_item_t make_use_record(gameid::UNIT_ID object, float length, math::point_t start, math::point_t aim,
                                   math::point_t end, const std::shared_ptr<const void>& counter, float value_a,
                                   float value_b, double time, bool flag) {
    return act::thrown_item_t{
        object, length, start, aim, end, counter, value_a, value_b, time, act::thrown_item_t::landed, flag, nullptr};
}

act::thrown_item_t make_use_record_same_pair(gameid::UNIT_ID object, float length, math::point_t start,
                                             math::point_t aim, std::int32_t outcome,
                                             const std::shared_ptr<const void>& counter, float value_a, float value_b,
                                             double time, bool flag) {
    // The aim is passed as the end too, and the landed outcome from make_use_record is then
    // overwritten.
    act::thrown_item_t record = make_use_record(object, length, start, aim, aim, counter, value_a, value_b, time, flag);
    record.outcome = outcome;
    return record;
}

std::function<bool(unit::lower_t&)> make_reveal_trap_visitor(act::action_t& action, const unit::unit_t& user) {
    // Both are held by reference, so the action and the user must outlive the visitor.
    return [&action, &user](unit::lower_t& object) { return turn::reveal_trap(action, object, user); };
}

std::unique_ptr<act::show_consumed_t> make_show_consumed(gameid::UNIT_ID id) {
    return std::make_unique<act::show_consumed_t>(id);
}

} // namespace velmora::battle::logic
