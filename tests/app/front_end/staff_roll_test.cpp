/*
 * Plays a staff roll of one text line and one picture from a script, and tells from the process
 * stack, the script's position and the screen when the roll ends. The fixture stores the data as
 * "staff", the name the scripts then pass to _BeginStaffroll. The second test also passes names
 * and data that do not load.
 */
#include "app/front_end/fixture.h"

#include <gmock/gmock.h>

namespace test {
namespace {

class StaffRoll : public front_end_fixture_t {
protected:
    /// The picture rises 90 + 360 pixels, in 7.5 seconds. With the rest and the fade that makes 10.5.
    StaffRoll() {
        put_picture("logo", 0xffff0000);
        put_data("staff", content::write_staff_roll({
                              {.height = 40, .text = u"Somebody"},
                              {frontend::staff_line_t::kind_t::picture, 40, 10, u"logo"},
                          }));
    }
};

TEST_F(StaffRoll, TheFirstRunsToItsEndAndLaterOnesCanBeHurriedOrSkipped) {
    draw_frames();
    play(R"(_BeginStaffroll("staff", false) yield() say(1))");
    game->hold("Left Ctrl");
    press({"Escape"});
    run_for(8);
    game->release("Left Ctrl");
    EXPECT_THAT(game->screen().at(640, 360), IsColor(0xffff0000));
    EXPECT_THAT(game->screen().at(20, 20), IsColor(0xffffffff));
    // Ten seconds have gone by after this step and 10.7 after the next, on either side of the
    // 10.5, so neither Escape nor Ctrl has shortened the first roll.
    run_for(2);
    EXPECT_EQ(stack(), "Script Staffroll");
    run_for(0.7);
    EXPECT_EQ(at(), 1);

    start_story();
    press({"Escape"});
    run_for(1.1);
    EXPECT_EQ(stack(), "Script");

    run_lua(R"(_BeginStaffroll("staff", true))");
    game->hold("Left Ctrl");
    run_for(1.6);
    EXPECT_EQ(stack(), "Script Staffroll");
    // With Ctrl held, the 10.5 seconds shrink to between 1.6 and 2.2.
    run_for(0.6);
    EXPECT_EQ(stack(), "Script");
}

TEST_F(StaffRoll, OneThatDoesNotLoadLeavesNoProcess) {
    play("");
    put_data("short", os::bytes_t(264));
    EXPECT_EQ(eval(R"(_BeginStaffroll("missing", true), _BeginStaffroll("short", true), _BeginStaffroll(nil, nil))"),
              "false false false");
    EXPECT_THAT(log.take(), testing::HasSubstr("staffroll begin error(new CStaffRoll)"));
    EXPECT_EQ(stack(), "Script");

    run_lua(R"(_BeginStaffroll("staff", true))");
    press({"Escape"});
    run_for(1.1);
    EXPECT_EQ(stack(), "Script Staffroll") << "a roll that was never shown does not count as seen";
}

} // namespace
} // namespace test
