// What a battle leaves to the next: the files its stage loaded stay loaded in a global of the scripts until the next
// battle is set up, or the scripts release the battle.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/rewards.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "interface/stage_facade.h"
#include "puppet/load_accelerator.h"
#include "script/host.h"
#include "script/lua/full_userdata.h"
#include "script/lua/stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace test {
namespace {

using namespace velmora;

class BattleLeftovers : public cellars_fixture_t {
protected:
    BattleLeftovers() : cellars_fixture_t("battle_leftovers") {}

    /// Down on the first floor: what Mira's body holds, and the battle.
    void go_down_and_take_note() {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        const auto actor = stage().stage().find_actor(mira()->id());
        ASSERT_TRUE(actor && actor->body());
        for (const auto& file : actor->body_implementation().resources()) {
            mira_files.push_back(file);
        }
        ASSERT_FALSE(mira_files.empty());
        model_loader = puppet::load_accelerator();
        ASSERT_FALSE(model_loader.expired());
        battle = battle::current_battle();
    }

    /// The scripts' global holds the backup.
    [[nodiscard]] static bool backup_held() {
        lua_State* const state = script_state();
        lua::push_global(state, "btl_backuped_resource");
        const bool held = lua::full_userdata_t::at(state, -1) != nullptr;
        lua_pop(state, 1);
        return held;
    }

    [[nodiscard]] std::size_t files_alive() const {
        std::size_t alive = 0;
        for (const auto& file : mira_files) {
            alive += file.expired() ? 0 : 1;
        }
        return alive;
    }

    /// The next battle is begun without releasing this one, as the scripts may; its set-up has not ended.
    void begin_next_battle() {
        game->lua("_BTL_Initialize(false)");
        ASSERT_TRUE(battle.expired()) << "the battle is gone";
        ASSERT_TRUE(battle::current_battle());
        game->lua("collectgarbage('collect')");
    }

    std::vector<std::weak_ptr<const void>> mira_files;
    std::weak_ptr<const void> model_loader;
    std::weak_ptr<battle::system_t> battle;
};

TEST_F(BattleLeftovers, TheNextBattleFindsTheFilesLoadedAndTheScriptsLetGoOnceItIsSetUp) {
    ASSERT_NO_FATAL_FAILURE(go_down_and_take_note());
    ASSERT_TRUE(battle::save_checkpoint_pending()) << "the floor run's opening asks for a save point";
    ASSERT_NO_FATAL_FAILURE(begin_next_battle());
    EXPECT_TRUE(backup_held());
    EXPECT_EQ(files_alive(), mira_files.size());
    EXPECT_EQ(model_loader.lock(), puppet::load_accelerator().lock()) << "the new stage loads through the same loader";

    game->lua("BTL_Initialized()");
    EXPECT_FALSE(battle::save_checkpoint_pending()) << "the end of the set-up takes the save point";
    EXPECT_FALSE(backup_held());
    EXPECT_EQ(files_alive(), 0u) << "the new battle holds none of the old bodies";
    EXPECT_FALSE(model_loader.expired()) << "the new stage still holds its loader";
}

TEST_F(BattleLeftovers, ReleasingTheBattleLetsGoOfWhatTheLastOneLeft) {
    ASSERT_NO_FATAL_FAILURE(go_down_and_take_note());
    ASSERT_NO_FATAL_FAILURE(begin_next_battle());
    ASSERT_TRUE(backup_held());

    game->lua("_BTL_Release()");
    EXPECT_FALSE(battle::current_battle());
    EXPECT_FALSE(backup_held());
    EXPECT_EQ(files_alive(), 0u);
    EXPECT_TRUE(model_loader.expired());
}

} // namespace
} // namespace test
