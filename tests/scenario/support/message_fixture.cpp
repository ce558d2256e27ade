/*
 * Sets up the script process, the message window and a silent sound device for tests, and clears
 * their shared state afterwards. The constructor writes the files first, then loads language, font
 * and settings, and runs one frame. From then on frames drive the update and draw callbacks, pages
 * are fed in as a script would, and the result is read back from a screenshot.
 */
#include "scenario/support/message_fixture.h"

#include "data/locale/localize_info.h"
#include "device/sprite/sprite.h"
#include "process/cursor/cursor.h"
#include "scenario/flow/pace.h"
#include "scenario/flow/script_process.h"
#include "scenario/message/message_window.h"
#include "scenario/message/slots.h"
#include "scenario/save/read_records.h"
#include "scenario/save/snapshot.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/sound/speakers.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "scenario/support/message_art.h"
#include "script/variables.h"
#include "settings/message_window.h"
#include "settings/settings.h"
#include "settings/speakers.h"
#include "ui/frame_menu/menu.h"

#include <cstdlib>

namespace test {
namespace {

constexpr std::string_view japanese_language = R"({"1041": {
    "langid": 1041, "caption": "Japanese", "tag": "ja-JP", "codepage": 932, "worddivider": false, "density": 100,
    "font": {"charset": 128, "proportional": ["Noto Sans CJK JP"], "monospace": ["Noto Sans Mono CJK JP"]}}})";
// Ten nulls fill the places before the two strings, which are therefore entries 10 and 11.
constexpr std::string_view japanese_messages =
    R"({"system": [null, null, null, null, null, null, null, null, null, null, "、。」っ", "「"]})";

// Channels may differ by up to 23, and alpha is not compared.
bool is_near(gfx::color_t a, gfx::color_t b) {
    constexpr int tolerance = 24;
    return std::abs(gfx::red_of(a) - gfx::red_of(b)) < tolerance &&
           std::abs(gfx::green_of(a) - gfx::green_of(b)) < tolerance &&
           std::abs(gfx::blue_of(a) - gfx::blue_of(b)) < tolerance;
}

} // namespace

message_fixture_t::message_fixture_t(math::extent_t screen, bool japanese) : ui_fixture_t(screen) {
    if (japanese) {
        files.write("lang_test.json", japanese_language);
    }
    files.write("data/local.json", japanese ? japanese_messages : "{}");
    // The language files must be in place before localization is applied again.
    reset_localization();
    apply_localization();
    message_art::write_window(files);
    for (const char* name : {"se001", "se002", "se003", "se004"}) {
        put_voice(name, 0.01, "sound");
    }
    settings::load_message_font();
    settings::message().text_speed = 12;
    scenario::reset_scene_flags();
    scenario::reset_message_window();
    SetCursorShape(cursor_shape_pointer);

    // The callback keeps the process, so the destructor clears it before the processes are
    // released.
    on_update = [process = StartProcess<CScriptProcess>()](double seconds) {
        ISprite::AdvanceAll(seconds);
        process->update(seconds);
    };
    // Sprites go last and so lie over the window.
    on_draw = [this] {
        draw_scenery();
        scenario::draw_message_window();
        ISprite::DrawAll();
    };
    frames();
    // What setup logged is dropped, so a test sees only its own messages.
    log.take();
}

message_fixture_t::~message_fixture_t() {
    using namespace scenario;
    on_update = nullptr;
    ReleaseAllProcesses();
    CMenu::ReleaseAll();
    // The window, sounds, flags, waits and the rest live outside the fixture, and what is left in
    // them would reach the next test.
    reset_message_window();
    reset_scene_sound();
    reset_snapshot();
    reset_waits();
    clear_flags();
    unload_read_records();
    forget_speaker_voices();
    reset_script_variables();
    wheel().reset();
    input_guard() = {};
    progress() = {};
    fast_forward() = {};
    hooks() = {};
    settings::reset_speaker_volumes();
    settings::reset_message_window();
}

void message_fixture_t::say(std::u16string_view speaker, std::initializer_list<std::u16string_view> lines) {
    scenario::set_speaker(speaker);
    for (const std::u16string_view line : lines) {
        scenario::queue_page_line(line);
    }
    scenario::end_page(0, 0, false);
    frames();
}

void message_fixture_t::put_voice(std::string_view name, double seconds, std::string_view folder) {
    // At 44100 samples a second, 0.01 s becomes 441 samples.
    put_wave(std::string(folder) + '/' + std::string(name) + ".wav",
             steady_sound(1000, static_cast<std::size_t>(seconds * 44100)));
}

math::rect_t message_fixture_t::ink(const math::rect_t& area, gfx::color_t color) {
    const gfx::image_t picture = screenshot();
    math::rect_t box;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Right and bottom lie one past the last pixel: a single match at (5, 7) gives {5, 7,
            // 6, 8}. Without a match the box stays empty.
            box = is_near(picture.at(x, y), color) ? box.united({x, y, x + 1, y + 1}) : box;
        }
    }
    return box;
}

} // namespace test
