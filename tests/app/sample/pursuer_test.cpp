// Pip's bell in Mira's pack: a cellar floor left in the middle and loaded again brings Pip, the lantern fox, who
// stands beside Mira as her double. Pip hands the bell over on the hill, before the cellars. FOLGRIN_SHOTS keeps a
// picture of the floor before the save and after the load.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/locale/localize_info.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "store/save/slots.h"
#include "store/state/tables.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// Carried, it makes Mira's double come along on a floor she comes back to.
constexpr std::int32_t fox_bell = 0x05000001;
/// Mira's race, and the race of the double that follows her.
constexpr std::int32_t mira_race = 10;
constexpr std::int32_t pip_race = 20;
/// How far a double stands from the actor that carries it, in world units.
constexpr float double_distance = 3.75f;

class Pursuer : public cellars_fixture_t, public testing::WithParamInterface<bool> {
protected:
    Pursuer() : cellars_fixture_t(GetParam() ? "pursuer_ja" : "pursuer_en") {}

    /// From the hill, where the story hands out the bell, through the workshop at the top of the cellar steps, which
    /// Mira leaves by its last row, down to the first floor's turn. The pages are turned as a player turns them.
    void walk_from_the_hill() {
        write_script("start", "local labels = script('start')\nfunction labels.top()\n exec('story', 'hill')\nend\n");
        start();
        const auto read_until = [&](const std::function<bool()>& goal) {
            ASSERT_TRUE(turn_pages_until(*game, goal, 6000, long_frame)) << "stuck in " << top_scene() << "\n"
                                                                         << log.take();
        };
        ASSERT_NO_FATAL_FAILURE(read_until([&] { return top_scene() == "Camp"; }));
        shot("workshop");
        game->frames(30);
        game->key("Up");
        game->frames(10);
        game->key("Return");
        ASSERT_NO_FATAL_FAILURE(read_until([] { return battle::current_battle() != nullptr; }));
        game->frames(240);
        wait_for_turn();
    }

    [[nodiscard]] static bool carried(std::int32_t id) {
        const auto& records = data::item_list(data::item_container_t::items).records;
        return std::ranges::any_of(records, [id](const data::item_record_t& item) { return item.id == id; });
    }

    /// The distance on the ground between the places where two actors are drawn.
    static float ground_distance(const Interface::actor_t& a, const Interface::actor_t& b) {
        const math::vec3_t& p = *a.draw_position();
        const math::vec3_t& q = *b.draw_position();
        return std::hypot(p.x - q.x, p.z - q.z);
    }
};

TEST_P(Pursuer, PipsBellBringsHerToALoadedFloorBesideMira) {
    if (GetParam()) {
        INTERNATIONAL::store_language(0x411);
    }
    go_down();
    game->lua("_DAT_MakeItem(" + std::to_string(fox_bell) + ", 1, 0, 16); DAT_AddItem()");
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";
    EXPECT_EQ(scene().bogey(), nullptr) << "the bell brings nobody onto a floor that starts afresh";
    shot("left");

    come_back_to_saved_floor();
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_THAT(log.take(), Not(HasSubstr("Script Loading Error")));
    ASSERT_EQ(mira()->record()->id, mira_race);
    const std::shared_ptr<battle::unit::bogey_unit_t> pip = scene().bogey();
    ASSERT_NE(pip, nullptr) << "the loaded floor brings Mira's double";
    EXPECT_EQ(pip->record()->id, pip_race);
    EXPECT_TRUE(scene().units().contains(pip->id())) << "she is a unit of the floor, saved with the others";

    const std::shared_ptr<Interface::actor_t> pip_actor = stage().stage().find_actor(pip->id());
    const std::shared_ptr<Interface::actor_t> mira_actor = stage().stage().find_actor(mira()->id());
    ASSERT_TRUE(pip_actor && mira_actor) << "both stand on the stage";
    const Interface::bogey_link_t link = Interface::latest_bogey_link();
    EXPECT_EQ(link.carried, pip->id());
    EXPECT_EQ(link.carrier, mira()->id()) << "Mira leads, and Pip follows as her double";
    EXPECT_NEAR(ground_distance(*pip_actor, *mira_actor), double_distance, 0.05f) << "beside and behind Mira";
    shot("back");

    // Pip keeps her place beside Mira as Mira walks on.
    const math::point_t from = mira()->position();
    clear_cell(south_of_mira());
    step_south();
    wait_for_turn();
    ASSERT_NE(mira()->position(), from) << "Mira walked on";
    EXPECT_NEAR(ground_distance(*pip_actor, *mira_actor), double_distance, 0.05f);
    shot("walked");

    // That turn saved the floor with Pip on it. Loaded once more, she comes back once, still as Mira's double.
    come_back_to_saved_floor();
    ASSERT_NO_FATAL_FAILURE();
    std::vector<gameid::UNIT_ID> pips;
    for (const auto& [id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit != nullptr && unit->record() != nullptr && unit->record()->id == pip_race) {
            pips.push_back(id);
        }
    }
    ASSERT_NE(scene().bogey(), nullptr);
    EXPECT_THAT(pips, testing::ElementsAre(scene().bogey()->id())) << "one Pip, and no companion in her place";
    EXPECT_EQ(Interface::latest_bogey_link().carrier, mira()->id());
}

TEST_P(Pursuer, TheBellFromTheHillBringsPipToAFloorTakenUpAgain) {
    if (GetParam()) {
        INTERNATIONAL::store_language(0x411);
    }
    ASSERT_NO_FATAL_FAILURE(walk_from_the_hill());
    EXPECT_TRUE(carried(fox_bell)) << "Pip handed Mira the bell on the hill";
    EXPECT_EQ(scene().bogey(), nullptr) << "Pip stays above ground while the floor is new";
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";

    come_back_to_saved_floor();
    ASSERT_NO_FATAL_FAILURE();
    const std::shared_ptr<battle::unit::bogey_unit_t> pip = scene().bogey();
    ASSERT_NE(pip, nullptr) << "the floor taken up again brings Pip";
    EXPECT_EQ(pip->record()->id, pip_race);
    EXPECT_EQ(Interface::latest_bogey_link().carrier, mira()->id());
    shot("from_the_hill");
    EXPECT_THAT(log.take(), Not(HasSubstr("rror")));
}

INSTANTIATE_TEST_SUITE_P(Languages, Pursuer, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

} // namespace
} // namespace test
