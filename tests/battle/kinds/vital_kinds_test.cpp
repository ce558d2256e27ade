/*
 * Runs the battle effects that change HP, MP, TP, levels, lasting bonuses and hunger, and checks
 * both their answers and their side effects. Most tests build an effect line, wrap it in a use
 * with a chosen user, put the target in a snapshot and apply the use to it. Others call the hooks
 * that run before or after the targets are computed, or the check by which an npc judges a repair.
 * Results are then read from the unit, the shared player and dungeon state, the log lines and the
 * order's records. Thresholds and message texts must be in place first, so the fixture's
 * constructor supplies them.
 */
#include "battle/act/hud_suborders.h"
#include "battle/kinds/state_fixture.h"
#include "battle/kinds/vital_kinds.h"
#include "battle/logic/controller.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "store/state/script_values.h"

#include <cmath>
#include <limits>

namespace velmora::battle::kinds {
namespace {

using logic::unit_snapshot_t;

class VitalKinds : public test::state_kinds_t {
protected:
    VitalKinds() {
        // The repair chance of an npc: lo 0, hi 1 and the exponent 0, so any hurt target is certain.
        store.data.put_config(
            {{3, std::int32_t{100}}, {4, std::int32_t{100}}, {34, 0.9f}, {35, 0.0f}, {36, 0.0f}, {37, 1.0f}});
        // The first table holds message templates by number, the second unit names. The expected
        // log lines are built from both: "<unit> MP+<num>" with Hero and 3 becomes "Hero MP+3",
        // with a colour mark round the name. A test that expects a new message needs its template
        // here.
        texts(R"({"3": "<unit> grows", "4": "<unit> shrinks", "10": "<unit> TP+<num>", "11": "<unit> TP-<num>",
                  "14": "<unit> hurt <num>", "16": "<unit> healed <num>", "19": "<unit> MP+<num>", "256": "<unit> HP+<num>",
                  "258": "<unit> TPcap+<num>"})",
              R"({"256": "Hero", "257": "Fox", "258": "Slime", "259": "Statue"})");
    }

    /// Gives the unit a passive through a condition of its own.
    void give(unit::unit_t& unit, const info::passiveinf_t& record) {
        // The entry takes the addresses of the record and of origin, so both have to stay alive
        // while the unit is in use. The callers pass static records. The caches are cleared
        // afterwards because values computed before the change could hide the new passive.
        unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        unit.clear_caches();
    }

    // A member rather than a local of give(), so its address is still good after that call
    // returns.
    info::conditioninf_t origin{.id = 0x24000100};
};

TEST_F(VitalKinds, ARepairTakesItsAmountFromTheRightStatAndRefusesWhatItCannotReach) {
    struct case_t {
        const char* name;
        std::int32_t source;
        float scale;
        float bias;
        std::int32_t race;
        double hp;
        std::int32_t grade;
        bool answer;
        double after;
    };
    // The user's stat 2 is 3: 0.5 x 3 = 1.5 is truncated to 1; a bias of -5 gives less than 1, raised to 1;
    // source 27 is the target's whole maximum.
    const std::vector<case_t> cases{
        {"half of the user's attack", 2, 0.5f, 0, slime, 50, 2, true, 51},
        {"an amount below one is one", 2, 1, -5, slime, 50, 2, true, 51},
        {"twice the attack and a bias", 2, 2, 4, slime, 50, 2, true, 60},
        {"the target's maximum, which the repair does not cap", 27, 0, 0, slime, 40, 2, true, 140},
        {"a missed target", 2, 2, 4, slime, 50, 1, false, 50},
        {"an inanimate target", 2, 2, 4, statue, 50, 2, false, 50},
        {"a fallen target", 2, 2, 4, slime, 0.5, 2, false, 0},
    };
    // Amounts traced with the user's 3: 2 x 3 + 4 = 10 takes 50 to 60, and 1 x 3 - 5 = -2 is
    // raised to 1. For source 27 the scale of 0 does not cancel the amount: the maximum of 100 is
    // added whole, 40 to 140. The fallen target holds 0.5 hit points, which effective_hp reads as
    // 0, and the repair refuses it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second parameter picks what is restored, 23 for HP and 24 for MP, and the third
        // names the source of the amount.
        auto repair = line(3, {0, 23, c.source}, c.scale, c.bias, 1);
        auto made = use(enemy(), repair);
        // The stats are set after the use is built and before it is applied, so the amount must be
        // worked out inside apply.
        made.user->stats = {1, 3, 5, 7};
        unit_snapshot_t target(enemy(c.race));
        (void)target.raw->set_hp(c.hp, false);
        EXPECT_EQ(made.apply(target, c.grade), c.answer);
        EXPECT_DOUBLE_EQ(target.raw->effective_hp(), c.after);
        // A refusal must also be silent: a log line may appear only when the answer is true.
        EXPECT_EQ(made.lines().empty(), !c.answer);
    }
    // An enemy has no MP of the party's: nothing changes, and there is no line of it.
    auto mana = use(enemy(), line(3, {0, 24, 2}, 1, 0, 1));
    mana.user->stats = {1, 3, 5, 7};
    unit_snapshot_t foe(enemy());
    // The use still counts as applied although nothing changed, so a true answer alone does not
    // prove that a value moved.
    EXPECT_TRUE(mana.apply(foe));
    EXPECT_TRUE(mana.lines().empty());

    // The player's MP: one line of the MP change and none of the TP.
    data::set_ivalue(data::ivalue::max_mp, 20);
    // With a maximum of 20 there is room for the whole amount: 1 x 3 + 0 = 3, so 5 becomes 8
    // without meeting the cap.
    unit::player_set_mp(5);
    auto party_mana = use(enemy(), line(3, {0, 24, 2}, 1, 0, 1));
    party_mana.user->stats = {1, 3, 5, 7};
    unit_snapshot_t hero_target(player());
    EXPECT_TRUE(party_mana.apply(hero_target));
    EXPECT_EQ(unit::player_mp(), 8);
    EXPECT_EQ(party_mana.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] MP+3"}));

    // The log says what the subject's record holds.
    auto made = use(enemy(), line(3, {0, 23, 2}, 2, 4, 1));
    made.user->stats = {1, 3, 5, 7};
    unit_snapshot_t target(enemy());
    (void)target.raw->set_hp(50, false);
    ASSERT_TRUE(made.apply(target));
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] healed 10"}));
}

TEST_F(VitalKinds, AHealThatHurtsWarnsOfTheLastFifthByPercentages) {
    // Passive 45 with a factor of -1 turns the heal of 10 into a loss of 10: from 25 % to 15 %.
    static const info::passiveinf_t reversed{.id = 0x24000101, .kind = 45, .values = {-1, 0, 0}};
    auto made = use(companion(), line(3, {0, 23, 2}, 1, 0, 1));
    made.user->stats = {1, 10, 1, 1};
    // The maximum is 100, so hit points and percentages are the same number here. The user's 10
    // times the factor -1 gives -10, and 25 falls to 15, crossing 20 % on the way.
    unit_snapshot_t target(enemy());
    give(*target.raw, reversed);
    (void)target.raw->set_hp(25, false);
    ASSERT_TRUE(made.apply(target));
    EXPECT_DOUBLE_EQ(target.raw->hp(), 15);
    EXPECT_EQ(target.strike.speech_events, (std::vector<std::int32_t>{12, 15}));
    // The line uses the "hurt" template with a positive 10: the sign of the final change picks the
    // message, not the kind of the effect.
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] hurt 10"}));

    // A heal of a party member by another is thanked for; a heal of oneself is not.
    const auto fox_unit = companion();
    auto thanks = use(player(), line(3, {0, 23, 2}, 1, 0, 1));
    thanks.user->stats = {1, 10, 1, 1};
    unit_snapshot_t hurt(fox_unit);
    (void)hurt.raw->set_hp(20, false);
    ASSERT_TRUE(thanks.apply(hurt));
    EXPECT_EQ(hurt.strike.speech_events, (std::vector<std::int32_t>{37}));
}

TEST_F(VitalKinds, TakingThePartysTpWarnsAtTwentyAtTenAndAtNothing) {
    struct case_t {
        const char* name;
        std::int32_t tp;
        float amount;
        std::vector<std::int32_t> events;
    };
    // An event is due when the TP crosses or reaches a mark, not whenever it is low. 21 to 20 and
    // 11 to 10 land exactly on one, while 15 to 14 lies between marks and stays silent. 5 to 0
    // gives only event 34, without a 33 beside it.
    const std::vector<case_t> cases{
        {"21 to 20", 21, 1, {33}},
        {"11 to 10", 11, 1, {33}},
        {"5 to 0", 5, 5, {34}},
        {"15 to 14", 15, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit::player_set_tp(c.tp);
        auto made = use(enemy(), line(26, {25}, c.amount));
        unit_snapshot_t target(player());
        ASSERT_TRUE(made.apply(target));
        EXPECT_EQ(unit::player_tp(), c.tp - static_cast<std::int32_t>(c.amount));
        EXPECT_EQ(target.strike.speech_events, c.events);
        EXPECT_TRUE(target.party_changed);
        EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] TP-<num>"}));
    }

    // The wards: passive 142 on the target, and a floor that keeps the player's TP.
    static const info::passiveinf_t ward{.id = 0x24000102, .kind = 142};
    // The TP is shared state and not part of a unit, so the single check for 30 at the end covers
    // both refused attempts.
    unit::player_set_tp(30);
    auto warded = use(enemy(), line(26, {25}, 5));
    unit_snapshot_t target(player());
    give(*target.raw, ward);
    EXPECT_FALSE(warded.apply(target));
    // Bit 5 alone makes the floor refuse the loss. It is set after the warded attempt, so that
    // refusal comes from the passive.
    kind_services().floor_rule_flags = [] { return 1u << 5; };
    auto kept = use(enemy(), line(26, {25}, 5));
    unit_snapshot_t other(player());
    EXPECT_FALSE(kept.apply(other));
    EXPECT_EQ(unit::player_tp(), 30);
}

TEST_F(VitalKinds, TpIsAddedOnlyWhenTheUseDealtDamage) {
    const auto hero_unit = player();
    // The effect is handed only the struck enemy, so the player who gains the TP is supplied
    // through this hook.
    unit::unit_hooks().find_player = [&](system_t*) { return std::shared_ptr<unit::unit_t>(hero_unit); };
    unit::player_set_tp(40);
    auto made = use(hero_unit, line(58, {7}));
    unit_snapshot_t struck(enemy());
    // The pointer form of the cast gives null when the action lacks this interface, and the
    // assertion then ends the test before the pointer is used.
    auto* after = dynamic_cast<logic::has_global_after_compute_t*>(made.action.get());
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->after_compute({&struck}, 2));
    EXPECT_EQ(unit::player_tp(), 40);
    // The same snapshot is passed again with only this field changed, so the damage alone turns
    // the answer from false to true and the TP from 40 to 47.
    struck.damage_taken = 12;
    EXPECT_TRUE(after->after_compute({&struck}, 2));
    EXPECT_EQ(unit::player_tp(), 47);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] TP+7"}));
    // The subject is the player, not the struck enemy, and there is just one: the refused first
    // call added none.
    ASSERT_EQ(made.order->subjects.size(), 1u);
    EXPECT_EQ(made.order->subjects.front().id, hero_unit->id());
}

TEST_F(VitalKinds, LevelsMoveByTheRankOfTheTargetAndNeverBelowOne) {
    struct case_t {
        const char* name;
        std::uint32_t type;
        std::int32_t level;
        bool hit;
        std::int32_t after;
    };
    // Deltas by rank: -3 for rank 0, +1 for rank 1, 0 for rank 2 (a boss).
    const std::vector<case_t> cases{
        {"an enemy of level 2 drops to 1", 0x100, 2, true, 1},
        {"an enemy of level 1 cannot drop", 0x100, 1, false, 1},
        {"a boss has no change", 0x300, 3, false, 3},
        {"a neutral unit of level 2 drops to 1", 0, 2, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t rank_zero = c.type == 0 ? -3 : 9;
        // The rows give {-3, -3, 0} for type 0x100, {9, 1, 0} for 0x300 and {-3, 1, 0} for 0. A
        // boss that read a wrong place would rise by 9 or 1, and the neutral unit would go to 3
        // instead of 1. For the drop, 2 - 3 = -1 is raised to 1. An enemy has -3 in both of the
        // first places, so its rows do not tell those two apart.
        auto made = use(enemy(), line(8, {c.type == 0x100 ? -3 : rank_zero, c.type == 0x100 ? -3 : 1, 0}));
        unit_snapshot_t target(enemy(slime, c.type, c.level));
        auto* hit = dynamic_cast<logic::has_is_hit_t*>(made.action.get());
        ASSERT_NE(hit, nullptr);
        // Asked before apply, because the drop itself leaves the target at level 1, where the
        // answer is false.
        EXPECT_EQ(hit->is_hit(target), c.hit);
        if (c.hit) {
            EXPECT_TRUE(made.apply(target));
            ASSERT_EQ(made.records<act::show_levelup_t>().size(), 1u);
            EXPECT_EQ(made.records<act::show_levelup_t>().front()->data_id, 1);
            EXPECT_EQ(made.lines().size(), 1u);
        }
        EXPECT_EQ(target.raw->level(), c.after);
    }
    // The player is never a target of the kind.
    auto made = use(enemy(), line(8, {1, 1, 1}));
    unit_snapshot_t hero_target(player());
    EXPECT_FALSE(dynamic_cast<logic::has_is_hit_t&>(*made.action).is_hit(hero_target));
    EXPECT_FALSE(made.apply(hero_target));
}

TEST_F(VitalKinds, TheLastingBonusesGrowForThePlayerOnly) {
    // The smallest integer and NaN stand for "no value given". The effect still answers true, but
    // adds nothing and logs nothing. Read as plain numbers they would ruin the stored bonuses.
    auto none = use(enemy(), line(80, {std::numeric_limits<std::int32_t>::min()}, std::nanf("")));
    unit_snapshot_t target(player());
    EXPECT_TRUE(none.apply(target));
    EXPECT_EQ(data::dungeon_data().max_hp_bonus, 0);
    EXPECT_EQ(data::dungeon_data().tp_bonus, 0);
    EXPECT_TRUE(none.lines().empty());

    // The HP bonus comes from the scale and the TP bonus from the first parameter. The first use
    // left both at 0, so the exact values 50 and 5 can be expected here.
    auto both = use(enemy(), line(80, {5}, 50));
    unit_snapshot_t hero_target(player());
    EXPECT_TRUE(both.apply(hero_target));
    EXPECT_EQ(data::dungeon_data().max_hp_bonus, 50);
    EXPECT_EQ(data::dungeon_data().tp_bonus, 5);
    EXPECT_EQ(both.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] HP+50", u"[80ffff]Hero[] TPcap+5"}));
    // Two bonuses give two log lines but only one HP display record.
    EXPECT_EQ(both.records<act::show_hp_t>().size(), 1u);

    auto foe = use(enemy(), line(80, {5}, 50));
    unit_snapshot_t slime_target(enemy());
    EXPECT_FALSE(dynamic_cast<logic::has_is_hit_t&>(*foe.action).is_hit(slime_target));
    // apply refuses the enemy by itself as well, so the rule holds even where is_hit was not asked
    // first.
    EXPECT_FALSE(foe.apply(slime_target));
}

TEST_F(VitalKinds, HungerStartsAgain) {
    std::int32_t hunger = 40;
    // Starting from 40 makes the reset visible, since a call that never came would leave the 40 in
    // place.
    kind_services().set_hunger = [&](std::int32_t value) { hunger = value; };
    auto made = use(enemy(), line(83));
    auto* before = dynamic_cast<logic::has_global_before_compute_t*>(made.action.get());
    ASSERT_NE(before, nullptr);
    // An empty target list is enough: the reset does not depend on anyone being hit.
    EXPECT_TRUE(before->before_compute({}));
    EXPECT_EQ(hunger, 0);
}

TEST_F(VitalKinds, AnNpcRepairsOnlyWhoNeedsIt) {
    const auto repair = line(3, {0, 23, 2}, 1, 0, 1);
    struct case_t {
        const char* name;
        double hp;
        std::int32_t race;
        bool controller;
        logic::usefulness_t verdict;
    };
    // At 1 of 100 hit points, r = 0.01: with the exponent 0 the chance is lo + (hi - lo) = 1, certain without a
    // draw. Above btConfig 34 (0.9) nobody needs a heal.
    using enum logic::usefulness_t;
    const std::vector<case_t> cases{
        {"a hurt target", 1, slime, true, useful},
        {"a target at 95 of 100", 95, slime, true, useless},
        {"an inanimate target", 1, statue, true, useless},
        {"no controller to draw for the user", 1, slime, false, useless},
    };
    // Each row spoils one condition of the first: 95 of 100 is 0.95 and above the limit of 0.9,
    // the statue is inanimate, and the last healer has no ai. That last row is useless even though
    // the chance would be certain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto healer = enemy();
        if (c.controller) {
            healer->ai = std::make_shared<logic::ai_t>();
        }
        const auto target = enemy(c.race);
        (void)target->set_hp(c.hp, false);
        EXPECT_EQ(repair_usefulness(*healer, *target, repair), c.verdict);
    }
}

} // namespace
} // namespace velmora::battle::kinds
