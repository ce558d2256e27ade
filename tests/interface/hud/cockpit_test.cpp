/*
 * Checks that using the cockpit switches on the blurred menu backdrop, and that it hands out one
 * log panel and one radar until the log is ended.
 */
#include "interface/hud/cockpit.h"
#include "interface/support/hud_fixture.h"
#include "ui/widget/frame_box.h"

namespace velmora::Interface {
namespace {

class Cockpit : public test::hud_fixture_t {
protected:
    // The flag is global and would stay on for later tests.
    ~Cockpit() override { widget::menu_backdrop_enabled() = false; }
};

TEST_F(Cockpit, FromTheFirstBattleOnMenusHaveTheBlurredBackdrop) {
    widget::menu_backdrop_enabled() = false;
    static_cast<void>(cockpit());
    EXPECT_TRUE(widget::menu_backdrop_enabled());
}

TEST_F(Cockpit, RequestsOfOneFrameReachOnePanelAndAnEndedOneIsMadeAgain) {
    cockpit().push_log(1, u"one", {});
    // A weak pointer, so that the test does not itself keep the log alive past the clear.
    const std::weak_ptr<dynamic_log_t> first = cockpit().dynamic_log();
    cockpit().push_log(2, u"two", {});
    EXPECT_EQ(cockpit().dynamic_log(), first.lock());
    cockpit().core().suiciders().clear();
    EXPECT_TRUE(first.expired());
    cockpit().push_log(3, u"three", {});
    ASSERT_NE(cockpit().dynamic_log(), nullptr);
    // Only "three" is in it: the new panel takes over no lines from the ended one.
    EXPECT_EQ(cockpit().dynamic_log()->lines().size(), 1U);

    cockpit().show_radar(radar_t::corner);
    radar_t* radar = cockpit().radar();
    cockpit().show_radar(radar_t::full_map);
    EXPECT_EQ(cockpit().radar(), radar) << "the radar is made once";
}

} // namespace
} // namespace velmora::Interface
