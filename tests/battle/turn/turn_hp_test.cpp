/*
 * Follows a unit's hit points through the end of a turn. Conditions, passives and floor objects
 * are first summed into a turn record, which holds the total change, the single pop-ups and their
 * delay, while log lines and sounds go into an order list. Settling that record then applies the
 * change and queues the gauge, the pop-ups and, where it applies, the death. The tests run the two
 * stages apart: some build the record from conditions, others write it by hand and only settle it.
 * Difficulty flags, the stage's view and the hooks change the outcome along the way.
 */
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/support/turn_battle_fixture.h"
#include "battle/turn/turn_effects.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"
#include "turn_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The ogre's 0x100 is 256 in decimal, the key under which the text documents below give its name.
enum : std::int32_t { ogre = 0x100, statue, talker, hero };
constexpr gameid::CONDITION_ID burn = 0x24000011;
constexpr gameid::CONDITION_ID poison = 0x24000001;

/// A passive record that a condition carries.
info::passiveinf_t passive(gameid::CONDITION_ID id, std::int32_t serial, std::int32_t kind,
                           std::array<std::int32_t, 4> words, std::array<float, 3> values) {
    info::passiveinf_t record;
    record.id = id;
    record.serial = serial;
    record.kind = kind;
    record.params.words = words;
    record.values = values;
    return record;
}

class TurnHp : public testing::Test {
protected:
    // Besides the plain ogre and hero there is a talker, which has a line to speak when it dies,
    // and a statue, which is knocked out instead of killed and so goes down without a log line.
    TurnHp() {
        info::unitinf_t talking{
            .id = talker, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}};
        talking.flags.set(info::unit_flag_t::speaks);
        info::unitinf_t fixed{
            .id = statue, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}};
        fixed.flags.set(info::unit_flag_t::knocked_out_not_killed);
        store.data.put_table(
            info::unit_table,
            {{.id = ogre, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {150, 5, 5, 5}}},
             fixed,
             talking,
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = 1015, .kind = info::unit_kind_t::trap}});
        store.data.put_table(
            info::condition_table,
            {{.id = burn}, {.id = poison}, {.id = 0x24000012}, {.id = 0x24000013}, {.id = 0x24000014}});
        // For kinds 22 and 23 word 0 is the key under which amounts are gathered: a condition's
        // own id, or -3 for the controlled key. Kind 22 gives flat hit points and kind 23 a share
        // of the maximum. The kind 44 record names its key in word 1 and its factor in the first
        // value.
        store.data.put_table(
            info::passive_table,
            {passive(poison, 1, 22, {poison}, {-5, -5, -5}), passive(burn, 1, 23, {burn}, {0, 0.02f, 0}),
             passive(0x24000012, 1, 22, {0x24000012}, {0, -0.3f, 0}),
             passive(0x24000013, 1, 22, {0x24000013}, {0, 0.3f, 0}), passive(0x24000014, 1, 22, {-3}, {0, -4, 0}),
             passive(0x24000014, 2, 22, {-3}, {0, -7, 0}), passive(0x24000014, 3, 22, {-3}, {0, 2, 0}),
             passive(0x24000012, 2, 124, {}, {}), passive(0x24000013, 2, 76, {}, {}),
             passive(0x24000012, 3, 44, {0, poison}, {-1, 0, 0})});
        // This cell is the pinch threshold: 0.2 of the ogre's 150 is 30 hit points.
        store.data.put_config({{26, 0.2f}});
        unit::unit_hooks() = {};
    }
    ~TurnHp() override { unit::unit_hooks() = {}; }

    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race = ogre, math::point_t at = {4, 4},
                                              std::uint32_t type = 0x100) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, 2, type, {1, 2, 3, 4}, nullptr),
            true, 1);
        battle.add(unit);
        return unit;
    }

    /// Puts the condition on the unit with every passive record of its id, `times` over.
    static void give(unit::unit_t& unit, gameid::CONDITION_ID id, std::vector<std::int32_t> serials = {1},
                     int times = 1) {
        for (int i = 0; i < times; ++i) {
            for (const std::int32_t serial : serials) {
                const info::passiveinf_t* record = nullptr;
                for (const info::passiveinf_t& candidate : info::passive_table.equal_range(id)) {
                    if (candidate.serial == serial) {
                        record = &candidate;
                    }
                }
                // ASSERT leaves this helper only, not the test that called it; the test goes on
                // with the failure recorded.
                ASSERT_NE(record, nullptr);
                // The entry points into the passive and condition tables, so they must not be
                // loaded again while the unit carries it.
                unit.conditions_for_update().push_back(
                    {record->kind, {id, serial, record}, info::find_conditioninf(id), 5});
            }
        }
    }

    test::fresh_store_t store;
    test::turn_battle_fixture_t battle;
    std::int32_t serial = 1;
};

TEST_F(TurnHp, ConditionsAndPassivesBecomeWholeHitPoints) {
    struct case_t {
        const char* name;
        std::vector<std::pair<gameid::CONDITION_ID, std::vector<std::int32_t>>> given;
        int times;
        std::int32_t delta;
        std::vector<std::int32_t> pops;
    };
    const std::vector<case_t> cases{
        // Twice 0.02 of a maximum of 150.
        {"share", {{burn, {1}}}, 2, 6, {6}},
        {"small hurt", {{0x24000012, {1}}}, 1, -1, {-1}},
        {"small heal", {{0x24000013, {1}}}, 1, 1, {1}},
        // Poison healed by passive 124, or ignored under passive 76 alone.
        {"poison heals", {{poison, {1}}, {0x24000012, {2}}}, 1, 5, {5}},
        {"poison ignored", {{poison, {1}}, {0x24000013, {2}}}, 1, 0, {}},
        // A factor of -1 turns the hurt of -5 into a heal of +5 under the same key.
        {"multiplied", {{poison, {1}}, {0x24000012, {3}}}, 1, 5, {5}},
    };
    for (const case_t& test : cases) {
        // A new ogre for each case keeps the conditions of one case out of the next.
        const auto unit = enemy();
        for (const auto& [id, serials] : test.given) {
            give(*unit, id, serials, test.times);
        }
        turn_hp_t record;
        order_list_t orders;
        unit_ptr partner;
        turn_result_orders(*unit, orders, partner, record, 0, -1, false);
        EXPECT_EQ(record.hp_delta, test.delta) << test.name;
        EXPECT_EQ(record.pops, test.pops) << test.name;
    }
}

TEST_F(TurnHp, EachLineOfTheGroupTellsTheAmountWhereverItAsksForIt) {
    // Group "1" holds names by unit id and group "2" the turn messages, where 16 is the heal and
    // 14 the hurt. An entry may be one string or an array, and an array gives one log line per
    // element.
    store.data.put_document(u"btText", R"json({"1": {"256": "Ogre"},
        "2": {"16": ["<unit> regains <num>.", "<col> for <unit>"]}})json");
    const auto unit = enemy();
    give(*unit, burn, {1}, 2);
    turn_hp_t record;
    order_list_t orders;
    unit_ptr partner;
    turn_result_orders(*unit, orders, partner, record, 0, -1, false);
    std::vector<std::u16string> lines;
    for (const auto& order : orders) {
        if (const auto* log = dynamic_cast<const act::log_t*>(order.get())) {
            lines.push_back(log->line);
        }
    }
    // Both <num> and <col> are replaced by the amount, and the name comes wrapped in its colour
    // tags.
    EXPECT_THAT(lines, ElementsAre(u"[ff8000]Ogre[] regains 6.", u"6 for [ff8000]Ogre[]"));
}

TEST_F(TurnHp, AHurtsLineTellsItsSizeWhileItsPopStaysALoss) {
    store.data.put_document(u"btText", R"json({"1": {"256": "Ogre"},
        "2": {"14": "<unit> takes <num> damage."}})json");
    const auto unit = enemy();
    give(*unit, 0x24000012, {1});
    turn_hp_t record;
    order_list_t orders;
    unit_ptr partner;
    turn_result_orders(*unit, orders, partner, record, 0, -1, false);
    std::vector<std::u16string> lines;
    for (const auto& order : orders) {
        if (const auto* log = dynamic_cast<const act::log_t*>(order.get())) {
            lines.push_back(log->line);
        }
    }
    // The hurt of -0.3 becomes a whole -1. The text drops the sign, while the pop-up and the total
    // keep it, since settling adds the total to the hit points.
    EXPECT_THAT(lines, ElementsAre(u"[ff8000]Ogre[] takes 1 damage."));
    EXPECT_EQ(record.pops, std::vector<std::int32_t>{-1});
    EXPECT_EQ(record.hp_delta, -1);
}

TEST_F(TurnHp, TheControlledKeyTakesOnlyTheStrongestEntry) {
    const auto unit = enemy();
    give(*unit, 0x24000014, {1, 2, 3});
    turn_hp_t record;
    order_list_t orders;
    unit_ptr partner;
    turn_result_orders(*unit, orders, partner, record, 0, -1, false);
    EXPECT_EQ(record.hp_delta, 0) << "applies only while the controller's state is positive";
    // The same record is used again: the first pass added neither a pop-up nor a change, so the
    // lists below come from this pass alone.
    logic::controller_of(*unit).passive79_state = 1;
    turn_result_orders(*unit, orders, partner, record, 0, -1, false);
    // The strongest heal (+2) and the strongest hurt (-7), never -11.
    EXPECT_EQ(record.pops, (std::vector<std::int32_t>{2, -7}));
    EXPECT_EQ(record.hp_delta, -5);
}

TEST_F(TurnHp, AGentleDifficultyCapsThePartysTurnDamage) {
    battle.flags = difficulty_bit::gentle_damage;
    auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {1, 2, 3, 4}, nullptr));
    battle.add(player);
    give(*player, poison);
    turn_hp_t record;
    order_list_t orders;
    unit_ptr partner;
    turn_result_orders(*player, orders, partner, record, 0, -1, false);
    // Poison is worth -5, but under the gentle flag the player loses just 1.
    EXPECT_EQ(record.pops, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(record.cause_kind, 1);
    EXPECT_DOUBLE_EQ(record.delay, 0.05);
}

TEST_F(TurnHp, SettlingShowsTheGaugeAndSpacedPopUps) {
    const auto unit = enemy();
    turn_hp_t record;
    // The pop-ups add up to the total, -2 - 2 - 1 = -5, but the gauge moves once by the total and
    // does not follow them.
    record.hp_delta = -5;
    record.pops = {-2, -2, -1};
    record.delay = 0.5;
    order_list_t orders;
    unit_ptr partner;
    EXPECT_FALSE(settle_turn_hp(orders, *unit, record, partner));
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 150->145", "pop -2", "pop -2", "pop -1"));
    std::vector<double> delays;
    for (std::size_t i = 1; i < orders.size(); ++i) {
        delays.push_back(dynamic_cast<const act::pop_hp_t&>(*orders[i]).delay);
    }
    // The first pop-up waits for the record's delay and each further one 0.25 longer: 0.5, 0.75,
    // 1.0.
    EXPECT_THAT(delays, ElementsAre(0.5, 0.75, 1.0));
    const auto& gauge = dynamic_cast<const act::change_hp_t&>(*orders[0]);
    EXPECT_EQ(gauge.target, unit->id());
    EXPECT_TRUE(gauge.gated);
}

TEST_F(TurnHp, AFadingSurvivorShowsNoPopUpsButAFadingDeathDoes) {
    test::act_facade_t facade;
    battle.stage = &facade;
    const auto survivor = enemy();
    facade.fading.insert(survivor->id());
    turn_hp_t record;
    record.hp_delta = -1;
    record.pops = {-1};
    order_list_t orders;
    unit_ptr partner;
    settle_turn_hp(orders, *survivor, record, partner);
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 150->149"));

    const auto dying = enemy();
    facade.fading.insert(dying->id());
    // One hit point less one is 0, so this unit dies. The record still holds the -1 pop-up from
    // the survivor, and this time it is shown although the actor is fading too.
    dying->set_hp(1, false);
    orders.clear();
    record.hp_delta = -1;
    EXPECT_TRUE(settle_turn_hp(orders, *dying, record, partner));
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 1->0", "pop -1", "log", "dead_anime", "other"));
}

TEST_F(TurnHp, AUnitThatDiesIsKeptAliveWhileItsDeathIsShown) {
    // The pointer that enemy() returns ends with this statement, so the battle's map is the sole
    // owner. Settling takes the unit out of that map and must hold it itself until its death
    // orders are built.
    const gameid::UNIT_ID id = enemy(talker)->id();
    // Only the battle's map holds the unit: taking it out must not end it during the settlement.
    unit::unit_t& unit = *battle.unit_map.at(id);
    turn_hp_t record;
    // The talker has 30 hit points, and the gauge runs to -10 without stopping at 0. The record
    // has no pop-ups, so the log line follows the gauge directly.
    record.hp_delta = -40;
    order_list_t orders;
    unit_ptr partner = enemy();
    EXPECT_TRUE(settle_turn_hp(orders, unit, record, partner));
    EXPECT_FALSE(battle.unit_map.contains(id));
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 30->-10", "log", "speak", "dead_anime", "other"));
    const auto& dead = dynamic_cast<const act::dead_anime_t&>(*orders[3]);
    // The death names no single target; it covers the pair of the dead unit and its partner
    // instead.
    EXPECT_EQ(dead.target, 0u);
    EXPECT_THAT(dead.targets, ElementsAre(id, partner->id()));
    EXPECT_FALSE(dead.gated);
    // A plain foe's actor leaves the stage after its death, with the pair, at the death's time.
    const auto* gone = dynamic_cast<const act::dead_to_hide_like_t*>(orders.back().get());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->unit, id);
    EXPECT_THAT(gone->targets, ElementsAre(id, partner->id()));
    EXPECT_EQ(gone->delay, record.time);
}

TEST_F(TurnHp, KeepAliveAndTheSilentDeath) {
    battle.flags = difficulty_bit::keep_alive;
    auto player = unit::make_player_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {1, 2, 3, 4}, nullptr));
    battle.add(player);
    player->set_hp(5, false);
    turn_hp_t record;
    // 5 - 8 would be -3. The keep-alive flag trims the loss to -4 so that the player is left with
    // 1, and the record is rewritten to match what was really taken.
    record.hp_delta = -8;
    order_list_t orders;
    unit_ptr partner;
    EXPECT_FALSE(settle_turn_hp(orders, *player, record, partner));
    EXPECT_EQ(record.hp_delta, -4);
    EXPECT_DOUBLE_EQ(player->hp(), 1);

    const auto quiet = enemy(statue);
    orders.clear();
    // The record must start empty, or the player's loss would still be in it.
    record = {};
    record.hp_delta = -30;
    EXPECT_TRUE(settle_turn_hp(orders, *quiet, record, partner));
    EXPECT_THAT(describe(orders), ElementsAre("change_hp 30->0", "dead_anime", "other"));
}

TEST_F(TurnHp, EnteringThePinchCallsTheSupportSkills) {
    std::vector<std::int32_t> events;
    turn_hooks().support_event = [&](unit::unit_t&, std::int32_t event) { events.push_back(event); };
    // A key enemy is in its pinch at btConfig 26 of its maximum: 60 of 150 is 40 %, 25 is 17 %.
    const auto unit = enemy(ogre, {4, 4}, 0x300);
    // The unit starts above the threshold of 30, and the loss of 35 takes it to 25. The event
    // belongs to that crossing, so the further loss to 24 must not raise it again.
    unit->set_hp(60, false);
    turn_hp_t record;
    record.hp_delta = -35;
    order_list_t orders;
    unit_ptr partner;
    settle_turn_hp(orders, *unit, record, partner);
    EXPECT_THAT(events, ElementsAre(148));
    record.hp_delta = -1;
    settle_turn_hp(orders, *unit, record, partner);
    EXPECT_THAT(events, ElementsAre(148));
}

TEST_F(TurnHp, HugeAmountsSaturateInsteadOfWrapping) {
    const auto unit = enemy();
    turn_hp_t record;
    // Starting 3 above the smallest int means that adding almost any further hurt would overflow,
    // which is undefined for signed integers. The sum has to stop at the limit.
    record.hp_delta = std::numeric_limits<std::int32_t>::min() + 3;
    order_list_t orders;
    unit_ptr partner;
    show_turn_hurt(orders, *unit, partner, record, 14, 3, {}, -1e300);
    EXPECT_EQ(record.pops, (std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min()}));
    EXPECT_EQ(record.hp_delta, std::numeric_limits<std::int32_t>::min());
    // NaN adds no pop-up at all, not even a zero, so the list still has its single entry from the
    // hurt.
    show_turn_heal(orders, *unit, partner, record, 16, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(record.pops.size(), 1u) << "NaN is no heal";
    show_turn_heal(orders, *unit, partner, record, 16, 1e300);
    EXPECT_EQ(record.pops.back(), std::numeric_limits<std::int32_t>::max());
}

/// A stage on which the units are in view or not.
class viewing_facade_t : public test::act_facade_t {
public:
    // The screen point is the same in both cases; callers have to go by the returned flag.
    bool project(math::vec3_t, math::vec2_t& screen) override {
        screen = {640, 360};
        return in_view;
    }
    bool in_view = false;
};

TEST_F(TurnHp, AHurtingFloorObjectPlaysItsSoundOnlyForAUnitInView) {
    viewing_facade_t facade;
    battle.stage = &facade;
    // Every area passes the test, so the roll below alone decides whether the object hurts.
    turn_hooks().area_damage_test = [](const math::rect_t&) { return true; };
    // One entry per turn: a miss, a hit out of view and a hit in view. The roll hook moves on by
    // one with each call, so a turn that rolled twice would shift the later results.
    std::vector<bool> hits{false, true, true};
    std::size_t roll = 0;
    turn_hooks().damage_roll = [&](unit::unit_t&, unit::unit_t&, std::int32_t skill,
                                   const unit::lower_t*) -> std::optional<double> {
        EXPECT_EQ(skill, 1015);
        // The roll gives a positive amount of damage, which lands in the record as -4; no value
        // means a miss.
        return hits[roll++] ? std::optional<double>(4.0) : std::nullopt;
    };
    const auto unit = enemy(talker);
    // The object lies on (4, 4), the cell where enemy() puts a unit by default.
    battle.objects.push_back(
        unit::make_lower(nullptr, unit::unit_id_for_serial(serial++), info::find_unitinf(1015), {4, 4}));
    // The sound comes with the unit's cry of pain, as a wound's does.
    const auto sounds = [](const order_list_t& orders) {
        return std::count_if(orders.begin(), orders.end(), [](const auto& order) {
            const auto* sound = dynamic_cast<const act::se_speak_t*>(order.get());
            return sound != nullptr && sound->sound == "sb024" && sound->lines.size() == 1 &&
                   sound->lines[0].category == 12;
        });
    };
    // The second turn shows that damage does not depend on the view: the unit loses 4, but no
    // sound is queued. Only the third has both a hit and a view.
    for (const bool in_view : {false, false, true}) {
        facade.in_view = in_view;
        turn_hp_t record;
        order_list_t orders;
        unit_ptr partner;
        turn_result_orders(*unit, orders, partner, record, 0, -1, false);
        const bool hit = hits[roll - 1];
        EXPECT_EQ(record.hp_delta, hit ? -4 : 0);
        EXPECT_EQ(sounds(orders), hit && in_view ? 1 : 0);
    }
}

// Converting a double outside the int range is undefined in C++, so the limits are applied before
// the cast. The fraction is cut toward zero, -2.9 giving -2; the rule that a hurt of -0.3 still
// costs 1 therefore does not come from this function.
TEST(TurnHpNumbers, DoublesSaturateIntoIntsAndNaNIsZero) {
    EXPECT_EQ(saturate_to_int(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(saturate_to_int(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(saturate_to_int(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(saturate_to_int(-2.9), -2);
}

} // namespace
} // namespace velmora::battle::turn
