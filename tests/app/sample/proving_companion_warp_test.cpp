// A companion answers Mira's mark on the proving ground: her rallying swing marks her cell and facing for the party,
// and in that turn a companion that cannot reach the foe strikes it from her place, then stands on its own cell
// again. A mark holds for the turn it was made in only.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/records/dung2_record.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;

/// A companion of the wisp's kind whose one skill, Spark, it always uses.
constexpr std::int32_t chatter_wisp = 220;
constexpr std::int32_t first_floor = 1001;
/// Mira's rallying swing: a light blow that marks her cell and facing for the party.
constexpr gameid::SKILL_ID rallying_swing = 0x10000A80;

[[nodiscard]] std::int32_t apart(math::point_t a, math::point_t b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

/// The blows that the log tells the rat took.
[[nodiscard]] std::size_t blows_on_the_rat(std::string_view log) {
    constexpr std::string_view line = "Cellar Rat[] takes";
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string_view::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

class CompanionWarp : public cellars_fixture_t {
protected:
    CompanionWarp() : cellars_fixture_t("companion_warp", ground_t::proving) {}
};

// The chatter wisp stands beside Mira, and a rat beside her on the far side, out of the wisp's reach. Mira's rallying
// swing at the rat marks her place: in that turn the wisp sparks the rat from Mira's cell, facing her way, and is back
// on its own cell afterwards, its mark answered. In the next turn Mira swings at nothing and marks nothing: the wisp
// does not go back to the old mark.
TEST_F(CompanionWarp, ACompanionStrikesFromMirasMarkInTheTurnSheMadeIt) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(220)\n    BTL_SetValetActive(220, true)\n"));
    clear_enemies();
    const auto companion = find_race(chatter_wisp);
    ASSERT_TRUE(companion) << log_text();
    const math::point_t at = mira()->position();
    const math::point_t own = companion->position();
    ASSERT_EQ(apart(own, at), 1) << "the wisp starts beside Mira";
    // A cell of bare ground beside Mira, two cells from the wisp.
    std::optional<math::point_t> far;
    for (const math::point_t way :
         {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const math::point_t cell{at.x + way.x, at.y + way.y};
        const auto& ground = scene().floor()->cell(cell);
        if (!far && apart(cell, own) >= 2 && ground.ground && !ground.is_wall()) {
            clear_cell(cell);
            far = cell;
        }
    }
    ASSERT_TRUE(far) << "no room beside Mira out of the wisp's reach";
    const auto foe = add_unit_at(rat, *far);
    ASSERT_TRUE(foe);
    ASSERT_GE(apart(foe->position(), own), 2);

    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = facing_toward(foe->position());
    const std::int32_t facing = mira()->dir;
    hand_over_use(rallying_swing);
    const data::dung2_record_t& marks = data::dung2_record();
    EXPECT_EQ(marks.party_mark.direction, facing) << "the swing marks Mira's facing";
    EXPECT_EQ(marks.party_mark.cell, at.x + at.y * scene().floor()->width()) << "the swing marks Mira's cell";
    const std::string first_turn = log_text();
    EXPECT_EQ(blows_on_the_rat(first_turn), 2u) << "the wisp did not spark the rat from Mira's mark\n" << first_turn;
    EXPECT_EQ(companion->position(), own) << "the wisp is not back on its own cell";
    EXPECT_EQ(battle::logic::ai_of(*companion).store_count_a, marks.party_mark.count) << "the wisp answered the mark";
    shot("struck_from_the_mark");

    ASSERT_TRUE(scene().units().contains(foe->id())) << first_turn;
    foe->set_hp(foe->max_hp(), false);
    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = (facing + 4) % 8;
    command("Return");
    const std::string second_turn = log_text().substr(first_turn.size());
    EXPECT_EQ(blows_on_the_rat(second_turn), 0u) << "the wisp went back to the old mark\n" << second_turn;
    EXPECT_FALSE(marks.party_mark.set) << "the mark outlived its turn";
}

} // namespace
} // namespace test
