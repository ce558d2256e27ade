#include "battle/support/act_facade.h"
#include "battle/system/race_distributer.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle {
namespace {

using info::unit_flag_t;
using info::unit_kind_t;

enum : std::int32_t { plain_kind = 5, family = 10, variant_kind = 17, lone_variant = 20, floor_id = 1001 };

/// A floor whose race columns hold 3 of kind 5 and 2 of kind 17; kinds 17 and 20 have variants, only 10 and 13 of
/// the family of 17 exist, and none of 20's.
class RaceDistributer : public testing::Test {
protected:
    RaceDistributer() {
        const auto unit = [](std::int32_t id, bool variants) {
            info::unitinf_t record{.id = id, .kind = unit_kind_t::unit, .size = 1};
            if (variants) {
                record.flags = {unit_flag_t::spoofer};
            }
            return record;
        };
        store.data.put_table(info::unit_table, {unit(plain_kind, false), unit(family, false), unit(family + 3, false),
                                                unit(variant_kind, true), unit(lone_variant, true)});
        info::floorinf_t header{.id = info::floorinf_t::race_header_id};
        // A race column is truncated toward zero.
        header.race_weights = {plain_kind, 6, 7, 17.75f};
        info::floorinf_t floor{.id = floor_id};
        floor.race_weights = {3, 0, -1, 2};
        store.data.put_table(info::floor_table, {header, floor});
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(false, true);
    }
    ~RaceDistributer() override {
        system.reset();
        scene_hooks() = {};
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
};

TEST_F(RaceDistributer, WeighsThePositiveColumnsWithTheHeaviestLast) {
    system->floor_context.record = info::find_floorinf_by_id(floor_id);
    const race_distributer_t& races = system->race_distributer();
    ASSERT_EQ(races.entries.size(), 2u);
    EXPECT_EQ(races.entries[0].value, variant_kind);
    EXPECT_EQ(races.entries[0].weight, 2.0);
    EXPECT_EQ(races.entries[1].value, plain_kind);
    EXPECT_EQ(races.low, 0.0);
    EXPECT_EQ(races.high, 4.0);
    EXPECT_EQ(races.hit_chance, 0.1);
    // Both engines come from the seeds with salt 1.
    EXPECT_EQ(races.engine, seed_engine(system->seeds, 1, 0));
    EXPECT_EQ(races.check_engine, races.engine);
}

TEST_F(RaceDistributer, DrawsOnlyTheFloorsRaces) {
    data::set_ivalue(37, 12345);
    system->floor_context.record = info::find_floorinf_by_id(floor_id);
    int plain = 0;
    for (int i = 0; i < 200; ++i) {
        const picked_race_t picked = pick_race(*system);
        ASSERT_TRUE(picked.id == plain_kind || picked.id == family || picked.id == family + 3) << picked.id;
        ASSERT_NE(picked.record, nullptr);
        plain += picked.id == plain_kind ? 1 : 0;
    }
    // v runs over [0, 4): kind 17's weight of 2 takes half of it.
    EXPECT_GT(plain, 70);
    EXPECT_LT(plain, 130);
}

TEST_F(RaceDistributer, AFloorWithoutWeightsDrawsNothingAndFillsAgainLater) {
    EXPECT_EQ(pick_race(*system).id, 0);
    EXPECT_TRUE(system->race_distributer().entries.empty());
    system->floor_context.record = info::find_floorinf_by_id(floor_id);
    EXPECT_EQ(system->race_distributer().entries.size(), 2u);
}

TEST_F(RaceDistributer, TheVariantCoinKeepsItsStateInTheScriptValues) {
    data::set_ivalue(37, 0);
    EXPECT_EQ(resolve_variant(plain_kind).id, plain_kind);
    EXPECT_EQ(data::ivalue_at(37), 0);

    std::vector<bool> heads;
    std::vector<bool> drawn;
    for (int i = 0; i < 40; ++i) {
        const std::int32_t before = data::ivalue_at(37);
        const picked_race_t picked = resolve_variant(variant_kind);
        ASSERT_TRUE(picked.id == family || picked.id == family + 3) << picked.id;
        EXPECT_NE(data::ivalue_at(37), 0);
        heads.push_back(picked.id == family);
        drawn.push_back(data::ivalue_at(37) != before);
    }
    // A toss without a draw is one forced against a run of three. The streak is the program's, so the first three
    // may continue a run of earlier tosses.
    for (std::size_t i = 3; i < heads.size(); ++i) {
        if (!drawn[i]) {
            EXPECT_TRUE(heads[i - 1] == heads[i - 2] && heads[i - 2] == heads[i - 3] && heads[i] != heads[i - 1]) << i;
        }
    }
    // A run of three equal results is broken by the fourth.
    for (std::size_t i = 3; i < heads.size(); ++i) {
        EXPECT_FALSE(heads[i] == heads[i - 1] && heads[i] == heads[i - 2] && heads[i] == heads[i - 3]) << i;
    }
    EXPECT_NE(std::count(heads.begin(), heads.end(), true), 0);
    EXPECT_NE(std::count(heads.begin(), heads.end(), false), 0);
    // Neither 20 nor 23 is another member of the table: 20 stays.
    EXPECT_EQ(resolve_variant(lone_variant).id, lone_variant);
    EXPECT_EQ(resolve_variant(lone_variant).id, lone_variant);
}

} // namespace
} // namespace velmora::battle
