#include "battle/kinds/kind_services.h"
#include "battle/support/act_facade.h"
#include "battle/system/opening_links.h"
#include "battle/system/play_player_entrance.h"
#include "battle/system/player_setup.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace velmora::battle {
namespace {

constexpr gameid::RACE_ID hero = 10;
constexpr gameid::RACE_ID fox = 20;
constexpr gameid::RACE_ID owl = 30;

/// A scene over a plain room, made with its MP restored (so a level-up is pending), whose stage records what it is
/// asked to show; the floor's opening is connected as at start-up.
class OpeningLinks : public testing::Test {
protected:
    OpeningLinks() {
        store.data.put_table(
            info::unit_table,
            {info::unitinf_t{
                 .id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             info::unitinf_t{
                 .id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             info::unitinf_t{
                 .id = owl, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}}});
        kinds::kind_services() = {};
        connect_kind_services();
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        player_setup_hooks() = {};
        connect_player_entrance();
        connect_opening_links();
        system = pre_shared::make<system_t>(false, true);
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        EXPECT_TRUE(holder.build(nullptr, nullptr, stratum::plain_layout({12, 10})));
        system_t::set_current(system.get());
    }
    ~OpeningLinks() override {
        system_t::set_current(nullptr);
        system.reset();
        kinds::kind_services() = {};
        scene_hooks() = {};
        player_setup_hooks() = {};
    }

    test::act_facade_t& stage() { return dynamic_cast<test::act_facade_t&>(system->facade()); }
    [[nodiscard]] long count(const std::string& call) { return std::ranges::count(stage().calls, call); }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
};

// The first player set on the floor is introduced once: the pending level-up plays after a short wait, the level
// shown before the sound, and a later player of the same floor brings no second opening.
TEST_F(OpeningLinks, TheFirstPlayerIntroducesTheFloorOnce) {
    ASSERT_TRUE(player_setup_hooks().introduce_player);
    ASSERT_TRUE(system->levelup_pending);
    ASSERT_TRUE(set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false).made);
    EXPECT_FALSE(system->player_intro_pending);
    EXPECT_FALSE(system->levelup_pending);
    ASSERT_TRUE(stage().drain());

    const auto& calls = stage().calls;
    const auto wait = std::ranges::find(calls, "wait_time");
    ASSERT_NE(wait, calls.end());
    const auto level = std::find(wait, calls.end(), "update_player_lv");
    ASSERT_NE(level, calls.end());
    EXPECT_THAT(stage().shown, testing::Contains(testing::StartsWith("sound sc299")));

    const long levels = count("update_player_lv");
    ASSERT_TRUE(set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false).made);
    ASSERT_TRUE(stage().drain());
    EXPECT_EQ(count("update_player_lv"), levels);
}

// Without a pending level-up the opening shows the level as it is and plays nothing.
TEST_F(OpeningLinks, NoLevelUpPendingPlaysNoLevelUp) {
    system->levelup_pending = false;
    ASSERT_TRUE(set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false).made);
    ASSERT_TRUE(stage().drain());
    EXPECT_EQ(count("update_player_lv"), 0);
    EXPECT_THAT(stage().shown, testing::Not(testing::Contains(testing::StartsWith("sound sc299"))));
}

[[nodiscard]] bool next_to(math::point_t a, math::point_t b) {
    return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// The party's companions come onto the floor one behind the other, each on its own cell and with its actor; a
// second set-up of the same floor brings no second companion of a kind, and its player is the floor's only one.
TEST_F(OpeningLinks, CompanionsStandBehindTheOneBefore) {
    data::edit_avalet_table() = {fox, owl};
    const player_set_t set = set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false);
    ASSERT_TRUE(set.made);
    EXPECT_EQ(set.companions, (std::set<gameid::RACE_ID>{fox, owl}));

    std::map<gameid::RACE_ID, math::point_t> cells;
    for (const auto& [number, object] : system->units()) {
        if (const auto* unit = dynamic_cast<const unit::unit_t*>(object.get())) {
            cells[unit->record()->id] = unit->position();
        }
    }
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_TRUE(next_to(cells[hero], cells[fox]));
    EXPECT_TRUE(next_to(cells[fox], cells[owl]));
    EXPECT_NE(cells[owl], cells[hero]);
    EXPECT_GE(std::ranges::count(stage().calls, "add_actor"), 3);
    EXPECT_TRUE(stage().drain());

    const gameid::UNIT_ID first_player = system->player()->id();
    const player_set_t again = set_player(*system, hero, {no_coordinate, no_coordinate}, -1, false);
    ASSERT_TRUE(again.made);
    EXPECT_TRUE(again.companions.empty());
    EXPECT_FALSE(system->units().contains(first_player));
    EXPECT_EQ(system->units().size(), 3U);
}

// A floor entered through a trap that acts and leads off gives the player the conditions of the entry skill's lines
// that take it, once, and refreshes its cockpit; a floor entered any other way gives nothing.
TEST_F(OpeningLinks, AFloorEnteredThroughAnActingExitGivesTheEntryConditions) {
    constexpr gameid::CONDITION_ID dazed = 0x24000101;
    constexpr gameid::CONDITION_ID spared = 0x24000102;
    constexpr std::int32_t line = floor_entry_skill | info::effect_line_bit;
    store.data.put_table(info::condition_table,
                         {info::conditioninf_t{.id = dazed}, info::conditioninf_t{.id = spared}});
    store.data.put_table(info::passive_table,
                         {info::passiveinf_t{.id = dazed, .kind = 45}, info::passiveinf_t{.id = spared, .kind = 45}});
    info::skillinf_t condition_line{.id = line, .kind = 4};
    condition_line.params.words = {dazed, 4, 6, 8, 0};
    info::skillinf_t sparing_line = condition_line;
    sparing_line.params[0] = spared;
    sparing_line.targets = info::target_mask::player;
    info::skillinf_t other_kind = condition_line;
    other_kind.kind = 5;
    other_kind.params[0] = spared;
    store.data.put_table(info::skill_table,
                         {info::skillinf_t{.id = floor_entry_skill}, condition_line, sparing_line, other_kind});
    data::edit_exist_table() = {hero};
    data::set_ivalue(0, hero);

    struct case_t {
        std::int32_t entry_value;
        bool given;
        std::int32_t value_after;
    };
    for (const auto& [entry_value, given, value_after] :
         {case_t{1, true, -1}, case_t{0, false, 0}, case_t{-1, false, -1}}) {
        SCOPED_TRACE(entry_value);
        data::edit_status_data().timed.clear();
        stage().calls.clear();
        data::set_ivalue(data::ivalue::floor_entry_effect, entry_value);
        ASSERT_TRUE(set_player_from_script(system.get(), no_coordinate, no_coordinate, -1));
        ASSERT_TRUE(stage().drain());
        EXPECT_EQ(system->player()->has_condition(dazed), given);
        EXPECT_FALSE(system->player()->has_condition(spared));
        EXPECT_EQ(data::ivalue_at(data::ivalue::floor_entry_effect), value_after);
        // The entrance refreshes the cockpit once; a changed entry state once more.
        EXPECT_EQ(count("update_tp"), given ? 2 : 1);
    }
}

} // namespace
} // namespace velmora::battle
