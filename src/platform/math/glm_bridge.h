#pragma once

// For the source files of this folder only: GLM stays out of everyone else's build.

#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"

#include <bit>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace math {

inline glm::vec3 to_glm(vec3_t v) {
    return {v.x, v.y, v.z};
}

inline glm::quat to_glm(quat_t q) {
    return {q.w, q.x, q.y, q.z};
}

inline quat_t from_glm(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Rows that act on row vectors are the same sixteen numbers as columns that act on column vectors.

inline glm::mat4 to_glm(const matrix_t& m) {
    return std::bit_cast<glm::mat4>(m);
}

inline matrix_t from_glm(const glm::mat4& m) {
    return std::bit_cast<matrix_t>(m);
}

} // namespace math
