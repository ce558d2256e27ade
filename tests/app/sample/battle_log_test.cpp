// The battle's log in the lighthouse cellars: the strip of recent lines at the foot of the screen and the window over
// the whole history that PageUp opens, both within the screen, one line a row. FOLGRIN_SHOTS keeps pictures of them.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "platform/support/graphics_fixture.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t rat = 101;

class BattleLog : public game_fixture_t {
protected:
    BattleLog() { install_sample_game(); }

    void go_down() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'cellars') end\n");
        start();
        for (int page = 0; page < 2; ++page) {
            game->frames(150);
            game->key("Return");
        }
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        game->frames(240);
    }

    [[nodiscard]] static battle::system_t& scene() { return *battle::current_battle(); }
    [[nodiscard]] static Interface::cockpit_t& cockpit() { return *battle::scene_hooks().cockpit(scene()); }

    void rat_ahead() {
        const auto player = scene().player();
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(rat) + ", " + std::to_string(player->rect.left - 2) +
                  ", " + std::to_string(player->rect.top - 1) + ", 0, 0, 0, 0, 0) ~= 0)");
        game->frames(30);
    }
};

TEST_F(BattleLog, TheLogAndItsHistoryWindowStayOnScreenOneLineARow) {
    go_down();
    rat_ahead();
    game->key("Return");
    game->frames(90);
    ASSERT_FALSE(cockpit().sorted_history().empty()) << "the blow was logged";
    save_shot(game->screen(), "battle_log_real");
    // A long fight's worth of lines, more than the window shows at once.
    for (int line = 0; line < 24; ++line) {
        cockpit().push_log(1000 + line, u"Mira strikes the Cellar Rat.", {});
    }
    game->frames(10);
    const std::size_t lines = cockpit().sorted_history().size();
    save_shot(game->screen(), "battle_log_strip");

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
    save_shot(game->screen(), "battle_log_window");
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
