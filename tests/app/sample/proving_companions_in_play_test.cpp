// Companions in play on the proving ground: the wisp and Tib both take the special record of the key enemy that falls
// as the last of his family.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "store/valets/youriki.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
constexpr std::int32_t boss_floor = 9020;
/// The drain warden: a key enemy counted with his family, of which he stands alone here.
constexpr std::int32_t warden = 175;
/// What the boss floor's growth gives each companion for a special record.
constexpr std::int32_t special_record_points = 3;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;

class CompanionsInPlay : public cellars_fixture_t {
protected:
    CompanionsInPlay() : cellars_fixture_t("companions_in_play", ground_t::proving) {}

    /// The start script's Lua that takes the races along as companions, in this order.
    static std::string party_of(std::initializer_list<std::int32_t> races) {
        std::string party;
        for (const std::int32_t race : races) {
            const std::string id = std::to_string(race);
            party += "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n";
        }
        return party;
    }

    /// Bare ground that no unit and no floor object covers.
    [[nodiscard]] static bool bare(math::point_t cell) {
        const stratum::stratum_t& floor = *scene().floor();
        if (cell.x < 0 || cell.y < 0 || cell.x >= floor.width() || cell.y >= floor.height() ||
            !floor.cell(cell).ground || floor.cell(cell).is_wall()) {
            return false;
        }
        for (const auto& [id, object] : scene().units()) {
            if (object->area().contains(cell)) {
                return false;
            }
        }
        return std::ranges::none_of(scene().floor_objects(),
                                    [cell](const auto& entry) { return entry.object->area().contains(cell); });
    }

    /// A bare cell beside both cells, those straight from `a` first.
    [[nodiscard]] static std::optional<math::point_t> bare_cell_beside_both(math::point_t a, math::point_t b) {
        for (const math::point_t way :
             {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const math::point_t cell{a.x + way.x, a.y + way.y};
            if (bare(cell) && std::max(std::abs(cell.x - b.x), std::abs(cell.y - b.y)) == 1) {
                return cell;
            }
        }
        return std::nullopt;
    }
};

// The drain warden, alone of his family, falls to Mira's blow as a key enemy. The roster's two companions each roll
// for the record of that fall, and each roll is the special one: the wisp and Tib both take the floor's special
// points.
TEST_F(CompanionsInPlay, EveryCompanionTakesTheSpecialRecordOfTheLastOfAFamily) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(boss_floor, party_of({wisp, tib}), R"(
-- A key enemy's strength goes by the stage's rank; this stage is of the first.
function BTL_GetStageRank(stage)
    return 1
end)"));
    ASSERT_TRUE(find_race(wisp) && find_race(tib)) << "both companions follow Mira\n" << log_text();
    game->frames(30);
    shot("two_companions");
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto boss = add_unit_at(warden, *beside, key_enemy);
    ASSERT_TRUE(boss);
    EXPECT_EQ(data::vyriki_value(wisp), 0);
    EXPECT_EQ(data::vyriki_value(tib), 0);

    mira()->dir = facing_toward(boss->position());
    boss->set_hp(1, false);
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(150);
    ASSERT_FALSE(scene().units().contains(boss->id())) << log_text();
    EXPECT_EQ(data::vyriki_value(wisp), special_record_points);
    EXPECT_EQ(data::vyriki_value(tib), special_record_points) << "only the first companion got the special record";
    wait_for_turn();
}

} // namespace
} // namespace test
