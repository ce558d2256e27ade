/*
 * Checks two passing visuals of the camp: a white flash over the whole screen, and a figure that
 * appears once the cursor has rested. The tests advance time by hand in chosen steps, so the
 * moments of change can be checked. The fixture starts a camp and replaces the figure maker with a
 * recorder, which lets the waiting be tested without drawing. The last test connects the viewers
 * after that and checks pixels instead.
 */
#include "camp/facility/facilities.h"
#include "camp/scene/camp_process.h"
#include "camp/show/figure.h"
#include "camp/show/solid_flash.h"
#include "camp/support/camp_fixture.h"
#include "camp/viewer/connect_viewers.h"
#include "content/sprite_writer.h"
#include "data/support/data_folder.h"
#include "data/tables/presentation.h"
#include "settings/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

inputter::state_t step(double seconds, bool runs) {
    inputter::state_t state;
    state.seconds = seconds;
    state.runs = runs;
    return state;
}

struct CampShows : test::camp_fixture_t {
    CampShows() : camp_fixture_t({1600, 900}) {
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        scene = camp::current_camp().get();
        // The holder just needs something to own, so an int stands in for the figure. What the
        // tests read is the recorded request.
        camp::camp_hooks().make_figure = [this](camp::system_t&, std::int32_t race, double x, double y,
                                                double scale) -> std::shared_ptr<void> {
            figures.push_back({race, x, y, scale});
            return std::make_shared<int>(race);
        };
    }

    struct figure_t {
        std::int32_t race;
        double x, y, scale;
        friend bool operator==(const figure_t&, const figure_t&) = default;
    };

    camp::system_t* scene = nullptr;
    std::vector<figure_t> figures;
};

TEST_F(CampShows, AFlashFadesOverHalfASecondOfRunningFrames) {
    // The test keeps a weak pointer, because a strong one would hold the flash alive and hide that
    // it ends by itself.
    std::weak_ptr<camp::solid_flash_t> flash = pre_shared::make<camp::solid_flash_t>(*scene);
    ASSERT_FALSE(flash.expired());
    EXPECT_EQ(flash.lock()->current_colour(), 0xFFFFFFFFU);
    // Time in a frame that does not run is ignored. If these 0.4 seconds counted, the next step
    // would reach 0.65 and pass the half second.
    flash.lock()->advance(step(0.4, false));
    EXPECT_EQ(flash.lock()->current_colour(), 0xFFFFFFFFU);
    flash.lock()->advance(step(0.25, true));
    // 255 times one half, truncated.
    EXPECT_EQ(flash.lock()->current_colour(), 0x7FFFFFFFU);
    flash.lock()->advance(step(0.25, true));
    EXPECT_TRUE(flash.expired());
}

TEST_F(CampShows, AFlashCoversTheWholeScreenOfAnySize) {
    const auto flash = pre_shared::make<camp::solid_flash_t>(*scene);
    clear(0xFF000000);
    DrawTopLevel();
    const auto [width, height] = settings::screen().size;
    ASSERT_EQ(width, 1600);
    EXPECT_EQ(pixel(width - 1, height - 1) & 0xFFFFFF, 0xFFFFFFU);
    EXPECT_EQ(pixel(0, 0) & 0xFFFFFF, 0xFFFFFFU);
}

TEST_F(CampShows, AFigureWaitsForTheCursorToRestAndLastsWhileHeld) {
    auto first = camp::show_figure(*scene, 7);
    EXPECT_EQ(camp::show_figure(*scene, 0), nullptr);
    update();
    EXPECT_TRUE(figures.empty());
    // Asked again while waiting: the same holder, and the wait starts over.
    update(0.1);
    EXPECT_EQ(camp::show_figure(*scene, 7), first);
    update(0.1);
    EXPECT_TRUE(figures.empty());
    // The second request restarted the wait, and 0.1 seconds after it was too soon. At 0.2 seconds
    // the figure is asked for.
    update(0.1);
    EXPECT_THAT(figures, ElementsAre(figure_t{7, 1184, 684, 0.4}));
    // Once shown it stays as it is.
    EXPECT_EQ(camp::show_figure(*scene, 7), first);
    update(1);
    EXPECT_EQ(figures.size(), 1U);

    auto second = camp::show_figure(*scene, 9);
    EXPECT_NE(second, first);
    update(1);
    EXPECT_EQ(figures.size(), 2U);
    // Dropping the holder ends that figure, and the same race can be asked for again.
    first.reset();
    EXPECT_NE(camp::show_figure(*scene, 7), nullptr);
}

TEST_F(CampShows, ARestingCursorBringsTheRacesFigureOnScreen) {
    // One 20 x 40 green piece that hangs above the figure's point.
    constexpr gfx::color_t green = 0xFF40C040;
    write_picture("sprite/unit/sheet.png", gfx::image_t({20, 40}, green));
    files.write("sprite/unit/ch002.spr",
                content::write_sprite_sheet({.family = sprite_family_t::spx,
                                             .textures = {{"sheet.png"}},
                                             .pieces = {{.cell = 0, .source = {0, 0, 20, 40}, .offset = {-10, -40}}},
                                             .patterns = {{"BASIC_1", "s100 p0"}}}));
    test::data_folder_t data;
    data.put_table(Interface::actor_table, {{.id = 7, .kind = Interface::body_kind_t::sprite, .number = 2}});
    camp::connect_camp_viewers();

    auto figure = camp::show_figure(*scene, 7);
    // The scene's first frame, then half a second of rest.
    frame();
    update(0.5);
    clear(0xFF000000);
    draw();
    // 1600 x 900 shows the game at 1.25 times: the point (1184, 684) is (1480, 855), and the piece, at 0.4 of the
    // screen's scale, is 10 pixels wide and 20 high above it.
    EXPECT_EQ(pixel(1480, 845), green);
    // The piece spans 1475 to 1485 across and 835 to 855 down, so 830 lies above it and 1470 to
    // its left.
    EXPECT_EQ(pixel(1480, 830), 0xFF000000U);
    EXPECT_EQ(pixel(1470, 845), 0xFF000000U);
    figure.reset();
    clear(0xFF000000);
    draw();
    EXPECT_EQ(pixel(1480, 845), 0xFF000000U);
    // The actor table is shared, so it is emptied for the tests that follow.
    Interface::actor_table.fld_reset();
}

} // namespace
