// How the play of a cellar floor ends when nothing on the floor ends it: the question after Mira's fall, answered,
// and a win whose script asks the floor to finish at once without giving a result. FOLGRIN_SHOTS keeps a picture of
// the question.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {
namespace {

using namespace velmora;

class FloorRunEnd : public cellars_fixture_t {
protected:
    FloorRunEnd() : cellars_fixture_t("floor_run_end") {}

    /// The frames until the floor run is gone, or -1 when it stays for all of them.
    int frames_until_gone(const std::weak_ptr<battle::main_t>& run, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (run.expired()) {
                return frame;
            }
            game->frames();
        }
        return run.expired() ? limit : -1;
    }
};

TEST_F(FloorRunEnd, TheQuestionAfterMirasFallEndsTheFloorOnceAnswered) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    foe->set_hp(1000.0, false);
    mira()->set_hp(1.0, true);
    const std::weak_ptr<battle::main_t> run = battle::current_battle()->run();

    // Mira strikes until the rat fells her and the question comes.
    bool asked = false;
    for (int frame = 0; frame < 1800 && !asked; ++frame) {
        if (frame % 30 == 0 && mira()) {
            game->key("Return");
        } else {
            game->frames();
        }
        const auto live = run.lock();
        asked = live && !live->watch_player && !live->has_player();
    }
    ASSERT_TRUE(asked) << "Mira did not fall";
    ASSERT_EQ(data::result_table().result, 3);
    // The question does not take a press in its first moments.
    game->frames(60);
    shot("question");
    EXPECT_EQ(frames_until_gone(run, 300), -1) << "the floor waits for the answer";
    game->key("N");
    EXPECT_GE(frames_until_gone(run, 120), 0) << "answered no, the floor's play ends";
}

TEST_F(FloorRunEnd, AWinThatFinishesAtOnceEndsTheFloorAfterItsScript) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    // The floor is won once no unit is left that the win waits for.
    std::vector<gameid::UNIT_ID> awaited;
    for (const auto& [id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit != nullptr && battle::pending_flags(*unit) != 0) {
            awaited.push_back(id);
        }
    }
    for (const gameid::UNIT_ID id : awaited) {
        scene().remove_unit(id);
    }
    // The win's script gives no result here, so that only the finish ends the floor.
    game->lua("BTL_SetLatestResult = function() return true end");
    game->lua("assert(BTL_FinishAsSoonAsPossible())");
    game->lua("assert(_BTL_ReserveWinEvent())");
    const std::weak_ptr<battle::main_t> run = battle::current_battle()->run();
    // The win waits two seconds before its script.
    EXPECT_GE(frames_until_gone(run, 600), 100);
    EXPECT_FALSE(run.lock()) << "the floor's play ended once the win's script had run";
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
}

} // namespace
} // namespace test
