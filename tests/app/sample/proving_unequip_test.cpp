// A charm that a script takes off Mira in the middle of a floor takes its passives with it: the unit on the floor
// answers for what she wears now, not for what she wore when the floor began.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "store/items/item.h"
#include "store/state/item_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// Worn, the reeling charm holds passives 26 and 132; in the bag it holds none.
constexpr std::int32_t reeling_charm = 0x05000A10;
constexpr std::int32_t plain_floor = 9030;

class ProvingUnequip : public cellars_fixture_t {
protected:
    ProvingUnequip() : cellars_fixture_t("proving_unequip", ground_t::proving) {}

    /// Selects the charm in the bag; false when the bag holds none.
    bool select_charm() {
        game->lua("for number = 1, 99 do\n"
                  "  if not DAT_SelectItem(number) or DAT_GetSelectItemID() == " +
                  std::to_string(reeling_charm) +
                  " then break end\n"
                  "end");
        const data::item_record_t* selected = data::selected_item();
        return selected != nullptr && selected->id == reeling_charm;
    }
};

TEST_F(ProvingUnequip, TakingTheCharmOffOnAFloorTakesItsPassivesFromMira) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(reeling_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(26) && mira()->has_passive(132)) << "the charm is worn";

    ASSERT_TRUE(select_charm());
    game->lua("assert(DAT_Unequip())");
    EXPECT_FALSE(mira()->has_passive(26));
    EXPECT_FALSE(mira()->has_passive(132));

    // Worn again, its passives come back.
    ASSERT_TRUE(select_charm());
    game->lua("assert(DAT_Equip(10))");
    EXPECT_TRUE(mira()->has_passive(26));
    EXPECT_TRUE(mira()->has_passive(132));
}

} // namespace
} // namespace test
