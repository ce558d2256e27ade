#pragma once

#include "effect/engine/factory.h"
#include "interface/hud/screen_flash.h"
#include "interface/interface.h"
#include "interface/singly.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::Interface {

struct effectinf_t;

/// One launch of a table effect: the effect starts at `second` and aims at `first`.
struct launch_pair_t {
    math::vec3_t first;
    math::vec3_t second;
};

/// What the building of launch pairs asks of the stage.
struct pair_inputs_t {
    cell_area_t source;
    /// 0 to 7 clockwise from (0, -1); 8 or more has no angle.
    std::int32_t direction = 8;
    std::vector<cell_point_t> targets;
    std::vector<cell_point_t> seconds;
    /// INT_MIN marks an undefined coordinate.
    std::vector<cell_t> cells;
    /// The height factor of the source unit, for records that scale the source height by it.
    float source_height_factor = 1;
};

/// What a record that scales its source height by the source unit multiplies it by: the height factor of the
/// unit's actor record, else btConfig 77 (1 without it).
[[nodiscard]] float source_height_factor_of(std::int32_t actor_id);

/// The angle of a direction in the cell grid: direction x pi / 4 - pi / 2; NaN from 8 on.
[[nodiscard]] float direction_angle_of(std::int32_t direction);

/// The travel time and the three moments of a table effect towards a target point; all 0 without a record.
[[nodiscard]] effect_times_t stage_effect_times(const effectinf_t* record, const cell_area_t& source,
                                                cell_point_t target);
/// The target point nearest to the centre of the source area; the centre itself without points.
[[nodiscard]] cell_point_t nearest_target(const cell_area_t& source, const std::vector<cell_point_t>& targets);

/// The two ends of each launch, in world units, in list order.
[[nodiscard]] std::vector<launch_pair_t> build_launch_pairs(const effectinf_t& record, const pair_inputs_t& in);

/// The player units whose record ids some records hand to their effect.
struct player_ids_t {
    /// The player unit's record id.
    std::int32_t player = 0;
    /// The floor run's player unit's record id; none when there is no such unit.
    std::optional<std::int32_t> run_player;
};

/// What a stage effect command captures: the factory's record and how each launch changes it.
struct stage_launch_t {
    const effectinf_t* record = nullptr;
    EffectParam param;
    float height_offset = 0;
    float scale = 1;
    float default_heading = 0;
    float heading_offset = 0;
    /// The flag word of the source unit, whose two low bytes the thrown weapon reads.
    std::uint32_t source_flags = 0;
};

/// Builds the captured values of a command for a record. A value stored as an integer is truncated; NaN and values
/// that no 32-bit integer holds become INT_MIN.
[[nodiscard]] stage_launch_t make_stage_launch(const effectinf_t& record, const cell_area_t& source,
                                               const player_ids_t& ids, double travel, float default_heading);

/// Moves a point `pull` units nearer to the eye, but no nearer than 5 units, and the scale with it so that the
/// effect keeps its size on screen. A point at the eye stays.
void pull_toward_eye(math::vec3_t& point, float& scale, const math::vec3_t& eye, float pull = 0.5f);

/// What one launch hands on to the stage and the effect engine. Empty ones do nothing; `create` defaults to the
/// effect factory, whose held objects `kept` (else the launches' own keeper) runs until they end and then frees.
struct launch_hooks_t {
    stage_effects_t* kept = nullptr;
    std::function<math::vec3_t()> eye;
    std::function<void(ScreenFlashSpeed speed, double fade_out)> screen_flash;
    std::function<void(const EffectParam& param)> item_flight;
    std::function<void(const EffectParam& param, std::uint32_t source_flags)> thrown_weapon;
    std::function<void(const EffectParam& param)> create;
    /// Hears of each object of a held number that a launch started and the stage keeps, with the record it started
    /// from.
    std::function<void(const EffectParam& param, CEffect::handle_t effect)> started;
};

/// The record of one launch as it would be started, after heading, eye pull and sign changes. INT_MIN has no
/// opposite and keeps its sign.
[[nodiscard]] EffectParam launch_param(const stage_launch_t& launch, const launch_pair_t& pair,
                                       const std::optional<math::vec3_t>& eye);
/// Starts one launch: a screen flash, an item flight, a thrown weapon or an effect of the factory as a stage
/// effect (silent for records that ask for it).
void launch_stage_effect(const stage_launch_t& launch, const launch_pair_t& pair, const launch_hooks_t& hooks);
/// Starts every launch so that only one is heard: the others start with the sound off and are settled into the
/// same frame. In normal order the first pair sounds, in reverse order the last.
void run_stage_effect(const stage_launch_t& launch, const std::vector<launch_pair_t>& pairs,
                      const launch_hooks_t& hooks);

/// Steps every effect by 0 with the current view and lights, so that effects made outside the frame's order show
/// in it; the next frame captures the view again.
void settle_stage_effects();

/// The singly command of a placement's kind: 1 silent (both volumes 0 while its effects start and settle), 2 quiet
/// (at half volume, then settled), any other plain.
void spawn_singly_kind(const singly_placement_t& placed, stage_effects_t& kept);

/// The record of a damage or heal number over a point: 707 below 0, 706 above, and for 0 by the flag.
[[nodiscard]] EffectParam number_popup_param(const math::vec3_t& point, double value, bool flag);
/// The record of a marker over a point (702), or of the louder mark (703).
[[nodiscard]] EffectParam marker_popup_param(const math::vec3_t& point, bool loud);
/// Starts a pop-up record as a stage effect, which `kept` holds until the effect table lets it go.
void launch_popup(const EffectParam& param, stage_effects_t& kept);
/// The marker command: the plain marker, or the louder mark with "se076" when `with_sound` is set.
void launch_marker(const math::vec3_t& point, bool loud, bool with_sound, stage_effects_t& kept);

/// A singly record's effect on one unit: at the actor's position raised by the record's height offset, at the
/// record's scale. An unset offset is 0 and an unset scale 1. Nothing without a record.
struct unit_singly_t {
    std::int32_t number = 0;
    math::vec3_t position;
    float scale = 1;
};
[[nodiscard]] std::optional<unit_singly_t> unit_singly(std::int32_t singly_id, const math::vec3_t& actor_position);
/// Starts it: the flash number flashes quickly for 0.3 s, the item flight and thrown weapon numbers start nothing
/// here, any other number starts as a stage effect.
void run_unit_singly(const unit_singly_t& singly, const launch_hooks_t& hooks);

/// The size of a unit for placing an effect on it, from its scale, width and height: 2^(1/4) / 4 x scale x width and
/// 2^(3/4) / 2 x scale x height.
struct rs_volume_t {
    float size = 2.5f;
    float height = 7.5f;
};
[[nodiscard]] rs_volume_t rs_volume_of(float f0, float f1, float f2);

} // namespace velmora::Interface
