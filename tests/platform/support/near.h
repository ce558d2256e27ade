#pragma once

#include "platform/math/matrix.h"

#include <gmock/gmock.h>
#include <ostream>

namespace math {

inline void PrintTo(vec3_t v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace math

namespace test {

/// Matches a math::vec3_t close to (x, y, z).
MATCHER_P3(IsAt, x, y, z, "") {
    return math::length(arg - math::vec3_t{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}) <
           1e-3f;
}

/// Matches a math::matrix_t close to another.
MATCHER_P(IsNearMatrix, expected, "") {
    for (int i = 0; i < 16; ++i) {
        if (!(std::abs(arg.m[i / 4][i % 4] - expected.m[i / 4][i % 4]) < 1e-4f)) {
            *result_listener << "row " << i / 4 << ", column " << i % 4 << " is " << arg.m[i / 4][i % 4];
            return false;
        }
    }
    return true;
}

} // namespace test
