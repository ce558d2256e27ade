/*
 * Checks the kinds that move something from one unit to another: transferable conditions, items
 * and money. A test fills the pack, the purse, the conditions or what an enemy carries, builds a
 * use from a user and a line, and passes a target snapshot to apply, asking the kind first where
 * hitting matters. The answer, both sides' holdings and the printed lines are then compared.
 * Predicates such as can_steal and can_take are asked about the same state without a use. Pack and
 * purse are shared by the steps of a test, so the order of the steps matters.
 */
#include "battle/kinds/state_fixture.h"
#include "battle/kinds/taking_kinds.h"
#include "battle/logic/controller.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "store/items/text.h"
#include "store/state/script_values.h"

namespace velmora::battle::kinds {
namespace {

using data::item_flag::cursed;
using data::item_flag::equipment;
using logic::unit_snapshot_t;

// The text table below names conditions by the decimal form of these ids: 0x24000120 is 603980064
// and 0x24000121 is 603980065. Change both places together, or the expected lines lose their
// names.
constexpr gameid::CONDITION_ID blessed = 0x24000120;
constexpr gameid::CONDITION_ID hexed = 0x24000121;
// Its record has no transferable flag and its id has no text, so it serves as the condition that
// must stay behind.
constexpr gameid::CONDITION_ID ward_id = 0x24000122;

// Supplies conditions, texts and thieves on top of the state fixture. The tests differ mainly in
// who takes from whom, so a change to the shared tables here reaches all of them.
class TakingKinds : public test::state_kinds_t {
protected:
    // Both blessed and hexed may change hands, but only hexed spares companions; that one flag
    // separates what the player can oust from what a companion can. The 1000 put into the config
    // agrees with the purse cap that the money test counts on.
    TakingKinds() {
        store.data.put_config({{9, std::int32_t{1000}}, {97, 1.0f}});
        store.data.put_table(info::condition_table,
                             {info::conditioninf_t{.id = blessed, .flags = {info::condition_flag_t::transferable}},
                              info::conditioninf_t{.id = hexed,
                                                   .flags = {info::condition_flag_t::transferable,
                                                             info::condition_flag_t::spares_companions}},
                              info::conditioninf_t{.id = ward_id}});
        // The tests compare whole lines, so a changed word in a template breaks expectations
        // further down. The second table holds the names that fill the placeholders.
        texts(R"({"92": "<item> stolen", "141": "<unit> took <str>", "142": "<unit> gained <str>",
                  "154": "<item> taken", "179": "<unit> held on", "221": "<unit> got <num>",
                  "222": "<unit> grabbed <num>", "223": "<unit> got nothing"})",
              R"({"256": "Hero", "257": "Fox", "258": "Slime", "603980064": "Blessing", "603980065": "Hex"})");
        data::edit_item_list(data::item_container_t::items).header = 4;
    }

    // Pushes a condition straight into the unit's list instead of going through a kind. The
    // passive behind it is made on the spot, so one condition id can be given with different
    // passive kinds.
    void give(unit::unit_t& unit, gameid::CONDITION_ID id, std::int32_t passive_kind) {
        records.push_back(std::make_unique<info::passiveinf_t>(info::passiveinf_t{.id = id, .kind = passive_kind}));
        unit.conditions_for_update().push_back(
            {passive_kind, {id, 1, records.back().get()}, info::find_conditioninf(id), 3.0});
        // The list was edited directly, so values cached from the old conditions have to be
        // dropped by hand.
        unit.clear_caches();
    }
    // It is passive kind 12 that holds a taker off, not the condition id: the ousting test gives
    // the same id with kind 42 and the target is still hit.
    void ward(unit::unit_t& unit) { give(unit, ward_id, 12); }

    // The ai is attached here because the tests read flee and robbed through it.
    std::shared_ptr<unit::enemy_unit_t> thief(std::int32_t race = slime) {
        auto unit = enemy(race);
        unit->ai = std::make_shared<logic::ai_t>();
        return unit;
    }
    // Casting to a reference makes a kind without a hit check throw std::bad_cast, so the test
    // fails there instead of going on with a null pointer.
    bool hit(use_t& made, unit_snapshot_t& target) {
        return dynamic_cast<logic::has_is_hit_t&>(*made.action).is_hit(target);
    }

    // Units hold raw pointers to these records. Owning each through a unique_ptr keeps its address
    // fixed when the vector grows with a later give.
    std::vector<std::unique_ptr<info::passiveinf_t>> records;
};

TEST_F(TakingKinds, OustingMovesTheTransferableConditionsOntoTheUser) {
    const auto hero_unit = player();
    unit_snapshot_t target(enemy());
    give(*target.raw, blessed, 40);
    give(*target.raw, hexed, 41);
    give(*target.raw, ward_id, 42);
    auto made = use(hero_unit, line(23));
    EXPECT_TRUE(hit(made, target));
    ASSERT_TRUE(made.apply(target));
    EXPECT_TRUE(hero_unit->has_condition(blessed));
    EXPECT_TRUE(hero_unit->has_condition(hexed));
    EXPECT_FALSE(hero_unit->has_condition(ward_id));
    EXPECT_EQ(target.raw->condition_values(), (std::vector<gameid::CONDITION_ID>{ward_id}));
    EXPECT_EQ(made.lines(),
              (std::vector<std::u16string>{u"[80ffff]Hero[] gained Blessing", u"[80ffff]Hero[] gained Hex"}));
    EXPECT_TRUE(target.use.passive_change);

    // A companion leaves the conditions that spare companions; a target with nothing to take is missed.
    unit_snapshot_t second(enemy());
    give(*second.raw, hexed, 41);
    auto by_companion = use(companion(), line(23));
    EXPECT_FALSE(hit(by_companion, second));
    EXPECT_FALSE(by_companion.apply(second, 0));
    // A miss still leaves a subject in the order, marked with grade 1.
    EXPECT_EQ(by_companion.order->subjects.back().hit_grade, 1);
    // The estimate follows the same rule as the hit: the target's only condition spares
    // companions, so the same target is useless to a companion and useful to the player.
    EXPECT_EQ(oust_usefulness(*companion(), *second.raw), logic::usefulness_t::useless);
    EXPECT_EQ(oust_usefulness(*player(), *second.raw), logic::usefulness_t::useful);
}

TEST_F(TakingKinds, AThiefTakesOneItemOfTheParty) {
    // Here carried is the id the thief must end up with, and 0 means it must carry nothing. Empty
    // lines mean that the case makes no claim of its own about the text.
    struct case_t {
        const char* name;
        std::int32_t race;
        std::vector<data::item_record_t> items;
        bool warded;
        bool answer;
        std::vector<data::item_record_t> left;
        std::int32_t carried;
        std::vector<std::u16string> lines;
    };
    const std::vector<case_t> cases{
        {"one of a stack", slime, {item(potion, 5)}, false, true, {item(potion, 4)}, potion, {}},
        {"only a cursed worn sword: nothing to take",
         slime,
         {item(sword, hero, equipment | cursed)},
         false,
         false,
         {item(sword, hero, equipment | cursed)},
         0,
         {}},
        {"a worn item is taken off and away", slime, {item(shield, hero, equipment)}, false, true, {}, shield, {}},
        // Last: the player's conditions stay in the store.
        {"the ward of passive 12",
         slime,
         {item(potion, 5)},
         true,
         false,
         {item(potion, 5)},
         0,
         {u"[80ffff]Hero[] held on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pack is set anew and the thief is a new one in each round, so an earlier theft can't
        // make a later thief count as already carrying something.
        pack() = c.items;
        const auto by = thief(c.race);
        auto made = use(by, line(37));
        unit_snapshot_t target(player());
        if (c.warded) {
            ward(*target.raw);
        }
        EXPECT_EQ(made.apply(target), c.answer);
        EXPECT_EQ(pack(), c.left);
        const auto& carried = by->record_view().carried;
        if (c.carried == 0) {
            EXPECT_TRUE(carried.empty());
        } else {
            // Stops the test before front() is called on an empty list.
            ASSERT_EQ(carried.size(), 1u);
            EXPECT_EQ(carried.front().id, c.carried);
            // The shield case starts with the hero as owner; the item must lose its wearer on the
            // way to the thief.
            EXPECT_EQ(carried.front().owner, 0);
            EXPECT_EQ(by->ai->flee, 10);
            EXPECT_TRUE(target.stolen);
            // The expected line is built from the item now carried, so it follows the item's own
            // text and any change to that text.
            EXPECT_EQ(made.lines(),
                      (std::vector<std::u16string>{data::item_view_text_counted(carried.front()) + u" stolen"}));
        }
        if (!c.lines.empty()) {
            EXPECT_EQ(made.lines(), c.lines);
        }
    }
}

TEST_F(TakingKinds, AThiefOfTheEnemiesCarriesOneThingAtATimeAndNeverTakesFromTheCompanions) {
    pack() = {item(potion, 2)};
    const auto by = thief();
    unit_snapshot_t hero_target(player());
    EXPECT_TRUE(can_steal(*by, *hero_target.raw));
    by->carry_item(item(herb, 1));
    EXPECT_FALSE(can_steal(*by, *hero_target.raw));
    EXPECT_FALSE(can_steal(*thief(), *companion()));
    // The player itself never steals.
    EXPECT_FALSE(can_steal(*player(), *enemy()));
    // Robbing a companion is rated fallback rather than useless, although can_steal refuses it.
    // New thieves are used here because the first one already carries a herb.
    EXPECT_EQ(steal_usefulness(*thief(), *companion(), line(37), 0), logic::usefulness_t::fallback);
    EXPECT_EQ(steal_usefulness(*thief(), *hero_target.raw, line(37), 0), logic::usefulness_t::useful);
}

TEST_F(TakingKinds, ACompanionStealsWhatAnEnemyCarriesOrFindsSomethingNew) {
    // What it carries comes first, and the enemy is robbed.
    const auto victim = thief();
    victim->carry_item(item(herb, 2));
    // Unlike an enemy thief, which takes one potion of five, the companion gets the whole stack of
    // two herbs.
    auto made = use(companion(), line(37));
    unit_snapshot_t target(victim);
    ASSERT_TRUE(hit(made, target));
    ASSERT_TRUE(made.apply(target));
    ASSERT_EQ(pack().size(), 1u);
    EXPECT_EQ(pack()[0].id, herb);
    EXPECT_EQ(pack()[0].stack, 2);
    EXPECT_TRUE(victim->ai->robbed);
    EXPECT_TRUE(victim->record_view().carried.empty());

    // A thief without anything to take from the enemy misses it.
    auto second = use(companion(), line(37));
    unit_snapshot_t empty_target(thief());
    EXPECT_FALSE(hit(second, empty_target));

    // A thief that eats always reaches an enemy not yet robbed; with nothing carried it finds one of the
    // configured items, and the robbed enemy has nothing more for it.
    kind_services().config_loot = [] { return std::int32_t{bread}; };
    const auto empty = thief();
    // The race makes the difference: the default companion missed an enemy with empty hands, while
    // the mole hits one.
    auto eating = use(companion(mole), line(37));
    unit_snapshot_t eaten(empty);
    ASSERT_TRUE(hit(eating, eaten));
    ASSERT_TRUE(eating.apply(eaten));
    EXPECT_EQ(pack().back().id, bread);
    // Being robbed is remembered on the enemy even though it carried nothing, and that mark is
    // what makes the next attempt miss.
    EXPECT_TRUE(empty->ai->robbed);
    auto again = use(companion(mole), line(37));
    unit_snapshot_t robbed(empty);
    EXPECT_FALSE(hit(again, robbed));
}

TEST_F(TakingKinds, AnItemThatDoesNotFitStaysWithTheEnemy) {
    // A stack of nothing fits no pack: before, it left the enemy and was lost.
    const auto victim = thief();
    victim->carry_item(item(potion, 0));
    auto made = use(companion(), line(37));
    unit_snapshot_t target(victim);
    EXPECT_FALSE(made.apply(target));
    ASSERT_EQ(victim->record_view().carried.size(), 1u);
    EXPECT_EQ(victim->record_view().carried.front().id, potion);
    EXPECT_TRUE(pack().empty());
}

TEST_F(TakingKinds, AThiefThatEatsTakesOnlyFood) {
    // Bread is the only food here. Without it the mole finds no loot in a pack that still
    // interests a slime.
    pack() = {item(potion, 3), item(bread, 1), item(herb, 2)};
    const auto* glutton = info::find_unitinf(mole);
    EXPECT_TRUE(has_loot(*player(), glutton));
    pack() = {item(potion, 3), item(herb, 2)};
    EXPECT_FALSE(has_loot(*player(), glutton));
    EXPECT_TRUE(has_loot(*player(), info::find_unitinf(slime)));
}

TEST_F(TakingKinds, MoneyIsTakenUpToWhatThereIsAndKeptUpToTheCap) {
    // An enemy takes 500 of a purse of 300: all 300.
    data::set_ivalue(data::ivalue::money, 300);
    const auto by = thief();
    // The second parameter is the sum asked for; the amount moved is the smaller of it and the
    // purse.
    auto made = use(by, line(62, {0, 500}));
    unit_snapshot_t target(player());
    ASSERT_TRUE(made.apply(target));
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 0);
    EXPECT_EQ(by->record_view().carried_amount, 300);
    EXPECT_EQ(by->ai->flee, 10);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] grabbed 300"}));
    // It carries money now: it takes no more.
    EXPECT_FALSE(can_take(*by, *player()));

    // The party takes 500 from an enemy with the purse at 900 and a cap of 1000: it gains 100, the enemy loses 100.
    data::set_ivalue(data::ivalue::money, 900);
    const auto rich = thief();
    (void)rich->add_carried_amount(500);
    auto taking = use(companion(), line(62, {0, 500}));
    unit_snapshot_t foe(rich);
    ASSERT_TRUE(taking.apply(foe));
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 1000);
    // Only what the purse can hold leaves the enemy: 1000 - 900 = 100, so 500 - 100 = 400 stays
    // with it.
    EXPECT_EQ(rich->record_view().carried_amount, 400);
    EXPECT_EQ(taking.lines(), (std::vector<std::u16string>{u"[80ffff]Fox[] got 100"}));

    // A companion that takes from the player moves nothing out of the party, even near the cap.
    data::set_ivalue(data::ivalue::money, 900);
    auto own = use(companion(), line(62, {0, 500}));
    unit_snapshot_t hero_target(player());
    // The use succeeds although the purse stays at 900, since user and target share one party
    // purse.
    ASSERT_TRUE(own.apply(hero_target));
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 900);

    // The ward of passive 12, and a full purse.
    data::set_ivalue(data::ivalue::money, 50);
    auto warded = use(thief(), line(62, {0, 500}));
    unit_snapshot_t guarded(player());
    // Added only now because the player's conditions stay in the store and would also stop the
    // earlier takings.
    ward(*guarded.raw);
    EXPECT_FALSE(warded.apply(guarded));
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 50);
    // With money the line speaks of the taker, while the same ward against item theft prints that
    // the hero held on.
    EXPECT_EQ(warded.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] got nothing"}));
    data::set_ivalue(data::ivalue::money, 1000);
    // The enemy still carries 400, so it is the full purse alone that refuses here.
    EXPECT_FALSE(can_take(*companion(), *rich));
    EXPECT_EQ(take_usefulness(*companion(), *rich, line(62, {0, 500})), logic::usefulness_t::fallback);
}

} // namespace
} // namespace velmora::battle::kinds
