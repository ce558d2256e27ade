// A trap trodden on while Mira wears the ward charm, on the proving ground. The charm names two guards, a pebble and
// then a feather: a trap she treads on spends the first of them that she carries, and the log names it; with the
// pebble gone, the next trap spends the feather.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/records/item_record.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t warding = 70;
/// The charm's two warding entries name the pebble first and the feather second.
constexpr std::int32_t ward_charm = 0x05000FA0, ward_pebble = 0x05000FA1, ward_feather = 0x05000FA2;

std::string make_item(std::int32_t item) {
    return "_DAT_MakeItem(" + std::to_string(item) + ", 1, 0, 16)\n    assert(DAT_AddItem())\n    ";
}

/// How many of the item the bag holds.
int carried(std::int32_t item) {
    int count = 0;
    for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
        count += record.id == item ? 1 : 0;
    }
    return count;
}

class ProvingWardCharm : public cellars_fixture_t {
protected:
    ProvingWardCharm() : cellars_fixture_t("ward_charm", ground_t::proving) {}
};

TEST_F(ProvingWardCharm, ATrapSpendsTheCharmsFirstGuardThatMiraCarries) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, make_item(ward_charm) + "assert(DAT_Equip(10))\n    " +
                                                         make_item(ward_feather) + make_item(ward_pebble)));
    ASSERT_TRUE(mira()->has_passive(warding)) << "the charm is worn";
    clear_enemies();
    clear_companions();
    ASSERT_EQ(carried(ward_pebble), 1);
    ASSERT_EQ(carried(ward_feather), 1);

    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    game->frames(30);
    shot("pebble_spent");
    std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("Ward Pebble[] wards the trap off!")) << log;
    EXPECT_THAT(log, Not(HasSubstr("Ward Feather[] wards"))) << log;
    EXPECT_EQ(carried(ward_pebble), 0);
    EXPECT_EQ(carried(ward_feather), 1) << "the feather is kept while there is a pebble";

    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    game->frames(30);
    log = log_text();
    EXPECT_THAT(log, HasSubstr("Ward Feather[] wards the trap off!")) << log;
    EXPECT_EQ(carried(ward_feather), 0);
    EXPECT_EQ(carried(ward_charm), 1) << "the worn charm is never spent";
}

} // namespace
} // namespace test
