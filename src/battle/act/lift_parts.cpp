/*
 * Turns the lift events of a motion into chains of facade commands. Each make reads its entry's
 * values from the cursor into a fresh part, and emit later pushes the commands at the points it is
 * given: warps go on the actor track, points[0], while the user's rise, fall and toss go on the
 * stage track, points[1]. Commands chained push after push follow one another; separate pushes on
 * one point branch from it. A part holds only its arguments, and units and areas come from the
 * performance when emit runs.
 */
#include "battle/act/lift_parts.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "battle/act/stage_geometry.h"
#include "interface/interface.h"

#include <limits>

namespace velmora::battle::act {
namespace {

// A unit that leaves gets warp_mark alone; one that comes down gets warp_mark and then
// landing_mark on the same area.
constexpr std::int32_t warp_mark = 41;
constexpr std::int32_t landing_mark = 40;
constexpr double warp_rate = 1.0;
// Seconds between a subside and the marks of its landing, the same for a warp in and a fall.
constexpr double landing_wait = 0.05;
constexpr float fall_height = 60.0f;
constexpr std::uint32_t view_shape_bit = 1u << 0;

using moves_t = std::map<gameid::UNIT_ID, std::pair<math::rect_t, math::rect_t>>;

/// Sets the carried units down on the first or the second cell of their entries.
void set_down(Interface::interface_t& facade, const push_point_t& point, const moves_t& moves, bool second) {
    // Every push starts from the same point and its result is dropped, so the carried units do not
    // wait for one another. An empty map pushes nothing.
    for (const auto& [carried, cells] : moves) {
        point->push(facade.set_cell(carried, second ? cells.second.origin() : cells.first.origin()));
    }
}

Interface::cell_point_t shifted(Interface::cell_point_t point, float by) {
    return {point.x - by, point.y - by};
}

} // namespace

std::shared_ptr<part_t> warp_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<warp_t>();
    part->mode = int_argument(arguments, part->mode);
    return part;
}

void warp_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                  double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    // Checked before the loop, so a part left at mode 0 emits nothing at all.
    if (mode != warp_out && mode != warp_in) {
        return;
    }
    // Each hit starts its own chain from this point, so several targets warp together instead of
    // in turn.
    const push_point_t& actor_track = points[0];
    for (const subject_t* hit : performance.show.hits) {
        if (mode == warp_out) {
            // Out from where the act found the unit.
            set_down(facade, actor_track, hit->moves, false);
            actor_track->push(facade.set_cell(hit->id, hit->area.origin()))
                ->push(facade.rs_volume(warp_mark, {hit->area}, hit->id, &hit->area))
                ->push(facade.launch(hit->id, /*rate=*/warp_rate));
            continue;
        }
        // In onto where the act leaves it; a unit that the view keeps takes the view along.
        push_point_t point = actor_track;
        // The point moves on past the view commands here, so the carried units and the warp itself
        // come after the view has been sent to the cell. For other units the chain starts at the
        // track point directly.
        if ((hit->shape & view_shape_bit) != 0) {
            point = point->push(facade.unfocus())
                        ->push(facade.view_cell(hit->id, hit->shown_area, std::numeric_limits<float>::quiet_NaN()));
        }
        set_down(facade, point, hit->moves, true);
        // The unit has to stand on its new cell before it subsides, or it would come down where it
        // was. The marks use shown_area, where the warp out uses area.
        point->push(facade.set_cell(hit->id, hit->shown_area.origin()))
            ->push(facade.subside(hit->id, /*rate=*/warp_rate))
            ->push(facade.wait_time(landing_wait))
            ->push(facade.rs_volume(warp_mark, {hit->shown_area}, hit->id, &hit->shown_area))
            ->push(facade.rs_volume(landing_mark, {hit->shown_area}, hit->id, &hit->shown_area));
    }
}

std::shared_ptr<part_t> rise_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<rise_t>();
    part->rise_time = double_argument(arguments, part->rise_time);
    return part;
}

void rise_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                  double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    const user_t& user = performance.user;
    set_down(facade, points[1], user.moves, false);
    points[1]
        ->push(facade.rs_volume(warp_mark, {user.area}, user.id, &user.area))
        ->push(facade.launch(user.id, /*rate=*/rise_time));
}

std::shared_ptr<part_t> fall_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<fall_t>();
    // The cursor advances with each read, so these lines must keep the order of the values in the
    // entry: fall time, pause, hop time, hop height.
    part->fall_time = double_argument(arguments, part->fall_time);
    part->pause = double_argument(arguments, part->pause);
    part->hop_time = double_argument(arguments, part->hop_time);
    part->hop_height = float_argument(arguments, part->hop_height);
    return part;
}

void fall_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                  double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    const user_t& user = performance.user;
    const math::rect_t& effect_area = performance.show.effect_area;
    Interface::cell_point_t home = area_centre(user.shown_area);
    Interface::cell_point_t landing = area_centre(effect_area);
    if (user.data != nullptr) {
        // A big unit is placed by its first cell: half its size back from the middle of its cells.
        const float back = static_cast<float>(unit_size(user) - 1) * 0.5f;
        // A size of 3 gives 1.0, so a centre of (6, 6) becomes (5, 5); a size of 1 gives 0 and
        // moves nothing. The landing is shifted by the user's size as well, whatever the size of
        // the effect area.
        home = shifted(home, back);
        landing = shifted(landing, back);
    }
    set_down(facade, points[1], user.moves, false);
    // One chain: the user is put above the landing cell, comes down, is marked there, waits for
    // the pause and hops back. It ends on its shown area, not on the effect area, which is why the
    // last mark lies on shown_area.
    points[1]
        ->push(facade.set_cell_height(user.id, landing, fall_height))
        ->push(facade.subside(user.id, /*rate=*/fall_time))
        ->push(facade.wait_time(landing_wait))
        ->push(facade.rs_volume(warp_mark, {effect_area}, user.id, &effect_area))
        ->push(facade.rs_volume(landing_mark, {effect_area}, user.id, &effect_area))
        ->push(facade.wait_time(pause))
        ->push(facade.stepback(user.id, home, user.direction, /*lift=*/hop_height, /*seconds=*/hop_time))
        ->push(facade.rs_volume(warp_mark, {user.shown_area}, user.id, &user.shown_area));
}

std::shared_ptr<part_t> toss_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<toss_t>();
    part->height = float_argument(arguments, part->height);
    part->toss_time = double_argument(arguments, part->toss_time);
    part->span = double_argument(arguments, part->span);
    // Two more values follow in the entry; they change nothing.
    return part;
}

void toss_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                  double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    // Unlike the other lifts, this one sets no carried units down and places no marks.
    points[1]->push(facade.toss(performance.user.id, /*height=*/height, /*seconds=*/toss_time, /*span=*/span));
}

} // namespace velmora::battle::act
