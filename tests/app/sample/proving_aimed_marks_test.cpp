// Where the ring that Mira's plain blow leaves on a foe stands. On the proving ground the mark's row raises it to half
// the foe's height, over the foe. A game folder whose row gives it no height (the proving ground with that row
// changed, laid loose over it) lets it spring up beside the foe instead: a little way out from the foe, on a side that
// faces Mira within a right angle and a little more, and a little above the ground, wherever she strikes from.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/billboard.h"
#include "effect/vertex_mgr.h"
#include "interface/actor/actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// The rings of the blow's mark, in the hit group, at half the mark's opacity.
constexpr std::int32_t hit_group = 5;
constexpr std::uint32_t ring_colour = 0x78C83232;
/// How far from the foe's body a ring of its blow can lie.
constexpr float near_the_foe = 4.0f;
/// How far out from the foe a mark without a height springs up, and between what heights over the ground.
constexpr float aimed_distance = 1.75f;
constexpr float lowest_rise = 1.0f;
constexpr float highest_rise = 6.0f;
/// The widest turn of such a mark from the side that faces the striker: 95 degrees.
constexpr float widest_turn = 95.0f * std::numbers::pi_v<float> / 180.0f;

struct ground_row_t {
    std::string_view name;
    bool raised; ///< Whether the mark's row raises it by the foe's height.
};

constexpr ground_row_t rows[] = {{"raised", true}, {"aimed", false}};

/// The proving ground's presentation table with the blow's mark giving no height, laid loose over the game folder.
void mark_without_height() {
    lay_proving_table("btSingly", [](std::string& text) {
        const std::string row = R"({"id": 1, "effect_number": 12, "height_factor": 0.5, "scale_factor": 0.8})";
        const std::size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos) << "the proving ground's mark row";
        text.replace(at, row.size(), R"({"id": 1, "effect_number": 12, "scale_factor": 0.8})");
    });
}

/// Where a ring stood, from the foe's body, and where Mira's body stood, from the foe's.
struct ring_place_t {
    math::vec3_t ring;
    math::vec3_t mira;
};

class ProvingAimedMarks : public cellars_fixture_t, public testing::WithParamInterface<ground_row_t> {
protected:
    ProvingAimedMarks() : cellars_fixture_t("aimed_marks", ground_t::proving) {}

    /// Mira strikes a rat that stands on the cell beside her; where the first ring of her blow's mark stood.
    std::optional<ring_place_t> ring_on_rat_at(math::point_t cell) {
        clear_enemies();
        clear_cell(cell);
        const auto foe = add_unit_at(rat, cell);
        if (!foe) {
            ADD_FAILURE() << "no rat came up on " << cell.x << "," << cell.y << "\n" << log.take();
            return std::nullopt;
        }
        const std::shared_ptr<Interface::actor_t> actor = actor_of(*foe);
        const std::shared_ptr<Interface::actor_t> mira_actor = actor_of(*mira());
        if (!actor || !actor->draw_position() || !mira_actor || !mira_actor->draw_position()) {
            ADD_FAILURE() << "no bodies of the rat and of Mira";
            return std::nullopt;
        }
        const math::vec3_t at = *actor->draw_position();
        const math::vec3_t mira_at = *mira_actor->draw_position();
        mira()->dir = facing_toward(cell);
        game->key("Return");
        std::optional<ring_place_t> found;
        for (int frame = 0; frame < 90 && !found; ++frame) {
            game->frames();
            const CVertexMgr* batcher = CVertexMgr::Find(hit_group);
            for (const CBillboard* billboard : batcher ? batcher->Billboards() : std::vector<CBillboard*>{}) {
                if (billboard == nullptr) {
                    continue;
                }
                const ParticleParam& ring = billboard->initial;
                if (ring.color == ring_colour && std::hypot(ring.pos.x - at.x, ring.pos.z - at.z) < near_the_foe) {
                    found = ring_place_t{ring.pos - at, mira_at - at};
                    shot(std::string(GetParam().name) + "_" + std::to_string(facing_toward(cell)));
                    break;
                }
            }
        }
        wait_for_turn();
        return found;
    }
};

TEST_P(ProvingAimedMarks, ABlowsMarkWithoutAHeightSpringsUpBesideTheFoeOnTheStrikersSide) {
    if (!GetParam().raised) {
        ASSERT_NO_FATAL_FAILURE(mark_without_height());
    }
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    // Two sides of Mira, the one below her and one other, so that no one fixed side of the foe holds for both.
    const math::point_t below = south_of_mira();
    clear_cell(below);
    ASSERT_TRUE(add_unit_at(rat, below)) << log.take();
    const std::optional<math::point_t> other = free_cell_beside(mira()->position());
    ASSERT_TRUE(other) << "a second cell beside Mira";
    const math::point_t cells[] = {below, *other};
    for (const math::point_t cell : cells) {
        SCOPED_TRACE("the rat on " + std::to_string(cell.x) + "," + std::to_string(cell.y));
        ASSERT_GE(facing_toward(cell), 0);
        const std::optional<ring_place_t> place = ring_on_rat_at(cell);
        ASSERT_TRUE(place) << "a ring on the rat";
        const float out = std::hypot(place->ring.x, place->ring.z);
        if (GetParam().raised) {
            EXPECT_LT(out, 0.01f) << "the raised ring stands over the rat";
            EXPECT_GT(place->ring.y, 0) << "above its feet";
            continue;
        }
        EXPECT_NEAR(out, aimed_distance, 0.01f) << "the aimed ring stands a little way out from the rat";
        EXPECT_GE(place->ring.y, lowest_rise) << "above the ground";
        EXPECT_LE(place->ring.y, highest_rise) << "but not far above it";
        const float toward_mira = std::atan2(place->mira.x, place->mira.z);
        const float toward_ring = std::atan2(place->ring.x, place->ring.z);
        const float turn = std::remainder(toward_ring - toward_mira, 2 * std::numbers::pi_v<float>);
        EXPECT_LE(std::abs(turn), widest_turn + 0.01f) << "on the side that faces Mira";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ProvingAimedMarks, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<ground_row_t>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
