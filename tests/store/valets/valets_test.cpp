/*
 * Tests how companions join, gain levels, share progress and are built up for money, all in the
 * world from put_world. A level record reads as current level, best level and experience, and the
 * best experience is kept apart in a table by id. Several tests call put_world again with cells
 * that override its defaults. Most expected numbers follow from two rules of that world: level n
 * starts at 100 * (n - 1) experience, and the bought step to level n costs 100 * n.
 */
#include "store/valets/valets.h"

#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/party_fixture.h"
#include "store/valets/build_up.h"
#include "store/valets/growth.h"
#include "store/valets/spoofers.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using namespace test::party;
using info::level_record_t;
using info::level_result_t;
using testing::ElementsAre;
using testing::IsEmpty;
using enum level_result_t::kind_t;

class Valets : public testing::Test {
protected:
    Valets() { put_world(store.data); }

    // The valet has to have joined, because the result of find_valet is dereferenced unchecked.
    static level_record_t level_of(std::int32_t id) { return find_valet(id)->level; }
    static std::int32_t money() { return ivalue_at(ivalue::money); }

    test::fresh_store_t store;
};

TEST_F(Valets, JoinAtTheirInitialLevelOrKeepItAsTheirBest) {
    // No unit has the id 999, so there is no record to return.
    EXPECT_EQ(add_valet(999).record, nullptr);
    EXPECT_TRUE(add_valet(summoned).record->temporary);
    EXPECT_TRUE(add_valet(dragon, 9).created);
    EXPECT_EQ(level_of(dragon), (level_record_t{5, 5, 400}));

    erase_valet(dragon);
    // With 0 the dragon starts at level 1 without experience, but its initial level 5 still counts
    // as its best.
    add_valet(dragon, 0);
    EXPECT_EQ(level_of(dragon), (level_record_t{1, 5, 0}));
    EXPECT_EQ(valet_best_level_by_id(dragon), 5);

    // Recruiting uses up the table's entry for the dragon even though it is already here and keeps
    // its level. The entry of the unknown 999 stays.
    edit_cvalet_table() = {{dragon, 4}, {999, 2}};
    EXPECT_FALSE(recruit_valet(dragon).created);
    recruit_valet(999);
    EXPECT_EQ(valet_level(dragon), 1);
    EXPECT_EQ(cvalet_table(), (id_map_t{{999, 2}}));
}

TEST_F(Valets, TakeOverAnImportedBuildOnce) {
    edit_ryriki_table()[dragon] = 1;
    // 7 is the dragon's race number in put_world. Nobody with number 8 joins, so that entry has to
    // survive.
    edit_build_table() = {{7, {.best_exp = 750, .youriki = 25, .youkon = {0, 30, -4, 30}}}, {8, {}}};
    add_valet(dragon, 1);

    // The negative allotment becomes 0, and the last one is cut to 20 because a companion holds 50
    // in all: 30 + 0 + 20. Experience 750 lies between 700 and 800, which is level 8. The rank set
    // beforehand is dropped.
    EXPECT_THAT(valet_extra(dragon), ElementsAre(0, 30, 0, 20));
    EXPECT_EQ(valet_best_level_by_id(dragon), 8);
    EXPECT_EQ(vyriki_value(dragon), 25);
    EXPECT_THAT(ryriki_table(), IsEmpty());
    EXPECT_THAT(build_table(), ElementsAre(testing::Key(8)));
}

// The result's two numbers are the best level before and after. A new best outranks the fall from
// 4 to 3 in the first case, and a lower best with an unchanged level reports nothing in the third.
// The record is replaced in all four.
TEST_F(Valets, ReportHowAWholeLevelRecordDiffers) {
    const std::pair<level_record_t, level_result_t> cases[] = {
        {{3, 7}, {new_max, 6, 7}}, {{5, 6}, {rose, 6, 6}}, {{4, 5}, {}}, {{3, 6}, {fell, 6, 6}}};
    for (const auto& [level, result] : cases) {
        valet_record_t valet{.level = {4, 6, 300}};
        EXPECT_EQ(valet_set_exp(valet, level), result);
        EXPECT_EQ(valet.level, level);
    }
}

TEST_F(Valets, CanBePutOnTheirBestBeyondTheCapAndBack) {
    add_valet_exp(*add_valet(slime).record, 150);
    for (const bool keep : {false, true}) {
        // 1000 is level 11, one above the companions' cap of 10. It is set again in each round
        // because the kept round changes it.
        edit_bexp_table()[slime] = exp_at(11);
        const exp_snapshot_t snapshot = use_best_exp(slime, keep);
        EXPECT_EQ(valet_level(slime), 11);
        edit_valet(slime)->level.experience += 30;
        restore_exp(snapshot);
        // Level and experience return to 2 and 150, while the best level stays at 11. The 30
        // gained meanwhile reach the best experience when keep is set.
        EXPECT_EQ(level_of(slime), (level_record_t{2, 11, 150}));
        EXPECT_EQ(best_exp(slime), keep ? 1030 : 1000);
    }
}

TEST_F(Valets, ReadTheLevelOfTheirExperienceWithinBothCaps) {
    const valet_record_t at_four{.level = {1, 1, exp_at(4)}};
    const valet_record_t past_the_table{.level = {1, 1, exp_at(12) + 5000}};
    EXPECT_EQ(valet_level_state(at_four), 4);
    EXPECT_EQ(valet_level_state(past_the_table), 10) << "the companions' own cap";
    put_world(store.data, {}, {{6, 3}});
    EXPECT_EQ(valet_level_state(at_four), 3) << "the players' cap, when it is the lower";
}

TEST_F(Valets, GrowByLevelAndMoreWhenSpecial) {
    put_world(store.data, {}, {{119, 2}, {121, 25.0}});
    // Looked up after the second put_world, so that it refers to the table now in place.
    const info::unitinf_t& unit = *info::find_unitinf(slime);
    // Levels 1 to 6 have 100, 112, 125, 139, 154 and 170 hit points.
    const std::tuple<std::int32_t, growth_options_t, double> cases[] = {
        {0, {}, 100},
        {3, {}, 125},
        {4, {.level_includes_bonus = true}, 139},
        {4, {.boosted = true}, 170 * 2},
        {4, {.special = true}, 170 * 2},
        {4, {.special = true, .level_includes_bonus = true}, 139 * 1.5},
        {4, {true, true, true}, 170 * 1.5},
    };
    for (const auto& [level, options, hp] : cases) {
        EXPECT_THAT(unit_growth_values(unit, level, options), ElementsAre(testing::DoubleEq(hp), 10, 20, 30));
    }
    EXPECT_EQ(unit_growth_at_level({}, 9), 1);
}

TEST_F(Valets, ALoneSpooferIsJoinedBySiblingsThatShareItsProgress) {
    add_valet(slime);
    add_valet_exp(*add_valet(1234).record, 250);
    edit_bexp_table()[1234] = 600;
    set_valet_youkon(1234, 2, 7);
    set_youriki_by_id(1234, 15);
    set_youriki_rank_by_id(1234, 1);

    // 1230 and 1233 have not joined yet; this call adds them and gives them what 1234 has.
    // Experience 250 is level 3.
    normalize_spoofers();

    for (const std::int32_t id : spoofers) {
        ASSERT_TRUE(has_valet(id));
        EXPECT_EQ(level_of(id), (level_record_t{3, 3, 250}));
        EXPECT_EQ(std::tuple(best_exp(id), valet_param(id, 2), vyriki_value(id), ryriki_value(id)),
                  std::tuple(600, 7, 15, 1));
    }
    EXPECT_EQ(level_of(slime), level_record_t{});
}

TEST_F(Valets, WhatIsBoughtForOneSpooferIsBoughtForAll) {
    recruit_valet(1233);
    recruit_valet(slime);
    // Exactly enough for both purchases below: 100 for rank 1, and 200 + 300 for the steps to
    // levels 2 and 3.
    set_ivalue(ivalue::money, 600);
    set_valet_youkon(slime, 1, 9);
    // The slime is no spoofer, so its allotment must not reach 1230.
    share_spoofer_youkon(slime);
    EXPECT_EQ(valet_param(1230, 1), 0);

    set_valet_youkon(1233, 1, 4);
    share_spoofer_youkon(1233);
    set_youriki_by_id(1233, 10);
    EXPECT_TRUE(raise_youriki_rank(1233, 1));
    EXPECT_TRUE(build_up_valet(1233, 2));

    EXPECT_EQ(std::tuple(valet_param(1230, 1), vyriki_value(1230), ryriki_value(1230)), std::tuple(4, 10, 1));
    EXPECT_EQ(level_of(1230), (level_record_t{1, 3, 0}));
    EXPECT_EQ(best_exp(1230), exp_at(3));
    EXPECT_EQ(std::tuple(best_exp(slime), ryriki_value(slime), money()), std::tuple(0, 0, 0));
}

TEST_F(Valets, AYoukonIndexOutsideTheAllotmentsChangesNothing) {
    add_valet(slime);
    set_valet_youkon(slime, 1, 20);
    set_valet_youkon(slime, 3, 5);
    // Points to spend, so that a wrongly accepted index would show as a charge at the end.
    set_ivalue(ivalue::youkon, 999);
    const valet_record_t before = *find_valet(slime);

    // Allotments have the indices 1 to 3. The smallest integer is written as a difference because
    // 2147483648 does not fit an int literal.
    for (const std::int32_t index : {0, 5, -1, 4, 2'147'483'647, -2'147'483'647 - 1}) {
        EXPECT_EQ(set_valet_youkon(slime, index, 9), 0) << index;
        EXPECT_EQ(add_valet_youkon(slime, index, 9), 0) << index;
        EXPECT_EQ(valet_youkon_add_cost(slime, index, 9), 0) << index;
        EXPECT_EQ(*find_valet(slime), before) << index;
    }
    // The total has an index of its own, which only reads.
    EXPECT_EQ(valet_param(slime, 4), 25);
    EXPECT_EQ(valet_youkon_limit(slime, 4), 50);
    for (const std::int32_t index : {0, 5, -1}) {
        EXPECT_EQ(std::pair(valet_param(slime, index), valet_youkon_limit(slime, index)), std::pair(0, 0)) << index;
    }
    EXPECT_EQ(ivalue_at(ivalue::youkon), 999);
}

TEST_F(Valets, ARankTakesYourikiAndMoney) {
    // Money, youriki, step, and the rank and money afterwards.
    const std::array<std::int32_t, 5> cases[] = {
        {199, 30, 1, 1, 199}, {200, 19, 1, 1, 200}, {200, 20, 1, 2, 0},
        {900, 30, 5, 2, 700}, {900, 30, 0, 1, 900}, {900, 30, -1, 1, 900},
    };
    for (const auto& [purse, youriki, step, rank, rest] : cases) {
        set_ivalue(ivalue::money, purse);
        set_youriki_by_id(dragon, youriki);
        set_youriki_rank_by_id(dragon, 1);
        EXPECT_EQ(raise_youriki_rank(dragon, step), rank == 2);
        EXPECT_EQ(std::pair(ryriki_value(dragon), money()), std::pair(rank, rest));
    }
    EXPECT_EQ(rank_value(3), 30);
    EXPECT_EQ(rank_value(4), 0);
}

TEST_F(Valets, PricesFallFromTheLastInWholeTens) {
    put_world(store.data, {}, {{10, 3}, {11, 999}, {12, 0.5}, {13, 7}});
    // The last price is 999. Going down, a price is halved with the 7 taken into account and cut
    // to a whole ten; without the 7 the middle one would be 490. Prices below the first index are
    // 0, and those past the last repeat it.
    EXPECT_THAT(buildup_cost_table(), ElementsAre(0, 250, 500, 999));
    EXPECT_EQ(buildup_price(-1), 0);
    EXPECT_EQ(buildup_price(50), 999);

    set_ivalue(ivalue::money, 750);
    // The ends are clamped to 0 and 3, and the entries are running sums: 250, 250 + 500, 750 +
    // 999. With true the list stops at what the money covers, and a range that starts at the last
    // level is empty.
    EXPECT_THAT(buildup_cost_range(-5, 50, false), ElementsAre(0, 250, 750, 1749));
    EXPECT_THAT(buildup_cost_range(0, 3, true), ElementsAre(0, 250, 750));
    EXPECT_THAT(buildup_cost_range(3, 9, false), IsEmpty());

    put_world(store.data, {}, {{10, 3}, {11, 2'000'000'000}});
    EXPECT_THAT(buildup_cost_range(1, 3, false), ElementsAre(0, 1'999'999'900)) << "the next sum does not fit";
}

TEST_F(Valets, BuildUpRaisesTheBestAndLeavesTheCurrentLevel) {
    add_valet_exp(*add_valet(slime).record, 50);
    edit_bexp_table()[slime] = exp_at(4) + 30;
    set_ivalue(ivalue::money, 1099);
    // 0 buys nothing, 2 costs 500 + 600 and is one short, and 7 would lead from level 4 to 11,
    // past the cap.
    for (const std::int32_t levels : {0, 2, 7}) {
        EXPECT_FALSE(build_up_valet(slime, levels));
    }
    EXPECT_FALSE(build_up_valet(dragon, 1));
    EXPECT_EQ(std::pair(best_exp(slime), money()), std::pair(330, 1099));

    set_ivalue(ivalue::money, 500 + 600);
    EXPECT_EQ(build_up_valet(slime, 2), (level_result_t{new_max, 4, 6}));
    // The 30 beyond the start of level 4 are carried over to level 6.
    EXPECT_EQ(std::pair(best_exp(slime), money()), std::pair(exp_at(6) + 30, 0));
    EXPECT_EQ(level_of(slime), (level_record_t{1, 6, 50}));

    set_ivalue(ivalue::money, 9999);
    EXPECT_FALSE(build_up_valet(slime, 5));
    // Levels 7 to 10 cost 3400. The cap is level 10, so the 30 are dropped and the best ends at
    // 900.
    EXPECT_TRUE(build_up_valet(slime, 4));
    EXPECT_EQ(best_exp(slime), exp_at(10)) << "nothing is carried over the cap";
}

TEST_F(Valets, BuildUpStartsFromTheLevelThatWasPaidFor) {
    add_valet(dragon); // At level 5, with no best experience on record.
    // The price of the step to level 6. Counting from level 1 would charge 200 and leave the best
    // level at 5.
    set_ivalue(ivalue::money, 600);
    EXPECT_TRUE(build_up_valet(dragon, 1));
    EXPECT_EQ(valet_best_level_by_id(dragon), 6);
}

} // namespace
} // namespace velmora::data
