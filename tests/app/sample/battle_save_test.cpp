// A game saved in the middle of a cellar floor, quit, and loaded in a new run from the title: the floor comes back as
// the player left it. FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "process/process.h"
#include "script/host.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// What a player can tell of a floor: who stands where with how many hit points, what lies where, and the turn.
struct floor_picture_t {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, double>> units;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> lying;
    std::int32_t turn = 0;
    std::array<std::uint32_t, 4> seeds{};

    bool operator==(const floor_picture_t&) const = default;
};

floor_picture_t picture(const battle::system_t& battle) {
    floor_picture_t seen;
    for (const auto& [id, object] : battle.units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit == nullptr) {
            ADD_FAILURE() << "unit " << id << " is no unit";
            continue;
        }
        seen.units.emplace_back(unit->record()->id, unit->rect.left, unit->rect.top, unit->hp());
    }
    for (const auto& entry : battle.floor_objects()) {
        seen.lying.emplace_back(entry.object->record()->id, entry.object->position().x, entry.object->position().y);
    }
    std::ranges::sort(seen.units);
    std::ranges::sort(seen.lying);
    seen.turn = const_cast<battle::system_t&>(battle).turn().turn_number;
    seen.seeds = battle.seeds;
    return seen;
}

class BattleSave : public game_fixture_t {
protected:
    BattleSave() { install_sample_game(); }

    static std::filesystem::path interrupt_file() {
        return write_folder() / "save" /
               ("save" + std::to_string(data::slot_file_number(data::interrupt_slot)) + ".dat");
    }

    void go_down() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'cellars') end\n");
        start();
        for (int page = 0; page < 2; ++page) {
            game->frames(150);
            game->key("Return");
        }
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        game->frames(240);
    }

    void walk(std::string_view key) {
        game->hold(key);
        game->frames(20);
        game->release(key);
        game->frames(120);
    }

    void shot(std::string_view name) const { save_shot(game->screen(), "battle_save_" + std::string(name)); }

    static std::string scene() { return TopProcess() ? TopProcess()->name() : ""; }
};

TEST_F(BattleSave, AFloorLeftInTheMiddleComesBackAsItWas) {
    go_down();
    walk("Right");
    walk("Down");
    battle::system_t& battle = *battle::current_battle();
    ASSERT_GT(battle.turn().turn_number, 0) << "the walk took turns";
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";
    const floor_picture_t left = picture(battle);
    shot("left");
    // The save goes on from the chapter that went down into the cellars, so that the story goes on past them.
    const data::save_header_t& saved = data::slot_entry(data::interrupt_slot).header;
    EXPECT_EQ(os::to_utf8(saved.title), "The Lighthouse Cellars");
    EXPECT_EQ(saved.script, "story");
    EXPECT_EQ(saved.label, "cellars");

    // A new run, from the title, as a player who comes back to the game.
    std::filesystem::remove(game_folder() / "script" / "start.scb");
    start();
    for (int frame = 0; frame < 600 && scene() != "Title"; ++frame) {
        game->frames();
    }
    ASSERT_EQ(scene(), "Title");
    run_command(command::load_slot + data::interrupt_slot);
    for (int frame = 0; frame < 900 && !battle::current_battle(); ++frame) {
        game->frames();
    }
    ASSERT_TRUE(battle::current_battle()) << log.take();
    game->frames(240);
    shot("back");
    EXPECT_EQ(picture(*battle::current_battle()), left);
    auto& stage = dynamic_cast<Interface::stage_facade_t&>(battle::current_battle()->facade());
    EXPECT_TRUE(stage.cockpit().pc_drawer()) << "the player's panel is back";
    EXPECT_TRUE(stage.cockpit().mp_drawer());
    EXPECT_FALSE(std::filesystem::exists(interrupt_file())) << "a save to go on with is taken only once";
    EXPECT_EQ(os::to_utf8(GetFrameScriptName(1).value_or(u"")), "story") << "the story waits for the floor's end";
}

} // namespace
} // namespace test
