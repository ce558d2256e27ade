/*
 * Closes a use once its effects are decided: it reveals the trail, writes the item line, lets a
 * thrown item land, charges mp, tp and dp, and uses up the item. The three entry points depend on
 * what the order says about the effects, so they belong after the targets have been dealt with.
 * Changes go to the live state and also to the order, as records or suborders that show them.
 * charges_waived is shared, so that costs and consume_item agree on which uses are free.
 */
#include "battle/act/records.h"
#include "battle/logic/resolver_services.h"
#include "battle/resolve/costs.h"
#include "battle/resolve/factory.h"
#include "battle/resolve/support.h"
#include "battle/resolve/use.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/util/numeric.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::logic::detail {

namespace {

constexpr std::int32_t passive_throw = 128;
constexpr std::int32_t passive_no_tp = 68;
constexpr std::int32_t line_item_broke = 250;
constexpr std::int32_t event_mp_empty = 170;
constexpr std::int32_t event_hungry = 147;
constexpr std::int32_t attack_kind = 2;
constexpr gameid::RACE_ID breakable_class = 0x21000061;

// Right and bottom lie one past the last cell, hence the - 1: left 2 and right 3 give 2, left 2
// and right 4 give 2.5, the middle between cells 2 and 3.
math::vec2_t centre(const math::rect_t& rect) {
    return {rect.left + (rect.right - 1 - rect.left) * 0.5f, rect.top + (rect.bottom - 1 - rect.top) * 0.5f};
}

math::point_t rounded(math::vec2_t point) {
    return {static_cast<std::int32_t>(round_half_even(point.x)), static_cast<std::int32_t>(round_half_even(point.y))};
}

bool breakable(const info::unitinf_t* record) {
    if (!record) {
        return false;
    }
    const auto kind = static_cast<std::int32_t>(record->kind);
    return kind >= 6 && kind <= 10 && record->appearance_id == breakable_class;
}

std::int32_t floor_width(const use_t& use) {
    return use.run ? use_hooks().floor_width(*use.run) : 0;
}

// Step 1: the cells that the player's attack passed over.
void player_trail(use_t& use) {
    const auto& used = *use.used;
    auto& record = use.order->use;
    if (!use.user_is_player || !use.happened || !used.has(info::skill_flag_t::leaves_trail) ||
        record.focus_cells.empty() || !use.run) {
        return;
    }
    // For a header use whose held item still exists, no trail is left unless there is a subject
    // and reach has gone beyond 1.
    if (use.header && !use.request->held_item.expired() && (use.order->subjects.empty() || use.reach == 1)) {
        return;
    }
    const std::int32_t width = floor_width(use);
    std::vector<std::int32_t> path;
    // The way from the user to the focus is added only for an attack skill with the path flag and
    // a rect_gap above 1; otherwise path stays empty and the focus cells alone make the trail.
    if (rect_gap(use.user->rect, record.focus) > 1 && used.kind == attack_kind &&
        used.attack_has(info::attack_flag::trail_path)) {
        const std::int32_t size = use.user->record() ? use.user->record()->size : 1;
        path = attack_path(use.user->rect, size, record.focus, record.focus_cells, width);
    }
    auto trail = trail_cells(record.focus_cells, path);
    // The keys are copied out first because trail is moved into the touch record below.
    std::vector<std::uint32_t> keys(trail.begin(), trail.end());
    use_hooks().visit_floor_objects(*use.run, keys, make_reveal_trap_visitor(*use.order, *use.user));
    emplace_touch_ladar(*use.order, std::move(trail));
}

// Step 2.
void items_made_known(use_t& use) {
    const auto& request = *use.request;
    if (use.user_is_player && request.item_id != 0 && ((use.forced && !use.header) || !use.order->subjects.empty())) {
        if (use_hooks().mark_item_known(request.item_id)) {
            use.footer_ids.insert(request.item_id);
        }
    }
    if (!use.footer_ids.empty() && use.run) {
        use_hooks().footer_refresh(*use.run, *use.order, use.footer_ids);
    }
}

// Step 3.
void item_line(use_t& use) {
    const auto item = std::dynamic_pointer_cast<unit::litem_t>(use.line_item.lock());
    if (item && use.item_line_id != 0) {
        bt_message_t line{bt_text_expand(use.item_line_id)};
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item->item), text_colour::item);
        unit::format_unit_name(line, *use.user);
        use.log(0, std::move(line.text));
    }
    // Cleared even when no line was written, so the item can't be announced a second time.
    use.line_item.reset();
}

// Step 4.
void thrown_item(use_t& use) {
    const auto& skill = *use.request->skill;
    const auto item = std::dynamic_pointer_cast<unit::litem_t>(use.request->held_item.lock());
    if (skill.kind != header_kind || !item || !use.run) {
        return;
    }
    auto& run = *use.run;
    const bool flight_flag = use.user->has_passive(passive_throw);
    // The order's user area wins over the user's present rect, so the flight starts from the place
    // recorded for the use.
    const auto start = centre(use.order->user_area.empty() ? use.user->rect : use.order->user_area);
    const math::point_t from = rounded(start);
    const auto aimed = use_hooks().aim_point(*use.order, from, start, *use.user);
    const math::point_t aim = rounded(aimed);
    const float length = std::hypot(aimed.x - start.x, aimed.y - start.y);
    const std::int32_t span = skill.params[0];

    std::int32_t outcome = act::thrown_item_t::landed;
    math::point_t landing{};
    if (!use.order->subjects.empty() && use.reach == 2) {
        outcome = act::thrown_item_t::struck;
    } else {
        bool found = false;
        // The places are tried in turn: the aimed cell if the item already lies there, then a free
        // cell looked for from the aim, then the thrower's own cell. If all three fail there is no
        // room.
        if (aim == item->position() && use_hooks().can_place_item(run, *item, aim)) {
            landing = aim;
            found = true;
        } else if (use_hooks().find_free_cell_for_item(run, *item, aim, use.user->dir, landing)) {
            found = true;
        } else if (use_hooks().can_place_item(run, *item, from)) {
            landing = from;
            found = true;
        }
        if (!found) {
            // The roll comes after the breakable test, so other items don't draw one.
            outcome = act::thrown_item_t::no_room;
        } else if (breakable(item->record()) && use_hooks().chance_roll_228(1)) {
            outcome = act::thrown_item_t::broke;
        }
    }
    // A landed item stays the same floor object and is moved, and the floor is told after the
    // move. The outcomes struck, no_room and broke all end with its removal, and their flight time
    // runs to the aim instead of a landing cell.
    if (outcome == act::thrown_item_t::landed) {
        use.order->use.thrown =
            make_use_record(item->id(), length, from, aim, landing, use.request->further, skill.scale, skill.bias,
                            flight_time(landing, start.x, start.y, skill.scale, span), flight_flag);
        item->move_to(landing);
        use_hooks().floor_objects_moved(run);
        return;
    }
    act::thrown_item_t thrown =
        make_use_record_same_pair(item->id(), length, from, aim, outcome, use.request->further, skill.scale, skill.bias,
                                  flight_time(aim, start.x, start.y, skill.scale, span), flight_flag);
    if (outcome == act::thrown_item_t::broke) {
        bt_message_t line{bt_text_expand(line_item_broke)};
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item->item), text_colour::item);
        thrown.text = std::make_shared<const std::u16string>(std::move(line.text));
    }
    use.order->use.thrown = std::move(thrown);
    use_hooks().remove_floor_object(*use.user, item->id());
}

party_values_t party_now() {
    return party_values_t{unit::player_mp(),     unit::player_tp(),     unit::player_deviltry(),
                          unit::player_max_mp(), unit::player_tp_cap(), unit::player_max_deviltry()}
        .current();
}

std::shared_ptr<const std::vector<unit::speech_entry_t>> voice_for(const unit::unit_t& unit, std::int32_t event) {
    return std::make_shared<const std::vector<unit::speech_entry_t>>(unit.speech(event, 0));
}

// A use without a global effect is free if the used skill has free_on_miss. Apart from that,
// control bits 0 and 2 waive the charges when both are set: 5 and 7 do, 1 and 4 don't.
bool charges_waived(const use_t& use) {
    const bool missed = !act::has_global_effect(*use.order) && use.used->has(info::skill_flag_t::free_on_miss);
    const bool by_control = (use.options->control & 0x5u) == 0x5u;
    return missed || by_control;
}

void position_mark(const use_t& use) {
    const auto& skill = *use.request->skill;
    if (!skill.has(info::skill_flag_t::aims_at_foes) || !skill.has(info::skill_flag_t::marks_position)) {
        return;
    }
    const auto& user = *use.user;
    const std::int32_t width = floor_width(use);
    // Left 3 and top 2 on a width of 40 give cell 83; without a width the mark gets -1.
    const std::int32_t cell = width > 0 ? user.rect.left + user.rect.top * width : -1;
    auto& marks = data::dung2_record();
    if (use.user_is_player || (side_a(user) & 0x10u) != 0) {
        marks.party_mark = {cell, user.dir, true, marks.party_mark.count + 1};
    } else if ((side_a(user) & 0x2u) != 0 && user.record()) {
        // Keyed by the unit's record, so two units of the same record overwrite each other's mark.
        // A cell of -1 is stored as 0xFFFFFFFF.
        marks.valet_marks[user.record()->id] = {static_cast<std::uint32_t>(cell), user.dir};
    }
}

} // namespace

// The line is written before the throw because the throw can remove the very item that the line
// names.
void settle_trail_and_items(use_t& use) {
    player_trail(use);
    items_made_known(use);
    item_line(use);
    thrown_item(use);
}

// A valet's use spends tp and nothing else, while the player's own can spend mp, tp and dp; other
// users pay nothing.
void settle_costs(use_t& use) {
    const bool waived = charges_waived(use);
    const auto& skill = *use.request->skill;
    const bool tp_spared = use.player && use.player->has_passive(passive_no_tp);
    if (!waived && use.valet && !tp_spared) {
        // The party's TP is one: a companion's cost spends the player's.
        const auto party = party_now();
        // With tp 50 and a cost of 8 the counter goes to 42. The warning is judged from both
        // amounts, so party must still hold the one from before the charge.
        const std::int32_t cost = use_cost(skill.tp_cost, party.tp);
        if (cost > 0) {
            auto shown = make_show_consumed(use.user->id());
            shown->now.tp = party.tp - cost;
            shown->maximum.tp = party.tp_max;
            unit::player_set_tp(shown->now.tp);
            if (const auto warning = tp_warning(party.tp, shown->now.tp); warning.event != 0) {
                shown->voice = voice_for(*use.user, warning.event);
            }
            use.order->suborders.push_back(std::move(shown));
        }
    }
    // Stands before the return so that free uses and users other than the player can leave their
    // mark too.
    position_mark(use);
    if (waived || !use.user_is_player) {
        return;
    }
    const auto party = party_now();
    const use_costs_t costs{skill.mp_cost,
                            skill.tp_cost,
                            skill.dp_cost,
                            skill.has(info::skill_flag_t::no_dp_cost),
                            use.run ? use_hooks().floor_flags(*use.run) : std::uint8_t{0},
                            tp_spared};
    const auto charge = charge_player(party, costs);
    if (!charge.charged) {
        return;
    }
    auto shown = make_show_consumed(use.user->id());
    // A value is set only if charge_player returned one. The mp and tp counters are written before
    // their support skills are triggered, so that those meet the new amount.
    if (charge.mp) {
        unit::player_set_mp(*charge.mp);
        shown->now.mp = *charge.mp;
        shown->maximum.mp = party.mp_max;
        if (charge.mp_empty) {
            trigger_support_skills_first(*use.user, event_mp_empty, "consumed mp");
        }
    }
    if (charge.dp) {
        unit::player_set_deviltry(*charge.dp);
        shown->now.dp = *charge.dp;
        shown->maximum.dp = party.dp_max;
    }
    if (charge.tp) {
        unit::player_set_tp(*charge.tp);
        shown->now.tp = *charge.tp;
        shown->maximum.tp = party.tp_max;
        if (charge.warning.hungry) {
            trigger_support_skills_first(*use.user, event_hungry, "consumed hungry");
        }
        if (charge.warning.event != 0) {
            shown->voice = voice_for(*use.user, charge.warning.event);
        }
    }
    use.order->suborders.push_back(std::move(shown));
}

void consume_item(use_t& use) {
    const auto& request = *use.request;
    if (!use.user_is_player || charges_waived(use) || request.item_id == 0 || request.used_item_turned) {
        return;
    }
    // Made before the search, so a use that finds no matching item leaves an empty list and not an
    // absent one.
    auto& consumed = use.order->use.consumed;
    if (!consumed) {
        consumed.emplace();
    }
    // The lowest int32 means that no slot was given and the held item is the one to use up. Other
    // values search the item list and never fall back to the held item.
    if (request.item_slot != std::numeric_limits<std::int32_t>::min()) {
        const auto& items = data::item_list(data::item_container_t::items).records;
        if (items.empty()) {
            return;
        }
        const auto slot = static_cast<std::size_t>(std::max(request.item_slot, 0));
        if (request.item_slot >= 0 && slot < items.size()) {
            // With slot 3 of 5 the search tries 3 and 4, then starts over at 0, which still finds
            // an item that has shifted to an earlier place. The first match ends it, so one item
            // goes. A negative slot skips straight to the second loop.
            for (std::size_t i = slot; i < items.size(); ++i) {
                if (use_hooks().consume_matching_item(request, i, *use.order)) {
                    return;
                }
            }
        }
        for (std::size_t i = 0; i < data::item_list(data::item_container_t::items).records.size(); ++i) {
            if (use_hooks().consume_matching_item(request, i, *use.order)) {
                return;
            }
        }
        return;
    }
    const auto item = std::dynamic_pointer_cast<unit::litem_t>(request.held_item.lock());
    if (!item || use.header) {
        return;
    }
    // Recorded before the stack is lowered: a stack of 3 is listed as it was and left at 2. The
    // last one leaves the floor instead, with a suborder that erases it.
    consumed->push_back(item->item);
    if (item->item.stack > 1) {
        --item->item.stack;
        return;
    }
    use_hooks().remove_floor_object(*use.user, item->id());
    use.order->suborders.push_back(std::make_unique<act::erase_actor_t>(item->id()));
}

} // namespace velmora::battle::logic::detail
