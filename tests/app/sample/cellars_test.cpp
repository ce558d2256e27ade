// The lighthouse cellars played with the keys a player presses, checked by what the battle says of itself.
// FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "foundation/util/grid.h"
#include "interface/hud/caption.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

class Cellars : public cellars_fixture_t {
protected:
    Cellars() : cellars_fixture_t("cellars") {}

    [[nodiscard]] static math::vec3_t player_place() {
        const auto player = scene().player();
        return grid_cell_world(math::point_t{player->rect.left, player->rect.top});
    }
    [[nodiscard]] static float camera_distance_to_player() {
        const math::vec3_t camera = scene().scene().active.camera.position;
        const math::vec3_t player = player_place();
        return std::hypot(camera.x - player.x, camera.z - player.z);
    }
};

TEST_F(Cellars, TheFirstFloorOpensWithItsTitleThePartyAndTheEnemies) {
    go_down_to_title();
    game->frames(60);
    shot("title");
    // The floor's name stands in the caption band while the title is up.
    const Interface::caption_drawer_t* title = stage().cockpit().caption(0);
    ASSERT_TRUE(title);
    ASSERT_TRUE(title->line(0));
    EXPECT_EQ(os::to_utf8(title->line(0)->text().view()), "The Lighthouse Cellars");
    EXPECT_NE(title->state(), Interface::caption_drawer_t::hidden);

    // Every unit on the floor has its actor, and the enemies have the floor's level.
    game->frames(180);
    shot("floor");
    EXPECT_EQ(title->state(), Interface::caption_drawer_t::hidden);
    std::size_t enemies = 0;
    for (const auto& [id, object] : scene().units()) {
        EXPECT_TRUE(stage().stage().find_actor(id)) << id;
        if (const auto* enemy = dynamic_cast<const battle::unit::enemy_unit_t*>(object.get())) {
            ++enemies;
            EXPECT_EQ(enemy->level(), 1) << id;
        }
    }
    EXPECT_GE(enemies, 2U);
    EXPECT_LT(camera_distance_to_player(), 0.01F);

    // The camera goes along with Mira as she walks.
    const math::vec3_t before = player_place();
    game->hold("Right");
    game->frames(30);
    game->release("Right");
    game->frames(60);
    shot("walked");
    EXPECT_NE(player_place().x, before.x);
    EXPECT_LT(camera_distance_to_player(), 0.5F);
}

// Mira strikes a cellar rat that comes up beside her: a plain blow costs no MP and hurts the rat, and a rat that
// falls leaves the floor.
TEST_F(Cellars, MiraStrikesARatBesideHer) {
    go_down();
    // A rat comes up on the cell that Mira faces.
    ASSERT_EQ(mira()->dir, 4);
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const double rat_hp = rat->hp();
    const std::int32_t mp = battle::unit::player_mp_capped();

    game->key("Return");
    game->frames(150);
    shot("struck");
    EXPECT_LT(rat->hp(), rat_hp);
    EXPECT_EQ(battle::unit::player_mp_capped(), mp) << "the blow is no lantern flare";
    if (rat->hp() < 1) {
        EXPECT_FALSE(scene().units().contains(rat->id())) << "a fallen rat leaves the floor";
    }
}

// The wisp follows Mira down, and a rat comes up beside both. Mira turns away from it and swings at nothing: within a
// few turns the wisp sparks the rat on its own.
TEST_F(Cellars, TheWispSparksARatBesideItOnItsOwn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto wisp = find_race(40);
    ASSERT_TRUE(wisp) << "the wisp follows Mira";
    const math::point_t at = mira()->position();
    const auto apart = [](math::point_t a, math::point_t b) {
        return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    };
    std::shared_ptr<battle::unit::unit_t> rat;
    for (const math::point_t way :
         {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const math::point_t cell{at.x + way.x, at.y + way.y};
        if (!rat && cell != wisp->position() && apart(cell, wisp->position()) == 1) {
            clear_cell(cell);
            rat = add_unit_at(cellars_fixture_t::rat, cell);
        }
    }
    ASSERT_TRUE(rat) << "no room beside both";
    bool sparked = false;
    for (int turn = 0; turn < 4 && !sparked; ++turn) {
        rat->set_hp(rat->max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        const std::int32_t toward = facing_toward(rat->position());
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        command("Return");
        sparked = rat->hp() < rat->max_hp();
    }
    shot("wisp_sparked");
    EXPECT_TRUE(sparked) << "the wisp never struck the rat\n" << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Spark"));
}

} // namespace
} // namespace test
