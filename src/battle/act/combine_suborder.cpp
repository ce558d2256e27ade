/*
 * Queues the whole jump of one unit into its partner in a single call, with the steps placed by
 * the begin, contact and react times. Branches hung on the same node start together, so the pose,
 * the turns and the travel go on side by side until the contact, where the hold is released. From
 * there the code either erases both units or sets them apart and gives each a damage pose.
 */
#include "battle/act/combine_suborder.h"

#include "battle/act/action.h"
#include "core/driver/node.h"
#include "interface/interface.h"
#include "interface/motion_params.h"

#include <limits>
#include <utility>

namespace velmora::battle::act {
namespace {

/// The unit turns to the partner's facing this long before the contact.
constexpr double final_turn_lead = 32.0 / 60.0;
constexpr double frame = 1.0 / 60.0;
constexpr double pose_release = 0.5;
constexpr std::int32_t combine_priority = 5;
constexpr std::int32_t damage_motion = 11;
/// The pose takes the priority that the actor's motion table gives it.
constexpr std::int32_t table_priority = -1;
/// A damage pose longer than this, or of no length, is held until released instead.
constexpr double longest_timed_pose = 10.0;

} // namespace

void combine_t::execute(Interface::interface_t& facade, action_t& action, timing_t& timing) {
    if (action.tracks == nullptr) {
        return;
    }
    timeline_t& stage = action.tracks->stage_track();
    const node_ptr& base = stage.origin();
    base->push(facade.motion(unit, "COMBINE", false, nullptr, combine_priority, 0.0));
    // For a contact at 2.0 s the second turn comes at 2.0 - 0.533 = 1.467 s.
    base->push(facade.turn_actor(unit, toward_partner, false, false))
        ->push(facade.wait_time(timing.at_contact - final_turn_lead))
        ->push(facade.turn_actor(unit, partner_facing, false, false));
    // The travel fills the time between begin and contact, so it ends as the hold is released:
    // from 0.5 s to 2.0 s it lasts 1.5 s.
    base->push(facade.wait_time(timing.at_begin))
        ->push(facade.dynamic(unit, {.target = partner,
                                     .locator = partner_locator,
                                     .hop_height = 0,
                                     .seconds = timing.at_contact - timing.at_begin}));
    const node_ptr joined =
        stage.at(timing.at_contact)->push(facade.release(std::move(hold)))->push(facade.wait_time(frame));
    // Leaves the member empty whether or not the call above took the pointer over, so this object
    // no longer keeps the hold alive.
    hold.reset();
    if (!separation) {
        joined->push(facade.erase_actor(unit));
        joined->push(facade.erase_actor(partner));
        return;
    }
    const node_ptr reacted = stage.at(timing.at_react);
    reacted->push(facade.turn_actor(partner, separation->partner_direction, false, true));
    reacted->push(facade.turn_actor(unit, separation->unit_direction, false, true));
    reacted->push(facade.set_cell(partner, {separation->partner_x, separation->partner_y}));
    reacted->push(facade.set_cell(unit, {separation->unit_x, separation->unit_y}));
    std::shared_ptr<int> token;
    for (const gameid::UNIT_ID id : {partner, unit}) {
        const double length = facade.motion_length(id, damage_motion);
        // A length of 0.8 s plays as a timed pose, while 0 s or 12 s goes to the held one. The
        // length is looked up by number and the timed pose played by name, so both have to mean
        // the same motion.
        if (length > std::numeric_limits<double>::epsilon() && length < longest_timed_pose) {
            reacted->push(facade.motion(id, "DAMAGE", false, nullptr, table_priority, length));
        } else {
            // Both units share one token, made only when a pose is held, so a single release after
            // the loop lets go of both.
            if (!token) {
                token = std::make_shared<int>(0);
            }
            reacted->push(facade.watched_motion(id, damage_motion, token, nullptr, false));
        }
    }
    if (token) {
        reacted->push(facade.wait_time(pose_release))->push(facade.release(std::move(token)));
    }
}

} // namespace velmora::battle::act
