/*
 * Turns the targets of an action into flights, bumps and the crashes that follow from them, and
 * works out how long this takes. The measure pass walks each target's pileups and writes the times
 * onto the crash records; emit takes its delays from there, so measure has to run first for its
 * figures to count. Both passes choose between flight and bump by the same test on the link and
 * the two cells, and a change to one has to be made in the other. Moves are queued on the first
 * push point, the wait for a whole pileup on the second.
 */
#include "battle/act/blow_part.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "battle/act/stage_geometry.h"
#include "interface/motion_params.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace velmora::battle::act {
namespace {

constexpr double lead_per_factor = 0.05;
// A struck unit sets off this share of the incoming flight early, so a flight of 0.4 s brings it
// forward by 0.02 s.
constexpr double start_share = 0.05;
constexpr float bump_back_height = 2.0f;
constexpr double bump_back_time = 0.1;
constexpr std::int32_t no_fade_lead_bit = 1;
constexpr std::int32_t no_final_direction = -1;

double squared_distance(math::point_t a, math::point_t b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

/// How far along its flight a unit is when it reaches the cell it crashes into.
double share_of(math::point_t start, math::point_t end, math::point_t crash) {
    // The share comes from squared distances and is not the plain fraction of the way: from (0,0)
    // to (4,0) with a crash at (3,0) it is 9 / (9 + 1) = 0.9, not 0.75. The sum is 0 only when all
    // three cells coincide, and 1.0 then stands in for a division by zero.
    const double before = squared_distance(start, crash);
    const double sum = before + squared_distance(end, crash);
    return sum == 0 ? 1.0 : before / sum;
}

bool operator_equal(math::point_t a, math::point_t b) {
    return a.x == b.x && a.y == b.y;
}

// One leg of a flight. The link is borrowed from the subject or crash record, which must outlive
// the segment.
struct segment_t {
    math::point_t start;
    math::point_t end;
    const link_record_t* link = nullptr;
};

/// What one emit works with.
struct blowing_t {
    const blow_t& part;
    Interface::interface_t& facade;
    // Shared by a target and the units it crashes into. When it is null, no show_actor is queued
    // and nothing is released at the end.
    std::shared_ptr<int> fade;
    // Begins as the user's direction and is overwritten by each flight that covers ground, so a
    // unit that stays on its cell bumps in the direction of the flight before it.
    std::int32_t direction;

    node_ptr blow(gameid::UNIT_ID unit, std::int32_t facing, const segment_t& segment, const push_point_t& point) {
        if (fade) {
            point->push(facade.show_actor(unit, fade, {}, {}, 0));
        }
        const bool moved = !operator_equal(segment.start, segment.end);
        if (moved) {
            const double dx = static_cast<double>(segment.end.x) - segment.start.x;
            const double dy = static_cast<double>(segment.end.y) - segment.start.y;
            // The quarter turn puts angle 0 on negative y: for dx = 0 and dy = -1, atan2 gives
            // -pi/2 and the sum is 0.
            direction = nearest_direction(std::atan2(dy, dx) + std::numbers::pi / 2);
        }
        const double time = part.flight_time(segment.start, segment.end) + blow_t::lead(direction);
        // Without a link the unit flies; with one it flies only if the link does not block and the
        // cells differ. Everything else is a bump.
        if (segment.link == nullptr || (!segment.link->blocked && moved)) {
            return point->push(facade.move2(unit, segment.end, part.turn ? facing : no_final_direction, time,
                                            /*dust=*/false, /*hop_height=*/0.0f));
        }
        // A bump runs on past the end cell and hops back onto it.
        const Interface::step_params_t bump{.origin_cell = segment.end,
                                            .direction = direction,
                                            .distance = blow_t::bump_factor,
                                            .go_height = 0,
                                            .back_height = bump_back_height,
                                            .go_seconds = time,
                                            .back_seconds = bump_back_time,
                                            .hold = time + blow_t::settle};
        if (part.turn) {
            return point->push(facade.turn_actor(unit, facing, false, false))->push(facade.step(unit, bump));
        }
        return point->push(facade.step(unit, bump));
    }
};

} // namespace

std::shared_ptr<part_t> blow_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<blow_t>();
    // The three reads share one cursor, so their order is the order of the arguments: speed, turn,
    // cube_root.
    part->speed = float_argument(arguments, static_cast<float>(part->speed));
    part->turn = bool_argument(arguments, part->turn);
    part->cube_root = bool_argument(arguments, part->cube_root);
    return part;
}

double blow_t::flight_time(math::point_t from, math::point_t to) const {
    const double distance = std::sqrt(squared_distance(from, to));
    // At speed 0.1 a distance of 8 takes 0.8 s, or 0.2 s with the cube root.
    return (cube_root ? std::cbrt(distance) : distance) * speed;
}

// Comes to 0.9 * 0.05 = 0.045 s for every valid direction, so it makes no difference which of two
// valid ones is asked about.
double blow_t::lead(std::int32_t direction) {
    // The stage's direction vectors are of length 1.
    return is_direction(direction) ? bump_factor * lead_per_factor : 0.0;
}

// The times of the targets are added up, not overlapped, and the one sum lengthens both at_settle
// and at_end. A target with neither link nor pileups adds nothing.
void blow_t::measure(Interface::interface_t& /*facade*/, action_t& performance, double /*seconds*/, timing_t& timing) {
    const std::int32_t user_direction = performance.user.direction;
    double total = 0;
    for (subject_t& target : performance.subjects) {
        segment_t segment{target.area.origin(), target.shown_area.origin(), target.link.get()};
        if (!target.pileups) {
            if (segment.link == nullptr) {
                continue;
            }
            double share = 1;
            // A bump counts in full and with the lead. A flight counts only as far as the link's
            // cell, and without the lead.
            double time = lead(user_direction) + flight_time(segment.start, segment.end);
            if (!segment.link->blocked && !operator_equal(segment.start, segment.end)) {
                share = share_of(segment.start, segment.end, segment.link->cell);
                time = flight_time(segment.start, segment.end);
            }
            total += share * time + settle;
            continue;
        }
        double cumulative = 0;
        // Each pass times the leg that ends in this crash, then makes the crash's own cells and
        // link the next leg. The running sum holds the end of the previous leg with its settle
        // time.
        for (pileup_t* crash = target.pileups.get(); crash != nullptr; crash = crash->pileups.get()) {
            const bool flies = (segment.link == nullptr || !segment.link->blocked) &&
                               (segment.link == nullptr || !operator_equal(segment.start, segment.end));
            double share = 1;
            double time = lead(user_direction) + flight_time(segment.start, segment.end);
            if (flies) {
                share = share_of(segment.start, segment.end, crash->area.origin());
                time = flight_time(segment.start, segment.end);
            }
            crash->flight_time = time;
            crash->crash_share = share;
            crash->crash_time = cumulative + time * share;
            // With speed 0.1, a flight of 4 cells and a crash share of 0.9, time is 0.4,
            // crash_time is 0.36 and blow_start is 0.36 + 0.15 - 0.02 = 0.49; the next leg counts
            // from 0.51.
            crash->blow_start = crash->crash_time + settle - time * start_share;
            cumulative = crash->crash_time + settle;
            segment = {crash->area.origin(), crash->shown_area.origin(), crash->link.get()};
        }
        total += cumulative;
    }
    timing.at_settle += total;
    timing.at_end += total;
}

void blow_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                  double /*seconds*/, timing_t& /*timing*/, std::int32_t motion, bool /*skip*/) {
    const push_point_t& actor_track = points[0];
    for (subject_t& target : performance.subjects) {
        blowing_t blowing{*this, facade, nullptr, performance.user.direction};
        if ((target.present || target.was_present) && (motion & no_fade_lead_bit) == 0) {
            blowing.fade = std::make_shared<int>(0);
        }
        const segment_t own{target.area.origin(), target.shown_area.origin(), target.link.get()};
        node_ptr last;
        // With no link and no ground to cover there is nothing to fly or bump, so the unit only
        // turns.
        if (target.link == nullptr && operator_equal(own.start, own.end)) {
            last = actor_track->push(facade.turn_actor(target.id, target.facing, false, false));
        } else {
            last = blowing.blow(target.id, target.facing, own, actor_track);
        }
        if (target.pileups) {
            std::vector<Interface::watched_t> flights{last};
            for (const pileup_t* crash = target.pileups.get(); crash != nullptr; crash = crash->pileups.get()) {
                const segment_t segment{crash->area.origin(), crash->shown_area.origin(), crash->link.get()};
                node_ptr node;
                // A start of about zero needs no wait; the crash then goes straight onto the actor
                // track, without the sound.
                if (crash->blow_start <= std::numeric_limits<double>::epsilon()) {
                    node = blowing.blow(crash->id, crash->facing, segment, actor_track);
                } else {
                    // The wait counts from the actor track's point and not from the previous
                    // crash, because measure has already summed the earlier legs into blow_start.
                    const node_ptr announced =
                        actor_track->push(facade.wait_time(crash->blow_start))->push(facade.sound("sb005", 1.0f));
                    node = blowing.blow(crash->id, crash->facing, segment, announced);
                }
                flights.emplace_back(node);
            }
            if (blowing.fade) {
                last = points[1]->push(facade.wait_watches(std::move(flights)));
            }
        }
        if (last && blowing.fade) {
            // Here last is either the target's own node or the wait for the whole pileup, and the
            // token is given up half a second behind it.
            last->push(facade.wait_time(0.5))->push(facade.release(std::move(blowing.fade)));
        }
    }
}

} // namespace velmora::battle::act
