/*
 * Builds the camera's part of an action's presentation: view commands pushed on the stage track,
 * and a pending view, the lead, left in the shared context for whatever plays next. The
 * constructor settles which unit the lead returns to and whether the action aims the camera at
 * all. frame_start then plays, drops or replaces the lead of the action before, and frame_reaction
 * aims shortly before the contact or leaves a lead for the end. The two share reaim_, so
 * frame_start has to run first: it clears the flag when it has already left a lead.
 */
#include "battle/act/action_camera.h"

#include "battle/act/context.h"
#include "battle/act/stage_geometry.h"
#include "core/driver/node.h"
#include "data/tables/unit.h"
#include "interface/interface.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::act {
namespace {

using info::skill_flag_t;

/// The camera gets this long after an aim at the start, or after the previous action's lead.
constexpr double settle_after_aim = 0.3;
/// The reaction's aim comes this long before the contact, never before the start.
constexpr double reaction_lead = 0.2;
constexpr double half = 0.5;
// NaN stands for no height given; zero would not do, since it is a height in its own right and
// frame_start passes it when it turns to a target.
constexpr float no_height = std::numeric_limits<float>::quiet_NaN();

} // namespace

// The return view starts as the action's player_at_start. A user in the DP panel takes its place
// at once; failing that, the last target in the panel does, because the loop runs on after a
// match.
action_camera_t::action_camera_t(action_t& action, act_context_t& context, Interface::stage_timeline_t& tracks)
    : action_(&action), context_(&context), tracks_(&tracks), candidate_(action.player_at_start) {
    const std::uint32_t user_side = action.user.shape;
    framed_ = (user_side & side_dp_panel) != 0 || (user_side & side_framed_foe) != 0 ||
              action.skill.has(skill_flag_t::always_framed);
    if ((user_side & side_dp_panel) != 0) {
        candidate_ = {action.user.id, action.user.shown_area};
        return;
    }
    for (const subject_t& target : action.subjects) {
        if ((target.shape & side_dp_panel) != 0) {
            candidate_ = {target.id, target.shown_area};
        }
    }
}

std::optional<math::vec3_t> action_camera_t::sphere_centre(const std::vector<math::vec3_t>& points) {
    if (points.empty()) {
        return std::nullopt;
    }
    double x = 0;
    double y = 0;
    double z = 0;
    for (const math::vec3_t& point : points) {
        x += point.x;
        y += point.y;
        z += point.z;
    }
    // The empty case has returned above, so the count is at least 1. Points with x of 1, 2 and 6
    // give 9 / 3 = 3.
    const auto count = static_cast<double>(points.size());
    return math::vec3_t{static_cast<float>(x / count), static_cast<float>(y / count), static_cast<float>(z / count)};
}

math::vec3_t action_camera_t::point_of(gameid::UNIT_ID unit, const math::rect_t& area, double height_share) const {
    const Interface::cell_point_t centre = area_centre(area);
    // A unit whose actor is gone counts as flat, even while what it left behind still stands.
    const double height = unit != 0 ? context_->facade->actor_extent(unit, 0).second * height_share : 0.0;
    // Height is the middle coordinate, so the area's y becomes the point's z; the view_point calls
    // below undo this by pairing x with z.
    return {centre.x, static_cast<float>(height), centre.y};
}

// The command may be null only when stage_flag is off, for then it is dropped and an empty wait
// takes its slot.
void action_camera_t::aim(const push_point_t& at, const node_ptr& command) {
    Interface::interface_t& facade = *context_->facade;
    at->push(facade.unfocus())->push(action_->stage_flag ? command : facade.wait_time(0));
}

void action_camera_t::leave_lead() {
    context_->view_arg = candidate_.unit;
    context_->view_cell = candidate_.area;
    context_->view_pending = true;
}

bool action_camera_t::play_previous_lead() {
    if (!context_->restore_view(tracks_->stage_track().origin())) {
        return false;
    }
    tracks_->advance(settle_after_aim);
    return true;
}

void action_camera_t::frame_start() {
    Interface::interface_t& facade = *context_->facade;
    const user_t& user = action_->user;
    const info::skillinf_t& skill = action_->skill;
    // Taken before any advance, so the aims below sit at the action's own start rather than 0.3 s
    // into it.
    const push_point_t base = tracks_->stage_track().origin();
    reaim_ = true;
    if (!framed_) {
        play_previous_lead();
        return;
    }
    if ((user.shape & side_dp_panel) != 0) {
        aim(base, facade.view_cell(user.id, user.area, no_height));
        // The view just aimed supersedes a lead still pending, so that lead is dropped. reaim_
        // stays true, which lets frame_reaction leave a new one for the end.
        context_->view_pending = false;
        return;
    }
    if (!skill.has(skill_flag_t::frames_action)) {
        if (play_previous_lead()) {
            return;
        }
        // Both the skill and the user's record must ask for this. With no target in the panel
        // nothing is aimed, and the always_framed branch is not tried either.
        if (skill.has(skill_flag_t::camera_turns_to_player) && user.data != nullptr &&
            user.data->has(info::unit_flag_t::camera_turns_to_player)) {
            const auto target = std::find_if(action_->subjects.begin(), action_->subjects.end(),
                                             [](const subject_t& s) { return (s.shape & side_dp_panel) != 0; });
            if (target != action_->subjects.end()) {
                aim(base, facade.view_cell(target->id, target->area, 0.0F));
                leave_lead();
                reaim_ = false;
            }
        } else if (skill.has(skill_flag_t::always_framed)) {
            base->push(facade.unfocus());
            context_->view_pending = false;
        }
        return;
    }
    if (!action_->stage_flag) {
        aim(base, nullptr);
    } else {
        std::optional<math::vec3_t> centre;
        // A skill that also frames the reaction keeps its group shot for frame_reaction and opens
        // on the user alone. Otherwise each point is raised to half its actor's height: a user 2
        // high and one target 4 high give 1 and 2, so the camera looks 1.5 up.
        if (skill.has(skill_flag_t::frames_all_targets) && !skill.has(skill_flag_t::frames_reaction)) {
            std::vector<math::vec3_t> points{point_of(user.id, user.area, half)};
            for (const subject_t& target : action_->subjects) {
                points.push_back(point_of(target.id, target.area, half));
            }
            centre = sphere_centre(points);
        }
        if (centre) {
            aim(base, facade.view_point(0, {centre->x, centre->z}, centre->y));
        } else {
            const double height = facade.actor_extent(user.id, 0).second * half;
            aim(base, facade.view_cell(user.id, user.area, static_cast<float>(height)));
        }
    }
    tracks_->advance(settle_after_aim);
    // Overwrites a lead still pending from before, which this branch does not play.
    leave_lead();
    reaim_ = false;
}

void action_camera_t::frame_reaction(const timing_t& timing) {
    Interface::interface_t& facade = *context_->facade;
    const info::skillinf_t& skill = action_->skill;
    if (!framed_) {
        return;
    }
    if (skill.has(skill_flag_t::frames_reaction)) {
        // A contact at 1.0 s is aimed at from 0.8 s; one at 0.1 s would give -0.1 and is held at
        // 0.
        const push_point_t at = tracks_->stage_track().at(std::max(0.0, timing.at_contact - reaction_lead));
        if (!action_->stage_flag) {
            aim(at, nullptr);
        } else {
            std::optional<math::vec3_t> centre;
            if (skill.has(skill_flag_t::frames_all_targets)) {
                // Unit 0 puts the user's point on the ground, whatever its actor's height, while
                // targets count at half height. With this point the list is never empty, so the
                // plain view of the user's area below serves skills without frames_all_targets.
                std::vector<math::vec3_t> points{point_of(0, action_->user_area, 0)};
                for (const subject_t& target : action_->subjects) {
                    points.push_back(point_of(target.id, target.shown_area, half));
                }
                centre = sphere_centre(points);
            }
            if (centre) {
                aim(at, facade.view_point(0, {centre->x, centre->z}, centre->y));
            } else {
                aim(at, facade.view_cell(0, action_->user_area, no_height));
            }
        }
        leave_lead();
        return;
    }
    // reaim_ is false only when frame_start has aimed and left its lead already; releasing the
    // view at the start would then undo that aim.
    if (skill.has(skill_flag_t::camera_leads_at_end) && reaim_) {
        tracks_->stage_track().origin()->push(facade.unfocus());
        leave_lead();
    }
}

} // namespace velmora::battle::act
