// A large foe's change on the proving ground's first floor: Mira's pinch hurts a foe whose passive changes it into
// others. The change of a foe two cells wide, or into one, shakes the view; the same change of foes of one cell does
// not.

#include "app/sample/cellars_fixture.h"
#include "battle/ai/area_units.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/world/has_3d.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// Mira's pinch: 3 damage, whatever the foe's defence.
constexpr gameid::SKILL_ID pinch = 0x10000B44;
/// Below half its hit points the brood rat scatters into two cellar rats; the great brood rat, two cells wide, too.
constexpr std::int32_t brood_rat = 260, great_brood_rat = 510;
/// At each of Mira's blows the lamp crate spills two cellar rats, and the lamp chest the lamp hulk, two cells wide.
constexpr std::int32_t lamp_crate = 258, lamp_chest = 511, lamp_hulk = 512;
constexpr std::int32_t cellar_rat = 101;
/// The shake of a change at two cells.
constexpr float large_shake = 0.5f;

constexpr std::array<math::point_t, 4> steps{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

class ProvingLargeChanges : public cellars_fixture_t {
protected:
    ProvingLargeChanges() : cellars_fixture_t("proving_large_changes", ground_t::proving) {}

    /// Open ground with no unit and no floor object on it.
    static bool is_free(math::point_t cell) {
        const auto floor = battle::unit_scene_of(scene());
        if (!floor->floor().is_open({cell.x, cell.y})) {
            return false;
        }
        for (const auto& [id, unit] : scene().units()) {
            if (unit->area().contains(cell)) {
                return false;
            }
        }
        return std::ranges::none_of(scene().floor_objects(), [&](const auto& entry) {
            return entry.object && entry.object->area().contains(cell);
        });
    }

    /// A foe of the race and size on free ground straight beside Mira, Mira turned to it; null when none fits.
    std::shared_ptr<battle::unit::unit_t> foe_beside_mira(std::int32_t race, std::int32_t size) {
        const math::point_t at = mira()->position();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const math::point_t step = steps[i];
            const math::point_t corner{step.x < 0 ? at.x - size : at.x + step.x,
                                       step.y < 0 ? at.y - size : at.y + step.y};
            bool free = true;
            for (std::int32_t y = 0; y < size && free; ++y) {
                for (std::int32_t x = 0; x < size && free; ++x) {
                    free = is_free({corner.x + x, corner.y + y});
                }
            }
            if (free) {
                if (auto foe = add_unit_at(race, corner)) {
                    mira()->dir = static_cast<std::int32_t>(2 * i);
                    return foe;
                }
            }
        }
        return nullptr;
    }

    static std::size_t count_race(std::int32_t race) {
        return static_cast<std::size_t>(std::ranges::count_if(scene().units(), [race](const auto& entry) {
            const auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(entry.second);
            return unit && unit->record() && unit->record()->id == race;
        }));
    }
};

// Each foe is brought down from 7 of its 9 hit points to 4 by the pinch, and the strongest shake of the view is kept
// while the use plays.
TEST_F(ProvingLargeChanges, AChangeAtTwoCellsShakesTheView) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const struct {
        std::int32_t race;
        std::int32_t size;
        std::int32_t made_race;
        std::size_t made;
        float shake;
        const char* what;
    } cases[] = {
        {brood_rat, 1, cellar_rat, 2, 0.0f, "a brood rat scatters"},
        {great_brood_rat, 2, cellar_rat, 2, large_shake, "a great brood rat scatters"},
        {lamp_crate, 1, cellar_rat, 2, 0.0f, "a crate spills rats"},
        {lamp_chest, 1, lamp_hulk, 1, large_shake, "a chest spills the hulk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        game->frames(30);
        const auto foe = foe_beside_mira(c.race, c.size);
        ASSERT_TRUE(foe);
        ASSERT_EQ(foe->max_hp(), 9.0);
        foe->set_hp(7, false);
        const gameid::UNIT_ID id = foe->id();

        ASSERT_TRUE(resolve_use(*mira(), pinch));
        float strongest = 0;
        for (int frame = 0; frame < 150; ++frame) {
            game->frames();
            strongest = std::max(strongest, scene().scene().shake_strength);
        }
        EXPECT_FALSE(scene().units().contains(id)) << "the hurt foe leaves the floor\n" << log_text();
        EXPECT_EQ(count_race(c.made_race), c.made) << log_text();
        EXPECT_NEAR(strongest, c.shake, 0.05f);
        shot("changed_" + std::to_string(c.race));
    }
}

} // namespace
} // namespace test
