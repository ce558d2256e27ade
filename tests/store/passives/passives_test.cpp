/*
 * Checks how passive records reach an item, a unit or a player and what they add up to there.
 * Tests in the first group put records into the passive table, build a map for a holder and reduce
 * it with marks() to a count per parameter, which keeps the expected values short. Those in the
 * second group work on hand-made lists of running effects, whose entries point at records and
 * conditions owned by the test object. Tables have to be filled before a map is asked for, since a
 * player's map is kept until store_changed().
 */
#include "data/tables/passive_kinds.h"
#include "store/items/item.h"
#include "store/passives/abilities.h"
#include "store/passives/parameters.h"
#include "store/passives/timed.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/party_fixture.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"

#include <gmock/gmock.h>

#include <deque>

namespace velmora::data {
namespace {

using namespace info;
using namespace test::party;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int32_t charm = 0x06000001;
constexpr std::int32_t sword = 0x02000001;
constexpr std::int32_t banner = 0x02000002;
constexpr std::int32_t mail = 0x03000001;

/// The tests tell records of this kind apart by their parameter.
constexpr std::int32_t mark = 500;

unitinf_t goods(std::int32_t id, unit_kind_t kind, std::initializer_list<unit_flag_t> flags) {
    unitinf_t item;
    item.id = id;
    item.kind = kind;
    item.flags = flags;
    return item;
}

passiveinf_t flagged(passiveinf_t record, passive_flag_t flag) {
    record.flags.set(flag);
    return record;
}

// A record with a source_id counts while its unit has the skill of that id; under source_inverted
// it counts while the skill is missing.
passiveinf_t needing(passiveinf_t record, std::int32_t source_id) {
    record.source_id = source_id;
    return record;
}

class Passives : public testing::Test {
protected:
    Passives() {
        put_world(store.data, {goods(charm, unit_kind_t::valuable, {unit_flag_t::passives_while_carried}),
                               goods(sword, unit_kind_t::weapon, {unit_flag_t::lends_attack_to_player}),
                               goods(banner, unit_kind_t::weapon, {unit_flag_t::shares_passives}),
                               goods(mail, unit_kind_t::protector, {unit_flag_t::two_seal_slots})});
    }

    void put(const std::vector<passiveinf_t>& records) { store.data.put_table(passive_table, records); }

    // The id must be one that the constructor put in place, because the result of find_unitinf is
    // dereferenced at once. Owner 0 means that nobody wears the item.
    static item_record_t item(std::int32_t id, std::int32_t owner = 0, std::array<std::int32_t, 2> seals = {}) {
        item_record_t record = make_item_view(*find_unitinf(id));
        record.owner = owner;
        record.appends = seals;
        return record;
    }

    // Maps the parameter of a record to how often it counts: {{1, 5}} means that the record with
    // parameter 1 counts five times.
    static passive_sums_t marks(const passive_map_t& map) { return passive_map_sum_by_kind(mark, map); }

    test::fresh_store_t store;
};

TEST_F(Passives, AnItemActsWhileCarriedOrWornAndSomeOfItForOthers) {
    put({effect(charm, mark, 1), effect(sword, mark, 2), flagged(effect(sword, mark, 3), passive_flag_t::shared),
         effect(banner, mark, 4), flagged(effect(banner, mark, 5), passive_flag_t::shared)});
    const auto charms = [](std::int32_t stack) {
        item_record_t record = item(charm);
        record.stack = stack;
        return record;
    };
    // All cases ask on behalf of the hero. A carried charm counts once per piece of its stack, and
    // a stack of 0 counts as one. The partner's sword gives nothing although record 3 is flagged
    // shared, because the item itself lacks shares_passives; the partner's banner has that flag
    // and passes on 5 but not 4.
    const std::pair<item_record_t, passive_sums_t> cases[] = {
        {charms(5), {{1, 5}}},
        {charms(0), {{1, 1}}},
        {item(sword, hero), {{2, 1}, {3, 1}}},
        {item(sword, partner), {}},
        {item(banner, partner), {{5, 1}}},
        {item(banner), {}},
        {{.id = sword, .flags = item_flag::equipment, .owner = hero}, {}},
    };
    for (const auto& [record, expected] : cases) {
        EXPECT_EQ(item_passive_sums(record, mark, hero, false), expected) << record.id << " of " << record.owner;
    }
    // With no holder named, the map takes the item's records whether they are shared or not.
    EXPECT_EQ(marks(passive_map_build(item(banner, partner))), (passive_sums_t{{4, 1}, {5, 1}}));
}

TEST_F(Passives, SealsCountBySlotAndByKindOfEquipment) {
    put({effect(0x24400002, mark, 1), effect(0x24800002, mark, 2), effect(0x24800006, mark, 3),
         effect(0x24410001, info::passive::resists, 0x24000014)});

    // Seal 4 in both slots of a protector leads to record 0x24400002 twice, hence the count of 2.
    // On a weapon 7 leads to 0x24800006, and the 4 in second place is ignored because the sword
    // lacks two_seal_slots.
    EXPECT_EQ(marks(passive_map_build(item(mail, 0, {4, 4}))), (passive_sums_t{{1, 2}}));
    EXPECT_EQ(marks(passive_map_build(item(sword, 0, {7, 4}))), (passive_sums_t{{3, 1}})) << "it has one slot";
    EXPECT_THAT(passive_map_build(item(mail, partner, {4, 4}), hero, false), IsEmpty());

    item_record_t sealed = item(mail);
    EXPECT_FALSE(item_blocks_kind3(sealed));
    // appends stays empty, so the block comes from this flag and not from a slot.
    sealed.set(item_flag::extra_seal);
    EXPECT_TRUE(item_blocks_kind3(sealed));
}

TEST_F(Passives, AUnitHasWhatItsSkillsFormAndYoukonGive) {
    put({effect(slime, mark, 1), needing(effect(slime, mark, 2), bite),
         flagged(needing(effect(slime, mark, 3), bite), passive_flag_t::source_inverted), effect(0x24010003, mark, 4),
         effect(0x2c010201, mark, 5), effect(0x2c010202, mark, 6), effect(0x2c010203, mark, 7)});
    add_valet(slime);
    // Two points in allotment 2 reach records 0x2c010201 and 0x2c010202. Record 0x2c010203 would
    // take a third point, so mark 7 stays out.
    set_valet_youkon(slime, 2, 2);
    const unitinf_t& unit = *find_unitinf(slime);

    passive_map_ptr young;
    EXPECT_EQ(marks(make_unit_holder(young, unit, {}, true)), (passive_sums_t{{1, 1}, {3, 1}, {4, 1}}));

    passive_map_ptr grown;
    // The second pass hands in the map that the first one filled and expects the same sums, so
    // records must not be added twice. At level 3 the slime has bite, which swaps mark 3 for mark
    // 2.
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(marks(valet_holder_map(grown, unit, master_entries_for_level(slime, 3, 0), false)),
                  (passive_sums_t{{1, 1}, {2, 1}, {5, 1}, {6, 1}}));
    }
}

TEST_F(Passives, YoukonPointsBeyondTheirByteDoNotReachTheNextAllotment) {
    // Point 1 of the second allotment, which 257 points of the first would name if they were not bounded.
    put({effect(0x2c0101ff, mark, 1), effect(0x2c010201, mark, 2)});
    add_valet(slime);
    edit_dvalet_table().at(slime).youkon = {0, 300, 0, 0}; // As a damaged save may hold.

    passive_map_ptr holder;
    // 300 points count as 255, the largest value of a byte, and so reach 0x2c010100 + 255 =
    // 0x2c0101ff but not mark 2.
    EXPECT_EQ(marks(valet_holder_map(holder, *find_unitinf(slime), {}, false)), (passive_sums_t{{1, 1}}));
}

TEST_F(Passives, PartnersShareTheSkillsOfTheirLevelOnceThereAreTwo) {
    // The level range includes from and excludes to: at level 3 the partner's roar (3 to 10) has
    // begun and the hero's (1 to 3) is over.
    const auto shared = [](std::int32_t skill, std::int16_t from, std::int16_t to, std::int32_t race) {
        passiveinf_t record = effect(0x2c000001, info::passive::shared_ability);
        record.ability = {skill, from, to};
        record.params[3] = race;
        return record;
    };
    constexpr std::int32_t dash = 0x10000103;
    put({shared(bite, 1, 5, hero), shared(roar, 3, 10, partner), shared(roar, 1, 3, hero),
         shared(dash, 1, 99, ranged_entry_t::open), shared(0, 1, 99, hero), effect(0x2c000001, mark, bite)});

    ability_map_t map;
    edit_exist_table() = {hero};
    apply_level_abilities(map, 3);
    EXPECT_THAT(map, IsEmpty()) << "one player character has no one to share with";

    edit_exist_table() = {hero, partner};
    apply_level_abilities(map, 3);
    EXPECT_THAT(map, ElementsAre(testing::Key(bite), testing::Key(roar)));
    // The answer is true when the skill is in the map but its set lacks the unit. Unit 0 and a
    // skill that is not in the map, such as dash, both give false.
    EXPECT_FALSE(has_not_in_set(map, bite, hero));
    EXPECT_TRUE(has_not_in_set(map, bite, partner));
    EXPECT_TRUE(has_not_in_set(map, roar, hero)) << "the hero's own roar ended at level 3";
    EXPECT_FALSE(has_not_in_set(map, roar, 0));
    EXPECT_FALSE(has_not_in_set(map, dash, hero));

    map.clear();
    apply_level_abilities(map, 5);
    EXPECT_THAT(map, ElementsAre(testing::Key(roar)));
}

TEST_F(Passives, APlayersMapIsKeptUntilTheStoreChanges) {
    put({effect(0x2c000001, mark, 1), effect(hero, mark, 2), effect(77, mark, 3), effect(sword, mark, 4),
         effect(sword, info::passive::attack_bonus)});
    set_ivalue(ivalue::player_id, hero);
    set_ivalue(ivalue::granted_passive, 77);
    // The granted record goes to this holder alone, so mark 3 appears for the partner and not for
    // the hero.
    set_ivalue(ivalue::granted_passive_holder, partner);
    const passive_map_ptr before = current_player_passives();
    EXPECT_EQ(marks(*before), (passive_sums_t{{1, 1}, {2, 1}}));

    edit_item_list(item_container_t::items).records = {item(sword, partner)};
    // This compares pointers, not contents. Editing the item list does not drop the kept map, so
    // whoever changes the store has to call store_changed() before the new items count.
    EXPECT_EQ(player_passives(hero), before);
    store_changed();

    // The partner's sword lends the hero its attack bonus through lends_attack_to_player, yet mark
    // 4 of the same sword stays with the partner.
    EXPECT_EQ(marks(*player_passives(hero)), (passive_sums_t{{1, 1}, {2, 1}}));
    EXPECT_TRUE(passive_map_contains(info::passive::attack_bonus, *player_passives(hero))) << "the partner lends it";
    EXPECT_EQ(marks(*player_passives(partner)), (passive_sums_t{{1, 1}, {3, 1}, {4, 1}}));
}

TEST_F(Passives, QueriesReadTheMapThenConditionsThenTheFloor) {
    put({effect(1, mark, 1), effect(2, mark, 2), effect(3, mark, 3), effect(hero, mark, 4)});
    const std::span<const passiveinf_t> records = passive_table.records();
    passive_map_t map;
    collect_passive_effects(3, map, 3);
    // These entries point straight into the passive table, so it must not be put anew while they
    // are in use. The second timed entry has no record and the second floor entry is of another
    // kind; the queries pass over both.
    const timed_passive_map timed{{mark, {2, 0, &records[1]}}, {mark, {9}}};
    const append_conditions_t floor{{mark, &records[0]}, {mark + 1, &records[1]}};

    std::vector<std::int32_t> offered;
    EXPECT_FALSE(passive_any(mark, map, &timed, &floor, [&](const passiveinf_t& record) {
        offered.push_back(record.id);
        return false;
    }));
    EXPECT_THAT(offered, ElementsAre(3, 3, 3, 2, 1));
    EXPECT_TRUE(passive_any(mark, map, &timed, &floor, [](const passiveinf_t& record) { return record.id == 1; }));
    // The query merges equal records: the three offers of id 3 become one entry with a count of 3.
    EXPECT_EQ(passive_query(mark, map, &timed, &floor),
              (passive_counts_t{{&records[0], 1}, {&records[1], 1}, {&records[2], 3}}));
    EXPECT_TRUE(passive_in_either(mark, {}, timed));

    // Only the current player's map brings its conditions along, and asking makes no status record.
    set_ivalue(ivalue::player_id, hero);
    EXPECT_EQ(passive_query(mark, *current_player_passives()).size(), 1u);
    EXPECT_FALSE(has_status_record());
    edit_status_data().timed = timed;
    EXPECT_EQ(passive_query(mark, *current_player_passives()).size(), 2u);
    EXPECT_THAT(passive_query(mark, *player_passives(partner)), IsEmpty());
}

TEST_F(Passives, ParameterEffectsAllWorkOnTheBaseValues) {
    put({effect(1, 1, 2, 3, 0.5), effect(1, 1, 4, 9), effect(1, 1, -1, 9), effect(slime, 1, 0, 0, 0.5),
         needing(effect(slime, 1, 0, 7, 0.25), roar)});
    passive_map_t map;
    collect_passive_effects(1, map, 2);
    // Both counts work on the base of 30: 30 + 2 * (3 + 30 * 0.5) = 66. Indexes 4 and -1 name none
    // of the four parameters and are passed over.
    EXPECT_THAT(apply_parameter_passives({10, 20, 30, 40}, map), ElementsAre(10, 20, 66, 40));

    EXPECT_EQ(valet_master_value(slime, 100), 150);
    set_youriki_rank_by_id(slime, 2);
    // Rank 2 brings in the record that needs roar. Both shares are taken from 100, giving 100 + 50
    // + 7 + 25 = 182; a quarter of the raised 150 would be 37.5.
    EXPECT_EQ(valet_master_value(slime, 100), 182);
    EXPECT_EQ(valet_master_value(999, 100), 100);
}

TEST_F(Passives, ASetBonusNeedsItsPiecesWorn) {
    // A positive id in params[1] asks for that piece to be worn, a negative one for it to be
    // absent.
    passiveinf_t with_mail = effect(sword, info::passive::set_bonus, 0, 1, 0.5);
    with_mail.params[1] = mail;
    passiveinf_t without_mail = effect(sword, info::passive::set_bonus, sword, 100);
    without_mail.params[1] = -mail;
    put({with_mail, without_mail});
    const item_list_t list{{item(sword, hero), item(mail, partner)}};
    const parameters_t base{0, 10, 0, 0};

    // The result is the bonus without the base. The mail is on the partner, so for the hero it
    // counts as absent and the flat 100 applies.
    EXPECT_THAT(passive_value_sum(base, hero, list), ElementsAre(0, 100, 0, 0));
    // Trying on the mail turns this round: the 100 goes and 1 + 10 * 0.5 = 6 comes in. With false,
    // as in the next check, the piece is taken off instead, and without the sword neither record
    // applies.
    EXPECT_THAT(passive_value_sum(base, hero, list, &list.records[1]), ElementsAre(0, 6, 0, 0));
    EXPECT_THAT(passive_value_sum(base, hero, list, &list.records[0], false), ElementsAre(0, 0, 0, 0));
}

class TimedPassives : public testing::Test {
protected:
    /// An entry of a condition with these flags.
    timed_passive_t timed(std::int32_t id, double turns, condition_flags_t flags = {}) {
        // The entry keeps pointers to the elements appended here, so it must not outlive the test
        // object.
        const passiveinf_t& record = records_.emplace_back(effect(id, mark));
        return {mark, {id, 0, &record}, &conditions_.emplace_back(conditioninf_t{.id = id, .flags = flags}), turns};
    }

    static timed_passive_t bare(timed_passive_t entry) {
        entry.condition = nullptr;
        return entry;
    }

    static std::vector<double> turns_of(const timed_passive_map& list) {
        std::vector<double> turns;
        for (const timed_passive_t& entry : list) {
            turns.push_back(entry.remaining);
        }
        return turns;
    }

    // A deque leaves its elements in place when more are appended at the end. A vector could move
    // them, and entries made earlier would then dangle.
    std::deque<passiveinf_t> records_;
    std::deque<conditioninf_t> conditions_;
};

TEST_F(TimedPassives, RunDownAtTheirOwnRates) {
    timed_passive_map list{timed(1, 5),
                           timed(2, 5),
                           timed(0x24000004, 5),
                           bare(timed(3, 5)),
                           timed(4, 5, {condition_flag_t::fixed_duration}),
                           timed(5, 5, {condition_flag_t::can_be_held})};
    const passiveinf_t recovery = effect(9, info::passive::recovery_speed, 2, 1.5);

    EXPECT_EQ(advance_timed_passives(list, {{{&recovery, 2}}, true, true}), timed_change_t{});
    // Id 1 loses half a turn under these settings, and id 2, which the recovery record names,
    // loses two. The seal's entry and the one without a condition lose one as usual, while
    // fixed_duration and can_be_held lose nothing. With empty settings, as below, fixed_duration
    // alone stands still.
    EXPECT_THAT(turns_of(list), ElementsAre(4.5, 3, 4, 4, 5, 5));
    advance_timed_passives(list, {});
    EXPECT_THAT(turns_of(list), ElementsAre(3.5, 2, 3, 3, 5, 4));
}

TEST_F(TimedPassives, EndJustBelowZeroAndTellWhatThereWas) {
    const condition_flags_t reported{condition_flag_t::can_be_held};
    timed_passive_map list{
        timed(7, 0.5, reported), timed(7, 0.5, reported), timed(3, 1), timed(2, 0.8), {0, {5}, nullptr, 9}};
    condition_ids_t ended{8};

    // The ids tell what was there before the step, sorted and without duplicates, so the two
    // entries of 7 appear once.
    EXPECT_EQ(advance_timed_passives(list, {}, &ended), (timed_change_t{true, {2, 3, 5, 7}}));
    // An entry ends below zero, not at it: 3 falls from 1 to 0 and stays, while 0.5 and 0.8 turn
    // negative. The last entry goes despite its 9 turns because it has no record.
    EXPECT_THAT(turns_of(list), ElementsAre(0));
    // Ended ids join those already in the set. Id 2 ended too, but its condition lacks
    // can_be_held, so it is not reported.
    EXPECT_THAT(ended, ElementsAre(7, 8));
}

TEST_F(TimedPassives, AreTrimmedByIdOrByFlag) {
    const timed_passive_map all{timed(1, 1), timed(2, 0.8, {condition_flag_t::kept}), bare(timed(3, 1)), {0, {4}}};
    // Braced initializers are evaluated from left to right, so index 2 is the record of id 3. The
    // entries point to it and therefore see a flag that is set after they were made.
    records_[2].flags.set(passive_flag_t::cleansable);
    const auto left_by = [&](auto trim) {
        // A fresh copy keeps one trim from affecting the next. Id 4 has no record and is gone
        // after each of them.
        timed_passive_map list = all;
        EXPECT_EQ(trim(list), (timed_change_t{true, {1, 2, 3, 4}}));
        return timed_passive_ids(list);
    };
    EXPECT_THAT(left_by([](auto& list) { return tick_timed_passives_of(list, 1); }), ElementsAre(1, 2, 3));
    EXPECT_THAT(left_by([](auto& list) { return tick_timed_passives_of(list, 2); }), ElementsAre(1, 3));
    EXPECT_THAT(left_by([](auto& list) { return remove_timed_passives(list, 1); }), ElementsAre(2, 3));
    EXPECT_THAT(left_by(drop_flagged_timed_passives), ElementsAre(1, 2));
    EXPECT_THAT(left_by(drop_unheld_timed_passives), ElementsAre(2));
}

TEST_F(TimedPassives, MoveToAnotherUnitWhenTheyAreTransferable) {
    timed_passive_map source{timed(1, 1), timed(2, 2, {condition_flag_t::transferable}), bare(timed(3, 3)),
                             timed(4, 4, {condition_flag_t::transferable, condition_flag_t::spares_companions})};
    timed_passive_map target{timed(9, 9)};

    // With true, an entry marked spares_companions stays behind, so 2 moves and 4 does not; the
    // later call with false lets 4 follow. Moved entries go to the end of the target with their
    // turns unchanged.
    const timed_transfer_t first = transfer_timed_passives(source, target, true);
    EXPECT_TRUE(first.moved);
    EXPECT_THAT(first.source_before, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(first.target_before, ElementsAre(9));
    EXPECT_FALSE(transfer_timed_passives(source, target, true).moved);
    transfer_timed_passives(source, target, false);
    EXPECT_THAT(turns_of(source), ElementsAre(1, 3));
    EXPECT_THAT(turns_of(target), ElementsAre(9, 2, 4));
}

} // namespace
} // namespace velmora::data
