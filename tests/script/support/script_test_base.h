#pragma once

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "script/support/script_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

/// The fixture of tests that need no more than scripts, their files and the log.
class script_test_t : public testing::Test {
protected:
    explicit script_test_t(std::vector<script::family_t> families = {}) : scripts(files, std::move(families)) {}

    /// Runs each code in turn, and expects the text beside it from scripts_t::eval().
    void expect_results(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
        for (const auto& [code, results] : cases) {
            EXPECT_EQ(scripts.eval(code), results) << code;
        }
    }

    game_files_t files;
    log_capture_t log;
    scripts_t scripts;
};

} // namespace test
