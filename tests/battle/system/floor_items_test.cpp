/*
 * Checks how items get onto a battle floor: how the item counts per category come down to the
 * floor's total, how the first items are laid and how a reward is laid. The first three tests call
 * the reduction alone and compare engine states to count its draws. The others run on a real
 * system whose floor is a built room; its drop record belongs to the fixture, so a test edits the
 * counts and then calls the maker. Hooks and the placement rule are global, so the fixture sets
 * them before use and clears them afterwards.
 */
#include "battle/support/act_facade.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/floor_items.h"
#include "battle/system/links_setup.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace velmora::battle {
namespace {

using counts_t = std::array<std::int32_t, 13>;

// Slot 0 holds the total and the slots from 1 on hold the counts by category, with unnamed
// categories at zero. So counts_of(3, {{1, 2}, {6, 2}, {8, 1}}) asks for five items under a total
// of three.
counts_t counts_of(std::int32_t total, std::initializer_list<std::pair<int, std::int32_t>> categories) {
    counts_t counts{};
    counts[0] = total;
    for (const auto& [category, count] : categories) {
        counts[static_cast<std::size_t>(category)] = count;
    }
    return counts;
}

TEST(InitialItemCounts, TheFirstFloorsDrawFromAListWeightedByCategory) {
    // The list is 1, 6, 6, 6, 8, 8. Seed 1 gives the outputs 1082269761 (mod 6 is 3: a 6) and then 201397313
    // (mod 5 is 3: now the 8, whose last unit takes both its entries away).
    counts_t counts = counts_of(3, {{1, 2}, {6, 2}, {8, 1}});
    Xorshift::xorshift_t<64> engine{1};
    reduce_item_counts(counts, true, engine);
    EXPECT_EQ(counts, counts_of(3, {{1, 2}, {6, 1}}));
    // Engines compare by their state, so equality with a copy moved on by two proves exactly two
    // draws. Five items over a total of three need two removals.
    Xorshift::xorshift_t<64> two_steps{1};
    two_steps.discard(2);
    EXPECT_EQ(engine, two_steps);
}

TEST(InitialItemCounts, ASingleEntryIsTakenFromWithoutADraw) {
    // Category 1 is the whole list, so there is nothing to choose: three units go, 4 becomes 1,
    // and the engine must still equal a new one.
    counts_t counts = counts_of(1, {{1, 4}});
    Xorshift::xorshift_t<64> engine{1};
    reduce_item_counts(counts, true, engine);
    EXPECT_EQ(counts, counts_of(1, {{1, 1}}));
    EXPECT_EQ(engine, Xorshift::xorshift_t<64>{1});

    // Two units of category 7 over a total of 1: one entry after the other.
    counts = counts_of(1, {{7, 2}, {2, 1}});
    reduce_item_counts(counts, true, engine);
    EXPECT_EQ(std::accumulate(counts.begin() + 1, counts.end(), 0), 1);
}

TEST(InitialItemCounts, LaterFloorsShuffleOnACopyAndDrawOnTheEngine) {
    // The sum of 2 is one over the total, so one unit goes at the cost of one engine step. The
    // check takes the sum alone, since the shuffle decides which category loses.
    counts_t counts = counts_of(1, {{6, 1}, {9, 1}});
    Xorshift::xorshift_t<64> engine{1};
    reduce_item_counts(counts, false, engine);
    EXPECT_EQ(std::accumulate(counts.begin() + 1, counts.end(), 0), 1);
    Xorshift::xorshift_t<64> one_step{1};
    one_step.discard(1);
    EXPECT_EQ(engine, one_step);

    // A sum within the total draws nothing.
    counts = counts_of(5, {{3, 2}, {4, 3}});
    reduce_item_counts(counts, false, engine);
    EXPECT_EQ(counts, counts_of(5, {{3, 2}, {4, 3}}));
    EXPECT_EQ(engine, one_step);
}

constexpr std::int32_t herb = 0x06000001;
constexpr std::int32_t shield = 0x04000001;

/// A plain room of 10 x 8 cells on floor 5, whose drop floor asks for herbs.
class FloorItems : public testing::Test {
protected:
    // The tables and hooks are in place before the system is made, and the room is built before
    // any test asks for a free cell.
    FloorItems() {
        store.data.put_table(info::unit_table, {{.id = shield,
                                                 .appearance_id = info::appearance::protector,
                                                 .kind = info::unit_kind_t::protector,
                                                 .size = 1},
                                                {.id = herb,
                                                 .appearance_id = info::appearance::consumable,
                                                 .kind = info::unit_kind_t::consumable,
                                                 .size = 1}});
        store.data.put_table(info::normal_dungeon_drops,
                             {{.id = shield, .rates = {{{1, 99, 50, 50}}}, .modes = {info::drop_mode_t::normal}},
                              {.id = herb, .rates = {{{1, 99, 50, 50}}}, .modes = {info::drop_mode_t::normal}}});
        unit::unit_hooks() = {};
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        reward_hooks() = {};
        // Hands out the address of the fixture's own record, so counts that a test writes after
        // construction are the ones the maker reads.
        reward_hooks().offset_floors = [this](system_t&) { return offset_floors_t{.drop = &drops}; };
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(system->floor_slot());
        // A fatal assertion returns from its function, which a constructor does not allow, hence
        // the EXPECT form.
        EXPECT_TRUE(holder.build(&system->drawers(), &system->advancers(), stratum::plain_layout({10, 8})));
        system->floor_context.state_word = 5;
        drops.level = 5;
    }
    // The system goes before the hooks are emptied, because the reward hook captures this fixture
    // and the next test must not find it.
    ~FloorItems() override {
        logic::set_placement_rule(nullptr);
        system.reset();
        scene_hooks() = {};
        reward_hooks() = {};
    }

    // Counts over the whole floor, so items of earlier calls in the same test are included. An
    // object that is not an item gives a null cast and adds nothing.
    [[nodiscard]] std::size_t herbs_on_floor() const {
        std::size_t count = 0;
        for (const auto& entry : system->floor_objects()) {
            const auto* item = dynamic_cast<const unit::litem_t*>(entry.object.get());
            count += item != nullptr && item->item.id == herb ? 1 : 0;
        }
        return count;
    }

    test::fresh_store_t store;
    info::floorinf_t drops;
    std::shared_ptr<system_t> system;
};

TEST_F(FloorItems, EachCategoryDrawsItsCountWithinTheTotal) {
    // Both ends of a range are equal here, so the number asked for does not depend on a draw.
    drops.item_counts[0] = {3, 3};
    drops.item_counts[6] = {2, 2};
    EXPECT_TRUE(add_initial_items(*system, false));
    EXPECT_EQ(herbs_on_floor(), 2u);

    // Over the total the count comes down first.
    drops.item_counts[0] = {1, 1};
    EXPECT_TRUE(add_initial_items(*system, false));
    // The two herbs of the first call still lie there; the second asks for two under a total of
    // one and adds one, which makes three.
    EXPECT_EQ(herbs_on_floor(), 3u);
}

TEST_F(FloorItems, EachItemLiesOnACellOfItsOwn) {
    drops.item_counts[0] = {4, 4};
    drops.item_counts[6] = {4, 4};
    ASSERT_TRUE(add_initial_items(*system, false));
    // A set drops repeated corners, so four entries for four herbs mean that no two share a cell.
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (const auto& entry : system->floor_objects()) {
        cells.emplace(entry.object->area().left, entry.object->area().top);
    }
    EXPECT_EQ(herbs_on_floor(), 4u);
    EXPECT_EQ(cells.size(), 4u);
}

TEST_F(FloorItems, NothingComesWithoutADropFloorOrATotal) {
    drops.item_counts[6] = {2, 2};
    // Two herbs are wanted here but the total was not set; below the total is set but the hook
    // that gives the drop record is gone. Either lack alone refuses.
    EXPECT_FALSE(add_initial_items(*system, false));
    reward_hooks().offset_floors = nullptr;
    drops.item_counts[0] = {3, 3};
    EXPECT_FALSE(add_initial_items(*system, false));
    EXPECT_EQ(herbs_on_floor(), 0u);
}

TEST_F(FloorItems, ARewardLeavesTheItemDrawsAsTheyWere) {
    // Any cell of the room is free.
    logic::set_placement_rule([](const logic::placement_query_t&, logic::cell_t cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < 10 && cell.y < 8;
    });
    // The cast holds because the fixture's make_facade hook builds this very type.
    auto& facade = static_cast<test::act_facade_t&>(system->facade());
    // Copies taken before the reward; afterwards both must be equal to them, so the reward may not
    // draw from either.
    const auto engine = system->item_rng;
    const auto state = system->acquire_rngs;
    EXPECT_EQ(add_reward_item(*system, {std::numeric_limits<std::int32_t>::min(), 0}, 9, 0, false, 1.0f), 0);
    EXPECT_EQ(system->item_rng, engine);
    EXPECT_EQ(system->acquire_rngs, state);
    // Rank 1 asks for two protectors; the shield is the only one, so each of the two draws lays one.
    std::size_t shields = 0;
    for (const auto& entry : system->floor_objects()) {
        const auto* item = dynamic_cast<const unit::litem_t*>(entry.object.get());
        shields += item != nullptr && item->item.id == shield ? 1 : 0;
    }
    EXPECT_EQ(shields, 2u);
    EXPECT_EQ(herbs_on_floor(), 0u);
    EXPECT_THAT(facade.calls, testing::IsSupersetOf({"launch", "subside"}));
    // Plays the queued presentation to its end; the footer lines are counted after that, one for
    // each shield laid.
    EXPECT_TRUE(facade.drain());
    EXPECT_EQ(
        std::ranges::count_if(facade.shown, [](const std::string& line) { return line.starts_with("footer_text"); }),
        2);
}

TEST_F(FloorItems, TheScriptsSetUpLaysTheFirstItemsAndTheReward) {
    // Fills the setup hooks with the real functions, so the calls below go through the same links
    // as a script's set-up.
    connect_setup_links();
    drops.item_counts[0] = {3, 3};
    drops.item_counts[6] = {2, 2};
    EXPECT_TRUE(setup_hooks().add_initial_items(*system));
    EXPECT_EQ(herbs_on_floor(), 2u);

    logic::set_placement_rule([](const logic::placement_query_t&, logic::cell_t cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < 10 && cell.y < 8;
    });
    // The two herbs are already there, so the reward is measured as a difference.
    const std::size_t before = system->floor_objects().size();
    // The hook takes the 1.0f before the 0 and the false, while add_reward_item itself takes it
    // last.
    EXPECT_EQ(setup_hooks().add_reward_item(*system, {std::numeric_limits<std::int32_t>::min(), 0}, 9, 1.0f, 0, false),
              0);
    EXPECT_EQ(system->floor_objects().size(), before + 2) << "rank 1 lays its two protectors";
    // The fixture's destructor does not touch the setup hooks, so the test empties them itself.
    setup_hooks() = {};
}

} // namespace
} // namespace velmora::battle
