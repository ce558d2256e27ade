#include "app/sample/cellars_fixture.h"
#include "camp/scene/system.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

class ProvingPointerMenu : public cellars_fixture_t {
protected:
    ProvingPointerMenu() : cellars_fixture_t("proving_pointer_menu", ground_t::proving) {}

    static constexpr std::int32_t first_floor = 1001;
    /// The middle of the picture, over the floor around Mira.
    static constexpr math::point_t on_the_floor{640, 400};
};

// The right button over the floor opens the floor's menu when it is let go, not while it is held.
TEST_F(ProvingPointerMenu, TheRightButtonOpensTheFloorsMenuWhenLetGo) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor));
    game->point(on_the_floor);
    game->frames(5);
    window::inject_button(VK_RBUTTON, true);
    game->frames(20);
    EXPECT_FALSE(camp::current_camp()) << "held, the button opens nothing yet";
    window::inject_button(VK_RBUTTON, false);
    game->frames(60);
    EXPECT_TRUE(camp::current_camp()) << log.take();
    shot("menu");
}

} // namespace
} // namespace test
