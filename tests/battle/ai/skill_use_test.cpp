#include "battle/ai/skill_use.h"

#include "battle/act/action.h"
#include "battle/ai/choice_memory.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/state_kinds.h"
#include "battle/logic/attack.h"
#include "battle/logic/controller.h"
#include "battle/logic/steps.h"
#include "battle/logic/warping.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/unit_scene.h"
#include "battle/resolve/warp.h"
#include "battle/support/floor_picture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <bit>

namespace velmora::battle::ai {
namespace {

using logic::engine64_t;

enum : std::int32_t { fox = 0x100, slime = 0x101, hero = 0x102, owl = 0x103 };
constexpr gameid::SKILL_ID bite = 0x10000201;
constexpr gameid::SKILL_ID mend = 0x10000202;
constexpr gameid::SKILL_ID hop = 0x10000203;
constexpr gameid::SKILL_ID skip = 0x10000204;
constexpr gameid::SKILL_ID sting = 0x10000205;
constexpr gameid::SKILL_ID swarm = 0x10000206;
constexpr gameid::SKILL_ID salve = 0x10000207;
/// The condition that the sting gives.
constexpr gameid::CONDITION_ID poisoned = 0x24000301;
/// The cell ahead: straight ahead for direction 0, diagonally ahead for direction 1, turned for the others.
constexpr std::int32_t ahead = 110;

info::skillinf_t skill_record(gameid::SKILL_ID id, std::int32_t kind, std::uint8_t aims) {
    info::skillinf_t skill{
        .id = id, .range_id = ahead, .kind = kind, .scale = 1, .ratio = 1, .element = info::skillinf_t::no_element};
    skill.flags.bytes[0x54 - 0x4c] = aims;
    return skill;
}

/// A physical bite of foes; a mend of friends (kind 3); two foe skills that follow up into each other.
std::vector<info::skillinf_t> skills() {
    info::skillinf_t attack = skill_record(bite, 2, 2 << 4);
    attack.params[0] = info::attack_flag::physical;
    info::skillinf_t heal = skill_record(mend, 3, 1 << 4);
    // Hop follows up into skip, and skip into hop: their follow-up lines are their own records.
    info::skillinf_t first = skill_record(hop, 50, 2 << 4);
    first.params[0] = skip;
    first.flags.bytes[0x50 - 0x4c] = 1 << 1;
    info::skillinf_t second = skill_record(skip, 50, 2 << 4);
    second.params[0] = hop;
    second.flags.bytes[0x50 - 0x4c] = 1 << 1;
    // A sting of foes gives a condition; its line is judged by the npcs.
    info::skillinf_t poison = skill_record(sting, 4, 2 << 4);
    poison.params[0] = poisoned;
    poison.flags.bytes[0x55 - 0x4c] = 1 << 4;
    // A group of the bite and the sting, at a tenth and nine tenths of its rate (the sting's rate is the group's
    // second float).
    info::skillinf_t group = skill_record(swarm, 40, 2 << 4);
    group.params[0] = bite;
    group.params[1] = sting;
    group.params[4] = std::bit_cast<std::int32_t>(0.0f);
    group.scale = 1.0f;
    // A heal of friends' hit points (repair destination 23) whose line the npcs judge.
    info::skillinf_t balm = skill_record(salve, 3, 1 << 4);
    balm.params[1] = 23;
    balm.flags.bytes[0x55 - 0x4c] = 1 << 4;
    return {attack, heal, first, second, poison, group, balm};
}

class NpcSkillUse : public testing::Test {
protected:
    NpcSkillUse() {
        store.data.put_table(
            info::unit_table,
            {{.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}}});
        store.data.put_table(info::skill_table, skills());
        // The slime knows the bite, the fox the mend, both at half their chance.
        store.data.put_table(info::master_table, {{slime, {{{bite, 1, 100, 50}}}}, {fox, {{{mend, 1, 100, 50}}}}});
        store.data.put_document(u"btRange", R"({"110": {"1": [0, [0, -1], [1, -1]]}})");
        store.data.put_config({{3, std::int32_t{100}}, {4, std::int32_t{100}}});
        logic::reset_range_table();
        reset_hooks();
        logic::connect_damage_kinds();
        logic::step_hooks().turn_counter = [] { return 5; };
        logic::use_hooks().battle_units = [this](const unit::unit_t&) { return units; };
        logic::use_hooks().collect_area = [this](const logic::area_request_t& request) {
            logic::unit_scene_t scene(floor, units);
            return logic::collect_area_entries(scene, request);
        };
        skill_use_hooks().scene = [this](unit::unit_t&) { return std::make_shared<logic::unit_scene_t>(floor, units); };
        skill_use_hooks().sight = [](const unit::unit_t&) { return npc_sight_t{2, false}; };
        skill_use_hooks().has_living_companion = [](const unit::unit_t&) { return true; };
        skill_use_hooks().tracked_units = [this](const unit::unit_t&) { return tracked; };
    }
    ~NpcSkillUse() override {
        reset_hooks();
        logic::reset_range_table();
    }

    static void reset_hooks() {
        unit::unit_hooks() = {};
        logic::strike_hooks() = {};
        logic::use_hooks() = {};
        logic::step_hooks() = {};
        skill_use_hooks() = {};
    }

    std::shared_ptr<unit::valet_unit_t> companion(math::point_t at, std::int32_t facing = 0, std::int32_t race = fox) {
        auto unit = unit::make_valet_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at,
                                                                    facing, 0x2, {1, 2, 3, 4}, nullptr),
                                          {0, false}, 0);
        units.push_back(unit);
        tracked.push_back(unit);
        return unit;
    }
    /// An enemy of the second kind, which the npc rules take for an enemy.
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, std::int32_t facing = 0) {
        auto unit = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), at,
                                                                    facing, 0x200, {5, 6, 7, 8}, nullptr),
                                          true, 1);
        unit->type = 0x200;
        units.push_back(unit);
        return unit;
    }
    std::shared_ptr<unit::player_unit_t> player_at(math::point_t at) {
        auto unit = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), at, 0, 1, {9, 10, 11, 12}, nullptr));
        units.push_back(unit);
        return unit;
    }
    static void seed(unit::unit_t& unit, std::uint64_t order, std::uint64_t chance) {
        logic::ai_t& ai = logic::ai_of(unit);
        ai.engines[1] = engine64_t{77};
        ai.engines[2] = engine64_t{order};
        ai.engines[3] = engine64_t{chance};
    }

    std::int32_t think(unit::unit_t& unit, const skill_use_call_t& call = {}) {
        logic::warpable_t plain;
        return npc_use_skill(orders, step, unit, plain, call);
    }
    [[nodiscard]] std::shared_ptr<act::action_t> only_action() const {
        if (orders.size() != 1) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<act::action_t>(orders.front());
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    /// One open room of 5 x 5 cells.
    logic::plain_floor_t floor = test::floor_picture({"11111", "11111", "11111", "11111", "11111"});
    std::vector<std::shared_ptr<unit::unit_t>> units;
    /// The companions, which follow the player.
    std::vector<std::shared_ptr<unit::unit_t>> tracked;
    act::order_list_t orders;
    std::weak_ptr<act::action_t> step;
};

// Order word 0x9e3779b97f4a7c15: its bits 32 and 33 are 1, which shuffles the one candidate without a draw; the
// eight directions then shuffle to 6, 1, 5, 2, 0, 3, 4, 7. Only directions 7 (the fox at (1, 1)) and 2 (the fox at
// (3, 2)) hold a unit; both records hold one, so the one tried first wins: 2.
// Chance word 11: the bite's 50 % is drawn through the damped draw: one step, a shuffle of the two options that
// turns them (skip, use), and u = 0.879, beyond the skip's half: use. From word 12 the options turn the same way and
// u = 0.155 falls on the skip.
TEST_F(NpcSkillUse, AnEnemyBitesTheCompanionThatItsShuffledDirectionsReachFirst) {
    const auto slime_unit = enemy({2, 2}, 4);
    (void)companion({1, 1});
    const auto east = companion({3, 2});
    seed(*slime_unit, 0x9e3779b97f4a7c15, 11);

    ASSERT_NE(think(*slime_unit), 0);
    const auto action = only_action();
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->subjects.size(), 1u);
    EXPECT_EQ(action->subjects.front().id, east->id());
    EXPECT_EQ(action->subjects.front().hit_grade, 2);
    EXPECT_EQ(slime_unit->dir, 2);
    // Remembered as the last skill; each stored engine took one step for the use.
    logic::ai_t& ai = logic::ai_of(*slime_unit);
    EXPECT_EQ(ai.aux_a, bite);
    engine64_t order{0x9e3779b97f4a7c15};
    (void)order.next();
    engine64_t chance{11};
    (void)chance.next();
    EXPECT_EQ(ai.engines[2], order);
    EXPECT_EQ(ai.engines[3], chance);
    // The damped draw remembers that it answered "use".
    ASSERT_NE(ai.use_memory, nullptr);
    EXPECT_EQ(ai.use_memory->last, 1);
    EXPECT_EQ(ai.use_memory->repeats, 1u);
}

// As above the shuffled directions try 2 before 7, but the owl at (3, 2) already holds the sting's condition: the
// marking finds the sting useless there, so the direction of the fox at (1, 1) keeps the only positive value.
TEST_F(NpcSkillUse, AnEnemyStingsTheCompanionThatTheConditionWouldStillChange) {
    store.data.put_table(info::master_table, {{slime, {{{sting, 1, 100, 50}}}}});
    const auto slime_unit = enemy({2, 2}, 4);
    const auto north_west = companion({1, 1});
    const auto east = companion({3, 2}, 0, owl);
    static const info::conditioninf_t condition{.id = poisoned};
    east->conditions_for_update().push_back({0, {poisoned, 1, nullptr}, &condition, 3.0});
    ASSERT_TRUE(east->has_condition(poisoned));
    ASSERT_FALSE(north_west->has_condition(poisoned));
    seed(*slime_unit, 0x9e3779b97f4a7c15, 11);

    ASSERT_NE(think(*slime_unit), 0);
    const auto action = only_action();
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->subjects.size(), 1u);
    EXPECT_EQ(action->subjects.front().id, north_west->id());
    EXPECT_EQ(slime_unit->dir, 7);
}

// With at least the minimum count of candidates the skill used last is left out; with fewer it may come again.
TEST_F(NpcSkillUse, TheLastSkillWaitsWhileThereAreOthers) {
    const struct {
        const char* name;
        std::vector<info::ranged_entry_t> known;
        gameid::SKILL_ID used;
    } cases[] = {
        {"two skills", {{bite, 1, 100, 100}, {sting, 1, 100, 100}}, sting},
        {"the bite alone", {{bite, 1, 100, 100}}, bite},
    };
    for (const auto& c : cases) {
        // The units go before the tables change under them.
        orders.clear();
        tracked.clear();
        units.clear();
        info::masterinf_t master{.id = slime};
        std::ranges::copy(c.known, master.entries.begin());
        store.data.put_table(info::master_table, {master});
        const auto slime_unit = enemy({2, 2}, 4);
        (void)companion({3, 2});
        seed(*slime_unit, 0x9e3779b97f4a7c15, 11);
        logic::ai_of(*slime_unit).aux_a = bite;
        ASSERT_NE(think(*slime_unit), 0) << c.name;
        EXPECT_EQ(logic::ai_of(*slime_unit).aux_a, c.used) << c.name;
    }
}

// A swarm of an expanding race becomes a bite at 0 % and a sting at 100 %: the sting is used without a draw; any other
// race uses the swarm itself. A sting
// of 0 % is never drawn, unless passive 98 makes it the skill of the first turn, which is used without a draw.
TEST_F(NpcSkillUse, GroupSkillsAndTheFirstTurnsSkillChangeTheCandidates) {
    static const info::passiveinf_t first_turn = [] {
        info::passiveinf_t record{.id = 0x24000298, .kind = 98, .values = {1.0f, 0, 0}};
        record.params[0] = sting;
        return record;
    }();
    static const info::conditioninf_t origin{.id = 0x24000298};
    const struct {
        const char* name;
        bool expanding;
        gameid::SKILL_ID known;
        bool passive_98;
        std::int32_t turn;
        gameid::SKILL_ID used;
    } cases[] = {
        {"swarm", true, swarm, false, 5, sting},
        {"swarm of a plain race", false, swarm, false, 5, swarm},
        {"sting at 0 %", false, sting, false, 1, 0},
        {"sting of the first turn", false, sting, true, 1, sting},
        {"sting after the first turn", false, sting, true, 2, 0},
    };
    for (const auto& c : cases) {
        orders.clear();
        tracked.clear();
        units.clear();
        info::unitinf_t race{
            .id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}};
        race.flags.bytes[0x45 - 0x44] = c.expanding ? 1 << 7 : 0;
        store.data.put_table(
            info::unit_table,
            {{.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}}, race});
        store.data.put_table(info::master_table, {{slime, {{{c.known, 1, 100, c.known == swarm ? 100.0f : 0.0f}}}}});
        logic::step_hooks().turn_counter = [&c] { return c.turn; };
        const auto slime_unit = enemy({2, 2}, 4);
        (void)companion({3, 2});
        if (c.passive_98) {
            slime_unit->conditions_for_update().push_back({98, {first_turn.id, 1, &first_turn}, &origin, 1.0});
            slime_unit->clear_caches();
        }
        seed(*slime_unit, 0x9e3779b97f4a7c15, 12);
        EXPECT_EQ(think(*slime_unit) != 0, c.used != 0) << c.name;
        EXPECT_EQ(logic::ai_of(*slime_unit).aux_a, c.used) << c.name;
    }
}

TEST_F(NpcSkillUse, AnEnemyThatDrawsNoUseLeavesItsEnginesAsTheyWere) {
    const auto slime_unit = enemy({2, 2}, 4);
    (void)companion({3, 2});
    seed(*slime_unit, 0x9e3779b97f4a7c15, 12);

    EXPECT_EQ(think(*slime_unit), 0);
    EXPECT_TRUE(orders.empty());
    const logic::ai_t& ai = logic::ai_of(*slime_unit);
    EXPECT_EQ(ai.engines[2], engine64_t{0x9e3779b97f4a7c15});
    EXPECT_EQ(ai.engines[3], engine64_t{12});
    EXPECT_EQ(ai.aux_a, 0);
}

// The fox faces down (4): among its shuffled directions 6, 1, 5, 2, 0, 3, 4, 7 the facing changes places with the
// first, 4, 1, 5, 2, 0, 3, 6, 7. The player stands north (0), a fellow fox south-east (3) and a slime west (6), which
// a mend of friends does not take. The player's selector comes before the companions': the mend goes north.
// Chance word 11: the companion draws its 50 % plainly, u = 0.453 below one half: it mends.
TEST_F(NpcSkillUse, ACompanionMendsThePlayerBeforeAnotherCompanion) {
    const auto fox_unit = companion({2, 2}, 4);
    const auto player = player_at({2, 1});
    const auto fellow = companion({3, 3});
    (void)enemy({1, 2});
    seed(*fox_unit, 0x9e3779b97f4a7c15, 11);

    skill_use_call_t call;
    call.player = player;
    ASSERT_NE(think(*fox_unit, call), 0);
    const auto action = only_action();
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->subjects.size(), 1u);
    EXPECT_EQ(action->subjects.front().id, player->id());
    EXPECT_EQ(fox_unit->dir, 0);
    // A companion's skill of friends is remembered; its engines stepped once each.
    const logic::ai_t& ai = logic::ai_of(*fox_unit);
    EXPECT_EQ(ai.aux_a, mend);
    engine64_t chance{11};
    (void)chance.next();
    EXPECT_EQ(ai.engines[3], chance);
    (void)fellow;
}

// The salve's line is judged by the repair test: above 0.9 of its maximum a target needs no heal; below it the
// chance is certain (lo = hi = 1). With the player first among the selectors, a hurt player is healed; at full hit
// points it is passed over for the hurt companion to the south-east; with nobody hurt the fox uses nothing.
TEST_F(NpcSkillUse, ACompanionHealsOnlyAFriendThatIsHurt) {
    kinds::connect_state_usefulness();
    store.data.put_config({{3, std::int32_t{100}}, {4, std::int32_t{100}}, {34, 0.9f}, {36, 1.0f}, {37, 1.0f}});
    reset_bt_config();
    store.data.put_table(info::master_table, {{fox, {{{salve, 1, 100, 50}}}}});
    const struct {
        const char* name;
        double player_hp;
        double fellow_hp;
        bool used;
        std::int32_t direction;
        bool on_player;
    } cases[] = {
        {"only the companion hurt", 100, 10, true, 3, false}, {"both hurt", 10, 10, true, 0, true},
        {"only the player hurt", 10, 100, true, 0, true},     {"the player at 0.95", 95, 100, false, 4, false},
        {"nobody hurt", 100, 100, false, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        units.clear();
        tracked.clear();
        orders.clear();
        const auto fox_unit = companion({2, 2}, 4);
        const auto player = player_at({2, 1});
        const auto fellow = companion({3, 3});
        (void)enemy({1, 2});
        ASSERT_EQ(player->max_hp(), 100);
        ASSERT_EQ(fellow->max_hp(), 100);
        (void)player->set_hp(c.player_hp, false);
        (void)fellow->set_hp(c.fellow_hp, false);
        seed(*fox_unit, 0x9e3779b97f4a7c15, 11);

        skill_use_call_t call;
        call.player = player;
        EXPECT_EQ(think(*fox_unit, call) != 0, c.used);
        EXPECT_EQ(fox_unit->dir, c.direction);
        if (c.used) {
            const auto action = only_action();
            ASSERT_NE(action, nullptr);
            ASSERT_EQ(action->subjects.size(), 1u);
            EXPECT_EQ(action->subjects.front().id, c.on_player ? player->id() : fellow->id());
        } else {
            EXPECT_TRUE(orders.empty());
        }
    }
}

// A forced direction needs no target: the bite goes west, where nobody stands, once the damped draw of chance word
// 11 says use; the remembered blocked direction is forgotten afterwards. Asked for exempt skills only, the slime has
// none to use.
TEST_F(NpcSkillUse, AForcedDirectionUsesAnAttackWhereNobodyStands) {
    const auto slime_unit = enemy({2, 2}, 4);
    (void)companion({3, 2});
    seed(*slime_unit, 0x9e3779b97f4a7c15, 11);
    logic::ai_t& ai = logic::ai_of(*slime_unit);
    ai.memo_b = {.memo_cell = 11, .memo_key = 6, .memo_turn = 4};

    skill_use_call_t exempt_only;
    exempt_only.options = {.forced_direction = 6, .only_exempt = 1, .forget_memo = 1, .check_memo = 1};
    EXPECT_EQ(think(*slime_unit, exempt_only), 0);
    EXPECT_TRUE(ai.memo_b.is_set());

    skill_use_call_t forced;
    forced.options.forced_direction = 6;
    ASSERT_NE(think(*slime_unit, forced), 0);
    const auto action = only_action();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->subjects.empty());
    EXPECT_EQ(slime_unit->dir, 6);
    EXPECT_FALSE(ai.memo_b.is_set());
}

TEST_F(NpcSkillUse, ACompanionWithoutAFoeInReachUsesNothing) {
    const auto fox_unit = companion({0, 0}, 4);
    const auto player = player_at({0, 1});
    seed(*fox_unit, 0x9e3779b97f4a7c15, 11);
    skill_use_call_t call;
    call.player = player;
    EXPECT_EQ(think(*fox_unit, call), 0);
    EXPECT_TRUE(orders.empty());
}

// In warp mode the companion stands on the destination while it decides. Its mend is no warp skill, so it uses
// nothing, and it must not stay where the warp put it.
TEST_F(NpcSkillUse, ACompanionThatWarpsToNoUseGoesBackWhereItStood) {
    logic::use_hooks().make_warping = [](const logic::warp_locate_t& place, const std::shared_ptr<unit::unit_t>& owner,
                                         const std::shared_ptr<unit::unit_t>& warper) {
        return std::make_shared<logic::warping_t>(place, owner, warper);
    };
    const auto fox_unit = companion({0, 0}, 4);
    const auto player = player_at({2, 1});
    data::dung2_record().party_mark = {.cell = 18, .direction = 2, .set = true, .count = 1};
    logic::warpable_t warp(std::static_pointer_cast<unit::unit_t>(player),
                           std::static_pointer_cast<unit::unit_t>(fox_unit));
    ASSERT_TRUE(warp.eligible(*fox_unit));

    skill_use_call_t call;
    call.player = player;
    EXPECT_EQ(npc_use_skill(orders, step, *fox_unit, warp, call), 0);
    EXPECT_EQ(fox_unit->rect.origin(), (math::point_t{0, 0}));
    EXPECT_EQ(fox_unit->dir, 4);
}

TEST_F(NpcSkillUse, AChainOfFollowUpsThatComesRoundStops) {
    // Hop follows up into skip and skip into hop: the use is hop, then skip once, and the chain ends.
    store.data.put_table(info::master_table, {{slime, {{{hop, 1, 100, 100}}}}});
    const auto slime_unit = enemy({2, 2}, 2);
    (void)companion({3, 2});
    seed(*slime_unit, 0, 11);
    ASSERT_NE(think(*slime_unit), 0);
    EXPECT_EQ(orders.size(), 2u);
}

TEST(FollowUpSkill, NeverAnswersTheSkillItself) {
    test::fresh_store_t store;
    info::skillinf_t self = skill_record(hop, 50, 0);
    self.params[0] = hop;
    info::skillinf_t second_self = skill_record(skip, 50, 0);
    second_self.params[0] = 0x10000299;
    second_self.params[1] = skip;
    store.data.put_table(info::skill_table, {self, second_self});
    store.data.put_table(info::unit_table, {{.id = fox, .kind = info::unit_kind_t::unit, .size = 1}});
    std::int32_t serial = 1;
    auto unit = unit::make_valet_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), {0, 0}, 0, 0x2, {1, 2, 3, 4}, nullptr),
        {0, false}, 0);
    EXPECT_EQ(follow_up_skill(*info::skillinf_lookup(hop), *unit), nullptr);
    // Its second follow-up names itself and its first names no skill: nothing, and no draw.
    const engine64_t before = logic::ai_of(*unit).engines[2];
    EXPECT_EQ(follow_up_skill(*info::skillinf_lookup(skip), *unit), nullptr);
    EXPECT_EQ(logic::ai_of(*unit).engines[2], before);
}

} // namespace
} // namespace velmora::battle::ai
