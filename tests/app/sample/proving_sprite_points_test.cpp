// A sprite body's points: a sprite has no frames to carry a point, so its catalogue entry's point stands where the
// entry puts it over the body's feet, scaled with the body. The wisp, a sprite, lunges with Mira's spiral lunge on the
// proving ground, and its heal spiral rides on that point as the wisp goes out and comes back.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "effect/classes/heal.h"
#include "effect/effect.h"
#include "interface/actor/actor.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::int32_t spiral_lunge = 0x10000E40;
/// The wisp's point in its catalogue entry: this high over its feet at the scale of 1.
constexpr float point_height = 0.8f;

const efEffect::CHeal* heal_spiral() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (const auto* found = dynamic_cast<const efEffect::CHeal*>(CEffect::TableEntry(slot))) {
            return found;
        }
    }
    return nullptr;
}

class ProvingSpritePoints : public cellars_fixture_t {
protected:
    ProvingSpritePoints() : cellars_fixture_t("proving_sprite_points", ground_t::proving) {}
};

TEST_F(ProvingSpritePoints, TheWispsSpiralRidesOnItsSpritesPoint) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const std::shared_ptr<Interface::actor_t> actor = actor_of(*companion);
    ASSERT_TRUE(actor && actor->body());
    const puppet::implement_t& body = actor->body_implementation();
    ASSERT_EQ(body.kind(), 'S') << "the wisp is a sprite";
    const std::shared_ptr<const puppet::locater_t> point = body.make_locater(0);
    ASSERT_TRUE(point);
    // Over the middle of its feet, as high as its point stands at its drawn size (it is made at the scale of 1).
    const auto over_its_feet = [&] {
        const math::vec3_t feet = body.position + body.offset;
        const math::vec3_t at = point->position();
        return std::hypot(at.x - feet.x, at.z - feet.z) < 0.001f &&
               std::abs(at.y - feet.y - point_height * body.size * body.scale_x()) < 0.001f;
    };
    EXPECT_TRUE(over_its_feet());
    ASSERT_EQ(heal_spiral(), nullptr);

    // A rat for it to lunge at.
    const std::optional<math::point_t> cell = free_cell_beside(companion->position());
    ASSERT_TRUE(cell);
    ASSERT_TRUE(add_unit_at(rat, *cell));
    constexpr math::point_t by_dir[8]{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const math::point_t toward = *cell - companion->position();
    for (std::int32_t dir = 0; dir < 8; ++dir) {
        companion->dir = by_dir[dir] == toward ? dir : companion->dir;
    }
    ASSERT_TRUE(resolve_use(*companion, spiral_lunge));
    const math::vec3_t standing = *actor->draw_position();
    std::optional<math::vec3_t> offset;
    int frames_seen = 0;
    float farthest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        game->frames();
        EXPECT_TRUE(over_its_feet()) << "frame " << frame;
        const efEffect::CHeal* spiral = heal_spiral();
        if (!spiral) {
            continue;
        }
        const math::vec3_t at = *actor->draw_position();
        const float out = std::hypot(at.x - standing.x, at.z - standing.z);
        // Its first frame may come before its first ride; from the next on, it keeps its distance.
        if (++frames_seen == 2) {
            offset = spiral->Position() - point->position();
        } else if (offset) {
            EXPECT_LT(math::length(spiral->Position() - point->position() - *offset), 0.01f) << "frame " << frame;
            if (out > farthest && out > 0.5f) {
                shot("spiral_on_the_wisp");
            }
        }
        farthest = std::max(farthest, out);
    }
    EXPECT_GT(frames_seen, 2) << "the spiral wound";
    EXPECT_GT(farthest, 0.5f) << "the wisp lunged while it wound";
}

} // namespace
} // namespace test
