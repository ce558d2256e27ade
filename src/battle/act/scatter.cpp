/*
 * Stages the flight of scattered objects. Each entry waits for what it watches, attaches its
 * actor, then either sinks in place or flies in an arc to its landing cell. Both ways end in one
 * landed node, on which the sound, the erasure, the log line and the release of the token hang.
 * Flight time and height grow with distance and take random shares from an engine that only this
 * file draws from.
 */
#include "battle/act/scatter.h"

#include "battle/act/engine_seed.h"
#include "battle/act/thrown_flight.h"
#include "core/driver/node.h"
#include "data/random/draws.h"
#include "data/random/xorshift.h"

#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

constexpr std::int32_t no_coordinate = std::numeric_limits<std::int32_t>::min();
constexpr float least_distance = 1.5F;
constexpr double distance_exponent = 0.8;
constexpr float start_height = 5.0F;
constexpr float fall_height = 3.0F;
constexpr double fall_rate = 1.0;
constexpr double high_extra_time = 0.25;
constexpr float high_extra_height = 7.0F;

// Seeded once through the lambda. All draws share one sequence, so adding or reordering a draw
// changes the values that follow.
Xorshift::xorshift_t<32>& scatter_engine() {
    static Xorshift::process_engine_t<Xorshift::xorshift_t<32>> engine([] {
        std::uint32_t word = 0;
        seed_from_source(word);
        return Xorshift::xorshift_t<32>(word);
    });
    return engine.get();
}

double uniform_between(double lo, double hi) {
    return lo + uniform_real_53(scatter_engine()) * (hi - lo);
}

float uniform_float_between(float lo, float hi) {
    constexpr float outputs = 2147483648.0F;
    return lo + (hi - lo) * (static_cast<float>(scatter_engine().next()) / outputs);
}

float coordinate(std::int32_t value) {
    // NaN carries through the distance sum, so one missing coordinate is enough to mark the whole
    // landing as missing.
    return value == no_coordinate ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
}

} // namespace

void play_scatter(Interface::interface_t& facade, timeline_t& stage, const timing_t& timing, const scatter_t& scatter,
                  std::uint64_t log_serial) {
    const node_ptr at_throw = stage.at(timing.at_throw);
    const node_ptr at_contact = stage.at(timing.at_contact);
    for (const scatter_t::entry_t& entry : scatter.entries) {
        auto token = std::make_shared<int>(0);
        const node_ptr start = entry.start_kind == 1 ? at_contact : at_throw;
        // The hold is let go only once the actor has been attached.
        const node_ptr released = start->push(facade.wait_watch(entry.watched))
                                      ->push(facade.attach_actor_object(entry.unit, token))
                                      ->push(facade.release(entry.hold));
        const float lx = coordinate(entry.landing.x);
        const float ly = coordinate(entry.landing.y);
        const float distance = std::sqrt((lx - scatter.origin.x) * (lx - scatter.origin.x) +
                                         (ly - scatter.origin.y) * (ly - scatter.origin.y));
        // Short throws count as 1.5 cells. NaN must be tested apart: it fails the comparison, and
        // would otherwise become 1.5 and hide the missing landing.
        const float reach = distance >= least_distance || std::isnan(distance) ? distance : least_distance;
        node_ptr landed;
        if (std::isnan(reach)) {
            landed =
                released->push(facade.set_height(entry.unit, fall_height))->push(facade.subside(entry.unit, fall_rate));
        } else {
            // The absolute values fold the direction into 0 to 90 degrees, so mirrored throws get
            // the same arc scale.
            const float angle = std::atan2(std::fabs(ly - scatter.origin.y), std::fabs(lx - scatter.origin.x));
            const double r = uniform_between(0.1, 0.3);
            const double j = uniform_between(0.0, 0.2);
            const bool high = entry.high == 1;
            const float k = high ? uniform_float_between(0.0F, 3.0F) : uniform_float_between(1.0F, 5.0F);
            // At reach 1.5 the power is about 1.38, so r 0.2 and j 0.1 give 0.38 seconds, and k 2
            // gives a height of 4.77. The same draws on a high entry give 0.63 seconds and 11.77.
            const double t = r * std::pow(static_cast<double>(reach), distance_exponent);
            float height = 2.0F * std::pow(reach, static_cast<float>(distance_exponent));
            double duration = j + t;
            if (high) {
                duration = j + high_extra_time + t;
                height += k + high_extra_height;
            } else {
                height += k;
            }
            const node_ptr raised = released->push(facade.set_cell_height(entry.unit, scatter.origin, start_height));
            // Scaling, toss and flight hang side by side on the raised node. Toss and flight share
            // one duration, so landed can follow the flight alone.
            raised->push(facade.hiscale(entry.unit, token, height, arc_scale_of_angle(angle)));
            raised->push(facade.toss(entry.unit, height, duration, 1.0));
            landed = raised->push(facade.fly(entry.unit, entry.landing, duration));
        }
        if (entry.mode == 1 || entry.mode == 2) {
            landed->push(facade.sound("ef093", 1.0F));
        } else {
            landed->push(facade.sound("sc033", 0.75F));
        }
        // Modes 0 and 2 keep the actor after landing; mode 1 and any other erase it.
        if (entry.mode != 0 && entry.mode != 2) {
            landed->push(facade.erase_actor(entry.unit));
        }
        if (entry.text && !entry.text->empty()) {
            landed->push(facade.push_log(log_serial, *entry.text));
        }
        // Moved last, since the attachment and the scaling were given the same token.
        landed->push(facade.release(std::move(token)));
    }
}

} // namespace velmora::battle::act
