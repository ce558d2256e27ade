// A script on the proving ground's first floor asks whether the operation guide is up: it is from the moment the
// script shows it until the script hides it again, even while it is still fading out.

#include "app/sample/cellars_fixture.h"
#include "interface/hud/manual.h"
#include "script/variables.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingGuideShown : public cellars_fixture_t {
protected:
    ProvingGuideShown() : cellars_fixture_t("guide_shown", ground_t::proving) {}

    /// What the script's question answers on the running floor; false when the call fails.
    bool guide_is_up() {
        set_named_int("guide_shown_check", 0);
        game->lua("SetVar('guide_shown_check', BTL_IsOperationGuide() and 1 or 0)");
        return get_named_int("guide_shown_check") == 1;
    }
};

TEST_F(ProvingGuideShown, TheScriptSeesTheGuideUpUntilItHidesIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    EXPECT_FALSE(guide_is_up()) << "no guide on a floor just entered";

    game->lua("_BTL_SetOperationGuide(true, 0.55, 0.25)");
    game->frames(30);
    EXPECT_TRUE(guide_is_up());
    shot("guide_up");

    game->lua("_BTL_SetOperationGuide(false, 0.55, 0.25)");
    EXPECT_FALSE(guide_is_up()) << "hidden at once, though it takes a quarter second to fade";
    EXPECT_FALSE(Interface::operation_guides().empty()) << "it is still fading out";
    game->frames(30);
    EXPECT_TRUE(Interface::operation_guides().empty()) << "faded out and gone";
    EXPECT_FALSE(guide_is_up());
}

} // namespace
} // namespace test
