// The sample game's units as stage actors: their presentation rows and puppets, built as the content builder builds
// them, standing on a floor of the sample's pieces.

#include "content/sources/sources.h"
#include "core/driver/container.h"
#include "core/world/has_3d.h"
#include "data/game_data.h"
#include "data/support/data_folder.h"
#include "data/tables/image.h"
#include "data/tables/presentation.h"
#include "device/d3d/app.h"
#include "device/model/model.h"
#include "effect/effect.h"
#include "effect/view.h"
#include "foundation/util/grid.h"
#include "interface/actor/conditions.h"
#include "interface/actor/footer.h"
#include "interface/actor/steps.h"
#include "interface/aura_bursts.h"
#include "interface/implement.h"
#include "interface/support/sample_sources.h"
#include "platform/math/projection.h"
#include "platform/os/code_page.h"
#include "puppet/holder.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"
#include "stratum/field_pieces.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"
#include "ui/widget/image_box.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// Puts units built from the sample's sources on a generated floor, steps frames by hand and checks
// them through their state, the log, screenshots and single pixels. The fixture prepares the data
// before a test adds its first unit. Each test then loads the same seeded floor, picks cells about
// the middle of room 0, adds its actors through the shared stage and aims the camera. Work pushed
// on the stage's driver moves on as frames run, so the number of frames before a check decides
// what the check sees.
constexpr const char* sources[] = {"data/btPuppet.kdl.json",
                                   "data/btActor.table.json",
                                   "data/btRoom.table.json",
                                   "data/btField.table.json",
                                   "mesh/party/mira.x",
                                   "mesh/enemy/rat.x",
                                   "mesh/enemy/crab.x",
                                   "mesh/party/mira.svg",
                                   "mesh/enemy/rat.svg",
                                   "mesh/enemy/crab.svg",
                                   "sprite/UNIT/CH101.sprite.json",
                                   "sprite/UNIT/CH101.svg",
                                   "bmp/shadow.svg",
                                   "bmp/battle/marks.svg",
                                   "data/btImage.table.json",
                                   "mesh/map/D/N.meshes.json",
                                   "mesh/map/D/N_env.txt",
                                   "mesh/map/D/cobble.svg",
                                   "mesh/map/D/slab.svg",
                                   "mesh/map/D/stone.svg",
                                   "shader/ShadowMap.fx",
                                   "shader/NormalMap.fx"};

// Holds one stage for each test, on the layer that the base class gives, and a data folder whose
// image table is cut down to the few rows these tests need.
class SampleActors : public test::puppet_stage_t {
protected:
    // The order matters: the sources are written first, then loaded data is dropped so that the
    // lookups below read the sample's rows. Those rows are copied out before the second unload,
    // and the short image table goes in last.
    SampleActors() : puppet_stage_t({960, 540}) {
        test::write_sample_sources(SAMPLE_SOURCE_FOLDER, sources);
        puppet::reset_catalogue();
        unload_game_data();
        // The sample's condition icon and emotion marks, beside the footer's frame and gauge of the test's own.
        std::vector<imageinf_t> images;
        for (const std::int32_t id : {3, 1019, 1020}) {
            const imageinf_t* sample_image = find_imageinf(id);
            // EXPECT and not ASSERT, because a fatal assertion returns from its function in a way
            // that a constructor does not allow. The test therefore goes on, and the check below
            // keeps a missing row from being dereferenced.
            EXPECT_TRUE(sample_image) << "the sample's image " << id;
            if (sample_image) {
                // Copies the row, since the pointer is not to be used after the unload that
                // follows the loop.
                images.push_back(*sample_image);
            }
        }
        unload_game_data();
        gfx::image_t frame_picture({64, 8}, 0xff202020);
        // Leaves a border 2 pixels wide in the 64 by 8 frame. The inside is 60 by 4, the size of
        // the gauge picture.
        frame_picture.fill({2, 2, 62, 6}, 0xff601010);
        write_picture("bmp/footer_frame.png", frame_picture);
        write_picture("bmp/footer_gauge.png", gfx::image_t({60, 4}, 0xff40d040));
        // Minus half the size centres the picture on its anchor: 64 / 2 = 32 and 8 / 2 = 4. The
        // gauge's offsets follow from 60 by 4 in the same way.
        images.push_back({.id = 1214, .offset_x = -32, .offset_y = -4, .file_name = "footer_frame"});
        images.push_back({.id = 1224, .offset_x = -30, .offset_y = -2, .file_name = "footer_gauge"});
        data.put_table(image_table, images);
    }
    // Ends the stage by hand while the tables are still loaded. Left to the members' own
    // destruction, it would go only after this body, when the tables are already unloaded.
    ~SampleActors() override {
        stage.reset();
        unload_game_data();
    }

    // Puts a unit on a cell of the shared stage. The unit number is what run, blur and toss later
    // take to name the actor, while the record number selects its presentation, so two units could
    // share a record but need numbers of their own.
    std::shared_ptr<actor_t> add(gameid::UNIT_ID unit, std::int32_t record, math::point_t cell, std::int32_t facing) {
        unit_actor_init_t init;
        init.unit = unit;
        init.record_id = record;
        init.cell_x = cell.x;
        init.cell_y = cell.y;
        init.direction = facing;
        init.shadow_strength = 0.6;
        return stage->add_actor(&init);
    }

    test::data_folder_t data;
    // Declared after the data folder, so it is built after it. The optional lets the destructor
    // end the stage early, and in_place builds it there without a move.
    std::optional<implement_t> stage{std::in_place, layer()};
};

TEST_F(SampleActors, StandOnAFloorOfTheCellar) {
    stratum::stratum_holder_t holder;
    // The one seed goes both to the layout and to the field loader, so that the field drawn
    // belongs to the floor whose rooms are read below.
    const stratum::floor_seed_t seed{5, 6, 7, 8};
    // The floor pointer is dereferenced next, so a failed build has to end the test here.
    ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
    stratum::stratum_t& floor = *holder.floor();
    ASSERT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));

    // The party leader, two cellar creatures and a companion, each on a cell of the room, facing one another.
    const auto room = floor.room_bounds(0);
    // The halves are whole cells: bounds of 3 and 8 give 5. The other units are placed relative to
    // this cell, up to two cells east and two rows back, so the room must reach that far.
    const math::point_t centre{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    const auto mira = add(1, 1, centre, 2);
    const auto rat = add(2, 101, {centre.x + 2, centre.y}, 6);
    const auto crab = add(3, 102, {centre.x + 2, centre.y - 2}, 8);
    const auto helper = add(4, 201, {centre.x - 1, centre.y - 1}, 2);
    for (const auto& actor : {mira, rat, crab, helper}) {
        ASSERT_TRUE(actor);
        // The letter's case matters: a found model reports 'M', as a later test expects of the
        // same rat.
        EXPECT_NE(actor->body_implementation().kind(), 'm') << "its model is found";
        ASSERT_TRUE(actor->body_implementation().current_pose_request());
        EXPECT_EQ(actor->body_implementation().current_pose_request()->name, "STAND");
    }
    EXPECT_EQ(mira->body_implementation().name(), u"PARTY\\MIRA");
    EXPECT_EQ(rat->body_implementation().name(), u"ENEMY\\RAT");
    EXPECT_EQ(helper->body_implementation().name(), u"UNIT\\CH101");
    EXPECT_EQ(helper->listed(), 0) << "the row is never listed";
    EXPECT_FLOAT_EQ(mira->width(), 5);
    EXPECT_FLOAT_EQ(mira->height(), 4.2f);

    const math::vec3_t look = grid_cell_world(math::point_t{centre.x + 1, centre.y - 1});
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 38);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    draw();
    keep_screenshot("stage_actors_on_floor");
    // Reading takes the text out of the log, so the check at the end of the test covers just what
    // the footers and conditions add.
    EXPECT_EQ(log.take(), "");

    // Footers under them, revealed: each follows its unit's ground point on screen, and shows its number.
    const auto reveal = std::make_shared<int>();
    footer_t::reveal(reveal);
    // The list is walked twice: here to give each unit its number, and after the frames to check
    // each unit's footer.
    const std::pair<std::shared_ptr<actor_t>, double> hit_points[] = {{mira, 36}, {rat, 7}, {crab, 12}, {helper, 20}};
    for (const auto& [actor, hp] : hit_points) {
        actor->marker().kind = 7;
        actor->footer_hp(hp, 40, 0);
    }
    // The rat is poisoned, and the crab poisoned and angry.
    rat->set_conditions({3}, {});
    crab->set_conditions({3}, {{8, 80, 1}});
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    draw();
    keep_screenshot("stage_actors_with_footers");
    EXPECT_DOUBLE_EQ(rat->conditions()->alpha, 1);
    // Each mark shows its picture: 32 texels square, centred on the node's place.
    const auto* angry = dynamic_cast<const angry_aura_t*>(crab->aura(8));
    ASSERT_TRUE(angry);
    for (const widget::image_box_t* image : {rat->conditions()->image().get(), angry->mark()->image().get()}) {
        EXPECT_EQ(image->rect(), (math::rectf_t{-16, -16, 16, 16})) << image->image_id();
    }
    // On one unit, the icon's scale is w / 128 and the mark's w × (80 / 80) / 96 of the same display scale.
    const float icon_scale = crab->conditions()->bone.m[0][0];
    EXPECT_GT(icon_scale, 0);
    // Dividing out the shared w: the icon's scale is w / 128, so w is the scale × 128, and the
    // mark's is w / 96. An icon scale of 0.75 thus expects a mark scale of 1.
    EXPECT_FLOAT_EQ(angry->mark()->bone.m[0][0], icon_scale * 128 / 96);
    for (const auto& [actor, hp] : hit_points) {
        const footer_t& footer = *actor->footer();
        EXPECT_DOUBLE_EQ(footer.alpha, 1) << "in view, as opaque as its body";
        const math::point_t at = footer.last_screen_position();
        // The bounds are those of the 960 by 540 window that the fixture asks for. They are
        // strict, so a point left at (0, 0) fails as well.
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, 960);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, 540);
        EXPECT_TRUE(footer.text_drawer()->widget);
    }
    // Screen y grows downwards, so a unit further back on the floor has the smaller value.
    EXPECT_LT(crab->footer()->last_screen_position().y, mira->footer()->last_screen_position().y)
        << "the crab stands two rows further back";
    EXPECT_EQ(log.take(), "");
}

TEST_F(SampleActors, TheOldCrabIsTheTideCrabGrown) {
    stratum::stratum_holder_t holder;
    const stratum::floor_seed_t seed{5, 6, 7, 8};
    ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
    stratum::stratum_t& floor = *holder.floor();
    ASSERT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));
    const auto room = floor.room_bounds(0);
    const math::point_t centre{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    const auto mira = add(1, 1, {centre.x - 2, centre.y + 1}, 1);
    const auto crab = add(2, 102, {centre.x + 2, centre.y + 1}, 6);
    const auto old_crab = add(3, 103, {centre.x, centre.y - 1}, 4);
    for (const auto& actor : {mira, crab, old_crab}) {
        ASSERT_TRUE(actor);
    }
    // Both records lead to one model name, so the larger size has to come from the record, which
    // the height checks below confirm.
    EXPECT_EQ(old_crab->body_implementation().name(), crab->body_implementation().name());
    EXPECT_FLOAT_EQ(old_crab->height(), 2.2F);
    // The exact height alone would also hold if the ordinary crab were just as tall.
    EXPECT_GT(old_crab->height(), crab->height());

    const math::vec3_t look = grid_cell_world(centre);
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 38);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    draw();
    keep_screenshot("stage_old_crab");
    EXPECT_EQ(log.take(), "");
}

TEST_F(SampleActors, RunWithAfterimagesAndHopOnTheFloor) {
    stratum::stratum_holder_t holder;
    const stratum::floor_seed_t seed{5, 6, 7, 8};
    ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
    stratum::stratum_t& floor = *holder.floor();
    ASSERT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));
    const auto room = floor.room_bounds(0);
    const math::point_t centre{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    // The pushes below name the actors by unit number and not by the order of adding: 2 is the
    // companion and 1 the leader.
    const auto helper = add(2, 201, {centre.x - 1, centre.y}, 2);
    const auto mira = add(1, 1, {centre.x + 2, centre.y - 1}, 6);
    ASSERT_TRUE(mira && helper);
    // The companion dashes two cells east leaving afterimages while the leader hops in place.
    auto dash = std::make_shared<int>();
    (void)stage->driver()->push(stage->run(2, {centre.x + 1, centre.y}, 0.3));
    (void)stage->driver()->push(stage->blur(2, dash));
    (void)stage->driver()->push(stage->toss(1, 4, 0.6, 1));
    const math::vec3_t look = grid_cell_world(math::point_t{centre.x + 1, centre.y});
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 30);
    for (int i = 0; i < 18; ++i) {
        frame();
    }
    draw();
    keep_screenshot("stage_actors_afterimages");
    for (int i = 0; i < 12; ++i) {
        frame();
    }
    draw();
    keep_screenshot("stage_actors_afterimages_later");
    EXPECT_GT(helper->position()->x, grid_cell_world(math::point_t{centre.x - 1, centre.y}).x);
    // Thirty frames in, the leader must still be in the air. A shorter hop or more frames above
    // would break this check.
    EXPECT_GT(mira->position()->y, 0);
    // Gives up the test's hold on the owner passed to blur, then runs on long enough for the hop
    // to land and the dash to arrive.
    dash.reset();
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    // No tolerance is given: the run has to finish on the goal cell's own position, not merely
    // near it after many small steps.
    EXPECT_EQ(*helper->position(), grid_cell_world(math::point_t{centre.x + 1, centre.y}));
    EXPECT_EQ(mira->position()->y, 0);
    EXPECT_EQ(log.take(), "");
}

TEST_F(SampleActors, AModelLeavesTranslucentAfterimagesWhereItRan) {
    stratum::stratum_holder_t holder;
    const stratum::floor_seed_t seed{5, 6, 7, 8};
    ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
    stratum::stratum_t& floor = *holder.floor();
    ASSERT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));
    const auto room = floor.room_bounds(0);
    const math::point_t centre{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    // The rat dashes two cells east; a third of the way, it leaves an afterimage behind.
    const auto rat = add(2, 101, {centre.x - 1, centre.y}, 2);
    ASSERT_TRUE(rat);
    // The later checks need a real model, because they cast the holder to a model holder and read
    // its matrix.
    ASSERT_EQ(rat->body_implementation().kind(), 'M');
    (void)stage->driver()->push(stage->run(2, {centre.x + 1, centre.y}, 0.3));
    const math::vec3_t look = grid_cell_world(math::point_t{centre.x, centre.y});
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 30);
    for (int i = 0; i < 6; ++i) {
        frame();
    }
    // Kept by value before the copy is made, as the rat's own position goes on changing with each
    // frame of the dash.
    const math::vec3_t left = rat->body_implementation().position;
    const auto copy = std::make_shared<puppet::puppet_t>(*rat->body());
    // Enters a single fadeout by hand instead of pushing blur, so that there is one copy, made at
    // a moment and place the test knows. The handle is kept until the pixels have been compared.
    auto image = stage->core().enter(std::make_shared<blur_t::fadeout_t>(copy));
    // Three frames are enough for the rat to draw clear of its copy, yet few enough that the
    // fading copy can still be seen in the pictures below.
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    // Without this gap, the checks on the copy would pass even if it were tied to the moving rat.
    ASSERT_GT(rat->body_implementation().position.x - left.x, 0.5f) << "the rat has run on";
    // The copy stays where the rat was, and so does the model that it draws.
    EXPECT_EQ(copy->implementation().position, left);
    const auto* model = dynamic_cast<const puppet::model_holder_t*>(copy->implementation().holder());
    ASSERT_TRUE(model);
    const math::matrix_t placed = model->model()->world_matrix();
    // The matrix keeps its translation in the fourth row, as Direct3D does with row vectors:
    // m[3][0] is x and m[3][2] is z.
    EXPECT_NEAR(placed.m[3][0], left.x, 1e-4);
    EXPECT_NEAR(placed.m[3][2], left.z, 1e-4);
    // It is drawn there as a veil that the floor shows through: with the floor gone, the pixel changes.
    draw();
    keep_screenshot("stage_actors_model_afterimage");
    // The first of three pictures: floor with copy, floor without it, and copy without the other
    // models. No frame runs between them, so the copy does not fade further and only visibility
    // differs.
    const gfx::image_t with_copy = screenshot();
    copy->implementation().holder()->show(false);
    draw();
    const gfx::image_t bare = screenshot();
    copy->implementation().holder()->show(true);
    std::vector<std::pair<CModel*, bool>> shown;
    for (const std::shared_ptr<CModel>& other : CModel::List()) {
        // The exchange sets the new flag and hands back the old one in one step. Just the copy's
        // model stays drawn, and the former flags wait in the list for the loop that restores
        // them.
        shown.emplace_back(other.get(), std::exchange(other->drawn, other.get() == model->model()));
    }
    draw();
    const gfx::image_t alone = screenshot();
    for (const auto& [other, drawn] : shown) {
        other->drawn = drawn;
    }
    const view_state_t& camera = D3D_App().kept;
    // With row vectors the view comes before the projection. The point is raised 0.15 above the
    // rat's place, to meet its body and not the ground beneath it.
    const math::vec3_t middle =
        math::project(left + math::vec3_t{0, 0.15f, 0}, camera.viewport, camera.view * camera.projection);
    const math::point_t pixel{math::to_int(middle.x), math::to_int(middle.y)};
    const gfx::color_t veiled = with_copy.at(pixel.x, pixel.y);
    // The three checks work together: a pixel unlike the bare floor rules out an invisible copy,
    // and one unlike the copy alone rules out an opaque one. The middle check makes sure that the
    // pixel really lies on the copy.
    EXPECT_NE(veiled, bare.at(pixel.x, pixel.y)) << "the copy is seen";
    EXPECT_NE(alone.at(pixel.x, pixel.y), bare.at(pixel.x, pixel.y)) << "the copy is seen alone";
    EXPECT_NE(veiled, alone.at(pixel.x, pixel.y)) << "the floor shows through the copy";
    image.reset();

    // Afterimages along a whole dash.
    auto dash = std::make_shared<int>();
    (void)stage->driver()->push(stage->run(2, {centre.x - 1, centre.y}, 0.3));
    (void)stage->driver()->push(stage->blur(2, dash));
    for (int i = 0; i < 12; ++i) {
        frame();
    }
    draw();
    keep_screenshot("stage_actors_model_afterimages");
    dash.reset();
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_EQ(log.take(), "");
}

TEST_F(SampleActors, AnAuraAndAStageLightOnTheFloor) {
    stratum::stratum_holder_t holder;
    const stratum::floor_seed_t seed{5, 6, 7, 8};
    ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
    stratum::stratum_t& floor = *holder.floor();
    ASSERT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));
    // Soft round puffs for the aura's particles.
    gfx::image_t puff({32, 32}, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Distance from the picture's centre, (15.5, 15.5), in units of 16. Pixel (15, 15)
            // gives about 0.044 and the corner (0, 0) about 1.37.
            const float d = std::hypot(x - 15.5f, y - 15.5f) / 16;
            // The corners lie beyond 1, and without the max their negative values would be
            // converted to an unsigned type, which is undefined. Pixel (15, 15) gets 243 and the
            // corner 0.
            const auto alpha = static_cast<std::uint32_t>(255 * std::max(0.0f, 1 - d));
            puff.at(x, y) = alpha << 24 | 0xffffff;
        }
    }
    write_picture("bmp/effect/ball_02.png", puff);
    write_picture("bmp/effect/smoke_00.png", puff);
    connect_aura_effects();
    // The red aura's figure: half the unit's width, 2 up.
    singlyinf_t red;
    red.id = 90;
    red.scale_factor = 0.5f;
    red.aura_height = 2;
    data.put_table(singly_table, {red});

    const auto room = floor.room_bounds(0);
    const math::point_t centre{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    const auto mira = add(1, 1, centre, 2);
    const auto rat = add(2, 101, {centre.x + 2, centre.y}, 6);
    const auto crab = add(3, 102, {centre.x + 2, centre.y - 2}, 8);
    ASSERT_TRUE(mira && rat && crab);
    // The rat smoulders in a red aura; a red point light stands over the crab while its owner lives.
    rat->set_conditions({}, {{5, 0.6f, 1}});
    const math::vec3_t over_crab = grid_cell_world(math::point_t{centre.x + 2, centre.y - 2});
    gfx::light_t glow;
    glow.type = D3DLIGHT_POINT;
    glow.diffuse = {1, 0.15f, 0.1f, 1};
    glow.ambient = {0.4f, 0, 0, 1};
    glow.position = {over_crab.x, 6, over_crab.z};
    glow.range = 30;
    // Direct3D divides a light's strength by attenuation0 + attenuation1 × d + attenuation2 × d²,
    // so a constant term of 0.5 doubles the light where the other terms are zero.
    glow.attenuation0 = 0.5f;
    // The light lasts as long as this pointer, so it is held in a variable until the pictures are
    // taken.
    const auto owner = std::make_shared<int>();
    (void)stage->driver()->push(stage->light(owner, glow, 0.25, 0.25));

    const math::vec3_t look = grid_cell_world(math::point_t{centre.x + 1, centre.y - 1});
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 38);
    // The effects are stepped by hand beside the stage, after the view of the same frame is
    // captured. Thirty steps of 1/60 s give the aura half a second to send out puffs.
    for (int i = 0; i < 30; ++i) {
        frame();
        CEffectView::Capture();
        CEffect::UpdateAll(1.0 / 60);
    }
    const std::int32_t slot = 0;
    EXPECT_EQ(world().scene().light_in_use[slot], 1u);
    EXPECT_EQ(world().scene().lights[slot].diffuse, glow.diffuse) << "faded in";
    draw();
    // Taken before the draw hook is connected. No frame or effect update runs until the second
    // picture, so the effects are the one thing that differs.
    const gfx::image_t without_effects = screenshot();
    // The world draws the effect groups at its passes, each under its pass's blending, as the game connects them.
    auto& passes = core::effect_passes();
    // The passes are a shared object reached by reference. Their value is copied here and put back
    // straight after one draw, so the lambda does not stay connected for other tests.
    const core::effect_passes_t kept_passes = passes;
    passes.draw_group = [](int group) { CEffect::DrawGroup(group, 0xffffffff); };
    passes.capture_view = CEffectView::Capture;
    draw();
    passes = kept_passes;
    keep_screenshot("stage_aura_and_light");
    // The red aura's puffs add light: no pixel of the stage grows darker in any channel, and a round glow brightens
    // the floor about the rat. Puffs drawn as opaque squares would paint over the floor's blue and green.
    const gfx::image_t with_effects = screenshot();
    // The loops index both pictures by the bounds of one, so the sizes have to agree first.
    ASSERT_EQ(with_effects.size(), without_effects.size());
    int darker = 0;
    int brighter = 0;
    for (int y = 0; y < with_effects.size().height; ++y) {
        for (int x = 0; x < with_effects.size().width; ++x) {
            const gfx::color_t before = without_effects.at(x, y);
            const gfx::color_t after = with_effects.at(x, y);
            int gain = 0;
            for (const int shift : {0, 8, 16}) {
                // Both channels become int before the subtraction, because an unsigned difference
                // would wrap round instead of going below zero.
                const int change =
                    static_cast<int>((after >> shift) & 0xff) - static_cast<int>((before >> shift) & 0xff);
                // A loss of 2 out of 255 is let through as rounding and a loss of 3 counts. The
                // count is by channel, so one pixel can add up to three.
                darker += change < -2 ? 1 : 0;
                gain = std::max(gain, change);
            }
            // A pixel counts once, by its largest rise: changes of 5, 10 and 40 give a gain of 40,
            // which is above 16.
            brighter += gain > 16 ? 1 : 0;
        }
    }
    EXPECT_EQ(darker, 0);
    // A small part of the 518,400 pixels in a 960 by 540 picture, but more than a few stray ones.
    EXPECT_GT(brighter, 2000) << "the aura glows";
    EXPECT_EQ(log.take(), "");
    // The effects and their hooks live outside the fixture, so the test clears them itself.
    CEffect::ClearAll();
    aura_effects() = {};
}

} // namespace
