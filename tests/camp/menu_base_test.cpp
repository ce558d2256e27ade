/*
 * Opens a small three-row menu as the root of a camp screen and checks how long its widget, its
 * row entries and its callbacks live. The fixture installs the menu through the camp's command
 * menu hook, so the hook must be set before the camp process starts. Lifetimes are watched through
 * weak pointers, because a strong one in the test would keep alive what should be gone. The last
 * test fills the same menu with trade rows or with a message in their place.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/menu_callbacks.h"
#include "camp/support/menu_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

/// Three rows whose entries the test watches.
class rows_menu_t final : public camp::menu_node_t {
public:
    rows_menu_t(camp::system_t& scene, const chain_t& chain) : menu_node_t(scene, chain) { build(); }

    void build() override {
        open_menu(default_font_size, {}, automatic, automatic, false, [](widget_t& widget, store_t&) {
            for (const std::int32_t id : {1, 2, 3}) {
                widget.add_row_ex(widget::align_t::start, u"row", id);
            }
        });
    }
    void decide(menu2::CMenu2Item*, const any::CAny* payload, inputter::state_t&, bool) override {
        decided.push_back(payload->to_int());
    }
    // The menu's token list gets the only lasting strong reference, while shown keeps a weak one.
    // A token in shown thus expires exactly when the menu drops that entry. A null entry is
    // recorded as 0.
    void on_entry(const any::CAny* entry, tokens_t& tokens) override {
        entries.push_back(entry ? entry->to_int() : 0);
        auto token = std::make_shared<int>(entries.back());
        shown.push_back(token);
        tokens.push_back(std::move(token));
    }

    std::vector<std::int32_t> decided;
    std::vector<std::int32_t> entries;
    std::vector<std::weak_ptr<int>> shown;
};

struct MenuBase : test::menu_fixture_t {
    MenuBase() {
        camp::camp_hooks().open_command_menu = [this](camp::system_t& scene) {
            menu = pre_shared::make<rows_menu_t>(scene, camp::node_t::chain_t{});
        };
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        frames(grace_frames);
    }

    std::shared_ptr<rows_menu_t> menu;
};

TEST_F(MenuBase, KeepsTheEntriesOfTheLastRowUntilTheNextOnesAreDrawn) {
    ASSERT_TRUE(menu && menu->widget());
    EXPECT_THAT(menu->entries, ElementsAre(1));
    // Column 0, row 2 is the row with id 3, hence the second entry.
    menu->widget()->grid().SetCursorAt(0, 2);
    EXPECT_THAT(menu->entries, ElementsAre(1, 3));
    // Both stand until the frame in which the new entry has been made is drawn.
    EXPECT_FALSE(menu->shown[0].expired());
    draw();
    EXPECT_TRUE(menu->shown[0].expired());
    EXPECT_FALSE(menu->shown[1].expired());
}

TEST_F(MenuBase, RebuildsAtTheSameRowAndDropsTheOldWidgetAfterTheFrame) {
    menu->widget()->set_pending_line(2);
    // Held weakly so that the test can see the old widget die. It is hidden at once but destroyed
    // only by the next frame.
    const std::weak_ptr<widget::menu::menu_t> old = menu->widget_ptr();
    menu->rebuild();
    EXPECT_NE(menu->widget_ptr(), old.lock());
    EXPECT_EQ(menu->widget()->pending_line(), 2);
    ASSERT_FALSE(old.expired());
    EXPECT_FALSE(old.lock()->grid().IsVisible());
    frame();
    EXPECT_TRUE(old.expired());
}

TEST_F(MenuBase, ACallbackOfAMenuThatIsGoneDoesNothing) {
    // The strong reference keeps the widget alive after its menu is gone, so the copied callbacks
    // can still be called with a valid grid. The filter must then answer Keep even for Down.
    const std::shared_ptr<widget::menu::menu_t> widget = menu->widget_ptr();
    const auto filter = widget->grid().InputFunc;
    const auto cursor = widget->grid().CursorFunc;
    menu->close();
    menu.reset();
    frame();
    ASSERT_TRUE(filter && cursor);
    EXPECT_EQ(filter(widget->grid(), {.id = menu2::Input_ID::Down}), menu2::Input_ID::Keep);
    cursor(widget->grid(), {0, 1});
    EXPECT_FALSE(widget->on_decide);
    EXPECT_EQ(camp::camp_body(), nullptr);
}

TEST_F(MenuBase, PlacesAChildBesideTheNearestMenuOfItsChain) {
    auto child = pre_shared::make<rows_menu_t>(menu->scene(), menu->chain());
    frame();
    // The root is centred: its child is too.
    EXPECT_EQ(child->child_position(), (camp::menu_point_t{camp::menu_point_t::unplaced, 133}));
}

} // namespace

namespace {

TEST_F(MenuBase, ATradeWithAMessageShowsItAloneAndCancelsWhenItIsChosen) {
    data.put_document(u"btText", R"json({"0": {"77": "Nothing to sell."}, "1": {}})json");
    std::vector<std::int32_t> built;
    const camp::trade_rows_fn rows = [&](widget::menu::menu_t& widget, std::int32_t value) {
        built.push_back(value);
        widget.add_row_ex(widget::align_t::start, u"good", 1);
    };
    // Choosing the message closes the menu, yet the widget is filled again afterwards, so the test
    // has to own it.
    const std::shared_ptr<widget::menu::menu_t> held = menu->widget_ptr();
    widget::menu::menu_t& widget = *held;
    widget.clear_rows();
    camp::trade_fill(*menu, widget, 77, rows, camp::buy_rows_value);
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(line_text(widget, 0), u"Nothing to sell.");
    EXPECT_TRUE(menu->cancel_on_empty());
    choose(0);
    EXPECT_EQ(heard(), u"se002");
    EXPECT_FALSE(menu->adopted());

    // Cleared first, so that the true read at the end can come only from the second fill. There
    // the message id is 0, which means no message, and the rows are built.
    camp::trade_rows_built() = false;
    camp::trade_fill(*menu, widget, 0, rows, camp::sell_rows_value);
    EXPECT_EQ(built, (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(camp::trade_rows_built());
}

} // namespace
