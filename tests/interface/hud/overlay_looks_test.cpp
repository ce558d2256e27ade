// Pictures of the screen overlays, an alert and pop-up markers over a scene, for a person to look at: with
// FOLGRIN_SHOTS set they are kept.
#include "content/sources/sources.h"
#include "data/tables/image.h"
#include "data/tables/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlay_stage.h"
#include "interface/hud/overlays.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "support/sandbox.h"
#include "ui/widget/solid_box.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace velmora::Interface {
namespace {

/// Opaque white with a round clear middle, soft at its rim.
gfx::image_t hole_picture() {
    gfx::image_t image({64, 64}, 0xffffffff);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The pixels run from 0 to 63, so the centre lies between two of them, at 31.5.
            const double r = std::hypot(x - 31.5, y - 31.5);
            // Clear up to a radius of 22 and solid from 28 on. In between the alpha climbs evenly:
            // a radius of 25 gives 0.5, stored as 127.
            const double alpha = std::clamp((r - 22) / 6, 0.0, 1.0);
            image.at(x, y) = gfx::with_alpha(0xffffff, static_cast<std::uint32_t>(alpha * 255));
        }
    }
    return image;
}

/// A red band around the screen with a warning bar at the top.
gfx::image_t alert_picture() {
    gfx::image_t image({1280, 720}, 0x20ff0000);
    for (const math::rect_t band :
         {math::rect_t{0, 0, 1280, 24}, {0, 696, 1280, 720}, {0, 0, 24, 720}, {1256, 0, 1280, 720}}) {
        image.fill(band, 0xd0ff2020);
    }
    // The bar is 400 wide about the middle, x 640. The two white fills on it make an exclamation
    // mark, a stem with a dot below.
    image.fill({440, 40, 840, 90}, 0xe0ff3030);
    image.fill({630, 48, 650, 72}, 0xffffffff);
    image.fill({630, 76, 650, 84}, 0xffffffff);
    return image;
}

gfx::image_t exclamation_picture() {
    // Starts fully transparent, so that just the stem and the dot show. Both are 40 wide about x
    // 48, the middle of the picture.
    gfx::image_t image({96, 256}, 0);
    image.fill({28, 0, 68, 180}, 0xffffd020);
    image.fill({28, 206, 68, 256}, 0xffffd020);
    return image;
}

struct look_t {
    math::extent_t screen;
    // Ends up in the test's name and in the names of the saved pictures, so it must be unique and
    // hold letters, digits or underscores.
    std::string name;
};

// Sets up a small game folder and tables for each screen size, so that the overlays find real
// pictures to draw. The pictures and the tables that name them are in place before a test asks the
// cockpit for anything.
class OverlayLooks : public test::overlay_stage_t, public testing::WithParamInterface<look_t> {
protected:
    OverlayLooks() : overlay_stage_t(GetParam().screen) {
        write_picture("bmp/battle/hole.png", hole_picture());
        write_picture("bmp/battle/alert.png", alert_picture());
        write_picture("bmp/battle/miasma.png", gfx::image_t({1280, 720}, 0x60402060));
        write_picture("bmp/battle/mark.png", exclamation_picture());
        write_picture("bmp/battle/herb.png", gfx::image_t({48, 48}, 0xff40c060));
        // Centred on their positions.
        const auto centred = [](std::int32_t id, float width, float height, const char* file) {
            return imageinf_t{.id = id,
                              .offset_x = fld_unset,
                              .offset_y = fld_unset,
                              .right = width,
                              .bottom = height,
                              .file_name = file};
        };
        // The file names leave out the bmp folder and the ending: battle\mark stands for
        // bmp/battle/mark.png written above.
        data.put_table(image_table,
                       {centred(1011, 96, 256, "battle\\mark"), centred(1300, 1280, 720, "battle\\alert"),
                        centred(1301, 1280, 720, "battle\\miasma"), centred(0x200007, 48, 48, "battle\\herb")});
        // Ties unit 40 to its picture: appearance 7 leads to image 0x200007, the herb that
        // pop_item(40) shows.
        data.put_table(info::unit_table, {{.id = 40, .appearance_id = 7}});
        // One miasma level, with an opacity of 0.45.
        data.put_config({{53, 1}, {55, 0.45F}});
        lay_floor();
    }

    /// A stand-in for the stage under the HUD: floor tiles in two shades.
    void lay_floor() {
        // 16 columns and 9 rows of 80 cover 1280 x 720.
        constexpr float tile = 80;
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 16; ++column) {
                const gfx::color_t shade = (row + column) % 2 == 0 ? 0xff5a6478U : 0xff48505eU;
                // Two units short on the right and at the bottom, which leaves a thin gap between
                // tiles.
                auto box = std::make_shared<widget::solid_box_t>(
                    math::rectf_t{column * tile, row * tile, (column + 1) * tile - 2, (row + 1) * tile - 2}, shade);
                // Far below zero, so that the floor is drawn before the HUD and lies under the
                // overlays.
                box->set_order(-1000);
                core().drawers().insert(box);
                // Moved last, as the insert above still needs the pointer.
                floor_tiles.push_back(std::move(box));
            }
        }
    }

    std::vector<std::shared_ptr<widget::solid_box_t>> floor_tiles;
};

TEST_P(OverlayLooks, ScopeMiasmaAlertAndMarkers) {
    const auto holder = std::make_shared<int>();
    cockpit().scope(1, holder, true);
    cockpit().miasma(0, true);
    cockpit().alert(true);
    frames(30);
    // The markers come 30 frames after the alert, so that the picture has the alert almost at full
    // strength and the markers 15 frames old.
    cockpit().pop_item(40, {-6, 0}, 0, 0);
    cockpit().pop_exclamation({6, 0});
    frames(15);
    ASSERT_NE(cockpit().live_alert(), nullptr);
    EXPECT_GT(cockpit().live_alert()->opacity(), 0.9);
    test::save_shot(device().back_buffer().read(), "hud_overlays_alert_" + GetParam().name);
}

TEST_P(OverlayLooks, TheSamplesSightHoleIsClearInTheMiddleAndVeiledAtItsEdge) {
    const std::vector<content::archive_file_t> sources{
        {u"bmp/battle/hole.svg",
         test::read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / "bmp/battle/hole.svg"),
         {}}};
    // Builds the sample's drawing and writes the result into the game folder. This has to come
    // before the scope is asked for, or the veil would be drawn from the plain picture of the
    // constructor.
    for (const content::archive_file_t& built : content::build_sources(sources)) {
        test::write_file(test::game_folder() / os::to_utf8(built.path), built.bytes);
    }
    const auto holder = std::make_shared<int>();
    cockpit().scope(1, holder, true);
    frames(10);
    const gfx::image_t shot = device().back_buffer().read();
    test::save_shot(shot, "hud_sample_sight_hole_" + GetParam().name);

    // The hole is sized for a height of 720, so 1080 gives 1.5.
    const float scale = static_cast<float>(GetParam().screen.height) / 720;
    const scope_t::hole_t hole = scope_t::hole_of(1, scale);
    const int x = GetParam().screen.width / 2;
    const int y = static_cast<int>(GetParam().screen.height * hole.centre_y);
    // The sum of the three colour channels, from 0 to 765. The lighter floor tile gives 90 + 100 +
    // 120 = 310 when nothing covers it.
    const auto brightness = [&](int px, int py) {
        const gfx::color_t colour = shot.at(px, py);
        return ((colour >> 16) & 0xff) + ((colour >> 8) & 0xff) + (colour & 0xff);
    };
    // The floor shows through the middle as it is; at the rim of the hole and beyond it, under the veil. The three
    // points lie on tiles of one shade.
    const unsigned middle = brightness(x, y);
    // Two pixels inside the left edge of the hole. At 1280 x 720 that is 640 - 140 + 2 = 502 on
    // row 322, in column 6 of tile row 4. The middle is in column 8 of that row and the corner in
    // tile 0, 0, so all three have an even sum and the lighter shade.
    const unsigned rim = brightness(x - static_cast<int>(hole.half_width) + 2, y);
    const unsigned corner = brightness(10, 10);
    EXPECT_GT(middle, corner + 60);
    EXPECT_NEAR(rim, corner, 12);
}

// Each test runs once for a screen, and the last argument makes the size the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Screens, OverlayLooks,
                         testing::Values(look_t{{1280, 720}, "720"}, look_t{{1920, 1080}, "1080"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace velmora::Interface
