// Throwing on the cellars' first floor, played with the keys a player presses: Mira throws lamp oil from her bag at
// the rat ahead of her, and down lines where it flies on to the line's end or a wall. FOLGRIN_SHOTS keeps a picture
// of the oil in flight, of the log after and of each landing.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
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

    /// Where the lamp oil lies on the floor, if it does.
    static std::optional<math::point_t> oil_lying() {
        std::optional<math::point_t> at;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            at = item && item->item.id == lamp_oil ? item->position() : at;
        }
        return at;
    }

    /// Clears the floor of foes and companions and carries Mira, facing down, to a cell with `open` cells below it
    /// that a rat could stand on and a wall right after them. False when the floor has no such column.
    bool stand_above_walled_line(std::int32_t open) {
        clear_enemies();
        clear_companions();
        const auto fits = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        const auto& floor = *scene().floor();
        for (std::int32_t y = 0; y + open + 1 < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                bool line = floor.cell({x, y + open + 1}).is_wall();
                for (std::int32_t below = 0; line && below <= open; ++below) {
                    line = fits({x, y + below});
                }
                if (line) {
                    carry_mira_to(*game, {x, y}, 4);
                    return true;
                }
            }
        }
        return false;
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

// Tossed or rolled with nobody ahead, the oil comes down whole on the floor down the line that Mira faces, and can
// be picked up again from there: the first flask at the line's far end, the second, which finds that cell taken,
// beside it. The log tells each way by its own word.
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
        EXPECT_LE(std::abs(at.x - here.x), 1) << "in or beside the line ahead of her, at " << at.x << ", " << at.y;
        EXPECT_GT(at.y, here.y);
        EXPECT_LE(at.y, here.y + 8) << "no further than a throw carries";
    }
    EXPECT_LE(std::max(std::abs(lying[0].x - lying[1].x), std::abs(lying[0].y - lying[1].y)), 1)
        << "the second flask lies beside the first";
}

// Down an open line a throw meets nobody, and the flask flies on to the line's end, eight cells ahead, whichever of
// the three ways threw it: the line aims at a unit and, with none in it, at its farthest cell.
TEST_F(FloorThrowPlay, OverAnOpenLineEachWayCarriesTheFlaskToTheLinesEnd) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(8)) << "the floor has an open line as long as a throw";
    wait_for_turn();
    const math::point_t here = mira()->position();
    for (int ahead = 1; ahead <= 8; ++ahead) {
        clear_cell({here.x, here.y + ahead});
    }
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 3, 0, 0); DAT_AddItem()");
    const std::pair<std::int32_t, std::string_view> ways[] = {{camp::belongings_command::throw_first, "throws"},
                                                              {camp::belongings_command::throw_second, "tosses"},
                                                              {camp::belongings_command::throw_third, "rolls"}};
    for (const auto& [way, word] : ways) {
        SCOPED_TRACE(word);
        ASSERT_NO_FATAL_FAILURE(throw_the_oil(way));
        wait_for_turn();
        EXPECT_THAT(log_text(), ContainsRegex("Mira.* " + std::string(word) + " .*Lamp Oil"));
        const auto landed = oil_lying();
        ASSERT_TRUE(landed) << "the flask lies on the floor\n" << log_text();
        EXPECT_EQ(*landed, (math::point_t{here.x, here.y + 8})) << "at the line's end";
        shot(std::string("landed_") + std::string(word));
        clear_cell(*landed);
        ASSERT_EQ(mira()->position(), here);
    }
}

// A flask tossed down a line that a wall closes a few cells ahead flies to the wall and comes down at its foot: the
// line ends on the wall's cell, and the flask takes a free cell beside it, not one short of it.
TEST_F(FloorThrowPlay, TossedTowardAWallTheFlaskComesDownAtTheWall) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    std::int32_t open = 0;
    for (std::int32_t run = 3; run <= 6 && open == 0; ++run) {
        open = stand_above_walled_line(run) ? run : 0;
    }
    ASSERT_NE(open, 0) << "the floor has a line of three to six cells that a wall ends";
    wait_for_turn();
    const math::point_t here = mira()->position();
    for (int ahead = 1; ahead <= open; ++ahead) {
        clear_cell({here.x, here.y + ahead});
    }
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_the_oil(camp::belongings_command::throw_second));
    wait_for_turn();
    shot("tossed_at_the_wall");
    const auto landed = oil_lying();
    ASSERT_TRUE(landed) << "the flask lies on the floor\n" << log_text();
    const math::point_t wall{here.x, here.y + open + 1};
    EXPECT_LE(std::max(std::abs(landed->x - wall.x), std::abs(landed->y - wall.y)), 1)
        << "beside the wall " << open + 1 << " cells ahead, at " << landed->x << ", " << landed->y;
    EXPECT_LE(landed->y, wall.y) << "not past the wall";
}

// Thrown down a line with a rat four cells ahead and another behind it, the flask bursts on the first rat and the
// one behind is spared.
TEST_F(FloorThrowPlay, ThrownDownALineTheFlaskStrikesTheFirstRatInIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(8)) << "the floor has an open line as long as a throw";
    wait_for_turn();
    const math::point_t here = mira()->position();
    for (int ahead = 1; ahead <= 8; ++ahead) {
        clear_cell({here.x, here.y + ahead});
    }
    const auto first = rat_ahead(4);
    const auto behind = rat_ahead(7);
    ASSERT_TRUE(first && behind) << log.take();
    const double first_hp = first->hp();
    const double behind_hp = behind->hp();
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");

    ASSERT_NO_FATAL_FAILURE(throw_the_oil());
    wait_for_turn();
    shot("thrown_at_the_first_rat");
    const std::string lines = log_text();
    EXPECT_THAT(lines, HasSubstr("Cellar Rat[] takes 12 damage.")) << lines;
    EXPECT_LT(first->hp(), first_hp) << "the oil struck the first rat\n" << lines;
    EXPECT_EQ(behind->hp(), behind_hp) << "the rat behind it is spared\n" << lines;
    EXPECT_FALSE(oil_lying()) << "an oil that struck does not lie on the floor";
}

} // namespace
} // namespace test
