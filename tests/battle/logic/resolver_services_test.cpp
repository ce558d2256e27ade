/*
 * Exercises the small services around resolving a skill use: building requests, looking up skill
 * records, searching lists of units and targets, filling records of thrown items and revealing
 * traps. The searches accept any type with the right members, so the tests pass them small local
 * structs. Most searches return an iterator whose end means nothing was found, but the search for
 * a unit's last target follows another rule. The trap test installs a global hook and has to empty
 * it again itself.
 */
#include "battle/logic/controller.h"
#include "battle/logic/resolver_services.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "data/support/data_folder.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace velmora::battle::logic {
namespace {

TEST(UseRequest, ConstructorsSetWhatTheyAreGivenAndLeaveTheRest) {
    info::skillinf_t skill;
    skill.id = 0x22000042;
    // The two constructors take their arguments in different orders: this one starts with the
    // skill and the caller's value, the item one with the slot.
    const level_result_ctx_t general(&skill, 7, nullptr, 3);
    EXPECT_EQ(general.skill, &skill);
    EXPECT_EQ(general.caller_value, 7);
    EXPECT_EQ(general.named_line, 3);
    EXPECT_TRUE(general.aimed_target.expired());
    // INT_MIN marks a request without an item slot.
    EXPECT_EQ(general.item_slot, INT_MIN);
    EXPECT_EQ(general.item_id, 0);
    EXPECT_EQ(general.force, 1);

    const level_result_ctx_t item(4, &skill, 9);
    // No item id is passed; it is taken from the id of the skill record.
    EXPECT_EQ(item.item_id, 0x22000042);
    EXPECT_EQ(item.item_slot, 4);
    EXPECT_EQ(item.caller_value, 9);
    EXPECT_FALSE(item.acting_item);
    EXPECT_EQ(item.message_id, 0);
}

TEST(SkillLookup, AnswersTheRecordsOfAnIdOrAnEmptyRangeBeforeTheNextId) {
    test::data_folder_t data;
    // The ids ascend, with 0x10000003 held twice and a gap before 0x10000007, to cover a range of
    // several records and a miss between two ids.
    std::vector<info::skillinf_t> records(4);
    records[0].id = 0x10000001;
    records[1].id = 0x10000003;
    records[2].id = 0x10000003;
    records[3].id = 0x10000007;
    data.put_table(info::skill_table, records);
    EXPECT_EQ(skillinf_of(0x10000003).size(), 2u);
    const std::span<const info::skillinf_t> none = skillinf_of(0x10000005);
    EXPECT_TRUE(none.empty());
    // An empty range still has a position: a miss on 0x10000005 points at the record of
    // 0x10000007, the next higher id. Callers must test for emptiness before they read through it.
    EXPECT_EQ(none.data(), skillinf_of(0x10000007).data());
    EXPECT_TRUE(skillinf_of(0x7fffffff).empty());
}

TEST(NpcChanges, AListedIdMayOnlyGrowAndAnyOtherOnlyShrink) {
    ai_t ai;
    ai.ids = {5};
    struct case_t {
        std::int32_t id, delta;
        bool allowed;
    };
    // A change of 0 is no growth, so it is allowed for the unlisted id 6.
    for (const auto& [id, delta, allowed] : {
             case_t{5, 3, true},
             case_t{5, -3, false},
             case_t{6, 3, false},
             case_t{6, -3, true},
             case_t{6, 0, true},
         }) {
        EXPECT_EQ(npc_allows_change(ai, id, delta), allowed) << id << " by " << delta;
    }
    // The test never sets this flag, so the cases above ran with the list in force by default.
    EXPECT_TRUE(ai.ids_enabled);
}

struct area_unit_t {
    math::rect_t rect;
    [[nodiscard]] const math::rect_t& area() const { return rect; }
};
struct candidate_t {
    std::vector<int> entries;
};
struct target_t {
    gameid::UNIT_ID id;
};

TEST(ResolverRoutines, OverlapsEntriesAndRecordsFollowTheirOrder) {
    const auto a = std::make_shared<area_unit_t>(area_unit_t{{0, 0, 2, 2}});
    const auto b = std::make_shared<area_unit_t>(area_unit_t{{3, 0, 4, 1}});
    const std::vector<std::shared_ptr<area_unit_t>> units{nullptr, a, b};
    // The null entry must be skipped. Right edges are exclusive, so a ends where the searched area
    // starts, at x = 2, and b, from 3 to 4, is the first real overlap.
    EXPECT_EQ(first_unit_overlapping(units.begin(), units.end(), {2, 0, 4, 1}), units.begin() + 2); // a only touches
    EXPECT_EQ(first_unit_overlapping(units.begin(), units.end(), {5, 5, 6, 6}), units.end());

    const std::vector<candidate_t> records{{{1}}, {{1, 2}}, {{3, 4}}, {{}}};
    // The second and third records both have two entries; the earlier one wins the tie.
    EXPECT_EQ(record_with_most_entries(records.begin(), records.end()), records.begin() + 1);

    auto source = std::make_shared<int>(1);
    // One object becomes both source and target. The entry refers to it weakly, so it does not
    // keep the object alive, and a user has to lock the pointer first.
    const std::unique_ptr<trigger_entry_t> entry = make_trigger_entry(source, 4, 5);
    EXPECT_EQ(entry->source.lock(), source);
    EXPECT_EQ(entry->target.lock(), source);
    EXPECT_EQ(entry->value, 4);
    EXPECT_EQ(entry->extra, 5);

    // The ids come from a temporary list, so the returned function has to keep them itself.
    const std::function<bool(gameid::ITEM_ID)> listed = make_item_set_test({3, 9});
    EXPECT_TRUE(listed(9));
    EXPECT_FALSE(listed(4));
}

struct flagged_unit_t {
    info::unitinf_t info;
    [[nodiscard]] const info::unitinf_t* record() const { return &info; }
};
// The name tells the records apart after some are dropped and positions have shifted.
struct area_record_t {
    int name;
    std::vector<std::shared_ptr<flagged_unit_t>> units;
};

TEST(ResolverRoutines, LiveEntriesAreUnitsNotFixedInPlace) {
    using enum info::unit_flag_t;
    const auto plain = std::make_shared<flagged_unit_t>();
    const auto statue = std::make_shared<flagged_unit_t>(flagged_unit_t{{.flags = {inanimate}}});
    const auto dying = std::make_shared<flagged_unit_t>(flagged_unit_t{{.flags = {waits_for_death_motion}}});
    // Record 1 has only an inanimate unit and a null, and record 3 is empty, so neither has a live
    // entry. A unit waiting for its death motion still counts as live, which keeps record 2.
    std::vector<area_record_t> records{{1, {statue, nullptr}}, {2, {dying}}, {3, {}}, {4, {nullptr, plain}}};

    EXPECT_EQ(first_record_without_live_entry(records.begin(), records.end()), records.begin());
    EXPECT_EQ(first_record_with_live_entry(records.begin(), records.end()), records.begin() + 1);
    // The call only moves the kept records to the front, in their old order, and returns their new
    // end. Without the erase the leftovers would stay in the vector.
    records.erase(drop_records_without_live_entry(records.begin(), records.end()), records.end());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, 2);
    EXPECT_EQ(records[1].name, 4);
    EXPECT_EQ(first_record_without_live_entry(records.begin(), records.end()), records.end());

    const std::vector<std::shared_ptr<flagged_unit_t>> units{nullptr, dying, statue, plain};
    // Null is skipped and the dying unit is passed over for its flag. The statue is accepted, as
    // being inanimate does not matter to this search.
    EXPECT_EQ(first_entry_without_flag_2(units.begin(), units.end()), units.begin() + 2);
}

TEST(ResolverRoutines, TheLastTargetOfAUnitIsFoundFromTheEnd) {
    std::vector<target_t> targets{{1}, {2}, {1}, {3}};
    // The result lies one past the match: unit 1 is last found at index 2, which gives begin + 3.
    // So end means a match in the last place, as for unit 3, and begin means no match. Comparing
    // with end to detect a miss would be wrong.
    EXPECT_EQ(find_last_target_of(targets, 1), targets.begin() + 3);
    EXPECT_EQ(find_last_target_of(targets, 3), targets.end());
    EXPECT_EQ(find_last_target_of(targets, 7), targets.begin());
}

TEST(UseRecords, AFlightThatLandsEndsOnItsCellAndOneThatFellShortWhereItAimed) {
    const auto counter = std::make_shared<int>(1);
    // Start, aim and landing cell are all different here, so the end can only have come from the
    // landing cell.
    const act::thrown_item_t landed =
        make_use_record(7, 2.5f, {1, 1}, {4, 1}, {5, 2}, counter, 0.5f, 0.25f, 0.75, true);
    EXPECT_EQ(landed.end, (math::point_t{5, 2}));
    EXPECT_EQ(landed.outcome, act::thrown_item_t::landed);
    // This variant takes no landing cell, so the aim serves as the end, and the outcome is passed
    // in.
    const act::thrown_item_t broke = make_use_record_same_pair(7, 2.5f, {1, 1}, {4, 1}, act::thrown_item_t::broke,
                                                               counter, 0.5f, 0.25f, 0.75, false);
    EXPECT_EQ(broke.end, broke.aim);
    EXPECT_EQ(broke.outcome, act::thrown_item_t::broke);
    for (const act::thrown_item_t& record : {landed, broke}) {
        EXPECT_EQ(record.object, 7);
        EXPECT_EQ(record.start, (math::point_t{1, 1}));
        EXPECT_EQ(record.counter, counter);
        EXPECT_FLOAT_EQ(record.value_b, 0.25f);
        EXPECT_DOUBLE_EQ(record.time, 0.75);
        EXPECT_EQ(record.text, nullptr) << "the text comes later, if at all";
    }
}

// The line is the one of a trap passed over: it names the attack's user as well as the trap.
TEST(RevealTraps, ADormantTrapThatAnAttackPassesIgnitesOnceAndIsNamedWithTheUser) {
    test::log_capture_t log;
    test::data_folder_t data;
    // The keys are ids in decimal: 4096 is the user's record 0x1000 and 50331664 is the trap's
    // 0x03000010.
    data.put_document(u"btText", R"json({"1": {"4096": ["Mira"], "50331664": ["Pit"]},
                                         "2": {"128": ["<unit> passed over <trap>."]}})json");
    data.put_table(info::unit_table, {{.id = 0x1000, .kind = info::unit_kind_t::unit, .size = 1}});
    std::int32_t serial = 1;
    const auto user = unit::make_enemy_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(0x1000), {0, 0}, 0, 0x101, {1, 2, 3, 4}, nullptr),
        true, 1);
    static const info::unitinf_t pit{.id = 0x03000010, .kind = info::unit_kind_t::trap};
    static const info::unitinf_t herb{.id = 0x21000010, .kind = info::unit_kind_t::consumable};
    unit::ltrap_t trap(nullptr, 0x20000601, &pit, {2, 2});
    unit::ltrap_t quiet(nullptr, 0x20000602, &pit, {3, 2});
    unit::litem_t item(nullptr, 0x20000603, &herb, {4, 2}, {});
    // The item is listed as well, so asking the hook about it would remove it; the last check
    // relies on that.
    std::set<gameid::UNIT_ID> dormant{trap.id(), item.id()};
    // Erasing returns the number removed, so each id answers yes once. That is why the second
    // visit to the same trap adds nothing.
    use_hooks().ignite_if_dormant = [&dormant](unit::lower_t& object) { return dormant.erase(object.id()) != 0; };
    act::action_t order(act::user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    const auto visit = make_reveal_trap_visitor(order, *user);
    EXPECT_FALSE(visit(trap)) << "the visit goes on";
    EXPECT_FALSE(visit(trap));
    EXPECT_FALSE(visit(quiet));
    EXPECT_FALSE(visit(item));
    // The hook refers to a local set and must go before that set does. It is emptied ahead of the
    // ASSERT lines because a failing one leaves the test at once.
    use_hooks() = {};
    ASSERT_EQ(order.suborders.size(), 2u) << "only the dormant trap, and only once";
    // The ignition comes before the log line in the order.
    const auto* ignited = dynamic_cast<const act::ignite_actor_t*>(order.suborders[0].get());
    ASSERT_NE(ignited, nullptr);
    EXPECT_EQ(ignited->object, trap.id());
    EXPECT_TRUE(ignited->first && ignited->second);
    const auto* line = dynamic_cast<const act::log_line_t*>(order.suborders[1].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, u"[80ffff]Mira[] passed over [40ff40]Pit[].");
    EXPECT_TRUE(dormant.contains(item.id())) << "an item is not a trap";
}

} // namespace
} // namespace velmora::battle::logic
