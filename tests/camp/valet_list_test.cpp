/*
 * Exercises the camp's companion list, and the youriki list built on it, against small tables the
 * tests write themselves. One fixture starts a camp, recruits companions straight into the stored
 * tables and opens a list from the focused command menu; a second adds rank prices, skills and the
 * hooks that lead from a companion's row to its ranks. Tests then drive the menus by choosing
 * lines and running frames, and check rows, sounds, colours, money and previews. Order matters:
 * records and connections come first, then the list is opened, then frames must pass before the
 * focus is read.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/party_menus_connect.h"
#include "camp/menu/trade_menu.h"
#include "camp/menu/valet_list.h"
#include "camp/menu/youriki_levels.h"
#include "camp/scene/hooks.h"
#include "camp/support/menu_fixture.h"
#include "camp/viewer/connect_viewers.h"
#include "camp/viewer/money_viewer.h"
#include "data/tables/master.h"
#include "data/tables/unit.h"
#include "platform/os/format.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/youriki.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

// The first group holds menu lines by text id, the ids that line_ids() returns. The second holds
// names by unit id in decimal: 16777217 is 0x01000001, so another named companion needs its id
// converted the same way.
constexpr std::string_view texts = R"json({
  "0": {"43": "Close", "61": "Youriki", "131": "Empty", "132": "No companions", "163": "Points", "62": "Reset", "164": "Already known", "188": "Nothing to reset", "189": "Learn %s", "190": "(%s)", "191": "Known %s"},
  "1": {"16777217": "Pip", "16777218": "Moss", "16777219": "Wick"}
})json";

constexpr std::int32_t pip = 0x01000001;
constexpr std::int32_t moss = 0x01000002;
constexpr std::int32_t wick = 0x01000003;

// The least a companion row can be: the base class supplies the texts, key and previews under
// test, and this type fills in the remaining overrides.
class row_t final : public camp::base_valets_menu_t::data_t {
public:
    using data_t::data_t;

    [[nodiscard]] bool enabled() const override { return true; }
    // Staying means that a decide on such a row neither closes the list nor opens anything, so it
    // cannot disturb a test of the base class.
    camp::result_id decide(camp::itemlike_menu_t&, menu2::CMenu2Item&, const inputter::state_t&, bool) const override {
        return camp::io_t::result_stay;
    }
    [[nodiscard]] std::unique_ptr<camp::itemlike_data_t> clone() const override {
        return std::make_unique<row_t>(*this);
    }
};

class companions_t final : public camp::base_valets_menu_t::plugin_t {
public:
    using plugin_t::plugin_t;

    [[nodiscard]] std::u16string title() const override { return u"Companions"; }
    // The row wants shared ownership of its menu, while this call gets a plain reference;
    // shared_from() turns it into the owning pointer.
    std::unique_ptr<camp::itemlike_data_t> make_valet_row(camp::itemlike_menu_t& menu, std::int32_t unit) override {
        return std::make_unique<row_t>(scene(), menu.shared_from(&menu), unit, 0);
    }
};

struct ValetList : test::menu_fixture_t {
    // The texts go in before the camp starts, so its menus find them. After the grace frames the
    // command menu has the focus, and the sounds of opening are thrown away so that a test hears
    // just its own.
    ValetList() {
        data.put_document(u"btText", texts);
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        static_cast<void>(heard());
    }

    // Writes the record under its own unit id, so a second call for the same unit changes that
    // record instead of adding another. Temporary companions are stored like the rest, but the
    // lists leave them out.
    void recruit(std::int32_t unit, std::int32_t level, bool temporary = false) {
        auto& valet = data::edit_dvalet_table()[unit];
        valet.unit_id = unit;
        valet.level.level = level;
        valet.temporary = temporary;
    }

    // Opens the list as a fresh press on the command menu would, and lets two frames pass for it
    // to take the focus. The result is null when something else holds the focus, so callers assert
    // it before use.
    std::shared_ptr<camp::itemlike_menu_t> open() {
        inputter::state_t state;
        state.fresh_input = true;
        camp::open_itemlist(*command, state, std::make_unique<companions_t>(command->scene()));
        frames(2);
        static_cast<void>(heard());
        return focused<camp::itemlike_menu_t>();
    }

    // Collects unit ids from top to bottom. Rows without a row payload are passed over. The
    // static_cast trusts that a payload row is a companion row, so call this on companion lists
    // alone.
    static std::vector<std::int32_t> shown(camp::itemlike_menu_t& menu) {
        std::vector<std::int32_t> units;
        menu.widget()->for_each_row([&](any::CAny& value, menu2::CMenu2Item&, menu2::CMenu2Item*) {
            if (const auto* row = value.object<camp::row_payload_t>()) {
                units.push_back(static_cast<const camp::base_valets_menu_t::data_t&>(*row->first).unit_id());
            }
            // Returning true keeps the walk going to the next row.
            return true;
        });
        return units;
    }

    std::shared_ptr<camp::command_menu_t> command;
};

TEST_F(ValetList, ListsCompanionsByTheirUnitOrderWithTiesByIdAndUnknownUnitsLast) {
    // Wick's record comes first in the unit file; Pip and Moss share a place, Moss has no record at all.
    data.put_table(info::unit_table, {info::unitinf_t{.id = wick}, info::unitinf_t{.id = pip}});
    // Recruited as Moss, Pip, Wick, while ascending ids would give Pip, Moss, Wick. The expected
    // Wick, Pip, Moss matches neither, so it can come only from the unit order.
    recruit(moss, 2);
    recruit(pip, 7);
    recruit(wick, 4);
    // A temporary companion: it is in the table, yet absent from both expectations below.
    recruit(0x01000009, 1, true);
    EXPECT_THAT(camp::listed_valets(), ElementsAre(wick, pip, moss));

    auto menu = open();
    ASSERT_TRUE(menu);
    EXPECT_THAT(shown(*menu), ElementsAre(wick, pip, moss));
    EXPECT_EQ(line_text(*menu->widget(), 1), u"Pip");
    EXPECT_EQ(menu->origin().x, 422);
    EXPECT_EQ(menu->origin().y, 133);
    shot("valet_list");
}

TEST_F(ValetList, EqualUnitOrdersKeepAscendingIds) {
    // Records whose places were set equal: the table order (ascending ids) decides.
    info::unitinf_t first{.id = wick};
    info::unitinf_t second{.id = pip};
    data.put_table(info::unit_table, {first, second});
    // The lookup returns a const record, hence the cast. The order has to be changed after
    // put_table(), because the edit is made on the loaded record. Wick is first both in the file
    // and in recruiting, so seeing Pip first proves that the tie falls back to ids.
    auto& table = const_cast<info::unitinf_t&>(*info::find_unitinf(wick));
    table.order = info::find_unitinf(pip)->order;
    recruit(wick, 1);
    recruit(pip, 1);
    EXPECT_THAT(camp::listed_valets(), ElementsAre(pip, wick));
}

TEST_F(ValetList, RowsShowTheLevelOnlyForARecruitedCompanion) {
    recruit(pip, 12);
    auto menu = open();
    ASSERT_TRUE(menu);
    // The rows are built directly instead of being read from the list, because unit 0 and the
    // unrecruited Moss would have no row there. Both must give an empty text and not a level of 0.
    const row_t recruited(command->scene(), menu, pip, 0);
    EXPECT_EQ(recruited.right_text(), u"12");
    EXPECT_EQ(recruited.shortcut_key(), (camp::itemlike_data_t::key_t{static_cast<std::uint32_t>(pip), 0}));
    EXPECT_EQ(row_t(command->scene(), menu, 0, 0).right_text(), u"");
    EXPECT_EQ(row_t(command->scene(), menu, moss, 0).right_text(), u"");
}

TEST_F(ValetList, DescribeShowsTheSheetThenTheExtraPreviews) {
    recruit(pip, 3);
    auto menu = open();
    ASSERT_TRUE(menu);
    row_t row(command->scene(), menu, pip, 1);
    // Any shared object can serve as a preview. The check below compares pointers, so it proves
    // that this very object was passed on, after the sheet in tokens[0].
    auto extra = std::make_shared<int>(5);
    row.add_extra_preview(extra);
    camp::itemlike_data_t::tokens_t tokens;
    row.on_entry(tokens);
    ASSERT_EQ(tokens.size(), 2U);
    EXPECT_TRUE(tokens[0]);
    EXPECT_EQ(tokens[1], extra);
}

TEST_F(ValetList, WithNoCompanionToListOneGreyRowClosesTheList) {
    // The one recruit is temporary, which leaves nothing to list although the table is not empty.
    recruit(pip, 3, true);
    auto menu = open();
    ASSERT_TRUE(menu);
    EXPECT_THAT(line_ids(*menu->widget()), ElementsAre(131));
    EXPECT_EQ(line_text(*menu->widget(), 0), u"No companions");
    choose(0);
    EXPECT_EQ(heard(), u"se002");
    // The test's own pointer keeps the menu object alive after it closes, so it can still be asked
    // whether it is adopted.
    EXPECT_FALSE(menu->adopted());
}

struct YourikiList : ValetList {
    // Keys 199 and 201 hold the youriki each rank needs, 200 and 202 its price in money. The
    // second rank bought from rank 0 therefore costs 100 + 200 = 300.
    YourikiList() {
        // Two ranks, needing 10 and 20 youriki; Pip learns a skill at each, Moss has no master record.
        data.put_config({{198, std::int32_t{2}},
                         {199, std::int32_t{10}},
                         {200, std::int32_t{100}},
                         {201, std::int32_t{20}},
                         {202, std::int32_t{200}}});
        info::masterinf_t master{.id = pip};
        master.entries[0] = {.id = 0x03000001, .from = info::ranged_entry_t::open, .to = 1};
        master.entries[1] = {.id = 0x03000002, .from = info::ranged_entry_t::open, .to = 2};
        data.put_table(info::master_table, {master});
    }
    // The hook and the master table live longer than the fixture. Emptying them lets the next test
    // start unconnected, which the tests that expect a null plugin or a refusing row depend on.
    ~YourikiList() override {
        camp::open_youriki_levels() = {};
        info::master_table.fld_reset();
    }

    /// The barn's youriki list, with Pip recruited at level 3 with 25 youriki and 450 in money; null, with a failure,
    /// when the barn or the list did not open.
    std::shared_ptr<camp::itemlike_menu_t> open_in_the_barn() {
        camp::start_camp_process(io(), std::make_shared<camp::barn_t>(u""));
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        if (!command) {
            ADD_FAILURE() << "the barn opened no command menu";
            return nullptr;
        }
        data.put_table(info::unit_table, {info::unitinf_t{.id = pip}});
        recruit(pip, 3);
        // 25 youriki covers both thresholds, 10 and 20, and 450 covers the full price of 300, so
        // neither rank is out of reach in the barn.
        data::edit_vyriki_table()[pip] = 25;
        data::set_ivalue(data::ivalue::money, 450);
        // Must come before the plugin is made: until the menus are connected, the hook returns
        // null for the youriki command.
        camp::connect_party_menus();
        inputter::state_t state;
        state.fresh_input = true;
        camp::open_itemlist(*command, state,
                            camp::menu_hooks().make_command_plugin(command->scene(), camp::command::youriki, 0));
        frames(2);
        return focused<camp::itemlike_menu_t>();
    }
};

TEST_F(YourikiList, RowsShowTheGatheredYourikiInTheColourOfTheNextRank) {
    using menu_t = camp::youriki_menu_t;
    struct case_t {
        std::int32_t unit, rank, youriki;
        std::uint32_t colour;
    };
    // From rank 0 the first threshold of 10 decides: 10 youriki gives the open colour, 9 the
    // closed one. At rank 2 the cap is reached and the amount no longer counts.
    const case_t cases[] = {
        {pip, 2, 0, menu_t::capped_colour}, {pip, 1, 0, menu_t::open_colour},     {pip, 0, 10, menu_t::open_colour},
        {pip, 0, 9, menu_t::closed_colour}, {moss, 0, 50, menu_t::capped_colour}, // no ranks to take: already at the
                                                                                  // cap of 0
    };
    auto menu = open();
    for (const case_t& each : cases) {
        // Reached ranks and gathered youriki sit in two separate tables, both keyed by unit; the
        // row reads them when asked.
        data::edit_ryriki_table()[each.unit] = each.rank;
        data::edit_vyriki_table()[each.unit] = each.youriki;
        const menu_t::data_t row(command->scene(), menu, each.unit);
        EXPECT_EQ(row.colour(true), each.colour) << each.rank << " " << each.youriki;
        EXPECT_EQ(row.colour(false), menu_t::closed_colour);
        EXPECT_EQ(row.right_text(), os::format(u"%d", each.youriki));
    }
}

TEST_F(YourikiList, TheCommandListsTheCompanionsAndARowBuysItsNextRank) {
    data.put_table(info::unit_table, {info::unitinf_t{.id = pip}});
    recruit(pip, 3);
    data::edit_vyriki_table()[pip] = 15;
    data::set_ivalue(data::ivalue::money, 150);
    auto made = camp::menu_hooks().make_command_plugin(command->scene(), camp::command::youriki, 0);
    EXPECT_EQ(made, nullptr);
    camp::connect_party_menus();
    made = camp::menu_hooks().make_command_plugin(command->scene(), camp::command::youriki, 0);
    // A dynamic_cast of null is null as well, so this one check covers both a missing plugin and
    // one of the wrong type.
    ASSERT_NE(dynamic_cast<camp::youriki_menu_t::plugin_t*>(made.get()), nullptr);
    EXPECT_EQ(made->title(), u"Youriki");
    EXPECT_EQ(made->title_right(), u"Points");
    // Connecting the party menus leaves the buy command without a plugin.
    EXPECT_EQ(camp::menu_hooks().make_command_plugin(command->scene(), camp::command::buy, 0), nullptr);

    inputter::state_t state;
    state.fresh_input = true;
    // The list takes the plugin over, so its titles had to be checked before this.
    camp::open_itemlist(*command, state, std::move(made));
    frames(2);
    static_cast<void>(heard());
    auto list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list);
    EXPECT_THAT(shown(*list), ElementsAre(pip));
    EXPECT_EQ(line_text(*list->widget(), 0, 1), u"15");

    // Rank 1 needs 10 youriki and 100 in money; rank 2 needs 20 youriki, more than Pip has.
    choose(0);
    EXPECT_EQ(heard(), u"se001");
    auto levels = focused<camp::youriki_levels_t>();
    ASSERT_TRUE(levels);
    // The companion's row stays marked beside its open ranks.
    EXPECT_EQ(list->widget()->grid().GetItem({0, 0})->color(menu2::draw_state_t::behind), 0xFF40FF80U);
    using state_t = camp::youriki_levels_t::state_t;
    ASSERT_EQ(levels->skills().size(), 2U);
    EXPECT_EQ(levels->skills()[0].state, state_t::learnable);
    EXPECT_EQ(levels->skills()[0].cost, 100);
    EXPECT_EQ(levels->skills()[0].skill_id, 0x03000001U);
    EXPECT_EQ(levels->skills()[1].state, state_t::youriki_short);
    // The price of a later rank includes the ranks before it: 100 for the first and 200 for the
    // second.
    EXPECT_EQ(levels->skills()[1].cost, 300);
    EXPECT_THAT(line_ids(*levels->widget()), ElementsAre(0, 0, 0, 188, 43));
    EXPECT_EQ(line_text(*levels->widget(), 0), u"Pip");
    EXPECT_EQ(levels->widget()->cursor_screen_row(), 1);
    shot("youriki_levels");

    choose(1);
    EXPECT_EQ(data::ryriki_value(pip), 1);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 50);
    EXPECT_FALSE(levels->adopted());
    // The decide that bought the rank opens nothing more below.
    levels.reset();
    EXPECT_EQ(focused<camp::itemlike_menu_t>(), list);

    // Again: the rank is known, the reset row is offered, and the known rank only explains itself.
    frames(grace_frames);
    static_cast<void>(heard());
    list->announce_cursor();
    auto again = std::make_shared<camp::youriki_menu_t::data_t>(command->scene(), list, pip);
    // Calls the connected hook directly with a hand-made row, which opens the ranks without a
    // decide on the list.
    ASSERT_TRUE(camp::open_youriki_levels()(*list, *again));
    frames(2);
    levels = focused<camp::youriki_levels_t>();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->skills()[0].state, state_t::reached);
    EXPECT_EQ(levels->skills()[0].cost, 100);
    // With a rank to give back, the reset line changes from 188 to 62; the other lines keep their
    // places.
    EXPECT_THAT(line_ids(*levels->widget()), ElementsAre(0, 0, 0, 62, 43));
    static_cast<void>(heard());
    choose(1);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"Already known");
}

TEST_F(YourikiList, InTheBarnTheMoneyCounterShowsWhatARankWouldCost) {
    camp::connect_camp_viewers();
    auto list = open_in_the_barn();
    ASSERT_TRUE(list);
    auto* counter = dynamic_cast<camp::dynamic_youkon_viewer_t*>(camp::trade_money_viewer(list->scene()));
    ASSERT_NE(counter, nullptr);
    // What would remain, after its colour tag.
    const auto remaining = [&] {
        const std::u16string text(counter->captions().at(2).at(1).text);
        return text.substr(text.find(u']') + 1);
    };

    // The companion's row: the next rank takes 100 of the 450.
    camp::itemlike_data_t::tokens_t tokens;
    // The row is a temporary and is gone before the check, so it is the tokens that hold the
    // preview; clearing them lets it go.
    camp::youriki_menu_t::data_t(list->scene(), list, pip).on_entry(tokens);
    EXPECT_EQ(remaining(), u"350");
    tokens.clear();

    // The ranks: the first takes 100, both together 300; the back row costs nothing.
    choose(0);
    auto levels = focused<camp::youriki_levels_t>();
    ASSERT_TRUE(levels);
    struct case_t {
        std::int32_t line;
        std::u16string_view left;
    };
    for (const case_t each : {case_t{1, u"350"}, case_t{2, u"150"}, case_t{4, u"450"}}) {
        // Entries are addressed by line: 1 and 2 are the ranks, leaving 450 - 100 = 350 and 450 -
        // 300 = 150, and 4 is the close line.
        levels->on_entry(levels->widget()->entry_at(each.line), tokens);
        EXPECT_EQ(remaining(), each.left) << each.line;
        tokens.clear();
    }
}

TEST_F(YourikiList, TheSlotPowersFollowTheRankUnderTheCursorAndARaiseRefreshesTheStatus) {
    camp::connect_camp_viewers();
    camp::camp_hooks_t& hooks = camp::camp_hooks();
    // A copy, not a reference: the hooks are shared beyond this test, and the lambdas below refer
    // to its local variables, so the old set is put back at the end.
    const camp::camp_hooks_t saved = hooks;
    std::int32_t refreshed = 0;
    // Counts the call and then passes it on to the earlier hook, so the status window still
    // refreshes as usual.
    hooks.refresh_status_viewer = [&, before = saved.refresh_status_viewer](camp::status_viewer_t& viewer) {
        ++refreshed;
        before(viewer);
    };
    // The slot powers' table asks for the ranks it shows: the previewed one first, then the cap.
    std::vector<std::int32_t> ranks_asked;
    // Notes just the rank and returns no powers, which leaves the table empty but shows which
    // ranks it was built for.
    hooks.valet_power_list = [&](std::int32_t, std::int32_t, std::int32_t rank, std::u16string_view) {
        ranks_asked.push_back(rank);
        return std::vector<camp::camp_hooks_t::power_entry_t>{};
    };
    auto list = open_in_the_barn();
    ASSERT_TRUE(list);

    camp::itemlike_data_t::tokens_t tokens;
    ranks_asked.clear();
    camp::youriki_menu_t::data_t(list->scene(), list, pip).on_entry(tokens);
    EXPECT_THAT(ranks_asked, ElementsAre(2));

    choose(0);
    auto levels = focused<camp::youriki_levels_t>();
    ASSERT_TRUE(levels);
    // Rank 1 from rank 0 previews one rank more; the back row previews none.
    for (const auto& [line, asked] : {std::pair{1, std::vector{1, 2}}, std::pair{4, std::vector{2}}}) {
        // The old preview is released before the record is emptied, so ranks asked for while it
        // goes away are not counted for the new line.
        tokens.clear();
        ranks_asked.clear();
        levels->on_entry(levels->widget()->entry_at(line), tokens);
        EXPECT_EQ(ranks_asked, asked) << line;
    }
    tokens.clear();

    const std::int32_t refreshed_before = refreshed;
    ranks_asked.clear();
    choose(1);
    EXPECT_EQ(data::ryriki_value(pip), 1);
    EXPECT_EQ(refreshed, refreshed_before + 1);
    // The change report shows the slots as the new rank holds them.
    EXPECT_THAT(ranks_asked, testing::Contains(2));
    hooks = saved;
}

TEST_F(YourikiList, WithoutTheRankListACompanionRowRefuses) {
    recruit(pip, 3);
    inputter::state_t state;
    state.fresh_input = true;
    // The plugin is made by hand because the party menus are not connected here. The list opens
    // all the same, but its row has no rank list to open, so it sounds se003 and the focus stays
    // on a list.
    camp::open_itemlist(*command, state, std::make_unique<camp::youriki_menu_t::plugin_t>(command->scene()));
    frames(2);
    static_cast<void>(heard());
    choose(0);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_TRUE(focused<camp::itemlike_menu_t>());
}

} // namespace
