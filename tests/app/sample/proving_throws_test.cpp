// Throwing on the proving ground's first floor, from the floor's menu as a player does it: while the cursor rests on
// one of the three ways of throwing, a red arrow arcs from Mira along the line she faces, as far and as high as that
// way carries; the throw itself flies the flask and tells it in the log, and over an open line each way brings it
// down on the first cell ahead. FOLGRIN_SHOTS keeps a picture of each arrow and each landing.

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
#include "core/node/render.h"
#include "foundation/util/grid.h"
#include "interface/hud/arrow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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
/// The world's size of a cell.
constexpr float cell_size = 5;

/// The arrows that the floor's world shows.
std::vector<std::shared_ptr<Interface::arrow_t>> shown_arrows(battle::system_t& world) {
    std::vector<std::shared_ptr<Interface::arrow_t>> arrows;
    world.renders().for_each([&](const std::shared_ptr<render::node_t>& node) {
        if (auto arrow = std::dynamic_pointer_cast<Interface::arrow_t>(node)) {
            arrows.push_back(std::move(arrow));
        }
    });
    return arrows;
}

/// How far an arrow runs along the world's z axis, and how high it rises, from its outline.
struct reach_t {
    float run = 0;
    float rise = 0;
};

reach_t reach_of(const Interface::arrow_t& arrow) {
    const auto& outline = arrow.outline();
    if (outline.empty()) {
        return {};
    }
    float low_z = outline.front().z, high_z = low_z, low_y = outline.front().y, high_y = low_y;
    for (const math::vec3_t& point : outline) {
        low_z = std::min(low_z, point.z);
        high_z = std::max(high_z, point.z);
        low_y = std::min(low_y, point.y);
        high_y = std::max(high_y, point.y);
    }
    return {high_z - low_z, high_y - low_y};
}

class ProvingThrows : public cellars_fixture_t {
protected:
    ProvingThrows() : cellars_fixture_t("proving_throws", ground_t::proving) {}

    /// Opens the floor's menu, the bag and the lamp oil's commands.
    void open_the_oil() {
        press("Escape", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
        game->frames(5);
        press("Return", 30);
        ASSERT_TRUE(point_at_item(lamp_oil)) << log.take();
        game->frames(5);
        press("Return", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    }
};

// Facing down, the throw and the roll are the narrow ways: their arrows stop short, three cells and three quarters
// from Mira less the start's third of a cell, at half the toss's height. The toss is the wide way, which carries its
// eight cells less a little, times the longer reach of a downward throw, as far as the floor goes. Leaving the
// commands takes the arrow away.
TEST_F(ProvingThrows, EachWayOfThrowingShowsItsArrowWhileTheCursorRestsOnIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_EQ(mira()->dir, 4) << "Mira faces down the floor";
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");
    EXPECT_TRUE(shown_arrows(scene()).empty());
    ASSERT_NO_FATAL_FAILURE(open_the_oil());

    struct way_t {
        std::int32_t command;
        const char* name;
        float cells;
        float height;
    };
    const float rows_below = static_cast<float>(floor_grid_size().height - mira()->position().y);
    const way_t ways[] = {
        {camp::belongings_command::throw_first, "throw", 3.75f - 0.35f, 0.75f * 5},
        {camp::belongings_command::throw_second, "toss", std::min((8 - 0.15f) * 1.2f, rows_below) - 0.35f, 1.5f * 5},
        {camp::belongings_command::throw_third, "roll", 3.75f - 0.35f, 0.75f * 5},
    };
    for (const way_t& way : ways) {
        ASSERT_TRUE(point_at_command(way.command)) << way.name << " is offered";
        game->frames(10);
        shot(std::string("arrow_") + way.name);
        const auto arrows = shown_arrows(scene());
        ASSERT_EQ(arrows.size(), 1u) << way.name;
        const reach_t reach = reach_of(*arrows.front());
        EXPECT_NEAR(reach.run, way.cells * cell_size, 0.5f * cell_size) << way.name;
        EXPECT_GT(reach.rise, 0.5f * way.height) << way.name << ": it arcs over the floor";
    }
    EXPECT_GT(reach_of(*shown_arrows(scene()).front()).run, 0) << "the roll's arrow stays while its row is chosen";

    press("Escape", 30);
    press("Escape", 30);
    press("Escape", 60);
    EXPECT_FALSE(camp::current_camp());
    EXPECT_TRUE(shown_arrows(scene()).empty()) << "the arrow goes with the menus";
}

// Thrown at the rat two cells ahead, the flask bursts on it; tossed and rolled over an empty line it comes down on
// the floor ahead. The log tells each by its word.
TEST_F(ProvingThrows, TheThreeWaysThrowTheFlaskAndTheLogTellsEach) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const auto rat = rat_ahead(2);
    ASSERT_TRUE(rat);
    const double rat_hp = rat->hp();
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 3, 0, 0); DAT_AddItem()");

    ASSERT_NO_FATAL_FAILURE(open_the_oil());
    ASSERT_TRUE(point_at_command(camp::belongings_command::throw_first));
    game->frames(5);
    game->key("Return");
    game->frames(12);
    shot("flask_in_flight");
    wait_for_turn();
    EXPECT_LT(rat->hp(), rat_hp) << log_text();
    EXPECT_THAT(log_text(), ContainsRegex("Mira.* throws .*Lamp Oil"));

    clear_enemies();
    const math::point_t here = mira()->position();
    for (int ahead = 1; ahead <= 8; ++ahead) {
        clear_cell({here.x, here.y + ahead});
    }
    for (const auto& [command, word] : {std::pair{camp::belongings_command::throw_second, "tosses"},
                                        std::pair{camp::belongings_command::throw_third, "rolls"}}) {
        ASSERT_NO_FATAL_FAILURE(open_the_oil());
        ASSERT_TRUE(point_at_command(command));
        game->frames(5);
        game->key("Return");
        wait_for_turn();
        EXPECT_THAT(log_text(), ContainsRegex(std::string("Mira.* ") + word + " .*Lamp Oil")) << log_text();
    }
    shot("flasks_landed");
    std::int32_t lying = 0;
    for (const auto& entry : scene().floor_objects()) {
        const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
        lying += item && item->item.id == lamp_oil ? 1 : 0;
    }
    EXPECT_EQ(lying, 2) << "the tossed and the rolled flask lie on the floor";
}

// Over an open line the throw meets nobody, and each way brings the flask down on the line's nearest cell, the first
// ahead of Mira, however far its arrow reached: the line is a plain range, which aims at no unit and takes its nearest
// cell when nothing stands in it.
TEST_F(ProvingThrows, OverAnOpenLineEachWayBringsTheFlaskDownOnTheFirstCellAhead) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(8)) << "the floor has an open line as long as a throw";
    wait_for_turn();
    const math::point_t here = mira()->position();
    for (int ahead = 1; ahead <= 8; ++ahead) {
        clear_cell({here.x, here.y + ahead});
    }
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 3, 0, 0); DAT_AddItem()");
    const auto lying = [] {
        std::optional<math::point_t> at;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            at = item && item->item.id == lamp_oil ? item->position() : at;
        }
        return at;
    };
    for (const auto& [command, word] : {std::pair{camp::belongings_command::throw_first, "throws"},
                                        std::pair{camp::belongings_command::throw_second, "tosses"},
                                        std::pair{camp::belongings_command::throw_third, "rolls"}}) {
        SCOPED_TRACE(word);
        ASSERT_NO_FATAL_FAILURE(open_the_oil());
        ASSERT_TRUE(point_at_command(command));
        game->frames(5);
        game->key("Return");
        wait_for_turn();
        EXPECT_THAT(log_text(), ContainsRegex(std::string("Mira.* ") + word + " .*Lamp Oil"));
        const auto landed = lying();
        ASSERT_TRUE(landed) << "the flask lies on the floor\n" << log_text();
        EXPECT_EQ(*landed, (math::point_t{here.x, here.y + 1}));
        shot(std::string("landed_") + word);
        clear_cell(*landed);
        ASSERT_EQ(mira()->position(), here);
    }
}

} // namespace
} // namespace test
