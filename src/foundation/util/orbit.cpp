/*
 * Builds the matrix of a position in orbit and finds that position by sending the origin through
 * it.
 */
#include "foundation/util/orbit.h"

math::matrix_t rotate_translate_matrix(float yaw, float pitch, float depth) {
    // The move comes first, so that the turns swing the moved point around the origin instead of
    // turning it in place.
    math::matrix_t matrix = math::matrix_t::translation({0, 0, depth});
    if (pitch != 0) {
        matrix *= math::matrix_t::rotation_x(pitch);
    }
    if (yaw != 0) {
        matrix *= math::matrix_t::rotation_y(yaw);
    }
    return matrix;
}

math::vec3_t transform_by_rotate_translate(float yaw, float pitch, float depth) {
    return math::transform_coord(math::vec3_t{}, rotate_translate_matrix(yaw, pitch, depth));
}
