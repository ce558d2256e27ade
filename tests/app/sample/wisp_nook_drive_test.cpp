// The wisp's nook of the sample's workshop, played with the keys a player presses: youkon shared out to the wisp's
// first gift, and levels bought for it. FOLGRIN_SHOTS keeps a picture of each menu.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/distribute_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/youkon_menus.h"
#include "data/locale/localize_info.h"
#include "foundation/system/registry.h"
#include "platform/support/graphics_fixture.h"
#include "store/state/script_values.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::int32_t purse = 50000;

class WispNook : public game_fixture_t {
protected:
    WispNook() { install_sample_game(); }

    template <class Menu>
    [[nodiscard]] static std::shared_ptr<Menu> focused() {
        return std::dynamic_pointer_cast<Menu>(camp::focused_node());
    }

    void press(std::string_view key, int frames = 20) {
        game->key(key);
        game->frames(frames);
    }

    void shot(const std::string& name) const { save_shot(*game, "wisp_nook_" + prefix + name); }

    /// Opens the nook with the wisp in the party, 20 youkon in the pool and money to spend, and goes through its
    /// companion menus.
    void walk() {
        start();
        game->frames(90);
        game->lua("BTL_AddValet(40); BTL_SetYoukon(20); DAT_SetSigned(3, 50000); _DAT_Camp(7, 'nook')");
        game->frames(40);
        shot("commands");

        // The youkon command is the second row; the wisp's row opens its choices, the first of which is the grid.
        press("Down", 5);
        press("Return", 30);
        ASSERT_TRUE(focused<camp::itemlike_menu_t>());
        shot("youkon_list");
        press("Return", 30);
        ASSERT_TRUE(focused<camp::youkon_sub_menu_t>());
        shot("youkon_choices");
        press("Return", 30);
        const auto grid = focused<camp::distribute_menu_t>();
        ASSERT_TRUE(grid);
        shot("distribute");

        // Two presses to the left raise the first gift by 5 each; the confirm row is three lines down.
        press("Left", 10);
        press("Left", 10);
        EXPECT_EQ(grid->pending(0), 10);
        shot("distribute_raised");
        for (int line = 0; line < 3; ++line) {
            press("Down", 5);
        }
        press("Return", 30);
        shot("distribute_question");
        press("Y", 60);
        shot("distribute_done");
        press("Return", 30);
        EXPECT_EQ(data::ivalue_at(data::ivalue::youkon), 10);
        EXPECT_EQ(data::valet_param(wisp, 1), 10);
        EXPECT_FALSE(grid->adopted());

        // Back to the nook's commands, and up to the build-up; the picker's first row buys the most levels.
        press("Escape");
        press("Escape");
        press("Up", 5);
        press("Return", 30);
        shot("buildup_list");
        press("Return", 30);
        const auto picker = focused<camp::buildup_menu_t>();
        ASSERT_TRUE(picker);
        ASSERT_GE(picker->costs().size(), 2U);
        const std::int32_t levels = static_cast<std::int32_t>(picker->costs().size()) - 1;
        const std::int32_t price = picker->costs().back();
        const std::int32_t before = data::valet_best_level_by_id(wisp);
        shot("buildup_picker");
        press("Return", 60);
        shot("buildup_done");
        EXPECT_EQ(data::ivalue_at(data::ivalue::money), purse - price);
        EXPECT_EQ(data::valet_best_level_by_id(wisp), before + levels);
    }

    std::string prefix;
};

TEST_F(WispNook, YoukonIsSharedOutAndLevelsAreBought) {
    walk();
}

TEST_F(WispNook, TheSameInJapaneseOnALargeScreen) {
    INTERNATIONAL::store_language(0x411);
    RegistryWriteDword(1920, u"main", u"ScreenWidth");
    RegistryWriteDword(1080, u"main", u"ScreenHeight");
    prefix = "ja_";
    walk();
}

} // namespace
} // namespace test
