/*
 * Opens item lists over a bag of herbs and checks what they show, how they page and sort, and how
 * they react to a choice or a number key. bag_t turns the store's records into row_t rows, and a
 * row_t answers a decide with a value that the test sets, so a test can look at what the list
 * makes of that answer. The herbs share one definition and are told apart by their stack sizes.
 * The bag and the settings live in global state: a test fills the bag and picks its settings
 * before it opens the list. A test that changes row_t::answer puts it back to result_stay.
 */
#include "camp/facility/facilities.h"
#include "camp/support/menu_fixture.h"
#include "data/tables/image.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

// Group "1" is keyed by the decimal form of a unit id: 100663297 is 0x06000001, the herb below.
// The two page texts differ on purpose, so that a test can tell which one was used: 25 records
// give "1/3" from 200, while a single page gives "page 1 of 1" from 199.
constexpr std::string_view texts = R"json({
  "0": {"34": "Bag", "35": "Bag", "43": "Close", "51": "Organize", "131": "Nothing here",
        "199": "page %d of %d", "200": "%d/%d"},
  "1": {"100663297": "Herb"}
})json";

/// Rows that stand for an item, and answer a decide with what the test asks.
class row_t final : public camp::belongings_item_data_t {
public:
    using belongings_item_data_t::belongings_item_data_t;

    // A test greys out a row by setting its record's stack to 0.
    [[nodiscard]] bool enabled() const override { return item().stack != 0; }
    void on_entry(tokens_t& /*tokens*/) const override {}
    camp::result_id decide(camp::itemlike_menu_t&, menu2::CMenu2Item&, const inputter::state_t&, bool) const override {
        return answer;
    }
    // The copy is made as a row_t, so it keeps the overrides above.
    [[nodiscard]] std::unique_ptr<camp::itemlike_data_t> clone() const override {
        return std::make_unique<row_t>(*this);
    }

    // Static because the list makes the rows itself and a test has no hold on them; the value also
    // outlasts a rebuild. It is shared by every row and by later tests, so whoever changes it must
    // set it back to result_stay.
    static inline camp::result_id answer = camp::io_t::result_stay;
};

class bag_t final : public camp::belongings_plugin_t {
public:
    // itemlike_plugin_t is a virtual base, so the most derived class has to construct it itself;
    // the call that belongings_plugin_t makes to it is ignored here.
    explicit bag_t(camp::system_t& scene, bool close_row = false)
        : itemlike_plugin_t(scene), belongings_plugin_t(scene), close_row_(close_row) {}

    // The text is followed by the number of records and the list's header value, as in "Bag
    // 25/99".
    [[nodiscard]] std::u16string title() const override { return count_title(34); }
    [[nodiscard]] bool has_close_row() const override { return close_row_; }
    [[nodiscard]] camp::result_id close_result(const inputter::state_t&) const override { return closing; }
    std::unique_ptr<camp::itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override {
        return std::make_unique<row_t>(scene(), record, index);
    }

    // What choosing the close row or the empty row answers. With result_no_opinion the list goes
    // on to close; result_stay keeps it open.
    camp::result_id closing = camp::io_t::result_no_opinion;

private:
    bool close_row_;
};

// Starts a camp and leaves its command menu focused, ready to open lists from. The texts go in
// before the camp starts, and the grace frames have to pass before the focused menu is fetched.
struct ItemList : test::menu_fixture_t {
    ItemList() {
        herb.flags.set(info::unit_flag_t::identified_by_default);
        data.put_document(u"btText", texts);
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        // Drops what was heard while the camp started, so that a test's first check meets only its
        // own sounds.
        static_cast<void>(heard());
    }

    // Gives the records stacks of 1, 2, 3 and so on, so a stack size tells a record's first place
    // even after sorting. The records point at the fixture's herb and are valid only as long as
    // the fixture lives. A count of 0 leaves the list empty.
    void fill_bag(std::size_t count) {
        auto& bag = data::edit_item_list(data::item_container_t::items);
        // The number after the slash in the title.
        bag.header = 99;
        bag.records.clear();
        for (std::size_t i = 0; i < count; ++i) {
            bag.records.push_back({.id = herb.id, .info = &herb, .stack = static_cast<std::int32_t>(i + 1)});
        }
    }

    // The plugin is given away here, so a test sets it up before the call.
    std::shared_ptr<camp::itemlike_menu_t> open(std::unique_ptr<camp::itemlike_plugin_t> plugin) {
        return open_list(*command, std::move(plugin));
    }

    /// The stack sizes of the data rows shown, which name the records by their place.
    static std::vector<std::int32_t> shown(camp::itemlike_menu_t& menu) {
        std::vector<std::int32_t> stacks;
        menu.widget()->for_each_row([&](any::CAny& value, menu2::CMenu2Item&, menu2::CMenu2Item*) {
            // Organize, close and "nothing here" rows carry another payload and are passed over,
            // so the result holds data rows only. The cast below is unchecked and relies on these
            // lists making item rows.
            if (const auto* row = value.object<camp::row_payload_t>()) {
                stacks.push_back(static_cast<const camp::item_data_t&>(*row->first).item().stack);
            }
            return true;
        });
        return stacks;
    }

    info::unitinf_t herb{.id = 0x06000001, .kind = info::unit_kind_t::consumable};
    std::shared_ptr<camp::command_menu_t> command;
};

// Paging is tested as plain arithmetic, without a menu.
TEST(ItemPaging, ClampsThePageAndTurnsRoundOrStaysAtTheEnds) {
    // Out of range on purpose. 25 records at ten a page make pages 0 to 2, so 7 is pulled back to
    // 2, whose window runs from 20 up to, but not including, 25.
    std::int32_t page = 7;
    std::int32_t pages = 0;
    const camp::page_window_t window = camp::page_records(true, 25, page, pages);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(window.first, 20U);
    EXPECT_EQ(window.end, 25U);
    page = 0;
    // An empty list still has one page, so page 0 stays a valid page and the count never reads
    // zero.
    EXPECT_EQ(camp::page_records(true, 0, page, pages).end, 0U);
    EXPECT_EQ(pages, 1);

    struct turn_case_t {
        std::int32_t page, delta;
        bool repeat;
        std::int32_t expected;
        bool turned;
    };
    // All on three pages. A fresh press wraps, from 0 to 2 and from 2 to 0, while a held key stops
    // at the end it reaches. Stopping there still counts as turned; only a delta of 0 does not.
    const turn_case_t cases[] = {
        {0, -1, true, 0, true}, {0, -1, false, 2, true}, {2, 1, true, 2, true},
        {2, 1, false, 0, true}, {1, 1, false, 2, true},  {1, 0, false, 1, false},
    };
    for (const turn_case_t& each : cases) {
        const camp::page_turn_t turn = camp::turned_page(each.page, 3, each.delta, each.repeat);
        EXPECT_EQ(turn.page, each.expected) << each.page << " " << each.delta << " " << each.repeat;
        EXPECT_EQ(turn.turned, each.turned);
    }
}

// Goes from three pages to two and then to one, through the records in the store and a rebuild, as
// when items are used up while the list is open.
TEST_F(ItemList, ShowsTenRecordsAPageAndFollowsTheListWhenItShrinks) {
    fill_bag(25);
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(shown(*menu), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The text counts pages from 1, while page() counts from 0: the last page reads 3 but is 2
    // below.
    EXPECT_EQ(menu->plugin().title_right(), u"1/3");
    EXPECT_EQ(menu->plugin().title(), u"Bag 25/99");
    // The owner's icon cell, then the item's own, so that names line up with the command rows.
    EXPECT_EQ(line_text(*menu->widget(), 0), u"{00}{00}Herb");

    shot("item_list_first_page");
    // Left from the first page goes round to the last, and the input is used up.
    EXPECT_EQ(menu->remap_input(menu2::Input_ID::Left, false, false), menu2::Input_ID::None);
    EXPECT_EQ(menu->plugin().page(), 2);
    EXPECT_EQ(shown(*menu), (std::vector<std::int32_t>{21, 22, 23, 24, 25}));

    // With six records gone the third page is gone too: the cursor goes to the last row of the new last page.
    data::edit_item_list(data::item_container_t::items).records.resize(19);
    // The rows were built from the records as they were, so the list has to be built again to
    // follow the change.
    menu->rebuild();
    EXPECT_EQ(menu->plugin().page(), 1);
    EXPECT_EQ(shown(*menu), (std::vector<std::int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(menu->widget()->pending_line(), 8);

    data::edit_item_list(data::item_container_t::items).records.resize(4);
    menu->rebuild();
    EXPECT_EQ(menu->plugin().title_right(), u"page 1 of 1");
    // A single page has nowhere to turn to, so the arrow is not there at all.
    EXPECT_EQ(menu->widget()->button(widget::menu::menu_t::button_place_t::left), nullptr);
}

TEST_F(ItemList, ThePageArrowsShowTheirOwnPictures) {
    // Each picture is as wide as its id is past 0x400, so its width tells which one a button shows.
    std::vector<imageinf_t> images;
    // Widths run from 1 for 0x400 to 8 for 0x407, so no two pictures can be mistaken for each
    // other.
    for (std::int32_t id = 0x400; id <= 0x407; ++id) {
        images.push_back({.id = id, .right = static_cast<float>(id - 0x400 + 1), .bottom = 10, .file_name = "arrows"});
    }
    data.put_table(image_table, images);
    fill_bag(25);
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    using place_t = widget::menu::menu_t::button_place_t;
    using widget::menu::button_state_t;
    // Turns a width back into an id: a picture 4 wide is 4 + 0x400 - 1 = 0x403. A missing button
    // or image gives 0, which matches no expected id, so it shows up as a failed check rather than
    // a crash.
    const auto picture = [&](place_t place, button_state_t state) {
        const widget::menu::aux_button_t* button = menu->widget()->button(place);
        const widget::image_t* image = button ? button->image_of(state) : nullptr;
        return image ? static_cast<std::int32_t>(image->placed({}, {1, 1}).area.width()) + 0x400 - 1 : 0;
    };
    // Each arrow takes three ids in a row, for normal, hover and pressed; the right arrow's follow
    // the left one's.
    EXPECT_EQ(picture(place_t::left, button_state_t::normal), 0x402);
    EXPECT_EQ(picture(place_t::left, button_state_t::hover), 0x403);
    EXPECT_EQ(picture(place_t::left, button_state_t::pressed), 0x404);
    EXPECT_EQ(picture(place_t::right, button_state_t::normal), 0x405);
    EXPECT_EQ(picture(place_t::right, button_state_t::hover), 0x406);
    EXPECT_EQ(picture(place_t::right, button_state_t::pressed), 0x407);
}

TEST_F(ItemList, AnEmptyListShowsOneGreyRowThatClosesIt) {
    fill_bag(0);
    // Both rounds choose the same row and hear the same sound; only the plugin's close result
    // decides whether the list stays.
    for (const auto& [closing, open_after] :
         {std::pair{camp::io_t::result_no_opinion, false}, std::pair{camp::io_t::result_stay, true}}) {
        auto plugin = std::make_unique<bag_t>(command->scene(), true);
        plugin->closing = closing;
        auto menu = open(std::move(plugin));
        ASSERT_TRUE(menu);
        // The row for the empty list comes first and the close row after it.
        EXPECT_THAT(line_ids(*menu->widget()), ElementsAre(131, 43));
        EXPECT_EQ(line_text(*menu->widget(), 0), u"{00}{00}Nothing here");
        choose(0);
        EXPECT_EQ(heard(), u"se002");
        EXPECT_EQ(menu->adopted(), open_after);
        // In the result_stay round the list is still open and would otherwise lie over the command
        // menu when the test ends.
        menu->close();
    }
}

TEST_F(ItemList, ShowsTheOrganizeRowAsTheSortSettingSays) {
    fill_bag(3);
    struct case_t {
        std::int32_t mode;
        bool row;
        bool sorted;
    };
    // Mode 0 neither sorts nor offers to, mode 2 shows the row and waits for it to be chosen, and
    // mode 3 sorts on opening and needs no row.
    for (const case_t& each : {case_t{0, false, false}, case_t{2, true, false}, case_t{3, false, true}}) {
        // Sorting changes the order of the records in the store, so each round starts from a fresh
        // bag with the smallest stack first.
        fill_bag(3);
        settings::battle().sort_mode = each.mode;
        auto menu = open(std::make_unique<bag_t>(command->scene()));
        ASSERT_TRUE(menu);
        const std::vector<std::int32_t> ids = line_ids(*menu->widget());
        EXPECT_EQ(ids.front() == camp::list_row::organize, each.row) << each.mode;
        // The largest stacks go first once the bag is organized.
        EXPECT_EQ(shown(*menu).front(), each.sorted ? 3 : 1) << each.mode;
        if (each.row) {
            // The cursor starts on the organize row. A line still waiting to be applied is in
            // pending_line(); after that only the grid knows it, where a list line is a column.
            EXPECT_EQ(menu->widget()->pending_line().value_or(menu->widget()->grid().GetCursor().column), 0);
        }
        menu->close();
    }
}

TEST_F(ItemList, DecidingTheOrganizeRowSortsTheBag) {
    fill_bag(3);
    settings::battle().sort_mode = 2;
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    choose(0);
    EXPECT_EQ(heard(), u"se001");
    // Asks for the focused list again, so the check does not depend on the choice keeping the same
    // menu object.
    EXPECT_EQ(shown(*focused<camp::itemlike_menu_t>()), (std::vector<std::int32_t>{3, 2, 1}));
}

TEST_F(ItemList, OrganizingSortsTheListAndMarksItsRowInEveryLook) {
    fill_bag(3);
    settings::battle().sort_mode = 2;
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    // Called directly, without a choice, so only the sorting and the marking of the row are under
    // test.
    menu->organize(0);
    EXPECT_EQ(shown(*menu), (std::vector<std::int32_t>{3, 2, 1}));
    const any::CAny* value = menu->widget()->entry_at(0);
    // The organize row holds a bare number instead of a row payload; to_int() below relies on
    // that.
    ASSERT_TRUE(camp::payload_is_int(value));
    EXPECT_EQ(value->to_int(), camp::list_row::organize);
    const menu2::CMenu2Item* row = menu->widget()->grid().GetItemAt(0, 0);
    ASSERT_TRUE(row);
    // A row has a look of its own for each draw state, so a colour set on one alone would be lost
    // as soon as another menu covers the list.
    for (const auto state :
         {menu2::draw_state_t::active, menu2::draw_state_t::in_front_group, menu2::draw_state_t::behind}) {
        EXPECT_EQ(row->look(state).color, camp::itemlike_menu_t::organized_colour) << static_cast<int>(state);
    }
}

TEST_F(ItemList, RefusesADisabledRowAndAppliesWhatAnEnabledOneAnswers) {
    fill_bag(2);
    // Makes the first row a disabled one; the second keeps its stack of 2.
    data::edit_item_list(data::item_container_t::items).records[0].stack = 0;
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    choose(0);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_TRUE(menu->adopted());
    // Closes the list alone: the command menu below it must stay.
    row_t::answer = camp::io_t::result_close;
    choose(1);
    EXPECT_FALSE(menu->adopted());
    EXPECT_TRUE(command->adopted());
    row_t::answer = camp::io_t::result_stay;
}

TEST_F(ItemList, ItemRowsNameTheirStacksAndKeys) {
    info::unitinf_t single{.id = 0x06000002, .kind = info::unit_kind_t::consumable};
    single.item.stack_limit = 1;
    info::unitinf_t pair = single;
    pair.item.stack_limit = 2;
    info::unitinf_t sword{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    // Equipment shows no count, and its level is part of its key. A stack of one is counted only
    // when the definition lets it grow: with a limit of 1 the text is empty, with 2 it is "x1". A
    // stack of 3 shows "x3" even where the limit is 1.
    const struct {
        data::item_record_t item;
        std::u16string right;
        camp::itemlike_data_t::key_t key;
    } cases[] = {
        {{.id = single.id, .info = &single, .stack = 1}, u"", {single.id, 0}},
        {{.id = pair.id, .info = &pair, .stack = 1}, u"x1", {pair.id, 0}},
        {{.id = single.id, .info = &single, .stack = 3}, u"x3", {single.id, 0}},
        {{.id = sword.id, .info = &sword, .flags = data::item_flag::equipment, .level = 4}, u"", {sword.id, 4}},
    };
    for (const auto& each : cases) {
        const row_t row(command->scene(), each.item, 0);
        EXPECT_EQ(row.right_text(), each.right) << each.item.id;
        EXPECT_EQ(row.shortcut_key(), each.key) << each.item.id;
    }
}

} // namespace

namespace {

/// A bag whose number keys choose rows, or register them.
class numbered_bag_t final : public camp::belongings_plugin_t {
public:
    // One flag drives both answers below, so the keys either decide or register, and never both.
    numbered_bag_t(camp::system_t& scene, bool decides)
        : itemlike_plugin_t(scene), belongings_plugin_t(scene), decides_(decides) {}

    [[nodiscard]] std::u16string title() const override { return u"Bag"; }
    [[nodiscard]] bool number_keys_decide() const override { return decides_; }
    [[nodiscard]] bool number_keys_register() const override { return !decides_; }
    std::unique_ptr<camp::itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override {
        return std::make_unique<row_t>(scene(), record, index);
    }

private:
    bool decides_;
};

TEST_F(ItemList, ANumberKeyChoosesItsRowOrRegistersTheRowUnderTheCursor) {
    fill_bag(3);
    // The cursor's row refuses: only the row of the key can close the list.
    data::edit_item_list(data::item_container_t::items).records[0].stack = 0;
    std::int32_t fired = 10;
    // A key fires for one frame only: the exchange hands out the number and puts back 10, which
    // this test uses for no key.
    camp::menu_hooks().fired_shortcut_key = [&] { return std::exchange(fired, 10); };
    std::vector<std::pair<std::int32_t, camp::itemlike_data_t::key_t>> registered;
    // Takes the place of the registration menu and notes what it would have been opened with.
    camp::menu_hooks().open_shortcut_registration = [&](camp::menu_node_t&, inputter::state_t&, std::int32_t slot,
                                                        camp::itemlike_data_t::key_t key,
                                                        camp::menu_node_t::tokens_t&) {
        registered.emplace_back(slot, key);
        return true;
    };

    auto menu = open(std::make_unique<numbered_bag_t>(command->scene(), true));
    ASSERT_TRUE(menu);
    row_t::answer = camp::io_t::result_close;
    fired = 2;
    frame();
    EXPECT_FALSE(menu->adopted()) << "the row of key 2 was chosen, whatever the cursor's row";
    row_t::answer = camp::io_t::result_stay;

    menu = open(std::make_unique<numbered_bag_t>(command->scene(), false));
    ASSERT_TRUE(menu);
    // The bag has three rows, yet key 4 works: when keys register, the number names the slot and
    // the cursor names the item.
    fired = 4;
    frame();
    EXPECT_EQ(heard(), u"se001");
    ASSERT_EQ(registered.size(), 1U);
    EXPECT_EQ(registered[0].first, 4);
    EXPECT_EQ(registered[0].second, (camp::itemlike_data_t::key_t{herb.id, 0}));
}

} // namespace

namespace {

TEST_F(ItemList, TakesTextsAsTextAndTheirMarkersOnlyWhereTheyAreFormats) {
    // The title holds markers that would read arguments if it were ever used as a format. Two
    // records fit on one page, so the page count comes from text 199.
    data.put_document(u"btText", R"json({"0": {"34": "%s%n%s", "199": "%s of %s"}, "1": {}})json");
    fill_bag(2);
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->plugin().title(), u"%s%n%s 2/99");
    // The page count's text is a format, whose markers get numbers that they do not fit.
    const std::u16string pages = menu->plugin().title_right();
    // Only the fixed part is checked; what a number turns into under %s is left open.
    EXPECT_NE(pages.find(u" of "), std::u16string::npos) << std::string(pages.begin(), pages.end());
}

} // namespace

namespace {

TEST_F(ItemList, ARefiningStackPreviewsTheWornPieceOfItsKindAtItsNewLevel) {
    info::unitinf_t sword{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    // Both skills belong to the herb and this one comes first in the table, so the preview has to
    // pick by kind, not take the first skill it meets.
    info::skillinf_t hone{.id = herb.id, .kind = 3};
    info::skillinf_t refine{.id = herb.id, .kind = 14};
    refine.params[0] = 5;
    refine.params[1] = 7;
    data.put_table(info::skill_table, {hone, refine});
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = sword.id, .info = &sword, .flags = data::item_flag::equipment, .owner = 10, .level = 3}};
    const data::item_record_t stack{.id = herb.id, .info = &herb, .stack = 1};

    struct case_t {
        std::int32_t unit, cap;
        std::optional<std::int32_t> level;
    };
    // The worn sword has level 3 and the stone adds 5, giving 8. A cap of 6 cuts that to 6, and a
    // cap of 3 leaves nothing to gain, so there is no preview. Unit 20 wears no such piece, and
    // unit 0 stands for nobody.
    for (const case_t& each : {case_t{10, 99, 8}, case_t{10, 6, 6}, case_t{10, 3, std::nullopt},
                               case_t{20, 99, std::nullopt}, case_t{0, 99, std::nullopt}}) {
        const auto shown = camp::level_raise_preview(stack, each.unit, each.cap);
        EXPECT_EQ(shown ? std::optional(shown->level) : std::nullopt, each.level) << each.unit << " " << each.cap;
    }
}

} // namespace

namespace {

TEST_F(ItemList, KeepsTheCursorInTheSecondGridRow) {
    fill_bag(3);
    auto menu = open(std::make_unique<bag_t>(command->scene()));
    ASSERT_TRUE(menu);
    menu2::CMenu2& grid = menu->widget()->grid();
    // Asks for grid row 0 and must end in row 1 with the column kept. Other tests read the
    // cursor's column as the list line, which holds only if the column survives such a move.
    grid.SetCursorAt(0, 2);
    EXPECT_EQ(grid.GetCursor().row, 1);
    EXPECT_EQ(grid.GetCursor().column, 2);
}

} // namespace
