// Pictures of the battle's stage played through its facade, for a person to look at: with FOLGRIN_SHOTS set they
// are kept. The sample game's sources are built as the content builder builds them.

#include "content/game_folder.h"
#include "content/sources/sources.h"
#include "core/driver/container.h"
#include "core/world/has_3d.h"
#include "data/game_data.h"
#include "data/support/data_folder.h"
#include "data/tables/image.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/view.h"
#include "foundation/util/grid.h"
#include "interface/actor/hugs.h"
#include "interface/actor/warp_executor.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"
#include "puppet/catalogue.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"
#include "stratum/field_pieces.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

using namespace velmora;
using namespace velmora::Interface;

class StagePictures : public test::puppet_stage_t {
protected:
    StagePictures() : puppet_stage_t({1280, 720}) {
        const auto sources = content::read_source_folder(os::from_native_path(SAMPLE_SOURCE_FOLDER));
        for (const content::archive_file_t& built : content::build_sources(sources)) {
            std::string path = os::to_utf8(built.path);
            std::ranges::replace(path, '\\', '/');
            test::write_file(test::game_folder() / path, built.bytes);
        }
        puppet::reset_catalogue();
        unload_game_data();
        // The sample's images, with a footer's frame and gauge and an exclamation mark of the test's own.
        std::vector<imageinf_t> images;
        for (std::int32_t id = 0; id < 4000; ++id) {
            if (const imageinf_t* image = find_imageinf(id)) {
                images.push_back(*image);
            }
        }
        unload_game_data();
        gfx::image_t frame_picture({64, 8}, 0xff202020);
        frame_picture.fill({2, 2, 62, 6}, 0xff601010);
        write_picture("bmp/footer_frame.png", frame_picture);
        write_picture("bmp/footer_gauge.png", gfx::image_t({60, 4}, 0xff40d040));
        gfx::image_t mark({16, 48}, 0x00000000);
        mark.fill({5, 0, 11, 32}, 0xfff0d020);
        mark.fill({5, 38, 11, 46}, 0xfff0d020);
        write_picture("bmp/exclamation.png", mark);
        images.push_back({.id = 1214, .offset_x = -32, .offset_y = -4, .file_name = "footer_frame"});
        images.push_back({.id = 1224, .offset_x = -30, .offset_y = -2, .file_name = "footer_gauge"});
        images.push_back({.id = 1011, .file_name = "exclamation"});
        data.put_table(image_table, images);
    }
    ~StagePictures() override {
        facade.reset();
        warp_hooks() = {};
        unload_game_data();
    }

    std::shared_ptr<actor_t> add(gameid::UNIT_ID unit, std::int32_t record, math::point_t cell, std::int32_t facing,
                                 std::int32_t kind) {
        auto init = std::make_shared<unit_actor_init_t>();
        init->unit = unit;
        init->record_id = record;
        init->cell_x = cell.x;
        init->cell_y = cell.y;
        init->direction = facing;
        init->kind = kind;
        init->shadow_strength = 0.6;
        facade->driver()->push(facade->add_actor(init));
        return facade->stage().find_actor(unit);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }

    /// Lays out the first cellar floor under a new facade; `centre` is the middle of its first room.
    void open_floor(math::point_t& centre) {
        const stratum::floor_seed_t seed{5, 6, 7, 8};
        ASSERT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
        stratum::stratum_t& floor = *holder.floor();
        ASSERT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));
        stage_facade_sources_t sources;
        sources.floor = [f = &floor] { return f; };
        facade.emplace(layer().core, world(), std::move(sources));
        const auto room = floor.room_bounds(0);
        centre = {(room.left + room.right) / 2, (room.top + room.bottom) / 2};
    }

    test::data_folder_t data;
    stratum::stratum_holder_t holder;
    std::optional<stage_facade_t> facade;
};

TEST_F(StagePictures, ActorsWalkWarpAndDieUnderTheHud) {
    math::point_t centre;
    ASSERT_NO_FATAL_FAILURE(open_floor(centre));
    const auto mira = add(1, 1, centre, 2, 1);
    const auto rat = add(2, 101, {centre.x + 2, centre.y}, 6, 4);
    const auto crab = add(3, 102, {centre.x + 2, centre.y - 2}, 8, 4);
    const auto helper = add(4, 201, {centre.x - 1, centre.y - 1}, 2, 3);
    for (const auto& actor : {mira, rat, crab, helper}) {
        ASSERT_TRUE(actor);
    }
    for (const gameid::UNIT_ID unit : {1, 2, 3, 4}) {
        facade->driver()->push(facade->footer_hp(unit, 30, 40, 0));
    }

    // The HUD of the party: gauges, a log and an alert.
    cockpit_t& hud = facade->cockpit();
    hud.make_drawers(1, 3, {38, 2, 80}, {50, 4, 100}, 2);
    hud.show_radar(2);
    const std::shared_ptr<driver::container_t> back = facade->driver();
    back->push(facade->push_log(1, u"Mira attacks the rat."));
    back->push(facade->push_log(2, u"The rat takes 12 damage."));
    back->push(facade->update_player_hp(21, 50, false));
    back->push(facade->show_alert(true));
    back->push(facade->pop_exclamation({centre.x + 2, centre.y - 2}));

    // Mira and the companion walk a cell together, the rat falls and the crab blinks away.
    back->push(facade->run(1, {centre.x + 1, centre.y}, 0.5));
    back->push(facade->run(4, {centre.x, centre.y - 1}, 0.5));
    back->push(facade->motion(2, "DAMAGE", false, nullptr, 0, 0));
    back->push(facade->dead(2, false));
    warp_hooks().read = [&](const warp_t&) -> std::optional<warp_reading_t> {
        return warp_reading_t{3, {{centre.x + 2, centre.y - 2}, 8, {centre.x - 1, centre.y + 1}, 2, true}};
    };
    auto hold = std::make_shared<int>(0);
    auto warp = std::make_shared<warp_t>();
    warp->source = 3;
    back->push(facade->warp(3, warp, hold));

    const math::vec3_t look = grid_cell_world(math::point_t{centre.x + 1, centre.y});
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 48);
    frames(9);
    draw();
    keep_screenshot("stage_facade_walk_warp_death");
    EXPECT_NE(facade->stage().find_actor(2), nullptr) << "the rat is still fading";

    frames(30);
    draw();
    keep_screenshot("stage_facade_after");
    EXPECT_EQ(facade->stage().find_actor(2), nullptr);
    EXPECT_EQ(*mira->position(), grid_cell_world(math::point_t{centre.x + 1, centre.y}));
    hold.reset();
    frames(2);

    // The companion clings to Mira, and Mira shows an aura.
    connect_hugs();
    back->push(facade->begin_hug(4, 1, true));
    back->push(facade->change_aura(1, {1, 1, 1}, true));
    frames(20);
    draw();
    keep_screenshot("stage_facade_hug_aura");
    EXPECT_TRUE(helper->is_clinging());
    back->push(facade->end_hug(4));
    frames(30);
    EXPECT_FALSE(helper->is_clinging());
    actor_hooks() = {};
}

TEST_F(StagePictures, ASeeThroughCrabBlinksBackAndTheRatRidesWithMira) {
    math::point_t centre;
    ASSERT_NO_FATAL_FAILURE(open_floor(centre));
    const auto mira = add(1, 1, centre, 2, 1);
    const auto rat = add(2, 101, {centre.x + 3, centre.y + 1}, 6, 4);
    auto init = std::make_shared<unit_actor_init_t>();
    init->unit = 3;
    init->record_id = 102;
    init->cell_x = centre.x + 2;
    init->cell_y = centre.y - 1;
    init->direction = 6;
    init->kind = 4;
    init->shadow_strength = 0.6;
    init->alpha = 0.5F;
    const std::shared_ptr<driver::container_t> back = facade->driver();
    back->push(facade->add_actor(init));
    const auto crab = facade->stage().find_actor(3);
    for (const auto& actor : {mira, rat, crab}) {
        ASSERT_TRUE(actor);
    }

    // Mira carries the rat: it stands beside and behind her and turns with her.
    back->push(facade->link_actors({1, 2}));
    ASSERT_TRUE(rat->bogey());

    // The half-seen crab blinks beside Mira and, once its hold ends, back home: the copy it leaves by Mira's side is
    // as faint as the crab.
    warp_hooks().read = [&](const warp_t&) -> std::optional<warp_reading_t> {
        return warp_reading_t{3, {{centre.x + 2, centre.y - 1}, 6, {centre.x - 1, centre.y + 1}, 2, true}};
    };
    auto hold = std::make_shared<int>(0);
    auto warp = std::make_shared<warp_t>();
    warp->source = 3;
    back->push(facade->warp(3, warp, hold));

    const math::vec3_t look = grid_cell_world(centre);
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 44);
    frames(30);
    draw();
    keep_screenshot("stage_facade_linked_and_warped");
    hold.reset();
    frames(3);
    draw();
    keep_screenshot("stage_facade_blinking_back");
    EXPECT_EQ(*crab->position(), grid_cell_world(math::point_t{centre.x + 2, centre.y - 1}));
}

/// How many pixels of a column band the effects brightened, by more than a faint change in some channel.
int brightened(const gfx::image_t& before, const gfx::image_t& after, int left, int right) {
    int count = 0;
    for (int y = 0; y < before.size().height; ++y) {
        for (int x = std::max(left, 0); x < std::min(right, before.size().width); ++x) {
            for (const int shift : {0, 8, 16}) {
                const int change = static_cast<int>((after.at(x, y) >> shift) & 0xff) -
                                   static_cast<int>((before.at(x, y) >> shift) & 0xff);
                if (change > 16) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

TEST_F(StagePictures, AHealingLightRidesOnMiraAsSheRuns) {
    math::point_t centre;
    ASSERT_NO_FATAL_FAILURE(open_floor(centre));
    const math::point_t from{holder.floor()->room_bounds(0).left + 1, centre.y};
    const math::point_t to{from.x + 3, from.y};
    const auto mira = add(1, 1, from, 2, 1);
    ASSERT_TRUE(mira);
    frames(1);
    // The world moves and draws the effects as the game connects it.
    auto& passes = core::effect_passes();
    const core::effect_passes_t kept_passes = passes;
    passes.update = [](double seconds, std::optional<std::int32_t>) { CEffect::UpdateAll(seconds); };
    passes.draw_group = [](int group) { CEffect::DrawGroup(group, 0xffffffff); };
    passes.capture_view = CEffectView::Capture;

    // The healing light, started on Mira and carried along by the point that her body gives effects, as an
    // action's effect that rides on its user is.
    const math::vec3_t start = mira->body_implementation().locator_position(0);
    EffectParam param;
    param.number = 348;
    param.position = start;
    held_effect_t light = CreateEffect(param);
    ASSERT_TRUE(light);
    const CEffect::handle_t riding = light->Handle();
    facade->stage().stage_effects().keep(std::move(light));
    facade->stage().ride_effect(riding, start, mira->body_implementation().make_locater(0));
    facade->driver()->push(facade->run(1, to, 0.2));

    const math::vec3_t look = grid_cell_world(math::point_t{from.x + 2, from.y});
    world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 40);
    frames(40);
    ASSERT_TRUE(riding) << "the light outlasts the run";
    EXPECT_EQ(*mira->position(), grid_cell_world(to));
    draw();
    keep_screenshot("stage_ride");
    const gfx::image_t lit = screenshot();
    passes.draw_group = nullptr;
    draw();
    const gfx::image_t unlit = screenshot();
    passes = kept_passes;

    // The light's newest motes stand about Mira where she has run to, three cells from where it started; those it
    // left on the way stay where they were made. Left at its start, none would come near her.
    math::vec2_t there;
    math::vec2_t here;
    ASSERT_TRUE(facade->project(grid_cell_world(from), there));
    ASSERT_TRUE(facade->project(grid_cell_world(to), here));
    const int band = static_cast<int>(std::abs(here.x - there.x) / 4);
    EXPECT_GT(brightened(unlit, lit, static_cast<int>(here.x) - band, static_cast<int>(here.x) + band), 2000);
    CEffect::ClearAll();
}

} // namespace
