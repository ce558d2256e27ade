// Going back to the title from a cellar floor's menu, played with the keys a player presses on the proving ground,
// whose texts have the question and the farewell: the Return that closes the farewell, held down, does nothing more
// on the title. FOLGRIN_SHOTS keeps pictures of the farewell and of the title after it.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ReturnToTitle : public cellars_fixture_t {
protected:
    ReturnToTitle() : cellars_fixture_t("return_to_title", ground_t::proving) {}

    void press(std::string_view key, int frames = 20) {
        game->key(key);
        game->frames(frames);
        trace += std::string(key) + ": " + top_scene() + " / " + front_text() + "\n";
    }

    /// The first line of the widget in front.
    [[nodiscard]] static std::string front_text() {
        auto* grid = dynamic_cast<menu2::CMenu2*>(menu2::CWidgets::Instance().Front());
        const menu2::CMenu2Item* item = grid ? grid->GetItem({0, 0}) : nullptr;
        return item ? os::to_utf8(item->text()) : std::string();
    }

    /// What each key led to.
    std::string trace;

    /// Puts the cursor of the floor's menu on the command's row.
    static bool point_at_command(std::int32_t id) {
        const auto menu = std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node());
        if (!menu || !menu->widget()) {
            return false;
        }
        for (std::int32_t line = 0; line < menu->widget()->line_count(); ++line) {
            if (camp::payload_is_int(menu->widget()->entry_at(line)) &&
                menu->widget()->entry_at(line)->to_int() == id) {
                menu->widget()->set_pending_line(line);
                return true;
            }
        }
        return false;
    }
};

TEST_F(ReturnToTitle, TheReturnThatClosesTheFarewellDoesNotActOnTheTitle) {
    go_straight_down();
    // The sample's own start, which the return starts anew: it shows the title.
    write_script("start", "local labels = script('start')\nfunction labels.top() jump('restart') end\n"
                          "function labels.restart() exec('title') end\n");
    // Where the story allows no save, the floor's menu offers the way back to the title in its place.
    game->lua("_ResetSystemFlag(1)");
    press("Escape", 40);
    ASSERT_TRUE(point_at_command(camp::command::return_to_title)) << log.take();
    game->frames(5);
    press("Return", 40);
    press("Y", 40);
    shot("farewell");
    ASSERT_EQ(front_text(), "Farewell.") << trace << log.take();

    // The farewell is closed with a Return that the player keeps down well past the key's repeat delay.
    game->hold("Return");
    const bool title = turn_pages_until(
        *game, [] { return top_scene() == "Title"; }, 600);
    game->frames(120);
    const std::string scene_while_held = top_scene();
    game->release("Return");
    game->frames(60);
    shot("title");
    ASSERT_TRUE(title) << trace << top_scene() << "\n" << log.take();
    EXPECT_EQ(scene_while_held, "Title") << "the held Return started nothing";
    EXPECT_EQ(top_scene(), "Title");
}

} // namespace
} // namespace test
