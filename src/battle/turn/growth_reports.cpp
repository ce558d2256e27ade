/*
 * Turns growth results into experience lines, a display of a companion's turns and orders that let
 * a dropped item's handle go. gain_line builds each text, and three makers return sets of
 * callbacks that hand the results either to the action under construction or to a list of orders.
 * The callbacks hold that action or list by reference, so a set must not outlive it. A callback
 * that a maker does not fill stays an empty std::function, which throws when called, so it has to
 * be tested first.
 */
#include "battle/turn/growth_reports.h"

#include "battle/act/hud_suborders.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"

namespace velmora::battle::turn {
namespace {

/// The selector of the suborder that lets a dropped item's handle go.
constexpr std::int32_t floor_item_selector = 7;

bool heroes_race(gameid::RACE_ID race) {
    return race == 10 || race == 20 || race == 30;
}

// A text that the data lacks writes no line: an empty line in the log tells the player nothing.

void add_line(act::action_t& action, std::u16string&& text) {
    if (!text.empty()) {
        emplace_show_log<8>(action, std::move(text));
    }
}

void add_log_order(act::order_list_t& orders, const unit::unit_t& unit, const unit::unit_t* partner,
                   std::u16string&& text) {
    if (!text.empty()) {
        orders.push_back(emplace_log_order(unit, partner, std::move(text)));
    }
}

} // namespace

std::u16string coloured_race_name(gameid::RACE_ID race) {
    // A race missing from the names gives an empty string without the colour codes, so no bare
    // markup reaches a line.
    const bt_text_t* name = bt_text_find(text_group::names, race);
    if (name == nullptr) {
        return {};
    }
    return std::u16string(heroes_race(race) ? text_colour::hero : text_colour::unit) + bt_text_wide(name) +
           std::u16string(text_colour::end);
}

std::u16string gain_line(std::int32_t text, const unit::unit_t* unit, gameid::RACE_ID race, std::int32_t n) {
    bt_message_t line{bt_text_expand(text)};
    // The empty result is the signal on which add_line and add_log_order drop the line, so it has
    // to be returned before any name or number goes in.
    if (line.text.empty()) {
        return {};
    }
    // With a unit the race is ignored, which is why callers pass 0 for it; without one the race's
    // name fills the unit placeholder.
    if (unit != nullptr) {
        unit::format_unit_name(line, *unit);
    } else {
        append_coloured_text(line, placeholder_t::unit, coloured_race_name(race));
    }
    put_number_text(line, n);
    return line.text;
}

// Leaves companion_turn and floor_item empty.
growth_reports_t defeat_handler_reports(act::action_t& action) {
    growth_reports_t reports;
    reports.player_gain = [&action](const unit::unit_t& unit, std::int32_t n) {
        add_line(action, gain_line(player_gain_text, &unit, 0, n));
    };
    reports.reserve_gain = [&action](gameid::RACE_ID race, const unit::unit_t&, std::int32_t n) {
        add_line(action, gain_line(reserve_gain_text, nullptr, race, n));
    };
    reports.field_gain = [&action](const unit::unit_t& first, const unit::unit_t& second, std::int32_t n) {
        // The player's own kill names the unit it defeated.
        if ((first.type & unit::type_bit::player) != 0) {
            // Text 182 names the second unit; with any other first unit, text 20 names the first
            // and the second goes unmentioned.
            add_line(action, gain_line(player_defeat_gain_text, &second, 0, n));
        } else {
            add_line(action, gain_line(field_gain_text, &first, 0, n));
        }
    };
    return reports;
}

// The partner is captured as a plain pointer, so it must live as long as the callbacks;
// companion_turn stays empty.
growth_reports_t death_growth_reports(act::order_list_t& orders, const unit::unit_t* partner) {
    growth_reports_t reports;
    reports.player_gain = [&orders, partner](const unit::unit_t& unit, std::int32_t n) {
        if (n != 0) {
            add_log_order(orders, unit, partner, gain_line(player_gain_text, &unit, 0, n));
        }
    };
    reports.reserve_gain = [&orders, partner](gameid::RACE_ID race, const unit::unit_t& unit, std::int32_t n) {
        if (n != 0) {
            // The line names only the race, yet the order still needs the unit it is about.
            add_log_order(orders, unit, partner, gain_line(reserve_gain_text, nullptr, race, n));
        }
    };
    reports.field_gain = [&orders, partner](const unit::unit_t& first, const unit::unit_t&, std::int32_t n) {
        if (n != 0) {
            add_log_order(orders, first, partner, gain_line(field_gain_text, &first, 0, n));
        }
    };
    reports.floor_item = [&orders](const unit::unit_t& unit, const std::shared_ptr<unit::litem_t>&,
                                   const std::shared_ptr<driver::has_push_t>&, std::shared_ptr<const void>&& handle) {
        // The handle is moved on, so the callback keeps no share of it; the item and the push are
        // not used.
        orders.push_back(make_free_discard_order(unit.id(), std::move(handle)));
    };
    return reports;
}

growth_reports_t gain_routine_reports(act::action_t& action) {
    growth_reports_t reports;
    reports.player_gain = [&action](const unit::unit_t& unit, std::int32_t n) {
        if (n != 0) {
            add_line(action, gain_line(player_gain_text, &unit, 0, n));
        }
    };
    reports.reserve_gain = [&action](gameid::RACE_ID race, const unit::unit_t&, std::int32_t n) {
        if (n != 0) {
            add_line(action, gain_line(reserve_gain_text, nullptr, race, n));
        }
    };
    // The second unit is ignored even when the player is first, unlike in the defeat handler.
    reports.field_gain = [&action](const unit::unit_t& first, const unit::unit_t&, std::int32_t n) {
        if (n != 0) {
            add_line(action, gain_line(field_gain_text, &first, 0, n));
        }
    };
    reports.companion_turn = [&action](gameid::RACE_ID race, std::int32_t count, std::int32_t value) {
        // Only the count decides: with a count of 0 nothing is shown, whatever the value is.
        if (count != 0) {
            auto shown = std::make_unique<act::show_valet_turn_t>();
            shown->race = race;
            shown->count = count;
            shown->value = value;
            push_suborder(action, std::move(shown));
        }
    };
    reports.floor_item = [&action](const unit::unit_t&, const std::shared_ptr<unit::litem_t>&,
                                   const std::shared_ptr<driver::has_push_t>&, std::shared_ptr<const void>&& handle) {
        push_suborder(action, make_discard_object(floor_item_selector, std::move(handle)));
    };
    return reports;
}

} // namespace velmora::battle::turn
