/*
 * Works the message window's button strip with the pointer and the keys, and reads the result from
 * pixels, flags and a list of actions. The fixture replaces the front end's hooks with ones that
 * add a word to that list, so a test sees what was triggered and in which order. A page is on
 * display throughout, and its pending wait shows whether an input was taken by the strip or went
 * through to the page.
 */
#include "platform/support/graphics_fixture.h"
#include "process/cursor/cursor.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/message/slots.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/waits.h"
#include "scenario/support/message_art.h"
#include "scenario/support/message_fixture.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace scenario {
namespace {

namespace art = test::message_art;
using test::IsColor;
using enum button_t;

class Buttons : public test::message_fixture_t {
protected:
    Buttons() {
        front_end_hooks_t& front_end = hooks().front_end;
        front_end.system_menu_allowed = [] { return true; };
        // The list can't be empty after the addition, so the hook reports success.
        front_end.toggle_system_menu = [this] { return !(actions += "menu ").empty(); };
        front_end.open_save_menu = [this] { actions += "save "; };
        front_end.quick_save = [this] { actions += "quick-save "; };
        front_end.open_load_menu = [this] { actions += "load "; };
        front_end.quick_load = [this] { actions += "quick-load "; };
        say(u"", {u"Hello"});
        frames();
    }

    static math::point_t centre(button_t button) { return {880 + 50 * static_cast<int>(button), 706}; }
    // Looks 18 pixels left of the centre and 8 below it, just inside the edge of a button 40 wide
    // and 20 high.
    static gfx::color_t look(button_t button) { return pixel(centre(button).x - 18, 714); }

    void point_at(math::point_t point) {
        window::inject_pointer(point);
        frames();
    }

    std::string actions;
};

TEST_F(Buttons, ActOnAReleaseOverThemAndLeaveThePageAlone) {
    for (const button_t button : {menu, save, quick_save, load, quick_load}) {
        click(centre(button));
    }
    // The click on quick_load leaves no word, because there is no quick save yet and the button is
    // disabled.
    EXPECT_EQ(actions, "menu save quick-save load ");
    EXPECT_THAT(look(quick_load), IsColor(art::disabled_color));
    hooks().front_end.quick_save_exists = [] { return true; };
    click(centre(quick_load));
    // Emptying the list here lets the check after the drag stand for the drag alone.
    EXPECT_THAT(std::exchange(actions, {}), testing::EndsWith("quick-load "));

    point_at(centre(save));
    EXPECT_THAT(look(save), IsColor(art::over_color));
    // The button is pressed over save and released over load, so neither may act. Until the
    // release, save keeps its pressed look although the pointer has left it.
    window::inject_button(VK_LBUTTON, true);
    frames();
    point_at(centre(load));
    EXPECT_THAT(look(save), IsColor(art::down_color));
    window::inject_button(VK_LBUTTON, false);
    frames();
    EXPECT_THAT(look(save), IsColor(art::enabled_color));
    EXPECT_EQ(actions, "");
    EXPECT_TRUE(page_wait().pending());

    click(centre(button_t::log));
    EXPECT_TRUE(msgwin_state().IsOpen());
}

TEST_F(Buttons, StayDownForAsLongAsTheirModeIsOn) {
    click(centre(auto_mode));
    frames();
    EXPECT_TRUE(has_flag(flag_t::auto_mode));
    EXPECT_THAT(look(auto_mode), IsColor(art::down_color));
    click({600, 300}, VK_RBUTTON);
    EXPECT_THAT(look(auto_mode), IsColor(art::enabled_color));

    click(centre(skip));
    EXPECT_TRUE(skipping());
}

TEST_F(Buttons, AreBarredByTheScriptsFlags) {
    // The lists follow the order of pictured_buttons, because the grey ones are collected in that
    // order. quick_load is in all of them, since no quick save exists here; it is grey whatever
    // the flag.
    const std::tuple<flag_t, bool, std::vector<button_t>> cases[] = {
        {flag_t::save_enable, false, {save, quick_save, quick_load}},
        {flag_t::load_enable, false, {load, quick_load}},
        {flag_t::disable_input, true, {skip, auto_mode, button_t::log, quick_load}},
    };
    for (const auto& [flag, value, barred] : cases) {
        const flag_scope_t scope(flag, value);
        frames();
        std::vector<button_t> grey;
        std::ranges::copy_if(pictured_buttons, std::back_inserter(grey),
                             [](button_t button) { return look(button) == art::disabled_color; });
        EXPECT_EQ(grey, barred);
    }
}

TEST_F(Buttons, AreReachedAndWorkedWithTheKeys) {
    settings::input().cursor_auto_move = false;
    // The steps build on one another. VK_LEFT from the first button wraps round to the last, and
    // VK_RETURN on the disabled quick_load does nothing. On load it acts and lifts the pointer 24
    // pixels above the strip's top at 696, and VK_RIGHT then returns to load, the button last
    // used.
    const std::pair<std::uint8_t, math::point_t> steps[] = {
        {VK_RIGHT, centre(skip)}, {VK_LEFT, centre(quick_load)}, {VK_RETURN, centre(quick_load)},
        {VK_LEFT, centre(load)},  {VK_RETURN, {1180, 696 - 24}}, {VK_RIGHT, centre(load)},
        {VK_ESCAPE, {1180, 672}},
    };
    for (const auto& [key, place] : steps) {
        tap_key(key);
        EXPECT_EQ(window::pointer_position(), place);
    }
    EXPECT_EQ(actions, "load ");
    EXPECT_TRUE(page_wait().pending());
    EXPECT_TRUE(current_slot_shown());

    point_at(centre(save));
    // With the cursor hidden, the button under it is not pressed: the key turns the page instead,
    // and the pointer is moved off the strip.
    SetCursorShape(cursor_shape_none);
    tap_key(VK_RETURN);
    EXPECT_EQ(actions, "load ");
    EXPECT_FALSE(page_wait().pending());
    EXPECT_EQ(window::pointer_position(), (math::point_t{1080, 672}));
}

TEST_F(Buttons, SlideOutUnlessThePointerIsNear) {
    settings::message().button_auto_hide = true;
    frames(13);
    EXPECT_TRUE(ink({800, 690, 1280, 720}, art::enabled_color).empty());

    // Sixteen pixels above the strip is near enough, however far to the side.
    point_at({10, 696 - 16});
    frames(5);
    EXPECT_NEAR(button_strip().progress(), 0.5, 1e-6);
    point_at(centre(save));
    // The pointer is already over save, but a button doesn't react to it until the strip has
    // finished sliding in.
    EXPECT_EQ(button_strip().state(save), button_state_t::normal);
    frames(6);
    EXPECT_THAT(look(save), IsColor(art::over_color));
}

TEST_F(Buttons, StandingAtTheRightEdgeSlideAndStepSideways) {
    art::write_window(files, {.first_button = {1230, 100}, .button_step = {0, 30}});
    set_frame(u"", u"", true);
    frames();
    // Eight buttons, 20 high and 30 apart, reach from 100 to 100 + 7 * 30 + 20 = 330.
    EXPECT_EQ(button_strip().GetButtonsRect(), (math::rect_t{1230, 100, 1270, 330}));
    // For an upright strip the free spot is to the left, 24 pixels from its edge: 1230 - 24 =
    // 1206.
    EXPECT_EQ(button_strip().ButtonBesidePoint({1240, 105}), (math::point_t{1206, 105}));
    EXPECT_EQ(button_strip().neighbour(skip, 1)->centre, (math::point_t{1250, 140}));

    settings::message().button_auto_hide = true;
    // At the screen's right edge the pointer counts as near even far below the buttons, so the
    // strip stays fully out.
    point_at({1279, 700});
    EXPECT_EQ(button_strip().progress(), 1);
    point_at({1200, 110});
    // One frame after the pointer has gone, the buttons have moved 3 pixels to the right.
    EXPECT_EQ(ink({1200, 100, 1280, 120}, art::enabled_color).left, 1233);
}

} // namespace
} // namespace scenario
