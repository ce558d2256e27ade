// A script's new roll of a weapon's seals and level while a battle runs, on the proving ground: it draws on the
// battle's item engines and leaves the game's own as they were.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "store/records/small_records.h"
#include "store/state/derived.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingItemDraws : public cellars_fixture_t {
protected:
    ProvingItemDraws() : cellars_fixture_t("item_draws", ground_t::proving) {}
};

TEST_F(ProvingItemDraws, AWeaponRolledAgainByAScriptDrawsOnTheBattlesEngines) {
    constexpr std::int32_t first_floor = 1001;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(0x03000001, 1, 0, 0)");
    const auto battles = scene().acquire_rngs;
    const data::item_engines_t games = data::item_luck().engines;

    game->lua("assert(DAT_SetSelectEquopmentAutoLF(" + std::to_string(first_floor) + "))");
    bool drawn = false;
    for (std::size_t index = 0; index < battles.size(); ++index) {
        drawn = drawn || scene().acquire_rngs[index].state() != battles[index].state();
    }
    EXPECT_TRUE(drawn) << "the battle's engines rolled the weapon";
    EXPECT_TRUE(data::item_luck().engines == games) << "the game's own engines are left alone";
}

} // namespace
} // namespace test
