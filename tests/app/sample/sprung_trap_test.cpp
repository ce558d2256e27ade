// A loose slab in the lighthouse cellars: Mira steps on it, and the floor stays still for a moment while the slab's
// effect shows, before the next command is taken; sprung, the slab shows its name, and Mira's HP gauge stands clear
// below it, as do the gauge and the hit points of a rat that comes onto it after her. FOLGRIN_SHOTS keeps a picture of
// the held floor, of Mira on the slab and of the rat on it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "foundation/system/registry.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "platform/os/clock.h"
#include "settings/screen.h"
#include "ui/widget/font_text.h"
#include "ui/widget/image_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t loose_slab = 0x01000002;
/// The hold of a sprung trap, in seconds, and in the drive's frames of 1/60 s.
constexpr double sprung_hold = 0.625;
constexpr double frame_seconds = 1.0 / 60.0;

class SprungTrap : public cellars_fixture_t {
protected:
    SprungTrap() : cellars_fixture_t("sprung_trap") {}
};

TEST_F(SprungTrap, HoldsTheFloorForFiveEighthsOfASecondFromItsEffect) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(below.x - 2) + ", " +
              std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    wait_for_turn();
    ASSERT_TRUE(turn_ready());

    // Frame by frame from the step on: each time the hold moves on, when, and to what.
    const std::shared_ptr<battle::main_t> run = battle::current_battle()->run();
    ASSERT_TRUE(run);
    struct moved_t {
        int frame;
        double now;
        double until;
    };
    std::vector<moved_t> moves;
    int held_frames = 0;
    int ready_at = -1;
    double last = run->hold_until();
    game->hold("Down");
    for (int frame = 0; frame < 600 && ready_at < 0; ++frame) {
        game->frames();
        if (frame == 10) {
            game->release("Down");
        }
        if (run->hold_until() != last) {
            last = run->hold_until();
            moves.push_back({frame, os::clock_seconds(), last});
        }
        // Caught up, with nothing running on the stage, yet not ready: only the hold keeps it.
        const bool held = !moves.empty() && battle::current_battle()->turn().caught_up() && !run->is_busy() &&
                          !run->ready_for_next_step();
        if (held && held_frames++ == 0) {
            shot("held");
        }
        if (!moves.empty() && run->ready_for_next_step() && run->player_turn) {
            ready_at = frame;
        }
    }
    game->release("Down");
    ASSERT_EQ(mira()->position(), below) << "Mira stepped onto the slab";
    ASSERT_FALSE(moves.empty()) << "the slab never held the floor";
    // Held from the moment the slab goes off, and again from the moment the stage shows its effect, which with no
    // wait before it is the same frame.
    EXPECT_NEAR(moves.front().until - moves.front().now, sprung_hold, 1e-9);
    EXPECT_NEAR(moves.back().until - moves.back().now, sprung_hold, 1e-9);
    ASSERT_GE(ready_at, 0) << "the floor never took the next command";
    // The clock must pass the hold: 38 frames of 1/60 s after the effect.
    const int hold_frames = static_cast<int>(std::floor(sprung_hold / frame_seconds)) + 1;
    EXPECT_GE(ready_at - moves.back().frame, hold_frames);
    EXPECT_GT(held_frames, 0) << "the stage was done before the hold was: the hold is what kept the floor";
}

// Sprung, the slab shows its name where it lies, and Mira, standing on it, keeps her HP gauge clear below that name.
TEST_F(SprungTrap, ItsNameStandsClearOfTheHpGaugeOfMiraOnIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    wait_for_turn();
    game->frames(30);
    shot("mira_on_the_slab");

    const Interface::footer_t* slab = nullptr;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object && entry.object->area().contains(mira()->position())) {
            const auto actor = stage().stage().find_actor(entry.object->id());
            slab = actor && actor->footer() ? actor->footer().get() : nullptr;
        }
    }
    ASSERT_TRUE(slab && slab->text_drawer() && slab->text_drawer()->widget) << "the slab shows its name";
    const auto mira_body = actor_of(*mira());
    ASSERT_TRUE(mira_body && mira_body->footer() && mira_body->footer()->hp_drawer());
    const Interface::footer_t& hers = *mira_body->footer();
    ASSERT_TRUE(hers.hp_drawer()->frame);

    // Each footer stands where its bone puts it on the screen; the name hangs down from its position.
    const widget::font_text_t& name = *slab->text_drawer()->widget;
    const float name_bottom = slab->bone.m[3][1] + name.position().y + static_cast<float>(name.extent().height);
    const float gauge_top = hers.bone.m[3][1] + hers.hp_drawer()->frame->rect().top;
    // The name's outline reaches a pixel past its letters.
    EXPECT_GE(gauge_top, name_bottom + 1)
        << "the name ends at " << name_bottom << ", the gauge begins at " << gauge_top;
}

/// Where a footer's text or gauge lies on the logical screen, from top to bottom.
struct rows_t {
    float top;
    float bottom;
};

/// The footer's text: its position is logical, its extent in pixels of the screen.
rows_t text_rows(const Interface::footer_t& footer) {
    const widget::font_text_t& text = *footer.text_drawer()->widget;
    const float top = footer.bone.m[3][1] + text.position().y;
    return {top, top + static_cast<float>(text.extent().height / settings::screen().scale)};
}

rows_t gauge_rows(const Interface::footer_t& footer) {
    const math::rectf_t& frame = footer.hp_drawer()->frame->rect();
    return {footer.bone.m[3][1] + frame.top, footer.bone.m[3][1] + frame.bottom};
}

class SprungTrapScreens : public cellars_fixture_t, public testing::WithParamInterface<int> {
protected:
    SprungTrapScreens() : cellars_fixture_t("sprung_trap_" + std::to_string(GetParam())) {}
};

// Mira springs the slab and steps off it, and a rat comes onto it: the rat's gauge stands clear below the slab's name
// and below its own hit points, at 1280 x 720 and at 1920 x 1080, where the footers' parts stand further apart.
TEST_P(SprungTrapScreens, ItsNameStandsClearOfTheGaugeOfAnEnemyOnIt) {
    RegistryWriteDword(static_cast<std::uint32_t>(GetParam()), u"main", u"ScreenWidth");
    RegistryWriteDword(static_cast<std::uint32_t>(GetParam() * 9 / 16), u"main", u"ScreenHeight");
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    const math::point_t slab_cell = mira()->position();
    carry_mira_to(*game, {slab_cell.x, slab_cell.y - 1}, 4);
    const std::shared_ptr<battle::unit::unit_t> rat = add_unit_at(101, slab_cell);
    ASSERT_TRUE(rat) << "a rat came onto the slab";
    game->frames(30);
    shot("rat_on_the_slab");

    const Interface::footer_t* slab = nullptr;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object && entry.object->area().contains(slab_cell)) {
            const auto actor = stage().stage().find_actor(entry.object->id());
            slab = actor && actor->footer() ? actor->footer().get() : nullptr;
        }
    }
    ASSERT_TRUE(slab && slab->text_drawer() && slab->text_drawer()->widget) << "the slab shows its name";
    const auto rat_body = actor_of(*rat);
    ASSERT_TRUE(rat_body && rat_body->footer());
    const Interface::footer_t& its = *rat_body->footer();
    ASSERT_TRUE(its.hp_drawer() && its.hp_drawer()->frame) << "the rat shows its gauge";
    ASSERT_TRUE(its.text_drawer() && its.text_drawer()->widget) << "the rat shows its hit points";

    const rows_t name = text_rows(*slab);
    const rows_t gauge = gauge_rows(its);
    const rows_t hit_points = text_rows(its);
    // The name's outline reaches a pixel past its letters.
    EXPECT_GE(gauge.top, name.bottom + 1)
        << "the name ends at " << name.bottom << ", the gauge begins at " << gauge.top;
    EXPECT_GE(gauge.top, hit_points.bottom)
        << "the hit points end at " << hit_points.bottom << ", the gauge begins at " << gauge.top;
}

INSTANTIATE_TEST_SUITE_P(Screens, SprungTrapScreens, testing::Values(1280, 1920));

} // namespace
} // namespace test
