#pragma once

// The sample game's story read as a player reads it, each page turned once it waits, and what its script tells.

#include "app/support/game_fixture.h"
#include "script/script_value.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace test {

/// The name of the scene on top of the process stack; empty when there is none.
[[nodiscard]] std::string top_scene();
/// The first line of the story's newest page; empty before the first.
[[nodiscard]] std::string story_page();
/// The first of what the script function answers, as a whole number; -1 when it gives no answer.
[[nodiscard]] std::int32_t script_number(std::string_view function, const script_values_t& arguments = {});
/// The script's variable; -1 when the script cannot tell it.
[[nodiscard]] std::int32_t script_var(std::string_view name);
/// Frames of the length given, with the story's page turned in each that finds one waiting, until the goal is there or
/// `limit` frames have gone by. Whether the goal came.
[[nodiscard]] bool turn_pages_until(drive_t& game, const std::function<bool()>& goal, int limit,
                                    double frame_seconds = drive_t::frame_seconds);

/// The sample game played from its title with the keys a player presses, in the longest frames that the game allows, so
/// that a run goes as fast as it can. A run that logs an error, a warning or a missing file fails.
class play_fixture_t : public game_fixture_t {
protected:
    play_fixture_t();
    void TearDown() override;

    /// The longest frame that the game allows.
    static constexpr double long_frame = 1.0 / 15;

    void long_frames(int count);
    /// Each key in turn, with so many frames after each.
    void press(std::initializer_list<std::string_view> keys, int frames = 3);
    /// Turns the pages until the goal is there, and lets four frames more go by. Throws when it has not come within
    /// `limit` frames.
    void read_until(const std::function<bool()>& goal, int limit = 1500);
    /// Turns the pages until one that shows the words has been typed out.
    void read_to(std::string_view words);
};

} // namespace test
