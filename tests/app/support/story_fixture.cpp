/*
 * Tells a test's Lua story in a running game and reads back how far it got. The constructor puts
 * sounds, music and pictures into the game folder, write_story wraps the test's lines in a start
 * script, and start_story runs it with instant text. Script and test meet in the variable "at",
 * which the Lua helpers set before they yield and at() reads.
 */
#include "app/support/story_fixture.h"

#include "content/wave_writer.h"
#include "device/sound/direct_sound.h"
#include "device/sound/music.h"
#include "device/support/sound_fixture.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/registry.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/input.h"
#include "script/host.h"
#include "script/variables.h"
#include "settings/settings.h"
#include "store/save/load_game.h"
#include "store/save/save_game.h"
#include "support/sandbox.h"
#include "ui/support/menu_art.h"

#include <cmath>

namespace test {
namespace {

using namespace velmora::data;

constexpr int music_count = 3;
constexpr int frame_pictures = 5;
constexpr int instant_text_speed = 12;

// `joined` counts with select, so a nil in the list still becomes the word "nil". `ask` passes 16
// places whatever the number of texts, the rest being nil. `labels` and `idle` are local, so the
// story's lines must follow in the same chunk.
constexpr std::string_view story_words = R"(
    local labels = script("start")
    function say(n, seconds)
        SetVar("at", n) _name("*") _text("This is page " .. n .. ".") _page(n, seconds or 0, true) yield()
    end
    function ask(cancellable, ...)
        local texts = {...}
        SetVar("at", 0) _select(1, cancellable, 0, unpack(texts, 1, 16)) yield()
    end
    function joined(...)
        local texts = {}
        for index = 1, select("#", ...) do texts[index] = tostring((select(index, ...))) end
        return table.concat(texts, " ")
    end
    local function idle() SetVar("at", -1) while true do yield() end end
)";

} // namespace

story_fixture_t::story_fixture_t() {
    for (const std::string name : {"se001", "se002", "se003", "se004", "rain"}) {
        put_wave("sound/" + name + ".wav", content::make_tone(440, 0.05));
    }
    for (int number = 1; number <= music_count; ++number) {
        put_wave("music/bgm0" + std::to_string(number) + "a.wav", content::make_tone(220, 0.2));
    }
    put_wave("voice/_line.wav", content::make_tone(330, 2));
    std::filesystem::create_directories(game_folder() / "bmp");
    for (int number = 0; number < frame_pictures; ++number) {
        save_png(menu_art::frame(number), game_folder() / "bmp" / ("frame" + std::to_string(number) + ".png"));
    }
}

void story_fixture_t::write_story(std::string_view top, std::string_view more) {
    // The line break before idle() keeps a Lua comment at the end of `top` from swallowing the
    // call. `more` stands after the function's end, at the level of the chunk.
    write_script("start", std::string(story_words) + "function labels.top()\n" + std::string(top) + "\nidle() end\n" +
                              std::string(more));
}

void story_fixture_t::choose_screen(math::extent_t size) {
    RegistryWriteDword(size.width, u"main", u"ScreenWidth");
    RegistryWriteDword(size.height, u"main", u"ScreenHeight");
}

void story_fixture_t::start_story() {
    start();
    settings::message().text_speed = instant_text_speed;
    settings::input().cursor_auto_move = false;
    window::inject_pointer({2, 2});
    // Drops what the start logged, so that the log begins with the first frame.
    log.take();
    game->frames();
}

void story_fixture_t::play(std::string_view top, std::string_view more) {
    write_story(top, more);
    start_story();
    game->frames();
}

std::string story_fixture_t::eval(std::string_view expressions) {
    game->lua("function evaluate() return joined(" + std::string(expressions) + ") end");
    // Without a result the log is returned as the text, and emptied, so that a failed comparison
    // shows the reason.
    const auto results = CallScriptFunction("evaluate", {}, 1);
    return results ? std::string(results->front().text()) : "error: " + log.take();
}

std::int32_t story_fixture_t::at() {
    return get_named_int("at");
}

void story_fixture_t::turn(int pages) {
    for (int page = 0; page < pages; ++page) {
        game->key("Return");
    }
}

void story_fixture_t::run_for(double seconds) {
    // The longest frame that the game allows, as every frame is drawn.
    constexpr double frame = 1.0 / 15;
    // frames() advances the clock by frame_seconds itself, so only the rest is added before it.
    // The count is rounded: 2 s make 30 frames, 0.05 s make 1 and 0.03 s none.
    for (long count = std::lround(seconds / frame); count > 0; --count) {
        game->clock().advance(frame - drive_t::frame_seconds);
        game->frames();
    }
}

int story_fixture_t::music() {
    const music_stream_t* const stream = MusicWindow::Get()->GetStream();
    // Without a stream, or with a sound ceiling other than 0, the loop is not entered and the
    // answer is 0, whatever file the stream has.
    for (int number = 1; stream && SoundCeiling() == 0 && number <= music_count; ++number) {
        if (stream->has_path(CreateFileName(FILE_KIND::music, number))) {
            return number;
        }
    }
    return 0;
}

void story_fixture_t::save(int slot) {
    // A failed ASSERT_EQ leaves only this helper: the test's body goes on after the call, with the
    // failure recorded.
    ASSERT_EQ(SaveGameData(save_command_id(slot), true), save_result_t::ok);
}

void story_fixture_t::load(int slot) {
    ASSERT_EQ(LoadScriptData(save_folder_t::own, load_command_id(slot), load_mode_t::resume), load_result_t::ok);
}

} // namespace test
