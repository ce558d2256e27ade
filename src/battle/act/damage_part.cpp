/*
 * Turns a blow into commands on the second push point: units turn, play motions, fall or fade, and
 * are later let go. `emit` derives one hold time from the timing and hands it to an `emit_t`,
 * whose methods push the commands unit by unit. Watched motions and fades last as long as shared
 * tokens, created as units need them. Their releases are pushed last, because a later target can
 * still move the common release time or add a token. The part reads the timing without writing it,
 * so the moments must be set beforehand.
 */
#include "battle/act/damage_part.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "battle/act/stage_geometry.h"
#include "foundation/util/grid.h"
#include "interface/motion_params.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace velmora::battle::act {
namespace {

constexpr std::int64_t first_damage_motion = 11;
constexpr std::int64_t last_damage_motion = 111;
constexpr std::int32_t fall_pose = 6;
constexpr std::int32_t attack_priority = 3;
constexpr double least_hold = 0.5;
constexpr double pileup_reaction_lag = 1.0 / 15.0;
// Used at both ends of the fade: it starts this long before contact and may end this long before
// the timing's end.
constexpr double fade_lead = 0.25;
constexpr double fade_release_margin = 0.075;
constexpr double shot_lead = 0.625;
constexpr double supporter_lead = 1.0;
constexpr double shot_sound_wait = 0.1;
// The support point lies this far ahead of the shooter and is then moved along z by the shift,
// whatever the facing.
constexpr float support_distance = 1.5f;
constexpr float support_shift = -0.25f;
constexpr double step_out = 0.1;
constexpr double step_back = 0.2;
constexpr float recoil_reach = 0.3f;
constexpr double supporter_fade_in = 0.2;
constexpr double supporter_fade_out = 0.3;
/// The priority at which a supporter plays its animation.
constexpr std::int32_t supporter_face = 3;
constexpr std::int32_t first_attachment_list = 1;

using token_t = std::shared_ptr<int>;

std::string motion_name(std::int32_t number) {
    return number == last_damage_motion ? "RUN" : "DAMAGE";
}

/// What one emit works with: its tokens and the moments it reads.
struct emit_t {
    const damage_t& part;
    Interface::interface_t& facade;
    action_t& performance;
    timing_t& timing;
    double entry;
    double hold;
    double end;
    // Shared by units that have no reaction time of their own, so one release ends all their
    // motions.
    token_t common = std::make_shared<int>(0);
    // Keyed by release time: units let go at the same moment share one token and one release.
    std::map<double, token_t> time_tokens;
    token_t fade;

    [[nodiscard]] bool bit(std::int32_t mask) const { return (part.reactions & mask) != 0; }

    // Fades one unit under the token shared by all. With contact at 1.0 and entry at 0.2 the wait
    // is 1.0 - 0.2 - 0.25 = 0.55 s.
    void fade_step(const pre_unit_t& unit, const push_point_t& point) {
        if (!unit.present && !unit.was_present) {
            return;
        }
        if (!fade) {
            fade = std::make_shared<int>(0);
        }
        // The order of the arguments matters: `std::max` returns the first when the second is NaN,
        // so an unknown contact means no wait.
        const double wait = std::max(0.0, timing.at_contact - entry - fade_lead);
        point->push(facade.wait_time(wait))->push(facade.show_actor(unit.id, fade, {}, {}, 0));
    }

    // `unit` and `subject` are two views of one object, which the callers pass twice. `time`
    // counts from the settle moment and is NaN when the unit has no time of its own.
    void react(pre_unit_t& unit, pre_subject_t& subject, const push_point_t& point, bool falls, bool reacts,
               double time) {
        if (bit(damage_t::turns_targets) && subject.facing != -1) {
            point->push(facade.turn_actor(unit.id, subject.facing, false, false));
        }
        const std::int32_t motion = part.damage_motion();
        if (bit(damage_t::plays_reactions) && (reacts || falls)) {
            const bool first = !subject.reacted;
            // The user's own motion is played by name for a fixed time and then stopped, so it
            // takes no token.
            if (unit.id == performance.user.id) {
                const double seconds = std::isnan(time) ? hold : std::max(time + timing.at_settle, hold);
                point->push(facade.motion(unit.id, motion_name(motion), true, nullptr, attack_priority, seconds))
                    ->push(facade.wait_time(seconds))
                    ->push(facade.stop_motion(unit.id));
            } else if (std::isnan(time)) {
                point->push(facade.watched_motion(unit.id, motion, common, nullptr, first));
            } else {
                // A time that is no number would break the order of the map: it counts as 0.
                const double reaction = time + timing.at_settle;
                // A reaction time of 0.3 with settle at 0.9 gives 1.2, which stands against a hold
                // of 1.0 but gives way to one of 1.5.
                const double release = std::max(std::isnan(reaction) ? 0.0 : reaction, hold);
                token_t& token = time_tokens[release];
                if (!token) {
                    token = std::make_shared<int>(0);
                }
                point->push(facade.watched_motion(unit.id, motion, token, nullptr, first));
            }
        }
        // Set even when no motion was played, so a later reaction of the same subject is not
        // passed on as the first.
        subject.reacted = true;
        if (falls && !bit(damage_t::no_fall_pose)) {
            // The fallen pose outlives the act: the actor keeps the token until it leaves the stage.
            auto fall = std::make_shared<int>(0);
            point->push(facade.watched_motion(unit.id, fall_pose, fall, nullptr, false))
                ->push(facade.keep_with_actor(unit.id, fall));
        }
        fade_step(unit, point);
    }

    // Without pileups, a quiet target that has no link and does not fall plays no motion, but can
    // still turn and fade.
    void hit(subject_t& target, const push_point_t& point) {
        if (!target.pileups) {
            const bool reacts = !target.quiet || target.link != nullptr;
            const bool falls = target.fate == 1 || (target.link != nullptr && target.link->fate == 1);
            react(target, target, point, falls, reacts, target.react_time);
            return;
        }
        // Falling units are gathered from the whole chain before anyone reacts, because a link
        // further down can name a unit that reacts earlier.
        std::set<gameid::UNIT_ID> falling;
        if (target.fate == 1) {
            falling.insert(target.id);
        }
        const auto note_link = [&](const std::unique_ptr<link_record_t>& link) {
            if (link != nullptr && link->fate == 1) {
                falling.insert(link->id);
            }
        };
        note_link(target.link);
        for (const pileup_t* crash = target.pileups.get(); crash != nullptr; crash = crash->pileups.get()) {
            note_link(crash->link);
            note_link(crash->second_link);
        }
        react(target, target, point, falling.contains(target.id), true, target.react_time);
        for (pileup_t* crash = target.pileups.get(); crash != nullptr; crash = crash->pileups.get()) {
            // Keeps the common token until the hold has run after the last crash: with a hold of
            // 0.5, a crash at 0.8 moves the end to 1.3.
            end = std::max(end, crash->crash_time + hold);
            // Each wait hangs from the same point, so crash times are not added up along the
            // chain.
            const node_ptr wait = point->push(facade.wait_time(crash->crash_time + pileup_reaction_lag));
            // The time 0 is a number, not NaN, so a unit other than the user gets a timed token
            // instead of the common one.
            react(*crash, *crash, wait, falling.contains(crash->id), true, 0);
        }
    }

    // Without a floor supporter, one `satellite` command shows the supporter. A floor supporter is
    // an actor with its own id, so it is turned, animated and moved by separate commands.
    void support(const subject_t& shooter, const push_point_t& point, double supporter_hold) {
        const double angle = direction_angle(shooter.facing);
        const math::point_t cell = shooter.shown_area.origin();
        math::vec3_t at = grid_point_to_world({static_cast<float>(cell.x), static_cast<float>(cell.y)});
        at.x += support_distance * static_cast<float>(std::sin(angle));
        at.z += support_distance * static_cast<float>(std::cos(angle)) + support_shift;
        if (shooter.floor_supporter == 0) {
            point->push(facade.satellite(shooter.supporter, at, static_cast<float>(angle), "SUPPORT", supporter_face,
                                         supporter_hold, supporter_fade_in, supporter_fade_out));
        } else {
            // The supporter stands a step ahead of the shooter and lunges to the support point.
            const gameid::UNIT_ID supporter = shooter.floor_supporter;
            // Rounding gives whole cells: on a diagonal, 0.71 becomes 1. The row is negated
            // because grid rows run against world z.
            const double step_x = std::nearbyint(std::sin(angle));
            const double step_y = -std::nearbyint(std::cos(angle));
            const math::point_t stand{cell.x + static_cast<std::int32_t>(step_x),
                                      cell.y + static_cast<std::int32_t>(step_y)};
            const floor_grid_size_t& grid = floor_grid_size();
            const Interface::cell_point_t aim{world_to_grid_axis(at.x, grid.width, false),
                                              world_to_grid_axis(at.z, grid.height, true)};
            // The shooter's attachments stay held until the release that closes this chain, after
            // the supporter's step.
            auto held = std::make_shared<int>(1);
            point->push(facade.hold_attachments(shooter.id, held, first_attachment_list))
                ->push(facade.turn_actor(supporter, shooter.facing, false, false))
                ->push(facade.motion(supporter, "FIRE", true, nullptr, attack_priority, supporter_hold))
                ->push(facade.step(supporter, Interface::step_params_t{.origin_cell = stand,
                                                                       .direction = no_direction,
                                                                       .target = aim,
                                                                       .go_height = 0,
                                                                       .go_seconds = step_out,
                                                                       .back_seconds = step_back,
                                                                       .hold = supporter_hold}))
                ->push(facade.release(std::move(held)));
        }
    }

    void fire_back(subject_t& shooter, const push_point_t& point) {
        if (bit(damage_t::turns_targets) && shooter.facing != -1) {
            point->push(facade.turn_actor(shooter.id, shooter.facing, false, false));
        }
        if (!bit(damage_t::plays_reactions)) {
            return;
        }
        // Settle at 1.2 and a reaction time of 0.3 put the shot at 1.5; with contact at 0.8 that
        // leaves 0.7, so the recoil holds 0.7 and the supporter its least time, 1.0.
        const double shot = std::isnan(shooter.react_time) ? timing.at_impact : timing.at_settle + shooter.react_time;
        const double since_contact = shot - timing.at_contact;
        const double recoil_hold = std::max(since_contact, shot_lead);
        const double supporter_hold = std::max(since_contact, supporter_lead);
        // A supporter with the shooter's own data id counts as none, and the shooter fires itself.
        if (shooter.supporter == 0 || shooter.supporter == shooter.data_id) {
            point->push(facade.motion(shooter.id, "FIRE", true, nullptr, attack_priority, 0.0));
        } else {
            support(shooter, point, supporter_hold);
            point->push(facade.wait_time(shot_sound_wait))->push(facade.sound("ef228", 1.0f));
        }
        // The opposite of eight directions: 1 gives 5 and 6 gives 2. Adding 8 before the second
        // remainder keeps a negative sum in range.
        const std::int32_t away = shooter.facing >= no_direction ? no_direction : ((shooter.facing + 4) % 8 + 8) % 8;
        point->push(facade.step(shooter.id, Interface::step_params_t{.origin_cell = shooter.shown_area.origin(),
                                                                     .direction = away,
                                                                     .distance = recoil_reach,
                                                                     .go_height = 0,
                                                                     .go_seconds = step_out,
                                                                     .back_seconds = step_back,
                                                                     .hold = recoil_hold}));
    }

    void release_at(const push_point_t& point, double seconds, token_t token) {
        point->push(facade.wait_time(seconds))->push(facade.release(std::move(token)));
    }
};

} // namespace

std::shared_ptr<part_t> damage_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<damage_t>();
    part->reactions = int_argument(arguments, part->reactions);
    // Read as 64 bits, so that `damage_motion` can clamp the full value; anything that is not a
    // number leaves the offset at 0.
    const kdl_value_t& offset = arguments.next();
    if (offset.is_number()) {
        part->motion_offset = offset.read<std::int64_t>().value_or(0);
    }
    return part;
}

// An offset of 5 gives 16, -20 gives 11, and 200 is cut to 111 before the sum and again after it.
std::int32_t damage_t::damage_motion() const {
    // The offset comes from the table: the sum is taken wide, so that no value of it wraps around.
    const std::int64_t offset = std::clamp<std::int64_t>(motion_offset, -last_damage_motion, last_damage_motion);
    return static_cast<std::int32_t>(std::clamp(offset + first_damage_motion, first_damage_motion, last_damage_motion));
}

void damage_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                    double seconds, timing_t& timing, std::int32_t /*motion*/, bool /*skip*/) {
    const performance_t& show = performance.show;
    if (reactions == 0 ? performance.subjects.empty() : show.hits.empty() && show.second_hits.empty()) {
        return;
    }
    const double reaction_end = timing.at_impact - seconds;
    // Impact at 1.4 and entry at 0.2 give a hold of 1.2; impact at 0.5 would leave 0.3 and is
    // raised to 0.5. NaN is tested first because `std::max` would pass it on here.
    const double hold = std::isnan(reaction_end) ? least_hold : std::max(reaction_end, least_hold);
    emit_t run{*this, facade, performance, timing, seconds, hold, hold};
    const push_point_t& stage = points[1];
    if (reactions == 0) {
        for (subject_t& target : performance.subjects) {
            run.fade_step(target, stage);
        }
    } else {
        for (subject_t* target : show.hits) {
            run.hit(*target, stage);
        }
        for (subject_t* shooter : show.second_hits) {
            run.fire_back(*shooter, stage);
        }
    }
    if (run.fade) {
        // The fade must end before the hold does, even if the impact is later. End 1.5, impact 1.0
        // and hold 1.0 give min(1.25, 0.925) = 0.925 s.
        const double release =
            std::max(0.0, std::min(std::max(timing.at_end - fade_lead, timing.at_impact), hold - fade_release_margin));
        run.release_at(stage, release, std::move(run.fade));
    }
    run.release_at(stage, run.end, std::move(run.common));
    for (auto& [release, token] : run.time_tokens) {
        run.release_at(stage, release, std::move(token));
    }
    run.time_tokens.clear();
}

} // namespace velmora::battle::act
