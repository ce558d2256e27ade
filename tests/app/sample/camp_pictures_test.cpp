// Pictures of every camp screen of the sample, for looking at: each facility and its menus, in English and Japanese,
// on the logical screen and on a full-HD one. Run with FOLGRIN_SHOTS set and --gtest_also_run_disabled_tests; the
// checks along the way only make sure that each picture shows the screen it is named after.

#include "app/sample/cellars_fixture.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/distribute_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/record_menu.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/system.h"
#include "data/locale/localize_info.h"
#include "foundation/system/registry.h"
#include "platform/support/graphics_fixture.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <string>
#include <tuple>

namespace test {
namespace {

using namespace velmora;

// The same id as the first item that the scripts below make, kept as a constant because the floor
// test puts it into the shortcut table from C++.
constexpr std::int32_t bun = 0x02000001;

// One run's language and screen size. Picture names and test names carry only the language and the
// width, so two entries that differ in height alone would get the same name.
struct screen_t {
    bool japanese;
    int width;
    int height;
};

class CampPictures : public game_fixture_t, public testing::WithParamInterface<screen_t> {
protected:
    CampPictures() { install_sample_game(); }

    // Language and size are stored before start(), so that the game comes up with them; a test's
    // own script has to be written earlier still. English stores nothing and relies on the
    // language the fixture starts with.
    void begin() {
        const screen_t& screen = GetParam();
        if (screen.japanese) {
            INTERNATIONAL::store_language(0x411);
        }
        RegistryWriteDword(static_cast<std::uint32_t>(screen.width), u"main", u"ScreenWidth");
        RegistryWriteDword(static_cast<std::uint32_t>(screen.height), u"main", u"ScreenHeight");
        start();
        game->frames(90);
    }

    void shot(std::string_view name) const {
        const screen_t& screen = GetParam();
        // The goods picture in Japanese at 1920 by 1080 becomes "camp_ja_1920_shop_goods".
        save_shot(*game, "camp_" + std::string(screen.japanese ? "ja_" : "en_") + std::to_string(screen.width) + "_" +
                             std::string(name));
    }

    /// Opens the facility, and takes its picture once its menus are up.
    void open(std::string_view lua, std::string_view name) {
        game->lua(lua);
        game->frames(60);
        ASSERT_TRUE(camp::current_camp()) << name << "\n" << log.take();
        shot(name);
    }

    // Closes the camp from whatever depth a section ended at, with at most twelve presses. It
    // looks before each press and stops once the camp is gone: on the floor one more Escape would
    // open the hub again.
    void leave() {
        for (int step = 0; step < 12 && camp::current_camp(); ++step) {
            press("Escape", 20);
        }
        game->frames(30);
        EXPECT_FALSE(camp::current_camp()) << log.take();
    }

    /// Escape until the facility's command menu has the focus again.
    void back_to_commands() {
        // No key is pressed when the command menu already has the focus, since Escape there would
        // go on to close the facility.
        for (int step = 0; step < 4 && !focused<camp::command_menu_t>(); ++step) {
            press("Escape", 20);
        }
        ASSERT_TRUE(focused<camp::command_menu_t>()) << log.take();
    }

    // The focused node as a Menu, or null when the focus is on another kind of node or on none, so
    // it serves both as a check and as a loop condition.
    template <class Menu>
    [[nodiscard]] static std::shared_ptr<Menu> focused() {
        return std::dynamic_pointer_cast<Menu>(camp::focused_node());
    }
};

// One game runs through all the facilities in turn, so the order of the sections matters: what the
// hub section hands out and binds is still there for the later ones.
TEST_P(CampPictures, DISABLED_TheWorkshopsScreens) {
    begin();
    // The hub: belongings, an item and its commands with the equipment preview.
    open("SetVar('Result', -1); _DAT_Camp(1)", "hub");
    game->lua("DAT_SetSigned(3, 5000); DAT_SetStorageLimit(10); BTL_AddValet(40); BTL_AddValet(41); "
              "BTL_SetYoukon(20)");
    // Each DAT_Add call puts away the item made just before it, so the pairs must stay together.
    // Three kinds go into the bag, one item into the chest and one into the post box, which gives
    // their lists rows to show.
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000002, 1, 0, 16); DAT_AddItem(); "
              "_DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000003, 1, 0, 16); "
              "DAT_AddStorage(); _DAT_MakeItem(0x02000003, 1, 0, 16); DAT_AddDelivery()");

    press("Return");
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    shot("items");
    press("Down", 60);
    shot("items_balloon");
    press("Return", 60);
    shot("item_commands");
    press("Return", 60);
    shot("item_used");
    back_to_commands();

    // The settings, the options, the keys of both devices, and "Shortcut 1" bound to the 1 key.
    press("Down", 5);
    press("Down", 5);
    press("Return");
    shot("settings");
    press("Return");
    shot("keys_device");
    press("Return");
    shot("keys_keyboard");
    // The row is reached by counting: 23 steps from the top of the key list. A key action added or
    // moved above "Shortcut 1" changes the count.
    for (int row = 0; row < 23; ++row) {
        press("Down", 3);
    }
    shot("keys_keyboard_shortcut");
    // Return leaves the row waiting for a key, so the very next press is the one that gets bound.
    press("Return", 20);
    shot("keys_wait");
    press("1", 30);
    shot("keys_bound");
    press("Escape", 20);
    press("Down", 5);
    press("Return");
    shot("keys_pad");
    press("Escape", 20);
    press("Escape", 20);
    press("Down", 5);
    press("Return");
    shot("options");
    press("Down", 20);
    shot("options_balloon");
    press("Escape", 20);
    press("Escape", 20);

    // A shortcut registered from the belongings.
    press("Up", 5);
    // Two rows up undo the two rows down that led to the settings, back to the belongings.
    press("Up", 5);
    press("Return");
    press("Down", 20);
    // This works only because the 1 key was bound to "Shortcut 1" above.
    press("1", 60);
    shot("shortcut_registration");
    press("Return", 30);
    leave();

    // The counter: the goods, a quantity, the sale list.
    open("SetVar('Result', -1); _DAT_Camp(2, {1})", "shop");
    press("Return");
    shot("shop_goods");
    press("Return");
    shot("shop_quantity");
    // Two Escapes, one for the quantity and one for the goods; the sale list below opens no
    // quantity and needs just one.
    press("Escape", 20);
    press("Escape", 20);
    press("Down", 5);
    press("Return");
    press("Down", 60);
    shot("shop_sale");
    press("Escape", 20);
    press("Down", 5);
    press("Return");
    shot("shop_belongings");
    leave();

    // The bench.
    open("_DAT_Camp(3)", "refinery");
    press("Return");
    press("Down", 60);
    shot("refinery_list");
    press("Return", 60);
    shot("refinery_plan");
    leave();

    // The chest, both ways.
    open("_DAT_Camp(4)", "storage");
    press("Return");
    press("Down", 60);
    shot("storage_store");
    press("Escape", 20);
    press("Down", 5);
    press("Return");
    press("Down", 60);
    shot("storage_take");
    leave();

    // The post box.
    open("_DAT_Camp(5)", "delivery");
    press("Return");
    press("Down", 60);
    shot("delivery_list");
    leave();

    // The wisp's nook: build-up, youkon with its grid, youriki, records.
    open("_DAT_Camp(7, 'nook')", "barn");
    press("Return", 60);
    shot("buildup_list");
    press("Return", 60);
    ASSERT_TRUE(focused<camp::buildup_menu_t>());
    shot("buildup_picker");
    press("Escape", 20);
    press("Escape", 20);
    press("Down", 5);
    press("Return", 60);
    shot("youkon_list");
    press("Return");
    shot("youkon_choices");
    press("Return", 60);
    ASSERT_TRUE(focused<camp::distribute_menu_t>());
    press("Left", 60);
    shot("youkon_grid");
    press("Escape", 20);
    // With the commands already focused there is no question to answer, and Y would go to the
    // command menu instead.
    if (!focused<camp::command_menu_t>()) {
        // The grid asks whether to drop what was raised.
        press("Y", 30);
    }
    back_to_commands();
    press("Down", 5);
    press("Return", 60);
    shot("youriki_list");
    press("Return", 60);
    shot("youriki_ranks");
    back_to_commands();
    press("Down", 5);
    press("Return");
    ASSERT_TRUE(focused<camp::record_menu_t>());
    shot("records");
    press("Return", 60);
    shot("records_roster");
    press("Escape", 20);
    press("Down", 5);
    press("Return", 60);
    shot("records_party");
    leave();
}

TEST_P(CampPictures, DISABLED_TheFloorsScreens) {
    // The start script must be in place before begin() starts the game.
    write_script("start", cellars_start_script());
    begin();
    ASSERT_TRUE(go_down_to_first_floor(*game)) << log.take();
    game->frames(300);
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");

    press("Escape", 60);
    ASSERT_TRUE(focused<camp::command_menu_t>());
    shot("floor_hub");
    press("Down", 5);
    press("Down", 5);
    press("Return", 60);
    shot("floor_skills");
    press("Down", 30);
    press("Down", 30);
    shot("floor_skills_call");
    leave();

    // This test has its own game, so it sets the key itself instead of counting on the workshop's
    // pictures.
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    // The shortcut is filled directly, without the registration menu; the buns added to the bag
    // earlier are what it points at.
    data::edit_shortcut_table()[0][0] = {bun, 0};
    press("1", 60);
    ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
    // The belongings use the same menu class, so only the plugin tells that the shortcut's list is
    // the one open.
    EXPECT_TRUE(dynamic_cast<camp::shortcuts_menu_t::plugin_t*>(&focused<camp::itemlike_menu_t>()->plugin()));
    shot("floor_shortcut");
    press("Escape", 30);
}

INSTANTIATE_TEST_SUITE_P(Screens, CampPictures,
                         testing::Values(screen_t{false, 1280, 720}, screen_t{false, 1920, 1080},
                                         screen_t{true, 1280, 720}, screen_t{true, 1920, 1080}),
                         [](const testing::TestParamInfo<screen_t>& info) {
                             // Gives names such as "ja_1920"; googletest needs them to be unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.japanese ? "ja_" : "en_") + std::to_string(info.param.width);
                         });

} // namespace
} // namespace test
