/*
 * Alternates between the window's messages and frames. Waiting messages are handled one by one
 * ahead of the next frame, except that a key or button change brings a frame at once. The work
 * buffers follow this switch: handling a message sets their phase to messages, and
 * refresh_work_buffers sets it back before a frame. The shortcut table serves both the translation
 * of messages and taken_by_shortcut.
 */
#include "app/main_loop.h"

#include "app/frame/frame.h"
#include "app/start_up.h"
#include "device/input/di_application.h"
#include "foundation/strings/work_buffers.h"
#include "platform/window/accelerators.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/queue.h"
#include "process/commands.h"
#include "process/run_state.h"

#include <algorithm>

namespace app {
namespace {

constexpr window::accelerator_t accelerators[] = {
    {VK_F1, command::disguise},
    {VK_F3, command::skip_mode},
    {VK_F4, command::auto_mode},
    {VK_F5, command::back_log},
    {VK_F6, command::system_menu},
    {VK_F7, command::system_information_page},
    {VK_F8, command::volume_page},
    {VK_F9, command::message_page},
    {VK_F10, command::graphics_page},
    {VK_F11, command::voice_page},
    {VK_F12, command::screenshot},
    {.key = VK_F12, .command = command::post_screenshot, .control = true},
    {.key = VK_F4, .command = command::exit, .alt = true},
    {.key = VK_RETURN, .command = command::switch_screen_mode, .alt = true},
    {.key = 'I', .command = command::frame_overlay, .shift = true},
};

bool input_arrived() {
    return DIApplication::get() && DIApplication::get()->take_input_arrived();
}

} // namespace

bool handle_next_message() {
    SetWorkBufferPhase(work_phase_t::messages);
    const std::optional<window::message_t> message = window::get_message();
    // A message that made a shortcut is not dispatched as well, or the window would also see the
    // key.
    if (message && !window::translate_accelerator(accelerators, *message)) {
        window::dispatch(*message);
    }
    return message.has_value();
}

void run_main_loop() {
    for (;;) {
        // While paused this branch is taken even when no message waits, and handle_next_message
        // then sleeps until one comes.
        if (run_state().paused || window::has_message()) {
            if (!handle_next_message()) {
                break;
            }
            // Each change gets a frame of its own, or a quick tap would never be seen as a press.
            if (!input_arrived()) {
                continue;
            }
        }
        run_frame();
    }
    refresh_work_buffers();
}

bool taken_by_shortcut(std::uint32_t key) {
    // The keypad's Enter comes to the shortcuts as Enter.
    const std::uint32_t plain = key == VK_NUMPADENTER ? VK_RETURN : key;
    // Only the table's Alt entries count: Alt+F4 is taken, F4 alone is not, though it has an entry
    // too.
    return window::key_is_down(VK_MENU) && std::ranges::any_of(accelerators, [&](const window::accelerator_t& entry) {
               return entry.alt && entry.key == plain;
           });
}

void run_frame() {
    settle_start_up_writes();
    refresh_work_buffers();
    // Redraw and not Present, so that a scene's request for a second frame is met.
    D3DApplication::Redraw(D3DApplication::frame_kind_t::advance);
}

void refresh_work_buffers() {
    SetWorkBufferPhase(work_phase_t::frame);
    RefreshWorkStringBuffer();
}

} // namespace app
