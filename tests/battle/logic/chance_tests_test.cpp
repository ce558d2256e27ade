/*
 * Checks the decisions whether a curse, an appraisal or a capture takes hold on a target. Each
 * decision is given a memo that keeps what was already settled for an effect and its target, so
 * asking again neither rolls nor counts again. The items come from the shared item list, which the
 * tests overwrite before they ask. Random numbers come from a shared dungeon word, and comparing
 * it before and after shows whether a roll took place.
 */
#include "battle/logic/chance_tests.h"
#include "battle/support/party_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/companion.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::logic {
namespace {

// NaN is unequal even to itself, so code can recognise it only with a NaN test, never with ==.
constexpr float no_chance_given = std::numeric_limits<float>::quiet_NaN();
// The enum is unscoped, so its names pass directly as 32-bit ids. statue has no value of its own
// and follows soldier as 0x101.
enum : std::int32_t { soldier = 0x100, statue, sword = 0x07000001 };

class ChanceTests : public testing::Test {
protected:
    ChanceTests() {
        store.data.put_table(
            info::unit_table,
            {{.id = soldier, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = statue,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 1, 1, 1}},
              .flags = {info::unit_flag_t::inanimate}},
             {.id = sword, .kind = info::unit_kind_t::weapon}});
        // The hooks are shared by the whole program, so they are emptied here lest one set by an
        // earlier test still act.
        unit::unit_hooks() = {};
    }

    std::shared_ptr<unit::enemy_unit_t> make(std::int32_t race, std::uint32_t type = 0x100) {
        return test::loose_enemy(serial, race, type);
    }

    // Replaces the whole list, so exactly one item is worn afterwards. The item's record is looked
    // up in the unit table, which the constructor must have filled by then.
    static void wear(bool cursed) {
        data::item_record_t item{
            .id = sword, .info = info::find_unitinf(sword), .flags = data::item_flag::equipment, .owner = 0x300};
        item.set(data::item_flag::cursed, cursed);
        data::edit_item_list(data::item_container_t::items).records = {item};
    }

    // Mode 0 lifts a curse and mode 1 lays one; the chance travels in the scale. The id is the
    // same at every call, so for a memo two lines are the same effect.
    static info::skillinf_t line(std::int32_t mode, float chance) {
        info::skillinf_t definition{.id = 0x800500, .kind = 9, .scale = chance};
        definition.params[0] = mode;
        return definition;
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(ChanceTests, ACurseNeedsASuitableWornItemAndRollsOncePerTarget) {
    struct case_t {
        const char* name;
        std::int32_t race;
        std::int32_t mode;
        float chance;
        bool cursed_item;
        bool resists;
    };
    const std::vector<case_t> cases{
        {"lifting a curse without a chance hits at once", soldier, 0, no_chance_given, true, false},
        {"without a chance the items are not asked", soldier, 0, no_chance_given, false, false},
        {"lifting needs a cursed worn item", soldier, 0, 1, false, true},
        {"cursing needs one that is not cursed", soldier, 1, 1, true, true},
        {"cursing a worn item", soldier, 1, 1, false, false},
        {"a chance of 0 misses", soldier, 1, 0, false, true},
        {"an inanimate target", statue, 0, no_chance_given, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wear(c.cursed_item);
        // A new memo for each row, as a remembered answer could otherwise settle the next one
        // without looking at its items.
        chance_memo_t memo;
        unit_snapshot_t target(make(c.race));
        EXPECT_EQ(curse_resists(memo, line(c.mode, c.chance), target), c.resists);
    }
    // A chance between draws once for one effect and target; a new effect draws again.
    wear(false);
    unit_snapshot_t target(make(soldier));
    chance_memo_t memo;
    // A chance of 0.5 needs a real roll, unlike 0 or 1. Either result is fine, and only the repeat
    // must agree with it.
    const bool first = curse_resists(memo, line(1, 0.5f), target);
    const auto after_first = data::dungeon_word(data::dungeon_word_t::chance_foe);
    EXPECT_EQ(curse_resists(memo, line(1, 0.5f), target), first);
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::chance_foe), after_first);
    chance_memo_t fresh;
    (void)curse_resists(fresh, line(1, 0.5f), target);
    // Only the state of the generator is compared, because a second roll may well give the same
    // answer.
    EXPECT_NE(data::dungeon_word(data::dungeon_word_t::chance_foe), after_first);
}

TEST_F(ChanceTests, WardingOffCursesAndAppraisingWhatIsLeft) {
    static const info::passiveinf_t ward{.id = 0x24000400, .kind = 107};
    info::conditioninf_t origin{.id = 0x24000400};
    wear(false);
    const auto warded = make(soldier);
    // The condition is given the addresses of ward and origin. Both are declared before the unit
    // and so outlive it.
    warded->conditions_for_update().push_back({ward.kind, {ward.id, 1, &ward}, &origin, 1.0});
    warded->clear_caches();
    chance_memo_t memo;
    unit_snapshot_t snapshot(warded);
    EXPECT_TRUE(curse_resists(memo, line(1, 0.3f), snapshot));
    // The passive stops the laying of a curse but not the lifting of one, and the refusal just
    // stored in this memo does not carry over.
    EXPECT_FALSE(curse_resists(memo, line(0, no_chance_given), snapshot));

    // Every item known: nothing to appraise. A first empty record ends the search and the roll decides.
    data::item_record_t known{.id = sword, .info = info::find_unitinf(sword), .flags = data::item_flag::identified};
    data::edit_item_list(data::item_container_t::items).records = {known};
    unit_snapshot_t target(make(soldier));
    chance_memo_t appraisal;
    // The chance of 1 would surely succeed, so the refusal can come only from the items.
    EXPECT_TRUE(appraise_resists(appraisal, line(0, 1), target));
    // The empty record has to stand first: the search stops there and never reaches the known item
    // that would have led to a refusal.
    data::edit_item_list(data::item_container_t::items).records = {data::item_record_t{}, known};
    chance_memo_t again;
    EXPECT_FALSE(appraise_resists(again, line(0, 1), target));
}

TEST_F(ChanceTests, ACaptureIsCertainAtItsLimitAndRefusedWhereItCannotBe) {
    // With certain_attempt at 1 the first try already reaches the limit: the count goes from 0 to
    // 1 and the outcome is 0 without depending on luck.
    const info::captureinf_t record{.id = soldier, .companion_id = 0x300, .certain_attempt = 1};
    std::map<std::int32_t, std::int32_t> attempts;
    const capture_context_t allowed{.allowed = true, .record = &record, .attempts = &attempts};
    unit_snapshot_t user(make(soldier, 1));
    unit_snapshot_t foe(make(soldier));
    chance_memo_t memo;
    EXPECT_EQ(capture_outcome(memo, user, foe, allowed), 0);
    EXPECT_EQ(attempts[soldier], 1);
    EXPECT_EQ(capture_outcome(memo, user, foe, allowed), 0);
    // The same memo is asked again, so the attempt is not counted twice. Without that, repeated
    // questions about one use would bring the certain capture closer.
    EXPECT_EQ(attempts[soldier], 1);

    chance_memo_t other;
    EXPECT_EQ(capture_outcome(other, user, user, allowed), -1);
    EXPECT_EQ(capture_outcome(other, foe, foe, allowed), -1);
    // Leaving allowed unset gives -4, distinct from the -1 for a user, target or record that does
    // not suit. This context also has no attempts map, so the refusal must come before the map is
    // used.
    EXPECT_EQ(capture_outcome(other, user, foe, {.record = &record}), -4);
    const info::captureinf_t uncapturable{.id = soldier};
    // This record names no companion to become, and that rules out the capture even where it is
    // allowed.
    EXPECT_EQ(capture_outcome(other, user, foe, {.allowed = true, .record = &uncapturable}), -1);
}

} // namespace
} // namespace velmora::battle::logic
