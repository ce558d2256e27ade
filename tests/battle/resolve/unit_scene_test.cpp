/*
 * Puts real unit objects on a small drawn floor and checks what is derived from them: the bodies a
 * unit_scene_t copies, the cells and hits of a range, the passive records in force, and the user
 * and subject records of a use. A scene holds the state of its units at the time it was built or
 * last refreshed, so the tests build or refresh one after changing a unit. The data tables, the
 * hooks and the range table are shared state, which the fixture and the range tests set up and
 * clear around each run.
 */
#include "battle/act/participant.h"
#include "battle/logic/controller.h"
#include "battle/resolve/area.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/unit_scene.h"
#include "battle/support/floor_picture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;

// The statue follows the slime as 0x101.
enum : std::int32_t { slime = 0x100, statue };

class UnitScene : public testing::Test {
protected:
    // Tables come before units, because enemy() looks its record up in the unit table when it
    // makes one.
    UnitScene() {
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = statue,
              .kind = info::unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 10, 8, 20}},
              .flags = {info::unit_flag_t::inanimate}}});
        unit::unit_hooks() = {};
        use_hooks() = {};
    }
    // A hook set by a test captures that test's locals by reference, so it must not outlive the
    // test.
    ~UnitScene() override { use_hooks() = {}; }

    // The 3 is the direction the unit faces at first. Ids rise in the order of these calls, and
    // the tests index scene.units() on that basis.
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, std::int32_t race = slime) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, 3, 0x100, {5, 6, 7, 8}, nullptr),
            true, 1);
        unit->type = 0x100;
        return unit;
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    // Four cells wide and three high. A point is {x, y} with y counting down the rows, so {3, 0}
    // is the top right corner.
    plain_floor_t floor = test::floor_picture({"1111", "1111", "1111"});
};

TEST_F(UnitScene, BodiesTakeTheUnitsPlacesSidesLifeAndHolds) {
    const auto holder = enemy({2, 1});
    const auto held = enemy({1, 1});
    const auto statue_unit = enemy({3, 0}, statue);
    const auto loner = enemy({0, 2});
    (void)unit::unit_t::begin_hold(*holder, *held);
    // The hook answers true for the loner alone, and the loner's body is the one expected to be
    // out_of_play.
    use_hooks().is_active_unit = [&](const unit::unit_t& unit) { return &unit == loner.get(); };
    // The units go in as the exact reverse of their creation, so the indexes below hold only if
    // the scene sorts them itself.
    unit_scene_t scene(floor, {loner, statue_unit, held, holder});

    // By unit id: the holder was made first.
    ASSERT_EQ(scene.units().size(), 4u);
    const body_t& a = scene.units()[0];
    const body_t& b = scene.units()[1];
    EXPECT_EQ(a.unit, holder);
    EXPECT_EQ(b.unit, held);
    // Rectangles leave out their right and bottom edges: a unit of size 1 at (2, 1) gives {2, 1,
    // 3, 2}.
    EXPECT_EQ(a.rect, (cell_rect_t{2, 1, 3, 2}));
    EXPECT_EQ(a.dir, 3);
    EXPECT_EQ(a.type, 0x100u);
    EXPECT_DOUBLE_EQ(a.hp, 100);
    // The holder keeps the plain link, the held unit the weak one; each stands in for the other, and the held unit
    // is picked where the hold keeps it.
    EXPECT_EQ(a.link_state, -1);
    EXPECT_EQ(a.linked_cell, (cell_t{1, 1}));
    EXPECT_EQ(a.linked_rect, (cell_rect_t{1, 1, 2, 2}));
    EXPECT_FALSE(a.link_rect);
    EXPECT_EQ(b.link_state, 1);
    EXPECT_FALSE(b.linked_cell);
    EXPECT_EQ(b.linked_rect, (cell_rect_t{2, 1, 3, 2}));
    EXPECT_EQ(b.link_rect, (cell_rect_t{1, 1, 2, 2}));
    // Index 2 is the statue. The inanimate flag of its table record fixes it, with no condition or
    // hold involved.
    EXPECT_TRUE(scene.units()[2].record_fixed);
    EXPECT_TRUE(scene.units()[2].fixed);
    EXPECT_FALSE(a.fixed);
    EXPECT_TRUE(scene.units()[3].out_of_play);
    EXPECT_EQ(scene.units()[3].link_state, 0);

    // A held unit that is down is still held.
    held->set_hp(0, false);
    scene.refresh();
    // The bodies are fetched again through units() after each refresh instead of through a and b,
    // so nothing here depends on the old elements staying in place.
    EXPECT_EQ(scene.units()[0].link_state, -1);
    EXPECT_EQ(scene.units()[1].link_state, 1);
    // Released, both are free again.
    (void)holder->release_hold();
    scene.refresh();
    EXPECT_EQ(scene.units()[0].link_state, 0);
    EXPECT_FALSE(scene.units()[0].linked_cell);
    EXPECT_EQ(scene.units()[1].link_state, 0);
    EXPECT_FALSE(scene.units()[1].link_rect);
}

// The hiding condition holds a foe in place: restrained and fixed. A stealthy foe that its controller hides is held
// instead, which leaves it neither.
TEST_F(UnitScene, OnlyTheHidingConditionRestrainsAFoe) {
    // The record is filed under the slime's id, which both foes share. What sets the second foe
    // apart is the shown flag of its controller, and is_held() is asserted before the scene is
    // built so that a failure points at the unit and not at the scene.
    store.data.put_table(info::passive_table, {{.id = slime, .serial = 1, .kind = 91, .values = {0.5f, 0, 0}}});
    const auto covered = enemy({0, 0});
    // The condition is given the address of this record, so the record is static and outlives the
    // unit.
    static const info::passiveinf_t hiding{.id = 0x24000019, .kind = 0};
    covered->conditions_for_update().push_back({hiding.kind, {hiding.id, 0, &hiding}, nullptr, 3.0});
    const auto stealthy = enemy({1, 0});
    ai_of(*stealthy).shown = true;
    ASSERT_TRUE(stealthy->is_held());
    const unit_scene_t scene(floor, {covered, stealthy});
    ASSERT_EQ(scene.units().size(), 2u);
    EXPECT_TRUE(scene.units()[0].restrained);
    EXPECT_TRUE(scene.units()[0].fixed);
    EXPECT_FALSE(scene.units()[1].restrained);
    EXPECT_FALSE(scene.units()[1].fixed);
}

TEST_F(UnitScene, AHoldersRangeReachesTheUnitItHolds) {
    // The one offset (1, 0) is applied as it stands although the units face 3: a unit at (1, 1)
    // reaches (2, 1), one at (1, 2) reaches (2, 2).
    store.data.put_document(u"btRange", R"({"570425585": {"1": [0, [1, 0]]}})");
    reset_range_table();
    const auto holder = enemy({1, 1});
    const auto held = enemy({1, 2});
    // Builds a new scene on each call, so a hold begun between two calls shows in the second.
    const auto reach = [&] {
        const unit_scene_t scene(floor, {holder, held});
        return range_cells_of(scene.units()[0], floor);
    };
    EXPECT_THAT(reach(), ElementsAre(cell_t{2, 1}));
    (void)unit::unit_t::begin_hold(*holder, *held);
    // The held unit's cell comes after the range's own cells; ElementsAre checks that order too.
    EXPECT_THAT(reach(), ElementsAre(cell_t{2, 1}, cell_t{1, 2}));
    // The held unit's own range stays its own.
    const unit_scene_t scene(floor, {holder, held});
    EXPECT_THAT(range_cells_of(scene.units()[1], floor), ElementsAre(cell_t{2, 2}));
    reset_range_table();
}

TEST_F(UnitScene, PassiveRecordsComeInRecordOrderWhereverTheyLie) {
    const auto unit = enemy({0, 0});
    static const info::conditioninf_t origin{.id = 0x24000100};
    const auto second = std::make_unique<info::passiveinf_t>(
        info::passiveinf_t{.id = 0x24000102, .kind = 106, .params = {{{7, 8, 0, 0}}}});
    const auto first = std::make_unique<info::passiveinf_t>(
        info::passiveinf_t{.id = 0x24000101, .kind = 106, .params = {{{5, 6, 0, 0}}}});
    // The record with the higher id is pushed first, and both lie in heap blocks of their own.
    // Neither the order of pushing nor the addresses can therefore be relied on to give 5, 6
    // before 7, 8; the ids do.
    for (const auto* record : {second.get(), first.get()}) {
        unit->conditions_for_update().push_back({record->kind, {record->id, 1, record}, &origin, 1.0});
    }
    unit->clear_caches();
    unit_scene_t scene(floor, {unit});
    EXPECT_TRUE(scene.has_passive(scene.units()[0], 106));
    EXPECT_FALSE(scene.has_passive(scene.units()[0], 107));
    EXPECT_THAT(scene.passive_records(scene.units()[0], 106),
                ElementsAre(passive_words_t{5, 6, 0, 0}, passive_words_t{7, 8, 0, 0}));
}

/// A condition that grants one passive record.
void grant(unit::unit_t& unit, const info::passiveinf_t& record) {
    static const info::conditioninf_t origin{.id = 0x24000100};
    unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
    // Passives are looked up through caches, so a condition pushed by hand must be followed by
    // this for the next lookup to see it.
    unit.clear_caches();
}

/// A skill that takes the attack passives and strikes foes along range 30.
info::skillinf_t stepped_skill() {
    info::skillinf_t skill{.id = 0x10000005, .range_id = 30};
    // The indexes are offsets less 0x4c, which makes them bytes 8 and 2 of the flags. Byte 8 aims
    // the skill at foes; byte 2 lets it take the attack passives, and the range test clears that
    // byte to get its plain skill.
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
    skill.flags.bytes[0x4e - 0x4c] = 1 << 5;
    return skill;
}

TEST_F(UnitScene, AttackPassivesStepTheRangeThatAUseReaches) {
    // Range 30 reaches one cell ahead and steps by the modifiers; 32 reaches three cells ahead.
    store.data.put_document(u"btRange", R"({"30": {"1": [4096, [0, -1]]}, "32": {"1": [0, [0, -3]]}})");
    reset_range_table();
    const info::skillinf_t skill = stepped_skill();
    store.data.put_table(info::skill_table, {skill});
    const plain_floor_t column = test::floor_picture({"1", "1", "1", "1", "1"});
    // The user stands at the bottom of the column and faces up: one cell ahead is (0, 3), three
    // ahead is (0, 1), where the foe stands.
    const auto user = enemy({0, 4});
    user->dir = 0;
    const auto foe = enemy({0, 1});
    // The helper makes every enemy with type 0x100; another type puts this one on the other side,
    // so that a skill for foes can strike it.
    foe->type = 0x1;
    info::skillinf_t plain = skill;
    plain.flags.bytes[0x4e - 0x4c] = 0;
    std::vector<gameid::UNIT_ID> struck;
    // Returns the cells reached and leaves the ids of the struck units in struck as a second
    // result. The user was made first, so it is units()[0].
    const auto reached = [&](const info::skillinf_t& used) {
        unit_scene_t scene(column, {user, foe});
        const area_result_t area = collect_area(scene, {.skill = &used, .user = &scene.units()[0], .direction = 0});
        struck.clear();
        for (const area_hit_t& hit : area.hits) {
            for (const area_unit_t& unit : hit.units) {
                struck.push_back(unit.id);
            }
        }
        return area.cells;
    };
    EXPECT_THAT(reached(skill), ElementsAre(cell_t{0, 3}));
    EXPECT_TRUE(struck.empty());

    // Steps 1 and 2 make 3: id 33 is missing, so 32.
    static const info::passiveinf_t one{.id = 0x24000101, .kind = 86, .params = {{{1, 0, 0, 0}}}};
    static const info::passiveinf_t two{.id = 0x24000102, .kind = 86, .params = {{{2, 0, 0, 0}}}};
    grant(*user, one);
    grant(*user, two);
    // The keys are the steps that the passives name. Their sum, 1 + 2, moves range 30 to 33, and
    // as the document has no 33 the lookup settles on 32.
    EXPECT_EQ(range_modifiers(*user, skill), (std::map<std::int32_t, std::int32_t>{{1, 1}, {2, 1}}));
    EXPECT_THAT(reached(skill), ElementsAre(cell_t{0, 1}));
    EXPECT_THAT(struck, ElementsAre(foe->id()));
    // A skill that takes no attack passives keeps its own range.
    EXPECT_TRUE(range_modifiers(*user, plain).empty());
    EXPECT_THAT(reached(plain), ElementsAre(cell_t{0, 3}));
    EXPECT_TRUE(struck.empty());

    // The unit's own range carries the steps of its attack skill, here the one that passive 94 gives it.
    EXPECT_TRUE(unit_scene_t(column, {user}).units()[0].query.modifiers.empty());
    static const info::passiveinf_t attack{.id = 0x24000105, .kind = 94, .params = {{{skill.id, 0, 0, 0}}}};
    grant(*user, attack);
    // The range query takes the same modifiers as a use of that skill. Before passive 94 named the
    // skill, the map was empty even though both step passives were already held.
    EXPECT_EQ(unit_scene_t(column, {user}).units()[0].query.modifiers,
              (std::map<std::int32_t, std::int32_t>{{1, 1}, {2, 1}}));
    reset_range_table();
}

TEST_F(UnitScene, UseRecordsKeepTheRangeStepsAndOnAskTheUnitsPassiveDisplay) {
    const info::skillinf_t skill = stepped_skill();
    store.data.put_table(info::skill_table, {skill});
    const auto unit = enemy({2, 1});
    static const info::passiveinf_t step{.id = 0x24000101, .kind = 86, .params = {{{2, 0, 0, 0}}}};
    static const info::passiveinf_t aura{.id = 0x24000103, .kind = 95, .params = {{{7, 0, 0, 0}}}};
    static const info::passiveinf_t blank{.id = 0x24000104, .kind = 95};
    // Granted out of id order on purpose: passive_ids below is expected in rising order.
    for (const auto* record : {&aura, &step, &blank}) {
        grant(*unit, *record);
    }
    // The flags are the hold and the passive display, in that order; the last argument is the
    // skill whose range steps are recorded.
    const act::user_t shown(*unit, false, true, skill.id);
    EXPECT_EQ(shown.range_modifiers, (std::map<std::int32_t, std::int32_t>{{2, 1}}));
    EXPECT_TRUE(shown.keep_passives);
    EXPECT_THAT(shown.passive_ids, ElementsAre(0x24000101, 0x24000103, 0x24000104));
    // A record that names no aura shows none.
    ASSERT_EQ(shown.passive_entries.size(), 1u);
    EXPECT_EQ(shown.passive_entries[0].id, 7);
    EXPECT_EQ(shown.passive_entries[0].a, 0);
    EXPECT_EQ(shown.passive_entries[0].b, 0);

    const act::user_t plain(*unit, false, false, skill.id);
    EXPECT_EQ(plain.range_modifiers, shown.range_modifiers);
    EXPECT_TRUE(plain.passive_ids.empty());
    EXPECT_TRUE(plain.passive_entries.empty());
    // An id that the skill table lacks gives no range steps; making the record still succeeds.
    EXPECT_TRUE(act::user_t(*unit, false, false, 0x10000099).range_modifiers.empty());
}

TEST_F(UnitScene, UseRecordsCopyTheUnitAsItStoodWhenTheUseBegan) {
    const auto unit = enemy({2, 1});
    static const info::passiveinf_t silence{.id = 0x24000005, .kind = 40};
    static const info::conditioninf_t origin{.id = 0x24000005};
    unit->conditions_for_update().push_back({silence.kind, {silence.id, 1, &silence}, &origin, 1.0});
    unit->clear_caches();
    const act::user_t user(*unit, true, false, 0);
    // Moves the unit after the record was made. The old place in user.area below shows that the
    // record keeps a copy.
    unit->rect = {0, 0, 1, 1};
    EXPECT_EQ(user.id, unit->id());
    EXPECT_EQ(user.data_id, slime);
    EXPECT_EQ(user.shape, 0x100u);
    EXPECT_TRUE(user.held);
    EXPECT_EQ(user.area, (cell_rect_t{2, 1, 3, 2}));
    EXPECT_EQ(user.shown_area, user.area);
    EXPECT_EQ(user.direction, 3);
    EXPECT_TRUE(user.confused);
    EXPECT_EQ(user.battle, nullptr);
    EXPECT_TRUE(user.passive_ids.empty());
    // A subject made after the move sees the new place.
    const act::subject_t subject(*unit);
    EXPECT_EQ(subject.area, (cell_rect_t{0, 0, 1, 1}));
    // A new subject starts with grade 0 and facing -1, the values it has before a use decides
    // anything about it.
    EXPECT_EQ(subject.hit_grade, 0);
    EXPECT_EQ(subject.facing, -1);
}

} // namespace
} // namespace velmora::battle::logic
