// The skill lists of the menu that Space opens on the first cellar floor, played with the keys a player presses.
// FOLGRIN_SHOTS keeps a picture of each list.

#include "app/sample/cellars_fixture.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

class FloorSkillLists : public cellars_fixture_t {
protected:
    FloorSkillLists() : cellars_fixture_t("floor") {}

    [[nodiscard]] static std::shared_ptr<camp::itemlike_menu_t> list() {
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    }

    void press(std::string_view key, int frames = 20) {
        game->key(key);
        game->frames(frames);
    }

    /// Moves the cursor of the floor's menu down and opens that command.
    void open_command(std::int32_t rows_down) {
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        for (std::int32_t row = 0; row < rows_down; ++row) {
            press("Down", 5);
        }
        press("Return", 30);
    }

    void walk(const std::string& prefix) {
        go_down();
        // Escape opens the floor's menu at once; a tap of Space would attack.
        press("Escape", 40);
        // Belongings, underfoot, then the skills; past the switch row the deviltry and the placement lists.
        open_command(2);
        auto skills = list();
        ASSERT_TRUE(skills);
        EXPECT_TRUE(dynamic_cast<camp::skill_menu_t::plugin_t*>(&skills->plugin()));
        EXPECT_GE(skills->widget()->line_count(), 1);
        shot(prefix + "skills");
        press("Escape", 20);
        open_command(2);
        auto devil = list();
        ASSERT_TRUE(devil);
        EXPECT_TRUE(dynamic_cast<camp::devil_menu_t::plugin_t*>(&devil->plugin()));
        shot(prefix + "deviltry");
        press("Escape", 20);
        open_command(1);
        auto placing = list();
        ASSERT_TRUE(placing);
        EXPECT_TRUE(dynamic_cast<camp::repos_menu_t::plugin_t*>(&placing->plugin()));
        shot(prefix + "placement");
    }
};

TEST_F(FloorSkillLists, TheFloorsMenuOpensTheSkillDeviltryAndPlacementLists) {
    walk("");
}

} // namespace
} // namespace test
