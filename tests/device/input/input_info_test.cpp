/*
 * Checks how keys, sticks, wheel and pointer become directions and per-update snapshots. Octants
 * count clockwise from up in steps of 45 degrees, so 2 is right and 4 is down; four_way keeps to
 * the even ones, and -1 means no direction. The first tests drive direction_t alone. The Snapshot
 * tests go through the whole chain, from injected event over poll to update, on a clock moved by
 * hand. Key overrides and settings are shared by the process, so the tests that change them put
 * them back.
 */
#include "device/input/input_info.h"

#include "device/input/key_overrides.h"
#include "device/support/input_rig.h"
#include "platform/os/clock.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace velmora::input_info;
using source_t = direction_t::source_t;
using trigger_t = direction_t::trigger_t;

direction_t direction_of(const std::vector<int>& held) {
    std::bitset<256> keys;
    for (const int key : held) {
        keys.set(key);
    }
    direction_t direction;
    // The direction starts out fresh, so no earlier state influences the result.
    direction.follow_keys(keys, {}, 0, {});
    return direction;
}

TEST(Direction, FromKeys) {
    // A diagonal has to be rounded for four_way: octant 1 becomes 0 when it comes from two arrows
    // but 2 when it comes from one number pad key. Opposite arrows cancel. Arrows that give a
    // direction win over the number pad, and when they cancel out, the number pad decides. Two
    // straight number pad keys together give nothing.
    const struct {
        std::vector<int> keys;
        int octant;
        int four_way;
    } cases[] = {
        {{VK_UP, VK_RIGHT}, 1, 0},
        {{VK_DOWN, VK_LEFT}, 5, 4},
        {{VK_NUMPAD9}, 1, 2},
        {{VK_NUMPAD7}, 7, 0},
        {{VK_UP, VK_DOWN, VK_RIGHT}, 2, 2},
        {{VK_NUMPAD8, VK_NUMPAD6}, -1, -1},
        {{VK_NUMPAD8, VK_RIGHT}, 2, 2},
        {{VK_LEFT, VK_RIGHT, VK_NUMPAD2}, 4, 4},
    };
    for (const auto& [keys, octant, four_way] : cases) {
        EXPECT_EQ(direction_of(keys).octant, octant) << testing::PrintToString(keys);
        EXPECT_EQ(direction_of(keys).four_way, four_way) << testing::PrintToString(keys);
    }
    EXPECT_FLOAT_EQ(direction_of({VK_NUMPAD1}).angle, 5 * std::numbers::pi_v<float> / 4);
}

TEST(Direction, TheNewestOverrideHolds) {
    const auto older = four_way_overrides().add([] { return four_keys_t{'H', 'K', 'L', 'J'}; });
    const auto newer = four_way_overrides().add([] { return four_keys_t{'A', 'W', 'D', 'S'}; });
    // Only the newest set counts: K from the older set and the up arrow are both ignored, while
    // the number pad still works.
    EXPECT_EQ(direction_of({'A', 'K', VK_UP}).octant, 6);
    EXPECT_EQ(direction_of({VK_NUMPAD8}).octant, 0);

    const auto diagonal = diagonal_overrides().add([] { return four_keys_t{'Q', 'E', 'C', 'Z'}; });
    EXPECT_EQ(direction_of({'C', VK_NUMPAD8}).octant, 3);
    EXPECT_TRUE(remove_key_override(diagonal_overrides(), diagonal));

    EXPECT_TRUE(remove_key_override(four_way_overrides(), newer));
    // The handle is spent after the first removal, and the older set takes over again.
    EXPECT_FALSE(remove_key_override(four_way_overrides(), newer));
    EXPECT_EQ(direction_of({'A', 'K'}).octant, 0);
    // A set left behind would change the arrows for later tests in the same process.
    remove_key_override(four_way_overrides(), older);
}

TEST(Direction, FromAStick) {
    direction_t direction;
    // The dead zone ends between these two, at lengths of about 0.396 and 0.424.
    EXPECT_FALSE(direction.follow_stick({0.28f, 0.28f}, {}, 0, {}));
    EXPECT_TRUE(direction.follow_stick({0.3f, 0.3f}, {}, 0, {}));

    const struct {
        float degrees;
        int octant;
        int four_way;
    } cases[] = {{21.9f, 0, 0}, {22.1f, 1, 0}, {43.9f, 1, 0}, {45, 1, 2}, {270, 6, 6}, {350, 0, 0}};
    // The border between octants 0 and 1 lies near 22 degrees, while four_way changes later,
    // between 43.9 and 45. At 350 the octant wraps round to 0.
    for (const auto& [degrees, octant, four_way] : cases) {
        const float angle = degrees * std::numbers::pi_v<float> / 180;
        // Sine goes to x and cosine to y because the angle starts at up and runs clockwise.
        direction.follow_stick({std::sin(angle), std::cos(angle)}, {}, 0, {});
        EXPECT_EQ(direction.octant, octant) << degrees;
        EXPECT_EQ(direction.four_way, four_way) << degrees;
        EXPECT_NEAR(direction.angle, angle, 1e-5);
    }
}

class Snapshot : public testing::Test, protected test::input_rig_t {
protected:
    void step(double seconds = 0) {
        // The clock moves before the poll and the update, so both already see the new time.
        clock.advance(seconds);
        poll(seconds);
        snapshot.update();
    }

    os::manual_clock_t clock;
    input_inf_t snapshot;
};

TEST_F(Snapshot, AHeldDirectionRepeats) {
    window::inject_key(VK_DOWN, true);
    std::vector<trigger_t> triggers;
    // The times add up to 0, 0.49, 0.51, 0.54 and 0.56: the first repeat needs half a second, and
    // the next follows 0.05 after it.
    for (const double seconds : {0.0, 0.49, 0.02, 0.03, 0.02}) {
        step(seconds);
        triggers.push_back(snapshot.combined().trigger);
    }
    EXPECT_THAT(triggers, testing::ElementsAre(trigger_t::pressed, trigger_t::held, trigger_t::repeat, trigger_t::held,
                                               trigger_t::repeat));
    window::inject_key(VK_DOWN, false);
    step();
    EXPECT_EQ(snapshot.combined().trigger, trigger_t::none);
    // The last octant stays readable after the release; only the trigger tells that nothing is
    // held.
    EXPECT_EQ(snapshot.combined().octant, 4);
}

TEST_F(Snapshot, TheSourceInUseKeepsItsTurn) {
    window::inject_key(VK_LEFT, true);
    step();
    window::inject_gamepad(0, window::gamepad_t{.right_trigger = 51, .left_y = 32767, .right_y = -32768});
    step();
    EXPECT_EQ(snapshot.combined().source, source_t::keys);
    EXPECT_EQ(snapshot.pad_direction().octant, 0);
    EXPECT_EQ(snapshot.right_stick().octant, 4);
    EXPECT_TRUE(snapshot.trigger().active);
    // 51 of 255 is 0.2, and the right trigger counts as negative.
    EXPECT_FLOAT_EQ(snapshot.trigger().value, -0.2f);

    window::inject_key(VK_LEFT, false);
    step();
    // The stick took over while the key was up and is still held, so pressing the key again does
    // not win the turn back.
    window::inject_key(VK_LEFT, true);
    step();
    EXPECT_EQ(snapshot.combined().source, source_t::stick);
    EXPECT_EQ(snapshot.keyboard().octant, 6);
}

TEST_F(Snapshot, CountsOneWheelStepAnUpdateAtMost) {
    // Two halves of 60 make one step. The 360 holds three notches but adds a single step, and
    // turning back takes one away.
    for (const auto& [motion, steps] : {std::pair{60, 0}, {60, 1}, {120, 2}, {360, 3}, {-120, 2}}) {
        window::inject_wheel(motion);
        step();
        EXPECT_EQ(snapshot.wheel_steps(), steps) << motion;
    }
    settings::input().wheel_enable = false;
    window::inject_wheel(120);
    step();
    settings::input().wheel_enable = true;
    // The total is raw motion, 60 + 60 + 120 + 360 - 120, without the 120 sent while the wheel was
    // off.
    EXPECT_EQ(snapshot.wheel_total(), 480);
}

TEST_F(Snapshot, FollowsThePointerOnceAnUpdate) {
    // There is no position before the first update, and NaN stands for that.
    EXPECT_TRUE(std::isnan(snapshot.cursor().position.x));
    window::inject_pointer({1279, 0});
    step();
    EXPECT_EQ(snapshot.cursor().position, (math::vec2_t{1279.5f, 0.5f}));
    step();
    // Both updates count, although the pointer did not move before the second.
    EXPECT_EQ(snapshot.cursor_moves(), 2u);

    window::move_pointer({1280, 0});
    // The snapshot keeps its old answer until the next update. Column 1279 is the last one inside.
    EXPECT_TRUE(snapshot.cursor().inside);
    step();
    EXPECT_FALSE(snapshot.cursor().inside);
}

} // namespace
