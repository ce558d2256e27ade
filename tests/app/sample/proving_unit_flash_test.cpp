// The flash of every unit when the DP that a turn's start gives reaches a deviltry skill, on the proving ground: each
// flash stands on the unit's body where it is drawn, in the middle of a great brood rat two cells wide and up with a
// soot moth as it bobs, not at the corner cell that the brood rat stands on or under the moth's feet.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/billboard.h"
#include "effect/vertex_mgr.h"
#include "interface/actor/actor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID plain_attack = 0x10000001;
constexpr std::int32_t great_brood_rat = 510;
constexpr std::int32_t soot_moth = 104;
/// The rings of a hit mark, in the hit group, at half the mark's opacity: the flash's effect is such a mark.
constexpr std::int32_t hit_group = 5;
constexpr std::uint32_t ring_colour = 0x78C83232;

class ProvingUnitFlash : public cellars_fixture_t {
protected:
    ProvingUnitFlash() : cellars_fixture_t("unit_flash", ground_t::proving) {}

    /// A unit of the race and size on bare ground two to five cells from Mira, clear of her swing; null when none fits.
    std::shared_ptr<battle::unit::unit_t> apart_from_mira(std::int32_t race, std::int32_t size) {
        const math::point_t at = mira()->position();
        for (std::int32_t dy = -5; dy <= 5; ++dy) {
            for (std::int32_t dx = -5; dx <= 5; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) < 2) {
                    continue;
                }
                bool free = true;
                for (std::int32_t y = 0; y < size && free; ++y) {
                    for (std::int32_t x = 0; x < size && free; ++x) {
                        free = bare_cell({at.x + dx + x, at.y + dy + y});
                    }
                }
                if (free) {
                    if (auto unit = add_unit_at(race, {at.x + dx, at.y + dy})) {
                        return unit;
                    }
                }
            }
        }
        return nullptr;
    }

    /// The rings of hit marks that came up while the frames ran.
    std::vector<math::vec3_t> rings_over(int frames) {
        std::vector<math::vec3_t> rings;
        std::vector<const CBillboard*> seen;
        for (int frame = 0; frame < frames; ++frame) {
            game->frames();
            const CVertexMgr* batcher = CVertexMgr::Find(hit_group);
            for (const CBillboard* ring : batcher ? batcher->Billboards() : std::vector<CBillboard*>{}) {
                if (ring != nullptr && ring->initial.color == ring_colour &&
                    std::ranges::find(seen, ring) == seen.end()) {
                    seen.push_back(ring);
                    rings.push_back(ring->initial.pos);
                }
            }
        }
        return rings;
    }

    /// The ring that came up straight over the point, seen from above.
    static std::optional<math::vec3_t> ring_over(const std::vector<math::vec3_t>& rings, const math::vec3_t& point) {
        for (const math::vec3_t& ring : rings) {
            if (std::hypot(ring.x - point.x, ring.z - point.z) < 0.01f) {
                return ring;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ProvingUnitFlash, EachUnitsFlashStandsWhereItsBodyIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto brood = apart_from_mira(great_brood_rat, 2);
    ASSERT_TRUE(brood) << "room for a great brood rat";
    const auto moth = apart_from_mira(soot_moth, 1);
    ASSERT_TRUE(moth) << "room for a soot moth";
    const auto brood_body = actor_of(*brood);
    const auto moth_body = actor_of(*moth);
    ASSERT_TRUE(brood_body && moth_body);

    // A fall gives the first DP; the turn that starts after a wait gives the second, which reaches the first deviltry
    // skill's 2 DP: the turn's start flashes every unit.
    ASSERT_TRUE(loaded_rat_below());
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    wait_for_turn();
    ASSERT_NEAR(battle::unit::player_deviltry(), 1.0f, 0.001f) << "one DP so far";
    game->key("Space");
    const float moth_ground = moth_body->position()->y;
    const std::vector<math::vec3_t> rings = rings_over(200);
    shot("flashed");
    ASSERT_THAT(log_text(), testing::HasSubstr("Ember Mark[] can be called on now."));

    const math::vec3_t brood_drawn = *brood_body->draw_position();
    const math::vec3_t brood_cell = *brood_body->position();
    ASSERT_GT(std::hypot(brood_drawn.x - brood_cell.x, brood_drawn.z - brood_cell.z), 1.0f)
        << "a body two cells wide is drawn over the middle of its four cells";
    EXPECT_TRUE(ring_over(rings, brood_drawn)) << "a flash in the middle of the brood rat";
    EXPECT_FALSE(ring_over(rings, brood_cell)) << "none on its corner cell";

    const std::optional<math::vec3_t> moth_ring = ring_over(rings, *moth_body->draw_position());
    ASSERT_TRUE(moth_ring) << "a flash over the moth";
    EXPECT_GE(moth_ring->y - moth_ground, 0.1f - 0.001f) << "up with its floating body, which bobs 0.1 to 2.1 up";
}

} // namespace
} // namespace test
