// A foe that keeps itself hidden, as a player meets it on the proving ground: the shade rat slips out of sight when
// Mira comes near and is seen again once she has gone, a blow that knocks it into another rat shows it while it
// flies, and on a floor taken up again from its save it hides again.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

/// A rat that hides itself from whoever comes within three cells of it.
constexpr std::int32_t shade_rat = 335;
/// A blow that knocks its target two cells on, with the motion that shows the flight.
constexpr gameid::SKILL_ID knock_on = 0x10000EC0;
constexpr std::int32_t south = 4;
constexpr std::int32_t north = 0;

class ProvingShown : public cellars_fixture_t {
protected:
    ProvingShown() : cellars_fixture_t("proving_shown", ground_t::proving) {}

    /// Mira at the top of a passage, facing away from it, with the shade rat below her and a cellar rat below that.
    void set_up_passage() {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        clear_enemies();
        clear_companions();
        const std::optional<math::point_t> run = passage_run(5);
        ASSERT_TRUE(run) << "the floor has a passage";
        carry_mira_to(*game, *run, north);
        shade = add_unit_at(shade_rat, *run + math::point_t{0, 1});
        ASSERT_TRUE(shade);
        behind = add_unit_at(rat, *run + math::point_t{0, 2});
        ASSERT_TRUE(behind);
        ASSERT_TRUE(dynamic_cast<battle::unit::npc_unit_t&>(*shade).stealthy());
        ASSERT_TRUE(battle::turn::can_be_seen(*shade)) << "a new foe starts in sight";
    }

    [[nodiscard]] bool kept_hidden() const { return shade->ai && shade->ai->shown; }

    /// Mira swings at the empty cell she faces until the shade rat has hidden from her.
    void wait_for_hiding() {
        for (int turn = 0; turn < 4 && !kept_hidden(); ++turn) {
            command("Return");
        }
        ASSERT_TRUE(kept_hidden()) << "the shade rat hides beside Mira";
    }

    std::shared_ptr<battle::unit::unit_t> shade;
    std::shared_ptr<battle::unit::unit_t> behind;
};

// Beside Mira the shade rat hides and is out of sight; once she is carried far off, its controller shows it again.
TEST_F(ProvingShown, AHiddenFoeIsUnseenUntilItShowsItself) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage());
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    EXPECT_FALSE(battle::turn::can_be_seen(*shade));
    EXPECT_FALSE(battle::turn::hidden_by_controller(*behind)) << "only the stealthy rat hides";
    shot("hidden");

    const math::point_t at = shade->position();
    std::optional<math::point_t> far;
    for (std::int32_t dy = -20; dy <= 20 && !far; ++dy) {
        for (std::int32_t dx = -20; dx <= 20 && !far; ++dx) {
            const std::optional<math::point_t> cell = free_cell_beside(at + math::point_t{dx, dy});
            if (cell && std::max(std::abs(cell->x - at.x), std::abs(cell->y - at.y)) >= 8) {
                far = cell;
            }
        }
    }
    ASSERT_TRUE(far) << "a free cell far from the rat";
    carry_mira_to(*game, *far, south);
    for (int turn = 0; turn < 4 && kept_hidden(); ++turn) {
        command("Return");
    }
    EXPECT_FALSE(kept_hidden()) << "out of reach, the rat shows itself";
    EXPECT_TRUE(battle::turn::can_be_seen(*shade));
}

// Knocked into the cellar rat while it hides, the shade rat's records in the use carry its hiding, so the flight
// shows its actor and the stage waits on both flights before it hides it again.
TEST_F(ProvingShown, AKnockbackOfAHiddenFoeShowsItsFlight) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage());
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    mira()->dir = south;
    const auto action = resolve_use(*mira(), knock_on);
    ASSERT_TRUE(action);
    const battle::act::subject_t* struck = nullptr;
    for (const battle::act::subject_t& subject : action->subjects) {
        if (subject.id == shade->id()) {
            struck = &subject;
        }
    }
    ASSERT_NE(struck, nullptr) << "the blow strikes the shade rat";
    EXPECT_TRUE(struck->present || struck->was_present) << "made while it hides";
    ASSERT_TRUE(struck->pileups) << "it is knocked into the cellar rat";
    EXPECT_EQ(struck->pileups->id, behind->id());
    game->frames(20);
    shot("knocked");
}

// A floor taken up again from the save of a player's turn, with the shade rat hidden beside Mira: the floor's start
// shows every stealthy foe, as on any floor, and at Mira's next turn the rat, still beside her, hides again.
TEST_F(ProvingShown, ARestoredFloorLetsAHiddenFoeHideAgain) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage());
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    command("Return");
    ASSERT_TRUE(kept_hidden()) << "still beside Mira";
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    shade.reset();
    behind.reset();
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    shade = find_race(shade_rat);
    ASSERT_TRUE(shade) << "the shade rat is on the restored floor";
    EXPECT_TRUE(battle::turn::can_be_seen(*shade)) << "the floor's start shows it";
    command("Return");
    EXPECT_TRUE(kept_hidden());
    EXPECT_FALSE(battle::turn::can_be_seen(*shade));
}

} // namespace
} // namespace test
