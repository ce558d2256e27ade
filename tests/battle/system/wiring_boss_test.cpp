/*
 * Checks the boss rules that connect_boss puts into the scene hooks: which units hold back a win,
 * and which voice lines open a floor. The fixture builds a system on an 8 by 8 grid with a facade
 * that records spoken lines, and the tests then call the hooks directly. What has already been
 * spoken is kept in the dungeon record of the store, so the calls in the voice test build on one
 * another and their order matters.
 */
#include "battle/support/act_facade.h"
#include "battle/system/floor_makers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_boss.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "device/sound/voices.h"
#include "foundation/util/grid.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The three races differ in one respect that matters here: hero and bell carry the speaks flag in
// the unit table, and crab does not.
constexpr std::int32_t crab = 0x100;
constexpr std::int32_t hero = 0x101;
constexpr std::int32_t bell = 0x102;

/// Keeps the lines of every voice command.
class voice_facade_t : public test::act_facade_t {
public:
    node_ptr voices(std::shared_ptr<const velmora::Interface::voices_t> lines,
                    const velmora::Interface::reactions_t& reactions) override {
        // The lines are copied before the pointer is moved on to the base class, because after the
        // move it is empty.
        spoken.push_back(*lines);
        return act_facade_t::voices(std::move(lines), reactions);
    }
    std::vector<velmora::Interface::voices_t> spoken;
};

class WiringBoss : public testing::Test {
protected:
    WiringBoss() {
        store.data.put_table(info::unit_table,
                             {{.id = crab, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20}}},
                              {.id = hero,
                               .kind = info::unit_kind_t::unit,
                               .size = 1,
                               .unit = {.growth_base = {20}},
                               .flags = {info::unit_flag_t::speaks}},
                              {.id = bell,
                               .kind = info::unit_kind_t::unit,
                               .size = 1,
                               .unit = {.growth_base = {20}},
                               .flags = {info::unit_flag_t::speaks}}});
        set_floor_grid_size(8, 8);
        // The hooks are global to the program, so they are emptied before this test's facade maker
        // goes in. connect_boss comes last, since clearing the hooks after it would remove the
        // rules under test.
        scene_hooks() = {};
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<voice_facade_t>();
            // Ownership goes to the caller of the hook; the fixture keeps a bare pointer, which
            // may be used only while the facade's owner lives.
            facade = made.get();
            return made;
        };
        floor_maker_hooks() = {};
        system = pre_shared::make<system_t>(false, true);
        connect_boss();
    }
    ~WiringBoss() override {
        system.reset();
        // The facade maker captures this fixture, so it must not stay in the global hooks once the
        // fixture is gone.
        scene_hooks() = {};
    }

    [[nodiscard]] std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, bool elite, bool special,
                                                            std::int32_t race = crab) {
        return make_enemy(*system,
                          {.record = info::find_unitinf(race), .position = at, .elite = elite, .special = special})
            .object;
    }
    [[nodiscard]] bool pending(const unit::unit_t& unit) { return scene_hooks().unit_pending(*system, unit); }

    // Members are built in this order, so the fresh store exists before the constructor body fills
    // the unit table, and it is destroyed after the others.
    test::fresh_store_t store;
    voice_facade_t* facade = nullptr;
    std::shared_ptr<system_t> system;
};

// Every enemy keeps a reserved win waiting while it stands, whatever its rank; the player's side never does. Only a key
// enemy is one whose entrance the floor waits for.
TEST_F(WiringBoss, EveryEnemyKeepsTheWinWaitingAndAKeyEnemyHasAnEntrance) {
    const auto common = enemy({1, 1}, false, false);
    const auto key = enemy({2, 1}, true, false);
    const auto special = enemy({3, 1}, false, true);
    ASSERT_TRUE(common && key && special);
    // The three ranks give different bits: 1 for a common enemy, 2 for an elite one, and 0x0C,
    // which is two bits, for a special one. Any of them is enough to make the hook answer true.
    EXPECT_EQ(pending_flags(*common), 1);
    EXPECT_EQ(pending_flags(*key), 2);
    EXPECT_EQ(pending_flags(*special), 0x0C);
    EXPECT_TRUE(pending(*common));
    EXPECT_TRUE(pending(*key));
    EXPECT_TRUE(pending(*special));
    // Only the elite enemy is in this list; the special one holds the win back too, but has no
    // entry here.
    EXPECT_THAT(system->pending_units, ElementsAre(key));

    std::int32_t serial = 40;
    const auto player = unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {4, 4}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
    EXPECT_FALSE(pending(*player));
    // The bit is added and the player bit stays, so the unit is tested as both at once.
    player->type |= unit::type_bit::field_companion;
    EXPECT_FALSE(pending(*player)) << "a companion standing on the floor";
}

// A boss floor entered for the first time opens with the lines of its key enemies that speak; after that, and on every
// other floor, the player's entry line is heard once an expedition.
TEST_F(WiringBoss, TheFirstTurnOpensWithTheBossLinesOnceAndThePlayersEntryLineOnce) {
    constexpr std::int32_t boss_floor = 0x101003;
    const auto speaking_key = enemy({1, 1}, true, false, bell);
    const auto silent_key = enemy({2, 1}, true, false);
    const auto speaking_common = enemy({3, 1}, false, false, bell);
    ASSERT_TRUE(speaking_key && silent_key && speaking_common);
    std::int32_t serial = 40;
    system->add_unit(unit::make_player_unit(unit::unit_params_t::make(
        system.get(), serial, info::find_unitinf(hero), {4, 4}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr)));
    system->floor_context.state_word = 3u << 16;
    system->floor_context.floor_id = boss_floor;
    const auto open = [this] {
        // Clearing first makes the result hold just the commands of this one call.
        facade->spoken.clear();
        scene_hooks().opening_voices(*system);
        return facade->spoken;
    };
    using line_t = velmora::sound::voice_t;

    // The outer list is the commands and the inner one the lines of a command. One command with
    // one line shows that the key enemy without a voice and the common enemy with one were both
    // left out.
    EXPECT_THAT(open(), ElementsAre(ElementsAre(line_t{.id = bell, .sub = 0, .category = 1})));
    EXPECT_EQ(data::dungeon_data().voiced_floor_id, boss_floor);
    // The boss lines do not use up the player's entry line; it stays owed and is heard at the next
    // opening.
    EXPECT_TRUE(data::dungeon_data().entry_voice_pending);

    EXPECT_THAT(open(), ElementsAre(ElementsAre(line_t{.id = hero, .sub = 0, .category = 1})))
        << "the boss has spoken on this floor: the player's entry line comes instead";
    EXPECT_FALSE(data::dungeon_data().entry_voice_pending);
    // Both lines are spent now, so the opening sends no command at all, not even an empty one.
    EXPECT_THAT(open(), IsEmpty());

    // Another floor with the entry line still owed.
    data::edit_dungeon_data().entry_voice_pending = true;
    system->floor_context.state_word = 0;
    EXPECT_THAT(open(), ElementsAre(ElementsAre(line_t{.id = hero, .sub = 0, .category = 1})));
    EXPECT_THAT(open(), IsEmpty());
}

} // namespace
} // namespace velmora::battle
