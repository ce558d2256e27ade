// What the passives of a worn charm or of a thrown thing do on the proving ground's floor 9030: the ward charm leaves
// a coin snatcher and a pocket rat empty-handed, each told in the log; the sharing charm doubles a heal of Mira's hit
// points and the souring charm turns it into a hurt; and the bane pebble strikes with its own passives, twice as hard
// at a rat that counts as marked kin as at a plain cellar rat, whatever Mira wears.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::HasSubstr;

constexpr std::int32_t plain_floor = 9030;
/// Worn, each holds one passive: the ward against thieves, a heal share of 2, a heal share of -1.
constexpr std::int32_t ward_charm = 0x05000F60, sharing_charm = 0x05000F61, souring_charm = 0x05000F62;
/// Thrown, it lands with a fixed blow of 4 that takes the thrown thing's passives: while carried it holds a bonus of 1
/// against the kin that passive 30 marks.
constexpr std::int32_t bane_pebble = 0x05000F63;
/// A cellar rat that holds passive 30.
constexpr std::int32_t marked_rat = 935;
/// A foe that grabs at the party's coins, and one that picks at Mira's bag.
constexpr std::int32_t coin_snatcher = 361, pocket_rat = 362;
constexpr gameid::SKILL_ID coin_snatch = 0x10001081, pocket_pick = 0x10001082;
/// Mira's Second Wind, a heal of 10 HP.
constexpr gameid::SKILL_ID second_wind = 0x13000001;
constexpr std::int32_t north = 0;

/// The start script's Lua that gives Mira the item to wear before the floor is laid out.
std::string wearing(std::int32_t item) {
    return "_DAT_MakeItem(" + std::to_string(item) +
           ", 1, 0, 16)\n    assert(DAT_AddItem())\n    assert(DAT_Equip(10))";
}

std::size_t in_bag(std::int32_t id) {
    const auto& records = data::item_list(data::item_container_t::items).records;
    return static_cast<std::size_t>(std::ranges::count(records, id, &data::item_record_t::id));
}

class ProvingWornAndThrownPassives : public cellars_fixture_t {
protected:
    ProvingWornAndThrownPassives() : cellars_fixture_t("worn_and_thrown_passives", ground_t::proving) {}

    /// A foe of the race on the cell below Mira, carrying nothing, facing her.
    std::shared_ptr<battle::unit::unit_t> foe_below(std::int32_t race) {
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto foe = add_unit_at(race, below);
        if (!foe) {
            return nullptr;
        }
        if (auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(foe.get())) {
            const auto anything = [](const data::item_record_t&) { return true; };
            while (carrier->any_carried(anything)) {
                (void)carrier->take_carried(anything);
            }
        }
        foe->dir = north;
        battle::logic::ai_of(*foe).ids_enabled = true;
        return foe;
    }
};

// Both thieves try their hands on Mira, who wears the ward: the coin snatcher takes no coin and the pocket rat no loaf,
// and the log says so of each, the snatcher by its own name and the pocket rat's by Mira's.
TEST_F(ProvingWornAndThrownPassives, AWardCharmLeavesBothThievesEmptyHanded) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, wearing(ward_charm)));
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(2));
    data::set_ivalue(data::ivalue::money, 100);
    data::edit_item_list(data::item_container_t::items)
        .records.push_back({.id = bread, .info = info::find_unitinf(bread)});
    const std::size_t loaves = in_bag(bread);

    const struct {
        std::int32_t race;
        gameid::SKILL_ID skill;
        const char* line;
    } cases[] = {
        {coin_snatcher, coin_snatch, "Coin Snatcher[] comes away empty-handed."},
        {pocket_rat, pocket_pick, "Mira[] holds on to every belonging."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        const auto foe = foe_below(c.race);
        ASSERT_TRUE(foe);
        bool tried = false;
        for (int turn = 0; turn < 3 && log_text().find(c.line) == std::string::npos; ++turn) {
            foe->dir = north;
            const auto used = npc_turn({foe}, north);
            ASSERT_EQ(used.size(), 1u);
            tried = tried || std::ranges::count(used[0], c.skill) != 0;
        }
        EXPECT_TRUE(tried) << log_text();
        EXPECT_THAT(log_text(), HasSubstr(c.line));
        EXPECT_EQ(data::ivalue_at(data::ivalue::money), 100) << "no coin was taken";
        EXPECT_EQ(in_bag(bread), loaves) << "no loaf was taken";
    }
    shot("ward");
}

struct share_case_t {
    std::int32_t charm;
    double change;
    const char* line;
};

class ProvingHealShares : public ProvingWornAndThrownPassives, public testing::WithParamInterface<share_case_t> {};

// The Second Wind gives back 10 HP; the sharing charm makes it 20, and the souring charm takes 10 instead.
TEST_P(ProvingHealShares, AWornHealShareScalesTheSecondWind) {
    const share_case_t& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, wearing(c.charm)));
    clear_enemies();
    clear_companions();
    // Room for the heal below her maximum, or for the hurt above her last hit point.
    ASSERT_GT(mira()->max_hp(), 20);
    const double before = c.change > 0 ? mira()->max_hp() - c.change : mira()->max_hp();
    mira()->set_hp(before, true);
    ASSERT_TRUE(resolve_use(*mira(), second_wind));
    game->frames(120);
    EXPECT_EQ(mira()->hp(), before + c.change) << log_text();
    EXPECT_THAT(log_text(), HasSubstr(c.line));
    shot(c.change > 0 ? "shared_heal" : "soured_heal");
}

INSTANTIATE_TEST_SUITE_P(Charms, ProvingHealShares,
                         testing::Values(share_case_t{sharing_charm, 20, "Mira[] recovers 20 HP."},
                                         share_case_t{souring_charm, -10, "Mira[] takes 10 damage."}),
                         [](const testing::TestParamInfo<share_case_t>& info) {
                             return info.param.charm == sharing_charm ? std::string("Sharing") : std::string("Souring");
                         });

// The pebble's own bonus against marked kin doubles its blow on the marked rat; the plain rat takes the blow as it is.
TEST_F(ProvingWornAndThrownPassives, AThrownPebbleStrikesWithItsOwnPassives) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_companions();
    const struct {
        std::int32_t race;
        double damage;
        const char* line;
    } cases[] = {
        {marked_rat, 8, "Marked Rat[] takes 8 damage."},
        {rat, 4, "Cellar Rat[] takes 4 damage."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        ASSERT_TRUE(stand_above_open_column(3));
        const math::point_t cell{mira()->position().x, mira()->position().y + 2};
        clear_cell(cell);
        const auto foe = add_unit_at(c.race, cell);
        ASSERT_TRUE(foe);
        const double full = foe->hp();
        // One pebble at a time: what it holds while carried goes with it when it flies.
        game->lua("_DAT_MakeItem(" + std::to_string(bane_pebble) + ", 1, 0, 0); assert(DAT_AddItem())");
        ASSERT_EQ(in_bag(bane_pebble), 1u);
        const std::size_t said = log_text().size();
        ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(bane_pebble));
        wait_for_turn();
        const std::string log = log_text().substr(said);
        EXPECT_THAT(log, HasSubstr(c.line));
        if (scene().units().contains(foe->id())) {
            EXPECT_EQ(foe->hp(), full - c.damage) << log;
        }
        shot("pebble_" + std::to_string(c.race));
    }
}

} // namespace
} // namespace test
