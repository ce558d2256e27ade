#pragma once

#include "script/support/script_fixture.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

namespace test {

/// Succeeds when every name is a global function of the scripts' state; the failure lists the names that are not.
[[nodiscard]] testing::AssertionResult functions_registered(const scripts_t& scripts,
                                                            std::span<const std::string_view> names);

} // namespace test
