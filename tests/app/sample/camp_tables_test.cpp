// The sample's camp tables, as its built game folder holds them, read through the game's own readers.

#include "app/support/sample_game.h"
#include "camp/facility/shop_catalogue.h"
#include "data/game_data.h"
#include "data/tables/shop.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/support/device_fixture.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;
using testing::ContainsRegex;
using testing::Not;

constexpr std::int32_t workshop_goods = 1;
constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t lamp_oil = 0x02000002;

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

TEST_F(SampleCampTables, TheWorkshopSellsBunsAndLampOilForMoney) {
    const std::int32_t ids[] = {workshop_goods};
    const camp::shop_catalogue_t catalogue = camp::build_shop_catalogue(0, ids);
    std::vector<std::int32_t> offered;
    for (const info::unitinf_t* good : catalogue.items) {
        offered.push_back(good->id);
        EXPECT_GT(good->item.price(), 0) << good->id;
        EXPECT_FALSE(bt_text(text_group::names, good->id).empty()) << good->id;
    }
    EXPECT_THAT(offered, testing::ElementsAre(bun, lamp_oil));
    // The shop's captions and quantity lines are there to be shown.
    for (const std::int32_t id : {45, 46, 114, 116, 119, 120, 133, 135}) {
        EXPECT_FALSE(bt_text(text_group::general, id).empty()) << id;
    }
}

} // namespace
} // namespace test
