// The battle's log in the lighthouse cellars: the strip of recent lines at the foot of the screen and the window over
// the whole history that PageUp opens, both within the screen, one line a row. FOLGRIN_SHOTS keeps pictures of them.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "interface/hud/cockpit.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;

class BattleLog : public cellars_fixture_t {
protected:
    BattleLog() : cellars_fixture_t("battle_log") {}

    [[nodiscard]] static Interface::cockpit_t& cockpit() { return *battle::scene_hooks().cockpit(scene()); }
};

TEST_F(BattleLog, TheLogAndItsHistoryWindowStayOnScreenOneLineARow) {
    go_down();
    ASSERT_TRUE(rat_ahead(1));
    command("Return");
    ASSERT_FALSE(cockpit().sorted_history().empty()) << "the blow was logged";
    shot("real");
    // A long fight's worth of lines, more than the window shows at once.
    for (int line = 0; line < 24; ++line) {
        cockpit().push_log(1000 + line, u"Mira strikes the Cellar Rat.", {});
    }
    game->frames(10);
    const std::size_t lines = cockpit().sorted_history().size();
    shot("strip");

    std::weak_ptr<void> window;
    auto& hooks = battle::scene_hooks();
    auto open = hooks.log_view;
    hooks.log_view = [&](battle::system_t& system, std::int32_t step, std::function<void()> on_close) {
        auto opened = open(system, step, std::move(on_close));
        window = opened;
        return opened;
    };
    game->key("PageUp");
    game->frames(30);
    hooks.log_view = open;
    ASSERT_FALSE(window.expired()) << "PageUp opens the history";
    shot("window");
    auto& grid = static_cast<Interface::stable_log_t*>(window.lock().get())->menu().grid();
    EXPECT_EQ(grid.GetRowItemCount(), static_cast<std::int32_t>(lines) + 1) << "the heading and one row a line";
    const float pitch = grid.shape().pitch.y;
    EXPECT_LT(pitch, 17 * 2) << "no blank line between entries";
    const auto& shape = grid.shape();
    EXPECT_GE(shape.position.y, 0);
    EXPECT_LE(shape.position.y + shape.size.y, 720) << "the window ends above the foot of the screen";
}

} // namespace
} // namespace test
