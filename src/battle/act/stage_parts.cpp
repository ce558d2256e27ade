/*
 * Builds timed parts from their arguments and turns them into stage commands when the action
 * plays. A make fills the part, and a part that affects chosen units also stores a selection
 * worked out from its flags. The user's walk shifts the shared timing in measure, and emit reads
 * the performance, and for the walk the timing too, to place commands: the user's movements go on
 * the first point, other effects on the second. Several lasting effects end through a chained
 * wait, followed by a release or a command that sets the state back.
 */
#include "battle/act/stage_parts.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "battle/act/stage_geometry.h"
#include "battle/act/step_part.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

constexpr std::uint32_t bit16 = 1u << 16;
constexpr std::uint32_t bit21 = 1u << 21;
constexpr std::uint32_t bit22 = 1u << 22;
constexpr std::uint32_t bit26 = 1u << 26;
constexpr std::uint32_t view_shape_bit = 1u << 0;
constexpr std::int32_t no_final_direction = -1;
constexpr std::int32_t first_attachment_list = 1;
// In radians, 40 degrees; it turns a satellite off the user's direction, to one side or the other.
constexpr double satellite_turn = 0.6981317;
// This and the next are 136 and 224 degrees from the user's direction, mirror images about 180, so
// two satellites stand on opposite sides behind the user.
constexpr double first_side = 2.3736477;
constexpr double second_side = 3.9095376;
constexpr float satellite_distance = 3.75f;
constexpr std::int32_t remember_and_fade = 0;
constexpr std::int32_t stop_music = 1;
constexpr float no_height = std::numeric_limits<float>::quiet_NaN();

bool has(std::uint32_t flags, std::uint32_t bits) {
    return (flags & bits) == bits;
}

/// Every selected unit of the action: the user first, then the targets in list order.
template <class Visit>
void each_selected(const selection_t& selection, action_t& performance, Visit visit) {
    if (selection.user) {
        visit(performance.user.id);
    }
    if (!selection.any_target()) {
        return;
    }
    for (const subject_t& target : performance.subjects) {
        if (selection.selects(target)) {
            visit(target.id);
        }
    }
}

float float_of_double(kdl_cursor_t& arguments) {
    return float_argument(arguments, 0.0f);
}

} // namespace

selection_t selection_t::of(std::uint32_t flags) {
    // The supported and multi classes need bit 22 along with their own bit. Bits 22 and 26 select
    // plain and supported targets; bit 21 with bit 26 selects the user alone.
    selection_t selection{.user = has(flags, bit21),
                          .targets = has(flags, bit22),
                          .supported = has(flags, bit26 | bit22),
                          .multi = has(flags, bit16 | bit22)};
    // Flags that select nobody mean everybody: bit 26 alone fails its pair and so ends up
    // selecting the user and all targets.
    if (!selection.user && !selection.any_target()) {
        selection = {true, true, true, true};
    }
    return selection;
}

// A target is judged by its one class, so with bit 22 alone a multi or supported target is left
// out.
bool selection_t::selects(const subject_t& target) const {
    switch (target_class_of(target)) {
    case target_class_t::multi: return multi;
    case target_class_t::supported: return supported;
    case target_class_t::plain: return targets;
    }
    return false;
}

std::shared_ptr<part_t> user_move_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<user_move_t>();
    part->anchor = int_argument(arguments, part->anchor);
    part->offset = double_argument(arguments, part->offset);
    part->walk_value = float_argument(arguments, part->walk_value);
    part->walk_flag = bool_argument(arguments, part->walk_flag);
    return part;
}

void user_move_t::measure(Interface::interface_t& /*facade*/, action_t& performance, double /*seconds*/,
                          timing_t& timing) {
    // The negated test also sends NaN out here, leaving the timing untouched.
    const double walk = user_move_time(performance);
    if (!(walk > 0)) {
        return;
    }
    // The throw takes the old begin before the loop moves it. With begin at 0.2 and a walk of 0.5,
    // the throw is 0.2 and the begin becomes 0.7.
    timing.at_throw = timing.at_begin;
    for (double* moment :
         {&timing.at_begin, &timing.at_contact, &timing.at_impact, &timing.at_end, &timing.at_settle}) {
        *moment += walk;
    }
    timing.flight = walk;
    // The settle time has already moved by the walk, so the subtraction gives back the old settle:
    // 2.0 moves to 2.5 and the start is 2.0.
    timing.prelude = std::make_shared<timing_t::delay_t>(
        timing_t::delay_t{.duration = walk, .start = timing.at_settle - walk, .motion = "READY", .kind = 3});
}

void user_move_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                       double seconds, timing_t& timing, std::int32_t /*motion*/, bool skip) {
    if (skip) {
        return;
    }
    double end = timing.at_settle;
    switch (anchor) {
    case 0: end = 0; break;
    case 1: end = timing.at_begin; break;
    case 2: end = timing.at_contact; break;
    case 3: end = timing.at_react; break;
    case 4: end = timing.at_impact; break;
    default: break;
    }
    // The settle time caps the end, and an end already past gives a walk of 0. Anchor 2 with
    // contact at 1.2, an offset of -0.1 and seconds at 0.4 gives a walk of 0.7, provided settle is
    // 1.1 or later.
    end = std::min(end + offset, timing.at_settle);
    const double walk = std::max(end - seconds, 0.0);
    const user_t& user = performance.user;
    const bool keeps_view = (user.shape & view_shape_bit) != 0;
    const push_point_t& actor_track = points[0];
    if (keeps_view) {
        actor_track->push(facade.focus(user.id));
    }
    // Carried units hang on the same point and get the same walking time as the user, so they move
    // together.
    for (const auto& [carried, cell] : performance.show.carried) {
        actor_track->push(facade.move2(carried, cell, no_final_direction, walk, /*dust=*/false, /*hop_height=*/0));
    }
    const node_ptr walked = actor_track->push(facade.move2(user.id, user.shown_area.origin(), no_final_direction, walk,
                                                           /*dust=*/walk_flag, /*hop_height=*/walk_value));
    // Chained on the node of the walk, so the view stays with the user until the walk is over and
    // then goes to the centre of the shown area.
    if (keeps_view) {
        walked->push(facade.unfocus())->push(facade.view_point(user.id, area_centre(user.shown_area), no_height));
    }
}

std::shared_ptr<part_t> alpha_t::make(kdl_cursor_t& arguments, std::uint32_t flags) {
    auto part = std::make_shared<alpha_t>();
    part->selection = selection_t::of(flags);
    part->alpha_a = float_of_double(arguments);
    part->alpha_b = float_of_double(arguments);
    part->alpha_c = float_of_double(arguments);
    part->alpha_d = float_of_double(arguments);
    return part;
}

void alpha_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                   double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    each_selected(selection, performance, [&](gameid::UNIT_ID unit) {
        points[1]->push(facade.time_alpha(unit, alpha_a, alpha_b, alpha_c, alpha_d));
    });
}

std::shared_ptr<part_t> scale_t::make(kdl_cursor_t& arguments, std::uint32_t flags) {
    auto part = std::make_shared<scale_t>();
    part->selection = selection_t::of(flags);
    part->scale = float_argument(arguments, part->scale);
    part->duration = double_argument(arguments, part->duration);
    part->grow = double_argument(arguments, part->grow);
    part->shrink = double_argument(arguments, part->shrink);
    return part;
}

void scale_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                   double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    // A negative grow or shrink is a share of the duration: -0.25 with a duration of 2 gives 0.5
    // seconds.
    const double growing = grow < 0 ? -grow * duration : grow;
    const double shrinking = shrink < 0 ? -shrink * duration : shrink;
    each_selected(selection, performance, [&](gameid::UNIT_ID unit) {
        // Both chains begin at the same point. With a duration of 2 and a shrink of 0.5, the
        // second waits 1.5 and then brings the unit back to scale 1, so the whole lasts 2.
        points[1]->push(facade.scale_actor(unit, scale, growing));
        points[1]->push(facade.wait_time(duration - shrinking))->push(facade.scale_actor(unit, 1.0f, shrinking));
    });
}

std::shared_ptr<part_t> support_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<support_t>();
    part->who = int_argument(arguments, part->who);
    part->motion = os::to_narrow(text_argument(arguments, u"FIRE"), CP_UTF8);
    part->first = float_of_double(arguments);
    part->second = float_of_double(arguments);
    part->third = float_of_double(arguments);
    return part;
}

void support_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                     double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    // The partner value picks the performance's partner; any other value is the race itself, and 0
    // plays nothing.
    gameid::RACE_ID race = who == partner ? performance.show.partner : who;
    if (race == 0) {
        return;
    }
    const user_t& user = performance.user;
    const double angle = direction_angle(user.direction);
    const std::vector<gameid::RACE_ID> shown = facade.shown_satellites();
    // A satellite already on stage is not created again: it is turned, plays the motion, and its
    // token is released once the first time has run.
    if (std::find(shown.begin(), shown.end(), race) != shown.end()) {
        // The token matters by its lifetime, and its int holds no information. The motion is
        // handed it before release takes it: the chain is evaluated left to right, so the move
        // must stay last.
        auto token = std::make_shared<int>(0);
        points[1]
            ->push(facade.face_satellite(race, static_cast<float>(angle - satellite_turn)))
            ->push(facade.satellite_motion(race, motion, face, token))
            ->push(facade.wait_time(first))
            ->push(facade.release(std::move(token)));
        return;
    }
    const bool another = !shown.empty();
    const double side = angle + (another ? second_side : first_side);
    const math::point_t cell = user.shown_area.origin();
    math::vec3_t at = grid_point_to_world({static_cast<float>(cell.x), static_cast<float>(cell.y)});
    // Sine goes to x and cosine to z, so angle 0 points along z. For direction 0 the first side
    // adds about 2.61 to x and takes about 2.70 from z; the second side takes 2.61 from x instead.
    at.x += satellite_distance * static_cast<float>(std::sin(side));
    at.z += satellite_distance * static_cast<float>(std::cos(side));
    const double heading = another ? angle + satellite_turn : angle - satellite_turn;
    points[1]->push(facade.satellite(race, at, static_cast<float>(heading), motion, face, first, second, third));
}

std::shared_ptr<part_t> recipro_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<recipro_t>();
    part->mode = int_argument(arguments, part->mode);
    part->out_seconds = double_argument(arguments, part->out_seconds);
    part->hold_seconds = double_argument(arguments, part->hold_seconds);
    part->back_seconds = double_argument(arguments, part->back_seconds);
    part->dx = float_argument(arguments, part->dx);
    part->dy = float_argument(arguments, part->dy);
    return part;
}

void recipro_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                     double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool skip) {
    if (skip) {
        return;
    }
    const user_t& user = performance.user;
    const math::point_t cell = user.shown_area.origin();
    // Mode 1 aims from the centre and other modes from the origin cell. An area from 4 to 6 has
    // its centre at 4.5, between its two cells.
    Interface::cell_point_t target = mode == 1 ? area_centre(user.shown_area) : cell_point(cell);
    // A NaN offset counts as 0, so it cannot turn the target into NaN.
    target.x += std::isnan(dx) ? 0.0f : dx;
    target.y += std::isnan(dy) ? 0.0f : dy;
    points[0]->push(facade.recipro(user.id, cell, target, out_seconds, hold_seconds, back_seconds));
}

std::shared_ptr<part_t> passive_anime_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<passive_anime_t>();
    part->motion_number = int_argument(arguments, part->motion_number);
    part->duration = double_argument(arguments, part->duration);
    return part;
}

void passive_anime_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                           double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    auto token = std::make_shared<int>(0);
    // The motion must be given the token before the next statement moves it away; that second
    // chain runs beside the motion and releases the token after the duration.
    points[1]->push(facade.watched_motion(performance.user.id, motion_number, token, nullptr, false));
    points[1]->push(facade.wait_time(duration))->push(facade.release(std::move(token)));
}

std::shared_ptr<part_t> pause_bogey_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<pause_bogey_t>();
    part->duration = double_argument(arguments, part->duration);
    return part;
}

void pause_bogey_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                         double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    auto token = std::make_shared<int>(0);
    points[1]
        ->push(facade.hold_attachments(performance.user.id, token, first_attachment_list))
        ->push(facade.wait_time(duration))
        ->push(facade.release(std::move(token)));
}

std::shared_ptr<part_t> dark_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<dark_t>();
    part->darkness = double_argument(arguments, part->darkness);
    part->duration = double_argument(arguments, part->duration);
    return part;
}

void dark_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& /*performance*/,
                  double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    // The level passed is the complement of the argument: a darkness of 0.3 gives 0.7. The chain
    // sends level 0 after the wait.
    points[1]
        ->push(facade.show_dark(static_cast<float>(1.0 - darkness), 0))
        ->push(facade.wait_time(duration))
        ->push(facade.show_dark(0.0f, 0));
}

std::shared_ptr<part_t> end_regard_t::make(kdl_cursor_t& /*arguments*/, std::uint32_t /*flags*/) {
    return std::make_shared<end_regard_t>();
}

void end_regard_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                        double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    const auto& regarded = performance.show.regarded;
    // The first regarded target in list order gets the view and ends the search; without one, the
    // view is left alone.
    for (const subject_t& target : performance.subjects) {
        if (regarded.contains(target.id)) {
            points[1]->push(facade.unfocus())->push(facade.view_cell(target.id, target.shown_area, no_height));
            return;
        }
    }
}

std::shared_ptr<part_t> resume_music_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<resume_music_t>();
    part->mode = int_argument(arguments, part->mode);
    return part;
}

void resume_music_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade,
                          action_t& /*performance*/, double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/,
                          bool /*skip*/) {
    // The argument is one higher than the code sent to the interface: mode 1 sends 0 and mode 2
    // sends 1. Other values, 0 among them, push nothing.
    if (mode == 1) {
        points[1]->push(facade.music(remember_and_fade));
    } else if (mode == 2) {
        points[1]->push(facade.music(stop_music));
    }
}

} // namespace velmora::battle::act
