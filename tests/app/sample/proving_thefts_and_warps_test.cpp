// Thefts on the proving ground's first floor, which spreads passive 79 over its cells. A pickpocket rat's theft from
// Mira: the fox bell she wears is taken and her aura goes out with it. A theft for Mira's side: her pilfer wisp, who
// takes only food, robs a rat that carries nothing of one of the items that the floor's foes may carry. And a warp of
// Mira from a hidden slab, which her controller remembers.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t pickpocket_rat = 315;
constexpr gameid::SKILL_ID pickpocket = 0x10000DC0;
constexpr std::int32_t fox_bell = 0x05000001;
constexpr std::int32_t north = 0;
constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t loose_slab = 0x01000002;
/// Mira's warp to the floor's way out.
constexpr gameid::SKILL_ID way_out_warp = 0x10000314;
/// A companion whose one skill is the pickpocket's theft, and who takes only food.
constexpr std::int32_t pilfer_wisp = 975;
/// The items of btConfig's list from 128, which a thief draws from when its victim carries nothing.
constexpr std::array<std::int32_t, 3> listed_loot{0x02000001, 0x02000003, 0x02000002};

class ProvingTheftsAndWarps : public cellars_fixture_t {
protected:
    ProvingTheftsAndWarps() : cellars_fixture_t("proving_thefts_and_warps", ground_t::proving) {}

    /// Mira's bag holds only `id`, worn by her.
    void wear_only(std::int32_t id) {
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        records.clear();
        data::item_record_t worn{.id = id, .info = info::find_unitinf(id), .owner = 10};
        worn.set(data::item_flag::equipment);
        records.push_back(worn);
        mira()->clear_caches();
    }

    static bool in_bag(std::int32_t id) {
        return std::ranges::any_of(data::item_list(data::item_container_t::items).records,
                                   [id](const data::item_record_t& item) { return item.id == id; });
    }

    /// With the pilfer wisp following her on the first floor and her bag empty, a rat with empty pockets stands
    /// beside both (`foe`).
    void rat_beside_mira_and_wisp() {
        ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(975)\n    BTL_SetValetActive(975, true)\n"));
        clear_enemies();
        data::edit_item_list(data::item_container_t::items).records.clear();
        const auto companion = find_race(pilfer_wisp);
        ASSERT_TRUE(companion) << log_text();
        std::optional<math::point_t> cell;
        for (const math::point_t way :
             {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const math::point_t at{mira()->position().x + way.x, mira()->position().y + way.y};
            const math::point_t from = companion->position();
            if (!cell && bare_cell(at) && std::max(std::abs(at.x - from.x), std::abs(at.y - from.y)) == 1) {
                cell = at;
            }
        }
        ASSERT_TRUE(cell) << "no room beside both";
        foe = add_unit_at(rat, *cell);
        ASSERT_TRUE(foe);
        auto* victim = dynamic_cast<battle::unit::enemy_unit_t*>(foe.get());
        ASSERT_TRUE(victim);
        while (victim->take_carried([](const data::item_record_t&) { return true; }).id != 0) {
        }
    }

    /// Mira swings away from the rat, turn by turn, until her bag holds `items` records or three turns have gone.
    void let_the_wisp_rob(std::size_t items) {
        const auto& bag = data::item_list(data::item_container_t::items).records;
        for (int turn = 0; turn < 3 && bag.size() < items; ++turn) {
            foe->set_hp(foe->max_hp(), false);
            mira()->set_hp(mira()->max_hp(), true);
            const std::int32_t toward = facing_toward(foe->position());
            mira()->dir = toward < 0 ? north : (toward + 4) % 8;
            command("Return");
        }
    }

    std::shared_ptr<battle::unit::unit_t> foe;

    /// The rat south of Mira, facing her, takes its turn while she swings at the cell above her.
    std::vector<std::vector<gameid::SKILL_ID>> rat_turn() {
        const math::point_t below = south_of_mira();
        clear_cell(below);
        const auto thief = add_unit_at(pickpocket_rat, below);
        EXPECT_TRUE(thief);
        if (!thief) {
            return {};
        }
        thief->dir = north;
        return npc_turn({thief}, north);
    }
};

// The bell lights her aura at her first step; the rat takes the bell, she no longer holds passive 79 and the aura goes
// out in the rat's own turn.
TEST_F(ProvingTheftsAndWarps, TheStolenFoxBellTakesMirasAuraWithIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    wear_only(fox_bell);
    ASSERT_TRUE(mira()->has_passive(79));
    battle::logic::log_t& controller = battle::logic::controller_of(*mira());
    step_south();
    wait_for_turn();
    ASSERT_EQ(controller.passive79_state, 1);

    const auto uses = rat_turn();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_THAT(uses[0], testing::Contains(pickpocket)) << log_text();
    EXPECT_FALSE(in_bag(fox_bell));
    EXPECT_THAT(log_text(), testing::HasSubstr("Fox Bell[] was snatched from the bag!"));
    EXPECT_FALSE(mira()->has_passive(79)) << "what she no longer wears gives her nothing";
    EXPECT_LE(controller.passive79_state, 0) << "the aura went out with the bell";
    shot("bell_stolen");
}

// The wisp and a rat with empty pockets stand beside Mira, who swings away from the rat. In the wisp's turn it uses its
// theft on the rat: with nothing carried and no chance drawn for a thief of food, the rat gives up an item of the
// configured list, which goes into Mira's bag, and the rat counts as robbed.
TEST_F(ProvingTheftsAndWarps, APilferWispRobsARatWithEmptyPocketsOfAListedItem) {
    ASSERT_NO_FATAL_FAILURE(rat_beside_mira_and_wisp());
    ASSERT_NO_FATAL_FAILURE(let_the_wisp_rob(1));
    auto* victim = dynamic_cast<battle::unit::enemy_unit_t*>(foe.get());
    const auto& bag = data::item_list(data::item_container_t::items).records;
    ASSERT_EQ(bag.size(), 1u) << log_text();
    EXPECT_THAT(listed_loot, testing::Contains(bag.front().id));
    EXPECT_THAT(log_text(), testing::HasSubstr("was stolen!"));
    ASSERT_TRUE(victim->ai);
    EXPECT_TRUE(victim->ai->robbed);
    shot("wisp_robbed_the_rat");
}

/// The kinds of item that a theft from an enemy draws from when it makes loot, and the item that stands for each on
/// the floor's drops in the game folder of the next test.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 10> loot_kinds{{{0x21000020, 0x06000120},
                                                                            {0x21000021, 0x06000121},
                                                                            {0x21000022, 0x06000122},
                                                                            {0x21000023, 0x06000123},
                                                                            {0x21000024, 0x06000124},
                                                                            {0x21000030, 0x06000125},
                                                                            {0x21000040, 0x06000126},
                                                                            {0x21000060, 0x06000127},
                                                                            {0x21000061, 0x06000128},
                                                                            {0x21000062, 0x06000129}}};
constexpr std::int32_t tide_salve = 0x02000003;

/// The proving ground with the wisp a thief of anything, whose theft is two lines: the main one, and after it a
/// line that is tested before the use. Every theft from an enemy that finds nothing makes loot, and each kind of loot
/// has one item on the floor's drops, which offer no other item of those kinds.
void lay_double_theft() {
    lay_proving_table("btUnit", [](std::string& text) {
        const std::string food_only =
            R"("growth_base": [18, 3, 2, 7], "base_experience": 3, "flags": [0, 0, 0, 0, 2, 0, 0, 0]})";
        const std::size_t at = text.find(food_only);
        ASSERT_NE(at, std::string::npos) << "the wisp's row";
        text.replace(at, food_only.size(), R"("growth_base": [18, 3, 2, 7], "base_experience": 3})");
        for (const auto& [kind, item] : loot_kinds) {
            add_table_row(
                text, R"({"id": )" + std::to_string(item) + R"(, "kind": 6, "appearance": )" + std::to_string(kind) +
                          R"(, "price": 3, "stack_limit": 9, "initial_stack": 1, "flags": [1, 0, 0, 0, 0, 0, 0, 0]})");
        }
    });
    lay_proving_table("btDropped", [](std::string& text) {
        for (const std::string_view row :
             {R"({"id": "0x02000001", "first": 1, "last": 1, "step": 1, "rate": [1, 3, 50, 40]})",
              R"({"id": "0x02000002", "rate": [1, 3, 30, 40]})", R"({"id": "0x03000001", "rate": [1, 3, 30, 30]})"}) {
            const std::size_t at = text.find(row);
            ASSERT_NE(at, std::string::npos) << row;
            const std::size_t id_end = text.find(',', at);
            text.replace(at, row.size(), text.substr(at, id_end - at) + "}");
        }
        for (const auto& [kind, item] : loot_kinds) {
            add_table_row(text, R"({"id": )" + std::to_string(item) + R"(, "rate": [1, 99, 100, 100]})");
        }
    });
    lay_proving_table("btSkill", [](std::string& text) {
        add_table_row(text, R"({"id": "0x10800DC0", "kind": 37, "params": [0, 0, 0, 0, 0], "ratio": 1, "element": -1,
     "flags": [0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0]})");
    });
    lay_proving_config([](std::string& text) {
        const std::string chance = R"("97": {"value": 0.1)";
        const std::size_t at = text.find(chance);
        ASSERT_NE(at, std::string::npos) << "btConfig 97";
        text.replace(at, chance.size(), R"("97": {"value": 1.0)");
    });
}

// The wisp's theft on a rat that carries a tide salve: the main line takes the salve, and the line after it, whose
// hit was settled while the rat still carried it, finds its pockets empty and makes an item of a drawn kind from what
// the floor's drops offer of that kind. Both go into Mira's bag.
TEST_F(ProvingTheftsAndWarps, ASecondLineOfATheftMakesLootOfTheKindsTheFloorsDropsOffer) {
    ASSERT_NO_FATAL_FAILURE(lay_double_theft());
    ASSERT_NO_FATAL_FAILURE(rat_beside_mira_and_wisp());
    game->lua("_DAT_MakeItem(" + std::to_string(tide_salve) + ", 1, 0, 0); assert(_BTL_CarryEnemy(" +
              std::to_string(foe->id()) + "))");
    ASSERT_NO_FATAL_FAILURE(let_the_wisp_rob(2));
    const auto& bag = data::item_list(data::item_container_t::items).records;
    ASSERT_EQ(bag.size(), 2u) << log_text();
    EXPECT_EQ(bag[0].id, tide_salve);
    EXPECT_THAT(loot_kinds, testing::Contains(testing::Pair(bag[1].info->appearance_id, bag[1].id)))
        << std::hex << bag[1].id;
    shot("wisp_made_loot");
}

// A warp of Mira from a hidden slab under her: her controller keeps the slab among the traps it knows.
TEST_F(ProvingTheftsAndWarps, AWarpFromAHiddenSlabKeepsItAmongTheTrapsMiraKnows) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t at = mira()->position();
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(at.x - 2) + ", " +
              std::to_string(at.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    const battle::unit::ltrap_t* slab = nullptr;
    for (const auto& entry : scene().floor_objects()) {
        const auto* trap = dynamic_cast<const battle::unit::ltrap_t*>(entry.object.get());
        if (trap && trap->position() == at) {
            slab = trap;
        }
    }
    ASSERT_TRUE(slab);
    ASSERT_TRUE(slab->ext) << "the slab lies hidden";
    const gameid::UNIT_ID slab_id = slab->id();
    const auto& known = battle::logic::pc_of(*mira()).known_traps;
    ASSERT_FALSE(known && known->contains(slab_id));

    scene().push_handover({.skill = info::skillinf_lookup(way_out_warp), .key = 0});
    ASSERT_TRUE(wait_until([&] { return mira()->position() != at; }, 600)) << log_text();
    wait_for_turn();
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->contains(slab_id));
}

} // namespace
} // namespace test
