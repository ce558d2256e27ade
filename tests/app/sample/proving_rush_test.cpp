// Mira's rush on the proving ground's first floor: she dashes down the line ahead up to the rat in her way, and the
// stage walks her there over the act, a cell in half a second, rather than setting her down at the end at once.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The world's size of a cell.
constexpr float cell_size = 5;
/// Mira's rush: a dash of up to three cells that the stage plays, with a walking part at the start of its motion.
constexpr gameid::SKILL_ID rush = 0x100006C0;

class ProvingRush : public cellars_fixture_t {
protected:
    ProvingRush() : cellars_fixture_t("proving_rush", ground_t::proving) {}
};

// The rush stops on the cell before the rat two cells ahead. Her walking part starts with the act and lasts until its
// first moment, which the walk puts off by half a second: on the frames between, she stands part of the way there,
// nearer each frame, and she ends on her new cell.
TEST_F(ProvingRush, TheStageWalksMiraToWhereHerRushEnds) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t start = mira()->position();
    clear_cell({start.x, start.y + 1});
    const auto rat = rat_ahead(2);
    ASSERT_TRUE(rat);

    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
    ASSERT_TRUE(actor);
    const math::vec3_t home = *actor->position();
    const info::skillinf_t* record = info::skillinf_lookup(rush);
    ASSERT_TRUE(record != nullptr && record->id == rush);
    scene().push_handover({.skill = record, .key = 0});
    std::vector<float> way;
    bool began = false;
    for (int frame = 0; frame < 600 && (!began || !turn_ready()); ++frame) {
        game->frames();
        began = began || !turn_ready();
        const math::vec3_t at = *actor->position();
        way.push_back(std::hypot(at.x - home.x, at.z - home.z));
        if (way.back() > 0 && way.back() < cell_size / 2 && way.size() > 1 && way[way.size() - 2] == 0) {
            shot("setting_out");
        }
    }
    ASSERT_TRUE(began) << "Mira rushes";
    EXPECT_EQ(mira()->position().y, start.y + 1) << "she stops before the rat\n" << log_text();
    ASSERT_FALSE(way.empty());
    EXPECT_NEAR(way.back(), cell_size, 0.01f) << "her body ends on her new cell";
    const auto on_the_way =
        std::count_if(way.begin(), way.end(), [](float d) { return d > 0.05f && d < cell_size - 0.05f; });
    EXPECT_GE(on_the_way, 20) << "about half a second of frames between her two cells";
    EXPECT_TRUE(std::is_sorted(way.begin(), way.end())) << "she walks on, never back";
}

} // namespace
} // namespace test
