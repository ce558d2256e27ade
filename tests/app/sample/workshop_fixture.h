#pragma once

// The sample game in the workshop after the cellars, played with the keys a player presses.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "process/process.h"
#include "scenario/state/waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace test {

class workshop_fixture_t : public game_fixture_t {
protected:
    workshop_fixture_t() { install_sample_game(); }

    [[nodiscard]] static std::string scene() { return TopProcess() ? TopProcess()->name() : ""; }

    void press(std::string_view key, int frames = 20) {
        game->key(key);
        game->frames(frames);
    }

    /// Turns the pages until the goal is there.
    void read_until(const std::function<bool()>& goal, int limit = 3000) {
        for (int step = 0; !goal() && step < limit; ++step) {
            if (scenario::page_wait().pending()) {
                game->key("Return");
            }
            game->frames();
        }
        ASSERT_TRUE(goal()) << "stuck in " << scene() << "\n" << log.take();
        game->frames(10);
    }
};

} // namespace test
