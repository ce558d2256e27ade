/*
 * Opens two half-transparent widgets over a scene that the probe process paints black, then reads
 * one pixel and the events of both to see which is in front.
 */
#include "app/support/idle_game.h"
#include "device/d3d/app.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/input.h"
#include "ui/menu2/look/quad.h"
#include "ui/support/probe_widget.h"

#include <gmock/gmock.h>

namespace {

using namespace menu2;
using Widgets = test::idle_game_t;

TEST_F(Widgets, TheRunningGameLayersThemOverTheSceneAndGivesThemInput) {
    // The fixture has already started its game with frames undrawn unless pictures are wanted, and
    // the pixel below needs drawn ones.
    draw_frames();
    probe->paint = [] { D3D_Device().clear(D3DCLEAR_TARGET, 0xff000000); };
    const auto open = [](gfx::color_t color) {
        auto widget = std::make_shared<test::probe_t>();
        widget->on_draw = [color](bool) {
            const screen_quad_t quad = screen_quad_t::covering({200, 200, 300, 300});
            draw_quads(nullptr, {&quad, 1}, {.alpha = 0.5f}, color);
        };
        CWidgets::Instance().BringToFront(*widget);
        return widget;
    };
    const test::probe_ptr lower = open(0xffff0000), upper = open(0xff00ff00);
    game->frames(2);
    window::inject_key(VK_DOWN, true);
    game->frames();

    // Green 0xff at alpha 0.5 over black gives 0x80, and no red of the lower widget is in it.
    EXPECT_THAT(D3D_Device().back_buffer().read().at(250, 250), test::IsColor(0xff008000));
    EXPECT_THAT(upper->events, testing::Contains(testing::Field(&event_t::id, Input_ID::Down)));
    EXPECT_THAT(lower->events, testing::IsEmpty());
}

} // namespace
