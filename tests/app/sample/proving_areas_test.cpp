// The proving ground's first floor, made by the script functions from its tables: the areas that read the floor
// objects and what Mira wears hold their cells, the areas that leave out their user's own cells keep her out of
// them, a unit that clings to its carrier is struck with it, an item finds its place by the battle's placement rule,
// and a use of a line that changes nothing still strikes.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/ai/area_units.h"
#include "battle/kinds/kind_floor.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/factory.h"
#include "battle/resolve/resolve.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/records/dungeon_record.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The proving ground's skills: the area round the stairs by the skill's own records of the passive table, a line
/// of kind 24 alone on the cell ahead, and a blow over the whole open floor that the skill's own records of the passive
/// table narrow to the cells that hold a loose slab.
constexpr gameid::SKILL_ID stair_beacon = 0x10000302, mark = 0x10000303, slab_sweep = 0x10000309;
constexpr std::int32_t stairs = 0x01000001, loose_slab = 0x01000002;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
constexpr std::int32_t fox_bell = 0x05000001;
/// Lines of kind 24 that strike anyone, one unit a hit: over the whole open floor but the user's own cells, and over
/// the block of nine around the user through a range entry that refers to that block without its user's footprint.
constexpr gameid::SKILL_ID open_call = 0x10000958, ring_call = 0x10000959;
/// Mira's warp to the floor's way out.
constexpr gameid::SKILL_ID way_out_warp = 0x10000314;

class ProvingAreas : public cellars_fixture_t {
protected:
    ProvingAreas() : cellars_fixture_t("proving_areas", ground_t::proving) {}

    /// The skill's area round Mira, as the area rules lay it out on the running scene.
    static battle::logic::area_result_t area_of(gameid::SKILL_ID skill) {
        const auto floor = battle::unit_scene_of(scene());
        if (!floor) {
            return {};
        }
        for (const battle::logic::body_t& body : floor->units()) {
            if (body.id == mira()->id()) {
                return battle::ai::collect_area_units(*floor, *info::skill_table.find(skill), body, mira()->dir);
            }
        }
        return {};
    }

    /// The ids of the units that the use strikes, in the order it strikes them.
    static std::vector<gameid::UNIT_ID> struck_by(const battle::act::action_t& use) {
        std::vector<gameid::UNIT_ID> struck;
        for (const auto& subject : use.subjects) {
            struck.push_back(subject.id);
        }
        return struck;
    }

    [[nodiscard]] static math::point_t stairs_cell() {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == stairs) {
                return entry.object->position();
            }
        }
        return {-1, -1};
    }
};

TEST_F(ProvingAreas, EveryEffectKindOfTheFactoryIsBuiltInTheRunningGame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (std::int32_t kind = battle::logic::first_effect_kind; kind <= battle::logic::last_effect_kind; ++kind) {
        if (battle::logic::effect_kind_row(kind)) {
            EXPECT_TRUE(battle::logic::effect_kind_built(kind)) << "kind " << kind;
        }
    }
}

// The object-centre area of a skill that names the stairs in its own records of the passive table is the stairs'
// cell. The formation area is shown with the gathering that remembers the formation, among the companions' tests.
TEST_F(ProvingAreas, TheObjectCentreAreaHoldsTheStairsCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t at = stairs_cell();
    ASSERT_GE(at.x, 0) << "the floor has its stairs";
    const battle::logic::area_result_t centre = area_of(stair_beacon);
    EXPECT_EQ(centre.cells, (battle::logic::cell_list_t{{at.x, at.y}}));
    EXPECT_TRUE(centre.undirected);
}

// Mira's blow over the whole open floor, narrowed by its own records of the passive table, keeps just the cells that
// hold a loose slab, the floor's own and the two laid here: the rat on a slab is struck, the rat on bare ground beside
// it is not, nor is any other cell kept.
TEST_F(ProvingAreas, TheSlabSweepKeepsOnlyTheCellsThatHoldASlab) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto lay_slab = [&](math::point_t cell) {
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(cell.x - 2) + ", " +
                  std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        game->frames(30);
    };
    const std::optional<math::point_t> under_rat = cell_apart_from_mira();
    ASSERT_TRUE(under_rat) << "a bare cell apart from Mira";
    lay_slab(*under_rat);
    const std::optional<math::point_t> beside = bare_cell_beside(*under_rat);
    ASSERT_TRUE(beside) << "bare ground beside the slab";
    const auto on_slab = add_unit_at(rat, *under_rat);
    const auto on_ground = add_unit_at(rat, *beside);
    ASSERT_TRUE(on_slab && on_ground);
    const stratum::stratum_t& floor = *scene().floor();
    std::optional<math::point_t> lone;
    for (std::int32_t y = floor.height() - 1; y >= 0 && !lone; --y) {
        for (std::int32_t x = floor.width() - 1; x >= 0 && !lone; --x) {
            if (bare_cell({x, y})) {
                lone = math::point_t{x, y};
            }
        }
    }
    ASSERT_TRUE(lone) << "a bare cell for a second slab";
    lay_slab(*lone);

    std::vector<math::point_t> slabs;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object && entry.object->record() && entry.object->record()->id == loose_slab) {
            slabs.push_back(entry.object->position());
        }
    }
    ASSERT_THAT(slabs, testing::IsSupersetOf({*under_rat, *lone}));
    const double ground_hp = on_ground->hp();
    const auto use = resolve_use(*mira(), slab_sweep);
    ASSERT_TRUE(use);
    std::vector<math::point_t> kept;
    for (const std::int32_t number : use->use.focus_cells) {
        kept.push_back({number % floor.width(), number / floor.width()});
    }
    EXPECT_THAT(kept, testing::UnorderedElementsAreArray(slabs));
    EXPECT_THAT(kept, testing::Not(testing::Contains(*beside)));
    EXPECT_THAT(kept, testing::Not(testing::Contains(mira()->position())));
    EXPECT_THAT(struck_by(*use), testing::ElementsAre(on_slab->id()));
    game->frames(120);
    EXPECT_DOUBLE_EQ(on_ground->hp(), ground_hp) << "the rat beside the slab is untouched";
}

// Mira's attack lays the column below her over its hit once she puts on the fox bell: her own passive asks for that
// accessory.
TEST_F(ProvingAreas, MirasAttackCoversTheColumnBelowWhileSheWearsTheFoxBell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->record()->id, 10);
    mira()->dir = 4;
    const math::point_t at = mira()->position();
    const auto hit_cells = [] {
        battle::logic::cell_list_t cells;
        for (const battle::logic::area_hit_t& hit : area_of(plain_attack).hits) {
            cells.insert(cells.end(), hit.cells.begin(), hit.cells.end());
        }
        return cells;
    };
    EXPECT_THAT(hit_cells(), testing::Not(testing::Contains(math::point_t{at.x, at.y + 3})));

    ASSERT_NO_FATAL_FAILURE(put_on(fox_bell));
    EXPECT_THAT(hit_cells(), testing::IsSupersetOf({math::point_t{at.x, at.y + 1}, math::point_t{at.x, at.y + 2},
                                                    math::point_t{at.x, at.y + 3}}));
}

// A line over the open floor but its user's cells, and one over the block round her whose range entry leaves out
// her footprint, each with one hit a unit and for anyone: Mira's own cell is no part of either, so the nearest hit
// is the rat's beside her, not her own.
TEST_F(ProvingAreas, AreasWithoutTheUsersCellsLeaveHerOut) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t here = mira()->position();
    const std::optional<math::point_t> beside = bare_cell_beside(here);
    ASSERT_TRUE(beside) << "bare ground beside Mira";
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    for (const gameid::SKILL_ID call : {open_call, ring_call}) {
        SCOPED_TRACE(testing::Message() << std::hex << call);
        const battle::logic::area_result_t area = area_of(call);
        EXPECT_THAT(area.cells, testing::Not(testing::Contains(here)));
        EXPECT_THAT(area.cells, testing::Contains(*beside));
        const auto use = resolve_use(*mira(), call, false);
        ASSERT_TRUE(use);
        EXPECT_THAT(struck_by(*use), testing::ElementsAre(foe->id()));
    }
    EXPECT_EQ(area_of(ring_call).cells.size(), 8u) << "the eight cells round her";
}

// A rat clings to Mira, and her warp to the way out carries it along onto her own cell. A second rat's line over the
// open floor then strikes the two together, as the one hit of the carrier, not one of them alone.
TEST_F(ProvingAreas, AClingerCarriedOntoItsCarriersCellIsStruckWithIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const auto clinger = cling_to_mira(rat);
    ASSERT_TRUE(clinger);
    ASSERT_TRUE(mira()->holding() && mira()->holding()->held.lock() == clinger) << log_text();
    const math::point_t before = mira()->position();
    ASSERT_TRUE(resolve_use(*mira(), way_out_warp));
    game->frames(120);
    ASSERT_NE(mira()->position(), before) << "Mira warped\n" << log_text();
    ASSERT_TRUE(mira()->holding() && mira()->holding()->held.lock() == clinger) << "she still carries the rat";
    ASSERT_EQ(clinger->position(), mira()->position()) << "the rat rides on her cell";

    const std::optional<math::point_t> beside = bare_cell_beside(mira()->position());
    ASSERT_TRUE(beside) << "bare ground beside Mira";
    const auto caller = add_unit_at(rat, *beside);
    ASSERT_TRUE(caller);
    const auto use = resolve_use(*caller, open_call, false);
    ASSERT_TRUE(use);
    EXPECT_THAT(struck_by(*use), testing::UnorderedElementsAre(mira()->id(), clinger->id()));
}

// An item may lie under a unit that stands, never on another floor object; a unit keeps off the others.
TEST_F(ProvingAreas, TheEffectKindsPlaceThingsWhereThePlacementRuleAllows) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t at = stairs_cell();
    ASSERT_GE(at.x, 0);
    battle::logic::kind_floor_t& floor = battle::kind_view(scene());
    const info::unitinf_t& loaf = *info::find_unitinf(bread);
    const auto kind = static_cast<std::int32_t>(loaf.kind);
    const math::point_t here = mira()->position();
    EXPECT_TRUE(floor.can_place_at(loaf, 1, kind, {here.x, here.y})) << "under Mira";
    EXPECT_FALSE(floor.can_place_at(loaf, 1, kind, {at.x, at.y})) << "on the stairs";
    const info::unitinf_t& rat_record = *info::find_unitinf(rat);
    EXPECT_FALSE(floor.can_place_at(rat_record, 1, 1, {here.x, here.y})) << "a rat on Mira";
}

// A rat's use whose only line is of kind 24 strikes Mira, whom it faces, and changes nothing in her. The rat's use is
// the line alone: resolution adds no capture of its own for an enemy, as it does for Mira.
TEST_F(ProvingAreas, AUseOfKind24AloneStrikesItsTarget) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto biter = rat_ahead(1);
    ASSERT_TRUE(biter);
    biter->dir = 0;
    const double hp = mira()->hp();
    const auto order = resolve_use(*biter, mark, false);
    ASSERT_TRUE(order);
    ASSERT_EQ(order->subjects.size(), 1u);
    EXPECT_EQ(order->subjects.front().id, mira()->id());
    EXPECT_EQ(order->subjects.front().hit_grade, 2);
    EXPECT_DOUBLE_EQ(mira()->hp(), hp);
}

} // namespace
} // namespace test
