// The battle HUD's panels on the proving ground: two companions' panels at once, one under the other, and the one that
// moves up when the companion above falls; and Mira's blip on the floor map, whose four pings come again after a use
// of a skill that calls her back onto the map.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/radar.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
constexpr std::int32_t first_floor = 1001;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// Two heals of Mira's own cell: a lantern call that also calls her blip back onto the floor map, and the plain one.
constexpr gameid::SKILL_ID lantern_call = 0x10001A00, plain_heal = 0x13000001;
/// Mira's kind on the floor map, and how often her blip pings before it rests.
constexpr std::int32_t player_blip = 13;
constexpr std::int32_t blip_pings = 4;
/// The companions' panels stand in rows from y 52, 26 apart.
constexpr float first_row_y = 52 + 26, second_row_y = 52 + 2 * 26;

class ProvingHudPanels : public cellars_fixture_t {
protected:
    ProvingHudPanels() : cellars_fixture_t("hud_panels", ground_t::proving) {}

    static std::string party_of(std::initializer_list<std::int32_t> races) {
        std::string party;
        for (const std::int32_t race : races) {
            const std::string id = std::to_string(race);
            party += "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n";
        }
        return party;
    }

    [[nodiscard]] static Interface::cockpit_t& hud() { return stage().cockpit(); }

    [[nodiscard]] static Interface::vl_drawer_t* panel_of(const battle::unit::unit_t& unit) {
        return hud().find_valet_by_unit(static_cast<std::int32_t>(unit.id()));
    }

    /// Whether the companion's panel has come to rest in the row at `y`.
    [[nodiscard]] static bool rests_at(const battle::unit::unit_t& unit, float y) {
        const Interface::vl_drawer_t* panel = panel_of(unit);
        return panel != nullptr && !panel->sliding() && panel->position().y == y && panel->position().x >= 0;
    }

    /// A rat on a cell beside the unit, facing it; null when there is no room.
    std::shared_ptr<battle::unit::unit_t> rat_striking(const battle::unit::unit_t& unit) {
        const auto beside = free_cell_beside(unit.position());
        if (!beside) {
            return nullptr;
        }
        auto striker = add_unit_at(rat, *beside);
        if (!striker) {
            return nullptr;
        }
        constexpr std::array<math::point_t, 8> by_dir{
            {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
        striker->dir = static_cast<std::int32_t>(std::ranges::find(by_dir, unit.position() - *beside) - by_dir.begin());
        return striker;
    }

    [[nodiscard]] static std::int32_t player_pings() {
        const Interface::radar_t* radar = hud().radar();
        return radar != nullptr ? radar->ping_count(player_blip) : -1;
    }
};

// The wisp and Tib follow Mira onto the floor, and each gets a panel: one row under the other, in their acting order,
// each with its own portrait and hit points. A rat's blow to Tib shows on his panel alone. A rat beside the wisp
// strikes her down; her panel goes, and Tib's moves up into the first row, where it keeps his hit points.
TEST_F(ProvingHudPanels, TwoCompanionsHaveAPanelEachAndTheSecondMovesUpWhenTheFirstFalls) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, party_of({wisp, tib})));
    const auto first = find_race(wisp);
    const auto second = find_race(tib);
    ASSERT_TRUE(first && second) << "both companions follow Mira\n" << log_text();
    ASSERT_TRUE(wait_until([&] { return rests_at(*first, first_row_y) && rests_at(*second, second_row_y); }, 300))
        << "the wisp's panel in the first row, Tib's in the second";
    EXPECT_NE(panel_of(*first), panel_of(*second));
    EXPECT_EQ(panel_of(*first)->max_hp(), static_cast<std::int32_t>(first->max_hp()));
    EXPECT_EQ(panel_of(*second)->max_hp(), static_cast<std::int32_t>(second->max_hp()));
    EXPECT_TRUE(panel_of(*first)->has_portrait()) << "the wisp's portrait";
    EXPECT_TRUE(panel_of(*second)->has_portrait()) << "Tib's portrait";
    shot("two_companion_panels");

    // A rat's blow to Tib shows on Tib's panel alone.
    clear_enemies();
    const auto at_second = rat_striking(*second);
    ASSERT_TRUE(at_second);
    ASSERT_TRUE(resolve_use(*at_second, plain_attack));
    game->frames(120);
    ASSERT_LT(second->hp(), second->max_hp()) << log_text();
    EXPECT_EQ(panel_of(*second)->hp().target(), static_cast<std::int32_t>(second->hp()));
    EXPECT_EQ(panel_of(*first)->hp().target(), static_cast<std::int32_t>(first->max_hp()));
    clear_enemies();
    wait_for_turn();

    const auto rat_unit = rat_striking(*first);
    ASSERT_TRUE(rat_unit);
    first->set_hp(1, false);
    const gameid::UNIT_ID fallen_id = first->id();
    ASSERT_TRUE(resolve_use(*rat_unit, plain_attack));
    game->frames(150);
    ASSERT_FALSE(scene().units().contains(fallen_id)) << log_text();
    EXPECT_EQ(hud().find_valet_by_unit(static_cast<std::int32_t>(fallen_id)), nullptr) << "the fallen one's panel went";
    EXPECT_TRUE(wait_until([&] { return rests_at(*second, first_row_y); }, 300)) << "Tib's panel moves up";
    EXPECT_EQ(panel_of(*second)->hp().target(), static_cast<std::int32_t>(second->hp()));
    shot("one_companion_panel");
}

// Mira's blip pings four times once the floor is shown, and then rests. Her lantern call, a heal of her own cell that
// calls her back onto the map, lets it ping four times again; the plain heal leaves it resting.
TEST_F(ProvingHudPanels, ALanternCallLetsMirasBlipPingAgain) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor));
    clear_enemies();
    ASSERT_TRUE(wait_until([] { return player_pings() == blip_pings; }, 600)) << "pings: " << player_pings();

    for (const auto& [skill, pings_again] : {std::pair{plain_heal, false}, std::pair{lantern_call, true}}) {
        SCOPED_TRACE(testing::Message() << std::hex << skill);
        mira()->set_hp(mira()->max_hp() / 2, true);
        ASSERT_TRUE(resolve_use(*mira(), skill));
        bool rested = true;
        bool shown = false;
        for (int frame = 0; frame < 240; ++frame) {
            game->frames();
            if (!shown && player_pings() == 1) {
                shown = true;
                game->frames(10);
                shot("blip_pings_again");
            }
            rested = rested && player_pings() == blip_pings;
        }
        EXPECT_EQ(!rested, pings_again);
        if (pings_again) {
            EXPECT_TRUE(wait_until([] { return player_pings() == blip_pings; }, 600))
                << "the blip rests again after four pings: " << player_pings();
        }
        wait_for_turn();
    }
}

} // namespace
} // namespace test
