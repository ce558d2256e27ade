/*
 * Picks the log line that announces a skill use, and the area entry that takes the focus. The line
 * choice is a ladder in which the first match wins, so the order of its tests is the rule itself.
 * Both focus choices return an index into the caller's entries, measure between rectangle centres
 * and keep no state: the aimed one tries overlap before 8-way direction, the nearest one compares
 * squared distances.
 */
#include "battle/resolve/use_line.h"

#include "data/tables/skill.h"
#include "foundation/util/numeric.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t line_named = 121;
constexpr std::int32_t line_attack = 122;
constexpr std::int32_t line_technique = 123;
constexpr std::int32_t line_item = 124;
constexpr std::int32_t line_spell = 125;
constexpr std::int32_t line_unnamed = 161;
constexpr std::int32_t line_all_units_side = 180;
constexpr std::int32_t line_all_units_none = 181;
constexpr std::int32_t line_second_actor = 266;
constexpr std::int32_t second_actor_class = 0x14;

} // namespace

use_line_choice_t choose_use_line(const info::skillinf_t& used, const use_line_input_t& input) {
    using enum info::skill_flag_t;
    using choice = use_line_choice_t;
    // -1 silences the use, while 0 only means that the request brings no line of its own and the
    // ladder goes on.
    if (!input.enabled || input.message_id == -1) {
        return {};
    }
    if (input.message_id != 0) {
        // The spell flag outranks the item flag here, as it does in the ladder below.
        return {choice::message, input.message_id, !used.has(announced_as_spell) && used.has(announced_as_item)};
    }
    if (input.header) {
        return {choice::item_later};
    }
    if (input.named_line) {
        return {choice::actor_only, line_named};
    }
    if (used.has(normal_attack)) {
        return {choice::actor_only, line_attack};
    }
    if (!input.has_name) {
        return {};
    }
    if (used.has(unnamed_use_line)) {
        return {choice::unnamed_later, line_unnamed};
    }
    // The class is the top byte of the id: 0x14000005 gives 0x14. Without an actor name the use
    // falls through to the lines below.
    if (((used.id >> 24) & 0xff) == second_actor_class && input.actor_name != 0) {
        return {choice::second_actor, line_second_actor};
    }
    if (used.has(announced_as_spell)) {
        return {choice::user_and_skill, line_spell};
    }
    if (used.has(involves_all_units)) {
        return {choice::user_and_skill, input.user_side ? line_all_units_side : line_all_units_none};
    }
    if (used.has(announced_as_technique)) {
        return {choice::user_and_skill, line_technique};
    }
    if (used.has(announced_as_item)) {
        return {choice::user_and_skill, line_item, true};
    }
    return {};
}

namespace {

math::vec2_t centre(const math::rect_t& rect) {
    return rect_centre(rect);
}

bool overlaps(const math::rect_t& a, const math::rect_t& b) {
    // Right and bottom are exclusive, so rectangles that merely share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

float squared_distance(math::vec2_t a, math::vec2_t b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

math::vec2_t rect_centre(const math::rect_t& rect) {
    // The last cell is right - 1: left 2 and right 5 cover 2 to 4, centre 3; left 2 and right 4
    // give 2.5.
    return {rect.left + (rect.right - 1 - rect.left) * 0.5f, rect.top + (rect.bottom - 1 - rect.top) * 0.5f};
}

std::int32_t direction_between(math::vec2_t from, math::vec2_t to) {
    // In float, as the floor's own direction rule: the angle from up, clockwise, in eighths, ties to even.
    constexpr float quarter_turn = 1.5707964f;
    constexpr float full_turn = 6.2831855f;
    const float x = to.x - from.x;
    const float y = to.y - from.y;
    // atan2(0, 0) is 0, which would otherwise come out as direction 2, to the right.
    if (x == 0 && y == 0) {
        return -1;
    }
    const float a = std::atan2(y, x) + quarter_turn;
    if (std::isnan(a)) {
        return -1;
    }
    // With y growing downwards, up gives -quarter + quarter = 0 and right gives a quarter turn, 2.
    // An angle just short of a full turn rounds to 8, which the remainder below folds back to 0.
    const float d = round_half_even(wrap_period(full_turn, a) * 8 / full_turn);
    return ((static_cast<std::int32_t>(d) % 8) + 8) % 8;
}

std::optional<std::size_t> choose_aimed_focus(const std::vector<focus_entry_t>& entries, const math::rect_t& user,
                                              const math::rect_t& aimed) {
    const auto from = centre(user);
    std::optional<std::size_t> chosen;
    // The strict comparison keeps the earlier entry on ties. An entry without units is never
    // taken, however well it lies.
    auto take_most = [&](auto&& is_candidate) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].units.empty() && is_candidate(entries[i]) &&
                (!chosen || entries[i].units.size() > entries[*chosen].units.size())) {
                chosen = i;
            }
        }
    };
    take_most([&](const focus_entry_t& entry) { return overlaps(entry.anchor, aimed); });
    if (!chosen) {
        // If the aimed centre is the user's own, this is -1 and matches only entries centred on
        // the user as well.
        const auto wanted = direction_between(from, centre(aimed));
        take_most([&](const focus_entry_t& entry) { return direction_between(from, centre(entry.anchor)) == wanted; });
    }
    return chosen;
}

std::optional<std::size_t> choose_nearest_focus(const std::vector<focus_entry_t>& entries,
                                                const std::vector<std::size_t>& among, const math::rect_t& user) {
    const auto from = centre(user);
    std::optional<std::size_t> chosen;
    for (const std::size_t i : among) {
        // Squares order as the distances do, so no root is needed. The listed indices must be
        // valid for the entries, and an entry without units can win here.
        if (!chosen || squared_distance(centre(entries[i].anchor), from) <
                           squared_distance(centre(entries[*chosen].anchor), from)) {
            chosen = i;
        }
    }
    return chosen;
}

} // namespace velmora::battle::logic
