/*
 * Tests the radar: which kinds it draws, where a world position lands on the floor map, how large
 * the cells are in each mode, and how blips send out pings. Most tests put subjects into the
 * fixture, choose a mode through the cockpit, run frames and then read the vertices of the last
 * draw or the ping counts. The last test leaves the radar out and checks where a real floor map
 * places itself on the screen.
 */
#include "interface/hud/floor_map.h"
#include "interface/hud/radar.h"
#include "interface/support/hud_fixture.h"
#include "settings/screen.h"
#include "stratum/rogue_map.h"

namespace velmora::Interface {
namespace {

/// The corners of quad `n` of the last draw, as (left, top, right, bottom).
math::rectf_t quad(const radar_t& radar, std::size_t n) {
    const auto& v = radar.vertices();
    // A quad takes four vertices, the first at its top left and the fourth at its bottom right, so
    // quad 1 is read from vertices 4 and 7. Reading a quad that was not drawn makes at() throw,
    // which fails the test.
    return {v.at(4 * n).x, v.at(4 * n).y, v.at(4 * n + 3).x, v.at(4 * n + 3).y};
}

class Radar : public test::hud_fixture_t {
protected:
    explicit Radar(math::extent_t screen = {1280, 720}) : hud_fixture_t(screen) {}

    radar_t& radar() { return *cockpit().radar(); }
};

class RadarFullHd : public Radar {
protected:
    // The test framework builds fixtures without arguments, so another screen size needs a class
    // of its own.
    RadarFullHd() : Radar({1920, 1080}) {}
};

TEST(RadarStyles, OnlyKindsWithAStyleAreDrawn) {
    // Besides gaps between the styled kinds, the list holds a negative kind and very large ones,
    // for which the lookup must give null and not read out of bounds.
    for (const std::int32_t kind : {-1, 0, 5, 6, 7, 9, 12, 14, 255, 0x7FFFFFFF}) {
        EXPECT_EQ(radar_t::style_of(kind), nullptr) << kind;
    }
    EXPECT_EQ(radar_t::style_of(13)->color, 0xFFFFFFFFU);
    EXPECT_EQ(radar_t::style_of(11)->size, 3.0F);
}

TEST(RadarPlacement, AWorldPointLiesInTheFloorCellUnderIt) {
    EXPECT_EQ(world_to_floor_cell({0, 0, 0}, {40, 30}), (math::vec2_t{20, 14}));
    // Cells are five units wide and the height is ignored. For x, 40 / 2 - 97.5 / 5 = 0.5; for y,
    // 30 / 2 - 1 - 72.5 / 5 = -0.5. The result may lie outside the floor, as it is not clamped.
    EXPECT_EQ(world_to_floor_cell({-97.5F, 3, 72.5F}, {40, 30}), (math::vec2_t{0.5F, -0.5F}));
}

TEST_F(Radar, ModesSetTheCellSizeAndLeavingTheHiddenModeRepaintsTheMap) {
    cockpit().show_radar(radar_t::full_map);
    // The two quotients are 24 and 18, so the limit of 8 decides.
    EXPECT_EQ(radar().cell_size(), 8) << "min(1280 / 40 x 0.75, 720 / 30 x 0.75, 8)";
    EXPECT_EQ(map.redraws, 1);
    cockpit().show_radar(0);
    EXPECT_EQ(radar().mode(), radar_t::corner);
    EXPECT_EQ(radar().cell_size(), 5);
    cockpit().show_radar(radar_t::hidden);
    EXPECT_EQ(radar().cell_size(), 0);
    // A tall, narrow floor makes the screen height the limit: 720 / 100 * 0.75 is 5.4, which
    // rounds to 5. The wide side would allow 96.
    map.cells = {10, 100};
    cockpit().show_radar(radar_t::full_map);
    EXPECT_EQ(radar().cell_size(), 5) << "round(720 / 100 x 0.75) with ties to even";
    EXPECT_EQ(map.redraws, 2);
}

TEST_F(Radar, BlipsSitOnTheirCellsAndTheFirstFramePingsOnce) {
    add_subject(1, {0, 0, 0});
    cockpit().show_radar(radar_t::corner);
    frames();
    ASSERT_EQ(radar().vertices().size(), 8U) << "a blip and its ping";
    // The map is 40 by 30 cells of 5 pixels in the bottom right corner, so it starts at 1080, 570.
    // The middle of cell 20, 14 is then 1080 + 102.5 and 570 + 72.5, and the blip reaches 5 pixels
    // to each side.
    EXPECT_EQ(quad(radar(), 0), (math::rectf_t{1177.5F, 637.5F, 1187.5F, 647.5F}));
    EXPECT_EQ(radar().vertices()[0].u, 0.5F) << "the top right quarter";
    EXPECT_EQ(radar().vertices()[3].v, 0.5F);
    // A ping starts 6.25 pixels wide: the edges 1179.375 and 1185.625 are floored and moved back
    // by half a pixel, which leaves 6.
    EXPECT_EQ(quad(radar(), 1), (math::rectf_t{1178.5F, 638.5F, 1184.5F, 644.5F}));
    EXPECT_EQ(gfx::alpha_of(radar().vertices()[4].color), 192);
    EXPECT_EQ(radar().vertices()[4].u, 0) << "the ring";

    frames(30);
    // At the half second the ping is 2.8 times the blip's size, 17.5 pixels, and its alpha is 192 - 160 / 4.
    EXPECT_EQ(gfx::alpha_of(radar().vertices()[4].color), 152);
    const math::rectf_t ring = quad(radar(), 1);
    EXPECT_EQ(ring.right - ring.left, 18) << "floor(1191.25) - floor(1173.75)";
}

TEST_F(RadarFullHd, BlipsScaleWithTheScreen) {
    add_subject(1, {0, 0, 0});
    cockpit().show_radar(radar_t::corner);
    frames();
    // Cells are 7 pixels here: 1920 - 280 + 20.5 * 7 = 1783.5 and 1080 - 210 + 14.5 * 7 = 971.5.
    EXPECT_EQ(quad(radar(), 0), (math::rectf_t{1777.5F, 965.5F, 1789.5F, 977.5F})) << "centre 1783.5, 971.5; half 6";
}

TEST_F(Radar, KindsPingUpToTheirLimitUntilTheCountIsReset) {
    add_subject(1, {0, 0, 0});
    add_subject(1, {10, 0, 0});
    add_subject(8, {20, 0, 0});
    add_subject(3, {30, 0, 0});
    cockpit().show_radar(radar_t::corner);
    // Two kind 1 actors that ping once a second would reach 12 in six seconds, so the count of 4
    // shows the limit at work.
    for (int second = 0; second < 6; ++second) {
        frames(60);
    }
    EXPECT_EQ(radar().ping_count(1), 4) << "two actors, but four pings in all";
    EXPECT_EQ(radar().ping_count(3), 0);
    radar().reset_ping_count(1);
    // A kind that has no count must be accepted and leave the others alone.
    radar().reset_ping_count(99);
    EXPECT_EQ(radar().ping_count(1), 0);
    frames(60);
    EXPECT_EQ(radar().ping_count(1), 2);
}

TEST_F(Radar, WhatCannotBeShownIsSkipped) {
    for (const std::int32_t kind : {14, -3, 5, 12}) {
        add_subject(kind, {0, 0, 0});
    }
    add_subject(2, {0, 0, 0})->shown = false;
    add_subject(2, {0, 0, 0})->position.reset();
    // This subject has to be added last, because pop_back below is meant to remove it.
    std::shared_ptr<test::fake_subject_t> leaving = add_subject(13, {0, 0, 0});
    cockpit().show_radar(radar_t::corner);
    frames();
    EXPECT_EQ(radar().vertices().size(), 8U) << "only the kind 13 blip and its ping";
    subjects.pop_back();
    // With the fixture's entry gone, this was the test's last reference. The radar must cope with
    // a subject that no longer exists.
    leaving.reset();
    frames();
    EXPECT_EQ(radar().vertices().size(), 4U) << "its ping stays where it was";

    map_present = false;
    frames();
    EXPECT_EQ(radar().vertices().size(), 4U) << "without a floor nothing is drawn";
}

TEST_F(Radar, APausedRadarNeitherAdvancesNorDraws) {
    add_subject(1, {0, 0, 0});
    cockpit().show_radar(radar_t::corner);
    frames();
    radar().set_paused(true);
    // A second and a half is long enough for another pulse, so a clock that ran on during the
    // pause would show up as a second ping.
    frames(90);
    radar().set_paused(false);
    frames();
    EXPECT_EQ(radar().ping_total(), 1U) << "the ping has not aged";
    EXPECT_EQ(radar().ping_count(1), 1) << "the pulse clock has not moved";
}

TEST_F(Radar, BlipsFollowTheFloorsOwnMap) {
    ROGUE::CRogueMap floor;
    floor.width = 4;
    floor.height = 3;
    floor.cells.resize(12);
    // The map texture has to be made before the map is wrapped and drawn.
    ASSERT_TRUE(floor.CreateMapTexture(8, true));
    rogue_floor_map_t map(floor);
    EXPECT_EQ(map.placement(false).cell, 0) << "not drawn yet";

    const floor_map_placement_t corner = map.draw(5, false);
    EXPECT_EQ(corner.cell, 5);
    EXPECT_EQ(corner.size, (math::vec2_t{20, 15}));
    // Four by three cells of 5 pixels cover 20 by 15, so the corner origin is 1280 - 20 and 720 -
    // 15. Centred with cells of 8, the map covers 32 by 24 and starts at (1280 - 32) / 2 and (720
    // - 24) / 2.
    EXPECT_EQ(corner.origin, (math::vec2_t{1260, 705}));
    const floor_map_placement_t middle = map.draw(8, true);
    EXPECT_EQ(middle.origin, (math::vec2_t{624, 348}));
}

} // namespace
} // namespace velmora::Interface
