/*
 * Tests what a scene puts on the screen, mostly by reading back pixels. Boxes in logical
 * coordinates show how the 1280 by 720 screen is scaled and centred in the view, plain processes
 * show what lies behind a see-through scene, and a 3D part records the order of its layers. The
 * last group types commands for the debug overlay and measures its band and the sound it plays.
 */
#include "core/scene/part_3d.h"
#include "core/support/function_nodes.h"
#include "core/support/scene_fixture.h"
#include "device/support/sound_fixture.h"
#include "platform/graphics/vertex_format.h"
#include "process/typed_text.h"
#include "settings/screen.h"

#include <array>

namespace {

using namespace velmora;

constexpr gfx::color_t black = 0xff000000;
constexpr gfx::color_t blue = 0xff4060c0;
constexpr gfx::color_t red = 0xffff0000;

/// A node that fills a rectangle of the logical screen.
auto box(math::vec2_t from, math::vec2_t to, gfx::color_t color) {
    return test::on_draw([=](const draw::draw_param_t& param) {
        const math::vec2_t a = math::transform_coord(from, param.matrix);
        const math::vec2_t b = math::transform_coord(to, param.matrix);
        const std::array bounds{math::rect_t{int(a.x), int(a.y), int(b.x), int(b.y)}};
        // Clearing a rectangle fills it without textures or blending, and Direct3D clips it to the
        // viewport, so even a huge box shows where the scene may draw.
        D3D_Device().clear(D3DCLEAR_TARGET, color, 1, 0, bounds);
    });
}

class SceneDraw : public test::scene_fixture_t {
protected:
    SceneDraw() : scene_fixture_t({640, 480}) {}
};

TEST_F(SceneDraw, FitsTheLogicalScreenIntoTheViewAndBlacksOutTheRest) {
    core::core_t& core = start_scene();
    // Reaches far beyond the logical screen to prove that the bars stay black. The corner is
    // entered later and therefore lies on top.
    const auto everywhere = core.enter(box({-2000, -2000}, {4000, 4000}, blue));
    const auto corner = core.enter(box({0, 0}, {20, 20}, red));
    draw();
    // Half size, with 60 rows above and below.
    EXPECT_EQ(pixel(0, 59), black);
    // At half size the 20 by 20 corner covers columns 0 to 9 and rows 60 to 69, so the very next
    // pixel is blue.
    EXPECT_EQ(pixel(9, 69), red);
    EXPECT_EQ(pixel(10, 70), blue);
    EXPECT_EQ(pixel(639, 419), blue);
    EXPECT_EQ(pixel(639, 420), black);

    settings::set_screen_size({640, 180});
    draw();
    // A height of 180 gives a scale of 1/4 and a picture 320 wide, which leaves 160 columns on
    // either side: 160 is the first blue one and 480 the first black one.
    EXPECT_EQ(pixel(159, 90), black);
    EXPECT_EQ(pixel(160, 90), blue);
    EXPECT_EQ(pixel(480, 90), black);

    settings::set_screen_size({640, 360});
    draw();
    EXPECT_EQ(pixel(639, 359), blue);
}

TEST_F(SceneDraw, ShowsTheNearestVisibleProcessThroughASeeThroughScene) {
    StartProcess<test::plain_process_t>("Title", [&] {
        // The scene counts as invisible while the process behind it draws, and must be visible
        // again once the frame is done.
        EXPECT_FALSE(scenes.body()->visible());
        clear(blue);
    });
    StartProcess<test::plain_process_t>("Hidden", [] { clear(red); })->set_visible(false);
    core::core_t& core = start_scene();
    // Red cannot come from a visible process, so black shows that the opaque scene painted over
    // the view itself.
    clear(red);
    draw();
    EXPECT_EQ(pixel(320, 240), black);

    core.set_see_through(true);
    draw();
    // The invisible process is nearer but is passed over, so its red does not appear.
    EXPECT_EQ(pixel(320, 240), blue);
    EXPECT_TRUE(scenes.body()->visible());

    StartProcess<test::plain_process_t>("Cover");
    clear(red);
    scenes.body()->draw();
    // Under a visible process the scene draws nothing, and the red from the clear stays.
    EXPECT_EQ(pixel(320, 240), red);
}

TEST_F(SceneDraw, HandsItsNodesToA3dPartInTwoLayers) {
    struct world_t : core::part_3d_i {
        void resume_3d(core::core_t&) override { calls += "resume "; }
        void draw_3d(const prepare_fn& prepare, const layer_fn& draw_layer) override {
            // Has the nodes transform before either layer is drawn, which is why "transform"
            // precedes "back" even though it belongs to the front node.
            prepare();
            draw_layer(LAYER::behind);
            calls += "world ";
            draw_layer(LAYER::in_front);
        }
        std::string calls;
    };
    struct overlay_t : draw::node_t {
        explicit overlay_t(std::string& calls) : calls(calls) {}
        void transform(const draw::draw_param_t&) override { calls += "transform "; }
        void draw(const draw::draw_param_t&) override { calls += "front"; }
        std::string& calls;
    };
    world_t world;
    scenes.start([&] { return pre_shared::make<core::core_t>(&world); });
    const auto front = scenes.scene()->enter(std::make_shared<overlay_t>(world.calls));
    // The negative priority puts this node in the layer behind the world; the overlay with the
    // default one goes in front.
    const auto back = scenes.scene()->enter(test::on_draw([&](const auto&) { world.calls += "back "; }, -1));
    scenes.scene()->resume();
    draw();
    EXPECT_EQ(world.calls, "resume transform back world front");
}

class DebugOverlay : public SceneDraw {
protected:
    // Gives the view a known colour, which band_height() relies on to find the top of the band.
    DebugOverlay() { core.hold(core.enter(box({0, 0}, {1280, 720}, blue))); }

    void type(std::string_view text) {
        for (const char character : text) {
            // The characters only pile up here; the frame below lets the overlay look at them.
            typed_text().append(character);
        }
        frame();
    }

    /// In rows, going by the right edge of the view.
    static int band_height() {
        int height = 0;
        // Row 419 is the lowest of the picture, as the bar starts at 420. The right edge is used
        // because short lines of text do not reach it.
        while (pixel(639, 419 - height) != blue) {
            ++height;
        }
        return height;
    }

    auto line(std::u16string text) {
        // The supplier is called for the text and lives as long as the returned pointer. It owns a
        // copy of the string.
        return core.debug().raw_push([text](std::u16string& line) { line = text; });
    }

    core::core_t& core = start_scene();
};

TEST_F(DebugOverlay, ShowsTheLinesOfLiveSuppliersOnABand) {
    const auto first = line(u"At(0.00,12.50,-3.00)  Axis:45.0 Angle:30.0");
    auto dropped = line(u"dropped");
    const auto blank = line(u"");
    const auto nothing = core.debug().raw_push({});
    const auto second = line(u"Fov:45.0 Aspect:1.78 Near:1.0 Far:2000.0");
    dropped.reset();
    window::inject_key(VK_APPS, true);
    type("DebugDraw");
    keep_screenshot("debug_overlay");

    // Two lines of 14 rows and one extra row. The dropped, the blank and the empty supplier take
    // no space.
    EXPECT_EQ(band_height(), 2 * 14 + 1);
    const gfx::image_t picture = screenshot();
    int green_pixels = 0;
    // Rows 392 to 419 are the 28 rows of the two lines.
    for (int y = 392; y < 420; ++y) {
        for (int x = 0; x < 300; ++x) {
            green_pixels += picture.at(x, y) == 0xff00ff00;
        }
    }
    EXPECT_GT(green_pixels, 200);
}

TEST_F(DebugOverlay, ObeysTypedCommandsOnlyWhileTheKeyIsHeld) {
    test::sound_device_t sound;
    test::put_wave("sound/se001.wav", test::steady_sound(1000, 8));
    test::put_wave("sound/se002.wav", test::steady_sound(-1000, 8));
    const auto text = line(u"text");
    // A typed text stays until it is obeyed. The second step types without the key, and the third
    // only presses it: the collected text ends in the command, so the band appears and the text is
    // emptied. In the seventh the key is up, which hides the text but leaves the band.
    const struct {
        bool key;
        const char* typed;
        bool band;
        int sound; ///< 1 for the first file, -1 for the second.
        const char* left;
    } steps[] = {
        {true, "tvisible", false, 0, "tvisible"},
        {false, "debugdraw", false, 0, "tvisibledebugdraw"},
        {true, "", true, 1, ""},
        {true, "xvisible", true, 0, ""},
        {true, "Tvisible", false, -1, ""},
        {true, "tvisible", true, 1, ""},
        {false, "", true, 0, ""},
        {true, "debugdraw", false, -1, ""},
    };
    for (const auto& step : steps) {
        // Names the failing step by its index in the table.
        SCOPED_TRACE(&step - steps);
        window::inject_key(VK_APPS, step.key);
        type(step.typed);
        EXPECT_EQ(band_height() > 0, step.band);
        EXPECT_EQ(core.debug().text_shown(), step.band && step.key);
        // The two files hold steady levels of opposite sign, so the sign of one mixed sample tells
        // which was played, whatever the volume.
        EXPECT_EQ(std::clamp<int>(sound.mix(64)[8], -1, 1), step.sound);
        EXPECT_EQ(typed_text().text(), step.left);
    }
}

} // namespace
