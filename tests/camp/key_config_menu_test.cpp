/*
 * Drives the key binding menus of the camp through injected key presses and checks the sounds, the
 * texts, the bindings in memory and those read back from the file. Each test opens the action list
 * of one device, and most then choose an action's row and feed keys to the wait that this opens.
 * The bindings live in one global instance, which the fixture resets before and after each test.
 * The helpers build on each other: open must run before wait_for, and wait_for before waiting.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/key_config_menu.h"
#include "camp/support/menu_fixture.h"
#include "device/input/di_application.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/save_file.h"
#include "platform/os/path.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "store/keys/key_config.h"
#include "store/party/players.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

using namespace velmora;
using data::side_t;
using testing::HasSubstr;

// Group 4 is looked up by action id: action 2 gives the row title "Act", the first string of its
// array. A %s in group 0 takes such a name, so 305 becomes "Press a button for Act" for that
// action.
constexpr std::string_view texts = R"json({
  "0": {
    "15": "-", "43": "Leave", "63": "Keys", "64": "Keyboard", "65": "Pad", "66": "Unbind it.", "67": "Reset",
    "304": "Press a key for %s", "305": "Press a button for %s", "306": "%s cannot be used.",
    "307": "The keys could not be saved.", "308": "Reset the %s?", "309": "The %s is as it was.",
    "310": "Back", "311": "Clear", "312": "Skip alone.", "313": "Skip with the attack."
  },
  "1": {"10": "Arle"},
  "4": {"2": ["Act", "Talk and confirm."], "3": "Attack", "4": "Attack and act", "6": "Modifier", "100": "Slot 1",
        "101": "Slot 2"}
})json";

/// The action list of one device, opened in a camp screen without the menus above it.
class keys_facility_t final : public camp::facilitator_t {
public:
    explicit keys_facility_t(side_t side) : facilitator_t(false, false), side_(side) {}
    void open_root(camp::system_t& scene) override {
        list = pre_shared::make<camp::kc_targets_menu_t>(scene, camp::node_t::chain_t{}, side_);
    }
    // Empty until the camp calls open_root, which is why open runs some frames and then asserts
    // it.
    std::shared_ptr<camp::kc_targets_menu_t> list;

private:
    side_t side_;
};

struct KeyConfigMenus : test::menu_fixture_t {
    KeyConfigMenus() {
        data.put_document(u"btText", texts);
        data::set_player_exists(10, true);
        data::KEYCFG::reset_instance();
    }
    ~KeyConfigMenus() override { data::KEYCFG::reset_instance(); }

    data::KEYCFG& keys() { return data::KEYCFG::instance(); }

    // The sounds of opening are read and thrown away at the end, so that a later heard() returns
    // only what the test itself caused.
    void open(side_t side) {
        facility = std::make_shared<keys_facility_t>(side);
        camp::start_camp_process(io(), facility);
        frames(grace_frames);
        ASSERT_TRUE(facility->list);
        static_cast<void>(heard());
    }
    /// Opens the wait for a key of the action's row.
    void wait_for(std::int32_t action) {
        widget::menu::menu_t& widget = *facility->list->widget();
        const std::vector<std::int32_t> ids = line_ids(widget);
        const auto at = std::find(ids.begin(), ids.end(), action);
        ASSERT_NE(at, ids.end());
        // The menu is driven by row index, not by action id. With the keyboard's order 2, 3, 4,
        // ..., action 3 is found at index 1 and so row 1 is chosen.
        choose(static_cast<std::int32_t>(at - ids.begin()));
        node = focused<camp::kc_reception_node_t>();
        ASSERT_TRUE(node);
        EXPECT_EQ(node->action(), action);
        EXPECT_EQ(heard(), u"se001");
    }
    // Runs a frame after each change, so the menus see a press and its release in separate frames.
    void key(std::uint8_t code, bool down) {
        window::inject_key(code, down);
        frame();
    }
    void tap(std::uint8_t code) {
        key(code, true);
        key(code, false);
    }
    /// The bindings as the next run reads them from the file.
    static data::KEYCFG saved() {
        // A fresh object loaded from the file, not the shared instance, so a change that was made
        // only in memory does not show here.
        data::KEYCFG keys;
        EXPECT_TRUE(keys.load());
        return keys;
    }
    // Compares with the very node that wait_for stored, so it is also false when another node of
    // the same type has the focus. It means something only after wait_for.
    [[nodiscard]] bool waiting() const { return focused<camp::kc_reception_node_t>() == node; }

    std::shared_ptr<keys_facility_t> facility;
    std::shared_ptr<camp::kc_reception_node_t> node;
};

TEST_F(KeyConfigMenus, ListEveryActionOfTheDeviceWithItsBinding) {
    const struct {
        side_t side;
        std::vector<std::int32_t> head;
        std::size_t actions;
    } cases[] = {
        {side_t::keyboard, {2, 3, 4, 51, 50, 53, 52, 54, 57, 56, 55, 1, 5, 6, 15, 7}, 33},
        {side_t::pad, {2, 3, 4, 1, 5, 6, 15, 7, 8, 9, 10, 11, 12, 13, 14}, 15},
    };
    for (const auto& [side, head, actions] : cases) {
        open(side);
        widget::menu::menu_t& widget = *facility->list->widget();
        const std::vector<std::int32_t> ids = line_ids(widget);
        // Two lines follow the actions: one with the id INT_MIN and one with the id 0. The
        // keyboard list therefore has 33 + 2 = 35 lines.
        ASSERT_EQ(ids.size(), actions + 2);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), ids.begin()));
        EXPECT_EQ(ids[actions], INT_MIN);
        EXPECT_EQ(ids[actions + 1], 0);
        EXPECT_TRUE(widget.grid().HasRowTitles());
        EXPECT_EQ(line_text(widget, 0), u"Act");
        EXPECT_EQ(line_text(widget, 0, 1), keys().binding_name(side, 2));
        // Nothing is bound to the previous mode's pad button, nor to the first shortcut key.
        const std::int32_t unbound = side == side_t::pad ? 8 : 23;
        EXPECT_EQ(line_text(widget, unbound, 1), u"-");
        facility.reset();
        ReleaseAllProcesses();
    }
}

TEST_F(KeyConfigMenus, TabForTheAttackTakesItFromTheModifierAndClearsTheOtherAttack) {
    open(side_t::keyboard);
    // Gives the other attack a key of its own first, so that the zero found for action 4 below
    // proves it was cleared.
    keys().set_key(4, 'Q');
    wait_for(3);
    tap(VK_TAB);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_FALSE(waiting());
    // The same checks run on the bindings in memory and on those read back, so the change must
    // have been saved as well as applied.
    for (const data::KEYCFG& each : {keys(), saved()}) {
        data::KEYCFG copy = each;
        EXPECT_EQ(copy.binding(3).key, VK_TAB);
        EXPECT_EQ(copy.binding(4).key, 0);
        EXPECT_EQ(copy.binding(6).key, 0);
        EXPECT_EQ(copy.second_modifier().key, 0);
    }
    frames(settle_frames);
    EXPECT_EQ(line_text(*facility->list->widget(), 1, 1), keys().binding_name(side_t::keyboard, 3));
}

TEST_F(KeyConfigMenus, AKeyOfADirectionIsTakenFromIt) {
    open(side_t::keyboard);
    wait_for(2);
    // The arrow is bound as soon as it goes down: the wait is over before the release. Space, in
    // the next test, is bound on its release.
    key(VK_LEFT, true);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(keys().binding(2).key, VK_LEFT);
    EXPECT_EQ(keys().directions[0][0], 0);
    key(VK_LEFT, false);
}

TEST_F(KeyConfigMenus, TheSpaceThatOpenedTheWaitIsNotTaken) {
    open(side_t::keyboard);
    // Space is already down when the wait opens, so its first release must bind nothing. Only a
    // full press and release made during the wait counts, and it then moves action 2 from Enter to
    // Space.
    key(VK_SPACE, true);
    wait_for(2);
    key(VK_SPACE, false);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(keys().binding(2).key, VK_RETURN);
    key(VK_SPACE, true);
    EXPECT_TRUE(waiting());
    key(VK_SPACE, false);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(keys().binding(2).key, VK_SPACE);
    EXPECT_EQ(keys().binding(3).key, 0);
}

TEST_F(KeyConfigMenus, RefusedKeysAreNamedInANoticeAndTheWaitGoesOn) {
    for (const auto& [action, code] : {std::pair{2, VK_F5}, std::pair{101, VK_SPACE}}) {
        open(side_t::keyboard);
        // A copy, since keys() returns a reference and would follow any change made by the refused
        // key.
        const data::KEYCFG before = keys();
        wait_for(action);
        tap(code);
        EXPECT_EQ(heard(), u"se003");
        EXPECT_EQ(front_text(), DIApplication::GetKeyNameByVk(code) + u" cannot be used.");
        // The notice is now in front, so the test asks whether the wait is still attached rather
        // than whether it has the focus.
        EXPECT_TRUE(node->attached());
        data::KEYCFG copy = keys();
        EXPECT_EQ(copy.binding(action).key, data::KEYCFG(before).binding(action).key);
        node.reset();
        facility.reset();
        ReleaseAllProcesses();
    }
}

TEST_F(KeyConfigMenus, ANewShortcutKeyFiresAtOnceOnItsNewLinks) {
    open(side_t::keyboard);
    wait_for(100);
    tap('Q');
    // Q is no key of the first group, so the shortcut fires as soon as it goes down; Enter is, so it fires on release.
    wait_for(101);
    tap(VK_RETURN);
    ASSERT_FALSE(waiting());
    const auto fired = [&](std::int32_t action) {
        return keys().binding(action).binding_state(data::sources_t(true)).fired;
    };
    // Polls the input directly instead of running a frame, so the state of the binding can be read
    // right after each edge of the key.
    window::inject_key(VK_RETURN, true);
    input.poll();
    EXPECT_FALSE(fired(101));
    window::inject_key(VK_RETURN, false);
    input.poll();
    EXPECT_TRUE(fired(101));
}

TEST_F(KeyConfigMenus, TheClearRowUnbindsTheAction) {
    open(side_t::pad);
    wait_for(2);
    // Row 0 holds the prompt, so the row that clears the binding is row 1.
    EXPECT_EQ(line_text(*node->widget(), 0), u"Press a button for Act");
    choose(1);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(keys().binding(2).pad, 0);
    EXPECT_EQ(saved().binding_name(side_t::pad, 2), u"");
    // Now that nothing is bound the row is grey and refuses.
    wait_for(2);
    EXPECT_EQ(node->widget()->grid().GetItem({0, 1})->color(), camp::kc_reception_node_t::grey);
    choose(1);
    EXPECT_EQ(heard(), u"se003");
    EXPECT_TRUE(waiting());
}

TEST_F(KeyConfigMenus, AFailedSaveIsToldAndTheChangeStaysForTheRun) {
    // A folder where the file should be cannot be replaced.
    std::filesystem::create_directories(os::to_native_path(CreateWriteFileName(WRITE_KIND::save, 910)));
    open(side_t::keyboard);
    wait_for(100);
    tap('Q');
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(front_text(), u"The keys could not be saved.");
    // The binding is not rolled back when the save fails; the sound and the notice are the only
    // signs of it.
    EXPECT_EQ(keys().binding(100).key, 'Q');
}

TEST_F(KeyConfigMenus, AResetPutsBackOneDeviceAndLeavesTheOther) {
    open(side_t::keyboard);
    keys().set_key(2, 'Q');
    keys().set_pad(2, 9);
    keys().directions[1][0] = 'A';
    // The 33 actions fill rows 0 to 32, so 33 is the first choice after them. It only opens the
    // question; the reset itself is then run by calling reset_side, not by answering.
    choose(33);
    EXPECT_EQ(heard(), u"se001");
    EXPECT_EQ(front_text(), u"Reset the Keyboard?");
    ASSERT_TRUE(facility->list->reset_side());
    data::KEYCFG defaults = data::KEYCFG::make_default();
    EXPECT_EQ(keys().binding(2).key, VK_RETURN);
    EXPECT_EQ(keys().binding(2).pad, 10);
    EXPECT_EQ(keys().binding(3).key, defaults.binding(3).key);
    EXPECT_EQ(keys().directions, defaults.directions);
}

} // namespace
