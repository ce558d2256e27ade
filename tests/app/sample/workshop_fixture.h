#pragma once

// The sample game in the workshop after the cellars, played with the keys a player presses.

#include "app/sample/play_fixture.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace test {

class workshop_fixture_t : public game_fixture_t {
protected:
    workshop_fixture_t() { install_sample_game(); }

    void press(std::string_view key, int frames = 20) {
        game->key(key);
        game->frames(frames);
    }

    /// Turns the pages until the goal is there.
    void read_until(const std::function<bool()>& goal, int limit = 3000) {
        ASSERT_TRUE(turn_pages_until(*game, goal, limit)) << "stuck in " << top_scene() << "\n" << log.take();
        game->frames(10);
    }
};

} // namespace test
