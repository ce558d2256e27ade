// The floor map's markers while the kinds of the running floor change what the player knows: a foe that flutters off
// is off the map until it lands, and a map that Mira forgets takes the marks of what she had seen with it.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "stratum/cell.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Mira's forgetting of the floor's map, and her sense of the floor for two turns (her second skill key).
constexpr gameid::SKILL_ID forgetting = 0x10000308;
/// Mira's lunge three cells down the line ahead, whose trail the map takes in.
constexpr gameid::SKILL_ID lantern_lunge = 0x10000BC0;
/// The flicker moth, whose own skill warps it to a free cell nearby.
constexpr std::int32_t flicker_moth = 195;
constexpr std::int32_t north = 0, south = 4;

class ProvingKindsMarkers : public cellars_fixture_t {
protected:
    ProvingKindsMarkers() : cellars_fixture_t("kinds_markers", ground_t::proving) {}

    [[nodiscard]] static Interface::marker_t* marker_of(gameid::UNIT_ID id) {
        const auto actor = stage().stage().find_actor(id);
        return actor ? &actor->marker() : nullptr;
    }

    /// A cell of the room with another of the room below it, neither holding anything that lies on the floor, or
    /// none.
    [[nodiscard]] static std::optional<math::point_t> cell_in_room(std::int32_t room) {
        const stratum::stratum_t& floor = *scene().floor();
        const auto bare = [&](math::point_t cell) {
            return floor.floor_cell_index(cell) == room &&
                   std::ranges::none_of(scene().floor_objects(), [&](const auto& entry) {
                       return entry.object && entry.object->area().contains(cell);
                   });
        };
        for (std::int32_t y = 0; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                if (bare({x, y}) && bare({x, y + 1})) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }

    /// The floor objects that are no traps, by id.
    [[nodiscard]] static std::vector<gameid::UNIT_ID> object_ids() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && dynamic_cast<const battle::unit::ltrap_t*>(entry.object.get()) == nullptr) {
                ids.push_back(entry.object->id());
            }
        }
        return ids;
    }

    /// Whether the map shows the marker of each object, in their order.
    [[nodiscard]] static std::vector<bool> shown(const std::vector<gameid::UNIT_ID>& ids) {
        std::vector<bool> marks;
        for (const gameid::UNIT_ID id : ids) {
            const Interface::marker_t* marker = marker_of(id);
            marks.push_back(marker != nullptr && marker->shown);
        }
        return marks;
    }
};

// Mira steps up to the flicker moth two cells below her, which sees her come and flutters off: the map shows its
// marker as Mira comes, hides it while the warp plays, and shows it again once the moth has landed.
TEST_F(ProvingKindsMarkers, AFoeThatFluttersOffIsOffTheMapUntilItLands) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t step{mira()->rect.left, mira()->rect.top + 1};
    const math::point_t cell{step.x, step.y + 1};
    clear_cell(step);
    clear_cell(cell);
    const auto moth = add_unit_at(flicker_moth, cell);
    ASSERT_TRUE(moth);
    game->frames(30);

    // Each frame from the step on: whether the moth's marker is on the map.
    std::vector<bool> marks;
    game->hold("Down");
    for (int frame = 0; frame < 900 && !(frame > 60 && mira()->position() == step && turn_ready()); ++frame) {
        game->frames();
        if (mira()->position() == step) {
            game->release("Down");
        }
        const Interface::marker_t* marker = marker_of(moth->id());
        marks.push_back(marker != nullptr && marker->shown);
        if (marks.size() > 1 && marks[marks.size() - 2] && !marks.back()) {
            shot("moth_off_the_map");
        }
    }
    game->release("Down");
    wait_for_turn();
    ASSERT_EQ(mira()->position(), step);
    ASSERT_NE(moth->position(), cell) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Flicker Moth[] is whisked away."));
    const auto first_shown = std::ranges::find(marks, true);
    ASSERT_NE(first_shown, marks.end()) << "the moth comes onto the map as Mira steps up to it";
    const auto hidden = std::find(first_shown, marks.end(), false);
    EXPECT_NE(hidden, marks.end()) << "its marker hides while it warps";
    EXPECT_TRUE(marks.back()) << "and shows again once it has landed";
    shot("moth_landed");
}

// Mira walks into the store room, where the floor's pots and traps lie, and back to her own room: the map keeps their
// marks. Her forgetting takes them from the map, and what she does not see again stays forgotten.
TEST_F(ProvingKindsMarkers, ForgettingTheMapForgetsWhatMiraHadSeenOnIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto ids = object_ids();
    ASSERT_FALSE(ids.empty());
    const std::int32_t store_room =
        scene().floor()->floor_cell_index(scene().floor_objects().front().object->position());
    const math::point_t home = mira()->position();
    const std::int32_t home_room = scene().floor()->floor_cell_index(home);
    ASSERT_NE(store_room, home_room);
    EXPECT_THAT(shown(ids), testing::Each(false)) << "Mira has not been in the store room";

    const auto inside = cell_in_room(store_room);
    ASSERT_TRUE(inside);
    carry_mira_to(*game, *inside, south);
    step_south();
    wait_for_turn();
    shot("in_the_store_room");
    EXPECT_THAT(shown(ids), testing::Each(true)) << "she sees what lies there";
    carry_mira_to(*game, {home.x, home.y - 1}, south);
    step_south();
    wait_for_turn();
    ASSERT_EQ(scene().floor()->floor_cell_index(mira()->position()), home_room);
    EXPECT_THAT(shown(ids), testing::Each(true)) << "the map remembers it from her own room";
    shot("remembered");

    ASSERT_TRUE(resolve_use(*mira(), forgetting));
    game->frames(120);
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::HasSubstr("The floor slips from Mira's memory."));
    EXPECT_THAT(shown(ids), testing::Each(false)) << "the forgetting takes the store room's marks from the map";
    shot("forgotten");
}

// With nothing lying on the floor, Mira's forgetting while her sense holds leaves the markers' detection value at what
// the floor's sense gives, so the sense still shows on the map.
TEST_F(ProvingKindsMarkers, ForgettingOnABareFloorKeepsTheSenseOnTheMap) {
    constexpr std::uint32_t sense = 1u << 1;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    std::vector<math::point_t> lying;
    for (const auto& entry : scene().floor_objects()) {
        lying.push_back(entry.object->position());
    }
    for (const math::point_t cell : lying) {
        clear_cell(cell);
    }
    ASSERT_THAT(object_ids(), testing::IsEmpty());
    command("Delete");
    ASSERT_NE(scene().global_state().flag_words[0] & sense, 0u);
    // The stage's value goes back to none, so that only the forgetting can give it again.
    stage().stage().reveal_mask = 0;

    ASSERT_TRUE(resolve_use(*mira(), forgetting));
    game->frames(120);
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::HasSubstr("The floor slips from Mira's memory."));
    EXPECT_EQ(stage().stage().reveal_mask, scene().global_state().flag_words[0] & 0xffu);
    EXPECT_NE(stage().stage().reveal_mask & sense, 0u);
}

// Mira stands at the top of a passage, where she sees no further than the next cell, and lunges at a rat three cells
// down it: the map takes in the cells that her lunge passed, which she has not seen.
TEST_F(ProvingKindsMarkers, ALungeDownAPassageMarksTheCellsItPassedOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto top = passage_run(4);
    ASSERT_TRUE(top);
    carry_mira_to(*game, *top, south);
    const stratum::stratum_t& floor = *scene().floor();
    const auto known = [&](std::int32_t ahead) {
        return (floor.cell({top->x, top->y + ahead}).flags & stratum::knowledge::visited) != 0;
    };
    ASSERT_FALSE(known(2));
    ASSERT_FALSE(known(3));
    const auto rat_unit = add_unit_at(rat, {top->x, top->y + 3});
    ASSERT_TRUE(rat_unit);
    rat_unit->set_hp(rat_unit->max_hp() * 100, false);
    const double full = rat_unit->hp();

    ASSERT_NO_FATAL_FAILURE(hand_over_use(lantern_lunge));
    EXPECT_LT(rat_unit->hp(), full) << log_text();
    EXPECT_TRUE(known(1));
    EXPECT_TRUE(known(2)) << "the cell between Mira and the rat";
    EXPECT_TRUE(known(3)) << "the rat's cell";
    EXPECT_FALSE(known(4)) << "the cell beyond its reach stays unknown";
    shot("lunge_trail");
}

} // namespace
} // namespace test
