/*
 * Announces a use and works out whom it reaches. write_use_line runs first: it logs the line or
 * leaves it for later, as item data for the item line or as a pending flag that collect_targets
 * settles. collect_targets then asks for the area, picks one entry as the focus, narrows its units
 * and sorts them by distance into use.target_units. It also sets forced and has_targets, which
 * decide whether the use goes on without a target.
 */
#include "battle/resolve/use_line.h"
#include "battle/logic/controller.h"
#include "battle/logic/resolver_services.h"
#include "battle/resolve/factory.h"
#include "battle/resolve/use.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/unit_answers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"

#include <algorithm>

namespace velmora::battle::logic::detail {

namespace {

constexpr std::int32_t line_unnamed = 161;
constexpr std::int32_t random_cell = 0x220000F6;
constexpr std::int32_t random_unit_cell = 0x220000F7;
constexpr std::int32_t object_centre = 0x220000FD;

// An actor name of 0 means that the user itself is named; put_user ignores the id.
bt_message_t& put_actor(use_t& use, bt_message_t& line) {
    if (use.request->actor_name != 0) {
        return coloured_text_by_id(line, use.request->actor_name);
    }
    return unit::format_unit_name(line, *use.user);
}

bt_message_t& put_user(use_t& use, bt_message_t& line) {
    return unit::format_unit_name(line, *use.user);
}

void add(use_t& use, bt_message_t line) {
    use.log(0, std::move(line.text));
}

math::vec2_t centre(const math::rect_t& rect) {
    return {rect.left + (rect.right - 1 - rect.left) * 0.5f, rect.top + (rect.bottom - 1 - rect.top) * 0.5f};
}

// Right and bottom are exclusive, so rects that merely touch, one ending at 3 and the other
// starting at 3, don't overlap.
bool overlaps(const math::rect_t& a, const math::rect_t& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

float squared_distance(math::vec2_t a, math::vec2_t b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

// The use line that announces the use.
void write_use_line(use_t& use) {
    const auto& request = *use.request;
    const auto& used = *use.used;
    const use_line_input_t input{(use.options->control & 0x1u) != 0,
                                 request.message_id,
                                 request.skill->kind == header_kind,
                                 request.named_line == 1,
                                 request.actor_name,
                                 bt_text_find(text_group::names, used.id) != nullptr,
                                 side_a(*use.user) != 0};
    const auto choice = choose_use_line(used, input);
    auto skill_name = [&](bt_message_t& line) -> bt_message_t& {
        return choice.name_by_class ? text_of(line, used.id) : append_text_ff80ff(line, used.id);
    };
    bt_message_t line{bt_text_expand(choice.text)};
    switch (choice.form) {
    case use_line_choice_t::none: return;
    case use_line_choice_t::item_later:
        // Nothing is logged here; item_line writes it after the effects, if the item still exists
        // by then.
        use.line_item = request.held_item;
        use.item_line_id = request.skill->params[1];
        return;
    case use_line_choice_t::unnamed_later: use.pending_line_161 = true; return;
    case use_line_choice_t::message:
        put_actor(use, line);
        skill_name(line);
        break;
    case use_line_choice_t::actor_only: put_actor(use, line); break;
    case use_line_choice_t::user_and_skill:
        put_user(use, line);
        skill_name(line);
        break;
    case use_line_choice_t::second_actor:
        put_user(use, line);
        append_coloured_text(line, placeholder_t::str, bt_text(text_group::names, request.actor_name),
                             text_colour::unit);
        skill_name(line);
        break;
    }
    add(use, std::move(line));
}

// The area, the focus and the ordered targets.
void collect_targets(use_t& use) {
    auto& user = *use.user;
    const auto& request = *use.request;
    const auto& used = *use.used;
    const bool is_header = request.skill->kind == header_kind;
    area_request_t area;
    area.skill = request.skill;
    area.user = &user;
    area.direction = user.dir;
    area.selector = request.override_skill ? request.override_skill->selector_id : request.skill->selector_id;
    if (request.skill->has(info::skill_flag_t::normal_attack) && (side_a(user) & 0x1u) != 0 &&
        user.attack_overridden()) {
        // An attack item of the player's decides how its attack strikes. Its modifiers stay unused: the area builds
        // the range query from the skill, modifiers included.
        unit::attack_desc_t attack;
        // The selector is passed along and may be replaced, so this has to come before the seed is
        // taken from it.
        user.normal_attack(attack, area.selector);
    }
    turn::area_seed_t selector;
    turn::set_area_id_for(selector, area.selector, user);
    area.seed = selector.seed;
    // Has to be settled before always_hit is filled in below. A forced use also gets past the
    // early return for want of targets.
    if (area.selector == random_cell || area.selector == random_unit_cell || area.selector == object_centre ||
        use.options->warp_state) {
        use.forced = true;
    }
    area.line_check = used.has(info::skill_flag_t::line_check);
    area.always_hit = use.forced;
    area.indiscriminate = use.turn_flags[0] != 0;

    std::vector<area_entry_t> entries;
    if (use.options->preset_targets) {
        // Preset targets stand in for the area search: one entry on the user's rect, without
        // cells.
        entries.push_back({user.rect, {}, *use.options->preset_targets});
        use.order->use.preset = true;
    } else {
        entries = use_hooks().collect_area(area);
    }

    auto& focus = use.order->use;
    if (is_header) {
        for (auto& entry : entries) {
            // A header entry keeps its units only if at least one of them overlaps the anchor; the
            // emptied entry stays and can still become the focus.
            if (std::none_of(entry.units.begin(), entry.units.end(),
                             [&](const auto& unit) { return overlaps(unit->rect, entry.anchor); })) {
                entry.units.clear();
            }
        }
    }
    const auto user_centre = centre(user.rect);
    // One shape per entry in the same order, so an index into shapes is also an index into
    // entries.
    std::vector<focus_entry_t> shapes;
    for (const auto& entry : entries) {
        focus_entry_t shape{entry.anchor, {}};
        for (const auto& unit : entry.units) {
            shape.units.push_back(unit->rect);
        }
        shapes.push_back(std::move(shape));
    }
    std::optional<math::rect_t> aimed;
    // Below 1 hp, say at 0.5, the aimed unit no longer draws the focus.
    if (use.aimed && use.aimed->hp() >= 1.0) {
        aimed = use.aimed->rect;
    }
    std::optional<std::size_t> picked;
    // A lone empty area is taken as it is, which gives a use without targets its focus and cells.
    if (entries.size() == 1 && entries.front().units.empty()) {
        picked = 0;
    } else if (!entries.empty()) {
        if (aimed) {
            picked = choose_aimed_focus(shapes, user.rect, *aimed);
        }
        if (!picked) {
            // Valets and the other side aim past what is fixed in place, as long as something else is there.
            struct candidate_t {
                std::size_t index;
                unit_list_t units;
            };
            std::vector<candidate_t> pool;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                pool.push_back({i, entries[i].units});
            }
            // The search for a live entry keeps the pool from being emptied. Candidates carry
            // their entry's index, so when entry 1 of 0 to 2 is dropped, among holds 0 and 2 and
            // still fits shapes.
            if ((use.valet || side_b(user) != 0) &&
                first_record_with_live_entry(pool.begin(), pool.end()) != pool.end()) {
                pool.erase(drop_records_without_live_entry(pool.begin(), pool.end()), pool.end());
            }
            std::vector<std::size_t> among;
            for (const candidate_t& candidate : pool) {
                among.push_back(candidate.index);
            }
            picked = choose_nearest_focus(shapes, among, user.rect);
        }
    }
    const area_entry_t* chosen = picked ? &entries[*picked] : nullptr;
    // Without a pick the focus falls back to the user's rect, and no cells or targets are taken
    // over.
    if (!chosen) {
        focus.focus = user.rect;
    }
    if (chosen) {
        focus.focus = chosen->anchor;
        focus.focus_cells = chosen->cells;
        use.target_units = chosen->units;
    }
    if (is_header) {
        const bool user_in_zone = use_hooks().stands_in_zone(user);
        unit_list_t passing;
        for (const auto& unit : use.target_units) {
            // Header targets must overlap the focus. For a user inside a zone, those with a rect
            // other than the user's pass; for one outside, those that stand in a zone.
            const bool keep = overlaps(unit->rect, focus.focus) &&
                              (user_in_zone ? unit->rect != user.rect : use_hooks().stands_in_zone(*unit));
            if (keep) {
                passing.push_back(unit);
            }
        }
        // If nobody passes, the full list is kept: the filter is a preference and can't leave the
        // use without targets.
        if (!passing.empty()) {
            use.target_units = std::move(passing);
        }
    }

    // Written this late because it depends on a live target being there.
    if (use.pending_line_161 && std::any_of(use.target_units.begin(), use.target_units.end(),
                                            [](const auto& unit) { return is_live_entry(unit); })) {
        bt_message_t line{bt_text_expand(line_unnamed)};
        add(use, std::move(put_user(use, line)));
    }
    use.has_targets = !use.target_units.empty();
    // Stored before the early return, so that a use without targets clears the player's flag too.
    if (use.user_is_player) {
        pc_of(user).use_had_targets = use.has_targets;
    }
    if (!use.has_targets && !use.forced) {
        return;
    }
    // Nearest centre first; the stable sort keeps units at equal distance in the area's order.
    // Squared distances 4, 1, 4 become 1, 4, 4 with the two 4s as found, and the reversal below
    // turns those round as well.
    std::stable_sort(use.target_units.begin(), use.target_units.end(), [&](const auto& a, const auto& b) {
        return squared_distance(centre(a->rect), user_centre) < squared_distance(centre(b->rect), user_centre);
    });
    if (used.has(info::skill_flag_t::farthest_target_first)) {
        std::reverse(use.target_units.begin(), use.target_units.end());
    }
    use.user_out_of_play = use_hooks().is_active_unit(user);
}

} // namespace velmora::battle::logic::detail
