/*
 * Takes the barn's menus for companions through whole actions: allotting youkon, resetting it and
 * buying levels. A test writes the companion, the pool and the money straight into the state
 * tables, opens a command's list and then follows the menus by choosing lines or pressing grid
 * cells. The distribute grid collects pending raises and changes the stored allotments, the pool
 * and the money after its question is answered with yes. Refused choices are checked as closely as
 * accepted ones: the sound, the explanation and the unchanged state. The state has to be written
 * before the menu opens, since rows, colours and the first cursor position follow from it.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/distribute_menu.h"
#include "camp/menu/skill_and_companion_connect.h"
#include "camp/menu/youkon_menus.h"
#include "camp/support/menu_fixture.h"
#include "camp/viewer/connect_viewers.h"
#include "camp/viewer/money_viewer.h"
#include "data/config.h"
#include "data/tables/unit.h"
#include "platform/window/input.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "ui/menu2/root/widgets.h"
#include "ui/support/menu_art.h"

#include "process/top_level_draw.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;
using distribute_t = camp::distribute_menu_t;

constexpr std::string_view texts = R"json({
  "0": {"1": "Yes", "2": "No", "9": "+", "12": "-", "43": "Back", "54": "Build up", "56": "Youkon", "57": "Confirm",
        "58": "Reset", "59": "Distribute", "114": "Not enough money", "121": "Raise by %d", "131": "Empty",
        "132": "No companions", "148": "Level", "149": "Youkon", "152": "Distribute to %s?", "153": "Reset %s?",
        "154": "Done for %s", "155": "Reset for %s", "157": "Nothing allotted", "158": "Pool short",
        "159": "Total reached", "160": "Nothing to lower", "161": "Nothing yet", "162": "Nothing to confirm",
        "156": "%s traits", "166": "Nothing to buy", "205": "Body", "206": "Mind", "207": "Soul", "294": "Body",
        "295": "Mind", "296": "Soul"},
  "1": {"16777217": "Pip", "738263301": ["b5", "Sturdy"], "738263306": ["b10", "Stout"]}
})json";

// The same id as the key 16777217 in the texts, which names the companion Pip.
constexpr std::int32_t pip = 0x01000001;

// The texts and the unit table are in place before the viewers and the menus are connected.
struct CompanionMenus : test::menu_fixture_t {
    CompanionMenus() {
        data.put_document(u"btText", texts);
        data.put_table(info::unit_table, {info::unitinf_t{.id = pip, .kind = info::unit_kind_t::unit}});
        camp::connect_camp_viewers();
        camp::connect_skill_and_companion_menus();
    }

    /// A table of its own holds every cell that the menus read.
    void configure(std::map<std::int32_t, config_cell_t> cells) {
        // emplace leaves an existing key alone, so a cell that a test passes in wins over the
        // value given here.
        cells.emplace(7, std::int32_t{99});
        cells.emplace(72, 5.0F);
        cells.emplace(187, std::int32_t{999});
        cells.emplace(188, std::int32_t{50});
        data.put_config(cells);
        // Drops the cells read before, so that the new table is used from here on.
        reset_bt_config();
    }

    // Writes the valet directly, without the steps or costs of the game. Calling it again
    // overwrites the same companion.
    void recruit(std::int32_t level, data::youkon_t youkon) {
        auto& valet = data::edit_dvalet_table()[pip];
        valet.unit_id = pip;
        valet.level.level = level;
        valet.youkon = youkon;
    }

    /// The barn, with the command's list open.
    std::shared_ptr<camp::itemlike_menu_t> open(std::int32_t command) {
        return open_command_list(io(), std::make_shared<camp::barn_t>(u""), command);
    }

    // The key is down for one input pass and up again before the settling frames, so a question
    // gets a single answer.
    void answer_yes() {
        window::inject_key('Y', true);
        input.poll(frame_seconds);
        menu2::CWidgets::Instance().Update(frame_seconds);
        window::inject_key('Y', false);
        frames(settle_frames);
    }

    /// Decides a cell of the distribute grid and runs the input pass that takes it.
    static void press(distribute_t& grid, std::int32_t column, std::int32_t row) {
        grid.decide_cell(column, row, false);
        inputter::state_t state;
        state.fresh_input = true;
        grid.input(state);
    }

    // The first choice picks the companion, the second picks Distribute at the top of its
    // sub-menu. EXPECT_TRUE stands here because ASSERT_TRUE cannot be used in a function that
    // returns a value; callers check the returned grid themselves.
    std::shared_ptr<distribute_t> open_distribute() {
        auto list = open(camp::command::youkon);
        EXPECT_TRUE(list);
        choose(0);
        choose(0);
        static_cast<void>(heard());
        return focused<distribute_t>();
    }
};

TEST_F(CompanionMenus, TheYoukonListShowsTheAllottedSumAndItsSubMenuOffersDistributeResetBack) {
    recruit(3, {0, 3, 0, 2});
    auto list = open(camp::command::youkon);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->plugin().title(), u"Youkon");
    // The column shows the sum of the four allotments: 0 + 3 + 0 + 2.
    EXPECT_EQ(line_text(*list->widget(), 0, 1), u"5");

    choose(0);
    EXPECT_EQ(heard(), u"se001");
    auto sub = focused<camp::youkon_sub_menu_t>();
    ASSERT_TRUE(sub);
    EXPECT_THAT(line_ids(*sub->widget()), ElementsAre(59, 58, 43));
    // Level with the cursor row, reaching 47 back over the list (422 + 337 - 47).
    EXPECT_EQ(sub->anchor(), (camp::menu_point_t{712, 133}));
    const auto colour = [&](std::int32_t line) { return sub->widget()->grid().GetItem({0, line})->color(); };
    EXPECT_EQ(colour(0), 0xFFFFFF00U);
    EXPECT_EQ(colour(1), 0xFFFFFFFFU);
    shot("youkon_sub_menu");

    choose(2);
    EXPECT_EQ(heard(), u"se002");
    EXPECT_FALSE(sub->adopted());
}

TEST_F(CompanionMenus, AResetReturnsTheAllotmentsToThePoolWithinItsLimitAfterTheQuestion) {
    // 996 + 5 is past the limit of 999: what does not fit is lost.
    recruit(3, {0, 3, 0, 2});
    data::set_ivalue(data::ivalue::youkon, 996);
    auto list = open(camp::command::youkon);
    ASSERT_TRUE(list);
    choose(0);
    auto sub = focused<camp::youkon_sub_menu_t>();
    ASSERT_TRUE(sub);
    static_cast<void>(heard());
    choose(1);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(front_text(), u"Reset Pip?");
    EXPECT_EQ(data::valet_param(pip, data::youkon_total), 5) << "nothing changes before the answer";

    answer_yes();
    // Of the 1001 points that would come together, 2 are lost. The companion still ends with
    // nothing allotted.
    EXPECT_EQ(data::ivalue_at(data::ivalue::youkon), 999);
    EXPECT_EQ(data::valet_extra(pip), (data::youkon_t{0, 0, 0, 0}));
    // The sub-menu stays open after the reset. With nothing allotted any more, its reset row has
    // turned grey.
    ASSERT_TRUE(sub->widget());
    EXPECT_EQ(sub->widget()->grid().GetItem({0, 1})->color(), 0xFF808080U) << "rebuilt with the reset row grey";
}

// The grey row can still be chosen, but it explains itself in place of asking the question, and
// the pool keeps its 10.
TEST_F(CompanionMenus, ResettingACompanionWithoutYoukonOnlyExplains) {
    recruit(3, {});
    data::set_ivalue(data::ivalue::youkon, 10);
    auto list = open(camp::command::youkon);
    ASSERT_TRUE(list);
    choose(0);
    auto sub = focused<camp::youkon_sub_menu_t>();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->widget()->grid().GetItem({0, 1})->color(), 0xFF808080U);
    static_cast<void>(heard());
    choose(1);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"Nothing allotted");
    EXPECT_EQ(data::ivalue_at(data::ivalue::youkon), 10);
}

// The companion starts with 40 of 50 points, so two raises of 5 fill the total. The pool of 30
// still holds 20 by then, which leaves the total as the reason for the stop.
TEST_F(CompanionMenus, RaisingStopsAtTheTotalLimitAndTheGreyCellsSayWhy) {
    recruit(3, {0, 20, 10, 10});
    data::set_ivalue(data::ivalue::youkon, 30);
    auto grid = open_distribute();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->widget()->grid().GetCursor(), (menu2::GridT{4, 0}));
    shot("distribute_menu");

    // Column 4 and column 3 both raise, so the columns of one button act alike. The row picks the
    // allotment.
    press(*grid, 4, 0);
    press(*grid, 3, 1);
    EXPECT_EQ(grid->pending(0), 5);
    EXPECT_EQ(grid->pending(1), 5);
    EXPECT_EQ(grid->raise_state(), distribute_t::total_reached);
    EXPECT_EQ(grid->datum_at(5, 2)->value, distribute_t::total_reached);
    EXPECT_EQ(grid->widget()->grid().GetItem({4, 2})->color(), 0xFF808080U);
    // The value column includes what is pending: 20 stored and 5 raised.
    EXPECT_EQ(grid->widget()->grid().GetItem({6, 0})->text(), u"25  ");
    EXPECT_EQ(grid->widget()->grid().GetItem({6, 2})->color(), 0xFFFFFFFFU) << "the value stays white";
    // The third allotment holds 10 points, yet its minus is grey, because only points raised in
    // this grid can be taken back.
    EXPECT_EQ(grid->widget()->grid().GetItem({7, 2})->color(), 0xFF808080U);
    EXPECT_EQ(grid->widget()->grid().rows().rows()[8].title.text(), u"50 / 50");

    static_cast<void>(heard());
    press(*grid, 4, 2);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"Total reached");
    press(*grid, 7, 2);
    EXPECT_EQ(front_text(), u"Nothing to lower");
    EXPECT_EQ(grid->pending(2), 0);
}

TEST_F(CompanionMenus, TheGridShowsTheTraitLevelsThatAStepOrTheConfirmationReaches) {
    // Body has named levels at 5 and 10, Mind none: a step shows the table of its own allotment, confirming all three.
    write_picture("bmp/balloon.png", test::menu_art::balloon());
    configure({});
    recruit(3, {});
    data::set_ivalue(data::ivalue::youkon, 30);
    auto grid = open_distribute();
    ASSERT_TRUE(grid);
    // Builds a table for given deltas and keeps its rectangle. The height grows with the number of
    // lines, so comparing rectangles shows which table the grid has chosen. The deltas are indexed
    // by kind, which leaves entry 0 unused; kind 4 stands for all three together.
    const auto rect_of = [](std::int32_t kind, std::array<std::int32_t, 4> deltas, std::int32_t direction) {
        const camp::balloon_ptr table = camp::show_trait_table(pip, kind, &deltas, direction);
        return table ? table->rect : math::rect_t{};
    };
    // Body's title and its two levels, Mind's title alone, and Body's title with the one level that 5 points reach.
    const math::rect_t body = rect_of(1, {0, 5, 0, 0}, 1);
    const math::rect_t mind = rect_of(2, {0, 5, 5, 0}, 1);
    const math::rect_t all = rect_of(4, {0, 5, 0, 0}, 0);
    // The heights stand for three lines, two lines and one. If two were equal, the comparisons
    // below could not tell the tables apart.
    EXPECT_GT(body.bottom - body.top, all.bottom - all.top);
    EXPECT_GT(all.bottom - all.top, mind.bottom - mind.top);

    ASSERT_TRUE(grid->trait_table());
    // Nothing is pending yet, but the cursor stands on a raise, so the table already counts the 5
    // points of that step.
    EXPECT_EQ(grid->trait_table()->rect, rect_of(1, {0, 5, 0, 0}, 1));
    press(*grid, 4, 0);
    grid->widget()->grid().SetCursor({4, 1});
    ASSERT_TRUE(grid->trait_table());
    // Body's 5 points are pending now, and the step under the cursor would add 5 to Mind. The
    // table still covers Mind alone, which has no named level.
    EXPECT_EQ(grid->trait_table()->rect, mind);
    grid->widget()->grid().SetCursor({4, 3});
    ASSERT_TRUE(grid->trait_table());
    EXPECT_EQ(grid->trait_table()->rect, all);
    grid->widget()->grid().SetCursor({4, 4});
    frames(2);
    // The back row has nothing to preview, so the table goes away.
    EXPECT_FALSE(grid->trait_table());
}

// The pool of 3 does not cover one step of 5. With no raise possible the cursor starts on the back
// row, in its last column.
TEST_F(CompanionMenus, AShortPoolAllowsNoRaiseAndTheCursorStartsAtTheEndOfTheBackRow) {
    recruit(3, {});
    data::set_ivalue(data::ivalue::youkon, 3);
    auto grid = open_distribute();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->raise_state(), distribute_t::pool_short);
    EXPECT_EQ(grid->widget()->grid().GetCursor(), (menu2::GridT{8, 4}));
    EXPECT_EQ(grid->datum_at(0, 3)->value, distribute_t::nothing_pending);
    static_cast<void>(heard());
    // The confirm row answers in column 0 as well; with nothing pending it explains itself and
    // opens no question.
    press(*grid, 0, 3);
    EXPECT_EQ(front_text(), u"Nothing to confirm");
    press(*grid, 0, 4);
    EXPECT_EQ(heard(), u"se002");
    EXPECT_FALSE(grid->adopted());
}

TEST_F(CompanionMenus, ConfirmingChargesMoneyAndThePoolAndClosesTheGrid) {
    // Two raises of allotment 1 at 2 a point: 20 in money and 10 from the pool.
    configure({{189, std::int32_t{2}}});
    recruit(3, {0, 0, 0, 0});
    data::set_ivalue(data::ivalue::youkon, 30);
    data::set_ivalue(data::ivalue::money, 100);
    auto grid = open_distribute();
    ASSERT_TRUE(grid);
    press(*grid, 4, 0);
    press(*grid, 5, 0);
    EXPECT_EQ(grid->cost(), 20);
    // The question comes first. Stored allotment, pool and money are checked after the yes.
    press(*grid, 8, 3);
    EXPECT_EQ(front_text(), u"Distribute to Pip?");
    answer_yes();
    EXPECT_EQ(data::valet_extra(pip), (data::youkon_t{0, 10, 0, 0}));
    EXPECT_EQ(data::ivalue_at(data::ivalue::youkon), 20);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 80);
    // The distribution flashes white over everything, already fading a little.
    clear(0xFF000000);
    DrawTopLevel();
    const gfx::color_t flashed = pixel(0, 0) & 0xFFFFFF;
    EXPECT_GT(flashed & 0xFF, 0xC0U);
    // Multiplying one byte by 0x010101 repeats it in all three channels, as 0xF0 gives 0xF0F0F0.
    // The flash is therefore a pure grey, with no tint.
    EXPECT_EQ(flashed, (flashed & 0xFF) * 0x010101U);
    EXPECT_FALSE(grid->adopted());
    // Gives the viewer time to notice that the grid is gone and to drop its preview.
    frames(3);
    const auto* pool = camp::youkon_viewer(grid->scene());
    ASSERT_TRUE(pool);
    EXPECT_TRUE(pool->captions().at(1).at(4).text.empty()) << "the closed grid previews no change of the pool";
}

// One raise of 5 points at 2 each costs 10, one more than the money at hand. The raise stays
// pending, so the player can lower it and try again.
TEST_F(CompanionMenus, ConfirmingWithoutTheMoneyChangesNothing) {
    configure({{189, std::int32_t{2}}});
    recruit(3, {});
    data::set_ivalue(data::ivalue::youkon, 30);
    data::set_ivalue(data::ivalue::money, 9);
    auto grid = open_distribute();
    ASSERT_TRUE(grid);
    press(*grid, 4, 0);
    static_cast<void>(heard());
    press(*grid, 4, 3);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"Not enough money");
    EXPECT_EQ(grid->pending(0), 5);
    EXPECT_EQ(data::valet_extra(pip), (data::youkon_t{}));
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 9);
}

TEST_F(CompanionMenus, TheEndKeysRaiseAndLowerAsFarAsTheLimitsAllow) {
    recruit(3, {0, 0, 10, 0});
    data::set_ivalue(data::ivalue::youkon, 25);
    auto grid = open_distribute();
    ASSERT_TRUE(grid);
    // The result None shows that the grid has used the key up itself, so the cursor is not moved a
    // second time.
    EXPECT_EQ(grid->remap_input(menu2::Input_ID::Top, false, false), menu2::Input_ID::None);
    // The total would still allow 40, as 10 of 50 are allotted, but the pool holds 25.
    EXPECT_EQ(grid->pending(0), 25) << "the pool ends it before the total of 50";
    EXPECT_EQ(grid->widget()->grid().GetCursor(), (menu2::GridT{5, 0}));
    EXPECT_EQ(grid->remap_input(menu2::Input_ID::Bottom, false, false), menu2::Input_ID::None);
    // Lowering ends at 0 pending points and leaves the stored 10 of the second allotment alone.
    // The cursor moves from the raise cells to column 6.
    EXPECT_EQ(grid->pending(0), 0);
    EXPECT_EQ(grid->widget()->grid().GetCursor(), (menu2::GridT{6, 0}));
}

TEST_F(CompanionMenus, TheBuildUpPickerListsTheLevelsTheMoneyBuysFromMostToOne) {
    // Levels cost 100, 200 and 300 from level 1: 650 buys three levels (600), not four.
    configure({{10, std::int32_t{5}}, {11, std::int32_t{400}}, {12, 1.0}, {13, std::int32_t{-100}}});
    recruit(1, {});
    data::set_ivalue(data::ivalue::money, 650);
    auto list = open(camp::command::buildup);
    ASSERT_TRUE(list);
    EXPECT_EQ(line_text(*list->widget(), 0, 1), u"1");
    choose(0);
    EXPECT_EQ(heard(), u"se001");
    auto picker = focused<camp::buildup_menu_t>();
    ASSERT_TRUE(picker);
    // The costs are running sums and start with 0 for no level: 100, then 100 + 200, then 300 +
    // 300. A fourth level would bring the sum to 1000.
    EXPECT_THAT(picker->costs(), ElementsAre(0, 100, 300, 600));
    EXPECT_EQ(line_text(*picker->widget(), 0), u"Raise by 3");
    EXPECT_EQ(line_text(*picker->widget(), 2), u"Raise by 1");
    EXPECT_EQ(line_text(*picker->widget(), 3), u"Back");
    EXPECT_EQ(picker->widget()->setup().visible_lines, 1);
    EXPECT_EQ(picker->widget()->setup().font_size, 20);
    shot("buildup_picker");

    choose(1);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 350);
    EXPECT_FALSE(picker->adopted());
}

TEST_F(CompanionMenus, TheBuildUpCommandListsSpoofersAfterTheyShareTheirProgress) {
    // Two shapes of one creature, one left at level 1 while the other reached 4: the command's list shows both at 4.
    configure({{10, std::int32_t{5}}, {11, std::int32_t{400}}, {12, 1.0}, {13, std::int32_t{-100}}});
    const auto shape = [](std::int32_t id) {
        return info::unitinf_t{.id = id, .kind = info::unit_kind_t::unit, .flags = {info::unit_flag_t::spoofer}};
    };
    data.put_table(info::unit_table, {shape(1230), shape(1233)});
    // Gives the two shapes different levels, so that the list can show 4 twice only if the higher
    // one has been carried over.
    for (const auto& [id, level] : {std::pair(1230, 1), std::pair(1233, 4)}) {
        auto& valet = data::edit_dvalet_table()[id];
        valet.unit_id = id;
        valet.level.level = level;
    }
    camp::start_camp_process(io(), std::make_shared<camp::barn_t>(u""));
    frames(grace_frames);
    ASSERT_TRUE(focused<camp::command_menu_t>());
    choose(0);
    auto list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list);
    EXPECT_EQ(line_text(*list->widget(), 0, 1), u"4");
    EXPECT_EQ(line_text(*list->widget(), 1, 1), u"4");
}

// The money would be enough, so the level cap alone is the reason. The choice sounds like a
// refusal, yet the picker opens with a single line that says why, and choosing that line closes
// it.
TEST_F(CompanionMenus, ACompanionAtTheCapIsGreyAndItsPickerOnlyExplains) {
    configure({{10, std::int32_t{5}}, {11, std::int32_t{400}}, {12, 1.0}, {13, std::int32_t{-100}}});
    recruit(data::level_cap(), {});
    data::set_ivalue(data::ivalue::money, 5000);
    auto list = open(camp::command::buildup);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->widget()->grid().GetItem({1, 0})->color(), 0xFF808080U);
    choose(0);
    EXPECT_EQ(heard(), u"se003");
    auto picker = focused<camp::buildup_menu_t>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(line_text(*picker->widget(), 0), u"Nothing to buy");
    choose(0);
    EXPECT_FALSE(picker->adopted());
}

TEST_F(CompanionMenus, ThePickerBacksOutWithTheCancelSound) {
    configure({{10, std::int32_t{5}}, {11, std::int32_t{400}}, {12, 1.0}, {13, std::int32_t{-100}}});
    recruit(1, {});
    data::set_ivalue(data::ivalue::money, 150);
    auto list = open(camp::command::buildup);
    ASSERT_TRUE(list);
    choose(0);
    auto picker = focused<camp::buildup_menu_t>();
    ASSERT_TRUE(picker);
    static_cast<void>(heard());
    choose(1);
    EXPECT_EQ(heard(), u"se002");
    EXPECT_FALSE(picker->adopted());
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 150);
}

} // namespace
