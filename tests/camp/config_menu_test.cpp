/*
 * Drives the camp's settings menus through a running camp process and checks their rows, their
 * sounds and what reaches the registry. The fixture opens the hub as a script would, picks the
 * settings command and, for the options tests, picks the options row as well; each step leaves the
 * focused menu in a member for the test to work on. A test then chooses rows by index and reads
 * the outcome from the widget's lines, from settings::battle() and from the stored values.
 * Settings, flags and registry outlive a single test, so the constructor resets the switches and
 * the destructor the flags. The last two tests go around that path: one uses a facility without a
 * balloon, the other calls the sort modes' text function directly.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/config_menu.h"
#include "camp/menu/key_config_menu.h"
#include "camp/support/menu_fixture.h"
#include "foundation/system/registry.h"
#include "process/commands.h"
#include "process/run_state.h"
#include "scenario/flow/system_flags.h"
#include "script/variables.h"
#include "settings/options.h"
#include "store/party/players.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace velmora;
using testing::ElementsAre;

// Group "0" is keyed by the numbers that line_ids() reports for the rows, so row 63 reads "Keys".
// Where an entry is a pair, the row shows the first text.
constexpr std::string_view texts = R"json({
  "0": {
    "43": ["Leave", "Back to the workshop."], "63": ["Keys", "Rebind the keys."], "64": "Keyboard", "65": "Pad",
    "67": "Reset", "68": ["Battle options", "How battles run."], "69": "Settings", "70": ["Fast battles", "Skip."],
    "71": ["Unit info", "Show it."], "72": ["Alerts", "Stop for enemies."], "74": ["Leave camp", "Go on."],
    "82": ["System", "The system menu."], "178": "Organize"
  },
  "1": {"10": "Arle"}
})json";

// The settings' switches keep their values in the registry's "main" section.
std::optional<std::int32_t> stored(std::u16string_view name) {
    // An absent value comes back as std::nullopt, which the tests must tell apart from a stored 0.
    return RegistryReadDword(u"main", name);
}

struct SettingsMenus : test::menu_fixture_t {
    SettingsMenus() {
        data.put_document(u"btText", texts);
        data::set_player_exists(10, true);
        camp::menu_hooks().make_command_menu = camp::make_config_menu;
        for (const auto option : {settings::option_t::BtlSkipEnable, settings::option_t::BtlTextVisible,
                                  settings::option_t::BtlExclamation, settings::option_t::BtlSortMode}) {
            // After these two calls the default is in force but nothing is stored; the tests that
            // expect std::nullopt depend on that.
            settings::erase(option);
            settings::restore_default(option);
        }
    }
    ~SettingsMenus() override {
        run_state().pad_in_use = false;
        scenario::reset_system_flag(1);
    }

    /// The hub as a script opens it, with its settings menu open.
    void open_settings() {
        // The flag lives outside the fixture, so the destructor takes it back.
        scenario::set_system_flag(1, true);
        camp::start_camp_process(io(), std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script));
        frames(grace_frames);
        // Empties the record of sounds, so that the next heard() reports just the choice made
        // below.
        static_cast<void>(heard());
        auto command = focused<camp::command_menu_t>();
        // gtest's ASSERT macros return without a value, so the openers have to be void and hand
        // over their menu through a member.
        ASSERT_TRUE(command);
        choose(line_of(*command->widget(), camp::command::config));
        config = focused<camp::config_menu_t>();
        ASSERT_TRUE(config);
        EXPECT_EQ(heard(), u"se001");
    }
    void open_options() {
        open_settings();
        choose(line_of(*config->widget(), camp::config_row::options));
        options = focused<camp::any_config_menu_t>();
        ASSERT_TRUE(options);
        EXPECT_EQ(heard(), u"se001");
    }

    // Turns a row's id into the index that choose() takes: id 68 in 0, 63, 68, 82, 74, 43 gives 2.
    // The first match wins when an id repeats, and a missing id fails the test and gives the
    // number of rows.
    static std::int32_t line_of(widget::menu::menu_t& widget, std::int32_t id) {
        const std::vector<std::int32_t> ids = line_ids(widget);
        const auto at = std::find(ids.begin(), ids.end(), id);
        EXPECT_NE(at, ids.end()) << id;
        return static_cast<std::int32_t>(at - ids.begin());
    }

    // These references keep a menu alive, so a test that leaves the settings menu resets config
    // before it looks at what remains.
    std::shared_ptr<camp::config_menu_t> config;
    std::shared_ptr<camp::any_config_menu_t> options;
};

TEST_F(SettingsMenus, TheSettingsCommandOpensTheMenuOfKeysOptionsSystemAndExit) {
    open_settings();
    widget::menu::menu_t& widget = *config->widget();
    EXPECT_THAT(line_ids(widget), ElementsAre(0, 63, 68, 82, 74, 43));
    EXPECT_EQ(line_text(widget, 0), u"Settings");
    EXPECT_EQ(line_text(widget, 1), u"Keys");
    EXPECT_EQ(widget.setup().font_size, 20);
    // Row 5 is id 43, "Leave". It closes with se002, while the rows that lead onward give se001.
    choose(5);
    EXPECT_EQ(heard(), u"se002");
    config.reset();
    EXPECT_NE(focused<camp::command_menu_t>(), nullptr);
}

TEST_F(SettingsMenus, TheExitRowEndsAHubOpenedByAScriptWithResultThree) {
    open_settings();
    choose(4);
    EXPECT_EQ(heard(), u"se001");
    config.reset();
    // Two frames let the hub end before its body and the script's Result are checked.
    frame();
    frame();
    EXPECT_EQ(camp::camp_body(), nullptr);
    EXPECT_EQ(get_named_int("Result"), camp::config_exit_result);
}

TEST_F(SettingsMenus, TheKeysRowAsksForTheDeviceOnlyWhenAPadIsInUse) {
    for (const bool pad : {false, true}) {
        // With a pad in use the row leads to the choice of device; without one that step is
        // skipped and the keyboard's list opens at once.
        run_state().pad_in_use = pad;
        open_settings();
        choose(1);
        EXPECT_EQ(heard(), u"se001");
        if (pad) {
            EXPECT_NE(focused<camp::key_config_menu_t>(), nullptr);
        } else {
            auto list = focused<camp::kc_targets_menu_t>();
            ASSERT_TRUE(list);
            EXPECT_EQ(list->side(), data::side_t::keyboard);
        }
        // The loop opens a second hub within the same test, so the first one's menu and processes
        // have to go before the next round.
        config.reset();
        ReleaseAllProcesses();
    }
}

TEST_F(SettingsMenus, OptionsShowTheirMarksAndTheSortModes) {
    settings::set(settings::option_t::BtlSkipEnable, 1);
    settings::set(settings::option_t::BtlSortMode, 3);
    open_options();
    widget::menu::menu_t& widget = *options->widget();
    // Ids -1 to -4 stand for sort modes 0 to 3, so mode m is at row 5 + m: mode 3 is id -4 at row
    // 8. The 0 at row 4 is the caption above them.
    EXPECT_THAT(line_ids(widget), ElementsAre(0, 70, 71, 72, 0, -1, -2, -3, -4, 43));
    // The {20} after the backquote is the mark of a switch that is on or of the mode in force;
    // other rows end without it.
    EXPECT_EQ(line_text(widget, 1), u"{00} Fast battles`{20}");
    EXPECT_EQ(line_text(widget, 4), u"{00} Organize");
    EXPECT_EQ(line_text(widget, 5), u"{00}{00} Never");
    EXPECT_EQ(line_text(widget, 8), u"{00}{00} Automatic`{00}{20}");
    EXPECT_EQ(widget.grid().GetItem({0, 4})->color(), camp::any_config_menu_t::caption_colour);
    EXPECT_EQ(widget.setup().font_size, 20);
}

TEST_F(SettingsMenus, ASwitchBackAtItsStartingValueIsStoredOnceAValueExists) {
    open_options();
    choose(2);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(settings::battle().text_visible, false);
    EXPECT_EQ(stored(u"BtlTextVisible"), 0);
    choose(2);
    EXPECT_EQ(settings::battle().text_visible, true);
    // Going back to the default writes 1 over the stored 0 instead of removing the value.
    EXPECT_EQ(stored(u"BtlTextVisible"), 1);
    EXPECT_EQ(line_text(*focused<camp::any_config_menu_t>()->widget(), 2), u"{00} Unit info`{20}");
    // A switch not yet touched writes nothing.
    EXPECT_EQ(stored(u"BtlSkipEnable"), std::nullopt);
}

TEST_F(SettingsMenus, TheDefaultSortModeIsStoredOnlyAfterAnotherWas) {
    open_options();
    // Row 7 is mode 2, already in force by default, and with no value in the registry the choice
    // writes none.
    choose(7);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(settings::battle().sort_mode, 2);
    EXPECT_EQ(stored(u"BtlSortMode"), std::nullopt);
    choose(5);
    EXPECT_EQ(settings::battle().sort_mode, 0);
    EXPECT_EQ(stored(u"BtlSortMode"), 0);
    // By now the registry holds 0, so the same choice has to replace it with 2.
    choose(7);
    EXPECT_EQ(stored(u"BtlSortMode"), 2);
    // The menu stays open for the next choice; the marks follow.
    EXPECT_EQ(line_text(*focused<camp::any_config_menu_t>()->widget(), 7), u"{00}{00} Always`{00}{20}");
}

TEST_F(SettingsMenus, TheCaptionRowIsRefused) {
    open_options();
    // The cursor passes over the caption, so it is decided as a click on it would be: without a value.
    inputter::state_t state;
    state.fresh_input = true;
    options->decide(nullptr, nullptr, state, true);
    EXPECT_EQ(heard(), u"se003");
    // A refused decision leaves the input unconsumed, and the same menu keeps the focus.
    EXPECT_TRUE(state.fresh_input);
    EXPECT_EQ(focused<camp::any_config_menu_t>(), options);
}

TEST_F(SettingsMenus, SettingsChangedElsewhereRebuildTheOptions) {
    open_options();
    settings::set(settings::option_t::BtlExclamation, 0);
    // The test delivers the message itself; the rebuilt row then loses its mark because the switch
    // is 0.
    options->scene().on_message(WM_SETTINGS_CHANGED, 0);
    EXPECT_EQ(line_text(*options->widget(), 3), u"{00} Alerts");
}

/// A screen whose scene has no help balloon.
class bare_facility_t final : public camp::facilitator_t {
public:
    bare_facility_t() : facilitator_t(false, false) {}
    std::shared_ptr<camp::balloon_viewer_t> make_balloon_viewer(camp::system_t& /*scene*/) override { return {}; }
    // Makes the settings menu the root, with no command menu beneath it, and keeps it so that the
    // test can see it was made.
    void open_root(camp::system_t& scene) override { menu = camp::make_config_menu(scene, camp::command::config, {}); }
    std::shared_ptr<camp::node_t> menu;
};

TEST_F(SettingsMenus, WorkWithoutAHelpBalloon) {
    auto facility = std::make_shared<bare_facility_t>();
    camp::start_camp_process(io(), facility);
    frames(grace_frames);
    ASSERT_TRUE(facility->menu);
    choose(2);
    auto menu = focused<camp::any_config_menu_t>();
    ASSERT_TRUE(menu);
    // Row 1 is the fast battles switch, off by default, so one choice turns it on.
    choose(1);
    EXPECT_EQ(settings::battle().skip_enable, true);
}

TEST(SortModeBalloon, TakesTheModesLineAndTheClosingNoteButForTheDefault) {
    // Lines that begin with a tab belong to modes 0 to 3 in order, and the last line without one
    // is the closing note. The extra tab and the carriage return around "Always." check that both
    // are trimmed. Mode 2 is the default and gets no note.
    const std::u16string explanation =
        u"When lists organize.\n\tNever.\n\tIn camp.\r\n\t\tAlways.\n\tOpening.\nHold Shift.\n";
    EXPECT_EQ(camp::sort_mode_body(explanation, 0), u"{00}Never./{00}Hold Shift.");
    EXPECT_EQ(camp::sort_mode_body(explanation, 1), u"{00}In camp./{00}Hold Shift.");
    EXPECT_EQ(camp::sort_mode_body(explanation, 2), u"{00}Always.");
    EXPECT_EQ(camp::sort_mode_body(explanation, 3), u"{00}Opening./{00}Hold Shift.");
    // Without its line a mode has the note alone; a text without a note gives the line alone.
    EXPECT_EQ(camp::sort_mode_body(u"\tOnly.\nNote.", 1), u"Note.");
    EXPECT_EQ(camp::sort_mode_body(u"\tA.\n\tB.", 1), u"{00}B.");
    EXPECT_EQ(camp::sort_mode_body(u"", 0), u"");
}

} // namespace
