/*
 * Checks the functions that put enemies, traps, fixtures and items on a floor, and the lookups
 * that read them back. A small set of unit, skill and master records gives one example of each
 * case, and the makers add what they build to a real system. The actor hook notes the id of each
 * object staged and returns no actor, so a test can compare what entered the battle with what was
 * shown. The cached lookups are asked before and after further objects are made, since they must
 * follow the makers.
 */
#include "battle/support/act_facade.h"
#include "battle/system/floor_makers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/items/identification.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using info::unit_flag_t;
using info::unit_kind_t;
using testing::ElementsAre;

// The enumerators without a value count on from the one before: devil is 0x101, statue 0x104, and
// form_of_slime 0x1000003. The records below are tied together by these ids.
enum : std::int32_t {
    imp = 0x100, ///< Its special form is the devil, whose form is the imp again.
    devil,
    slime, ///< Its special form is the king slime, which has none.
    king_slime,
    statue,
    mark = 1016,
    pit = 0x03000001,
    rune = 0x0C000001,
    zone = 0x03000002,
    herb = 0x06000001,
    form_of_devil = 0x1000001,
    form_of_imp,
    form_of_slime,
};

class FloorMakers : public testing::Test {
protected:
    FloorMakers() {
        // Builds a unit record; the two switches set the flag that lets it take a special form and
        // the flag that marks it inanimate.
        const auto unit = [](std::int32_t id, bool form, bool inanimate = false) {
            info::unitinf_t record{
                .id = id, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {20, 5, 5, 5}}};
            if (form) {
                record.flags.set(unit_flag_t::has_special_form);
            }
            if (inanimate) {
                record.flags.set(unit_flag_t::inanimate);
            }
            return record;
        };
        store.data.put_table(
            info::unit_table,
            {unit(imp, true),
             unit(devil, true),
             unit(slime, true),
             unit(king_slime, false),
             unit(statue, false, true),
             {.id = mark, .kind = unit_kind_t::fixture},
             {.id = pit, .kind = unit_kind_t::trap, .trap = {.effect_class = 2, .default_power = 9}},
             {.id = rune, .kind = unit_kind_t::overlay, .flags = {unit_flag_t::hidden_until_triggered}},
             {.id = zone, .kind = unit_kind_t::trap, .trap = {.effect_class = 5, .charge = 6}},
             {.id = herb, .kind = unit_kind_t::consumable}});
        // A skill of kind 49 whose first parameter is the id of the unit it turns its owner into.
        const auto form = [](std::int32_t skill, std::int32_t into) {
            info::skillinf_t record{.id = skill, .kind = 49};
            record.params[0] = into;
            return record;
        };
        store.data.put_table(info::skill_table,
                             {form(form_of_devil, devil), form(form_of_imp, imp), form(form_of_slime, king_slime)});
        // Completes the path from a unit to its form: the unit's master row names a skill, and
        // that skill's first parameter names the new unit. For the slime this runs 0x102,
        // form_of_slime, king_slime. The king slime has neither the flag nor a row, so a search
        // ends there.
        store.data.put_table(info::master_table, {{.id = imp, .entries = {{{.id = form_of_devil}}}},
                                                  {.id = devil, .entries = {{{.id = form_of_imp}}}},
                                                  {.id = slime, .entries = {{{.id = form_of_slime}}}}});
        // With eight cells to a row, the index of a cell is x + 8 * y, which the cell lists below
        // rely on.
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        floor_maker_hooks() = {};
        // Returning null means no actor; the list of ids still shows that the maker asked for one.
        floor_maker_hooks().stage_actor = [this](system_t&, const unit::object_t& object, bool, std::int32_t) {
            staged.push_back(object.id());
            return nullptr;
        };
        system = pre_shared::make<system_t>(false, true);
    }
    ~FloorMakers() override {
        system.reset();
        scene_hooks() = {};
        floor_maker_hooks() = {};
    }

    // Makes an enemy and hands back the unit itself, leaving out the actor control that make_enemy
    // also returns.
    std::shared_ptr<unit::enemy_unit_t> enemy(std::int32_t race, math::point_t at, bool special = false) {
        return make_enemy(*system, {.record = info::find_unitinf(race), .position = at, .special = special}).object;
    }

    // Marker and extra data are fixed here; the charge is open because the hidden traps depend on
    // it.
    std::shared_ptr<unit::lower_t> object(std::int32_t race, math::point_t at, std::int32_t charge = 0) {
        return make_floor_object(*system, info::find_unitinf(race), at, 0, charge, nullptr, 0);
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::vector<gameid::UNIT_ID> staged;
};

TEST(EnemySeeds, RotateTheBattleWordsByTheCell) {
    // Ones make the rotation visible: a word turned left by n becomes 2 to the power n. The four
    // amounts are x xor y, x, y and x + y, so (5, 3) swaps the two middle results and leaves the
    // outer ones.
    const std::array<std::uint32_t, 4> ones{1, 1, 1, 1};
    // (3, 5): 3 xor 5 = 6, 3, 5, 8.
    EXPECT_THAT(enemy_seed(ones, {3, 5}), ElementsAre(64u, 8u, 32u, 256u));
    EXPECT_THAT(enemy_seed(ones, {5, 3}), ElementsAre(64u, 32u, 8u, 256u));
    // 33 and 1 agree modulo 32.
    EXPECT_EQ(enemy_seed({0x80000000u, 2, 3, 4}, {33, 0}), (std::array<std::uint32_t, 4>{1, 4, 3, 8}));
}

TEST_F(FloorMakers, AnEnemyTakesTheFloorsLevelAndEntersTheBattle) {
    // The floor's serial is not its level: floor 1001 of a dungeon is one of level 12.
    data::set_ivalue(7, 1001);
    system->floor_context.level = 12;
    const auto made = enemy(slime, {2, 3});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->level(), 12);
    EXPECT_EQ(made->record()->id, slime);
    // The maker has also added the enemy to the system's units, where its id finds it.
    EXPECT_EQ(system->find_unit(made->id()), made);
    EXPECT_THAT(staged, ElementsAre(made->id()));
    // With no_actor set the hook is not called, so there is no control and the list stays at one
    // id.
    EXPECT_FALSE(make_enemy(*system, {.record = info::find_unitinf(slime), .no_actor = true}).control);
    EXPECT_EQ(staged.size(), 1u);
}

TEST_F(FloorMakers, ASpecialEnemyTakesItsFormUntilTheFormsComeBack) {
    // The slime's path ends at the king slime, which has no further form; without the special flag
    // the slime stays as it is.
    EXPECT_EQ(enemy(slime, {1, 1}, true)->record()->id, king_slime);
    EXPECT_EQ(enemy(slime, {1, 2}, false)->record()->id, slime);
    // The imp becomes the devil, whose form would be the imp again.
    EXPECT_EQ(enemy(imp, {1, 3}, true)->record()->id, devil);
    // The same pair from the other side: the devil becomes the imp and stops, as the next step
    // would lead back to the devil.
    EXPECT_EQ(enemy(devil, {1, 4}, true)->record()->id, imp);
}

TEST_F(FloorMakers, FloorObjectsByKind) {
    // A serial with a bit above its low part: the object's id keeps the 5 and stands under
    // 0x20000000, so the 0x1000000 is dropped.
    system->unit_serial() = 0x1000005;
    const auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(object(pit, {1, 1}));
    ASSERT_TRUE(trap);
    EXPECT_EQ(trap->id(), 0x20000005);
    // The trap takes its record's default power, 9. The pit's record has no charge, so nothing is
    // counted down.
    EXPECT_EQ(trap->no, 9);
    EXPECT_EQ(trap->rem, unit::ltrap_t::no_remaining);
    // This record does bring a charge, and since the caller passed 0, the record's 6 is used.
    EXPECT_EQ(std::dynamic_pointer_cast<unit::ltrap_t>(object(zone, {2, 1}))->rem, 6);
    // A trap that hides starts spent when its charge is below 1.
    EXPECT_TRUE(std::dynamic_pointer_cast<unit::ltrap_t>(object(rune, {3, 1}, -1))->ext);
    EXPECT_FALSE(std::dynamic_pointer_cast<unit::ltrap_t>(object(rune, {4, 1}, 2))->ext);
    // A charge left at 0 is below 1 too, so it counts as spent just like the -1 above.
    EXPECT_TRUE(std::dynamic_pointer_cast<unit::ltrap_t>(object(rune, {5, 1}))->ext);
    // Fixtures are traps too; other kinds lie there plainly.
    EXPECT_TRUE(std::dynamic_pointer_cast<unit::ltrap_t>(object(mark, {6, 1})));
    const auto plain = object(statue, {6, 2});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<unit::ltrap_t>(plain));
    // A consumable is not made by this function and gives null; items go through make_floor_item.
    EXPECT_FALSE(object(herb, {7, 1}));
    // Pit, zone, three runes, the fixture and the statue make seven; the refused herb was neither
    // added nor staged.
    EXPECT_EQ(system->floor_objects().size(), 7u);
    EXPECT_EQ(staged.size(), 7u);
}

TEST_F(FloorMakers, CellCachesFollowTheMakers) {
    static_cast<void>(enemy(statue, {4, 4}));
    static_cast<void>(enemy(slime, {1, 1}));
    // The statue at (4, 4) gives 4 + 8 * 4 = 36. The slime is not inanimate and is left out.
    EXPECT_THAT(flagged_unit_cells(*system), ElementsAre(36));
    static_cast<void>(enemy(statue, {0, 1}));
    // Asking again after a new statue must not return the old list. Cell (0, 1) is index 8, and
    // the list comes out in ascending order.
    EXPECT_THAT(flagged_unit_cells(*system), ElementsAre(8, 36));

    EXPECT_FALSE(rect_has_special_object(*system, {0, 0, 8, 8}));
    static_cast<void>(object(mark, {2, 3}));
    // Rectangles include their left and top edge but not the right and bottom: {2, 3, 3, 4} is
    // just the cell of the mark, and {3, 3, 5, 5} starts one column past it.
    EXPECT_TRUE(rect_has_special_object(*system, {2, 3, 3, 4}));
    EXPECT_TRUE(rect_has_special_object(*system, {1, 2, 4, 5}));
    EXPECT_FALSE(rect_has_special_object(*system, {3, 3, 5, 5}));
}

TEST_F(FloorMakers, TheTrapStateGoesByMarker) {
    const auto trap_with = [&](std::int32_t marker, math::point_t at) {
        return make_floor_object(*system, info::find_unitinf(pit), at, marker, 0, nullptr, 0);
    };
    // With no marked trap on the floor the state is -1.
    EXPECT_EQ(trap_state(*system).state, -1);
    const auto weak = trap_with(static_cast<std::int32_t>(0x80000001u), {1, 1});
    const auto strong = trap_with(static_cast<std::int32_t>(0x80000002u), {2, 1});
    const auto later_weak = trap_with(static_cast<std::int32_t>(0x80000001u), {3, 1});
    // Three marked traps lie there and the one with the greatest marker wins, wherever it came in
    // the order. The value and flag passed in are handed through to the result.
    trap_state_t state = trap_state(*system, {.value = 8, .flag = true});
    EXPECT_EQ(state.trap, strong);
    EXPECT_EQ(state.state, 4);
    EXPECT_EQ(state.value, 8);
    EXPECT_TRUE(state.flag);
    const auto final_one = trap_with(static_cast<std::int32_t>(0x80000005u), {4, 1});
    static_cast<void>(trap_with(static_cast<std::int32_t>(0x80000002u), {5, 1}));
    // Marker 5 was laid before another trap of marker 2 and still wins, so a later trap does not
    // replace a greater one.
    EXPECT_EQ(trap_state(*system).trap, final_one);
    EXPECT_EQ(trap_state(*system).marker, static_cast<std::int32_t>(0x80000005u));
    static_cast<void>(weak);
    static_cast<void>(later_weak);
}

TEST_F(FloorMakers, AnItemOfAKindLearntInPlayShowsAsKnown) {
    // Both parts matter: the kind is known, and the second value is true. The end of the test sets
    // that value to false.
    data::edit_dungeon_data().item_kinds[herb] = {data::item_kind_state_t::state_t::known, true};
    const data::item_record_t unknown{
        .id = herb, .info = info::find_unitinf(herb), .flags = data::item_flag::unidentified};
    // Lays a new item on the floor for each call and returns the flags it ended up with.
    const auto flags_after = [&](std::int32_t mode, data::item_record_t item) {
        return make_floor_item(*system, info::find_unitinf(herb), {1, 1}, mode, item, nullptr).object->item.flags;
    };
    // In mode 0 the known kind replaces the unidentified flag with the identified one.
    EXPECT_EQ(flags_after(0, unknown), data::item_flag::identified);
    EXPECT_EQ(flags_after(1, unknown), data::item_flag::unidentified);
    EXPECT_EQ(flags_after(5, unknown), data::item_flag::unidentified);
    // Mode 5 marks an item without flags as identified but leaves an unidentified one alone, as
    // the line above shows.
    EXPECT_EQ(flags_after(5, {.id = herb, .info = info::find_unitinf(herb)}), data::item_flag::identified);
    const std::uint32_t both = data::item_flag::unidentified | data::item_flag::identified;
    // An item that already has both flags keeps both.
    EXPECT_EQ(flags_after(2, {.id = herb, .info = info::find_unitinf(herb), .flags = both}), both);
    data::edit_dungeon_data().item_kinds[herb] = {data::item_kind_state_t::state_t::known, false};
    // The kind is still known, but with the second value false the item stays unidentified even in
    // mode 0.
    EXPECT_EQ(flags_after(0, unknown), data::item_flag::unidentified);
}

} // namespace
} // namespace velmora::battle
