#pragma once

#include "battle/act/action.h"
#include "platform/math/vector.h"

#include <optional>
#include <vector>

namespace velmora::battle::act {

class act_context_t;

/// Where the battle camera looks while an action plays: on the user or a target when it starts, on everybody
/// involved when the targets react, and back on a party member afterwards. The return is left in the context as its
/// pending view, which the next action of the list or the context's commit plays.
class action_camera_t {
public:
    action_camera_t(action_t& action, act_context_t& context, Interface::stage_timeline_t& tracks);

    /// The unit and area that the camera returns to after the action.
    [[nodiscard]] const player_at_t& candidate() const { return candidate_; }
    /// Whether the action aims the camera at all: a party user, a user that asks for it, or a skill that does.
    [[nodiscard]] bool framed() const { return framed_; }

    /// Aims at the start of the action, on the stage track's base; may move both tracks on by 0.3 s.
    void frame_start();
    /// Aims when the targets react, and leaves the lead for the end. Call after the timing record is final.
    void frame_reaction(const timing_t& timing);

    /// The look-at point of a set of points, the mean of them; nothing without points.
    [[nodiscard]] static std::optional<math::vec3_t> sphere_centre(const std::vector<math::vec3_t>& points);

private:
    /// A point at the centre of the area, in cell units, raised by the share of the actor's height.
    [[nodiscard]] math::vec3_t point_of(gameid::UNIT_ID unit, const math::rect_t& area, double height_share) const;
    /// Release, then the aim; an empty wait instead of the aim when the camera must not move.
    void aim(const push_point_t& at, const node_ptr& command);
    void leave_lead();
    /// Plays the lead that a previous action left, then gives the camera 0.3 s; false when none was pending.
    bool play_previous_lead();

    action_t* action_;
    act_context_t* context_;
    Interface::stage_timeline_t* tracks_;
    player_at_t candidate_;
    bool framed_ = false;
    /// The start framing left no lead of its own, so the end may leave one.
    bool reaim_ = true;
};

/// The side bytes' bit of a unit shown in the DP panel, and the bit of a hostile unit that asks for the camera.
inline constexpr std::uint32_t side_dp_panel = 1u << 0;
inline constexpr std::uint32_t side_pc_panel = 1u << 1;
inline constexpr std::uint32_t side_framed_foe = 1u << 9;

} // namespace velmora::battle::act
