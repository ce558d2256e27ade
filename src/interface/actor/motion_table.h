#pragma once

#include "data/game_id.h"
#include "interface/actor/actor.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The stage's standard poses by number, and the small stage helpers beside them.
namespace velmora::Interface {

class implement_t;

/// The motion kinds that have a row of their own; 12 to 110 are damage like 11, 112 and above are empty like 0.
namespace motion_kind {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t stand = 1;
inline constexpr std::uint32_t hungry = 2;
inline constexpr std::uint32_t weak_hungry = 3;
inline constexpr std::uint32_t freeze = 4;
inline constexpr std::uint32_t hug = 5;
inline constexpr std::uint32_t damage = 6;
inline constexpr std::uint32_t dead = 7;
inline constexpr std::uint32_t ready = 8;
inline constexpr std::uint32_t charge = 9;
inline constexpr std::uint32_t cast = 10;
inline constexpr std::uint32_t hit = 11;
inline constexpr std::uint32_t run = 111;
} // namespace motion_kind

/// The animation of a motion kind, with the priority and keep flag it is asked for with. Every kind has a row; the
/// row lives for the whole run, so callers may keep the reference. An empty name plays nothing.
[[nodiscard]] const motion_entry_t& motion_of(std::uint32_t kind);

/// A scaling of x and y; the scale (1, 1) shares one identity and makes nothing.
[[nodiscard]] std::shared_ptr<const math::matrix_t> make_scale_matrix(float sx, float sy);
/// The identity that make_scale_matrix shares.
[[nodiscard]] const std::shared_ptr<const math::matrix_t>& shared_identity_matrix();

/// Keeps the bodies' shared model loader alive while `kept` holds it: the living one, else a new one.
void keep_load_accelerator(std::vector<std::shared_ptr<const void>>& kept);

/// Where the unit's actor is drawn; three NaNs when it has no actor. Read it at once: it moves with the actor and
/// goes with it.
[[nodiscard]] const math::vec3_t* actor_position(implement_t& stage, gameid::UNIT_ID unit);

/// Lets the actors ask the motion table for their poses.
void connect_motion_table();

} // namespace velmora::Interface
