/*
 * Drives the camp's command menu and the menus that open from it, by choosing lines and then
 * reading the sounds, the front text, the row ids and the focused menu. Each fixture starts a camp
 * process with a facility that supplies the rows, lets the opening frames pass and keeps the
 * command menu that got the focus. A row's id is also its key in the text table, and a refused row
 * carries the id negated. The menu hooks stand between the menus and the rest of the game, so
 * tests replace them to record calls or to supply lists. On a floor, a second io object answers
 * what can be picked up and what lies underfoot.
 */
#include "camp/facility/facilities.h"
#include "camp/support/menu_fixture.h"
#include "camp/text/description_valet.h"
#include "data/tables/unit.h"
#include "platform/window/input.h"
#include "scenario/flow/system_flags.h"
#include "script/variables.h"
#include "store/party/players.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

// Where an entry is an array, its first string is the row's label and its fourth is the
// explanation shown when the row is refused.
constexpr std::string_view texts = R"json({
  "0": {
    "31": "Return to the title?", "33": "Farewell.",
    "34": ["Items", "What you carry."], "35": "Bag", "39": ["Party", "", "", "Nobody else is here."],
    "40": "Load", "41": "Save", "43": "Leave", "47": "Entrust", "48": "Withdraw", "69": "Settings",
    "84": ["Wear", "", "", "It cannot be worn now."], "86": "Throw", "87": "Roll", "88": "Toss",
    "90": "Pick up", "91": "Swap", "95": ["Hand to %s", "", "", "%s cannot wear it."],
    "131": "Nothing", "199": "%d/%d", "200": "%d/%d"
  },
  "1": {"10": "Arle", "20": "Brom", "777": "Lantern"}
})json";

struct CommandMenu : test::menu_fixture_t {
    CommandMenu() {
        data.put_document(u"btText", texts);
        data::set_player_exists(10, true);
        // A marker value: a test can tell a menu that wrote no result from one that wrote its own.
        set_named_int("Result", test::untouched_result);
    }

    // ASSERT_TRUE needs a function that returns void, so the menu is handed on through the member.
    // The sounds of the opening are thrown away, so that the next heard() returns just what the
    // test itself causes.
    void open(std::shared_ptr<camp::facilitator_t> facility) {
        camp::start_camp_process(io(), std::move(facility));
        frames(grace_frames);
        static_cast<void>(heard());
        command = focused<camp::command_menu_t>();
        ASSERT_TRUE(command);
    }

    std::shared_ptr<camp::command_menu_t> command;
};

TEST_F(CommandMenu, ListsTheFacilitysCommandsWithDisabledOnesNegatedAndGrey) {
    open(std::make_shared<camp::storage_t>());
    widget::menu::menu_t& widget = *command->widget();
    // This order gives the line numbers that other tests of the storage choose: 0 is Entrust, 2
    // the bag, 3 the refused party row and 4 the way out.
    EXPECT_THAT(line_ids(widget), ElementsAre(47, 48, 35, -39, 43));
    EXPECT_EQ(line_text(widget, 0), u"Entrust");
    EXPECT_EQ(widget.grid().GetItem({0, 0})->color(), camp::row_yellow);
    EXPECT_EQ(widget.grid().GetItem({0, 3})->color(), camp::command_menu_t::disabled_colour);
}

// The explanation comes to the front, yet the command menu keeps the focus and stays open.
TEST_F(CommandMenu, RefusesADisabledCommandWithItsExplanation) {
    open(std::make_shared<camp::storage_t>());
    choose(3);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"Nobody else is here.");
    EXPECT_EQ(focused<camp::command_menu_t>(), command);
}

TEST_F(CommandMenu, LeavingEndsTheScreen) {
    open(std::make_shared<camp::storage_t>());
    choose(4);
    EXPECT_EQ(heard(), u"se002");
    // Lets go of the test's own reference first, so that it does not keep the closed menu alive
    // while the screen ends.
    command.reset();
    frame();
    EXPECT_EQ(camp::camp_body(), nullptr);
    EXPECT_EQ(get_named_int("Result"), test::untouched_result);
}

TEST_F(CommandMenu, LoadAndSaveInAHubOpenedByAScriptEndItWithTheirResult) {
    scenario::set_system_flag(0, true);
    scenario::set_system_flag(1, true);
    std::vector<bool> stale;
    camp::menu_hooks().mark_snapshot_stale = [&](bool rebuild) { stale.push_back(rebuild); };
    // Pairs a command with the result that the script is to read: 40 loads and gives 2, 41 saves
    // and gives 1.
    for (const auto& [id, result] : {std::pair{40, 2}, std::pair{41, 1}}) {
        open(std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script));
        const std::vector<std::int32_t> ids = line_ids(*command->widget());
        // Looks the row up by its positive id. A disabled row would carry -40 or -41, so the
        // search would run to the end and the assertion below would stop the test.
        const auto line = std::find(ids.begin(), ids.end(), id) - ids.begin();
        ASSERT_LT(line, std::ssize(ids));
        choose(static_cast<std::int32_t>(line));
        EXPECT_EQ(heard(), u"se001");
        command.reset();
        frame();
        frame();
        EXPECT_EQ(camp::camp_body(), nullptr) << id;
        EXPECT_EQ(get_named_int("Result"), result) << id;
    }
    // Two passes leave a single entry, so just one of the two commands calls the hook, and it
    // calls it with true.
    EXPECT_THAT(stale, ElementsAre(true));
    scenario::reset_system_flag(0);
    scenario::reset_system_flag(1);
}

/// A list of the bag whose rows are the items.
class bag_plugin_t final : public camp::belongings_plugin_t {
public:
    // itemlike_plugin_t is a virtual base, so the most derived class has to construct it itself;
    // the call that belongings_plugin_t makes for it is ignored here.
    explicit bag_plugin_t(camp::system_t& scene) : itemlike_plugin_t(scene), belongings_plugin_t(scene) {}

    [[nodiscard]] std::u16string title() const override { return count_title(34); }
    [[nodiscard]] bool has_close_row() const override { return true; }

    // Defined below bag_row_t, because creating a row needs the complete type.
    std::unique_ptr<camp::itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override;
};

class bag_row_t final : public camp::belongings_item_data_t {
public:
    using belongings_item_data_t::belongings_item_data_t;

    [[nodiscard]] bool enabled() const override { return true; }
    void on_entry(tokens_t& tokens) const override { describe(tokens, camp::describe_mode::automatic); }
    // Ignores the menu, the item and the input and gives back the shared result, so a row has no
    // effect of its own when it is chosen.
    camp::result_id decide(camp::itemlike_menu_t&, menu2::CMenu2Item&, const inputter::state_t&, bool) const override {
        return decided_result;
    }
    [[nodiscard]] std::unique_ptr<camp::itemlike_data_t> clone() const override {
        return std::make_unique<bag_row_t>(*this);
    }

    // Static, so a changed value would hold for all rows and stay in force for later tests until
    // it is put back.
    static inline camp::result_id decided_result = camp::io_t::result_stay;
};

std::unique_ptr<camp::itemlike_data_t> bag_plugin_t::make_data(const data::item_record_t& record, std::int32_t index) {
    return std::make_unique<bag_row_t>(scene(), record, index);
}

TEST_F(CommandMenu, OpensACommandsListBesideItAndComesBackToTheSameRow) {
    std::vector<std::int32_t> asked;
    camp::menu_hooks().make_command_plugin = [&](camp::system_t& scene, std::int32_t id,
                                                 std::int32_t) -> std::unique_ptr<camp::itemlike_plugin_t> {
        asked.push_back(id);
        return std::make_unique<bag_plugin_t>(scene);
    };
    open(std::make_shared<camp::storage_t>());
    frame();
    choose(2);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_THAT(asked, ElementsAre(35));
    const auto list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list);
    // The chain runs from the outermost menu to the list itself, so the command menu is its first
    // entry and the list its second.
    ASSERT_EQ(list->chain().size(), 2U);
    EXPECT_EQ(list->chain().front().lock(), command);
    // The list's left edge is the command menu's right edge, overlapping by 7.
    const float right_edge = 70 + command->widget()->menu_width() - 7;
    EXPECT_EQ(list->origin().x, static_cast<std::int32_t>(std::lround(right_edge)));
    EXPECT_EQ(list->origin().y, 133);
    // An empty bag: one grey row, then the close row.
    EXPECT_THAT(line_ids(*list->widget()), ElementsAre(131, 43));

    cancel();
    EXPECT_EQ(heard(), u"se002");
    frame();
    ASSERT_EQ(focused<camp::command_menu_t>(), command);
    EXPECT_EQ(command->widget()->pending_line().value_or(command->widget()->grid().GetCursor().column), 2);
}

// Entrust is an enabled row, 47 and not -47, so the refusal comes from the missing list and not
// from the row. It sounds the same as a disabled row.
TEST_F(CommandMenu, RefusesACommandWhoseListCannotBeMade) {
    open(std::make_shared<camp::storage_t>());
    choose(0);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(focused<camp::command_menu_t>(), command);
}

// The base constructor has already set up the texts and the player. The armour is a member with
// its own initializer, so it is complete before this body adds the flag and opens the menu.
struct LowerMenu : CommandMenu {
    LowerMenu() {
        armour.flags.set(info::unit_flag_t::identified_by_default);
        data.put_document(u"btText", texts);
        open(std::make_shared<camp::storage_t>());
    }

    std::shared_ptr<camp::lower_menu_t> open_lower() {
        camp::pending_t pending;
        // The record refers to the armour by pointer, so the armour has to live for as long as a
        // menu may read the record. As a member of the fixture it does.
        pending.records.push_back({.id = armour.id, .info = &armour, .flags = data::item_flag::equipment, .level = 2});
        auto lower = pre_shared::make<camp::lower_menu_t>(command->scene(), command->chain(), pending);
        frames(2);
        return lower;
    }

    info::unitinf_t armour{.id = 777, .kind = info::unit_kind_t::protector};
};

TEST_F(LowerMenu, OffersTheSecondPlayerOnlyWhenAPlayerCharacterLeads) {
    data::set_ivalue(data::ivalue::player_id, 15);
    auto lower = open_lower();
    // Outside a battle every floor test answers no, so each row carries its negated id.
    EXPECT_THAT(line_ids(*lower->widget()), ElementsAre(0, -84, -86, -88, -87, -90, -91));
    lower->close();
    data::set_ivalue(data::ivalue::player_id, 10);
    lower = open_lower();
    EXPECT_THAT(line_ids(*lower->widget()), ElementsAre(0, -84, -95, -86, -88, -87, -90, -91));
    EXPECT_EQ(line_text(*lower->widget(), 2), u"Hand to Brom");
}

TEST_F(LowerMenu, ExplainsARefusedRowByItsCommand) {
    data::set_ivalue(data::ivalue::player_id, 10);
    auto lower = open_lower();
    choose(1);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"It cannot be worn now.");
}

// The sign of the id makes no difference: -84 finds the explanation of 84. The unit fills the
// placeholder, as 20 becomes Brom in entry 95, and it does not matter for a text without one, as
// with 39 and unit 0.
TEST(ItemListSubmenu, ExplainsARefusalByTheCommandAndNamesTheUnit) {
    test::data_folder_t data;
    data.put_document(u"btText", texts);
    EXPECT_EQ(camp::itemlike_submenu_ex2::refusal_text(95, 20), u"Brom cannot wear it.");
    EXPECT_EQ(camp::itemlike_submenu_ex2::refusal_text(-84, 20), u"It cannot be worn now.");
    EXPECT_EQ(camp::itemlike_submenu_ex2::refusal_text(39, 0), u"Nobody else is here.");
}

} // namespace

namespace {

/// The camp's answers, but on a floor where the armour can be worn.
class floor_io_t final : public camp::camp_io_t {
public:
    [[nodiscard]] bool in_battle() const override { return true; }
    // Just unit 10 may take the item. That enables row 84 for the leader and leaves row 95, which
    // hands it to the other player, refused.
    [[nodiscard]] bool can_pick_up(std::int32_t unit_id, const item_t& /*item*/) const override {
        return unit_id == 10;
    }
    [[nodiscard]] camp::underfoot_t underfoot() const override { return lying; }
    // Stands in for the real pick-up: it notes who took the item, reports no failure and asks the
    // menu to close.
    result_id pick_up(std::int32_t unit_id, const item_t& /*item*/, bool& failed, input_t& /*input*/) override {
        picked_by = unit_id;
        failed = false;
        return result_close;
    }

    // Stays 0 until pick_up runs, so a test can see whether it ran and for whom.
    std::int32_t picked_by = 0;
    // Empty unless a test fills it, which it has to do before the hub is built.
    camp::underfoot_t lying;
};

/// Adds the rows that it is given.
class rows_facility_t final : public camp::command_facilitator_t {
public:
    explicit rows_facility_t(std::vector<std::pair<std::int32_t, bool>> rows)
        : command_facilitator_t(false, false), rows_(std::move(rows)) {}

    // Adds the rows in the order given. The menu may still show one of them in another form, as it
    // does with 43 on a floor.
    void commands(camp::io_t& /*io*/, bool /*several_members*/, const add_row_fn& add) override {
        for (const auto& [id, enabled] : rows_) {
            add(id, enabled, camp::row_white);
        }
    }

private:
    std::vector<std::pair<std::int32_t, bool>> rows_;
};

struct OnAFloor : CommandMenu {
    // Does the work of open() with the floor's io in place of the camp's. The floor is kept as a
    // member, so that a test can ask it afterwards what happened.
    void open_on_floor(std::vector<std::pair<std::int32_t, bool>> rows) {
        floor = std::make_shared<floor_io_t>();
        camp::start_camp_process(floor, std::make_shared<rows_facility_t>(std::move(rows)));
        frames(grace_frames);
        static_cast<void>(heard());
        command = focused<camp::command_menu_t>();
        ASSERT_TRUE(command);
    }

    std::shared_ptr<floor_io_t> floor;
};

// Off a floor, 43 is a line of the list; here it becomes the close button, which carries 43 as its
// value. When leaving is not allowed the button is missing altogether, and no refused line takes
// its place.
TEST_F(OnAFloor, LeavingIsTheCloseButtonOnlyWhileItIsAllowed) {
    using place_t = widget::menu::menu_t::button_place_t;
    open_on_floor({{34, true}, {43, true}});
    EXPECT_THAT(line_ids(*command->widget()), ElementsAre(34));
    ASSERT_NE(command->widget()->button(place_t::close), nullptr);
    EXPECT_EQ(command->widget()->button(place_t::close)->value().to_int(), 43);
    // The first screen has to be closed, released and given its frames to end before a second one
    // starts.
    command->close();
    command.reset();
    frames(2);

    open_on_floor({{34, true}, {43, false}});
    EXPECT_THAT(line_ids(*command->widget()), ElementsAre(34));
    EXPECT_EQ(command->widget()->button(place_t::close), nullptr);
}

TEST_F(OnAFloor, WearingWhatLiesUnderfootClosesTheMenuAndMarksTheSaveStale) {
    std::vector<bool> stale;
    camp::menu_hooks().mark_snapshot_stale = [&](bool rebuild) { stale.push_back(rebuild); };
    open_on_floor({{34, true}, {43, true}});
    data::set_ivalue(data::ivalue::player_id, 10);
    info::unitinf_t armour{.id = 777, .kind = info::unit_kind_t::protector};
    armour.flags.set(info::unit_flag_t::identified_by_default);
    camp::pending_t pending;
    pending.records.push_back({.id = armour.id, .info = &armour, .flags = data::item_flag::equipment});
    auto lower = pre_shared::make<camp::lower_menu_t>(command->scene(), command->chain(), pending);
    frames(2);
    // Row 84 is positive now, because the floor lets unit 10 pick the item up. Row 95 stays
    // negated, since it concerns another unit.
    EXPECT_THAT(line_ids(*lower->widget()), ElementsAre(0, 84, -95, -86, -88, -87, -90, -91));
    choose(1);
    EXPECT_EQ(floor->picked_by, 10);
    // The result_close from pick_up takes away the lower menu alone; the command menu is still
    // adopted. The hook gets false, unlike the true in the save and load test, and no menu sound
    // is played.
    EXPECT_FALSE(lower->adopted());
    EXPECT_TRUE(command->adopted());
    EXPECT_THAT(stale, ElementsAre(false));
    EXPECT_EQ(heard(), u"");
}

} // namespace

namespace {

TEST_F(OnAFloor, TheHubOpensWhatLiesUnderfootOnlyWhileSomethingDoes) {
    // Declared outside the loop, because the floor keeps a pointer to it while the screen is open.
    const info::unitinf_t stairs{.id = 0x03000001, .kind = info::unit_kind_t::stop};
    for (const bool something : {false, true}) {
        floor = std::make_shared<floor_io_t>();
        if (something) {
            floor->lying.objects.push_back(&stairs);
        }
        camp::start_camp_process(floor, std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::battle));
        frames(grace_frames);
        static_cast<void>(heard());
        command = focused<camp::command_menu_t>();
        ASSERT_TRUE(command);
        const std::vector<std::int32_t> ids = line_ids(*command->widget());
        // Row 36 is listed in both passes and is negated when nothing lies underfoot. Choosing it
        // then gives the refusal sound and opens no lower menu.
        const auto line = std::find(ids.begin(), ids.end(), something ? 36 : -36) - ids.begin();
        ASSERT_LT(line, std::ssize(ids));
        choose(static_cast<std::int32_t>(line));
        const auto lower = focused<camp::lower_menu_t>();
        EXPECT_EQ(heard(), something ? u"se001" : u"se003");
        ASSERT_EQ(lower != nullptr, something);
        if (something) {
            EXPECT_EQ(lower->object(), &stairs);
            EXPECT_THAT(line_ids(*lower->widget()), ElementsAre(0, -97));
        }
        // Ends the whole chain, including an open lower menu, so that the next pass starts with a
        // new screen.
        command->close_all();
        command.reset();
        frames(2);
    }
}

} // namespace

namespace {

TEST_F(CommandMenu, ReturningToTheTitleAsksFirstAndSaysFarewell) {
    std::vector<std::string> steps;
    camp::menu_hooks().return_to_title_step = [&] { steps.emplace_back("step"); };
    camp::menu_hooks().clear_battle_change = [&] { steps.emplace_back("clear"); };
    open(std::make_shared<rows_facility_t>(std::vector<std::pair<std::int32_t, bool>>{{42, true}, {43, true}}));
    choose(0);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(front_text(), u"Return to the title?");
    EXPECT_TRUE(steps.empty()) << "nothing happens before the answer";

    // Holds the key down for a single input pass and releases it before the remaining frames, so
    // that one press gives one answer.
    window::inject_key('Y', true);
    input.poll(frame_seconds);
    menu2::CWidgets::Instance().Update(frame_seconds);
    window::inject_key('Y', false);
    frames(settle_frames);
    // The order counts as well: the step towards the title runs before the battle change is
    // cleared.
    EXPECT_EQ((std::vector<std::string>{"step", "clear"}), steps);
    EXPECT_EQ(front_text(), u"Farewell.");
}

} // namespace

namespace {

// A list that adds no rows. It is here for its second base, through which the menu can ask a list
// for a preview flag.
class build_up_list_t final : public camp::itemlike_plugin_t, public camp::previewing_plugin_t {
public:
    using itemlike_plugin_t::itemlike_plugin_t;

    [[nodiscard]] std::u16string title() const override { return u"Build up"; }
    void fill(widget_t& /*widget*/, camp::itemlike_menu_t& /*menu*/) override {}
    [[nodiscard]] std::shared_ptr<bool> preview_flag() const override { return flag; }

    std::shared_ptr<bool> flag = std::make_shared<bool>(true);
};

TEST_F(CommandMenu, TheBuildUpListTellsTheCompanionSheetsThatItPreviews) {
    std::weak_ptr<bool> flag;
    camp::menu_hooks().make_command_plugin = [&](camp::system_t& scene, std::int32_t,
                                                 std::int32_t) -> std::unique_ptr<camp::itemlike_plugin_t> {
        auto plugin = std::make_unique<build_up_list_t>(scene);
        // Notes the flag as a weak pointer before the plugin is handed over, so the test does not
        // keep it alive.
        flag = plugin->flag;
        return plugin;
    };
    // The list of flags is shared beyond this test, so it is emptied first; the size of 1 below
    // then counts this opening alone.
    camp::valet_preview_flags().clear();
    open(std::make_shared<rows_facility_t>(std::vector<std::pair<std::int32_t, bool>>{{54, true}, {43, true}}));
    choose(0);
    ASSERT_EQ(camp::valet_preview_flags().size(), 1U);
    EXPECT_EQ(camp::valet_preview_flags().back().lock(), flag.lock());
    // Tests the pointer and not the bool behind it. Two expired flags would both lock to null and
    // pass the comparison above, so this check shows that the flag is still alive.
    EXPECT_TRUE(flag.lock());
    camp::valet_preview_flags().clear();
}

} // namespace
