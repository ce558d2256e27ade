/*
 * Checks the windows that a camp screen shows beside its menus: the balloon, the caption band, the
 * money counters and the status window. The fixture clears the stored values, writes a small
 * config and text table and connects the viewers; most tests then open a shop and work on the
 * viewers of its scene. What is shown hangs on shared tokens: a test holds one to keep an entry,
 * cover, caption or preview alive and drops it to bring back what was there before. Many such
 * changes appear only after an update, so the number of updates between steps is part of what is
 * tested.
 */
#include "camp/facility/facilities.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/camp_process.h"
#include "camp/scene/system.h"
#include "camp/support/camp_fixture.h"
#include "camp/text/description_text.h"
#include "camp/viewer/captions.h"
#include "camp/viewer/connect_viewers.h"
#include "camp/viewer/money_viewer.h"
#include "camp/viewer/status_viewer.h"
#include "data/support/data_folder.h"
#include "data/tables/image.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "support/screen_size_name.h"
#include "ui/support/menu_art.h"
#include "ui/widget/font_text.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/line_segment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

// The store is cleared before and after each test, since script values and item lists would
// otherwise carry over from one to the next. The viewers are connected before a test opens its
// screen.
struct Viewers : test::camp_fixture_t {
    explicit Viewers(math::extent_t screen = {1280, 720}) : camp_fixture_t(screen) {
        data::clear_store();
        // These two are the balloon box's target alphas under a cover: 0.25 for level 0 and 0.8
        // for level 1.
        data.put_config({{225, 0.25}, {226, 0.8}});
        data.put_document(u"btText", R"json({"0": {"109": "Gold", "110": "Change", "111": "Left", "151": "Souls"},
                                             "1": {}})json");
        camp::connect_camp_viewers();
    }
    ~Viewers() override {
        data::clear_store();
        // Drops the texts read from this fixture's document. Tests that put another btText call
        // this too, right after the put and before they open the shop.
        reset_bt_text();
    }

    // Starting a camp makes it the current one, so the returned scene is the new shop even when
    // another screen was open.
    std::shared_ptr<camp::system_t> open_shop() {
        camp::start_camp_process(io(), camp::make_shop(0, {}));
        return camp::current_camp();
    }

    // Keeps the font texts in the order they were built and skips other kinds of token. The texts
    // are copied, so the result stays valid when the balloon is rebuilt.
    static std::vector<std::u16string> texts(const camp::balloon_viewer_t& viewer) {
        std::vector<std::u16string> out;
        for (const auto& token : viewer.built()) {
            if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
                out.emplace_back(std::u16string_view(text->text()));
            }
        }
        return out;
    }

    // Reads one column of a caption list, from the first row to the last. The index is not
    // checked, so each row must have that cell.
    static std::vector<std::u16string> row_texts(const camp::caption_list_t& list, std::size_t cell) {
        std::vector<std::u16string> out;
        for (const auto& [row, cells] : list) {
            out.emplace_back(std::u16string_view(cells[cell].text));
        }
        return out;
    }

    test::data_folder_t data;
};

TEST(BalloonText, SplitsAtLineEndsAndSlashes) {
    using piece = camp::balloon_piece_t;
    // The number in a piece is how many rows the text after it moves down: 1 after a line feed, 4
    // after a slash, a carriage return or the end. A carriage return with its line feed counts as
    // one break. A break at the very end adds no empty piece, so "/a//" gives three pieces, not
    // four.
    const struct {
        std::u16string text;
        std::vector<piece> pieces;
    } cases[] = {
        {u"a/b", {{u"a", 4}, {u"b", 4}}},
        {u"a\nb", {{u"a", 1}, {u"b", 4}}},
        {u"a\r\n", {{u"a", 4}}},
        {u"a\rb", {{u"a", 4}, {u"b", 4}}},
        {u"/a//", {{u"", 4}, {u"a", 4}, {u"", 4}}},
        {u"plain", {{u"plain", 4}}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camp::split_balloon_text(c.text), c.pieces) << std::string(c.text.begin(), c.text.end());
    }
}

TEST_F(Viewers, TextAdvancesByTheLinesItTakes) {
    const auto viewer = open_shop()->balloon_viewer();
    const camp::entry_handle_t handle = viewer->open_entry();
    // Split at the line feed, the text moves from row 5 by 1 + 4 to 10; with a slash it moves by 4
    // + 4 to 13. Without the last argument "a/b" stays whole and moves by 4 to 9.
    EXPECT_EQ(viewer->add_text(0, handle, 5, u"a\nb", true), 10);
    EXPECT_EQ(viewer->add_text(0, handle, 5, u"a/b", true), 13);
    EXPECT_EQ(viewer->add_text(0, handle, 5, u"a/b"), 9);
    // An empty text adds no part and leaves the row at 1. The five parts counted below are two,
    // two and one from the calls above.
    EXPECT_EQ(viewer->add_text_right(89, handle, 1, u"", true), 1);
    EXPECT_EQ(handle.parts->size(), 5U);
    // A handle without an entry takes no text, and the row comes back unchanged.
    EXPECT_EQ(viewer->add_text(0, camp::entry_handle_t{}, 3, u"none"), 3);
}

TEST_F(Viewers, TheBalloonShowsTheNewestLiveEntryOnTheSecondAdvance) {
    const auto viewer = open_shop()->balloon_viewer();
    // The handle's owner keeps the entry alive. The balloon shows the newest entry whose owner
    // still exists, and a change takes two updates to appear: after the first, the old content is
    // still there.
    auto older = viewer->open_entry();
    viewer->add_text(0, older, 1, u"old");
    update();
    EXPECT_TRUE(texts(*viewer).empty());
    update();
    EXPECT_THAT(texts(*viewer), ElementsAre(u"old"));

    auto newer = viewer->open_entry();
    viewer->add_text(0, newer, 1, u"first/second", true);
    update();
    EXPECT_THAT(texts(*viewer), ElementsAre(u"old"));
    update();
    EXPECT_THAT(texts(*viewer), ElementsAre(u"first", u"second"));

    // Dropping the newer owner uncovers the older entry, again on the second update.
    newer.owner.reset();
    update();
    update();
    EXPECT_THAT(texts(*viewer), ElementsAre(u"old"));
    older.owner.reset();
    update();
    update();
    EXPECT_TRUE(viewer->built().empty());
}

TEST_F(Viewers, TheShowTokenShowsAndHidesTheBalloonAtOnce) {
    const auto viewer = open_shop()->balloon_viewer();
    update();
    EXPECT_EQ(viewer->root().alpha, 0);
    auto shown = viewer->show();
    // While a token is held, asking again returns the same one, so the balloon has a single shared
    // show state.
    EXPECT_EQ(viewer->show(), shown);
    update();
    EXPECT_EQ(viewer->root().alpha, 1);
    shown.reset();
    // Hiding takes effect as the token goes, with no update between. Showing waits for the next
    // update, which is why the alpha is still 0 right after the new token is made.
    EXPECT_EQ(viewer->root().alpha, 0);
    shown = viewer->show();
    EXPECT_EQ(viewer->root().alpha, 0);
    update();
    EXPECT_EQ(viewer->root().alpha, 1);
}

TEST_F(Viewers, CoversShareNearLevelsStackOthersAndFadeBack) {
    const auto viewer = open_shop()->balloon_viewer();
    const auto shown = viewer->show();
    auto menu = viewer->cover(0);
    // A second cover of the same level shares both parts of the first, while level 1 below gets a
    // different first part.
    auto again = viewer->cover(0);
    EXPECT_EQ(menu->first, again->first);
    EXPECT_EQ(menu->second, again->second);
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.25);
    auto scene = viewer->cover(1);
    EXPECT_NE(scene->first, menu->first);
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.8);
    update();
    EXPECT_DOUBLE_EQ(viewer->box_alpha(), 0.8);
    scene.reset();
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.25);
    update();
    // On the way back from 0.8 to 0.25 the box moves by 2 per second, so a single update takes off
    // 2 * frame_seconds and does not jump to the target.
    EXPECT_NEAR(viewer->box_alpha(), 0.8 - 2 * frame_seconds, 1e-9);
    menu.reset();
    // Both holders of level 0 have to let go before the target returns to 1.
    again.reset();
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 1);
}

TEST_F(Viewers, TheCaptionBandLaysRowsOutFromTheRight) {
    open_shop();
    const auto band = camp::shared_captions();
    ASSERT_TRUE(band);
    EXPECT_EQ(camp::shared_captions(), band);
    const auto owner = std::make_shared<int>(0);
    // A cell is a text, a width and an alignment: -1 left, 0 centred, 1 right. Cells are laid from
    // the right edge at -55, so in row 0 "1" fills -155 to -55 and "a" fills -205 to -155. The
    // single cell "b", 50 wide and left-aligned, starts at -105.
    band->push(camp::caption_list_t{{0, {{u"a", 50, -1}, {u"1", 100, 1}}}, {1, {{u"b", 50, -1}}}, {2, {{u"c", 60, 0}}}},
               owner, false);
    const auto rect = band->band()->rect();
    EXPECT_EQ(rect.top, -42);
    EXPECT_EQ(rect.bottom, 27);
    EXPECT_EQ(rect.left, -448);
    // Rows are 20 apart, at -20, 0 and 20, inside the band's -42 to 27.
    std::vector<math::vec2_t> places;
    for (const auto& text : band->texts()) {
        places.push_back(text->position());
    }
    // Row 0 from the right: "1" ends at -55, then "a" starts at -205; row 2 is centred in its 60 pixels.
    EXPECT_THAT(places, ElementsAre(math::vec2_t{-55, -20}, math::vec2_t{-205, -20}, math::vec2_t{-105, 0},
                                    math::vec2_t{-85, 20}));
}

TEST_F(Viewers, CaptionsShowTheNewestLiveListAndEndWithTheLast) {
    open_shop();
    const auto band = camp::shared_captions();
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    band->push(u"first", first, false);
    band->push(u"second", second, false);
    ASSERT_EQ(band->texts().size(), 1U);
    EXPECT_EQ(std::u16string_view(band->texts()[0]->text()), u"second");
    // The band does not own what it shows: once the owner is gone, the next update falls back to
    // the newest list that still has one.
    second.reset();
    update();
    EXPECT_EQ(std::u16string_view(band->texts()[0]->text()), u"first");

    auto third = std::make_shared<int>(0);
    // Pushed with true, this list takes the place of the earlier ones: the owner of "first" is
    // still alive, and yet the band ends when the third owner goes. Even an empty list has a band
    // while it lasts.
    band->push(camp::caption_list_t{}, third, true);
    EXPECT_EQ(band->band()->rect().top, -22);
    third.reset();
    update();
    EXPECT_TRUE(band->ended());
    EXPECT_FALSE(band->band());
    // An ended band is not handed out again.
    EXPECT_NE(camp::shared_captions(), band);
}

TEST_F(Viewers, AScreenThatReplacesOneStillInItsFrameShowsItsOwnMoney) {
    data::set_ivalue(data::ivalue::money, 1000);
    camp::start_camp_process(io(), std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script));
    // The hub's own frame is still running: it lives on until that ends.
    const auto hub = camp::current_camp();
    const auto hub_band = camp::shared_captions();
    const auto shop = open_shop();
    ASSERT_NE(shop, hub);
    const auto band = camp::shared_captions();
    ASSERT_NE(band, hub_band);
    EXPECT_TRUE(band->shown_in(shop.get()));
    std::vector<std::u16string> shown;
    for (const auto& text : band->texts()) {
        shown.emplace_back(std::u16string_view(text->text()));
    }
    // Compares a subset, because the band also holds the other cells of the money block.
    EXPECT_THAT(shown, testing::IsSupersetOf({u"Gold", u"1000"}));
}

TEST_F(Viewers, NoCampScreenMeansNoCaption) {
    // The fixture connects the viewers but starts no camp, so there is no screen to hold a band,
    // and a pushed caption is refused.
    EXPECT_FALSE(camp::shared_captions());
    EXPECT_FALSE(camp::push_camp_caption(u"lost", std::make_shared<int>(0), true));
}

TEST_F(Viewers, AStaticViewerShowsTheAmountForItsLife) {
    data::set_ivalue(data::ivalue::money, 1000);
    data::set_ivalue(data::ivalue::youkon, 7);
    const auto scene = open_shop();
    {
        // The inner block bounds the viewer's life. Both amounts are joined into one text, hence
        // the single entry on the band.
        const auto viewer = pre_shared::make<camp::static_youkon_viewer_t>(*scene);
        const auto band = camp::shared_captions();
        ASSERT_TRUE(band);
        ASSERT_EQ(band->texts().size(), 1U);
        EXPECT_EQ(std::u16string_view(band->texts()[0]->text()), u"Gold 1000  Souls 7");
    }
    update();
    // Passes with no band at all as well as with one that has no texts, since either means that
    // the amount is gone.
    EXPECT_FALSE(camp::shared_captions() && !camp::shared_captions()->texts().empty());
}

TEST_F(Viewers, AMoneyPreviewShowsTheChangeAndWhatRemains) {
    data::set_ivalue(data::ivalue::money, 1000);
    const auto viewer = pre_shared::make<camp::dynamic_money_viewer_t>(*open_shop(), camp::amount_kind::money);
    // Column 0 holds the labels and column 1 the amounts. Without a preview the change and the
    // remainder are empty, not 0.
    EXPECT_THAT(row_texts(viewer->captions(), 0), ElementsAre(u"Gold", u"Change", u"Left"));
    EXPECT_THAT(row_texts(viewer->captions(), 1), ElementsAre(u"1000", u"", u""));
    auto cost = viewer->preview_money(-300);
    // The change is written without its sign and the colour tag tells the direction: a cost of 300
    // has one colour, 0 is white. The remainder is 1000 - 300 = 700.
    EXPECT_THAT(row_texts(viewer->captions(), 1), ElementsAre(u"1000", u"[ffff796a]300", u"[ffffc060]700"));
    // The newest live preview wins, even one of 0. When it is dropped, the next update brings back
    // the cost still held by the other token.
    auto even = viewer->preview_money(0);
    EXPECT_THAT(row_texts(viewer->captions(), 1), ElementsAre(u"1000", u"[ffffffff]0", u"[ffffc060]1000"));
    even.reset();
    update();
    EXPECT_THAT(row_texts(viewer->captions(), 1), ElementsAre(u"1000", u"[ffff796a]300", u"[ffffc060]700"));
    cost.reset();
    update();
    EXPECT_THAT(row_texts(viewer->captions(), 1), ElementsAre(u"1000", u"", u""));
    // Only the newest block is on the band.
    EXPECT_EQ(camp::shared_captions()->texts().size(), 6U);
}

TEST_F(Viewers, TheYoukonViewerShowsTheSecondCounterBesideTheMoney) {
    data::set_ivalue(data::ivalue::money, 50);
    data::set_ivalue(data::ivalue::youkon, 9);
    const auto viewer = pre_shared::make<camp::dynamic_youkon_viewer_t>(*open_shop(), camp::amount_kind::money);
    // Cells 0 and 1 are the money, the later ones the second counter. With no preview of that
    // counter its cells take up no width.
    EXPECT_EQ(viewer->captions().at(0)[2].width, 0);
    auto change = viewer->preview_counter(4);
    const auto& row0 = viewer->captions().at(0);
    EXPECT_EQ(std::u16string_view(row0[3].text), u"Souls");
    EXPECT_EQ(row0[3].width, 50);
    // A gain has a colour of its own, and the remainder is 9 + 4 = 13.
    EXPECT_THAT(row_texts(viewer->captions(), 4), ElementsAre(u"9", u"[ff6ab5ff]4", u"[ffffc060]13"));
    change.reset();
    update();
    EXPECT_EQ(viewer->captions().at(0)[2].width, 0);
    EXPECT_EQ(viewer->captions().at(0)[4].width, 0);
    // Without a race its texts go too: a cell of no width would still be drawn over the money.
    EXPECT_THAT(row_texts(viewer->captions(), 4), ElementsAre(u"", u"", u""));
    EXPECT_TRUE(viewer->captions().at(0)[3].text.empty());
}

TEST_F(Viewers, TheStatusWindowPutsTheLeaderFirstAndUnderlinesARow) {
    data.put_document(u"btText", R"json({"0": {"288": "Lv", "290": "Next %d", "293": "HP", "294": "Atk",
                                             "295": "Def", "296": "Mag", "287": "%s%s"},
                                       "1": {"10": "Ann", "20": "Bo"}})json");
    reset_bt_text();
    data.put_table(info::unit_table, {info::unitinf_t{.id = 10, .kind = info::unit_kind_t::unit},
                                      info::unitinf_t{.id = 20, .kind = info::unit_kind_t::unit}});
    data::set_ivalue(data::ivalue::player_id, 10);
    const auto scene = open_shop();
    const auto viewer = scene->status_viewer();
    ASSERT_TRUE(viewer);
    // The first text of a block is the member's title, and its height tells the place: 57 is the
    // leading place, 237 the second.
    const auto title = [&](std::size_t block) {
        const auto& text = *viewer->member_texts(block).front();
        return std::pair{std::u16string(std::u16string_view(text.text())), text.position().y};
    };
    EXPECT_EQ(title(0), std::pair(std::u16string(u"Ann"), 57.0F));
    EXPECT_EQ(title(1), std::pair(std::u16string(u"Bo"), 237.0F));
    EXPECT_EQ(std::u16string_view(viewer->head_texts().front()->text()), u"Lv");

    data::set_ivalue(data::ivalue::player_id, 20);
    // Switching moves the blocks but keeps their numbers: Ann stays block 0 and Bo block 1, and
    // just their places are exchanged.
    scene->switch_player(20);
    EXPECT_EQ(title(0).second, 237.0F);
    EXPECT_EQ(title(1).second, 57.0F);

    auto mark = viewer->highlight_row(1);
    ASSERT_TRUE(viewer->member_line(1));
    const auto* line = dynamic_cast<const widget::line_segment_t*>(viewer->member_line(1).get());
    ASSERT_TRUE(line);
    // The second row of the leading block: 57 + 22 + 20, and the line 8.5 below, rounded to even.
    EXPECT_EQ(line->start.y, 108);
    EXPECT_EQ(line->end.x, 246);
    // The underline lasts as long as its token and goes with it, without an update.
    mark.reset();
    EXPECT_FALSE(viewer->member_line(1));
    // The unit table outlives the fixture, so the test empties it for the next one.
    info::unit_table.fld_reset();
}

// Without a leader in script value 0, as in a camp before any battle, the first member leads: the two blocks are not
// drawn over each other in the second place.
TEST_F(Viewers, TheStatusWindowWithoutALeaderPutsTheFirstMemberFirst) {
    data.put_document(u"btText", R"json({"0": {"287": "%s%s"}, "1": {"10": "Ann", "20": "Bo"}})json");
    reset_bt_text();
    data.put_table(info::unit_table, {info::unitinf_t{.id = 10, .kind = info::unit_kind_t::unit},
                                      info::unitinf_t{.id = 20, .kind = info::unit_kind_t::unit}});
    // No player_id is set here, and the fixture's clear_store() has removed any earlier one, so
    // the window opens without a leader.
    const auto scene = open_shop();
    const auto viewer = scene->status_viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->member_texts(0).front()->position().y, 57.0F);
    EXPECT_EQ(viewer->member_texts(1).front()->position().y, 237.0F);
    info::unit_table.fld_reset();
}

TEST_F(Viewers, TheStatusWindowShowsTheMembersAndTheirEmptySlotsWithTheirIcons) {
    data.put_document(u"btText", R"json({"0": {"287": "%s%s", "108": "%s -"}, "1": {"10": "Ann", "20": "Bo"}})json");
    reset_bt_text();
    info::unitinf_t ann{.id = 10, .kind = info::unit_kind_t::unit};
    // Bit 1 is the lowest one set in 0b0110, so the second type of weapon gives the icon: picture
    // 0x21000021, shown as {21}.
    ann.unit.equipment_mask = 0b0110; // the first type of weapon she may hold decides
    data.put_table(info::unit_table, {ann, info::unitinf_t{.id = 20, .kind = info::unit_kind_t::unit}});
    // Ann's own picture and the pictures of the second type of weapon and of protectors; none for accessories.
    data.put_table(
        image_table,
        {{.id = 0x2110000A, .icon = 0x12}, {.id = 0x21000021, .icon = 0x21}, {.id = 0x21000030, .icon = 0x30}});
    data::set_ivalue(data::ivalue::player_id, 10);
    const auto scene = open_shop();
    const auto viewer = scene->status_viewer();
    ASSERT_TRUE(viewer);
    const auto shown = [&](std::size_t block) {
        std::vector<std::u16string> out;
        const auto& texts = viewer->member_texts(block);
        out.emplace_back(std::u16string_view(texts.front()->text()));
        // The last three texts of a block are its weapon, protector and accessory slots. The block
        // must hold at least three texts for this step back from the end.
        for (auto text = texts.end() - 3; text != texts.end(); ++text) {
            out.emplace_back(std::u16string_view((*text)->text()));
        }
        return out;
    };
    // An icon fills the first %s of its line, so a slot without a picture keeps the bare " -".
    // Ann's own picture id ends in 0A, her unit id 10.
    EXPECT_THAT(shown(0), ElementsAre(u"{12}Ann", u"{21} -", u"{30} -", u" -"));
    // Bo has no picture and may hold no weapon, so no weapon icon either.
    EXPECT_THAT(shown(1), ElementsAre(u"Bo", u" -", u"{30} -", u" -"));
    info::unit_table.fld_reset();
    image_table.fld_reset();
}

TEST_F(Viewers, TheStatusWindowLeavesOutAMemberThatTheGameHasNoRecordOf) {
    data.put_document(u"btText", R"json({"0": {"287": "%s%s", "293": "HP"}, "1": {"10": "Ann"}})json");
    reset_bt_text();
    // Only Ann gets a record. The second member keeps its block number but has no texts, so asking
    // for block 1 is still valid and gives an empty list.
    data.put_table(info::unit_table, {info::unitinf_t{.id = 10, .kind = info::unit_kind_t::unit}});
    data::set_ivalue(data::ivalue::player_id, 10);
    const auto scene = open_shop();
    const auto viewer = scene->status_viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(std::u16string_view(viewer->member_texts(0).front()->text()), u"Ann");
    EXPECT_TRUE(viewer->member_texts(1).empty());
    // Nor does a preview or an underline bring it back.
    const auto mark = viewer->highlight_row(0);
    EXPECT_TRUE(viewer->member_texts(1).empty());
    EXPECT_FALSE(viewer->member_line(1));
    info::unit_table.fld_reset();
}

TEST_F(Viewers, AmountsOfEachKind) {
    // A named script value that was never set reads as 0, and so does an unknown kind such as 99
    // below.
    EXPECT_EQ(camp::read_amount(camp::amount_kind::words), 0);
    set_named_int("TMP_KOTODAMA", 12);
    EXPECT_EQ(camp::read_amount(camp::amount_kind::words), 12);
    camp::write_amount(camp::amount_kind::money, 40);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 40);
    EXPECT_EQ(camp::read_amount(99), 0);
}

TEST_F(Viewers, CoinsCountOnePerPieceAndAreOnlyEverTakenAway) {
    constexpr std::int32_t coin = 0x08000001;
    data::edit_item_list(data::item_container_t::items).records = {
        {.id = coin, .stack = 3}, {.id = 0x02000001, .stack = 2}, {.id = coin, .flags = data::item_flag::equipment}};
    // The stack counts 3 and the record flagged as equipment counts 1; the other item adds
    // nothing.
    EXPECT_EQ(camp::read_amount(camp::amount_kind::coins), 4);
    // An amount above what is held changes nothing, since coins are never added. Writing 1 below
    // takes three of the four away.
    camp::write_amount(camp::amount_kind::coins, 10);
    EXPECT_EQ(camp::read_amount(camp::amount_kind::coins), 4);
    camp::write_amount(camp::amount_kind::coins, 1);
    EXPECT_EQ(camp::read_amount(camp::amount_kind::coins), 1);
    // A negative amount counts as none; what is not a coin stays.
    camp::write_amount(camp::amount_kind::coins, -5);
    EXPECT_EQ(camp::read_amount(camp::amount_kind::coins), 0);
    // Coin records that run out are removed from the list instead of staying with an empty stack.
    EXPECT_THAT(data::item_list(data::item_container_t::items).records,
                ElementsAre(data::item_record_t{.id = 0x02000001, .stack = 2}));
}

} // namespace

namespace {

// Opens the fixture at the screen size given by the parameter, so each size runs the whole scene
// from the start.
struct ViewerShots : Viewers, testing::WithParamInterface<math::extent_t> {
    ViewerShots() : Viewers(GetParam()) {}
};

TEST_P(ViewerShots, TheShopShowsItsWindowsTogether) {
    // The pictures are written before the shop opens, so that its windows find their frames and
    // balloon.
    for (int number = 0; number < 4; ++number) {
        write_picture("bmp/frame" + std::to_string(number) + ".png", test::menu_art::frame(number));
    }
    write_picture("bmp/balloon.png", test::menu_art::balloon());
    data.put_document(u"btText", R"json({"0": {"109": "Gold", "110": "Change", "111": "Left", "288": "Level",
        "290": "Next %d", "293": "HP", "294": "Attack", "295": "Defence", "296": "Magic", "287": "%s%s",
        "108": "%s(none)"}, "1": {"10": "Ann", "20": "Bo"}})json");
    reset_bt_text();
    data::set_ivalue(data::ivalue::player_id, 10);
    data::set_ivalue(data::ivalue::money, 1000);
    const auto scene = open_shop();
    const auto viewer = scene->balloon_viewer();
    // This token and the three below are held to the end of the test; dropping one would take its
    // window, text or underline out of the screenshot.
    const auto shown = viewer->show();
    const auto description = camp::plain_description(*viewer, u"Lamp oil", u"Keeps a lantern lit/for a night's walk.");
    // The cast is not checked at run time: it relies on the shop's money viewer being a
    // money_viewer_t.
    const auto cost = std::static_pointer_cast<camp::money_viewer_t>(scene->money_viewer())->preview(-300);
    const auto mark = scene->status_viewer()->highlight_row(1);
    frame();
    frame();
    frame();
    // The title and the two halves of the description, split at the slash, make three texts. Three
    // frames cover the two updates the balloon needs.
    ASSERT_EQ(texts(*viewer).size(), 3U);
    // Widths other than 1280 are saved under the 1920 name, so a further size in the list below
    // needs a name of its own here.
    keep_screenshot(GetParam().width == 1280 ? "camp_viewers_1280" : "camp_viewers_1920");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewerShots, testing::Values(math::extent_t{1280, 720}, math::extent_t{1920, 1080}),
                         test::screen_size_name_t());

} // namespace
