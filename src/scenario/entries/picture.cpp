/*
 * Changes single parts of a picture's pose by reading it whole, altering a copy and setting it
 * again, so layers, sprites and models need just pose() and set_pose(). It also joins new records
 * to a picture's program.
 */
#include "scenario/entries/picture.h"

#include <algorithm>
#include <utility>

namespace scenario {

void scene_picture_t::move_to(math::vec2_t position) {
    pose_t moved = pose();
    // The home moves along, since shaking is measured from it.
    moved.position = home = position;
    set_pose(moved);
}

void scene_picture_t::set_opacity(std::uint8_t alpha) {
    pose_t faded = pose();
    faded.color = gfx::with_alpha(faded.color, alpha);
    set_pose(faded);
}

void scene_picture_t::copy_motion(const scene_picture_t& source) {
    set_pose(source.pose());
    program = source.program;
    home = source.home;
    shake = source.shake;
    shake_timer = source.shake_timer;
    move_step = source.move_step;
}

void SetEntryCommands(scene_picture_t& target, program_t commands, command_mode_t mode) {
    program_t& program = target.program;
    switch (mode) {
    case command_mode_t::replace: program = std::move(commands); break;
    // The new records keep their order and come before those already under way.
    case command_mode_t::insert: program.insert(program.begin(), commands.begin(), commands.end()); break;
    case command_mode_t::append: program.insert(program.end(), commands.begin(), commands.end()); break;
    }
    // The whole program is searched, so older records that move the picture count too.
    if (std::ranges::any_of(program, &tween_t::moves)) {
        target.stage_position = free_stage_position;
    }
}

} // namespace scenario
