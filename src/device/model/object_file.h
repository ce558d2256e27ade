#pragma once

#include "device/model/animation_events.h"
#include "device/model/frame.h"
#include "platform/math/matrix.h"
#include "platform/os/byte_io.h"
#include "platform/xfile/animation.h"

#include <string_view>
#include <vector>

/// What an X file gives an object, the game's own data objects included (docs/models.md).
struct object_file_t {
    /// Its bones are not linked yet.
    D3DFrame root;
    std::vector<xfile::animation_set_t> animation_sets;
    animation_event_records_t events;
    math::matrix_t base_matrix;
};

/// Also loads the textures, from beside the path, and the sounds of events. Throws xfile::error_t.
[[nodiscard]] object_file_t read_object_file(os::byte_view_t bytes, std::u16string_view path);

/// Scaling, then turns about y, x and z in radians, then the move: how files and holders place an object.
[[nodiscard]] math::matrix_t placement_matrix(math::vec3_t scale, math::vec3_t rotation, math::vec3_t position);
