/*
 * Plays numbered singly effects for an action, all pushed on the second of the two points, so that
 * they start side by side. Each make builds a new part from the entry, and emit later takes the
 * user, hits and valets from the performance to build the commands. A mark of 0 silences the hit
 * and user marks, while the valet flash takes no argument.
 */
#include "battle/act/singly_parts.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "interface/interface.h"

#include <vector>

namespace velmora::battle::act {
namespace {

constexpr std::uint32_t at_user_bit = 1u << 21;
constexpr std::int32_t strong_mark = 50;
constexpr std::int32_t strong_variant_mark = 51;
constexpr std::int32_t valet_flash = 11;
constexpr std::int32_t strong_hit_grade = 3;

// Only marks 52 and 53 give way to 50 or 51 on a hard hit; other numbers are shown as given.
bool has_strong_variants(std::int32_t mark) {
    return mark == 52 || mark == 53;
}

struct mark_entry_t {
    gameid::UNIT_ID unit = 0;
    math::rect_t rect;
};

/// One list of marks starts together at the point.
void mark_all(Interface::interface_t& facade, const push_point_t& point, std::int32_t mark,
              const Interface::singly_source_t& origin, const std::vector<mark_entry_t>& entries) {
    for (const mark_entry_t& entry : entries) {
        point->push(facade.rs_volume(mark, origin, entry.unit, &entry.rect));
    }
}

} // namespace

std::shared_ptr<part_t> hitmark_t::make(kdl_cursor_t& arguments, std::uint32_t flags) {
    auto part = std::make_shared<hitmark_t>();
    part->mark = int_argument(arguments, part->mark);
    part->at_user = (flags & at_user_bit) != 0;
    return part;
}

void hitmark_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                     double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    if (mark == 0) {
        return;
    }
    const user_t& user = performance.user;
    const auto& hits = performance.show.hits;
    // Either the part's own flag or the performance's can move the marks onto the user.
    const bool at = at_user || performance.show.marks_at_user;
    const bool strongable = has_strong_variants(mark);
    const Interface::singly_source_t origin{user.area};
    // A lone hit uses its area and lets strong outrank the grade. With mark 52, a strong hit shows
    // 51, one of grade 3 that is not strong shows 50, and one of grade 2 keeps 52.
    if (hits.size() == 1 && !at) {
        const subject_t& hit = *hits.front();
        std::int32_t shown = mark;
        if (strongable) {
            if (hit.strong) {
                shown = strong_variant_mark;
            } else if (hit.hit_grade >= strong_hit_grade) {
                shown = strong_mark;
            }
        }
        points[1]->push(facade.rs_volume(shown, origin, hit.id, &hit.area));
        return;
    }
    // Several hits, or marks moved to the user, use shown areas and sort by grade alone: mark 53
    // on grades 1, 3 and 4 gives one 53 and two 50s. With no hits both lists stay empty and
    // nothing is pushed.
    std::vector<mark_entry_t> plain;
    std::vector<mark_entry_t> strong;
    for (const subject_t* hit : hits) {
        // Only the rectangle moves to the user; the command still names the hit unit.
        const mark_entry_t entry{hit->id, at ? user.shown_area : hit->shown_area};
        (strongable && hit->hit_grade >= strong_hit_grade ? strong : plain).push_back(entry);
    }
    mark_all(facade, points[1], mark, origin, plain);
    mark_all(facade, points[1], strong_mark, origin, strong);
}

std::shared_ptr<part_t> singly_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<singly_t>();
    part->mark = int_argument(arguments, part->mark);
    return part;
}

void singly_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                    double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    if (mark == 0) {
        return;
    }
    const user_t& user = performance.user;
    points[1]->push(facade.rs_volume(mark, {user.area}, user.id, &user.area));
}

std::shared_ptr<part_t> valets_flash_t::make(kdl_cursor_t& /*arguments*/, std::uint32_t /*flags*/) {
    return std::make_shared<valets_flash_t>();
}

void valets_flash_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                          double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    for (const gameid::UNIT_ID valet : performance.show.valets) {
        points[1]->push(facade.singly_at_actor(valet_flash, valet));
    }
}

} // namespace velmora::battle::act
