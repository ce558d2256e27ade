// A ring of chalk dust lasts two of Mira's turns on the floor: after the first its name tells the one turn left, and
// after the second it blows away and the log says so. What a script lays has a body on its cell, hidden or shown.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A zone that lasts two turns.
constexpr std::int32_t fading_ring = 610;

class ProvingFadingRing : public cellars_fixture_t {
protected:
    ProvingFadingRing() : cellars_fixture_t("proving_fading_ring", ground_t::proving) {}

    [[nodiscard]] static std::shared_ptr<battle::unit::ltrap_t> ring() {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == fading_ring) {
                return std::dynamic_pointer_cast<battle::unit::ltrap_t>(entry.object);
            }
        }
        return nullptr;
    }
};

TEST_F(ProvingFadingRing, TheRingBlowsAwayAfterTwoTurns) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(fading_ring) + ", " + std::to_string(beside->x - 2) + ", " +
              std::to_string(beside->y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    const auto laid = ring();
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->rem, 2);
    // The ring lies in sight on its cell: it has a body there.
    const auto body = stage().stage().find_actor(laid->id());
    ASSERT_TRUE(body) << "the ring has a body on the stage";
    EXPECT_TRUE(body->body());
    EXPECT_TRUE(stands_on(*body, laid->position()));
    shot("the_ring_lies_beside_mira");

    command("Return");
    ASSERT_EQ(ring(), laid) << "one turn left";
    EXPECT_EQ(laid->rem, 1);
    std::u16string name;
    laid->log_name(name);
    EXPECT_EQ(name, u"Fading Ring(1)");
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("blows away")));

    command("Return");
    game->frames(30);
    EXPECT_FALSE(ring()) << "the ring is gone from the floor";
    EXPECT_FALSE(stage().stage().find_actor(laid->id())) << "and its body from the stage";
    EXPECT_THAT(log_text(), testing::HasSubstr("Fading Ring[] blows away.")) << log_text();
    shot("the_ring_has_blown_away");
}

// A loose slab that a script lays keeps to its kind and lies hidden, its body faded out, unless the script lays it
// shown, when its body is in sight like the ring's.
TEST_F(ProvingFadingRing, ASlabLaidByAScriptIsHiddenUnlessLaidShown) {
    constexpr std::int32_t loose_slab = 0x01000002;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const struct {
        std::int32_t charge;
        bool hidden;
        const char* shot_name;
    } cases[] = {{0, true, "a_hidden_slab"}, {1, false, "a_shown_slab"}};
    for (const auto& c : cases) {
        const auto beside = free_cell_beside(mira()->position());
        ASSERT_TRUE(beside);
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(beside->x - 2) + ", " +
                  std::to_string(beside->y - 2) + ", 0, 0, " + std::to_string(c.charge) + ", 0, 0) ~= 0)");
        game->frames(60);
        std::shared_ptr<battle::unit::ltrap_t> slab;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->position() == *beside) {
                slab = std::dynamic_pointer_cast<battle::unit::ltrap_t>(entry.object);
            }
        }
        ASSERT_TRUE(slab) << c.charge;
        EXPECT_EQ(slab->ext, c.hidden) << c.charge;
        const auto body = stage().stage().find_actor(slab->id());
        ASSERT_TRUE(body) << c.charge;
        EXPECT_TRUE(stands_on(*body, *beside));
        EXPECT_EQ(body->fade_factor() != nullptr, c.hidden) << "faded out while hidden: " << c.charge;
        shot(c.shot_name);
    }
}

} // namespace
} // namespace test
