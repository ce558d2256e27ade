// The lighthouse cellars played from the story: down the stairs of two floors to the old crab, which is fought until
// it falls, after which the floor is won and the story goes on; and a lost battle, after which the cellars start over.
// FOLGRIN_SHOTS keeps a picture of each stage.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "platform/os/code_page.h"
#include "scenario/message/back_log.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t stairs_id = 0x01000001;
constexpr std::int32_t crab_beaten = 5;

/// The four straight steps, by facing, and the key that takes each.
struct step_t {
    std::int32_t dir;
    math::point_t offset;
    std::string_view key;
};
constexpr std::array<step_t, 4> steps{
    {{0, {0, -1}, "Up"}, {2, {1, 0}, "Right"}, {4, {0, 1}, "Down"}, {6, {-1, 0}, "Left"}}};

class DungeonDescent : public cellars_fixture_t {
protected:
    // The story's pictures are looked at behind its words.
    DungeonDescent() : cellars_fixture_t("dungeon_descent") { draw_frames(); }

    /// From the story into the cellars' first floor, until its floor run waits for Mira.
    void go_down_to_turn() {
        go_down("SetVar('after_cellars', 1)");
        wait_for_turn(900);
    }

    [[nodiscard]] static bool told(std::string_view words) {
        for (const auto& entry : scenario::msgwin_state().entries()) {
            for (const auto& line : entry.lines) {
                if (os::to_utf8(line).find(words) != std::string::npos) {
                    return true;
                }
            }
        }
        return false;
    }

    /// Whether a picture stands behind what the story tells: most of the screen above the message window is not
    /// black.
    [[nodiscard]] bool picture_behind_the_words() const {
        constexpr int above_the_window = 400;
        const gfx::image_t screen = game->screen();
        int lit = 0;
        int all = 0;
        for (int y = 0; y < std::min(above_the_window, screen.height()); y += 4) {
            for (int x = 0; x < screen.width(); x += 4) {
                const gfx::color_t pixel = screen.at(x, y);
                lit += gfx::red_of(pixel) + gfx::green_of(pixel) + gfx::blue_of(pixel) > 24 ? 1 : 0;
                ++all;
            }
        }
        return all > 0 && lit * 2 > all;
    }

    [[nodiscard]] static Interface::cockpit_t& cockpit() { return *battle::scene_hooks().cockpit(scene()); }

    /// The battle log's lines so far.
    [[nodiscard]] static std::vector<std::string> log_lines() {
        std::vector<std::string> lines;
        for (const auto& record : cockpit().sorted_history()) {
            lines.push_back(os::to_utf8(record.text.view()));
        }
        return lines;
    }

    /// The first straight step of a shortest walk over the floor's ground from Mira to a cell that `goal` accepts;
    /// other units stand in the way unless `through_units`. None when no walk is found or Mira is there already.
    [[nodiscard]] static std::optional<step_t> first_step(const std::function<bool(math::point_t)>& goal,
                                                          bool through_units) {
        const stratum::stratum_t& floor = *scene().floor();
        const math::point_t from = mira()->position();
        const auto blocked = [&](math::point_t cell) {
            if (!floor.cell(cell).ground || floor.cell(cell).is_wall()) {
                return true;
            }
            if (through_units) {
                return false;
            }
            for (const auto& [id, object] : scene().units()) {
                if (object.get() != mira().get() && object->area().contains(cell)) {
                    return true;
                }
            }
            return false;
        };
        std::map<std::pair<int, int>, step_t> first;
        std::deque<math::point_t> open{from};
        first[{from.x, from.y}] = {-1, {}, {}};
        while (!open.empty()) {
            const math::point_t cell = open.front();
            open.pop_front();
            if (goal(cell)) {
                const step_t step = first[{cell.x, cell.y}];
                return step.dir < 0 ? std::nullopt : std::optional(step);
            }
            for (const step_t& step : steps) {
                const math::point_t next = cell + step.offset;
                if (first.contains({next.x, next.y}) || (blocked(next) && !goal(next))) {
                    continue;
                }
                first[{next.x, next.y}] = cell == from ? step : first[{cell.x, cell.y}];
                open.push_back(next);
            }
        }
        return std::nullopt;
    }

    /// Walks Mira with the arrow keys, a step a turn, until she stands on a cell that `goal` accepts; false when she
    /// gets no further. Her hit points are kept up on the way, so that the floor's enemies cannot stop her.
    bool walk_to(const std::function<bool(math::point_t)>& goal) {
        for (int turn = 0; turn < 300; ++turn) {
            if (!scene().player()) {
                return false;
            }
            if (goal(mira()->position())) {
                return true;
            }
            std::optional<step_t> step = first_step(goal, false);
            if (!step) {
                step = first_step(goal, true);
            }
            if (!step) {
                return false;
            }
            mira()->set_hp(mira()->max_hp(), true);
            game->hold(std::string(step->key));
            game->frames(15);
            game->release(std::string(step->key));
            // Arrived, the floor may ask something before the next turn: the step has played by then.
            for (int frame = 0; frame < 600 && !turn_ready(); ++frame) {
                game->frames();
                if (frame >= 60 && scene().player() && goal(mira()->position())) {
                    break;
                }
            }
            game->frames(10);
        }
        return false;
    }

    /// Mira walks onto the floor's stairs and says yes to going down; the next floor opens and waits for her.
    void take_the_stairs() {
        std::optional<math::point_t> stairs;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object->record() != nullptr && entry.object->record()->id == stairs_id) {
                stairs = entry.object->position();
            }
        }
        ASSERT_TRUE(stairs) << "the floor has its stairs";
        const std::int32_t floor = script_var("cellar_floor");
        const std::weak_ptr<battle::system_t> left = battle::current_battle();
        // Carried to the stairs' side, she takes the last step herself.
        const std::optional<math::point_t> beside = free_cell_beside(*stairs);
        ASSERT_TRUE(beside);
        carry_mira_to(*game, *beside, 0);
        ASSERT_TRUE(walk_to([&](math::point_t cell) { return cell == *stairs; }));
        shot("stairs_" + std::to_string(floor));
        EXPECT_THAT(log_lines(), testing::Contains(HasSubstr("Mira[] stands on"))) << "the stairs' line names them";
        game->key("Return");
        for (int frame = 0; frame < 900 && (!left.expired() || !battle::current_battle()); ++frame) {
            game->frames();
            // Tib waits at the foot of the first stairs, and says so in front of the cellars.
            if (frame % 60 == 59 && !battle::current_battle()) {
                if (told("ginger cat")) {
                    shot("tib");
                    EXPECT_TRUE(picture_behind_the_words()) << "Tib's arrival is told over a black screen";
                }
                game->key("Return");
            }
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn(900);
        EXPECT_EQ(script_var("cellar_floor"), floor + 1);
    }
};

// From the story down the stairs of two floors to the old crab's cellar. The floor is not won while the crab stands:
// it thinks and strikes Mira back, until it falls under her blows and plays its fall. Then the floor is won, the
// battle goes back to the cellars' script with the crab beaten, and the story goes on past the cellars.
TEST_F(DungeonDescent, DownThreeFloorsTheCrabIsFoughtAndItsFallWinsTheCellars) {
    go_down_to_turn();
    shot("first_floor");
    ASSERT_EQ(script_var("cellar_floor"), 1001);
    take_the_stairs();
    take_the_stairs();
    ASSERT_EQ(script_var("cellar_floor"), 1003);
    shot("crab_floor");

    // Not won at its first turn: the crab is still there.
    game->frames(180);
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided) << "won before any fight";
    const auto crab = find_race(old_crab);
    ASSERT_TRUE(crab) << "the old crab waits on its floor";
    EXPECT_NE(crab->type & battle::unit::type_bit::boss, 0u) << "the script makes it the floor's key enemy";
    const gameid::UNIT_ID crab_id = crab->id();
    EXPECT_NE(scene().turn().win_watch, 0) << "the win still waits for the crab";

    foe_fight_t fight_crab(crab);
    while (fight_crab.goes_on()) {
        ASSERT_TRUE(fight_crab.strike(*game, [&] {
            if (fight_crab.blows == 0) {
                shot("fight");
            }
        }));
        EXPECT_EQ(data::result_table().result, data::result_record_t::undecided) << "won while the crab stands";
    }
    const int blows = fight_crab.blows;
    const std::weak_ptr<battle::system_t> fight = fight_crab.battle;
    ASSERT_FALSE(fight_crab.stands()) << "the crab still stands after " << blows << " blows";
    ASSERT_FALSE(fight.expired()) << "the battle waits a moment before its win";
    EXPECT_GT(blows, 1) << "the crab takes more than one blow";
    EXPECT_LT(crab->hp(), 1.0);
    EXPECT_LT(crab->hp(), fight_crab.full_hp);
    EXPECT_TRUE(fight_crab.struck_back) << "the crab thought and struck Mira";
    // Its fall plays out and its body goes.
    const auto body_shown = [&] {
        const auto system = fight.lock();
        return system && dynamic_cast<Interface::stage_facade_t&>(system->facade()).stage().find_actor(crab_id);
    };
    game->frames(20);
    shot("falling");
    for (int frame = 0; frame < 600 && body_shown(); ++frame) {
        game->frames();
    }
    shot("fallen");
    ASSERT_FALSE(fight.expired()) << "the battle was released before the crab's body went";
    EXPECT_FALSE(body_shown()) << "its body left the stage";
    EXPECT_THAT(log_lines(), testing::Contains(HasSubstr("Old Tide Crab"))) << "the log tells of the crab";

    // The win: after its wait, the cellars' script hears that the crab is beaten, and the story goes on.
    const std::weak_ptr<battle::system_t>& won = fight;
    for (int frame = 0; frame < 600 && data::result_table().result != crab_beaten; ++frame) {
        game->frames();
    }
    shot("won");
    EXPECT_EQ(data::result_table().result, crab_beaten) << "the win event ran";
    for (int frame = 0; frame < 600 && !won.expired(); ++frame) {
        game->frames();
    }
    EXPECT_TRUE(won.expired()) << "the won battle was released";
    EXPECT_EQ(script_var("cellars_done"), 1);
    for (int page = 0; page < 8 && !told("old crab's barrel"); ++page) {
        game->frames(120);
        if (top_scene() == "Camp") {
            game->key("Up");
            game->frames(10);
        }
        game->key("Return");
    }
    shot("story");
    EXPECT_TRUE(told("old crab's barrel")) << "the story goes on with the crab's oil";
}

// Mira falls to a rat; once the loss question is answered No the battle is released, its scene leaves the screen
// and the cellars go on: Pip's word, and the first floor laid out again.
TEST_F(DungeonDescent, ALostBattleLetsTheCellarsStartOver) {
    go_down_to_turn();
    ASSERT_EQ(script_var("cellar_floor"), 1001);
    mira()->dir = 4;
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    rat->set_hp(1000.0, false);
    const std::weak_ptr<battle::system_t> lost = battle::current_battle();
    std::weak_ptr<battle::unit::player_unit_t> player = scene().player();
    player.lock()->set_hp(1.0, true);
    for (int turn = 0; turn < 12 && !player.expired() && player.lock()->hp() >= 1.0; ++turn) {
        battle::unit::player_set_mp(battle::unit::player_max_mp());
        command("Return");
    }
    ASSERT_EQ(data::result_table().result, 3) << "Mira did not fall";
    shot("lost");

    game->key("Down");
    game->frames(10);
    game->key("Return");
    for (int frame = 0; frame < 600 && !told("Up we go"); ++frame) {
        game->frames();
    }
    game->frames(30);
    shot("start_over");
    EXPECT_TRUE(lost.expired()) << "the lost battle was released";
    EXPECT_TRUE(told("Up we go")) << "the cellars went on after the loss";
    EXPECT_TRUE(picture_behind_the_words()) << "Pip speaks over a black screen";
    for (int page = 0; page < 3 && !battle::current_battle(); ++page) {
        game->key("Return");
        game->frames(120);
    }
    ASSERT_TRUE(battle::current_battle()) << "the first floor is laid out again";
    wait_for_turn(900);
    EXPECT_EQ(script_var("cellar_floor"), 1001);
    EXPECT_TRUE(scene().player());
    shot("again");
}

} // namespace
} // namespace test
