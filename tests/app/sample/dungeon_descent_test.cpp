// The lighthouse cellars played from the story: a lost battle, after which the cellars start over.
// FOLGRIN_SHOTS keeps a picture of each stage.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/hud/caption.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "process/process.h"
#include "scenario/message/back_log.h"
#include "script/host.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class DungeonDescent : public game_fixture_t {
protected:
    DungeonDescent() { install_sample_game(); }

    /// From the story into the cellars' first floor, until its floor run waits for Mira.
    void go_down() {
        write_script("start", "local labels = script('start')\nfunction labels.top()\n exec('story', 'cellars')\n "
                              "SetVar('after_cellars', 1)\nend\n");
        start();
        for (int page = 0; page < 2; ++page) {
            game->frames(150);
            game->key("Return");
        }
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn();
    }

    [[nodiscard]] static battle::system_t& scene() { return *battle::current_battle(); }

    /// The frames until a floor run waits for the player's command.
    void wait_for_turn(int limit = 900) {
        for (int frame = 0; frame < limit; ++frame) {
            game->frames();
            const auto system = battle::current_battle();
            const auto run = system ? system->run() : nullptr;
            if (run && run->player_turn && system->turn().caught_up()) {
                break;
            }
        }
        game->frames(10);
    }

    void command(std::string_view key) {
        game->key(std::string(key));
        wait_for_turn(600);
    }

    [[nodiscard]] static std::int32_t var(std::string_view name) {
        const auto answer = CallScriptFunction("GetVar", {std::string(name)}, 1);
        return answer ? static_cast<std::int32_t>(answer->front().number()) : -1;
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

    /// A rat on the cell below Mira, who is turned to face it.
    std::shared_ptr<battle::unit::unit_t> rat_below() {
        const auto player = scene().player();
        player->dir = 4;
        game->lua("assert(_BTL_AddAnyUnit(101, " + std::to_string(player->rect.left - 2) + ", " +
                  std::to_string(player->rect.top + 1 - 2) + ", 0, 0, 0, 0, 0))");
        game->frames(30);
        for (const auto& [id, object] : scene().units()) {
            auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(object);
            if (unit && unit->rect.left == player->rect.left && unit->rect.top == player->rect.top + 1) {
                return unit;
            }
        }
        return nullptr;
    }

    void shot(std::string_view name) const { save_shot(game->screen(), "dungeon_descent_" + std::string(name)); }
};

// Mira falls to a rat; once the loss question is answered No the battle is released, its scene leaves the screen
// and the cellars go on: Pip's word, and the first floor laid out again.
TEST_F(DungeonDescent, ALostBattleLetsTheCellarsStartOver) {
    go_down();
    ASSERT_EQ(var("cellar_floor"), 1001);
    const auto rat = rat_below();
    ASSERT_TRUE(rat);
    rat->set_hp(1000.0, false);
    const std::weak_ptr<battle::system_t> lost = battle::current_battle();
    std::weak_ptr<battle::unit::player_unit_t> mira = scene().player();
    mira.lock()->set_hp(1.0, true);
    for (int turn = 0; turn < 12 && !mira.expired() && mira.lock()->hp() >= 1.0; ++turn) {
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
    shot("start_over");
    EXPECT_TRUE(lost.expired()) << "the lost battle was released";
    EXPECT_TRUE(told("Up we go")) << "the cellars went on after the loss";
    for (int page = 0; page < 3 && !battle::current_battle(); ++page) {
        game->key("Return");
        game->frames(120);
    }
    ASSERT_TRUE(battle::current_battle()) << "the first floor is laid out again";
    wait_for_turn();
    EXPECT_EQ(var("cellar_floor"), 1001);
    EXPECT_TRUE(scene().player());
    shot("again");
}

} // namespace
} // namespace test
