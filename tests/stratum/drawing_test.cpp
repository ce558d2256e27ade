/*
 * Tests the floor map and the overlays drawn on a generated floor, partly by reading pixels back
 * and partly by checking the geometry. The Drawing fixture creates one floor whose nodes register
 * with its draw and advance containers, and tests that need a visible field load scenery on top.
 * draw_scene then draws the field first and the overlays after it. The last test needs no screen
 * and works on a plain room without either container.
 */
#include "content/sources/pieces.h"
#include "core/draw/node.h"
#include "core/draw/param.h"
#include "core/node/advancer.h"
#include "data/support/data_folder.h"
#include "device/model/model.h"
#include "field/drawing/field_scene.h"
#include "foundation/util/grid.h"
#include "stratum/field_pieces.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace velmora::stratum;
using ROGUE::CRogueMap;
using velmora::advancer::container_t;

const floor_seed_t seed{5, 6, 7, 8};

class Drawing : public test::field_scene_t {
protected:
    Drawing() : field_scene_t({640, 360}) {
        data.put_table(room_table, {{1000, 3, 3, 1, 1, 2, 2, 4, 4, 9, 9, 11, 11, 5, 5, 13, 9}});
        // 1000 is the id of the row above, so the table has to be in place before the map is
        // created.
        EXPECT_TRUE(holder.CreateRogueMap(seed, &draws, &advancers, layout_mode::random, 1000));
    }

    ~Drawing() override {
        // Held while the field objects are released. Clearing them here, before the members are
        // destroyed, keeps their release inside the hold.
        const layer_table_hold_t releasing;
        objects.clear();
    }

    stratum_t& floor() { return *holder.floor(); }

    void load_scenery() {
        std::ifstream file(SAMPLE_FLOOR_MESHES);
        std::stringstream text;
        text << file.rdbuf();
        for (const auto& [name, mesh] : content::build_box_meshes(content::json_t::parse(text.str()))) {
            files.write("mesh/map/D/" + name + ".x", mesh);
        }
        paint("map/D/stone", 0xff8c8780);
        paint("map/D/slab", 0xffc9c0b2);
        paint("map/D/cobble", 0xff7a6650);
        files.write("mesh/map/D/N_env.txt", "@camera 0 0 0 0 55 260\n@perspective 25 5 800\n@ambient 150 150 160\n"
                                            "@light 255 245 230 35 60\n");
        // The meshes, textures and environment written above have to be on disk by now, because
        // the load reads them by name.
        EXPECT_TRUE(load_field(floor(), field, objects, seed, 1, u"D\\N"));
        // Matches the 640 by 360 target. The float literal keeps the division from being cut to 1.
        field.perspective.aspect = 640.0f / 360;
    }

    /// The field, then the overlays as a scene draws its nodes after it.
    void draw_scene() {
        frame();
        const velmora::draw::draw_param_t param = velmora::draw::root_param();
        // Transforms have to be current before the nodes draw, and both passes take the same root
        // parameters.
        draws.transform_nodes(param);
        draws.draw_nodes(param);
    }

    // Members are destroyed in reverse order, so the holder goes before the two containers whose
    // addresses it was given, and data goes last.
    test::data_folder_t data;
    velmora::draw::container_t draws;
    container_t advancers;
    stratum_holder_t holder;
    std::vector<std::shared_ptr<CFieldMap>> objects;
};

TEST_F(Drawing, ShowsTheMapOfWhatWasVisited) {
    const CRogueMap::Rect& room = floor().map().roomRects[0];
    floor().enter_room(0);
    floor().visit_cell({room.x + 1, room.y + 1}, 1);
    // Besides the room, the first passage cell found is visited, so that the screenshot shows both
    // kinds.
    for (std::int32_t number = 0; number < floor().cell_count(); ++number) {
        if (floor().cell(number).is_passage()) {
            floor().visit_cell(grid_cell_point(number), 0);
            break;
        }
    }
    clear(0xff203040);
    floor().map().DrawMap(1, 12);
    keep_screenshot("floor_map_after_visits");
    EXPECT_FLOAT_EQ(floor().map().drawScale, 12.0f * 0.5f / 8) << "12 logical pixels a cell at half the base size";
    // The middle of the visited cell shows the floor's blue through the map's alpha; an unknown cell shows nothing.
    const math::point_t centre{static_cast<int>(320 - floor().map().drawWidth / 2),
                               static_cast<int>(180 - floor().map().drawHeight / 2)};
    const auto at_cell = [&](std::int32_t x, std::int32_t y) {
        // A cell is 8 pixels at scale 1, so 8 * 0.75 gives 6 here. The added half cell picks its
        // middle: cell 0 is read 3 pixels in.
        const float step = 8 * floor().map().drawScale;
        return pixel(centre.x + static_cast<int>((static_cast<float>(x) + 0.5f) * step),
                     centre.y + static_cast<int>((static_cast<float>(y) + 0.5f) * step));
    };
    EXPECT_NE(at_cell(room.x + 1, room.y + 1), 0xff203040u);
    EXPECT_EQ(at_cell(0, 0), 0xff203040u);
}

TEST_F(Drawing, ShowsEachOverlayOnTheFloor) {
    load_scenery();
    const CRogueMap::Rect& room = floor().map().roomRects[0];
    // The right and lower ends are exclusive, so this covers two by two cells.
    const math::rect_t area{room.x + 1, room.y + 1, room.x + 3, room.y + 3};
    const auto grid = floor().overlays().grid_lines();
    EXPECT_EQ(floor().overlays().grid_lines(), grid) << "one a floor while it lives";
    const cell_list_t cells{{room.x, room.y}, {room.x + 4, room.y}};
    // Equal cells and an equal colour give the same overlay again, and another colour gives a new
    // one.
    const auto outlines = floor().overlays().cell_outlines(cells, 0xff40ff40);
    EXPECT_EQ(floor().overlays().cell_outlines(cells, 0xff40ff40), outlines);
    EXPECT_NE(floor().overlays().cell_outlines(cells, 0xffff4040), outlines);
    // Not read again, but held so that the boxes are still there when the scene is drawn; the same
    // goes for frame.
    const auto boxes = floor().overlays().cell_boxes({{room.x + 2, room.y + 4}, {room.x + 3, room.y + 4}});
    const auto facing = floor().overlays().facing(area, 2);
    const auto diagonals = floor().overlays().diagonals(area);
    const auto frame = floor().overlays().frame(area);
    draw_scene();
    keep_screenshot("floor_overlays");
    EXPECT_FALSE(grid->kept().empty());
    // At half the base resolution: grid lines half a pixel wide, outlines one and a half.
    EXPECT_FLOAT_EQ(grid->width(), 0.5f);
    EXPECT_FLOAT_EQ(outlines->width(), 1.5f);
    EXPECT_EQ(facing->rays.size(), 2u) << "one ray from each cell of the right column";
    EXPECT_EQ(diagonals->rays.size(), 4u);
}

TEST_F(Drawing, OverlaysOfNothingDrawNothing) {
    const auto ray = floor().overlays().ray({0, 0}, 8, 0xffffffff);
    // A ray from a cell without ground marks its points as NaN. NaN equals nothing, itself
    // included, so isnan is the way to check.
    EXPECT_TRUE(std::isnan(ray->points()[0].x));
    clear();
    draw_scene();
    // No scenery is loaded, so the middle of the screen has to keep the cleared black.
    EXPECT_EQ(pixel(320, 180), 0xff000000u);
}

TEST_F(Drawing, KeepsOnlyStripsThatReachTheScreen) {
    // Points are read in pairs, one strip for each two.
    const std::vector<math::vec3_t> points{{0, 0, 0}, {100, 0, 0}, {-1000, 0, 0}, {-900, 0, 0}};
    line_overlay_t line(points, 2, 0xffffffff, 0, 1);
    // Straight down onto the plane y = 0: x from -10 to 10 fills the screen's width.
    const math::matrix_t to_clip = math::matrix_t::scaling({0.1f, 0, 0.1f}) *
                                   math::matrix_t{{{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.5f, 1}}};
    line.clip(to_clip, {0, 0, 640, 360, 0, 1}, {0, 0, 640, 360});
    EXPECT_EQ(line.kept(), (std::vector<math::vec3_t>{{0, 0, 0}, {100, 0, 0}})) << "one end on screen is enough";
}

TEST_F(Drawing, FilledSquaresPulse) {
    const auto boxes = floor().overlays().cell_boxes({{1, 1}});
    velmora::inputter::state_t step;
    step.runs = true;
    step.seconds = 3.14159265 / 4; // a quarter of pi: the phase reaches pi / 2, where the cosine is 0
    advancers.advance(step);
    EXPECT_NEAR(boxes->pulse(), 0, 1e-6);
    // The seconds stay set. If they still counted, the phase would go on to pi, where the cosine
    // is -1.
    step.runs = false;
    advancers.advance(step);
    EXPECT_NEAR(boxes->pulse(), 0, 1e-6) << "a scene that stands still";
}

TEST(Overlays, RaysStopAtTheFirstCellWithoutGround) {
    test::data_folder_t data;
    data.put_table(room_table, {{.id = 1000, .plain_width = 3, .plain_height = 2}});
    stratum_holder_t holder;
    // Nothing is drawn here, so the floor gets neither container. The room covers x 2 to 4 and y 2
    // to 3.
    ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, layout_mode::row_size, 1000));
    // The starting cell is not part of a ray. Direction 2 goes right and 3 goes down to the right,
    // where the next cell (4, 4) has no ground. 9 is no direction and gives nothing.
    EXPECT_EQ(ray_cells(*holder.floor(), {2, 2}, 2), (cell_list_t{{3, 2}, {4, 2}}));
    EXPECT_TRUE(ray_cells(*holder.floor(), {4, 2}, 2).empty()) << "next to a wall";
    EXPECT_EQ(ray_cells(*holder.floor(), {2, 2}, 3), (cell_list_t{{3, 3}}));
    EXPECT_TRUE(ray_cells(*holder.floor(), {2, 2}, 9).empty());
    // The room's grid: each of its 6 cells draws its right and lower edge, the left column its left edge and the top
    // row its upper edge: 6 + 6 + 2 + 3 = 17 segments.
    EXPECT_EQ(grid_line_points(*holder.floor()).size(), 17u * 2);
    // A straight direction sends a ray from each cell along that side, here the top row, while a
    // diagonal one starts from the corner cell alone.
    EXPECT_EQ(facing_rays({2, 2, 5, 4}, 0),
              (std::vector<std::pair<math::point_t, std::int32_t>>{{{2, 2}, 0}, {{3, 2}, 0}, {{4, 2}, 0}}));
    EXPECT_EQ(facing_rays({2, 2, 5, 4}, 3), (std::vector<std::pair<math::point_t, std::int32_t>>{{{4, 3}, 3}}));
}

} // namespace
