#pragma once

#include "data/game_id.h"
#include "platform/graphics/lighting.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

/// The active player, the one the user moves, as scripts and the floor run change it; and the camera turned to the
/// player or to the floor's bosses by scripts.
namespace velmora::battle {

class system_t;

/// Whether the active player may be changed now: before the floor runs, or while it waits for the player.
[[nodiscard]] bool can_change_player(const system_t& system);

/// Makes the character the player on the floor: a first player on any cell, or a new player on the old one's cell,
/// facing its way (`notify` plays its entrance). Unless forced, only while a change is allowed. False for id 0.
bool switch_player(system_t& system, gameid::RACE_ID id, bool notify, bool force);

inline constexpr float not_given = std::numeric_limits<float>::quiet_NaN();

/// One command of a camera look. Values and times that are NaN are not given: the camera keeps or restores its own.
struct camera_step_t {
    enum kind_t : std::int32_t {
        release_hold,
        light,
        release_light,
        lens,
        look_at,
        look_at_timed,
        fov,
        angles,
        orbit,
        angles_timed,
        orbit_timed,
    };
    kind_t kind = release_hold;
    math::vec3_t point{not_given, not_given, not_given};
    gameid::UNIT_ID unit = 0;
    /// Angles in radians and a distance; for the lens its two values.
    std::array<float, 3> values{not_given, not_given, not_given};
    /// The move's time, and for the timed moves its second and third.
    std::array<float, 3> seconds{not_given, not_given, not_given};
    gfx::light_t lamp{};
};

struct camera_look_t {
    std::vector<camera_step_t> steps;
    bool answer = false;
};

/// What `look_boss` is asked; NaN leaves a value out.
struct boss_look_t {
    /// 0 frames the player, anything else the living bosses.
    std::int32_t bosses = 0;
    float x = not_given;
    float y = not_given;
    float z = not_given;
    float angle_a = not_given;
    float angle_b = not_given;
    float distance = not_given;
    float fov = not_given;
    float light = not_given;
    float seconds = not_given;
};

/// Back to the player: the camera's hold, the bosses' light and lens let go, the orbit moved back when a boss look
/// moved it. Changes the light token and the reset byte. Answers whether there is a player.
[[nodiscard]] camera_look_t plan_look_player(system_t& system, float seconds);
/// Frames the player or the bosses, lit when asked. `display_ratio` widens a given field of view on displays narrower
/// than the design's. False when there is no living boss to frame.
[[nodiscard]] camera_look_t plan_look_boss(system_t& system, const boss_look_t& look, double display_ratio);

/// Pushes the steps onto the battle's presentation, each after the one before.
void push_camera_steps(system_t& system, const std::vector<camera_step_t>& steps);

bool look_player(system_t& system, float seconds);
bool look_boss(system_t& system, const boss_look_t& look);

} // namespace velmora::battle
