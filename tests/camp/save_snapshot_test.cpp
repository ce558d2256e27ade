// A save made from the camp's menus on a floor takes the floor as it is at that moment.

#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "camp/connect.h"
#include "camp/menu/menu_hooks.h"
#include "core/node/pre_shared.h"
#include "interface/support/recording_facade.h"
#include "store/save/save_game.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;

class SaveSnapshot : public testing::Test {
protected:
    SaveSnapshot() {
        battle::scene_hooks() = {};
        battle::scene_hooks().make_facade = [](battle::system_t&) {
            return std::make_unique<test::recording_facade_t>();
        };
        camp::connect_camp();
        data::reset_saves();
        battle = pre_shared::make<battle::system_t>(false, true);
        battle::system_t::set_current(battle.get());
    }
    ~SaveSnapshot() override {
        battle::system_t::set_current(nullptr);
        battle.reset();
        battle::scene_hooks() = {};
        camp::menu_hooks() = {};
        data::reset_saves();
    }

    test::fresh_store_t store;
    std::shared_ptr<battle::system_t> battle;
};

// A change in the menus only marks the save point; the save command takes it, and a floor closed to saving takes none.
TEST_F(SaveSnapshot, TheSaveCommandTakesTheFloorWhenSavingIsAllowed) {
    for (const bool closed : {true, false}) {
        battle->save_disabled = closed;
        camp::menu_hooks().mark_snapshot_stale(false);
        EXPECT_TRUE(battle::save_checkpoint_pending());
        EXPECT_FALSE(data::current_save_header().filled) << "nothing is taken before the save command";
        camp::menu_hooks().mark_snapshot_stale(true);
        EXPECT_FALSE(battle::save_checkpoint_pending());
        EXPECT_EQ(data::current_save_header().filled, !closed);
    }
}

} // namespace
