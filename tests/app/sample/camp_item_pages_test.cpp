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
#include "settings/screen.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using place_t = widget::menu::menu_t::button_place_t;

/// Where a list's page arrow is drawn on the screen; nothing when the list has no such arrow or it has no picture.
std::optional<math::rectf_t> arrow_area(widget::menu::menu_t& widget, place_t place) {
    const widget::menu::aux_button_t* button = widget.button(place);
    const widget::image_t* picture = button ? button->image_of(widget::menu::button_state_t::normal) : nullptr;
    if (!picture) {
        return std::nullopt;
    }
    const menu2::grid_layout_t& layout = widget.grid().layout();
    const math::vec2_t anchor = place == place_t::left ? widget::menu::left_traits_t{nullptr}.anchor(layout)
                                                       : widget::menu::right_traits_t{nullptr}.anchor(layout);
    const auto scale = static_cast<float>(settings::screen().scale);
    return picture->placed(anchor, {scale, scale}).area;
}

math::point_t middle(const math::rectf_t& area) {
    return math::point_t{static_cast<int>((area.left + area.right) / 2),
                         static_cast<int>((area.top + area.bottom) / 2)};
}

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
    save_shot(*game, "camp_belongings_second_page");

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

TEST_F(CampItemPages, ThePageArrowsShowAtTheListsSidesAndAClickTurnsThePage) {
    draw_frames();
    ASSERT_NO_FATAL_FAILURE(open_belongings());
    widget::menu::menu_t* widget = list()->widget();
    ASSERT_TRUE(widget);
    const auto area_of = [&](place_t place) { return arrow_area(*widget, place); };
    // Pixels of the arrows' gold in the picture's place on the screen.
    const auto gold_pixels = [&](const math::rectf_t& area) {
        const gfx::image_t screen = game->screen();
        int near = 0;
        for (int y = std::max(0, static_cast<int>(area.top));
             y < std::min(screen.height(), static_cast<int>(area.bottom)); ++y) {
            for (int x = std::max(0, static_cast<int>(area.left));
                 x < std::min(screen.width(), static_cast<int>(area.right)); ++x) {
                const gfx::color_t pixel = screen.at(x, y);
                constexpr int tolerance = 24;
                near += std::abs(gfx::red_of(pixel) - 0xff) < tolerance &&
                        std::abs(gfx::green_of(pixel) - 0xe7) < tolerance &&
                        std::abs(gfx::blue_of(pixel) - 0xa0) < tolerance;
            }
        }
        return near;
    };
    const std::optional<math::rectf_t> left = area_of(place_t::left);
    const std::optional<math::rectf_t> right = area_of(place_t::right);
    ASSERT_TRUE(left && right) << "both arrows have their pictures" << log.take();
    EXPECT_GT(gold_pixels(*left), 40) << "the left arrow is drawn";
    EXPECT_GT(gold_pixels(*right), 40) << "the right arrow is drawn";
    EXPECT_LT(left->left, widget->grid().layout().body().left) << "left of the list";
    EXPECT_GT(right->right, widget->grid().layout().body().right) << "right of the list";

    game->click(middle(*right));
    game->frames(20);
    EXPECT_EQ(page().page, 1) << "a click on the right arrow turns to the next page";
    save_shot(*game, "camp_belongings_page_arrows");
    game->click(middle(*left));
    game->frames(20);
    EXPECT_EQ(page().page, 0) << "and one on the left arrow back";
    EXPECT_TRUE(list());
}

// Beside the page count in the caption the list shows a mark for each way; a click on a mark turns the page, as a click
// on the arrow beside the list does.
TEST_F(CampItemPages, TheCaptionsMarksBesideThePageCountTurnThePage) {
    draw_frames();
    ASSERT_NO_FATAL_FAILURE(open_belongings());
    widget::menu::menu_t* widget = list()->widget();
    ASSERT_TRUE(widget);
    const menu2::grid_layout_t& layout = widget->grid().layout();
    // The arrows' places in the caption, measured in half characters from the top right corner of the list's body;
    // between them the page count "1/2".
    const std::int32_t digits = 2;
    const math::rectf_t left_mark{-(digits + 6.25F) - 3.5F, -1.25F, -(digits + 6.25F), 0};
    const math::rectf_t right_mark{-4.75F, -1.25F, -1.25F, 0};
    const auto on_screen = [&](const math::rectf_t& area) {
        const math::vec2_t unit{static_cast<float>(settings::screen().scale) *
                                    static_cast<float>(widget->setup().font_size) / 2,
                                layout.pitch().y};
        const math::rectf_t body = layout.body();
        return math::rectf_t{body.right + area.left * unit.x, body.top + area.top * unit.y,
                             body.right + area.right * unit.x, body.top + area.bottom * unit.y};
    };
    // The runs of columns that the caption's cyan inks, from a little left of the left mark's place to the body's
    // right edge: one for each mark and one for the count between them.
    const auto inked_runs = [&](const math::rectf_t& from) {
        const gfx::image_t screen = game->screen();
        const auto inked = [&](int x) {
            for (int y = static_cast<int>(from.top); y < static_cast<int>(from.bottom); ++y) {
                const gfx::color_t pixel = screen.at(x, y);
                if (gfx::red_of(pixel) < 0x60 && gfx::green_of(pixel) > 0xc0 && gfx::blue_of(pixel) > 0xc0) {
                    return true;
                }
            }
            return false;
        };
        constexpr int gap = 6;
        std::vector<std::pair<int, int>> runs;
        int blank = gap;
        for (int x = static_cast<int>(from.left) - 30; x < static_cast<int>(layout.body().right); ++x) {
            if (!inked(x)) {
                ++blank;
            } else if (std::exchange(blank, 0) >= gap) {
                runs.emplace_back(x, x + 1);
            } else if (!runs.empty()) {
                runs.back().second = x + 1;
            }
        }
        return runs;
    };
    const math::rectf_t left = on_screen(left_mark);
    const math::rectf_t right = on_screen(right_mark);
    const auto runs = inked_runs(left);
    std::string seen;
    for (const auto& [from, to] : runs) {
        seen += " " + std::to_string(from) + "-" + std::to_string(to);
    }
    ASSERT_EQ(runs.size(), 3u) << "a mark, the count and a mark:" << seen;
    EXPECT_GE(runs[0].first, left.left) << "the left mark lies where a click turns back:" << seen;
    EXPECT_LE(runs[0].second, left.right) << seen;
    EXPECT_GE(runs[1].first, left.right) << "the count lies between the two:" << seen;
    EXPECT_LE(runs[1].second, right.left) << seen;
    EXPECT_GE(runs[2].first, right.left) << "the right mark lies where a click turns on:" << seen;
    EXPECT_LE(runs[2].second, right.right) << seen;
    save_shot(*game, "camp_belongings_caption_marks");

    game->click(middle(right));
    game->frames(20);
    EXPECT_EQ(page().page, 1) << "a click on the right mark turns to the next page";
    game->click(middle(left));
    game->frames(20);
    EXPECT_EQ(page().page, 0) << "and one on the left mark back";
    EXPECT_TRUE(list());
}

/// A shop of the proving ground whose twelve goods fill a page of ten and one of two.
class CampGoodsPages : public game_fixture_t {
protected:
    CampGoodsPages() { install_proving_game(); }

    [[nodiscard]] static std::shared_ptr<camp::itemlike_menu_t> list() {
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    }
};

// Held past the last page, or before the first, the key keeps the page as it is: the list is not made anew, so the
// cursor stays on the very row it was on.
TEST_F(CampGoodsPages, HoldingTheKeyAtTheEndOfTheGoodsLeavesTheListAsItIs) {
    start();
    game->frames(90);
    game->lua("DAT_SetSigned(3, 500); SetVar('Result', -1); _DAT_Camp(2, {0x0BA0})");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    game->key("Return");
    game->frames(30);
    ASSERT_TRUE(list()) << log.take();
    ASSERT_EQ(list()->plugin().pages(), 2);
    ASSERT_EQ(list()->plugin().page(), 0);

    const auto hold_at_the_end = [&](std::string_view key, std::int32_t end) {
        game->hold(key);
        game->frames(2);
        ASSERT_EQ(list()->plugin().page(), end) << key;
        const auto menu = list();
        const any::CAny* row = menu->current_entry();
        ASSERT_TRUE(row);
        game->frames(60);
        game->release(key);
        game->frames(5);
        EXPECT_EQ(list(), menu);
        EXPECT_EQ(list()->plugin().page(), end) << key << " held stays on the page";
        EXPECT_EQ(list()->current_entry(), row) << key << " held leaves the rows as they were";
    };
    hold_at_the_end("Right", 1);
    hold_at_the_end("Left", 0);
}

// A player with only a mouse opens the goods with a click on the shop's command and turns their pages with the arrows
// beside the list, round from the first page to the last.
TEST_F(CampGoodsPages, TheArrowsBesideTheGoodsTurnTheirPagesUnderTheMouse) {
    start();
    game->frames(90);
    game->lua("DAT_SetSigned(3, 500); SetVar('Result', -1); _DAT_Camp(2, {0x0BA0})");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    const auto commands = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
    ASSERT_TRUE(commands && commands->widget()) << log.take();
    game->click(commands->widget()->grid().layout().pointer_place({0, 0}));
    game->frames(30);
    ASSERT_TRUE(list()) << "the first command opens the goods" << log.take();
    ASSERT_EQ(list()->plugin().pages(), 2);

    const std::optional<math::rectf_t> right = arrow_area(*list()->widget(), place_t::right);
    const std::optional<math::rectf_t> left = arrow_area(*list()->widget(), place_t::left);
    ASSERT_TRUE(left && right) << "the goods show both arrows" << log.take();
    game->click(middle(*right));
    game->frames(20);
    EXPECT_EQ(list()->plugin().page(), 1) << "the right arrow turns to the second page";
    save_shot(*game, "shop_goods_second_page");
    game->click(middle(*left));
    game->frames(20);
    EXPECT_EQ(list()->plugin().page(), 0) << "the left arrow turns back";
    game->click(middle(*left));
    game->frames(20);
    EXPECT_EQ(list()->plugin().page(), 1) << "and before the first page comes the last";
}

} // namespace
} // namespace test
