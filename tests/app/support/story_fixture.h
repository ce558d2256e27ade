#pragma once

#include "app/support/game_fixture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace test {

/// The whole game, telling the story of a test. Text appears at once, and the pointer rests in the upper left corner.
/// There are short sounds, the music 1 to 3, a voice "_line" of two seconds, and the pictures of a frame menu.
class story_fixture_t : public game_fixture_t {
protected:
    story_fixture_t();

    /// Makes this the label "top" of the start script, which then idles with the variable "at" -1. `more` may add other
    /// labels to `labels`. Both can use:
    ///
    ///     say(n, [seconds])          shows the page n and waits; "at" is then n
    ///     ask(cancellable, texts...) offers a choice and waits; "at" is then 0
    static void write_story(std::string_view top, std::string_view more = {});
    /// For the starts that follow.
    static void choose_screen(math::extent_t size);
    /// Starts the game, and runs its first frame.
    void start_story();
    void play(std::string_view top, std::string_view more = {});

    /// The values of a Lua expression list through tostring, joined by blanks.
    std::string eval(std::string_view expressions);
    /// The page that the story is on.
    [[nodiscard]] static std::int32_t at();
    /// Presses Return so many times.
    void turn(int pages = 1);
    void run_for(double seconds);
    /// The number of the music that can be heard; 0 for none.
    [[nodiscard]] static int music();

    void save(int slot);
    void load(int slot);
};

} // namespace test
