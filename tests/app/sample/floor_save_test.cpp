// A game saved by the player on the cellars' second floor and loaded again: the cellars know which floor they are on,
// so that the way down still leads to the old crab. FOLGRIN_SHOTS keeps a picture of the floor before and after.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "process/commands.h"
#include "store/state/tables.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t store_room = 1002;
constexpr std::int32_t crab_floor = 1003;
// What the cellars' battle answers when a floor is left by its stairs.
constexpr int took_the_stairs = 4;
constexpr int slot = 3;
constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t tib = 41;

class FloorSave : public cellars_fixture_t {
protected:
    FloorSave() : cellars_fixture_t("floor_save") {}

    /// Leaves the floor by its stairs, and turns the pages until the next floor waits for the player.
    void take_the_stairs_to(std::int32_t floor) {
        const std::weak_ptr<battle::system_t> left = battle::current_battle();
        game->lua("BTL_SetLatestResult(" + std::to_string(took_the_stairs) + ")");
        ASSERT_TRUE(turn_pages_until(
            *game, [&] { return left.expired() && turn_ready() && script_var("cellar_floor") == floor; }, 2400,
            long_frame))
            << "floor " << floor << " never came; the cellars think they are on " << script_var("cellar_floor");
    }

    /// Goes down the story into the cellars and on to the store room, saves there from the menu bar and loads that
    /// save at once.
    void save_and_load_the_store_room() {
        go_down();
        wait_for_turn(900);
        ASSERT_NO_FATAL_FAILURE(take_the_stairs_to(store_room));
        // As from the menu bar, without a question.
        run_command(command::save_slot + slot, command::mode_minus);
        game->frames(10);
        shot("saved");

        log.take();
        const std::weak_ptr<battle::system_t> saved_from = battle::current_battle();
        run_command(command::load_slot + slot, command::mode_minus);
        for (int frame = 0; frame < 900 && !(saved_from.expired() && turn_ready()); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(turn_ready()) << log.take();
        ASSERT_TRUE(saved_from.expired()) << "the save was loaded";
    }
};

TEST_F(FloorSave, ASaveOnTheSecondFloorStillLeadsDownToTheOldCrab) {
    ASSERT_NO_FATAL_FAILURE(save_and_load_the_store_room());
    shot("loaded");
    EXPECT_THAT(log.take(), Not(HasSubstr("Script Loading Error")));
    EXPECT_EQ(script_var("cellar_floor"), store_room) << "the cellars know the floor they came back to";

    ASSERT_NO_FATAL_FAILURE(take_the_stairs_to(crab_floor));
    EXPECT_TRUE(find_race(old_crab)) << "the old crab waits on the last floor";
}

// The cellars start over from the first floor after a lost floor: the wisp and Tib stay with Mira, here in a game
// loaded from a floor save.
TEST_F(FloorSave, ThePartyStaysWhenTheCellarsStartOver) {
    ASSERT_NO_FATAL_FAILURE(save_and_load_the_store_room());
    constexpr int lost = 1;
    const std::weak_ptr<battle::system_t> left = battle::current_battle();
    game->lua("BTL_SetLatestResult(" + std::to_string(lost) + ")");
    ASSERT_TRUE(turn_pages_until(
        *game, [&] { return left.expired() && turn_ready() && script_var("cellar_floor") == first_floor; }, 2400,
        long_frame));
    shot("started_over");
    EXPECT_TRUE(data::avalet_table().contains(wisp)) << "the wisp";
    EXPECT_TRUE(data::avalet_table().contains(tib)) << "Tib";
}

} // namespace
} // namespace test
