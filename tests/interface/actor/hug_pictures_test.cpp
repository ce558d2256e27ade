// Hugs and carried units of the sample game on a floor of the cellar, pictured for a person to look at.

#include "content/sources/sources.h"
#include "core/world/has_3d.h"
#include "data/game_data.h"
#include "data/support/data_folder.h"
#include "foundation/util/grid.h"
#include "interface/actor/hugs.h"
#include "interface/implement.h"
#include "interface/support/sample_sources.h"
#include "platform/os/code_page.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"
#include "stratum/field_pieces.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// Stages a rat's leap onto the party leader in a cellar room and saves two screenshots, one in
// mid-leap and one while it clings. The fixture writes the source files listed here and owns the
// floor and the stage. The test enters the cellar first, because the cell it gets back places both
// actors, and then runs frames up to each picture.
constexpr const char* sources[] = {
    "data/btPuppet.kdl.json", "data/btActor.table.json",  "data/btRoom.table.json", "data/btField.table.json",
    "mesh/party/mira.x",      "mesh/enemy/rat.x",         "mesh/party/mira.svg",    "mesh/enemy/rat.svg",
    "bmp/shadow.svg",         "mesh/map/D/N.meshes.json", "mesh/map/D/N_env.txt",   "mesh/map/D/cobble.svg",
    "mesh/map/D/slab.svg",    "mesh/map/D/stone.svg",     "shader/ShadowMap.fx",    "shader/NormalMap.fx"};

class HugPictures : public test::puppet_stage_t {
protected:
    HugPictures() : puppet_stage_t({960, 540}) {
        test::write_sample_sources(SAMPLE_SOURCE_FOLDER, sources);
        // The catalogue and the game data outlive a single test, so both are dropped here and
        // nothing loaded earlier stands in for the files just written.
        puppet::reset_catalogue();
        unload_game_data();
        connect_actor_poses();
    }
    ~HugPictures() override {
        // Members would otherwise go only after this body, so the stage is ended by hand while the
        // hooks and the game data are still there.
        stage.reset();
        actor_hooks() = {};
        unload_game_data();
    }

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

    /// A room of the cellar, with the camera on the cell beside its centre.
    math::point_t enter_cellar() {
        const stratum::floor_seed_t seed{5, 6, 7, 8};
        EXPECT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
        stratum::stratum_t& floor = *holder.floor();
        EXPECT_TRUE(world().load_field(stratum::field_loader(floor, seed, 0, u"D\\N")));
        const auto room = floor.room_bounds(0);
        const math::point_t centre{(room.left + room.right) / 2, (room.top + room.bottom) / 2};
        // The rat will stand two cells along x from the leader, so the cell between them keeps
        // both in view.
        const math::vec3_t look = grid_cell_world(math::point_t{centre.x + 1, centre.y});
        world().set_camera({look.x, 1.5f, look.z}, 0.3f, 0.6f, 30);
        return centre;
    }

    stratum::stratum_holder_t holder;
    test::data_folder_t data;
    // Built before the constructor's body runs; the optional lets the destructor end it early.
    std::optional<implement_t> stage{std::in_place, layer()};
};

TEST_F(HugPictures, ACellarRatLeapsOntoTheLeaderAndClings) {
    const math::point_t centre = enter_cellar();
    // Directions 2 and 6 point along +x and -x, so the two face each other.
    const auto mira = add(1, 1, centre, 2);
    const auto rat = add(2, 101, {centre.x + 2, centre.y}, 6);
    ASSERT_TRUE(mira && rat);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    hug(*rat, *mira, false);
    // 9 frames of 1/60 s are half of the 0.3 s leap: the rat is at the top of its arc.
    for (int i = 0; i < 9; ++i) {
        frame();
    }
    draw();
    keep_screenshot("hug_leaping_on");
    const float ground = grid_cell_world(centre).y;
    // Half way, the arc adds 3 units to the straight line between floor and host, so 2.5 leaves
    // some slack.
    EXPECT_GT(rat->body_implementation().position.y, ground + 2.5f);
    // With the 9 before, 29 frames make about 0.48 s, well past the leap's 0.3 s.
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    draw();
    keep_screenshot("hug_clinging");
    EXPECT_EQ(hug_of(*rat)->state(), hug_t::attached);
    EXPECT_EQ(log.take(), "");
}

} // namespace
