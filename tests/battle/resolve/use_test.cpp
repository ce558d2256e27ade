#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/logic/attack.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/area.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/unit_scene.h"
#include "battle/support/floor_picture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

enum : std::int32_t { fox = 0x100, slime };
constexpr gameid::SKILL_ID strike = 0x10000101;
/// Three cells to the right of the user, whichever way it faces.
constexpr std::int32_t row_right = 103;
constexpr std::int32_t counter_passive = 90;

/// A physical attack on the row to the right, for foes, at 5 TP.
info::skillinf_t strike_record() {
    info::skillinf_t skill{.id = strike,
                           .tp_cost = 5,
                           .range_id = row_right,
                           .kind = 2,
                           .scale = 1,
                           .ratio = 1,
                           .element = info::skillinf_t::no_element};
    skill.params[0] = info::attack_flag::physical;
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
    return skill;
}

class OneUse : public testing::Test {
protected:
    OneUse() {
        store.data.put_table(
            info::unit_table,
            {{.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}}});
        store.data.put_table(info::skill_table, {strike_record()});
        store.data.put_document(u"btRange", R"({"103": {"1": [0, [1, 0, 2, 0, 3, 0]]}})");
        store.data.put_config({{3, std::int32_t{100}}, {4, std::int32_t{100}}});
        reset_range_table();
        unit::unit_hooks() = {};
        strike_hooks() = {};
        use_hooks() = {};
        connect_damage_kinds();
        unit::player_set_tp(25);
        data::dungeon_word(data::dungeon_word_t::reaction) = Xorshift::xorshift_t<32>{0x1234567u};
    }
    ~OneUse() override {
        use_hooks() = {};
        strike_hooks() = {};
        unit::unit_hooks() = {};
        reset_range_table();
    }

    std::shared_ptr<unit::valet_unit_t> companion(math::point_t at) {
        return unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), at, 2, 0x2, {1, 2, 3, 4}, nullptr),
            {0, false}, 0);
    }
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), at, 0, 0x100, {5, 6, 7, 8}, nullptr),
            true, 1);
        unit->type = 0x100;
        return unit;
    }

    /// Gives the unit the passive through a condition of its own.
    void give(unit::unit_t& unit, const info::passiveinf_t& record) {
        unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        unit.clear_caches();
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    info::conditioninf_t origin{.id = 0x24000100};
    /// One open room of 8 x 5 cells.
    plain_floor_t floor = test::floor_picture({"11111111", "11111111", "11111111", "11111111", "11111111"});
};

// A companion at (1, 2) strikes the row to its right: the slime at (3, 2) is struck, the one at (6, 2) stands
// beyond the row and the one at (2, 0) beside it.
TEST_F(OneUse, ACompanionsAttackStrikesTheSlimeOnItsRowPaysItsTpAndMeetsACounterRoll) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    const auto beyond = enemy({6, 2});
    const auto beside = enemy({2, 0});
    static const info::passiveinf_t counter{.id = 0x24000190, .kind = counter_passive, .values = {0.5f, 0, 0}};
    give(*struck, counter);
    unit_scene_t scene(floor, {beside, struck, user, beyond});
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };

    // The counter's chance of 0.5 is decided by one draw in [0, 1) of the reaction word.
    auto word = data::dungeon_word(data::dungeon_word_t::reaction);
    (void)uniform_real_53(word);

    act::order_list_t orders;
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(strike), 0, nullptr, 0);
    resolve_options_t options;
    EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);

    ASSERT_EQ(orders.size(), 1u);
    const auto order = made.lock();
    ASSERT_EQ(orders.front(), order);
    ASSERT_EQ(order->subjects.size(), 1u);
    const act::subject_t& subject = order->subjects.front();
    EXPECT_EQ(subject.id, struck->id());
    EXPECT_EQ(subject.hit_grade, 2);
    // Attack 10 against half of the defence 8: 6 of the slime's 100 hit points.
    EXPECT_DOUBLE_EQ(struck->hp(), 94);
    EXPECT_DOUBLE_EQ(beyond->hp(), 100);
    EXPECT_DOUBLE_EQ(beside->hp(), 100);
    // Struck from the west, it turns west.
    EXPECT_EQ(subject.facing, 6);
    EXPECT_EQ(struck->dir, 6);
    // The party's TP is one: 25 less the 5 of the skill, out of 100.
    EXPECT_EQ(unit::player_tp(), 20);
    const act::show_consumed_t* shown = nullptr;
    for (const auto& suborder : order->suborders) {
        if (const auto* consumed = dynamic_cast<const act::show_consumed_t*>(suborder.get())) {
            shown = consumed;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->unit, user->id());
    EXPECT_EQ(shown->now.tp, 20);
    EXPECT_EQ(shown->maximum.tp, 100);
    // The struck slime stood still and holds a counter: its one draw was made, and nothing else drew on that word.
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::reaction), word);
}

// A strike that takes the slime's last hit points fells it: it leaves the floor and goes to the defeat rules.
TEST_F(OneUse, AStrikeThatFellsAnEnemyTakesItOffTheFloor) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    struck->set_hp(4, false);
    unit_scene_t scene(floor, {struck, user});
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };
    std::vector<gameid::UNIT_ID> removed;
    std::vector<std::pair<gameid::UNIT_ID, std::int32_t>> defeated;
    use_hooks().remove_battle_unit = [&](const unit::unit_t&, gameid::UNIT_ID id) { removed.push_back(id); };
    use_hooks().on_unit_defeated = [&](act::action_t&, unit::unit_t*, unit::unit_t& unit, std::int32_t mark) {
        defeated.emplace_back(unit.id(), mark);
    };

    act::order_list_t orders;
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(strike), 0, nullptr, 0);
    resolve_options_t options;
    EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);
    // 6 damage against 4 hit points.
    EXPECT_LT(struck->hp(), 1);
    EXPECT_EQ(removed, std::vector<gameid::UNIT_ID>{struck->id()});
    ASSERT_EQ(defeated.size(), 1u);
    EXPECT_EQ(defeated.front().first, struck->id());
    EXPECT_GT(defeated.front().second, 0);
}

} // namespace
} // namespace velmora::battle::logic
