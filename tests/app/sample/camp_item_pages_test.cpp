// The workshop's belongings list in pages of ten, turned with the keys a player presses: right and left go round the
// pages, and the cursor stays on its row of the page. FOLGRIN_SHOTS keeps a picture of the second page.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "platform/support/graphics_fixture.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;

/// Fifteen lamp snuffers, each a piece of its own, fill the bag: a page of ten and one of five.
constexpr int pieces = 15;

class CampItemPages : public game_fixture_t {
protected:
    CampItemPages() { install_sample_game(); }

    void open_belongings() {
        start();
        game->frames(90);
        game->lua("SetVar('Result', -1); _DAT_Camp(1)");
        game->frames(60);
        ASSERT_TRUE(camp::current_camp()) << log.take();
        game->lua("BTL_EnterPlayer(10); _BTL_SetActivePlayer(10); for _ = 1, " + std::to_string(pieces) +
                  " do _DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem() end");
        ASSERT_EQ(data::item_list(data::item_container_t::items).records.size(), static_cast<std::size_t>(pieces))
            << log.take();
        press("Return");
        ASSERT_TRUE(list()) << log.take();
    }

    void press(std::string_view key, int frames = 30) {
        game->key(key);
        game->frames(frames);
    }

    [[nodiscard]] static std::shared_ptr<camp::itemlike_menu_t> list() {
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    }

    /// The list's page and its item rows now, with the cursor's row among them (-1 when it is on none).
    struct page_t {
        std::int32_t page = -1;
        std::int32_t pages = -1;
        int items = 0;
        int cursor_item = -1;
    };
    [[nodiscard]] static page_t page() {
        page_t seen;
        const auto menu = list();
        if (!menu || !menu->widget()) {
            return seen;
        }
        seen.page = menu->plugin().page();
        seen.pages = menu->plugin().pages();
        const any::CAny* under_cursor = menu->current_entry();
        widget::menu::menu_t& widget = *menu->widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const any::CAny* entry = widget.entry_at(line);
            const auto* row = camp::payload_as<camp::row_payload_t>(entry);
            if (row && dynamic_cast<const camp::item_data_t*>(row->first.get())) {
                if (entry == under_cursor) {
                    seen.cursor_item = seen.items;
                }
                ++seen.items;
            }
        }
        return seen;
    }
};

TEST_F(CampItemPages, RightAndLeftGoRoundThePagesAndTheCursorKeepsItsRow) {
    ASSERT_NO_FATAL_FAILURE(open_belongings());
    page_t now = page();
    ASSERT_EQ(now.page, 0);
    ASSERT_EQ(now.pages, 2);
    EXPECT_EQ(now.items, 10);
    for (int row = 0; row < 5 && page().cursor_item != 3; ++row) {
        press("Down", 5);
    }
    ASSERT_EQ(page().cursor_item, 3) << "the cursor on the fourth item";

    press("Right");
    now = page();
    EXPECT_EQ(now.page, 1);
    EXPECT_EQ(now.items, pieces - 10) << "the last page holds the rest";
    EXPECT_EQ(now.cursor_item, 3) << "the cursor stays on its row of the page";
    save_shot(game->screen(), "camp_belongings_second_page");

    // Past the last page comes the first, and before the first the last.
    press("Right");
    now = page();
    EXPECT_EQ(now.page, 0);
    EXPECT_EQ(now.items, 10);
    EXPECT_EQ(now.cursor_item, 3);
    press("Left");
    EXPECT_EQ(page().page, 1);
    press("Left");
    EXPECT_EQ(page().page, 0);
    EXPECT_TRUE(list()) << "turning never closes the list";
}

} // namespace
} // namespace test
