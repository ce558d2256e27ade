// A foe that keeps itself hidden, as a player meets it on the proving ground: the shade rat slips out of sight when
// Mira comes near and is seen again once she has gone, a blow that knocks it into another rat shows it while it
// flies, and on a floor taken up again from its save it hides again as soon as the floor has opened. While it hides it
// is out of play: Mira's own blow still strikes it, but her skill's aim does not mark it, a companion beside it holds
// its blows, and a floor that shows its enemies leaves it out.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/logic/controller.h"
#include "battle/resolve/treatment.h"
#include "battle/system/battle_launch.h"
#include "battle/system/io.h"
#include "battle/system/notifications.h"
#include "battle/system/system.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/difficulty.h"
#include "data/tables/skill.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

namespace test {
namespace {

using namespace velmora;

/// A rat that hides itself from whoever comes within three cells of it.
constexpr std::int32_t shade_rat = 335;
/// A blow that knocks its target two cells on, with the motion that shows the flight.
constexpr gameid::SKILL_ID knock_on = 0x10000EC0;
/// A companion with a plain blow that it always uses, and the proving ground's first floor, to which it follows Mira.
constexpr std::int32_t chatter_wisp = 220;
constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t south = 4;
constexpr std::int32_t north = 0;

class ProvingShown : public cellars_fixture_t {
protected:
    ProvingShown() : cellars_fixture_t("proving_shown", ground_t::proving) {}

    /// Mira at the top of a passage, facing away from it, with the shade rat below her and a cellar rat below that.
    /// `revealing` plays the proving ground's difficulty whose floors show every enemy from their start.
    void set_up_passage(bool revealing = false) {
        if (revealing) {
            write_script("start", "local labels = script('start')\nfunction labels.top()\n SetVar('Difficulty', 7)\n "
                                  "call('cellars')\nend\n");
            start();
            for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
                game->frames();
            }
            ASSERT_TRUE(battle::current_battle()) << log.take();
            wait_for_turn(900);
            ASSERT_TRUE(turn_ready()) << log.take();
        } else {
            ASSERT_NO_FATAL_FAILURE(go_straight_down());
        }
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

    /// Whether the aim of Mira's knocking blow, as the floor's skill list shows it, marks the shade rat's cell.
    [[nodiscard]] bool aim_marks_shade() const {
        const auto door = battle::make_battle_io();
        const battle::io_t::aim_t aim = door->aim_with(info::skillinf_lookup(knock_on), nullptr);
        if (aim.marks == nullptr) {
            return false;
        }
        const auto& marks = *std::static_pointer_cast<std::array<std::shared_ptr<void>, 4>>(aim.marks);
        return marks[3] == scene().floor()->overlays().cell_boxes({shade->position()});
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

// While the shade rat hides beside Mira it is out of play: the aim of her knocking blow, which marked it while it was
// in sight, no longer marks it. Her own blow, swung from her turn, still strikes it.
TEST_F(ProvingShown, AHidingFoeIsUnmarkedYetMirasOwnBlowStrikesIt) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage());
    mira()->dir = south;
    EXPECT_TRUE(aim_marks_shade()) << "in sight, the rat is marked";
    mira()->dir = north;
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    mira()->dir = south;
    EXPECT_FALSE(aim_marks_shade()) << "hiding, the rat is not marked";
    shot("hiding_unmarked");

    bool struck = false;
    for (int turn = 0; turn < 4 && !struck && kept_hidden(); ++turn) {
        shade->set_hp(shade->max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = south;
        command("Return");
        struck = shade->hp() < shade->max_hp();
    }
    EXPECT_TRUE(struck) << "Mira's blow strikes the hiding rat\n" << log_text();
}

// On the difficulty whose floors show every enemy from their start, the floor's reveal takes in the shade rat while
// it is in sight, and leaves it out while it hides, the cellar rat behind it shown all along.
TEST_F(ProvingShown, AFloorThatShowsItsEnemiesLeavesAHidingFoeOut) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage(true));
    ASSERT_EQ(scene().difficulty()->id, 7);
    const std::uint32_t word = data::dungeon_data().floor_start_word;
    ASSERT_NE(word & data::dungeon_data_t::reveals_enemies, 0u);
    std::set<gameid::UNIT_ID> shown = battle::floor_start_reveals(scene(), word);
    EXPECT_TRUE(shown.contains(shade->id()));
    EXPECT_TRUE(shown.contains(behind->id()));
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    shown = battle::floor_start_reveals(scene(), word);
    EXPECT_FALSE(shown.contains(shade->id()));
    EXPECT_TRUE(shown.contains(behind->id()));
}

// The chatter wisp, which strikes a cellar rat beside it in its turn, holds its blows while the shade rat beside it
// hides: a foe out of play is no companion's target.
TEST_F(ProvingShown, ACompanionLeavesAHidingFoeAlone) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(220)\n    BTL_SetValetActive(220, true)\n"));
    clear_enemies();
    const auto wisp = find_race(chatter_wisp);
    ASSERT_TRUE(wisp) << log_text();
    const auto beside = [](math::point_t a, math::point_t b) {
        return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) == 1;
    };
    // Bare ground that no unit and no floor object covers.
    const auto bare = [](math::point_t at) {
        const stratum::stratum_t& floor = *scene().floor();
        if (at.x < 0 || at.y < 0 || at.x >= floor.width() || at.y >= floor.height() || !floor.cell(at).ground ||
            floor.cell(at).is_wall()) {
            return false;
        }
        for (const auto& [id, object] : scene().units()) {
            if (object->area().contains(at)) {
                return false;
            }
        }
        return std::ranges::none_of(scene().floor_objects(),
                                    [at](const auto& entry) { return entry.object->area().contains(at); });
    };
    std::optional<math::point_t> cell;
    for (const math::point_t way :
         {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const math::point_t at = mira()->position() + way;
        if (!cell && bare(at) && beside(at, wisp->position())) {
            cell = at;
        }
    }
    ASSERT_TRUE(cell) << "no room beside Mira and the wisp";
    shade = add_unit_at(shade_rat, *cell);
    ASSERT_TRUE(shade);
    const auto swing_away = [&] {
        const std::int32_t toward = facing_toward(shade->position());
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    };
    for (int turn = 0; turn < 4 && !kept_hidden(); ++turn) {
        swing_away();
    }
    ASSERT_TRUE(kept_hidden()) << "the shade rat hides beside Mira";
    int turns_beside = 0;
    for (int turn = 0; turn < 3 && kept_hidden(); ++turn) {
        shade->set_hp(shade->max_hp(), false);
        const bool near = beside(shade->position(), wisp->position());
        swing_away();
        if (near) {
            ++turns_beside;
            EXPECT_DOUBLE_EQ(shade->hp(), shade->max_hp()) << "the wisp struck the hiding rat\n" << log_text();
        }
    }
    EXPECT_GT(turns_beside, 0) << "the rat kept beside the wisp";
    shot("wisp_holds_off");
}

// Knocked into the cellar rat while it hides, the shade rat's records in the use carry its hiding, so the flight
// shows its actor and the stage waits on both flights before it hides it again.
TEST_F(ProvingShown, AKnockbackOfAHiddenFoeShowsItsFlight) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage());
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    mira()->dir = south;
    // Mira's own step holds the treatment under which a foe out of play is struck like any other.
    const auto as_her_step = battle::logic::treatment_path();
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
// shows every stealthy foe, as on any floor, and the rat, which cannot tell whether to hide while the floor opens,
// waits until it has opened: then, still beside Mira, it hides again before she acts, and stays hidden.
TEST_F(ProvingShown, ARestoredFloorLetsAHiddenFoeHideAgain) {
    ASSERT_NO_FATAL_FAILURE(set_up_passage());
    ASSERT_NO_FATAL_FAILURE(wait_for_hiding());
    command("Return");
    ASSERT_TRUE(kept_hidden()) << "still beside Mira";
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    shade.reset();
    behind.reset();
    ASSERT_NO_FATAL_FAILURE(load_saved_floor());
    bool seen_at_the_start = false;
    for (int frame = 0; frame < 900 && !turn_ready(); ++frame) {
        if (battle::current_battle()) {
            const auto found = find_race(shade_rat);
            seen_at_the_start = seen_at_the_start || (found && battle::turn::can_be_seen(*found));
        }
        game->frames();
    }
    wait_for_turn(900);
    ASSERT_TRUE(turn_ready());
    shade = find_race(shade_rat);
    ASSERT_TRUE(shade) << "the shade rat is on the restored floor";
    EXPECT_TRUE(seen_at_the_start) << "the floor's start shows it";
    EXPECT_TRUE(kept_hidden()) << "the rat waits for the floor to open, then hides";
    EXPECT_FALSE(battle::turn::can_be_seen(*shade));
    command("Return");
    EXPECT_TRUE(kept_hidden());
    EXPECT_FALSE(battle::turn::can_be_seen(*shade));
}

} // namespace
} // namespace test
