// The ring that Mira's plain blow leaves on the foe it strikes. On the proving ground its row sizes it to the foe, so
// the ring on a broad rat, two cells wide, is larger than a rat's; a game folder whose row gives it no size (the
// proving ground with that row changed, laid loose over it) leaves the same plain ring on both.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/billboard.h"
#include "effect/vertex_mgr.h"
#include "interface/actor/actor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// The rings of the blow's mark, in the hit group, at half the mark's opacity.
constexpr std::int32_t hit_group = 5;
constexpr std::uint32_t ring_colour = 0x78C83232;
/// The largest ring of a mark of the plain size, grown to its full size.
constexpr float plain_ring = 2.8f;
/// How far from a foe's body, which stands over the middle of its cells, the ring of a blow on its first cell lies.
constexpr float near_the_foe = 4.0f;
/// A rat two cells wide, whose body is twice a rat's width.
constexpr std::int32_t broad_rat = 751;

struct ground_row_t {
    std::string_view name;
    bool sized; ///< Whether the mark's row sizes it to the foe.
};

constexpr ground_row_t rows[] = {{"sized", true}, {"plain", false}};

/// The proving ground's presentation table with the blow's mark giving no size, laid loose over the game folder.
void mark_without_size() {
    lay_proving_table("btSingly", [](std::string& text) {
        const std::string row = R"({"id": 1, "effect_number": 12, "height_factor": 0.5, "scale_factor": 0.8})";
        const std::size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos) << "the proving ground's mark row";
        text.replace(at, row.size(), R"({"id": 1, "effect_number": 12, "height_factor": 0.5})");
    });
}

class ProvingUnscaledMarks : public cellars_fixture_t, public testing::WithParamInterface<ground_row_t> {
protected:
    ProvingUnscaledMarks() : cellars_fixture_t("unscaled_marks", ground_t::proving) {}

    /// Mira strikes the foe of the race that stands below her; the largest ring that her blow leaves on it.
    float ring_on(std::int32_t race) {
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        clear_cell({below.x + 1, below.y});
        const auto foe = add_unit_at(race, below);
        if (!foe) {
            ADD_FAILURE() << "no foe of race " << race << " came up\n" << log.take();
            return 0;
        }
        const std::shared_ptr<Interface::actor_t> actor = actor_of(*foe);
        const math::vec3_t at = actor && actor->draw_position() ? *actor->draw_position() : math::vec3_t{};
        mira()->dir = 4;
        game->key("Return");
        float largest = 0;
        for (int frame = 0; frame < 90; ++frame) {
            game->frames();
            const CVertexMgr* batcher = CVertexMgr::Find(hit_group);
            for (const CBillboard* billboard : batcher ? batcher->Billboards() : std::vector<CBillboard*>{}) {
                if (billboard == nullptr) {
                    continue;
                }
                const ParticleParam& ring = billboard->initial;
                if (ring.color == ring_colour && std::hypot(ring.pos.x - at.x, ring.pos.z - at.z) < near_the_foe) {
                    if (billboard->current.size.x > largest) {
                        largest = billboard->current.size.x;
                        shot(std::string(GetParam().name) + "_" + std::to_string(race));
                    }
                }
            }
        }
        wait_for_turn();
        return largest;
    }
};

TEST_P(ProvingUnscaledMarks, ABlowsRingFollowsTheFoesSizeOnlyWhenItsRowSizesIt) {
    if (!GetParam().sized) {
        ASSERT_NO_FATAL_FAILURE(mark_without_size());
    }
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const float on_rat = ring_on(rat);
    const float on_broad = ring_on(broad_rat);
    ASSERT_GT(on_rat, 0) << "a ring on the rat";
    ASSERT_GT(on_broad, 0) << "a ring on the broad rat";
    if (GetParam().sized) {
        EXPECT_GT(on_broad, on_rat * 1.1f) << "the broad rat's ring is the larger";
    } else {
        EXPECT_FLOAT_EQ(on_broad, on_rat) << "the same ring on both";
        EXPECT_LE(on_rat, plain_ring) << "of the plain size";
        EXPECT_GT(on_rat, 0.9f * plain_ring) << "of the plain size";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ProvingUnscaledMarks, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<ground_row_t>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
