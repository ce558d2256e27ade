#pragma once

#include "scenario/entries/tween.h"

#include <cstdint>

namespace scenario {

/// Where a picture is and how it looks. The pivot is the point of it that lies at the position.
struct pose_t {
    math::vec2_t position;
    math::vec2_t pivot;
    math::vec2_t scale{1, 1};
    /// In radians.
    float angle = 0;
    gfx::color_t color = 0xffffffff;
};

/// How new records join a program. Any other number drops them.
enum class command_mode_t : std::int32_t { replace = 0, insert = 1, append = 2 };

/// The stage position of a picture that is wherever the script has put it.
inline constexpr std::int32_t free_stage_position = 1;

/// What layers, sprites and layered-2D models have in common: a pose, and a program that changes it.
class scene_picture_t {
public:
    scene_picture_t() = default;
    scene_picture_t(const scene_picture_t&) = delete;
    scene_picture_t& operator=(const scene_picture_t&) = delete;
    virtual ~scene_picture_t() = default;

    [[nodiscard]] virtual pose_t pose() const = 0;
    virtual void set_pose(const pose_t& pose) = 0;
    /// Without `apply_blend` it leaves the blend factors as they are.
    virtual void draw(bool apply_blend) = 0;

    /// Sets the position and the home.
    void move_to(math::vec2_t position);
    void set_opacity(std::uint8_t alpha);

    program_t program;
    /// The position without the shaking.
    math::vec2_t home;
    /// How many pixels it may stray from its home.
    math::vec2_t shake;
    double shake_timer = 0;
    /// The scale that a script means by 1.
    float move_step = 1;
    /// Of a stand picture; see stands.h. 0 for a picture that has never had one.
    std::int32_t stage_position = 0;

protected:
    /// Takes over the pose and all of the above but the stage position.
    void copy_motion(const scene_picture_t& source);
};

/// Hands records to a picture. One that is told to move gives up its stage position.
void SetEntryCommands(scene_picture_t& target, program_t commands, command_mode_t mode = command_mode_t::replace);

} // namespace scenario
