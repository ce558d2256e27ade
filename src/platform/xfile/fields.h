#pragma once

// The compound members of the standard templates, as they lie in an object's data.

#include "platform/math/matrix.h"
#include "platform/os/byte_io.h"

namespace xfile {

inline math::vec2_t read_vec2(os::byte_reader_t& reader) {
    return {reader.f32(), reader.f32()};
}

inline math::vec3_t read_vec3(os::byte_reader_t& reader) {
    return {reader.f32(), reader.f32(), reader.f32()};
}

inline math::vec4_t read_vec4(os::byte_reader_t& reader) {
    return {reader.f32(), reader.f32(), reader.f32(), reader.f32()};
}

inline math::matrix_t read_matrix(os::byte_reader_t& reader) {
    math::matrix_t matrix;
    for (auto& row : matrix.m) {
        for (float& cell : row) {
            cell = reader.f32();
        }
    }
    return matrix;
}

} // namespace xfile
