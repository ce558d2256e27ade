#pragma once

#include "device/support/device_fixture.h"
#include "scenario/entries/commands.h"
#include "scenario/entries/entry_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// An empty story scene without process or message window. The game folder holds:
///  - the images "red", "green" and "blue", 200 x 100;
///  - the rule "fade", white on the left and black on the right, and the file of the transition effect;
///  - the sheet "DOT", whose pattern "show" is a white square of 10 pixels;
///  - the model "s_mia", with the motions "wave" and "yawn" of one second, the expression "smile", the hit area "head"
///    (its upper half) and the speaker "mi".
class stage_fixture_t : public device_fixture_t {
protected:
    static constexpr gfx::color_t black = 0xff000000, white = 0xffffffff;
    static constexpr gfx::color_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff;

    explicit stage_fixture_t(math::extent_t screen = {1280, 720});
    ~stage_fixture_t() override;

    static void show_image(std::u16string_view image, std::u16string_view name, std::int32_t priority = -1);
    static void show_color(gfx::color_t color, std::u16string_view name, std::int32_t priority = -1);
    /// Queues the records, and hands them to the last entry.
    static void run_effects(const std::vector<scenario::effect_request_t>& requests, int mode = 0);

    [[nodiscard]] static scenario::pose_t pose_of(std::u16string_view name);
    /// In the order of the list, joined by blanks.
    [[nodiscard]] static std::string entry_names();
    /// Draws the scene first.
    [[nodiscard]] static gfx::color_t seen_at(int x, int y);
};

} // namespace test
