/*
 * Pins how unit ids are built from serials and how order keys sort.
 */
#include "battle/act/action.h"
#include "battle/act/context.h"
#include "battle/act/part.h"
#include "battle/logic/action.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/system/io.h"
#include "battle/system/lowers.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "store/records/dungeon_record.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

TEST(UnitIds, KeepTheLowBitsOfTheSerialAndTheUnitBit) {
    EXPECT_EQ(unit::unit_id_for_serial(0), 0x20000000);
    // Bit 24 of the serial is dropped, so this serial gives the same id as serial 0; 0x1234567
    // likewise keeps 0x234567.
    EXPECT_EQ(unit::unit_id_for_serial(0x1000000), 0x20000000);
    EXPECT_EQ(unit::unit_id_for_serial(0x1234567), 0x20234567);
}

TEST(OrderKeys, PutTheTiedGroupAfterTheOther) {
    const unit::order_key_less less;
    EXPECT_TRUE(less({5, false}, {1, true}));
    EXPECT_FALSE(less({1, true}, {5, false}));
    EXPECT_TRUE(less({1, true}, {2, true}));
    // The flag outranks the number: even the largest untied number sorts before a tied 0.
    EXPECT_TRUE(less({0xffffffffu, false}, {0, true}));
    EXPECT_TRUE(less({1, false}, {0xffffffffu, false}));
}

} // namespace
} // namespace velmora::battle
