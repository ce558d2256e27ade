#pragma once

#include "platform/math/matrix.h"
#include "platform/math/vector.h"

/// A move along z by depth, then a turn about x by pitch, then about y by yaw: the place of something in orbit.
[[nodiscard]] math::matrix_t rotate_translate_matrix(float yaw, float pitch, float depth);
/// Where that takes the origin.
[[nodiscard]] math::vec3_t transform_by_rotate_translate(float yaw, float pitch, float depth);
