#pragma once

#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::battle {
class system_t;
}

namespace test {

/// A battle scene on the stage's facade, with its HUD, after the given connections: for tests of what the stage
/// and the HUD answer the floor run. Every hook the connections set is emptied again afterwards.
class stage_scene_test_t : public testing::Test {
protected:
    explicit stage_scene_test_t(void (*connect)());
    ~stage_scene_test_t() override;

    fresh_store_t store;
    std::shared_ptr<velmora::battle::system_t> system;
};

} // namespace test
