/*
 * Places the results of an action on the stage track: hit point numbers, gauge updates, miss marks
 * and dodge lines. Both schedulers start at the reaction time, less the lead from hit_delay, and
 * share show_unit_result for the number. They answer whether anything counted as a result, which
 * for a target includes a hit without a number.
 */
#include "battle/act/participant_schedule.h"

#include "battle/act/action_camera.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/stage_geometry.h"
#include "core/driver/node.h"
#include "device/sound/voices.h"
#include "interface/interface.h"

#include <array>

namespace velmora::battle::act {
namespace {

using info::skill_flag_t;

constexpr double after_number = 0.4;
constexpr std::int32_t dodge_line = 14;

} // namespace

// How long before the reaction the results appear. With begin 1.0 and react 3.0, the half-early
// flag gives 1.0, so they show at 2.0; the start flag gives 2.0, so they show at 1.0. The earliest
// flag wins when several are set.
double hit_delay(const info::skillinf_t& skill, const timing_t& timing) {
    double factor = 0;
    if (skill.has(skill_flag_t::results_at_start)) {
        factor = 1;
    } else if (skill.has(skill_flag_t::results_half_early)) {
        factor = 0.5;
    } else if (skill.has(skill_flag_t::results_quarter_early)) {
        factor = 0.25;
    }
    return (timing.at_react - timing.at_begin) * factor;
}

// Symmetric around the facing: 1 and 7 both give 4.0. Out-of-range values, including -1 for no
// facing, take the middle height.
float miss_mark_height(std::int32_t facing) {
    constexpr std::array<float, 8> heights{5.0F, 4.0F, 3.0F, 2.0F, 1.0F, 2.0F, 3.0F, 4.0F};
    return facing >= 0 && facing < 8 ? heights[static_cast<std::size_t>(facing)] : 3.0F;
}

bool show_unit_result(Interface::interface_t& facade, node_ptr& node, const action_t& action, const unit_t& unit) {
    if (!unit.hp) {
        return false;
    }
    const math::rect_t& area = action.skill.has(skill_flag_t::results_before_moving) ? unit.area : unit.shown_area;
    const std::int32_t marked = info::condition_entry_is_marked(action.skill) ? 1 : 0;
    const push_point_t shown =
        present_hp_change(facade, node, unit.id, unit.shape & 0xffu, area_centre(area), unit.hp.get(), marked, 0);
    // Moves the caller's node past the number and its pause, so later pushes wait for both.
    // Without a number the node stays where it was.
    node = shown->push(facade.wait_time(after_number));
    return true;
}

bool schedule_unit(Interface::interface_t& facade, Interface::stage_timeline_t& tracks, const timing_t& timing,
                   const action_t& action, const unit_t& unit) {
    node_ptr node = tracks.stage_track().at(timing.at_react - hit_delay(action.skill, timing));
    return show_unit_result(facade, node, action, unit);
}

bool schedule_subject(Interface::interface_t& facade, Interface::stage_timeline_t& tracks, const timing_t& timing,
                      const action_t& action, const subject_t& subject) {
    node_ptr node = tracks.stage_track().at(timing.at_react - hit_delay(action.skill, timing));
    // The number is scheduled first, whatever the hit grade; only a target with neither number nor
    // hit starts as missed.
    bool missed = !show_unit_result(facade, node, action, subject) && !is_hit(subject);
    if (subject.gauges) {
        // The party's gauges follow the number; a change of them counts as shown.
        const auto& [mp, tp, deviltry] = subject.gauges->entries;
        // Targets outside the panel get no gauge command, yet their changed values still rule out
        // a miss.
        const bool in_hud = (subject.shape & side_dp_panel) != 0;
        if (mp.before != gauge_changes_t::absent) {
            if (in_hud) {
                node->push(facade.update_mp(mp.after, mp.maximum));
            }
            missed = false;
        }
        if (tp.before != gauge_changes_t::absent) {
            if (in_hud) {
                node->push(facade.update_tp(subject.id, tp.after, tp.maximum, false));
            }
            missed = false;
        }
        if (deviltry.before != gauge_changes_t::absent) {
            if (in_hud) {
                node->push(facade.change_dp(deviltry.after, false));
            }
            return true;
        }
    }
    if (!missed) {
        return true;
    }
    node->push(facade.miss_mark(subject.id, subject.shown_area, miss_mark_height(subject.facing)));
    const bool party = (subject.shape & 0xffu) != 0;
    const bool user_party = (action.user.shape & 0xffu) != 0;
    // Only a dodge between opposing sides is voiced, at contact time rather than with the mark.
    if (party != user_party && !subject.held) {
        auto lines = std::make_shared<Interface::voices_t>();
        lines->push_back({.id = subject.data_id, .sub = 0, .category = dodge_line});
        tracks.stage_track().at(timing.at_contact)->push(facade.voices(std::move(lines), {}));
    }
    return false;
}

} // namespace velmora::battle::act
