// The lighthouse cellars floor by floor, as a player meets them: each floor's title, who stands on it and what lies
// on it. A script of the test's own lays each floor out with the sample's party, as the cellars do on their way
// down. FOLGRIN_SHOTS keeps a picture of each floor.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/locale/localize_info.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "interface/hud/caption.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::Each;
using testing::Ge;

constexpr std::int32_t mira = 10;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t tib = 41;
constexpr std::int32_t old_crab = 103;
constexpr std::int32_t stairs = 0x01000001;
constexpr std::int32_t loose_slab = 0x01000002;
constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t lamp_oil = 0x02000002;
constexpr std::int32_t salve = 0x02000003;
constexpr std::int32_t snuffer = 0x03000001;

class DungeonFloors : public game_fixture_t {
protected:
    DungeonFloors() { install_sample_game(); }

    /// Starts a battle on the floor with Mira and the wisp, and Tib below the first floor, as the cellars lay a floor
    /// out, the old crab and its win on the boss floor included.
    void enter(std::int32_t floor, std::uint16_t language) {
        write_script("start", R"(
local labels = script("start")
local any = -2147483648
function labels.top()
    BTL_EnterPlayer(10)
    BTL_AddValet(40)
    BTL_SetValetActive(40, true)
    local floor = )" + std::to_string(floor) +
                                  R"(
    if floor > 1001 then
        BTL_AddValet(41)
        BTL_SetValetActive(41, true)
    end
    _BTL_InitFloor(floor, 0, 0, false)
    assert(_BTL_Initialize(false))
    _BTL_LoadStratum(false)
    _BTL_SetPlayer(any, any, -1)
    _BTL_AddInitialEnemy(0, any)
    BTL_AddInitialItem()
    _BTL_AddInitialTrap(false, 0)
    BTL_AddInitialStop()
    if floor == BTL_FindBossFloorSerial(1001) then
        _BTL_AddAnyUnit(103, any, any, -1, 0, 0, 0, 0)
        _BTL_ReserveWinEvent()
    end
    BTL_Initialized()
    BTL_SetVisible(true)
    _BTL_Run()
    while true do yield() end
end
)");
        INTERNATIONAL::store_language(language);
        start();
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        game->frames(60);
    }

    [[nodiscard]] static battle::system_t& scene() { return *battle::current_battle(); }
    [[nodiscard]] static Interface::stage_facade_t& stage() {
        return dynamic_cast<Interface::stage_facade_t&>(scene().facade());
    }
    void shot(std::string_view name) const { save_shot(*game, "dungeon_" + std::string(name)); }

    /// The races that the floor's row weighs above 0.
    [[nodiscard]] static std::set<std::int32_t> races_of(std::int32_t floor) {
        const info::floorinf_t& header = *info::find_floorinf_by_id(info::floorinf_t::race_header_id);
        const info::floorinf_t& row = *info::find_floorinf_by_id(floor);
        std::set<std::int32_t> races;
        for (std::size_t column = 0; column < row.race_weights.size(); ++column) {
            if (row.race_weights[column] > 0) {
                races.insert(static_cast<std::int32_t>(header.race_weights[column]));
            }
        }
        return races;
    }
};

TEST_F(DungeonFloors, EachCellarOpensWithItsTitleItsEnemiesAndWhatLiesOnIt) {
    struct floor_t {
        std::int32_t id;
        int level;
        bool boss;
        std::uint16_t language;
        std::string_view title;
    };
    constexpr std::uint16_t english = 0x409;
    constexpr std::uint16_t japanese = 0x411;
    // Two floors with stairs down, and the old crab's cellar at the bottom, which has none; the store room in Japanese.
    const floor_t floors[] = {{1001, 1, false, english, "The Lighthouse Cellars"},
                              {1002, 2, false, japanese, "灯台の地下室"},
                              {1003, 3, true, english, "The Lighthouse Cellars"}};
    int carried = 0;
    for (const auto& [id, level, boss, language, name] : floors) {
        SCOPED_TRACE(id);
        enter(id, language);
        const Interface::caption_drawer_t* title = stage().cockpit().caption(0);
        ASSERT_TRUE(title && title->line(0));
        EXPECT_EQ(os::to_utf8(title->line(0)->text().view()), name);
        game->frames(200);
        shot(std::to_string(id));

        // The party, and the enemies of the floor's races at the floor's level, each with its actor.
        std::map<std::int32_t, int> standing;
        for (const auto& [unit_id, object] : scene().units()) {
            EXPECT_TRUE(stage().stage().find_actor(unit_id)) << std::hex << unit_id;
            const std::int32_t race = object->record()->id;
            ++standing[race];
            const auto* enemy = dynamic_cast<const battle::unit::enemy_unit_t*>(object.get());
            if (enemy && race != old_crab) {
                EXPECT_TRUE(races_of(id).contains(race)) << race;
                EXPECT_EQ(enemy->level(), level) << race;
            }
            // What an enemy carries, it drops when it falls: a bun, a salve or a flask of oil.
            if (enemy) {
                (void)enemy->any_carried([&](const data::item_record_t& item) {
                    EXPECT_THAT(item.id, testing::AnyOf(bun, salve, lamp_oil));
                    ++carried;
                    return false;
                });
            }
        }
        EXPECT_EQ(standing[mira], 1);
        EXPECT_EQ(standing[wisp], 1);
        EXPECT_EQ(standing[tib], id > 1001 ? 1 : 0);
        EXPECT_EQ(standing[old_crab], boss ? 1 : 0);
        const info::floorinf_t& row = *info::find_floorinf_by_id(id);
        int enemies = 0;
        for (const std::int32_t race : races_of(id)) {
            enemies += standing[race];
        }
        EXPECT_GE(enemies, row.enemy_count.low);
        EXPECT_LE(enemies, row.enemy_count.high);

        // The floor's items, its hidden slabs and the stairs lie on it, each shown by an actor of its own.
        std::map<std::int32_t, int> lying;
        int items = 0;
        for (const auto& entry : scene().floor_objects()) {
            EXPECT_TRUE(stage().stage().find_actor(entry.number)) << std::hex << entry.number;
            const info::unitinf_t& record = *entry.object->record();
            ++lying[record.id];
            items += info::is_item(record.kind) ? 1 : 0;
        }
        EXPECT_GE(items, row.item_counts[0].low);
        EXPECT_LE(items, row.item_counts[0].high);
        // The first cellar always has a weapon to find; food and salves lie on every floor.
        EXPECT_GE(lying[snuffer], row.item_counts[1].low);
        EXPECT_GE(lying[bun] + lying[salve] + lying[lamp_oil], row.item_counts[6].low);
        EXPECT_EQ(lying[stairs], boss ? 0 : 1);
        EXPECT_GE(lying[loose_slab], row.trap_count.low);
        EXPECT_LE(lying[loose_slab], row.trap_count.high);
    }
    EXPECT_GT(carried, 0) << "some enemy of the cellars carries something";
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found|[Ww]arning")));
}

} // namespace
} // namespace test
