/*
 * Checks the texts, parameters and prices worked out from an item's table row and its record. The
 * fixture fills the tables, the config cells and the btText document, and the tests compare
 * results against lists of cases. The seal texts tell where they come from: a5 is entry 5 of row
 * 267, so an expected name shows which row and position was chosen.
 */
#include "data/tables/image.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/shop.h"
#include "platform/os/code_page.h"
#include "store/items/equipment_name.h"
#include "store/items/prices.h"
#include "store/items/script_flags.h"
#include "store/items/stats.h"
#include "store/items/text.h"
#include "store/state/script_values.h"
#include "store/state/storage_settings.h"
#include "store/state/tables.h"
#include "store/support/item_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using namespace test::goods;
using testing::ElementsAre;
namespace passive = info::passive;

constexpr std::uint32_t extra = item_flag::extra_seal;
constexpr std::int32_t poison = 0x24000001;

class ItemDescription : public testing::Test {
protected:
    ItemDescription() {
        put_table(store.data);
        store.data.put_table(image_table, {{.id = sword, .icon = 12}, {.id = bottle_look, .icon = 255}});
        store.data.put_table(info::expansion_table, {{100}, {200}, {400}});
        // Cells 10 and 11: from level 2 on, a level costs 255.
        store.data.put_config({{10, 2}, {11, 255}, {14, 0.5}, {15, 0.01}, {16, 1.5}});
        // Of the two equipment_bonus rows, weapons take the 1.5 and the mail takes the 4. A 100 in
        // a result would mean that the wrong value was read.
        store.data.put_table(
            info::passive_table,
            {{.id = fang, .kind = passive::critical},
             {.id = fang, .serial = 1, .kind = passive::kin_bonus, .params = {{900}}, .values = {0, 0.5}},
             {.id = fang, .serial = 2, .kind = passive::kin_bonus, .params = {{herb}}, .values = {0, -0.5}},
             {.id = fang, .serial = 3, .kind = passive::drain},
             {.id = fang, .serial = 4, .kind = passive::inflicts, .params = {{0x24000006}}},
             {.id = fang, .serial = 5, .kind = passive::heavy_hit},
             {.id = 0x24400001, .kind = passive::resists, .params = {{poison}}},
             {.id = 0x24400001, .serial = 1, .kind = passive::equipment_bonus, .values = {100, 4}},
             {.id = 0x24800001, .kind = passive::equipment_bonus, .values = {1.5, 100}}});
        store.data.put_document(u"btText", R"json({
            "0": {"105": ["Something", null, null, null, "Odd %s"],
                  "266": [0, 1, 2, "x3", "x4", "x5", "x6", 7, "x8", "x9", "x10", "x11"],
                  "267": [0, 1, 2, "a3", "a4", "a5", "a6", 7, "a8", "a9", "a10", "a11"],
                  "269": [0, 1, 2, "b3", "b4", "b5", "b6", 7, "b8", "b9", "b10", "b11"],
                  "225": [0, "evil"], "226": [0, "drain"], "227": [0, "vs %s"], "228": [0, "crit"],
                  "229": [0, "heavy"], "230": [0, "stuck"], "280": ["poisons", "no poison"],
                  "285": ["stuns", "no stun"]},
            "1": {"100": "Herb", "104": ["Shelf", "%d more places"], "107": "Fang", "108": "Mail", "900": "獣鬼",
                  "105": ["Sword", "Sharp.", "Blade", "Noted blade", null, "Extra.", null, null, "Five."],
                  "553648208": "bottle"}})json");
    }

    test::fresh_store_t store;
};

TEST_F(ItemDescription, NamesShowSealsLevelAndCurse) {
    using namespace item_text;
    // The long prefix comes from position 5 for the sword and 10 for the mail, the sword's short
    // one from 3, and the suffix from 3 and 8. Seals 2 and 77 leave no mark. An unidentified item
    // hides its level and seals, and shows its curse only while it is worn, so the name gives
    // nothing away before.
    const std::tuple<item_record_t, item_text_options_t, std::string_view> cases[] = {
        {gear(sword, {.level = 2, .seals = {3, 5}, .flags = extra}), long_name, "a5Sword-b3"},
        {gear(mail, {.seals = {3, 5}}), long_name, "a10Mail-b8"},
        {gear(sword, {.seals = {5, 0}, .flags = extra}), short_name, "x3-Sword-b3"},
        {gear(sword, {.seals = {4, 5}}), long_name, "b5Sword"},
        {gear(sword, {.seals = {2, 77}}), long_name, "Sword"},
        {gear(sword, {.level = -2}), long_label, "{0c}Sword -2"},
        {gear(sword, {.level = 3, .flags = item_flag::cursed}), long_label, "{0c}[ff8080]Sword +3[]"},
        {gear(sword, {.flags = item_flag::cursed}), long_name, "Sword"},
        {unknown(gear(sword, {.level = 3, .seals = {3, 0}, .flags = item_flag::cursed})), long_label, "{0c}Something"},
        {unknown(gear(sword, {.owner = knight, .flags = item_flag::cursed})), long_label, "{0c}[ff8080]Something[]"},
        {unknown(pile(potion, 2)), short_label, "{ff}Odd bottle"},
        {unknown(pile(ore, 2)), short_label, "{00}Something"},
        {{}, long_label, ""},
    };
    for (const auto& [item, options, text] : cases) {
        EXPECT_EQ(os::to_utf8(item_view_text(item, options)), text);
    }
    EXPECT_EQ(item_true_name(unknown(gear(sword, {.seals = {3, 0}}))), u"a5Sword");
    EXPECT_EQ(item_view_text_counted(pile(herb, 2)), u"[ffff40]{00}Herb x2[]");
    EXPECT_EQ(item_view_text_counted(gear(sword)), u"[ffff40]{0c}Sword[]");
}

TEST_F(ItemDescription, ANoteReplacesTheDescriptionAndChangesTheCaption) {
    set_storage_settings({.capacity_step = 25, .valid = true});
    // Position 1 of entry 105 is the plain description and 2 its caption. The second and third
    // sword read 8 and 5 instead, and both take caption 3. The herb's entry is a single string, so
    // it has neither text.
    const std::tuple<item_record_t, std::string_view, std::string_view> cases[] = {
        {gear(sword, {.seals = {3, 0}}), "Sharp.", "a6Blade"},
        {gear(sword, {.seals = {3, 5}}), "Five.", "a6Noted blade-b4"},
        {gear(sword, {.seals = {5, 0}, .flags = extra}), "Extra.", "x6Noted blade-b4"},
        {pile(shelf, 1), "25 more places", ""},
        {pile(herb, 1), "", ""},
    };
    for (const auto& [item, description, caption] : cases) {
        EXPECT_EQ(os::to_utf8(item_description(item)), description);
        EXPECT_EQ(os::to_utf8(item_caption_name(item)), caption);
    }
}

TEST_F(ItemDescription, WornEquipmentListsItsEffects) {
    using enum info::unit_kind_t;
    edit_item_list(item_container_t::items).records = {gear(mail, {.owner = witch, .level = -1, .seals = {3, 3}}),
                                                       gear(fang, {.owner = knight, .level = 2, .flags = 0x20})};
    // The kin name 獣鬼 is split into one effect per character, and the bonus of -0.5 is not listed.
    // Poison has row 280, so the id five higher has row 285; entry 0 is for causing, entry 1 for
    // resisting. The mail's two equal seals list their effect twice.
    EXPECT_EQ(os::to_utf8(equipment_name(knight, weapon, false, true)),
              "Fang+2,heavy,stuns,drain,vs 獣,vs 鬼,crit,evil,stuck");
    EXPECT_EQ(os::to_utf8(equipment_name(witch, protector, true, true)), "a8-Mail-a8-1,no poison,no poison");
    EXPECT_EQ(equipment_name(witch, protector, false, false), u"a10Mail-a8");
    EXPECT_EQ(equipment_name(witch, weapon, false, true), u"");
}

TEST_F(ItemDescription, StaticFlagsTellWhatAWeaponDoesByItself) {
    // Works from the table row alone, without an item record, so nothing a single piece has gained
    // can count.
    EXPECT_EQ(item_static_flags(*info::find_unitinf(fang)), 0x4121);
    EXPECT_EQ(item_static_flags(*info::find_unitinf(herb)), 0x10);
}

TEST_F(ItemDescription, NumbersGoToTheParameterOfTheKind) {
    const parameters_t current{100, 20, 30, 40};
    // Starting from ones shows that item_add_stats adds to the block and does not overwrite it.
    const auto added = [&](const item_record_t& item, bool skip_passives = false) {
        parameters_t block{1, 1, 1, 1};
        item_add_stats(item, block, current, skip_passives);
        return block;
    };
    const item_record_t good_sword = gear(sword, {.level = 2, .seals = {3, 3}});
    // The sword adds its 5, its level 2 and two seals of 1.5 each, so 1 + 10 = 11. The halves have
    // to be summed before rounding to give 3. Without passives 1 + 7 = 8 is left.
    EXPECT_THAT(added(good_sword), ElementsAre(1, 11, 1, 1));
    EXPECT_THAT(added(good_sword, true), ElementsAre(1, 8, 1, 1));
    EXPECT_THAT(added(gear(staff)), ElementsAre(1, 1, 1, 4));
    EXPECT_THAT(added(gear(mail, {.level = -1, .seals = {3, 0}})), ElementsAre(1, 1, 4, 1));
    EXPECT_THAT(added(gear(ring, {.level = 5})), ElementsAre(11, 3, 16, 1));
    EXPECT_THAT(item_stats(good_sword, current), ElementsAre(2, 3, 0, 5));
    EXPECT_THAT(item_stats(gear(ring), current), ElementsAre(0, 0, 0, 0));
}

TEST_F(ItemDescription, PricesGrowWithLevelAndSeals) {
    // A negative level leaves the price at 1000. The scaled price uses 0.5 for the sword and 0.01
    // for the ring and the herb, where 50 * 0.01 still gives 1. A negative price scales to 0.
    const std::tuple<item_record_t, std::int32_t, std::int32_t> cases[] = {
        {gear(sword), 1000, 500},
        {gear(sword, {.level = -4}), 1000, 500},
        {gear(sword, {.level = 2, .seals = {3, 0}, .flags = extra}), 2812, 1406},
        {gear(ring, {.level = 2}), 200, 2},
        {gear(fang, {.level = 2}), -10, 0},
        {pile(herb, 3), 50, 1},
        {pile(knight, 1), 0, 0},
    };
    for (const auto& [item, base, scaled] : cases) {
        EXPECT_EQ(item_base_price(*item.info, &item), base);
        EXPECT_EQ(item_scaled_price(*item.info, &item), scaled);
    }
    // Expansions count from bit 12, so 0xfff means none yet and the first price holds. In 0xb000
    // the lowest clear bit is 14, the third, so the price is 400. In 0x7000 all three are set and
    // the price is 0.
    for (const auto& [bits, price] : {std::pair(0xfff, 100), {0xb000, 400}, {0x7000, 0}}) {
        set_ivalue(ivalue::storage_expansions, bits);
        EXPECT_EQ(item_base_price(*info::find_unitinf(shelf)), price);
    }
}

} // namespace
} // namespace velmora::data
