// The proving ground's skills of the kinds that push, call, merge, take, burn, forget and end the floor, each used on
// the running floor by Mira: every row checks one thing that its kind's rule does on the live scene, so a kind whose
// wiring or table row is broken fails its row.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/cells.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Pushes the foe ahead two cells straight away from Mira.
constexpr std::int32_t knockback = 0x10000400;
constexpr std::int32_t knockback_length = 2;

class ProvingSkillKindsMoving : public cellars_fixture_t {
protected:
    ProvingSkillKindsMoving() : cellars_fixture_t("proving_skill_kinds_moving", ground_t::proving) {}

    void SetUp() override {
        cellars_fixture_t::SetUp();
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        std::vector<gameid::UNIT_ID> others;
        for (const auto& [id, object] : scene().units()) {
            if (object.get() != mira().get()) {
                others.push_back(id);
            }
        }
        for (const gameid::UNIT_ID id : others) {
            scene().remove_unit(id);
        }
    }

    [[nodiscard]] static math::point_t step(math::point_t from, std::int32_t dir, std::int32_t times = 1) {
        const math::point_t offset = battle::logic::direction_step(dir);
        return {from.x + offset.x * times, from.y + offset.y * times};
    }

    [[nodiscard]] static bool wall(math::point_t cell) {
        return battle::kind_view(scene()).grid().at(cell).kind == battle::logic::floor_cell_view_t::solid_kind;
    }

    /// A cell where the placement rule lets a rat stand.
    [[nodiscard]] static bool open(math::point_t cell) {
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    }

    /// The open cells in a row from Mira along the facing, from the second cell on, up to `most`.
    [[nodiscard]] static std::int32_t open_run(std::int32_t dir, std::int32_t most) {
        const math::point_t at = mira()->position();
        if (!open(step(at, dir))) {
            return -1;
        }
        std::int32_t run = 0;
        while (run < most && open(step(at, dir, run + 2))) {
            ++run;
        }
        return run;
    }

    /// A straight facing of Mira's whose row beyond the cell ahead holds `least` to `most` open cells and then, when
    /// `walled`, a wall.
    [[nodiscard]] static std::optional<std::int32_t> facing_with(std::int32_t least, std::int32_t most, bool walled) {
        for (const std::int32_t dir : {0, 2, 4, 6}) {
            const std::int32_t run = open_run(dir, most + 1);
            if (run >= least && run <= most && (!walled || wall(step(mira()->position(), dir, run + 2)))) {
                return dir;
            }
        }
        return std::nullopt;
    }

    /// Mira uses the skill as her own turn does, and the stage plays it out.
    void use(std::int32_t skill) {
        ASSERT_TRUE(info::skillinf_lookup(skill) != nullptr) << std::hex << skill;
        (void)resolve_use(*mira(), skill, true);
        game->frames(120);
    }

    /// Whether the stage shows the unit's body on the cell: nearer its grid point than half a cell.
    [[nodiscard]] static bool shown_on(const battle::unit::unit_t& unit, math::point_t cell) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor) {
            return false;
        }
        const auto world = [](math::point_t at) {
            return grid_point_to_world({static_cast<float>(at.x), static_cast<float>(at.y)});
        };
        const math::vec3_t centre = world(cell);
        const math::vec3_t next = world({cell.x + 1, cell.y});
        const float half = 0.5f * std::hypot(next.x - centre.x, next.z - centre.z);
        const math::vec3_t at = *actor->position();
        return std::hypot(at.x - centre.x, at.z - centre.z) < half;
    }

    /// The hit points that the unit's footer on the stage shows.
    [[nodiscard]] static std::int32_t footer_hp(const battle::unit::unit_t& unit) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor || !actor->footer() || !actor->footer()->hp_drawer()) {
            return -1;
        }
        return actor->footer()->hp_drawer()->tracker.target();
    }

    /// The percentage of its most hit points that a footer shows for the unit.
    [[nodiscard]] static std::int32_t percent(const battle::unit::unit_t& unit) {
        return unit.hp() < 1 ? 0 : static_cast<std::int32_t>(std::min(unit.hp(), unit.max_hp()) * 100 / unit.max_hp());
    }

    /// One percent of the unit's most hit points, as the proving ground's table gives the collision share, never
    /// below one.
    [[nodiscard]] static double collision(const battle::unit::unit_t& unit) {
        return std::max(1.0, std::nearbyint(0.01 * unit.max_hp()));
    }
};

// Knockback shoves the foe ahead away from Mira: two cells on open floor, unhurt; up to a wall, which hurts it; and a
// rat behind it takes the push on up to the wall, so the foe is hurt once and the rat twice, by the foe and the wall.
// The stage shows where each unit went and what each collision cost it, and a unit that a collision fells leaves.
TEST_F(ProvingSkillKindsMoving, KnockbackPushesTheFoeAheadAndHurtsItAtEachCollision) {
    {
        SCOPED_TRACE("open floor");
        const auto dir = facing_with(knockback_length, 99, false);
        ASSERT_TRUE(dir) << "a straight row of open cells from Mira";
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        ASSERT_TRUE(foe);
        const double hp = foe->hp();
        use(knockback);
        EXPECT_EQ(foe->position(), step(at, *dir, 1 + knockback_length));
        EXPECT_TRUE(shown_on(*foe, foe->position())) << "the stage carries it there";
        EXPECT_DOUBLE_EQ(foe->hp(), hp);
        EXPECT_THAT(log_text(), testing::HasSubstr("is knocked back"));
        shot("knocked_back_on_open_floor");
        scene().remove_unit(foe->id());
    }
    {
        SCOPED_TRACE("against a wall");
        const auto dir = facing_with(0, knockback_length - 1, true);
        ASSERT_TRUE(dir) << "a short row from Mira that ends at a wall";
        const std::int32_t run = open_run(*dir, knockback_length);
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        ASSERT_TRUE(foe);
        const double hp = foe->hp();
        use(knockback);
        EXPECT_EQ(foe->position(), step(at, *dir, 1 + run)) << "it stops at the wall";
        EXPECT_TRUE(shown_on(*foe, foe->position()));
        EXPECT_DOUBLE_EQ(foe->hp(), hp - collision(*foe));
        EXPECT_EQ(footer_hp(*foe), percent(*foe)) << "its gauge shows the collision";
        EXPECT_THAT(log_text(), testing::HasSubstr("slams into the wall"));
        shot("knocked_into_a_wall");
        scene().remove_unit(foe->id());
    }
    {
        SCOPED_TRACE("a row of two against a wall");
        const auto dir = facing_with(knockback_length, knockback_length, true);
        ASSERT_TRUE(dir) << "a row from Mira with two open cells behind the cell ahead, then a wall";
        mira()->dir = *dir;
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(rat, step(at, *dir));
        const auto behind = add_unit_at(rat, step(at, *dir, 2));
        ASSERT_TRUE(foe && behind);
        // The foe falls to its one collision; the rat behind it takes two, the foe's and the wall's.
        (void)foe->set_hp(collision(*foe), false);
        const gameid::UNIT_ID foe_id = foe->id();
        const double behind_hp = behind->hp();
        use(knockback);
        // The foe's two steps pass on to the rat behind it, which goes one and meets the wall; the foe follows it one.
        EXPECT_EQ(behind->position(), step(at, *dir, 3));
        EXPECT_TRUE(shown_on(*behind, behind->position())) << "the stage carries the rat behind along";
        EXPECT_DOUBLE_EQ(behind->hp(), behind_hp - 2 * collision(*behind));
        EXPECT_EQ(footer_hp(*behind), percent(*behind));
        EXPECT_EQ(foe->position(), step(at, *dir, 2));
        EXPECT_LT(foe->hp(), 1.0);
        EXPECT_FALSE(scene().units().contains(foe_id)) << "the fallen foe leaves the floor";
        EXPECT_THAT(log_text(), testing::HasSubstr("is shoved along"));
        shot("a_row_knocked_into_a_wall");
    }
}

} // namespace
} // namespace test
