/*
 * Gives the front-end tests their input and their view of the menus on top of the story fixture:
 * keys, clicks, pad buttons and Lua go into the running game, and box() and stack() tell what is
 * open afterwards. The input helpers run a few frames after each step, so that a menu opened by
 * one key is there before the next is sent. The put functions write into the game folder and have
 * to come before the code that reads those files.
 */
#pragma once

#include "app/support/story_fixture.h"
#include "content/front_end_writer.h"
#include "frontend/menus/message_box.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/pads.h"
#include "support/sandbox.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace test {

class front_end_fixture_t : public story_fixture_t {
protected:
    /// Leaves each menu that opens the time to show and to see the keys let go.
    void press(std::initializer_list<std::string_view> keys) {
        for (const std::string_view key : keys) {
            game->key(key);
            game->frames(2);
        }
    }

    void click(math::point_t position) {
        game->click(position);
        game->frames(2);
    }

    void tap_pad(std::initializer_list<std::uint16_t> buttons) {
        for (const std::uint16_t button : buttons) {
            // Replaces the whole pad state, so one button is down at a time. The empty state after
            // it lets go, and so the same button twice in the list makes two presses.
            window::inject_gamepad(0, window::gamepad_t{.buttons = button});
            game->frames();
            window::inject_gamepad(0, window::gamepad_t{});
            game->frames(3);
        }
    }

    void run_lua(std::string_view code) {
        game->lua(code);
        game->frames(3);
    }

    /// Empty unless a message box is the newest menu.
    static std::string box() {
        const auto& menus = frontend::open_menu_list();
        const auto* top = menus.empty() ? nullptr : dynamic_cast<const frontend::messagebox_t*>(menus.back().get());
        return top ? os::to_utf8(top->text()) : "";
    }

    static std::string stack() {
        std::string names;
        for (const auto& process : AllProcesses()) {
            names += (names.empty() ? "" : " ") + process->name();
        }
        return names;
    }

    static void put_data(const std::string& name, os::byte_view_t bytes) {
        write_file(game_folder() / "data" / (name + ".dat"), bytes);
    }

    static void put_picture(const std::string& name, gfx::color_t color) {
        const std::filesystem::path path = game_folder() / "bmp" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        save_png(gfx::image_t({64, 36}, color), path);
    }

    // nullopt takes the pad away, where an empty gamepad_t is a pad with nothing pressed. The
    // injected pad is kept outside the fixture and would last into the next test.
    void TearDown() override { window::inject_gamepad(0, std::nullopt); }
};

} // namespace test
