// The sample's camp menus played with the keys a player presses: what the shop's quantity menu offers when the purse
// is short, where the sale list's cursor goes after a sale, the belongings' return to the piece that a unit wears, and
// the youkon that the wisp's nook shares out and takes back.

#include "app/sample/item_list_cursor.h"
#include "app/support/game_fixture.h"
#include "app/support/long_frames.h"
#include "app/support/sample_game.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/distribute_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "camp/menu/refine_menu.h"
#include "camp/menu/trade_menu.h"
#include "camp/menu/youkon_menus.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "camp/viewer/captions.h"
#include "data/locale/localize_info.h"
#include "data/text/text_table.h"
#include "foundation/system/registry.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/font_text.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t tonic = 0x02000002;
constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t mira = 10;
constexpr std::int32_t pip = 20;

/// How a menu opened beside another stands to it, in units of the 1280-wide screen: how far its frame keeps from the
/// other's rows, where their last letters and figures end, and how far the two frames overlap.
struct beside_t {
    float clearance = 0;
    float overlap = 0;
};

beside_t beside(const widget::menu::menu_t& parent, const widget::menu::menu_t& child) {
    const std::optional<math::rectf_t> parent_frame = parent.grid().chrome().frame_rect();
    const std::optional<math::rectf_t> child_frame = child.grid().chrome().frame_rect();
    if (!parent_frame || !child_frame) {
        ADD_FAILURE() << "a menu without its frame";
        return {};
    }
    const menu2::grid_shape_t& rows = parent.grid().shape();
    const auto scale = static_cast<float>(settings::screen().scale);
    return {(child_frame->left - (rows.position.x + rows.size.x)) / scale,
            (parent_frame->right - child_frame->left) / scale};
}

class CampMenus : public game_fixture_t {
protected:
    CampMenus() { install_sample_game(); }

    /// Presses the key and lets what it does play for at least as long as so many of the drive's own frames, in frames
    /// four times as long.
    void press(std::string_view key, int frames = 30) {
        game->key(key);
        long_frames(*game, (frames + 3) / 4);
    }

    void open(std::string_view lua) {
        start();
        long_frames(*game, 23);
        game->lua(lua);
        long_frames(*game, 15);
        ASSERT_TRUE(camp::current_camp()) << log.take();
    }

    template <class Menu>
    [[nodiscard]] static std::shared_ptr<Menu> focused() {
        return std::dynamic_pointer_cast<Menu>(camp::focused_node());
    }

    /// The line of the focused list whose item row answers true; -1 when none does.
    [[nodiscard]] static std::int32_t line_where(const std::function<bool(const data::item_record_t&)>& wanted) {
        const auto list = focused<camp::itemlike_menu_t>();
        if (!list || !list->widget()) {
            return -1;
        }
        widget::menu::menu_t& widget = *list->widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const auto* row = widget.entry_at(line) ? widget.entry_at(line)->object<camp::row_payload_t>() : nullptr;
            const auto* item = row ? dynamic_cast<const camp::item_data_t*>(row->first.get()) : nullptr;
            if (item && wanted(item->item())) {
                return line;
            }
        }
        return -1;
    }

    [[nodiscard]] static std::int32_t cursor_line() {
        const auto list = focused<camp::itemlike_menu_t>();
        return list && list->widget() ? list->widget()->grid().GetCursor().column : -1;
    }

    /// The lines that the camp's help balloon shows now.
    [[nodiscard]] static std::vector<std::string> balloon_lines() {
        std::vector<std::string> lines;
        const auto scene = camp::current_camp();
        if (!scene || !scene->balloon_viewer()) {
            return lines;
        }
        for (const auto& token : scene->balloon_viewer()->built()) {
            if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
                lines.push_back(os::to_utf8(std::u16string_view(text->text())));
            }
        }
        return lines;
    }

    /// The line that the balloon shows after the one given, "(none)" when there is none.
    [[nodiscard]] static std::string shown_after(const std::vector<std::string>& lines, std::string_view line) {
        const auto found = std::ranges::find(lines, line);
        return found == lines.end() || found + 1 == lines.end() ? "(none)" : *(found + 1);
    }

    /// Moves the focused list's cursor down to the line.
    void down_to(std::int32_t line) {
        for (int step = 0; step < 20 && cursor_line() < line; ++step) {
            press("Down", 5);
        }
        ASSERT_EQ(cursor_line(), line);
    }
};

TEST_F(CampMenus, AGoodBeyondThePurseOffersOnlyTheReasonWhichClosesTheQuantities) {
    open("DAT_SetSigned(3, 10); SetVar('Result', -1); _DAT_Camp(2, {1})");
    // The goods; the bun costs 30.
    press("Return");
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    press("Return");
    const auto quantity = focused<camp::trade_menu_t>();
    ASSERT_TRUE(quantity) << log.take();
    EXPECT_FALSE(quantity->offered());
    ASSERT_TRUE(quantity->widget());
    EXPECT_EQ(quantity->widget()->line_count(), 1) << "the reason, and no row to choose beside it";
    EXPECT_TRUE(quantity->cancel_on_empty());
    save_shot(game->screen(), "shop_short_purse");

    press("Return");
    EXPECT_FALSE(focused<camp::trade_menu_t>()) << "choosing the reason leaves the quantities";
    EXPECT_TRUE(focused<camp::itemlike_menu_t>());
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 10);
}

TEST_F(CampMenus, SellingTheLastRowLeavesTheCursorOnTheNewLastRow) {
    open("_DAT_MakeItem(0x02000001, 3, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000002, 1, 0, 16); DAT_AddItem(); "
         "SetVar('Result', -1); _DAT_Camp(2, {1})");
    // The sale list is the second command.
    press("Down", 5);
    press("Return");
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    const std::int32_t buns = line_where([](const auto& item) { return item.id == bun; });
    const std::int32_t tonics = line_where([](const auto& item) { return item.id == tonic; });
    ASSERT_GT(buns, 0);
    ASSERT_EQ(tonics, buns + 1) << "the tonic is the last row";
    down_to(tonics);

    // One tonic: its one quantity, then the sale, for half of the 50 that the tonic costs. The quantities stand in a
    // box of their two rows, whose frame overlaps the list's and leaves its prices in sight.
    const std::int32_t money = data::ivalue_at(data::ivalue::money);
    const auto list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list && list->widget());
    press("Return");
    const auto picker = focused<camp::trade_menu_t>();
    ASSERT_TRUE(picker && picker->widget());
    save_shot(game->screen(), "sale_quantity");
    EXPECT_EQ(picker->widget()->grid().shape().size.y, 2 * picker->widget()->grid().shape().pitch.y);
    const beside_t placed = beside(*list->widget(), *picker->widget());
    EXPECT_GT(placed.overlap, 0);
    EXPECT_GE(placed.clearance, 4);
    press("Return", 60);
    ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
    EXPECT_EQ(line_where([](const auto& item) { return item.id == tonic; }), -1) << "sold";
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), money + 25);
    EXPECT_EQ(cursor_line(), buns) << "the row below the cursor has gone: it rests on the last one left";

    // Three buns, sold one: the stack stays where it was, and so does the cursor.
    press("Return");
    ASSERT_TRUE(focused<camp::trade_menu_t>());
    press("Return", 60);
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    EXPECT_EQ(data::item_list(data::item_container_t::items).records.at(0).stack, 2);
    EXPECT_EQ(cursor_line(), buns);
}

TEST_F(CampMenus, TheBelongingsComeBackToThePieceOfItsWearerWhenTheOrderChanges) {
    open("SetVar('Result', -1); _DAT_Camp(1)");
    settings::battle().sort_mode = 3;
    game->lua("BTL_EnterPlayer(10); BTL_EnterPlayer(20); _BTL_SetActivePlayer(10); "
              "_DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem()");
    ASSERT_EQ(data::item_list(data::item_container_t::items).records.size(), 2U);

    // Mira and Pip each put on a snuffer through its commands.
    press("Return");
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    for (const std::int32_t command : {camp::belongings_command::equip, camp::belongings_command::equip_other}) {
        ASSERT_TRUE(point_at_row<camp::item_data_t>([](const camp::item_data_t& row) {
            return row.item().id == snuffer && row.item().owner == 0;
        })) << log.take();
        game->frames(5);
        press("Return");
        ASSERT_TRUE(focused<camp::belongings_menu_t>()) << log.take();
        ASSERT_TRUE(point_at_command(command)) << command << log.take();
        game->frames(5);
        press("Return", 40);
        ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
    }
    const auto worn_by = [](std::int32_t unit) {
        return line_where([unit](const auto& item) { return item.id == snuffer && item.owner == unit; });
    };
    const std::int32_t miras = worn_by(mira);
    ASSERT_GE(miras, 0);
    ASSERT_EQ(worn_by(pip), miras + 1) << "what the current player wears comes first";
    ASSERT_TRUE(point_at_row<camp::item_data_t>(
        [](const camp::item_data_t& row) { return row.item().id == snuffer && row.item().owner == mira; }));
    game->frames(5);
    ASSERT_EQ(cursor_line(), miras);
    press("Return");
    ASSERT_TRUE(focused<camp::belongings_menu_t>());

    // Pip takes the lead while the commands are open; leaving them sorts the list for him.
    game->lua("_BTL_SetActivePlayer(20)");
    game->frames(10);
    press("Escape");
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    EXPECT_EQ(worn_by(pip), miras) << "Pip's snuffer now leads";
    EXPECT_EQ(cursor_line(), worn_by(mira)) << "the cursor follows Mira's snuffer, not the like copy in its place";
    save_shot(game->screen(), "belongings_worn_piece");
}

// Sharing five points out onto the wisp's Wick and taking them back, through the youkon choices and the grid: the
// allotment and the pool move together, and the wisp is worked out again each time. Wick's fifth point gives it half a
// resistance to being singed, which its sheet in the balloon shows as the lowest mark of resistance, in blue, and
// taking the points back leaves the plain dash again. FOLGRIN_SHOTS keeps the screen after each.
TEST_F(CampMenus, SharingOutYoukonAndTakingItBackMoveTheAllotmentThePoolAndTheWispsResistance) {
    open("DAT_SetSigned(3, 5000); BTL_AddValet(40); BTL_SetYoukon(20); _DAT_Camp(7, 'nook')");
    const auto wick = [] { return data::find_valet(40) ? data::find_valet(40)->youkon[1] : -1; };
    const auto pool = [] { return data::ivalue_at(data::ivalue::youkon); };
    const auto singed = [] { return shown_after(balloon_lines(), "[3f7f3f]Sg"); };
    constexpr std::string_view plain = "[a0a0a0]-";
    constexpr std::string_view resists = "[0090f0]\u25b3";
    std::string trace;
    const auto step = [&](std::string_view key, int frames) {
        press(key, frames);
        trace += std::string(key) + " ";
    };
    // The youkon list, the wisp's choices, and the grid; one step on Wick, then its confirmation.
    step("Down", 5);
    step("Return", 60);
    EXPECT_EQ(singed(), plain) << testing::PrintToString(balloon_lines());
    step("Return", 30);
    step("Return", 60);
    ASSERT_TRUE(focused<camp::distribute_menu_t>()) << trace << log.take();
    step("Left", 30);
    for (int row = 0; row < 3; ++row) {
        step("Down", 5);
    }
    step("Return", 30);
    step("Y", 60);
    step("Return", 60);
    EXPECT_EQ(wick(), 5) << trace << log.take();
    EXPECT_EQ(pool(), 15);
    for (int back = 0; back < 3 && !focused<camp::youkon_sub_menu_t>(); ++back) {
        step("Escape", 30);
    }
    ASSERT_TRUE(focused<camp::youkon_sub_menu_t>()) << trace;
    EXPECT_EQ(singed(), resists) << testing::PrintToString(balloon_lines());
    save_shot(game->screen(), "youkon_shared");

    // Take back, and its question.
    step("Down", 5);
    step("Return", 30);
    step("Y", 60);
    EXPECT_EQ(wick(), 0) << trace << log.take();
    EXPECT_EQ(pool(), 20);
    EXPECT_EQ(singed(), plain) << testing::PrintToString(balloon_lines());
    save_shot(game->screen(), "youkon_taken_back");
}

// Leaving the wisp's choices, by their back row or by Escape, gives the keys back to the youkon list, whose balloon
// tells of the wisp again without the cursor moving.
TEST_F(CampMenus, BackOnTheYoukonListTheBalloonTellsOfTheCompanionAgain) {
    open("DAT_SetSigned(3, 5000); BTL_AddValet(40); BTL_SetYoukon(20); _DAT_Camp(7, 'nook')");
    press("Down", 5);
    press("Return", 60);
    ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
    const std::vector<std::string> listed = balloon_lines();
    ASSERT_FALSE(listed.empty()) << "the list tells of the wisp under its cursor";
    for (const bool by_back_row : {true, false}) {
        SCOPED_TRACE(by_back_row ? "back row" : "Escape");
        press("Return", 30);
        ASSERT_TRUE(focused<camp::youkon_sub_menu_t>()) << log.take();
        if (by_back_row) {
            press("Down", 5);
            press("Down", 5);
            press("Return", 30);
        } else {
            press("Escape", 30);
        }
        ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
        save_shot(game->screen(), by_back_row ? "youkon_list_after_back_row" : "youkon_list_after_escape");
        EXPECT_EQ(balloon_lines(), listed) << testing::PrintToString(balloon_lines());
    }
}

// Home on an allotment row of the grid raises it by steps of five for as long as the pool and the companion's total
// allow, and End lowers it as far as it was raised: with 20 in the pool and a total of 50, Wick takes all 20. The
// wisp's row on the youkon list then counts them.
TEST_F(CampMenus, HomeRaisesAnAllotmentAsFarAsThePoolAllowsAndTheListCountsThePoints) {
    open("DAT_SetSigned(3, 5000); BTL_AddValet(40); BTL_SetYoukon(20); _DAT_Camp(7, 'nook')");
    const auto wick = [] { return data::find_valet(40) ? data::find_valet(40)->youkon[1] : -1; };
    const auto pool = [] { return data::ivalue_at(data::ivalue::youkon); };
    press("Down", 5);
    press("Return", 60);
    press("Return", 30);
    press("Return", 60);
    const auto grid = focused<camp::distribute_menu_t>();
    ASSERT_TRUE(grid) << log.take();
    press("Home", 30);
    EXPECT_EQ(grid->pending(0), 20);
    // End takes every step back again, and Home raises it anew.
    press("End", 30);
    EXPECT_EQ(grid->pending(0), 0);
    press("Home", 30);
    EXPECT_EQ(grid->pending(0), 20);
    save_shot(game->screen(), "youkon_raised_to_the_pool");
    EXPECT_EQ(wick(), 0) << "nothing is shared out before the confirmation";
    for (int row = 0; row < 3; ++row) {
        press("Down", 5);
    }
    press("Return", 30);
    press("Y", 60);
    press("Return", 60);
    EXPECT_EQ(wick(), 20) << log.take();
    EXPECT_EQ(pool(), 0);
    // Back on the youkon list, whose row sheets the wisp.
    for (int back = 0; back < 4 && !focused<camp::itemlike_menu_t>(); ++back) {
        press("Escape", 30);
    }
    ASSERT_TRUE(focused<camp::itemlike_menu_t>());
    game->frames(30);
    save_shot(game->screen(), "youkon_raised_sheet");
    const auto list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list->widget());
    const menu2::CMenu2Item* allotted = list->widget()->grid().GetItem({1, 0});
    ASSERT_TRUE(allotted);
    EXPECT_EQ(os::to_utf8(allotted->text()), "20") << "the wisp's row counts what it has been allotted";
}

// With an empty purse the build-up picker says the money is short, and the funds in the band show what the next level
// would cost: the sample's build-up prices run down from 999 at level 99 by 100 a level, after rounding to tens, so
// level 2 costs 1090 + 96 * 100.
TEST_F(CampMenus, AShortPurseLeavesThePickerSayingSoAndTheFundsShowingTheNextLevelsPrice) {
    open("DAT_SetSigned(3, 0); BTL_AddValet(40); _DAT_Camp(7, 'nook')");
    press("Return", 30);
    ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
    press("Return", 60);
    const auto picker = focused<camp::buildup_menu_t>();
    ASSERT_TRUE(picker && picker->widget()) << log.take();
    save_shot(game->screen(), "buildup_money_short");
    const menu2::CMenu2Item* reason = picker->widget()->grid().GetItem({0, 0});
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->text(), bt_text(text_group::general, camp::buildup_text::money_short));
    std::vector<std::string> band;
    if (const auto captions = camp::shared_captions()) {
        for (const auto& text : captions->texts()) {
            band.push_back(os::to_utf8(std::u16string_view(text->text())));
        }
    }
    EXPECT_THAT(band, testing::Contains(testing::EndsWith("]10690"))) << testing::PrintToString(band);
    EXPECT_THAT(band, testing::Contains(testing::EndsWith("]-10690"))) << testing::PrintToString(band);
}

// In both languages and on a larger screen, each menu that opens beside another overlaps its frame and leaves room
// between its own frame and the other's last letters: the commands' 持ち物, セーブ and ロード, the belongings' counts
// and the goods' prices.
class CampSubMenus : public CampMenus, public testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(CampSubMenus, StandClearOfTheirParentsWords) {
    const auto [japanese, width] = GetParam();
    if (japanese) {
        INTERNATIONAL::store_language(0x411);
    }
    RegistryWriteDword(static_cast<std::uint32_t>(width), u"main", u"ScreenWidth");
    RegistryWriteDword(static_cast<std::uint32_t>(width * 9 / 16), u"main", u"ScreenHeight");
    open("SetVar('Result', -1); _DAT_Camp(1)");
    game->lua("DAT_SetSigned(3, 5000); _DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem(); "
              "_DAT_MakeItem(0x02000002, 1, 0, 16); DAT_AddItem()");
    const std::string shots = std::string(japanese ? "ja_" : "en_") + std::to_string(width) + "_";
    const auto expect_clear = [](const std::shared_ptr<camp::menu_node_t>& parent,
                                 const std::shared_ptr<camp::menu_node_t>& child, std::string_view what) {
        ASSERT_TRUE(parent && parent->widget() && child && child->widget()) << what;
        const beside_t placed = beside(*parent->widget(), *child->widget());
        EXPECT_GT(placed.overlap, 0) << what;
        // A pixel of a larger screen's rounding either way.
        EXPECT_GE(placed.clearance, 4) << what;
    };

    const std::shared_ptr<camp::menu_node_t> commands = focused<camp::command_menu_t>();
    press("Return");
    const std::shared_ptr<camp::menu_node_t> belongings = focused<camp::itemlike_menu_t>();
    save_shot(game->screen(), "beside_" + shots + "belongings");
    expect_clear(commands, belongings, "the belongings beside the commands");
    press("Down", 10);
    press("Return");
    save_shot(game->screen(), "beside_" + shots + "item_commands");
    expect_clear(belongings, focused<camp::belongings_menu_t>(), "the item's commands beside the belongings");
    for (int step = 0; step < 6 && camp::current_camp(); ++step) {
        press("Escape", 20);
    }

    game->lua("SetVar('Result', -1); _DAT_Camp(2, {1})");
    long_frames(*game, 15);
    press("Return");
    const std::shared_ptr<camp::menu_node_t> goods = focused<camp::itemlike_menu_t>();
    press("Return");
    save_shot(game->screen(), "beside_" + shots + "quantity");
    expect_clear(goods, focused<camp::trade_menu_t>(), "the quantities beside the goods");
}

INSTANTIATE_TEST_SUITE_P(Languages, CampSubMenus,
                         testing::Values(std::tuple{false, 1280}, std::tuple{true, 1280}, std::tuple{true, 1920}),
                         [](const testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "ja_" : "en_") +
                                    std::to_string(std::get<1>(info.param));
                         });

// Each answer of the refinery's bench stands between the list and the status window, in both languages: for a piece
// that is not a weapon, one at its best, one beyond the purse, and the levels of one that can be raised.
class CampRefineBox : public CampMenus, public testing::WithParamInterface<bool> {
protected:
    /// The status window's left edge, where the camp puts it.
    static constexpr float status_left = 970;

    void open_bench(std::int32_t money) {
        game->lua("DAT_SetSigned(3, " + std::to_string(money) + "); SetVar('Result', -1); _DAT_Camp(3)");
        long_frames(*game, 15);
        ASSERT_TRUE(camp::current_camp()) << log.take();
        press("Return");
        ASSERT_TRUE(focused<camp::itemlike_menu_t>()) << log.take();
    }

    /// Opens the bench's box for the piece and gives how far its frame keeps from the status window's frame.
    float room_before_status(std::int32_t item, std::int32_t level, std::string_view shot) {
        const std::int32_t line =
            line_where([&](const data::item_record_t& record) { return record.id == item && record.level == level; });
        EXPECT_GE(line, 0) << shot;
        down_to(line);
        press("Return");
        const auto box = focused<camp::refine_menu_t>();
        save_shot(game->screen(), std::string("bench_") + (GetParam() ? "ja_" : "en_") + std::string(shot));
        if (!box || !box->widget() || !box->widget()->grid().chrome().frame_rect()) {
            ADD_FAILURE() << shot << ": no box";
            return 0;
        }
        // The status window has the menus' frame around it.
        const float status_frame = status_left - camp::frame_reach(*box->widget()).left;
        const float right =
            box->widget()->grid().chrome().frame_rect()->right / static_cast<float>(settings::screen().scale);
        press("Escape", 20);
        return status_frame - right;
    }
};

TEST_P(CampRefineBox, StandsBeforeTheStatusWindow) {
    if (GetParam()) {
        INTERNATIONAL::store_language(0x411);
    }
    start();
    long_frames(*game, 23);
    game->lua("_DAT_MakeItem(0x02000001, 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x03000001, 1, 0, 16); "
              "DAT_SetSelectItemLevel(99); DAT_AddItem(); _DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(open_bench(0));
    EXPECT_GE(room_before_status(bun, 0, "not_a_weapon"), 0);
    EXPECT_GE(room_before_status(snuffer, 99, "at_its_best"), 0);
    EXPECT_GE(room_before_status(snuffer, 0, "beyond_the_purse"), 0);
    for (int step = 0; step < 6 && camp::current_camp(); ++step) {
        press("Escape", 20);
    }
    ASSERT_NO_FATAL_FAILURE(open_bench(40000));
    EXPECT_GE(room_before_status(snuffer, 0, "levels"), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, CampRefineBox, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

} // namespace
} // namespace test
