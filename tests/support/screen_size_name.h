#pragma once

#include "platform/math/geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

/// Names the tests of each screen size by the size, "1280x720", for INSTANTIATE_TEST_SUITE_P.
struct screen_size_name_t {
    std::string operator()(const testing::TestParamInfo<math::extent_t>& info) const {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    }
};

} // namespace test
