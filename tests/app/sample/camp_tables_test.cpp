// The sample's camp tables, as its built game folder holds them, read through the game's own readers.

#include "app/support/sample_game.h"
#include "camp/facility/shop_catalogue.h"
#include "camp/text/description_skill.h"
#include "camp/text/description_valet.h"
#include "data/game_data.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/shop.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/support/device_fixture.h"
#include "foundation/support/log_capture.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;
using testing::ContainsRegex;
using testing::Not;

constexpr std::int32_t workshop_goods = 1;
constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t lamp_oil = 0x02000002;
constexpr std::int32_t tempering_oil = 0x02000005;
constexpr std::int32_t salve = 0x02000003;
constexpr std::int32_t word_goods = 1;
constexpr std::int32_t exchange_mode = 2;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t tib = 41;
constexpr std::int32_t flare = 0x10000050;
constexpr std::int32_t singed = 0x24000040;
constexpr std::int32_t soaked = 0x24000041;
constexpr std::int32_t fire = 0;

class SampleCampTables : public device_fixture_t {
protected:
    SampleCampTables() {
        install_sample_game();
        EXPECT_TRUE(files.mount());
        unload_game_data();
        log.take();
    }
    ~SampleCampTables() override { unload_game_data(); }

    void TearDown() override { EXPECT_THAT(log.take(), Not(ContainsRegex("[Ee]rror|not found|[Ww]arning|mismatch"))); }
};

TEST_F(SampleCampTables, TheWorkshopSellsBunsLampOilAndTemperingOilForMoney) {
    const std::int32_t ids[] = {workshop_goods};
    const camp::shop_catalogue_t catalogue = camp::build_shop_catalogue(0, ids);
    std::vector<std::int32_t> offered;
    for (const info::unitinf_t* good : catalogue.items) {
        offered.push_back(good->id);
        EXPECT_GT(good->item.price(), 0) << good->id;
        EXPECT_FALSE(bt_text(text_group::names, good->id).empty()) << good->id;
    }
    EXPECT_THAT(offered, testing::ElementsAre(bun, lamp_oil, tempering_oil));
    // The shop's captions and quantity lines are there to be shown.
    for (const std::int32_t id : {45, 46, 114, 116, 119, 120, 133, 135}) {
        EXPECT_FALSE(bt_text(text_group::general, id).empty()) << id;
    }
    // A quantity row says all that it means: what the money viewer totals is not part of it.
    EXPECT_EQ(os::format(bt_text(text_group::general, 119), 10), u"Buy 10");
    EXPECT_EQ(os::format(bt_text(text_group::general, 120), 10), u"Sell 10");
    EXPECT_EQ(os::format(bt_text(text_group::general, 122), 10), u"Trade 10");
}

TEST_F(SampleCampTables, AWeaponsStatLineSignsItsBonus) {
    // The stat line's format takes the total, the bonus, the own value's sign and the own value's size: a blade of 4
    // made 3 worse reads as 1, three below its own 4.
    EXPECT_EQ(os::format(bt_text(text_group::general, 211), 1, -3, u"+", 4), u"1 (-3 over +4)");
    EXPECT_EQ(os::format(bt_text(text_group::general, 211), 7, 3, u"+", 4), u"7 (+3 over +4)");
    EXPECT_EQ(os::format(bt_text(text_group::general, 212), u"[c]", 3, -3, 4, u"[c]", 2),
              u"[c]3[] (-3 over +4) [c]+2[]");
}

TEST_F(SampleCampTables, TheExchangeTradesASalveForOneWord) {
    const std::int32_t ids[] = {word_goods};
    const camp::shop_catalogue_t catalogue = camp::build_shop_catalogue(exchange_mode, ids);
    ASSERT_EQ(catalogue.items.size(), 1U);
    const info::unitinf_t& good = *catalogue.items.front();
    EXPECT_EQ(good.id, salve);
    // The price in words sits in the price word's top eleven bits, above the money price of 8.
    EXPECT_EQ(static_cast<std::uint32_t>(good.item.price_word) >> 21, 1U);
    EXPECT_EQ(good.item.price(), 8);
    for (const std::int32_t id : {53, 115, 122, 134}) {
        EXPECT_FALSE(bt_text(text_group::general, id).empty()) << id;
    }
}

TEST_F(SampleCampTables, CompanionSheetsShowConditionsAndResistancesAndTheFlareItsEffectLine) {
    // The wisp shrugs a soaking off (100 %) and bears fire well (80 %); Tib cannot abide a singeing (-90 %).
    camp::affinity_map_t wisp_map;
    camp::collect_affinity(camp::valet_passives_at(wisp, 1, 0), wisp_map);
    EXPECT_EQ(camp::affinity_class(wisp_map[soaked]).affinity, 3);
    EXPECT_EQ(camp::affinity_class(wisp_map[fire]).affinity, 2);
    camp::affinity_map_t tib_map;
    camp::collect_affinity(camp::valet_passives_at(tib, 1, 0), tib_map);
    EXPECT_EQ(camp::affinity_class(tib_map[singed]).affinity, -2);

    const auto lines = info::skill_table.equal_range(flare | info::effect_line_bit);
    ASSERT_EQ(lines.size(), 1U);
    for (const std::string language : {"en-US", "ja-JP"}) {
        use_sample_texts(language);
        // Every condition of the sheet's grid has its short name, and each of the three resistances a name.
        std::int32_t shown = 0;
        for (const info::conditioninf_t& condition : info::condition_table.records()) {
            if (condition.has(info::condition_flag_t::shown_in_companion_sheet)) {
                ++shown;
                EXPECT_TRUE(bt_text_find_indexed(text_group::names, condition.id, 2)) << language << condition.id;
            }
        }
        EXPECT_EQ(shown, 2) << language;
        for (const std::int32_t resistance : {0, 1, 2}) {
            EXPECT_FALSE(bt_text(3, resistance).empty()) << language << resistance;
        }
        // What each youkon point brings is named, as the distribution grid's trait table shows it.
        for (const info::passiveinf_t& record : info::passive_table.records()) {
            if (static_cast<std::uint32_t>(record.id) >> 16 == 0x2C01) {
                EXPECT_GE(bt_text_list(text_group::names, record.id).size(), 2U) << language << record.id;
            }
        }
        // The grid's label, the six classes and the trait table's title.
        for (const std::int32_t id : {156, 208, 259, 260, 261, 262, 263, 264}) {
            EXPECT_FALSE(bt_text(text_group::general, id).empty()) << language << id;
        }
        // A magic line at half rate, in the blue of magic.
        EXPECT_EQ(camp::effect_line_text(false, lines.front()),
                  u"[4020ff]" + bt_text(text_group::general, 296) + u"[]x50%")
            << language;
    }
    reset_bt_text();
}

} // namespace
} // namespace test
