/*
 * Checks the script functions that keep numbered values and that make, select, change, move and
 * erase items. Most of them act on one current selection, which a call such as DAT_SelectItem or
 * _DAT_MakeItem sets and later calls read, so the order of the calls within a case and of the
 * cases within a test matters. Tests fill the item list directly, run script code, then compare
 * the printed results and the stored records. The fixture supplies small tables, so that names,
 * limits and rerolls have known results.
 */
#include "bindings/families.h"
#include "data/dungeon_selectors.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "script/variables.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/item_fixture.h"
#include "store/support/save_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using namespace test::goods;
using enum item_container_t;
using testing::ElementsAre;
using testing::HasSubstr;

class ItemFunctions : public test::save_fixture_t {
protected:
    ItemFunctions()
        : save_fixture_t({bindings::bind_constants, bindings::bind_game_values, bindings::bind_selected_item,
                          bindings::bind_item_lists}) {
        put_table(store.data);
        store.data.put_document(u"btText", R"({"0": {"267": [0, 1, 2, "a3", 4, "a5"]}, "1": {"105": "剣"}})");
        store.data.put_table(info::floor_table, {{.id = 1001, .level = 1, .weapon_levels = {9, 9}}});
        store.data.put_table(info::nightmare_drops,
                             {{.id = 6, .rates = {{{1, 1, 100, 100}}}, .modes = {info::drop_mode_t::normal}}});
        // The fixture's item and character numbers become script globals, so the cases can use the
        // same names as the C++ code.
        scripts.eval(os::format("knight, witch, herb, sword = %d, %d, %d, %d", knight, witch, herb, sword));
        // These helpers return several values at once. Lua keeps all the values of a call only
        // when it is last in a list and cuts it to one elsewhere, so where(), what(), can() and
        // set() have to stand at the end of a case.
        scripts.eval(R"(
            function where() return DAT_HasSelectItem(), DAT_GetSelectItemGroup(), DAT_GetSelectItemIndex() end
            function what()
                return DAT_GetSelectItemID(), DAT_GetSelectItemType(), DAT_GetSelectItemStack(), DAT_GetSelectItemRot(),
                    DAT_GetSelectItemLevel(), DAT_GetSelectItemOwner(), DAT_GetSelectItemAppends()
            end
            function can() return DAT_CanEraseItem(), DAT_CanEquip(knight), DAT_CanUnequip(), DAT_CanAddDelivery() end
            function set() return DAT_SetSelectItemStack(5), DAT_SetSelectItemRot(1.5), DAT_SetSelectItemLevel(-2) end
            function flags() return string.format("%x", DAT_GetSelectItemFlags()) end)");
    }

    // The script state lives through the whole list: a selection made by one case is still there
    // for the next.
    void expect_results(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
        for (const auto& [code, results] : cases) {
            EXPECT_EQ(scripts.eval(code), results) << code;
        }
    }

    // Gives write access to the records themselves, so a test can set up or empty a list without
    // going through the script functions and without touching the selection.
    static std::vector<item_record_t>& in(item_container_t container) { return edit_item_list(container).records; }
};

TEST_F(ItemFunctions, KeepValuesAndTellNames) {
    in(items) = {gear(sword, {.owner = knight, .level = 1, .seals = {3, 0}})};
    set_dungeon_mode(dungeon_mode::kaerazu, 2, 0, true);
    // Signed and unsigned access share one cell: -1.5 is cut to -1, which reads back unsigned as
    // 4294967295, and 4294967294 reads back signed as -2.
    expect_results({
        {"DAT_SetSigned(30, -1.5) return DAT_GetSigned(30), DAT_GetUnsigned(30) == 4294967295", "-1, true"},
        {"DAT_SetUnsigned(30, 4294967294) return DAT_GetSigned(30), DAT_GetSigned(-1)", "-2, 0"},
        {"DAT_SetReal(2, 0.25) return DAT_GetReal(2), DAT_GetReal(3)", "0.25, 0"},
        {"DAT_SetString(0, '剣') DAT_SetString(1, 'x') DAT_SetString(1, nil) return DAT_GetString(0), DAT_GetString(1)",
         R"("剣", "")"},
        {"DAT_ToName(sword), DAT_ToName(1)", R"("剣", "")"},
        {"_DAT_GetEquipName(knight, 7, true, nil), _DAT_GetEquipName(knight, 7, false, true)", R"("a3-剣", "a5剣+1")"},
        {"DAT_IsMazeLike(), DAT_GetMazeRank()", "true, 2"},
    });
    // Element 1 was set to 'x' and then to nil, and the table is back to one element, so an empty
    // string at the end takes no place. The remaining text is held as two bytes.
    EXPECT_THAT(svalue_table(), ElementsAre(string_t("\x8c\x95")));

    // Throws away what was logged so far, so that each check in the loop sees only the messages of
    // its own index.
    log.take();
    // Past 32 bits an index would wrap round onto element 3, 2 or 0.
    for (const std::string_view index : {"-1", "2^20", "2^32 + 3", "2^32 + 2", "-2^32", "2^40", "0/0"}) {
        const std::string code = std::string("i = ").append(index);
        EXPECT_EQ(scripts.eval(code +
                               " DAT_SetSigned(i, 1) DAT_SetUnsigned(i, 1) DAT_SetReal(i, 1) DAT_SetString(i, 'x')"
                               " return DAT_GetSigned(i), DAT_GetUnsigned(i), DAT_GetReal(i), DAT_GetString(i)"),
                  R"(0, 0, 0, "")")
            << index;
        EXPECT_THAT(log.take(), HasSubstr("error. index(")) << index;
    }
    // Refused writes must not grow the tables. The sizes still follow from the highest index
    // written above: 30 gives 31 whole numbers and 2 gives 3 reals. Reading real 3 added nothing
    // either.
    EXPECT_EQ(ivalue_table().size() + fvalue_table().size() + svalue_table().size(), 31 + 3 + 1);
    EXPECT_THAT(svalue_table(), ElementsAre(string_t("\x8c\x95")));
}

TEST_F(ItemFunctions, AnswerWithoutASelection) {
    // Positions count from 1. A failed DAT_SelectItem also drops the selection made before it,
    // which is why where() answers false after the -1.
    in(items) = {pile(herb, 1)};
    expect_results({
        {"DAT_SelectItem(1), DAT_SelectItem(-1), where()", "true, false, false, 0, 0"},
        {"DAT_SelectItem(0), DAT_SelectItem(2), DAT_FindItem(), _DAT_MakeItem(1, 1, 1, 0)",
         "false, false, false, false"},
        {"what()", "0, 0, 0, 0, 0, 0, 0"},
        {"can()", "2, 2, 2, 2"},
        {"set()", "false, false, false"},
        {"DAT_EraseItem(), DAT_Equip(knight), DAT_Unequip(), DAT_AddItem(), DAT_SetSelectItemFlags(0)",
         "false, false, false, false, false"},
        {"_DAT_GetSelectItemShortName(), _DAT_GetSelectItemStackLimit(QuietNaN)", R"("", 0)"},
        {"_DAT_GetSelectItemStackLimit(sword), _DAT_GetSelectItemAppendsLimit(sword)", "1, 2"},
        {"DAT_SelectItem(1)", "true"},
    });
    // Empties the list behind the selection's back. The selection is a position, not a copy, so
    // where() still tells 1, 1 while what() finds no record there, and can() answers 4 in places
    // where it answered 2 with nothing selected.
    in(items).clear();
    expect_results({
        {"where()", "true, 1, 1"},
        {"what()", "0, 0, 0, 0, 0, 0, 0"},
        {"can()", "4, 4, 4, 2"},
        {"DAT_Equip(knight), DAT_Unequip(), DAT_AddDelivery(), DAT_EraseItem()", "false, false, false, false"},
    });
    EXPECT_THAT(scripts.eval("DAT_SelectStorage()"), HasSubstr("error in function 'DAT_SelectStorage'."));
}

TEST_F(ItemFunctions, MakeAStackAndPassItOn) {
    // A made item is selected before it is in any list, hence group -1 and index 0. Passing
    // QuietNaN for the item number asks about the selection. The stack shows what each step uses
    // up: set() makes it 5, Equip and Unequip take one each and leave 3, and after the delivery
    // and one erase it is 1. The erase that takes the last one answers false and ends the
    // selection.
    expect_results({
        {"_DAT_MakeItem(herb, 7, 4, 0x30), where()", "true, true, -1, 0"},
        {"flags(), what()", R"("10", 100, 6, 7, 0, 0, 0, 0)"},
        {"can()", "3, 3, 3, 0"},
        {"_DAT_GetSelectItemStackInit(QuietNaN), _DAT_GetSelectItemStaticFlags(QuietNaN)", "2, 16"},
        {"DAT_SetSelectItemStack(0), DAT_SetSelectItemRot(QuietNaN), set()", "false, false, true, true, false"},
        {"DAT_AddItem(), where()", "true, true, 1, 1"},
        {"DAT_Equip(knight), DAT_Unequip(), what()", "true, true, 100, 6, 3, 1.5, 0, 0, 0"},
        {"DAT_CanAddItem(), DAT_AddDelivery(), where()", "6, true, true, 3, 1"},
        {"DAT_HasDelivery(herb), DAT_HasStorage(herb), DAT_GetDeliveryCount(), DAT_GetStorageCount()",
         "true, false, 1, 0"},
        {"DAT_FindItem(), DAT_EraseItem(), DAT_GetSelectItemStack()", "true, true, 1"},
        {"DAT_EraseItem(), DAT_HasItem(herb), where()", "false, false, false, 0, 0"},
    });
}

TEST_F(ItemFunctions, AnItemThatFindsNoRoomIsNotLost) {
    // With no storage and room for one item, a refused move must leave the sword where it was. It
    // first stays selected as a made item at -1, 0, then, once added, stays at 1, 1 through the
    // later refusals.
    expect_results({
        {"DAT_SetStorageLimit(0) DAT_SetItemLimit(1) return DAT_GetStorageLimit(), DAT_GetItemLimit()", "0, 1"},
        {"_DAT_MakeItem(sword, 1, 0, 0x10), DAT_CanAddStorage(), DAT_AddStorage(), where()",
         "true, 5, false, true, -1, 0"},
        {"DAT_AddItem(), DAT_AddStorage(), DAT_AddItem(), where()", "true, false, false, true, 1, 1"},
        {"DAT_CanAllStorage(3), DAT_AllStorage(3)", "5, false"},
    });
    EXPECT_THAT(in(items), ElementsAre(gear(sword)));
}

TEST_F(ItemFunctions, ShapeAndWearEquipment) {
    // Equipment is the reverse of the herb above: set() is refused for the stack and the rot but
    // accepted for the level, which may be negative. The witch gets answer 7 from DAT_CanEquip,
    // while equipping the knight works and makes him the owner.
    expect_results({
        {"_DAT_MakeItem(sword, 9, 4, 0x08), flags()", R"(true, "9")"},
        {"_DAT_MakeItem(sword, 9, 4, 0x418), _DAT_GetSelectItemShortName(), _DAT_GetSelectItemLongName()",
         R"(true, "{00}a3-剣 +4", "{00}a5剣 +4")"},
        {"DAT_AddItem(), DAT_CanEquip(witch), DAT_Equip(knight), set()", "true, 7, true, false, false, true"},
        {"what()", "105, 7, 1, 0, -2, 10, 1"},
    });
    const std::int32_t before = store_change_counter();
    // Not every bit is open to scripts. Of the low bits asked for, 0x3ee, only 0x3a0 is taken;
    // 0x4e is refused, and 0x11 is set although it was not asked for, which gives 0x3b1.
    expect_results({{"DAT_SetSelectItemFlags(0x800303ee), flags()", R"(true, "800303b1")"}});
    EXPECT_NE(store_change_counter(), before);
    // The order in which the appends are stored is left open on purpose; only the two values
    // count.
    EXPECT_THAT(in(items)[0].appends, testing::UnorderedElementsAre(1, 9));
    // With the new flags all four questions answer 9, yet DAT_Unequip still goes through, and
    // after it all four answer 0.
    expect_results({
        {"can()", "9, 9, 9, 9"},
        {"DAT_Unequip(), can()", "true, 0, 0, 0, 0"},
    });
}

TEST_F(ItemFunctions, RerollEquipmentWithTheBattlesEngines) {
    item_engines_t engines;
    const item_engines_t before = engines;
    // Lends the test's own engines to the reroll. They start in their default state, so the rolled
    // level and seals can be written out below, and the copy in before shows whether anything was
    // drawn.
    store_hooks().battle_item_engines = [&](const std::function<void(item_engines_t&)>& roll) {
        roll(engines);
        return true;
    };
    set_named_int("Difficulty", 2);
    in(items) = {gear(sword, {.level = 50, .seals = {3, 4}, .flags = item_flag::extra_seal}), gear(ring)};
    // The ring is refused even with a known floor, and the sword is refused with floor 7, which is
    // not in the floor table. Only the sword with floor 1001 is rerolled.
    expect_results({
        {"DAT_SelectItem(2), DAT_SetSelectEquopmentAutoLF(1001)", "true, false"},
        {"DAT_SelectItem(1), DAT_SetSelectEquopmentAutoLF(7), DAT_SetSelectEquopmentAutoLF(1001)", "true, false, true"},
    });
    EXPECT_EQ(in(items)[0], gear(sword, {.level = 4, .seals = {6, 6}}));
    EXPECT_NE(engines, before);
}

TEST_F(ItemFunctions, CountAndLoseItems) {
    in(items) = {pile(key, 9),    gear(sword, {.owner = knight}),
                 pile(potion, 2), gear(mail, {.owner = witch, .flags = item_flag::cursed}),
                 pile(ore, 2),    pile(key, 1)};
    // While this flag is set in the result table, DAT_LostItem(true) takes nothing: all six
    // records are still counted after it.
    edit_result_table().flags = 0x200;
    // The argument of _DAT_GetItemCount works as a mask: 1 finds one record, 2 finds five and -1
    // all six. A pile is one record whatever its stack, so the nine keys count once.
    expect_results({
        {"DAT_LostItem(true)", ""},
        {"_DAT_GetItemCount(0), _DAT_GetItemCount(1), _DAT_GetItemCount(2), _DAT_GetItemCount(-1)", "0, 1, 5, 6"},
        {"DAT_EraseItemDungeon() return _DAT_GetItemCount(3)", "4"},
    });
    // Drops the flag set above, so that DAT_LostItem takes items from here on.
    reset_result_record();
    expect_results({
        {"DAT_SelectItem(1) DAT_LostItem(false) return _DAT_GetItemCount(3), DAT_HasItem(sword), DAT_HasSelectItem()",
         "3, true, false"},
        {"DAT_LostItem(true) return DAT_HasItem(sword), DAT_EraseItem2(102, 1), DAT_EraseItem2(102, 1)",
         "false, false, true"},
    });
}

TEST_F(ItemFunctions, EveryChangeAfterASaveIsInTheNext) {
    in(items) = {gear(sword), pile(herb, 2), pile(potion, 1), pile(ore, 1), pile(key, 1)};
    // The steps share one bag and one selection, so their order is part of the test: DAT_Unequip,
    // for one, needs the sword that the step before selected and equipped. Moving or removing a
    // step can leave a later one with nothing to change, and its check would then fail.
    for (const std::string_view code :
         {"DAT_SetStorageLimit(9)", "DAT_SelectItem(1) DAT_Equip(knight)", "DAT_Unequip()", "DAT_SetSelectItemLevel(1)",
          "DAT_SetSelectItemFlags(0x80)", "DAT_SetSelectEquopmentAutoLF(1001)", "DAT_AddDelivery()",
          "DAT_SelectItem(1) DAT_SetSelectItemStack(3)", "DAT_SetSelectItemRot(2)", "DAT_EraseItem()",
          "DAT_EraseItem2(herb, 1)", "DAT_LostItem(false)", "DAT_EraseItemDungeon()", "DAT_AllStorage(1)"}) {
        // Taken anew in each round, so a step is compared with the state just before it and not
        // with the start.
        const os::bytes_t before = test::store_chunk();
        scripts.eval(code);
        EXPECT_NE(test::store_chunk(), before) << code;
    }
}

} // namespace
} // namespace velmora::data
