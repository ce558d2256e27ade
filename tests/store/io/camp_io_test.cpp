/*
 * Checks camp_io_t, which answers questions about the party and its items and changes them,
 * against a small world with a hero, a partner and a handful of goods. The item tests fill the bag
 * with carry, call the io and compare both the returned result and the records left behind.
 * Everything goes through one store, so a call sees what the one before it changed, and several
 * tests rely on that run of steps.
 */
#include "store/io/camp_io.h"

#include "core/node/state.h"
#include "data/tables/passive_kinds.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/party_fixture.h"

#include <gmock/gmock.h>

namespace velmora::camp {
namespace {

using namespace data;
using namespace test::party;
using info::unit_kind_t;
using testing::ElementsAre;
using testing::IsEmpty;
using counted = camp::io_t::count_result_t;
using enum camp::io_t::result_id;
using enum item_container_t;

constexpr std::int32_t sword = 0x02000001;
constexpr std::int32_t mail = 0x03000001;
constexpr std::int32_t herb = 0x05000001;
constexpr std::int32_t map_scroll = 0x05000002;
constexpr std::int32_t seal_stone = 0x05000003;
constexpr std::int32_t whetstone = 0x05000004;
constexpr std::int32_t field_whetstone = 0x05000005;

info::unitinf_t goods(std::int32_t id, unit_kind_t kind, info::item_part_t part) {
    info::unitinf_t item;
    item.id = id;
    item.kind = kind;
    item.item = part;
    item.flags.set(info::unit_flag_t::identified_by_default);
    return item;
}

class CampIo : public testing::Test {
protected:
    CampIo() {
        const auto supply = [](std::int32_t id, std::int32_t sub_kind) {
            return goods(id, unit_kind_t::material, {.stack_limit = 9, .sub_kind = sub_kind});
        };
        put_world(store.data,
                  {goods(sword, unit_kind_t::weapon, {.stack_limit = 1, .level_base = 5}),
                   goods(mail, unit_kind_t::protector, {.level_base = 8}), supply(herb, 0), supply(map_scroll, 2),
                   supply(seal_stone, 3), supply(whetstone, 4), supply(field_whetstone, 3)});
        // Whether a supply works on another item depends on its sub_kind together with the kind of
        // its skill: 3 with 15 and 4 with 14 do. field_whetstone mixes them, 3 with 14, and does
        // not.
        store.data.put_table(
            info::skill_table,
            {{.id = seal_stone, .kind = 15}, {.id = whetstone, .kind = 14}, {.id = field_whetstone, .kind = 14}});
        set_ivalue(ivalue::player_id, hero);
    }

    static item_record_t stack(std::int32_t id, std::int32_t count) {
        item_record_t item = make_item_view(*info::find_unitinf(id));
        item.stack = count;
        return item;
    }

    static item_record_t piece(std::int32_t id, std::int32_t level = 0, std::int32_t owner = 0, bool cursed = false) {
        item_record_t item = make_item_view(*info::find_unitinf(id));
        item.level = level;
        item.owner = owner;
        item.set(item_flag::cursed, cursed);
        return item;
    }

    static void carry(std::vector<item_record_t> records) { edit_item_list(items).records = std::move(records); }
    static const std::vector<item_record_t>& carried() { return item_list(items).records; }

    test::fresh_store_t store;
    camp_io_t io;
    inputter::state_t input;
};

TEST_F(CampIo, GaugesAreFullAtTheStoredValue) {
    set_ivalue(ivalue::max_mp, 6);
    // Negative hp reads as 0, and mp 9 is held to max_mp, giving 6. A gauge takes its shown value
    // as its maximum too, hence the equal pairs.
    edit_status_data() = {.hp = -3, .mp = 9, .tp = 25};
    EXPECT_EQ(io.gauge_first(), (gauge_t<double>{0, 0}));
    EXPECT_EQ(io.gauge_second(), (gauge_t<std::int32_t>{6, 6}));
    EXPECT_EQ(io.gauge_third(), (gauge_t<std::int32_t>{25, 25}));
}

TEST_F(CampIo, SumsUpTheLevel) {
    // Level 4 starts at 300, so 230 leaves 70. With 5000 at level 10 the next level is long paid
    // for, yet 1 is still reported as missing. Level 11 is the cap here, where both experience
    // numbers read 0.
    const std::pair<info::level_record_t, level_summary_t> cases[] = {{{3, 5, 230}, {hero, 3, 5, 230, 70}},
                                                                      {{10, 10, 5000}, {hero, 10, 10, 5000, 1}},
                                                                      {{11, 11, 1000}, {hero, 11, 11, 0, 0}}};
    for (const auto& [level, summary] : cases) {
        edit_pc_level_record() = level;
        EXPECT_EQ(io.level_summary(), summary);
    }
}

TEST_F(CampIo, ALevelWithoutANextInTheTableNeedsNoMoreExperience) {
    // The player's cap lies past the table's last level, 12.
    put_world(store.data, {}, {{6, 20}});
    // With the cap raised, level 11 shows its real 1000 and the 100 missing to 1100. Levels 12 and
    // 15 have no next row, so nothing is missing, even at the largest int.
    const std::pair<info::level_record_t, level_summary_t> cases[] = {
        {{11, 11, 1000}, {hero, 11, 11, 1000, 100}},
        {{12, 12, 1100}, {hero, 12, 12, 1100, 0}},
        {{15, 15, 2147483647}, {hero, 15, 15, 2147483647, 0}}};
    for (const auto& [level, summary] : cases) {
        edit_pc_level_record() = level;
        EXPECT_EQ(io.level_summary(), summary);
    }
}

TEST_F(CampIo, PreviewsAPieceAgainstWhatIsWorn) {
    store.data.put_table(info::passive_table, {effect(hero, info::passive::parameter, 1, 0.9f, 0.5)});
    store.data.put_document(u"btText", R"({"1": {"33554433": ["Sword", "Cuts."], "50331649": "Mail"}})");
    edit_pc_level_record().level = 3;
    carry({piece(sword, 2, hero), piece(mail, 0, partner), piece(sword, -1)});

    const equip_preview_t now = io.player_equip_now();
    // The second value adds up from the base 10, the passive's 10 * 0.5 + 0.9, the sword's 5 and
    // its level 2. The fraction is dropped, which makes 22.
    EXPECT_THAT(now.values, ElementsAre(125, 10 + 5 + 5 + 2, 20, 30));
    EXPECT_THAT(now.changes, ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(now.names, ElementsAre(u"{00}Sword +2", u"", u""));

    // This sword has level -1, so 10 + 5 + 5 - 1 = 19, which is 3 below 22. Only the low 24 bits
    // of the colour reach the name.
    const equip_preview_t swapped = io.player_equip_preview_of({&carried()[2], true, 0xff0a80ff});
    EXPECT_THAT(swapped.changes, ElementsAre(0, -3, 0, 0));
    EXPECT_EQ(swapped.names[0], u"{00}Sword [0a80ff]-1[]");

    // The values stay those of now, 28 with the mail's 8, and the loss appears only in changes.
    // The piece is still named although it would come off.
    const equip_preview_t taken_off = io.equip_preview(partner, {&carried()[1], false, 0xffffff});
    EXPECT_THAT(taken_off.values, ElementsAre(125, 10, 28, 30));
    EXPECT_THAT(taken_off.changes, ElementsAre(0, 0, -8, 0));
    EXPECT_THAT(taken_off.names, ElementsAre(u"", u"{00}Mail", u""));

    EXPECT_THAT(io.equip_preview(999, {}).values, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(io.entry_name(sword, nullptr), u"Cuts.");
}

TEST_F(CampIo, PassivesOnAParameterThatDoesNotExistArePassedOver) {
    // A parameter index runs from 0 to 3, so 4, -1 and INT32_MIN lie outside the block and are
    // skipped. The valid effect adds half of the base 30 plus 2, which is 17. It belongs to hero
    // alone, so partner gets zeros.
    store.data.put_table(info::passive_table,
                         {effect(hero, info::passive::parameter, 4, 7), effect(hero, info::passive::parameter, -1, 7),
                          effect(hero, info::passive::parameter, INT32_MIN, 7),
                          effect(hero, info::passive::parameter, 3, 2, 0.5)});
    const parameters_t base{100, 10, 20, 30};
    EXPECT_THAT(io.player_passive_parameters(base), ElementsAre(0, 0, 0, 30 * 0.5 + 2));
    EXPECT_THAT(io.unit_passive_parameters(partner, base), ElementsAre(0, 0, 0, 0));
}

TEST_F(CampIo, ListsSharedSkillsByTheBestLevelOnceThereIsAPartner) {
    const auto ability = [](std::int32_t kind, info::ranged_entry_t entry, std::int32_t race, float second_race = 0) {
        info::passiveinf_t record = effect(info::passive_set::party, kind, 0, second_race);
        record.ability = entry;
        record.params[3] = race;
        return record;
    };
    // An entry holds an id, the level it begins at and the level at which it ends. The best level,
    // max_level 4, decides: entry 1 has begun, entry 2 has just ended, and entry 3 waits for 5.
    // Going by the present level 1 would list entry 2 instead of 1. Entries 4 and 6 ask for
    // 0x7fff, which is not in the exist table.
    store.data.put_table(info::passive_table,
                         {ability(145, {1, 4, 9}, hero), ability(145, {2, 1, 4}, hero), ability(145, {3, 5, 9}, hero),
                          ability(145, {4, 1, 9}, 0x7fff), ability(146, {5, 1, 9}, hero, partner),
                          ability(146, {6, 1, 9}, hero, 0x7fff)});
    const auto listed = [](const ability_list_t& list) {
        std::vector<std::tuple<std::int32_t, std::int32_t, bool>> rows;
        for (const info::entry_ref_t& ref : list) {
            rows.emplace_back(ref.entry->id, ref.count, ref.enabled);
        }
        return rows;
    };
    edit_pc_level_record() = {.level = 1, .max_level = 4};
    edit_exist_table() = {hero};
    EXPECT_THAT(listed(io.ability_entries()), ElementsAre(std::tuple(bite, 0, false)));
    EXPECT_THAT(io.passive_ability_map(), IsEmpty());

    edit_exist_table().insert(partner);
    EXPECT_THAT(listed(io.ability_entries()), ElementsAre(std::tuple(bite, 0, false), std::tuple(5, hero, true)));
    EXPECT_THAT(listed(io.passive_ability_entries()), ElementsAre(std::tuple(1, hero, false)));
    // True needs an ability that is in the map and a character who is not in its set. Ability 2 is
    // not in the map, so it gives false.
    EXPECT_TRUE(has_not_in_set(io.passive_ability_map(), 1, partner));
    EXPECT_FALSE(has_not_in_set(io.passive_ability_map(), 1, hero));
    EXPECT_FALSE(has_not_in_set(io.passive_ability_map(), 2, partner));
}

TEST_F(CampIo, TakesRemovesAndMovesItemsWithinTheRules) {
    carry({stack(herb, 5), piece(sword, 0, hero, true)});
    // The two records fill the capacity of 2, so a mail is refused, while two more herbs still fit
    // on their stack: 5 + 2 stays within the limit of 9.
    edit_item_list(items).header = 2;
    edit_item_list(strage).header = 9;

    EXPECT_FALSE(io.can_take_item(piece(mail)));
    EXPECT_EQ(io.take_item(piece(mail)), result_refused);
    EXPECT_EQ(io.take_item(stack(herb, 2)), result_close);
    EXPECT_EQ(io.remove_item(items, 0, 0), (counted{result_close, 0}));
    EXPECT_EQ(io.remove_item(items, 0, 3), (counted{result_close, 3}));
    // The target list comes first, then the source. With false a single unit moves: 7 - 3 - 1
    // leaves the 3 herbs checked below.
    EXPECT_EQ(io.move_item(strage, items, 0, false), result_rebuild);

    EXPECT_TRUE(io.item_free(items, 0));
    EXPECT_FALSE(io.item_free(items, 1));
    EXPECT_EQ(io.move_item(strage, items, 1, true), result_refused);
    EXPECT_EQ(io.move_item(items, items, 0, true), result_refused);
    EXPECT_THAT(carried(), ElementsAre(stack(herb, 3), piece(sword, 0, hero, true)));

    // The whole stack joins the 1 herb already in storage, so asking for 9 removes 4. The freed
    // place can take an unowned mail, but not one that belongs to partner.
    EXPECT_EQ(io.move_item(strage, items, 0, true), result_rebuild);
    EXPECT_EQ(io.remove_item(strage, 0, 9), (counted{result_close, 4}));
    EXPECT_TRUE(io.can_take_item(piece(mail)));
    EXPECT_FALSE(io.can_take_item(piece(mail, 0, partner)));
}

TEST_F(CampIo, RefinesUpToTheCapAndNeverDown) {
    // The cap is 10: from 8 even INT32_MAX adds just 2, so the sum must not overflow on the way.
    // can_refine and refine answer different questions: from 3, a change of -1 is possible but
    // applies 0, and a change of 0 is possible but refused.
    const std::tuple<std::int32_t, std::int32_t, bool, counted> cases[] = {
        {3, 2, true, {result_close, 2}},  {8, INT32_MAX, true, {result_close, 2}}, {10, 1, false, {result_close, 0}},
        {3, -1, true, {result_close, 0}}, {-10, -1, false, {result_close, 0}},     {3, 0, true, {result_refused, 0}},
    };
    for (const auto& [level, change, possible, result] : cases) {
        carry({piece(sword, level)});
        EXPECT_EQ(io.can_refine(items, 0, change), possible) << level << " by " << change;
        EXPECT_EQ(io.refine(items, 0, change), result) << level << " by " << change;
        EXPECT_EQ(carried()[0].level, level + result.count);
    }
}

TEST_F(CampIo, EquipsWithoutACurseTakingHold) {
    carry({piece(sword, 0, hero), piece(sword, 1, 0, true), piece(mail, 0, partner, true), piece(mail)});
    // The pair answers for hero and partner. Partner cannot change into the second mail while
    // wearing a cursed one, unless the flag passes over the curse.
    EXPECT_EQ(io.equippable_by_pair(1, false), std::pair(true, false));
    EXPECT_EQ(io.equippable_by_pair(3, false), std::pair(true, false));
    EXPECT_EQ(io.equippable_by_pair(3, true), std::pair(true, true));
    EXPECT_FALSE(io.can_unequip({partner, 2}, false));
    EXPECT_TRUE(io.can_unequip({partner, 2}, true));

    // Equipping frees the sword worn before and clears the curse of the new one. unequip does not
    // ask about the curse, which is left to can_unequip: the mail comes off and keeps its mark.
    EXPECT_EQ(io.equip({hero, 1}, input), result_close);
    EXPECT_EQ(io.unequip({partner, 2}), result_close);
    EXPECT_THAT(carried(), ElementsAre(piece(sword), piece(sword, 1, hero), piece(mail, 0, 0, true), piece(mail)));
}

TEST_F(CampIo, UsesUpOnlyWhatWorksOnAnotherItem) {
    const item_record_t target = piece(sword);
    const std::tuple<std::int32_t, bool, bool> cases[] = {{herb, false, false},
                                                          {map_scroll, true, false},
                                                          {seal_stone, true, true},
                                                          {whetstone, true, true},
                                                          {field_whetstone, false, false}};
    for (const auto& [id, usable, used] : cases) {
        carry({stack(id, 2)});
        EXPECT_EQ(io.usable(0), usable ? usability_t::now : usability_t::none) << id;
        // Without a target nothing is used up. With one, the first use leaves a stack of 1 and
        // asks for a rebuild, and the second empties it and goes back to the command child.
        // map_scroll counts as usable, yet is refused on an item.
        EXPECT_EQ(io.use_item(0, input, nullptr, &target), result_refused) << id;
        EXPECT_EQ(io.use_item(0, input, &target, &target), used ? result_rebuild : result_refused) << id;
        EXPECT_EQ(io.use_item(0, input, &target, &target), used ? result_back_to_command_child : result_refused) << id;
        EXPECT_EQ(carried().empty(), used) << id;
    }
}

TEST_F(CampIo, AWrongIndexOrKindOfItemChangesNothing) {
    carry({stack(herb, 2)});
    const item_record_t target = piece(sword);
    // Index 0 is a herb, which exists but is neither gear nor usable, 1 lies just past the end,
    // and SIZE_MAX would wrap to 0 if one were added to it.
    for (const std::size_t index : {std::size_t{0}, std::size_t{1}, SIZE_MAX}) {
        EXPECT_FALSE(io.can_refine(items, index, 1));
        EXPECT_EQ(io.refine(items, index, 1).count, 0);
        EXPECT_FALSE(io.can_equip({hero, index}, true));
        EXPECT_EQ(io.equip({hero, index}, input), result_refused);
        EXPECT_FALSE(io.can_unequip({hero, index}, true));
        io.unequip({hero, index});
        EXPECT_FALSE(io.usable_in_camp(index));
        EXPECT_EQ(io.use_item(index, input, &target, &target), result_refused);
    }
    // These use index 1 alone, since the herb at 0 may be removed or moved.
    EXPECT_FALSE(io.item_free(items, 1));
    EXPECT_EQ(io.remove_item(items, 1, 1).count, 0);
    EXPECT_EQ(io.move_item(delivery, items, 1, true), result_refused);
    EXPECT_THAT(carried(), ElementsAre(stack(herb, 2)));
}

} // namespace
} // namespace velmora::camp
