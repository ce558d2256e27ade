#include "battle/ai/defeat_lines.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/ai/levelup_lines.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/text/message.h"

namespace velmora::battle::ai {

namespace {

/// btText lines of a defeat's gains.
constexpr std::int32_t player_exp_line = 182;
constexpr std::int32_t exp_line = 20;
constexpr std::int32_t race_point_line = 203;
constexpr std::int32_t gold_line = 224;

/// The log's line kind of a use's lines.
constexpr std::int32_t use_line_kind = 8;

void add_line(act::action_t& order, bt_message_t&& line) {
    if (!line.text.empty()) {
        order.suborders.push_back(std::make_unique<act::log_line_t>(use_line_kind, std::move(line.text)));
    }
}

} // namespace

defeat_callbacks_t defeat_suborder_callbacks(act::action_t& order) {
    defeat_callbacks_t callbacks;
    act::action_t* out = &order;
    callbacks.on_exp = [out](const unit::unit_t& receiver, const unit::unit_t& defeated, const int& amount) {
        const bool player = (receiver.type & unit::type_bit::player) != 0;
        bt_message_t line{bt_text_expand(player ? player_exp_line : exp_line)};
        unit::format_unit_name(line, player ? defeated : receiver);
        add_line(*out, std::move(put_number_text(line, amount)));
    };
    callbacks.on_level = [out](const unit::unit_t& receiver, const unit::unit_t&, const info::level_result_t& change,
                               const int& old_level, const bool&) {
        for (const auto& text : levelup_messages(receiver, change, old_level, nullptr).lines) {
            out->suborders.push_back(std::make_unique<act::log_line_t>(use_line_kind, *text));
        }
    };
    callbacks.on_race_points = [out](const gameid::RACE_ID& race, const unit::unit_t&, const int& count) {
        bt_message_t line{bt_text_expand(race_point_line)};
        coloured_text_by_id(line, race);
        add_line(*out, std::move(put_number_text(line, count)));
    };
    callbacks.on_gold = [out](const unit::unit_t& defeated, const int& amount) {
        bt_message_t line{bt_text_expand(gold_line)};
        unit::format_unit_name(line, defeated);
        add_line(*out, std::move(put_number_text(line, amount)));
    };
    callbacks.on_dp = [out](const int& dp) { defeat_hooks().dp_suborders(*out, dp); };
    callbacks.on_placed = [out](unit::unit_t&, const std::shared_ptr<unit::lower_t>& object, const math::point_t& cell,
                                const std::shared_ptr<int>& counter) {
        defeat_hooks().landing_suborders(*out, object, cell, counter);
    };
    callbacks.on_conditions = [out](const unit::unit_t&, unit::unit_t& receiver,
                                    const std::vector<gameid::CONDITION_ID>& conditions,
                                    const std::vector<std::int32_t>& results) {
        defeat_hooks().condition_suborders(*out, receiver, conditions, results);
    };
    callbacks.on_darkness = [out] { defeat_hooks().darkness_suborders(*out); };
    return callbacks;
}

} // namespace velmora::battle::ai
