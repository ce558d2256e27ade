/*
 * Checks what follows a unit's defeat: the winner's experience and level, the fallen unit's
 * removal, its hold and pending appearance, the replacement candidates and the lookups of
 * companions and passives. Outside a use the results arrive in an order list, inside one as
 * suborders of an action, and the tests pick them out by dynamic type. The hooks are shared state,
 * so the fixture clears them before and after each test. Loops that award experience more than
 * once also put the level record back before each pass.
 */
#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/records.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/ai/companion_lookups.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/defeat_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/use_time.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/level.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The values run from 256 to 259, which is how the replacement test writes hero, fox and newt in
// its document.
enum : std::int32_t { slime = 0x100, hero, fox, newt };

/// The player, a slime worth 11 experience at level 1, and a companion; 5 experience is the second level.
class DefeatOrders : public testing::Test {
protected:
    DefeatOrders() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 5, 5, 5}, .base_experience = 10}},
             {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = newt, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        // Five experience exactly reaches level 2, and 1000 keeps level 3 out of reach of the
        // awards made here.
        store.data.put_table(info::level_table, {{0, 0}, {1, 0}, {2, 5}, {3, 1000}});
        // Each template ends in its own words, so a test can tell from the end of a line which one
        // was used.
        store.data.put_document(u"btText", R"json({"2": {"3": ["<unit> rose"], "4": ["<unit> fell"],
                                                         "20": ["<unit> gained <num>"],
                                                         "182": ["<unit> was worth <num>"]}})json");
        // Cleared before any unit is made, so that nothing set elsewhere takes part. The tables
        // above must also be filled by now, since the units below look up their records.
        unit::unit_hooks() = {};
        defeat_hooks() = {};
        player = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), {2, 2}, 0, 1, {5, 6, 7, 8}, nullptr));
        slain = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {4, 4}, 2,
                                                                0x100, {1, 2, 3, 4}, nullptr),
                                      true, 1);
        // Reads the player when called, not now. The lambda holds this fixture's address and must
        // not outlive it.
        defeat_hooks().field = [this] { return award_field_t{player.get(), nullptr}; };
    }
    // Drops the hook that captured the fixture. The body runs before the members are destroyed, so
    // the hook never refers to a player that is gone.
    ~DefeatOrders() override {
        defeat_hooks() = {};
        unit::unit_hooks() = {};
    }

    // The fixture keeps no pointer to the unit, so a test must hold the result for as long as it
    // uses the companion.
    std::shared_ptr<unit::valet_unit_t> companion(std::int32_t race, math::point_t cell) {
        return unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), cell, 6, 2, {5, 6, 7, 8}, nullptr), {},
            0x10000123);
    }

    test::log_capture_t log;
    // Declared before the units and so destroyed after them: the records they were made from
    // outlast them.
    test::fresh_store_t store;
    std::int32_t serial = 1;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> slain;
};

// Gives the orders of one type in list order. The pointers are borrowed: clearing or destroying
// the list leaves them dangling.
template <class Order>
std::vector<const Order*> all_of(const act::order_list_t& orders) {
    std::vector<const Order*> found;
    for (const auto& order : orders) {
        if (const auto* wanted = dynamic_cast<const Order*>(order.get())) {
            found.push_back(wanted);
        }
    }
    return found;
}

TEST_F(DefeatOrders, ALevelChangeOutsideAUseShowsTheLevelAndItsLineBesideTheHolder) {
    using enum info::level_result_t::kind_t;
    const auto holder = companion(fox, {6, 6});
    struct case_t {
        const char* what;
        std::shared_ptr<unit::unit_t> holder;
        info::level_result_t change;
        std::vector<gameid::UNIT_ID> targets;
        const char16_t* line;
    };
    // An empty target list marks the case without a holder and selects the checks for single,
    // gated targets further down.
    for (const auto& [what, held_by, change, targets, line] : {
             case_t{"alone: about the defeated unit", nullptr, {rose, 3, 3}, {}, u" rose"},
             case_t{"with a holder: beside its chain", holder, {fell, 3, 3}, {slain->id(), holder->id()}, u" fell"},
         }) {
        act::order_list_t orders;
        emit_levelup_orders(orders, *player, *slain, change, held_by, 1, true);
        // The level must come first and its line second, as the fixed indexes below rely on.
        // Stopping here on a wrong size keeps those accesses in range.
        ASSERT_EQ(orders.size(), 2u) << what;
        const auto* shown = dynamic_cast<const act::change_lv_t*>(orders[0].get());
        ASSERT_NE(shown, nullptr) << what;
        EXPECT_EQ(shown->unit, player->id()) << what;
        // The level is read from the player, not taken from the 3s carried in the change.
        EXPECT_EQ(shown->level, player->level()) << what;
        // This field carries the kind of change as a number, not a count of levels.
        EXPECT_EQ(shown->gained, static_cast<std::int32_t>(change.kind)) << what;
        EXPECT_TRUE(shown->player) << what;
        EXPECT_TRUE(shown->with_sound) << what;
        const auto* written = dynamic_cast<const act::log_t*>(orders[1].get());
        ASSERT_NE(written, nullptr) << what;
        EXPECT_TRUE(written->line.ends_with(line)) << what;
        if (targets.empty()) {
            EXPECT_EQ(shown->target, slain->id()) << what;
            EXPECT_TRUE(shown->gated) << what;
            EXPECT_EQ(written->target, player->id()) << what << ": the line is about the unit that changed";
            EXPECT_TRUE(written->gated) << what << ": it waits on that unit, as its gain line does";
        } else {
            // With a holder both orders name the same two units, the fallen one first, and neither
            // is gated.
            EXPECT_EQ(shown->targets, targets) << what;
            EXPECT_FALSE(shown->gated) << what;
            EXPECT_EQ(written->targets, targets) << what;
        }
    }
    act::order_list_t orders;
    // A default result stands for no change, even though the sound and player arguments are the
    // same as before.
    emit_levelup_orders(orders, *player, *slain, {}, nullptr, 1, true);
    EXPECT_THAT(orders, IsEmpty()) << "no change shows nothing";
}

TEST_F(DefeatOrders, AKillOutsideAUseLevelsTheWinnerUpAndShowsIt) {
    // 11 experience, half of it to the player: 5, the second level.
    act::order_list_t orders;
    // The player is not an argument here; the fixture's field hook is what names it as the one to
    // reward.
    kill_unit_growth(orders, nullptr, *slain, 0, nullptr);
    EXPECT_EQ(player->level(), 2);
    const auto changes = all_of<act::change_lv_t>(orders);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->unit, player->id());
    EXPECT_EQ(changes[0]->level, 2);
    std::vector<std::u16string> lines;
    for (const auto* line : all_of<act::log_t>(orders)) {
        lines.push_back(line->line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(u" gained 5")) << "the gain comes first";
    EXPECT_TRUE(lines[1].ends_with(u" rose"));

    // Kind 6 yields nothing.
    orders.clear();
    // The list was emptied first, so anything found afterwards would come from this call. The
    // pointers in changes are no longer valid here.
    kill_unit_growth(orders, nullptr, *slain, 6, nullptr);
    EXPECT_THAT(orders, IsEmpty());
}

TEST_F(DefeatOrders, AUseShowsWhatItsDefeatsYieldByTheirKind) {
    // The plain defeat (kind 0) and a special fall (2) yield experience; a forced one (5) and an outright removal (6)
    // do not.
    for (const auto& [kind, experience] : {std::pair{0, 5}, std::pair{2, 5}, std::pair{5, 0}, std::pair{6, 0}}) {
        // Puts the experience back to 0. Without this the second pass would end at 10 instead of
        // 5.
        data::edit_pc_level_record() = {1, 1, 0};
        // The record was written directly, so the unit must also forget what it worked out from
        // the earlier level.
        player->clear_caches();
        auto order = std::make_shared<act::action_t>(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
        // The skill passed is the one inside the order itself, so the order has to stay alive
        // through the call.
        defeat_with_suborders(*order, player.get(), *slain, &order->skill, kind, nullptr);
        EXPECT_EQ(data::pc_level_record().experience, experience) << "kind " << kind;
        std::size_t lines = 0;
        for (const auto& suborder : order->suborders) {
            lines += dynamic_cast<const act::log_line_t*>(suborder.get()) != nullptr ? 1 : 0;
        }
        // Five experience reaches level 2, so a kind that yields any always adds two lines here:
        // one for the gain, one for the level.
        EXPECT_EQ(lines, experience > 0 ? 2u : 0u) << "kind " << kind << ": the gain and the level's line";
    }
}

// A blow's kill names the felled unit in the player's gain; the general handling inside a use names the player.
TEST_F(DefeatOrders, TheBlowAndTheGeneralHandlingReportThePlayersGainEachInItsOwnLine) {
    // Keeps only the log lines of kind 8, in order. Both the gain and the level's line are of that
    // kind, hence the two expected below.
    const auto gain_lines = [](const act::action_t& order) {
        std::vector<std::u16string> lines;
        for (const auto& suborder : order.suborders) {
            if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get()); line && line->kind == 8) {
                lines.push_back(line->text);
            }
        }
        return lines;
    };
    for (const bool blow : {true, false}) {
        // Both passes must start from no experience, or the second would not reach level 2 again
        // and would lack its second line.
        data::edit_pc_level_record() = {1, 1, 0};
        player->clear_caches();
        act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
        if (blow) {
            // The callbacks write into this order, so it must outlive them.
            on_unit_defeated(player.get(), *slain, 1, defeat_handler_callbacks(order));
        } else {
            defeat_with_suborders(order, player.get(), *slain, &order.skill, 0, nullptr);
        }
        const std::vector<std::u16string> lines = gain_lines(order);
        ASSERT_EQ(lines.size(), 2u) << "blow " << blow << ": the gain and the level's line";
        // The units have no names here: their colours tell the slime from the player.
        EXPECT_EQ(lines[0], blow ? u"[ff8000][] was worth 5" : u"[80ffff][] gained 5") << "blow " << blow;
    }
}

TEST_F(DefeatOrders, AnActorLeavesBesideTheHolderOrAfterItsOwnCommands) {
    const auto holder = companion(fox, {6, 6});
    act::order_list_t orders;
    // Both calls append to one list, so the first removal found belongs to the call with a holder
    // and the second to the one without.
    remove_unit_actor(orders, holder, *slain);
    remove_unit_actor(orders, nullptr, *slain);
    const auto removed = all_of<act::del_unit_actor_t>(orders);
    ASSERT_EQ(removed.size(), 2u);
    for (const auto* order : removed) {
        EXPECT_EQ(order->unit, slain->id());
        EXPECT_DOUBLE_EQ(order->fade_time, 0.5);
    }
    // Beside a holder the removal names both units, the fallen one first, and is not gated.
    EXPECT_EQ(removed[0]->targets, (std::vector<gameid::UNIT_ID>{slain->id(), holder->id()}));
    EXPECT_FALSE(removed[0]->gated);
    // Without a holder it is gated on the fallen unit alone.
    EXPECT_EQ(removed[1]->target, slain->id());
    EXPECT_TRUE(removed[1]->gated);
}

TEST_F(DefeatOrders, AFallenUnitAndItsHoldPartnerLoseTheHoldCondition) {
    // The record has to exist before the conditions are added, because each entry looks it up.
    store.data.put_table(info::condition_table, {{.id = turn::condition_7}});
    const auto partner = companion(fox, {5, 4});
    // The casts give both pointers one type, which the braced list needs.
    for (unit::unit_t* held : {static_cast<unit::unit_t*>(slain.get()), static_cast<unit::unit_t*>(partner.get())}) {
        held->conditions_for_update().push_back(
            {0, {turn::condition_7, 1, nullptr}, info::find_conditioninf(turn::condition_7), 3});
        // Confirms the setup: if the condition had never been held, the checks at the end would
        // pass without proving anything.
        ASSERT_TRUE(held->has_condition(turn::condition_7));
    }
    // Links the two units. The call below is given only the slime, so this link is its way to the
    // partner.
    const auto hold = unit::unit_t::begin_hold(*partner, *slain);
    act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    hide_dead_unit_so(order, *slain);
    EXPECT_FALSE(slain->has_condition(turn::condition_7));
    EXPECT_FALSE(partner->has_condition(turn::condition_7)) << "the living partner lets go too";
}

TEST_F(DefeatOrders, AFallenUnitWhoseAppearanceWaitsShowsItselfInTheUse) {
    // Comes before the call, since this test expects a show suborder to be built, unlike the hold
    // test above.
    turn::connect_suborder_makers();
    // A token that is set marks an appearance still waiting; its value plays no part in the
    // checks.
    slain->appear_token = std::make_shared<int>(0);
    // Watches the token without keeping it alive, so the last check can tell when its final owner
    // is gone.
    const std::weak_ptr<const void> pending = slain->appear_token;
    act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    hide_dead_unit_so(order, *slain);
    std::vector<const act::shows_so<3>*> shows;
    bool faded = false;
    for (const auto& suborder : order.suborders) {
        if (const auto* show = dynamic_cast<const act::shows_so<3>*>(suborder.get())) {
            shows.push_back(show);
        }
        // The result accumulates over the whole list, so a fade anywhere among the suborders is
        // noticed.
        faded = faded || dynamic_cast<const act::hides_so<7>*>(suborder.get()) != nullptr;
    }
    ASSERT_EQ(shows.size(), 1u);
    ASSERT_EQ(shows[0]->entries.size(), 1u);
    EXPECT_EQ(shows[0]->entries[0].first, slain->id());
    EXPECT_TRUE(shows[0]->flag_a);
    EXPECT_EQ(shows[0]->count, 1);
    // The unit has let go of its token and is fully visible at once, although the show itself is
    // still only a suborder.
    EXPECT_EQ(slain->appear_token, nullptr);
    EXPECT_DOUBLE_EQ(slain->appear_alpha, 1.0);
    EXPECT_FALSE(faded) << "it is shown, not faded away";
    // Destroys the suborders and with them the last hold on the token. If the unit or anything
    // else had kept a copy, it would not expire. The pointers in shows dangle from here on.
    order.suborders.clear();
    EXPECT_TRUE(pending.expired());
}

TEST_F(DefeatOrders, AReplacementComesFromTheSkillsListWithoutTheFallenRace) {
    // Bit 23 of the skill id reads the plain skill's list; a race without a record is never a candidate.
    store.data.put_document(u"btParam", R"({"2048": {"deliverable": [{"1": 257, "2": 258, "3": 259, "4": 999}]}})");
    // Reduces each entry to its weight and race id, so the expected lists need no record pointers.
    const auto ids = [](const weighted_list_t<const info::unitinf_t*>& list) {
        std::vector<std::pair<double, gameid::RACE_ID>> out;
        for (const auto& entry : list.entries) {
            out.emplace_back(entry.weight, entry.value->id);
        }
        return out;
    };
    const auto without_fox = ids_without(2048 | 0x800000, fox);
    EXPECT_THAT(ids(ids_without(2048 | 0x800000, fox)),
                ElementsAre(std::pair{1.0, gameid::RACE_ID{hero}}, std::pair{3.0, gameid::RACE_ID{newt}}));
    // The document's keys are the weights: hero 1, fox 2, newt 3. Without the fox the total is 1 +
    // 3 = 4; the 4 of the unknown race 999 is not counted.
    EXPECT_DOUBLE_EQ(without_fox.total, 4.0);
    // No race has id 0, so nothing is excluded and the three races with records remain.
    EXPECT_EQ(ids_without(2048, 0).entries.size(), 3u);
    // A skill the document does not list gives an empty list.
    EXPECT_THAT(ids_without(4096, 0).entries, IsEmpty());
}

TEST_F(DefeatOrders, ACompanionIsActiveWhileTheStoreListsItsKey) {
    const auto fox_unit = companion(fox, {5, 5});
    // Emptied first, so that the negative check does not depend on what a new store holds.
    data::edit_avalet_table().clear();
    EXPECT_FALSE(valet_avalet_value(*fox_unit));
    // The key is the race, not the id of this one unit.
    data::edit_avalet_table().insert(fox);
    EXPECT_TRUE(valet_avalet_value(*fox_unit));
}

TEST_F(DefeatOrders, AUseReadsAPassivesEntriesByItsMode) {
    constexpr std::int32_t filter = 116;
    constexpr gameid::CONDITION_ID carrier = 0x24000031;
    info::passiveinf_t entry;
    entry.id = carrier;
    entry.serial = 1;
    entry.kind = filter;
    store.data.put_table(info::passive_table, {entry});
    store.data.put_table(info::condition_table, {{.id = carrier}});
    // Points at the table's own record. The lookups below are compared by address, so a copy with
    // equal fields would not match, and the table must not be refilled after this.
    const info::passiveinf_t* record = &info::passive_table.equal_range(carrier).front();
    // The table already has the entry, but the slime does not carry its condition yet, so nothing
    // is read.
    EXPECT_THAT(passive_entries_of(0, filter, *slain), IsEmpty()) << "not held";
    // The condition carries the passive's record and kind; this is what makes the slime hold the
    // passive.
    slain->conditions_for_update().push_back({record->kind, {carrier, 1, record}, info::find_conditioninf(carrier), 5});
    ASSERT_TRUE(slain->has_passive(filter));
    EXPECT_THAT(passive_entries_of(0, filter, *slain), ElementsAre(record));
    EXPECT_THAT(passive_entries_of(1, filter, *slain), ElementsAre(record));
    EXPECT_THAT(passive_entries_of(2, filter, *slain), IsEmpty()) << "any other mode reads none";
}

} // namespace
} // namespace velmora::battle::ai
