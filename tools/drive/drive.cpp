/*
 * Steps the real application inside this process. The constructor fixes the seeds, starts the game
 * and handles its first messages. Most input methods inject a change and then call frames(), which
 * handles messages, advances the manual clock and runs the game's frame under a check for undrawn
 * pixels. Once a message ends the run, running_ stays false and frames() does nothing. Seeds, the
 * drawing switch and the pad outlive a drive_t, so constructor and destructor set them back.
 */
#include "drive/drive.h"

#include "app/frame/frame.h"
#include "app/main_loop.h"
#include "data/random/draws.h"
#include "data/random/xorshift.h"
#include "device/d3d/app.h"
#include "device/sound/voices.h"
#include "foundation/system/seed_source.h"
#include "platform/graphics/picture.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/keyboard.h"
#include "platform/window/main_window.h"
#include "platform/window/pads.h"
#include "platform/window/queue.h"
#include "process/commands.h"
#include "script/host.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t fixed_seed = 1;
/// A message may post itself again until a key is let go.
constexpr int most_messages_in_a_row = 1000;

// Each of these generators is global to the process, so a second drive in the same process must
// reset them all to start like the first.
void fix_seeds() {
    reset_seed_source(fixed_seed);
    velmora::global_xorshift128().seed();
    velmora::sound::reset_voices();
    // Lua's math.random draws from the C library.
    std::srand(fixed_seed);
}

std::uint8_t key_of(std::string_view name) {
    const std::uint8_t key = window::key_named(name);
    // Zero stands for an unknown name here, so it must never be injected as a key.
    if (key == 0) {
        throw std::runtime_error("there is no key \"" + std::string(name) + '"');
    }
    return key;
}

struct pad_button_t {
    std::string_view name;
    std::uint16_t flag;
};

constexpr std::array pad_buttons{
    pad_button_t{"A", XINPUT_GAMEPAD_A},
    pad_button_t{"B", XINPUT_GAMEPAD_B},
    pad_button_t{"X", XINPUT_GAMEPAD_X},
    pad_button_t{"Y", XINPUT_GAMEPAD_Y},
    pad_button_t{"Start", XINPUT_GAMEPAD_START},
    pad_button_t{"Back", XINPUT_GAMEPAD_BACK},
    pad_button_t{"LB", XINPUT_GAMEPAD_LEFT_SHOULDER},
    pad_button_t{"RB", XINPUT_GAMEPAD_RIGHT_SHOULDER},
    pad_button_t{"LS", XINPUT_GAMEPAD_LEFT_THUMB},
    pad_button_t{"RS", XINPUT_GAMEPAD_RIGHT_THUMB},
    pad_button_t{"Up", XINPUT_GAMEPAD_DPAD_UP},
    pad_button_t{"Down", XINPUT_GAMEPAD_DPAD_DOWN},
    pad_button_t{"Left", XINPUT_GAMEPAD_DPAD_LEFT},
    pad_button_t{"Right", XINPUT_GAMEPAD_DPAD_RIGHT},
};

// The match is exact, capitals included: "Start" is found, "start" throws.
std::uint16_t pad_button_of(std::string_view name) {
    const auto* const found =
        std::find_if(pad_buttons.begin(), pad_buttons.end(), [name](const pad_button_t& b) { return b.name == name; });
    if (found == pad_buttons.end()) {
        throw std::runtime_error("there is no pad button \"" + std::string(name) + '"');
    }
    return found->flag;
}

constexpr std::string_view must_draw = ": a test that reads pixels must draw them, with set_drawing(true)";

/// How often the game has read pixels that were left undrawn.
std::uint64_t stale_reads() {
    // Counts as zero while there is no device, so that watch_drawing can also run then.
    return D3D_HasDevice() ? D3D_Device().stale_reads() : 0;
}

} // namespace

drive_t::drive_t(dialog::responder_scope_t::responder_t responder)
    : responder_(responder ? std::move(responder) : [this](dialog::user_t& user) { answer(user); }) {
    fix_seeds();
    D3DApplication::leave_out_pictures(false);
    // running_ is still false while start() runs, which is how answer() tells start-up's questions
    // from later ones.
    running_ = application_.emplace(sound_output_t::silent).start();
    handle_messages();
}

drive_t::~drive_t() {
    // A run that the game ended itself was already marked in handle_messages, so this is just for
    // one that is still going.
    if (running_) {
        window::send(window::main_window(), WM_CLOSE_NOW);
        application_->mark_clean_end();
    }
    if (pad_plugged_in_) {
        window::inject_gamepad(0, std::nullopt);
    }
    // The main loop's last step, as in the game.
    app::refresh_work_buffers();
    application_.reset();
    D3DApplication::leave_out_pictures(false);
    reset_seed_source();
}

void drive_t::answer(dialog::user_t& user) const {
    // A dialog that does not take the click on Yes or No is accepted instead.
    if (!user.click(running_ ? IDYES : IDNO)) {
        user.accept();
    }
}

void drive_t::handle_messages() {
    // Messages beyond the limit wait for the next call, so one that keeps posting itself cannot
    // hang the run.
    for (int count = 0; running_ && count < most_messages_in_a_row && window::has_message(); ++count) {
        running_ = app::handle_next_message();
        if (!running_) {
            application_->mark_clean_end();
        }
    }
}

// Compares the count of stale reads before and after the work, so the throw comes after the whole
// work is done. The drawing switch is set anew on each call, which is why set_drawing only has to
// store its value.
template <class Work>
void drive_t::watch_drawing(Work work) {
    D3DApplication::leave_out_pictures(!drawing_);
    const std::uint64_t before = stale_reads();
    work();
    if (stale_reads() > before) {
        throw std::runtime_error("the game read pixels of frames that were not drawn" + std::string(must_draw));
    }
}

void drive_t::frames(int count) {
    // Input injected since the last frame is handled before the clock moves, and so reaches the
    // first frame. With a count of 0 this is all that happens.
    handle_messages();
    for (; running_ && count > 0; --count) {
        // The clock moves before the frame, so each one sees 1/60 s gone by; frames(60) is one
        // second of the game's time.
        clock_.advance(frame_seconds);
        watch_drawing([this] {
            app::run_frame();
            handle_messages();
        });
    }
}

void drive_t::key(std::string_view name) {
    hold(name);
    frames();
    release(name);
    frames();
}

void drive_t::hold(std::string_view name) {
    window::inject_key(key_of(name), true);
}

void drive_t::release(std::string_view name) {
    window::inject_key(key_of(name), false);
}

void drive_t::type(std::string_view text) {
    for (const char c : text) {
        // The unsigned cast keeps a byte above 127 from being sign-extended: 0xE9 becomes U+00E9,
        // not U+FFE9.
        const char16_t character = static_cast<unsigned char>(c);
        window::inject_text(std::u16string_view{&character, 1});
        frames();
    }
}

// Takes three frames: one with the pointer in place, one with the button down and one with it up.
void drive_t::click(math::point_t position) {
    window::inject_pointer(position);
    frames();
    for (const bool down : {true, false}) {
        window::inject_button(VK_LBUTTON, down);
        frames();
    }
}

void drive_t::point(math::point_t position) {
    window::inject_pointer(position);
    frames();
}

void drive_t::pad(std::string_view button) {
    // Looked up first, so that an unknown name throws before the pad is plugged in or a frame is
    // run.
    const std::uint16_t flag = pad_button_of(button);
    if (!pad_plugged_in_) {
        pad_plugged_in_ = true;
        // An empty gamepad_t is a pad with nothing pressed, while nullopt, as in the destructor,
        // is no pad at all.
        window::inject_gamepad(0, window::gamepad_t{});
        frames();
    }
    window::inject_gamepad(0, window::gamepad_t{.buttons = flag});
    frames();
    window::inject_gamepad(0, window::gamepad_t{});
    frames();
}

void drive_t::lua(std::string_view code) {
    watch_drawing([code] {
        // A script that fails throws from here, before the check for stale reads.
        if (!RunScriptBuffer(os::as_bytes(code), "=drive")) {
            throw std::runtime_error("the Lua code failed: " + std::string(code));
        }
    });
}

gfx::image_t drive_t::screen() const {
    if (!D3D_HasDevice()) {
        throw std::runtime_error("the game has no picture");
    }
    if (D3D_Device().back_buffer().stale()) {
        throw std::runtime_error("the screen holds pixels of frames that were not drawn" + std::string(must_draw));
    }
    return D3D_Device().back_buffer().read();
}

void drive_t::shot(std::string_view path) const {
    // A relative path counts from the current directory of the process.
    const std::u16string file = os::from_native_path(std::filesystem::absolute(path).string());
    if (!os::write_file_atomically(file, gfx::encode_image(screen(), gfx::picture_kind_t::png))) {
        throw std::runtime_error("cannot write " + std::string(path));
    }
}
