/*
 * Tests the white flash that covers the screen, stepping it by hand through its phases: 0 waiting,
 * 1 fading in, 2 holding, 3 fading out and 4 gone. The speed sets the lengths of the fade-in and
 * the hold, while the caller gives the fade-out. A last test checks how a stage effect's first
 * value is turned into a speed.
 */
#include "interface/hud/overlay_stage.h"
#include "interface/hud/screen_flash.h"
#include "ui/widget/solid_box.h"

#include <gmock/gmock.h>

#include <memory>

namespace velmora::Interface {
namespace {

class ScreenFlash : public test::overlay_stage_t {
protected:
    std::shared_ptr<screen_flash_t> flash(ScreenFlashSpeed speed, double fade_out) {
        return pre_shared::make<screen_flash_t>(core(), speed, fade_out);
    }
};

TEST_F(ScreenFlash, FadesInHoldsAndFadesOutByItsSpeed) {
    // Slow means 0.1 s of fade-in and 0.3 s of hold, and the fade-out here is 0.4 s. The steps are
    // chosen to stop just before or just after each limit.
    const std::shared_ptr<screen_flash_t> white = flash(ScreenFlashSpeed::slow, 0.4);
    ASSERT_NE(white->box(), nullptr);
    EXPECT_EQ(white->box()->alpha(), 0.0) << "clear until the first advancing frame";
    EXPECT_EQ(white->box()->color(), 0xFFFFFFFFu);
    step(*white, 0.02);
    EXPECT_EQ(white->phase(), 1) << "the first frame only starts the fade-in";
    EXPECT_EQ(white->box()->alpha(), 0.0);
    step(*white, 0.05);
    EXPECT_DOUBLE_EQ(white->box()->alpha(), 0.5);
    step(*white, 0.06);
    EXPECT_EQ(white->phase(), 2) << "the 0.01 s past the fade-in are dropped";
    EXPECT_DOUBLE_EQ(white->box()->alpha(), 1.0);
    step(*white, 0.29);
    EXPECT_EQ(white->phase(), 2);
    step(*white, 0.02);
    EXPECT_EQ(white->phase(), 3);
    step(*white, 0.1);
    // The hold ended 0.01 s late, and that excess is dropped too: 1 - 0.1 / 0.4 = 0.75. Carried
    // over, it would have given 0.725.
    EXPECT_DOUBLE_EQ(white->box()->alpha(), 0.75);
    step(*white, 0.3);
    EXPECT_EQ(white->phase(), 4);
    // The box must be tested for null once the flash has ended.
    EXPECT_EQ(white->box(), nullptr) << "gone with its box";
}

TEST_F(ScreenFlash, ZeroLengthPhasesPassInTheSameFrame) {
    const std::shared_ptr<screen_flash_t> instant = flash(ScreenFlashSpeed::instant, 0.5);
    step(*instant, 0.01);
    EXPECT_EQ(instant->phase(), 3) << "white at once, then fading";
    EXPECT_DOUBLE_EQ(instant->box()->alpha(), 1.0);
    const std::shared_ptr<screen_flash_t> plain = flash(ScreenFlashSpeed::slow, 0);
    step(*plain, 0.01);
    // This step completes the fade-in and the next one the hold. As the fade-out has no length,
    // the flash never rests in phase 3.
    step(*plain, 0.1);
    step(*plain, 0.3);
    EXPECT_EQ(plain->phase(), 4) << "gone in the frame in which the hold ends";
    inputter::state_t paused;
    paused.step = 1;
    // A whole second is offered as the step, so the phase stays at 0 because runs is false and not
    // for want of time.
    paused.runs = false;
    const std::shared_ptr<screen_flash_t> waiting = flash(ScreenFlashSpeed::quick, 0.2);
    waiting->advance(paused);
    EXPECT_EQ(waiting->phase(), 0) << "time stands still while the battle does not advance";
}

TEST(ScreenFlashSpeeds, TheFirstValueOfAStageEffectPicksTheSpeed) {
    // Negative values are slow, zero and values just above it quick, and 0.5 is instant.
    EXPECT_EQ(flash_speed_of(-0.5f), ScreenFlashSpeed::slow);
    EXPECT_EQ(flash_speed_of(0.0f), ScreenFlashSpeed::quick);
    EXPECT_EQ(flash_speed_of(0.01f), ScreenFlashSpeed::quick);
    EXPECT_EQ(flash_speed_of(0.5f), ScreenFlashSpeed::instant);
    EXPECT_EQ(screen_flash_t::fade_in_of(ScreenFlashSpeed::quick), 0.1);
    EXPECT_EQ(screen_flash_t::hold_of(ScreenFlashSpeed::slow), 0.3);
}

} // namespace
} // namespace velmora::Interface
