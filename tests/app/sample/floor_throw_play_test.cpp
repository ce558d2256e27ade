// Throwing on the cellars' first floor, played with the keys a player presses: Mira throws lamp oil from her bag at
// the rat ahead of her. FOLGRIN_SHOTS keeps a picture of the oil in flight and of the log after.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ContainsRegex;
using testing::HasSubstr;

constexpr std::int32_t lamp_oil = 0x02000002;

float horizontal_distance(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class FloorThrowPlay : public cellars_fixture_t {
protected:
    FloorThrowPlay() : cellars_fixture_t("floor_throw") {}

    static std::int32_t carried(std::int32_t id) {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            if (record.id == id) {
                count += std::max<std::int32_t>(record.stack, 1);
            }
        }
        return count;
    }

    /// Opens the floor's menu, the bag, the lamp oil's row and the way to throw it, and chooses it.
    void throw_the_oil(std::int32_t way = camp::belongings_command::throw_first) {
        press("Escape", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
        game->frames(5);
        press("Return", 30);
        ASSERT_TRUE(point_at_item(lamp_oil)) << log.take();
        game->frames(5);
        press("Return", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
        ASSERT_TRUE(point_at_command(way)) << way << " is offered\n" << log.take();
        game->frames(5);
        game->key("Return");
    }
};

// The oil flies at the rat two cells ahead and bursts on it: the log tells the throw, the rat is burnt and the oil
// has left the bag without landing on the floor.
TEST_F(FloorThrowPlay, LampOilThrownFromTheBagHitsTheRatAhead) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const auto rat = rat_ahead(2);
    ASSERT_TRUE(rat) << log.take();
    const double rat_hp = rat->hp();
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_EQ(carried(lamp_oil), 1);

    ASSERT_NO_FATAL_FAILURE(throw_the_oil());
    game->frames(12);
    shot("oil_in_flight");
    wait_for_turn();
    shot("oil_thrown");

    EXPECT_FALSE(camp::current_camp()) << "the throw closes the menus";
    EXPECT_EQ(carried(lamp_oil), 0) << "the oil has left the bag";
    const std::string lines = log_text();
    EXPECT_THAT(lines, ContainsRegex("Mira.* throws .*Lamp Oil")) << lines;
    EXPECT_THAT(lines, HasSubstr("Cellar Rat[] takes 12 damage.")) << "the thrown flask's fire\n" << lines;
    EXPECT_LT(rat->hp(), rat_hp) << "the oil struck the rat\n" << lines;
    for (const auto& entry : scene().floor_objects()) {
        const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
        EXPECT_FALSE(item && item->item.id == lamp_oil) << "an oil that struck does not lie on the floor";
    }
}

// The flask flies from Mira to the rat two cells ahead while she plays her throwing pose: two cells are one cell
// beyond the first, so the flight takes that cell to the power two thirds times the throw's speed of 0.12, and 0.17
// more: 0.29 s. Leaving out the tenth of a cell nearest each end, about nine tenths of that is spent between them.
TEST_F(FloorThrowPlay, TheThrownOilFliesToTheRatInTheTimeItsDistanceGives) {
    constexpr double flight = 0.12 + 0.17;
    constexpr float margin = 0.5f;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const auto rat = rat_ahead(2);
    ASSERT_TRUE(rat) << log.take();
    game->frames(10);
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");
    Interface::implement_t& stage_actors = stage().stage();
    const std::shared_ptr<Interface::actor_t> mira_actor = stage_actors.find_actor(mira()->id());
    const std::shared_ptr<Interface::actor_t> rat_actor = stage_actors.find_actor(rat->id());
    ASSERT_TRUE(mira_actor && rat_actor);
    const math::vec3_t from = *mira_actor->position();
    const math::vec3_t to = *rat_actor->position();
    const float span = horizontal_distance(from, to);
    std::set<gameid::UNIT_ID> before;
    for (const auto& [id, actor] : stage_actors.actors()) {
        before.insert(id);
    }

    ASSERT_NO_FATAL_FAILURE(throw_the_oil());
    int between = 0;
    bool pose = false;
    for (int frame = 0; frame < 300; ++frame) {
        game->frames();
        for (const auto& [id, actor] : stage_actors.actors()) {
            if (before.contains(id) || actor->position() == nullptr) {
                continue;
            }
            const float out = horizontal_distance(*actor->position(), from);
            const float left = horizontal_distance(*actor->position(), to);
            if (out > margin && left > margin && out + left < span + margin) {
                ++between;
                const puppet::player_t* player =
                    mira_actor->body() ? mira_actor->body_implementation().current_player() : nullptr;
                pose = pose || (player != nullptr && player->name == "ATTACK0");
                if (between == 8) {
                    shot("oil_on_its_way");
                }
            }
        }
    }
    EXPECT_NEAR(between / 60.0, flight * (span - 2 * margin) / span, 3 / 60.0)
        << "frames with the flask between Mira and the rat\n"
        << log_text();
    EXPECT_TRUE(pose) << "Mira throws with her throwing pose";
    EXPECT_LT(rat->hp(), rat->max_hp()) << log_text();
}

// Tossed or rolled with nobody ahead, the oil comes down whole on the floor in the line that Mira faces, and can be
// picked up again from there. The log tells each way by its own word.
TEST_F(FloorThrowPlay, LampOilWithNobodyAheadLandsOnTheFloorAhead) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const math::point_t here = mira()->position();
    for (int ahead = 1; ahead <= 8; ++ahead) {
        clear_cell({here.x, here.y + ahead});
    }
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 2, 0, 0); DAT_AddItem()");
    ASSERT_EQ(carried(lamp_oil), 2);

    const std::pair<std::int32_t, std::string_view> ways[] = {{camp::belongings_command::throw_second, "tosses"},
                                                              {camp::belongings_command::throw_third, "rolls"}};
    for (const auto& [way, word] : ways) {
        const std::int32_t before = carried(lamp_oil);
        ASSERT_NO_FATAL_FAILURE(throw_the_oil(way));
        wait_for_turn();
        EXPECT_EQ(carried(lamp_oil), before - 1) << way << ": one flask of the stack leaves the bag";
        EXPECT_THAT(log_text(), ContainsRegex("Mira.* " + std::string(word) + " .*Lamp Oil")) << log_text();
    }
    EXPECT_THAT(log_text(), testing::Not(HasSubstr(" throws "))) << "neither way is told as a throw";
    shot("oil_landed");
    std::vector<math::point_t> lying;
    for (const auto& entry : scene().floor_objects()) {
        const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
        if (item && item->item.id == lamp_oil) {
            lying.push_back(item->position());
        }
    }
    ASSERT_EQ(lying.size(), 2U) << "both flasks lie on the floor\n" << log_text();
    for (const math::point_t at : lying) {
        EXPECT_EQ(at.x, here.x) << "in the line ahead of her";
        EXPECT_GT(at.y, here.y);
        EXPECT_LE(at.y, here.y + 8) << "no further than a throw carries";
    }
}

} // namespace
} // namespace test
