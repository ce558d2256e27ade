/*
 * Trades through a shop's menus and checks the quantities offered, the money moved, the bag's
 * contents and the "Result" that the screen leaves. A test opens a shop with a given purse, puts
 * records straight into the bag and opens the goods or the sale list; it then picks a quantity as
 * the player would, or calls offer() and trade() on a row directly. Rows and tests work on the
 * same global bag and money, so a change made on one side shows on the other.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/item_menus_connect.h"
#include "camp/menu/trade_menu.h"
#include "camp/support/menu_fixture.h"
#include "camp/viewer/connect_viewers.h"
#include "camp/viewer/money_viewer.h"
#include "data/tables/shop.h"
#include "data/tables/unit.h"
#include "script/variables.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;

constexpr std::string_view texts = R"json({
  "0": {"43": "Cancel", "45": "Buy", "46": "Sell", "51": "Organize", "113": "Purse is full", "114": "Not enough money",
        "116": "No room", "117": "None left", "119": "%d for", "120": "Sell %d", "131": "Nothing here",
        "133": "Owned Price", "135": "Count Price", "170": "Sell it", "179": "Storage now holds %u",
        "199": "%d/%d", "200": "%d/%d"},
  "1": {"100663297": "Herb", "117440513": "Sword", "100663298": "Lamp oil"}
})json";

constexpr std::int32_t herb_id = 0x06000001;
constexpr std::int32_t oil_id = 0x06000002;
constexpr std::int32_t sword_id = 0x07000001;

struct Shop : test::menu_fixture_t {
    Shop() {
        data.put_document(u"btText", texts);
        test::put_wave("sound/se087.wav", test::steady_sound(3000));
        // price_word counts in tens, which the sums in the tests below depend on.
        herb.item.price_word = 3; // 30 a unit
        herb.item.stack_limit = 20;
        oil.item.price_word = 0; // free
        oil.item.stack_limit = 20;
        sword.item.price_word = 50; // 500
        data.put_table(info::unit_table, {herb, oil, sword});
        data.put_table(info::shop_table, {{.list_id = 7, .unit_ids = {herb_id, oil_id, sword_id, 0}}});
        camp::connect_camp_viewers();
        camp::connect_item_menus();
        set_named_int("Result", -100);
        auto& bag = data::edit_item_list(data::item_container_t::items);
        // The header is the number of records the bag can hold. It is the 5 in titles such as "Buy
        // 1/5", and it bounds the room that offer() works out.
        bag.header = 5;
        bag.records.clear();
    }
    ~Shop() override {
        // The tables are globals that outlive the fixture, so the records put by the constructor
        // are dropped here.
        info::unit_table.fld_reset();
        info::shop_table.fld_reset();
    }

    void open_shop(std::int32_t money) {
        data::set_ivalue(data::ivalue::money, money);
        // A positive id names a goods list, here the one put under list_id 7; the storage test
        // passes a negative id for another kind of offer.
        const std::int32_t ids[] = {7};
        camp::start_camp_process(io(), camp::make_shop(0, ids));
        // A new screen ignores input for a quarter of a second, so a choice made sooner would be
        // lost.
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        ASSERT_TRUE(command);
        // Discards the sound of opening, so that the next one heard belongs to the test's own
        // action.
        static_cast<void>(heard());
    }

    /// Opens the goods (line 0) or the sale list (line 1) from the shop's command menu.
    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t line) {
        // Unlike the base's open_list(), which is handed a plugin, this goes through a choice in
        // the command menu that open_shop() left in focus.
        choose(line);
        static_cast<void>(heard());
        return focused<camp::itemlike_menu_t>();
    }

    /// The line of the first data row whose item has this id.
    static std::int32_t line_of(camp::menu_node_t& menu, std::int32_t id) {
        widget::menu::menu_t& widget = *menu.widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            // Lines with another payload or none, such as the closing row, are passed over. The
            // unchecked cast below relies on the lines with a row_payload_t being item rows, which
            // holds for the goods and sale lists.
            const auto* row = widget.entry_at(line) ? widget.entry_at(line)->object<camp::row_payload_t>() : nullptr;
            if (row && static_cast<const camp::item_data_t&>(*row->first).item().id == id) {
                return line;
            }
        }
        // Callers check for -1 or rely on having put the item there themselves.
        return -1;
    }

    std::vector<std::u16string> texts_of(camp::menu_node_t& menu) {
        std::vector<std::u16string> out;
        for (std::int32_t line = 0; line < menu.widget()->line_count(); ++line) {
            out.push_back(line_text(*menu.widget(), line));
        }
        return out;
    }

    /// As heard(), telling the trade's own sound apart.
    std::u16string heard_trade() {
        // heard() would take se087 for se003, as both are positive and below 4000. Here the cut at
        // 2500 parts them: se087 plays at 3000, se003 at 2000.
        const auto samples = sound.mix(64);
        std::int16_t last = 0;
        for (const std::int16_t sample : samples) {
            last = sample != 0 ? sample : last;
        }
        // Mixes on until the sound has run out, so the next call does not hear it again.
        static_cast<void>(sound.mix(44100));
        return last == 0 ? u"" : last > 4000 ? u"se001" : last < 0 ? u"se002" : last > 2500 ? u"se087" : u"se003";
    }

    /// Closes every menu of the screen, which then ends and publishes its "Result".
    void close_scene() {
        if (auto node = camp::focused_node()) {
            node->close_all();
        }
        // The fixture's own pointer to the command menu is let go before the frames that end the
        // screen; tests that call this reset their local menu pointers first for the same reason.
        command.reset();
        frames(3);
        EXPECT_EQ(camp::camp_body(), nullptr);
    }

    void put_herbs(std::initializer_list<std::int32_t> stacks) {
        auto& bag = data::edit_item_list(data::item_container_t::items);
        for (const std::int32_t stack : stacks) {
            // Records go in as given, with no merging and no check against the header, so {15, 20}
            // stays two stacks. `info` comes from the unit table, which the constructor has filled
            // by then.
            bag.records.push_back({.id = herb_id, .info = info::find_unitinf(herb_id), .stack = stack});
        }
    }

    info::unitinf_t herb{.id = herb_id, .kind = info::unit_kind_t::consumable};
    info::unitinf_t oil{.id = oil_id, .kind = info::unit_kind_t::consumable};
    info::unitinf_t sword{.id = sword_id, .kind = info::unit_kind_t::weapon};
    std::shared_ptr<camp::command_menu_t> command;
};

TEST_F(Shop, BuyingTakesUnitByUnitPaysAndReportsTheResult) {
    open_shop(100);
    // The herbs go in after the shop opens but before its goods list does, so the list's title and
    // owned count include them.
    put_herbs({15});
    auto goods = open_list(0);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->plugin().title(), u"Buy 1/5");
    const std::int32_t herb_line = line_of(*goods, herb_id);
    ASSERT_GE(herb_line, 0);
    // Owned units, then the cost.
    EXPECT_EQ(line_text(*goods->widget(), herb_line, 1), u"    15     30");

    choose(herb_line);
    EXPECT_EQ(heard(), u"se001");
    auto quantity = focused<camp::trade_menu_t>();
    ASSERT_TRUE(quantity);
    // 100 buys three at 30; rows run from the largest quantity down, then the cancel row.
    EXPECT_THAT(texts_of(*quantity), testing::ElementsAre(u"3 for", u"2 for", u"1 for", u"Cancel"));
    // `column` is the line here: 2 is "1 for", so the cursor starts on the smallest quantity and
    // not on the top line.
    EXPECT_EQ(quantity->widget()->grid().GetCursor().column, 2);
    // Goods are counted out in the lists' small size.
    EXPECT_EQ(quantity->widget()->setup().font_size, 20);

    choose(1);
    EXPECT_EQ(heard_trade(), u"se087");
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 40);
    const auto& bag = data::item_list(data::item_container_t::items).records;
    // Summed over the records, so the check does not depend on whether the new units joined the
    // old stack.
    std::int32_t units = 0;
    for (const auto& record : bag) {
        units += record.id == herb_id ? record.stack : 0;
    }
    EXPECT_EQ(units, 17);
    EXPECT_FALSE(focused<camp::trade_menu_t>());

    goods.reset();
    quantity.reset();
    close_scene();
    // A purchase leaves 1; the sale test further down expects 2.
    EXPECT_EQ(get_named_int("Result"), 1);
}

TEST_F(Shop, QuantityOffersFollowRoomMoneyAndStacks) {
    open_shop(10'000);
    auto goods = open_list(0);
    ASSERT_TRUE(goods);
    // The row belongs to the list's widget, so `goods` has to stay open, and must not be rebuilt,
    // while `row` is in use.
    const auto* row_payload = goods->widget()->entry_at(line_of(*goods, herb_id))->object<camp::row_payload_t>();
    const auto& row = static_cast<const camp::trade_row_t&>(*row_payload->first);

    auto& bag = data::edit_item_list(data::item_container_t::items);
    // Three free records of 20 and five more on a stack of 15.
    put_herbs({15, 20});
    // The smaller limit wins: 10'000 would pay for 333 herbs, but the room ends at 65. Below, 90
    // pays for exactly three, and 29 falls one short of a single herb.
    EXPECT_EQ(row.offer(10'000), (camp::trade_offer_t{65, 0, false}));
    EXPECT_EQ(row.offer(90), (camp::trade_offer_t{3, 0, false}));
    EXPECT_EQ(row.offer(29), (camp::trade_offer_t{0, camp::trade_text::short_of_money, false}));
    // With two records allowed and both at 20, neither a free record nor a part-filled stack is
    // left. The row was not rebuilt, so offer() reads the bag as it stands.
    bag.header = 2;
    bag.records[0].stack = 20;
    EXPECT_EQ(row.offer(10'000), (camp::trade_offer_t{0, camp::trade_text::no_room, false}));
}

TEST_F(Shop, AGoodBeyondThePurseShowsOnlyWhyAndRefuses) {
    open_shop(20);
    auto goods = open_list(0);
    ASSERT_TRUE(goods);
    choose(line_of(*goods, herb_id));
    // The refusal sounds, yet a quantity menu still opens, because it is what shows the reason.
    EXPECT_EQ(heard(), u"se003");
    auto quantity = focused<camp::trade_menu_t>();
    ASSERT_TRUE(quantity);
    EXPECT_FALSE(quantity->offered());
    EXPECT_THAT(texts_of(*quantity), testing::ElementsAre(u"Not enough money")) << "the reason alone";
    // Choosing the reason cancels the menu.
    choose(0);
    EXPECT_EQ(heard(), u"se002");
    EXPECT_FALSE(focused<camp::trade_menu_t>());
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 20);
}

TEST_F(Shop, SellingWalksOnToTheNextStackAndReportsTheResult) {
    open_shop(0);
    put_herbs({7, 5});
    auto sale = open_list(1);
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->plugin().title(), u"Sell 2/5");
    const std::int32_t first = line_of(*sale, herb_id);
    ASSERT_GE(first, 0);
    const auto* row_payload = sale->widget()->entry_at(first)->object<camp::row_payload_t>();
    const auto& row = static_cast<const camp::trade_row_t&>(*row_payload->first);
    // A shop pays the item's price (30) times the factor, 1 without one.
    EXPECT_EQ(row.price(), 30);
    // The sale list shows the size of this stack, where the goods list shows the units owned.
    EXPECT_EQ(line_text(*sale->widget(), first, 1), u"x7     30");

    // trade() is called on the row itself, without a quantity menu, and takes the money viewer as
    // its second argument.
    auto* viewer = camp::trade_money_viewer(sale->scene());
    ASSERT_NE(viewer, nullptr);
    // Ten from a stack of seven: the stack goes, and three come from the other.
    EXPECT_EQ(row.trade(10, *viewer), camp::io_t::result_close);
    EXPECT_EQ(heard_trade(), u"se087");
    // Ten at 30 make 300. Seven empty the first record, which is removed, and three taken from the
    // five leave 2.
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 300);
    const auto& bag = data::item_list(data::item_container_t::items).records;
    ASSERT_EQ(bag.size(), 1U);
    EXPECT_EQ(bag[0].stack, 2);

    sale.reset();
    close_scene();
    EXPECT_EQ(get_named_int("Result"), 2);
}

TEST_F(Shop, SalesStopAtTheCurrencyCeiling) {
    open_shop(99'999'989);
    put_herbs({5});
    auto sale = open_list(1);
    ASSERT_TRUE(sale);
    const auto* row_payload = sale->widget()->entry_at(line_of(*sale, herb_id))->object<camp::row_payload_t>();
    const auto& row = static_cast<const camp::trade_row_t&>(*row_payload->first);
    // Ten below the ceiling at 4 a unit would offer two; at 30 a unit nothing fits.
    EXPECT_EQ(row.offer(99'999'990 - 1), (camp::trade_offer_t{0, camp::trade_text::at_ceiling, false}));
    EXPECT_EQ(row.offer(99'999'999 - 70), (camp::trade_offer_t{2, 0, false}));

    auto* viewer = camp::trade_money_viewer(sale->scene());
    // The purse has room for 10 and three herbs would bring 90. The sale is refused as a whole and
    // not cut down to what fits, so the stack keeps its 5.
    EXPECT_EQ(row.trade(3, *viewer), camp::io_t::result_refused);
    EXPECT_EQ(heard_trade(), u"se003");
    EXPECT_EQ(data::item_list(data::item_container_t::items).records[0].stack, 5);
}

TEST_F(Shop, TheListsStandLeftOfCentreAndTheQuantityMenuOpensOverTheirRightEdgeARowBelowTheCursor) {
    // Both lists sit at (1280 - width) / 2 - 50 with halves to even, 133 from the top, in rows of 24 (120 % of
    // the lists' size 20); the quantity menu reaches 7 back over the list's right edge.
    struct case_t {
        // `list_line` is the line in the shop's command menu, 0 for the goods and 1 for the sale;
        // the other two are the expected left edges.
        std::int32_t list_line;
        std::int32_t list_x;
        std::int32_t quantity_x;
    };
    const case_t cases[] = {
        {0, 359, 814}, // the goods, 462 wide: 409 - 50; 359 + 462 - 7
        {1, 390, 782}, // the sale, 399 wide: 390.5 goes to the even 390; 390 + 399 - 7
    };
    for (const auto& [list_line, list_x, quantity_x] : cases) {
        SCOPED_TRACE(list_line);
        // The shop is opened once per case, which works because close_scene() has ended the camp
        // of the case before.
        open_shop(10'000);
        put_herbs({5});
        auto list = open_list(list_line);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->origin(), (camp::menu_point_t{list_x, 133}));
        const std::int32_t herb_line = line_of(*list, herb_id);
        ASSERT_GE(herb_line, 0);
        choose(herb_line);
        static_cast<void>(heard());
        auto quantity = focused<camp::trade_menu_t>();
        ASSERT_TRUE(quantity);
        EXPECT_EQ(quantity->anchor(), (camp::menu_point_t{quantity_x, 133 + (herb_line + 1) * 24}));
        EXPECT_EQ(quantity->widget()->setup().x, static_cast<float>(quantity_x));
        list.reset();
        quantity.reset();
        close_scene();
        // The bag outlives the camp; without this the second case would start with the first one's
        // herbs still in it.
        data::edit_item_list(data::item_container_t::items).records.clear();
    }
}

TEST_F(Shop, ASinglePieceSellsAsOneAndTheListFindsItAgain) {
    open_shop(0);
    // The reference is kept and read again after the sale, which changes this same list.
    auto& bag = data::edit_item_list(data::item_container_t::items);
    // No stack is given for the sword; the menu then offers "Sell it" in place of a counted "Sell
    // %d".
    bag.records.push_back({.id = sword_id, .info = info::find_unitinf(sword_id), .flags = data::item_flag::equipment});
    auto sale = open_list(1);
    ASSERT_TRUE(sale);
    choose(line_of(*sale, sword_id));
    EXPECT_EQ(heard(), u"se001");
    auto quantity = focused<camp::trade_menu_t>();
    ASSERT_TRUE(quantity);
    EXPECT_THAT(texts_of(*quantity), testing::ElementsAre(u"Sell it", u"Cancel"));
    // The player's own things in the command menus' size.
    EXPECT_EQ(quantity->widget()->setup().font_size, 25);
    choose(0);
    EXPECT_EQ(heard_trade(), u"se087");
    EXPECT_TRUE(bag.records.empty());
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 500);
}

TEST_F(Shop, StorageExpansionsCostTheNextPriceUntilTheShopsLimit) {
    info::unitinf_t expansion{.id = camp::special_offer_id, .kind = info::unit_kind_t::valuable};
    expansion.item.sub_kind = 7;
    // Puts the constructor's three units again beside the expansion, so that the table holds all
    // four.
    data.put_table(info::unit_table, {herb, oil, sword, expansion});
    // Three prices are given although the shop sells two expansions, so that the end of the offer
    // cannot come from the prices running out.
    data.put_table(info::expansion_table, {{.price = 100}, {.price = 200}, {.price = 300}});
    data::set_ivalue(data::ivalue::money, 1000);
    // Two expansions at most, asked for by the negative id.
    const std::int32_t ids[] = {-2};
    camp::start_camp_process(io(), camp::make_shop(0, ids));
    frames(grace_frames);
    command = focused<camp::command_menu_t>();
    ASSERT_TRUE(command);
    auto goods = open_list(0);
    ASSERT_TRUE(goods);
    auto* viewer = camp::trade_money_viewer(goods->scene());
    ASSERT_NE(viewer, nullptr);
    // Finds the row afresh at each call, since rebuild() may replace the rows that an earlier
    // pointer led to. Null means that the expansion is no longer offered.
    const auto expansion_row = [&]() -> const camp::goods_row_t* {
        const std::int32_t line = line_of(*goods, camp::special_offer_id);
        return line < 0 ? nullptr
                        : static_cast<const camp::goods_row_t*>(
                              goods->widget()->entry_at(line)->object<camp::row_payload_t>()->first.get());
    };
    // The first pass costs 100 with none owned, the second 200 with one owned. price() is negative
    // for these goods, while the herb in the sale test has a positive one.
    for (const auto& [price, owned] : {std::pair{100, u"    0    100"}, std::pair{200, u"    1    200"}}) {
        const camp::goods_row_t* row = expansion_row();
        ASSERT_NE(row, nullptr) << price;
        EXPECT_EQ(row->price(), -price);
        EXPECT_EQ(row->right_text(), owned);
        // One is offered although the purse would pay for several, as each expansion has its own
        // price.
        EXPECT_EQ(row->offer(viewer->amount()), (camp::trade_offer_t{1, 0, false}));
        EXPECT_EQ(row->trade(1, *viewer), camp::io_t::result_close);
        // The goods list shows the next price, or drops the row, once it has been rebuilt.
        goods->rebuild();
    }
    EXPECT_EQ(data::ivalue_at(data::ivalue::storage_expansions), 0x3000);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 700);
    // The third price, 300, could be paid from the 700 left, so it is the shop's limit of two that
    // removes the row.
    EXPECT_EQ(expansion_row(), nullptr);
    // The fixture's destructor resets the unit and shop tables but not this one, which is put in
    // this test alone.
    info::expansion_table.fld_reset();
}

} // namespace
