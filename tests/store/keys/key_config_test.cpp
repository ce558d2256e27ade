/*
 * Tests the key bindings from file to input. The first group saves and loads them, including files
 * that are missing, misshapen or damaged, and checks that defaults replace what cannot be read.
 * The second asks which keys an action may take and which other actions would lose them. The third
 * injects key and pad states, polls the rig and checks when a binding fires: a key of its own on
 * the way down, a shared one on the way up, unless something claimed it in between.
 */
#include "store/keys/key_config.h"

#include "content/kdl_json.h"
#include "device/support/input_rig.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/window/pads.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmora::data {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using status_t = KEYCFG::key_check_t::status_t;

class KeyFile : public testing::Test {
protected:
    static std::u16string path() { return CreateWriteFileName(WRITE_KIND::save, 910); }

    // The bytes are written to the real save path first, so the test goes through the same reading
    // as the program. The result is that of the load alone.
    bool load(os::byte_view_t bytes) {
        EXPECT_TRUE(SaveFile(path(), bytes, false));
        return keys.load();
    }

    test::game_files_t files;
    test::log_capture_t log;
    KEYCFG keys;
};

TEST_F(KeyFile, WithoutAFileTheDefaultsHoldAndAreSavedByteForByte) {
    EXPECT_FALSE(keys.load());
    // A missing file is an ordinary first start and leaves nothing in the log.
    EXPECT_EQ(log.take(), "");
    ASSERT_TRUE(keys.save());

    os::bytes_t expected{0x08, 0x08, 0x14, 0xff, 0x14, 0xfe};
    // Id 6 stands here twice because the modifier has two bindings, the second of which is reached
    // through second_modifier().
    for (const std::uint8_t id :
         {1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}) {
        expected.insert(expected.end(), {0x14, id});
    }
    expected.push_back(0x88);
    expected.insert(expected.end(), 28, 0x05);
    expected.insert(expected.end(), {0x88, 0x34, 0x25, 0x26, 0x27, 0x28, 0x04});
    expected.insert(expected.end(), {0x24, 0xa2, 2, 0x24, 0x0d, 1, 0x24, 0x20, 3, 0x04, 0x24, 0xa0, 5, 0x24, 0x09, 4});
    expected.insert(expected.end(), {0x24, 0x09, 4, 0x24, 0x20, 3, 0x14, 0x24, 0x24, 0x23, 6, 0x24, 0x21, 7});
    expected.insert(expected.end(), {0x14, 0x22, 0x14, 0x2d, 0x14, 0x2e, 0x04, 0x24, 0x5a, 8});
    expected.insert(expected.end(), 10, 0x04);
    expected.insert(expected.end(), {0x80, 0x80});
    EXPECT_EQ(LoadFile(path()), expected);
}

TEST_F(KeyFile, ChangesComeBackInTheNextRun) {
    KEYCFG::reset_instance();
    KEYCFG& live = KEYCFG::instance();
    EXPECT_TRUE(live.set_key(key_action::modifier, 'Q'));
    // Ids from 50 on are directions, four to a row: 57 is 50 + 1 * 4 + 3, so it is found in
    // directions[1][3].
    EXPECT_TRUE(live.set_key(57, VK_OEM_1)); // The top byte of a word, with its high bit set.
    // A pad button is kept as its number plus one, so 126 becomes 127, and -1 becomes 0 for
    // unbound.
    EXPECT_TRUE(live.set_pad(109, 126));
    EXPECT_TRUE(live.set_pad(key_action::act, -1));
    // There is no action 16, and directions have no pad button, so both calls must refuse without
    // changing anything.
    EXPECT_FALSE(live.set_key(16, 'W'));
    EXPECT_FALSE(live.set_pad(50, 1));
    ASSERT_TRUE(live.save());

    // Dropping the instance makes the next call to instance() read the file. The copy is taken
    // before the second reset, which leaves no changed bindings for later tests.
    KEYCFG::reset_instance();
    keys = KEYCFG::instance();
    KEYCFG::reset_instance();
    EXPECT_EQ(keys.binding(key_action::modifier).key, 'Q');
    EXPECT_EQ(keys.second_modifier().key, 'Q');
    EXPECT_THAT(keys.directions[1], ElementsAre(0, 0, 0, VK_OEM_1));
    EXPECT_EQ(keys.binding(109).pad, 127);
    EXPECT_EQ(keys.binding(key_action::act).pad, 0);

    // Copying one side restores the keys and directions but must leave the pad button at 127.
    keys.copy_side(side_t::keyboard, KEYCFG::make_default());
    EXPECT_EQ(keys.second_modifier().key, VK_TAB);
    EXPECT_EQ(keys.directions[1][3], 0);
    EXPECT_EQ(keys.binding(109).pad, 127);
}

TEST_F(KeyFile, TheFirstRecordOfAnIdWinsAndAMissingOneIsUnbound) {
    // The three lists run side by side: id, flag, value. The first 6 gives 65, which is 'A', for
    // both modifiers. The flag 1 leaves 5 unbound, and the unknown id 77 is passed over. For 2 the
    // value 837 is 3 * 256 + 69, so pad 3 and key 'E'. The surplus value and the fourth element do
    // no harm.
    ASSERT_TRUE(load(content::kdl_from_json("[[6, 6, 5, 77, 2], [0, 0, 1, 0, 0], [65, 66, 67, 68, 837, 9], 4]")));
    EXPECT_EQ(keys.binding(6).key, 'A');
    EXPECT_EQ(keys.second_modifier().key, 'A');
    EXPECT_EQ(keys.binding(5).key, 0);
    EXPECT_EQ(keys.binding(3).key, 0);
    EXPECT_EQ(keys.binding(2).key, 'E');
    EXPECT_EQ(keys.binding(2).pad, 3);
    EXPECT_EQ(keys.directions[0][0], 0);
}

TEST_F(KeyFile, AFileOfAnotherShapeGivesTheDefaults) {
    // Among these are lists too short for the ids beside them; a file is then given up as a whole,
    // not read in part.
    for (const char* json : {"[[2], [0]]", "[[2, 3], [0, 0], [65]]", "[[2, 3], [0], [65, 66]]", "[[], 1, []]", "{}"}) {
        // Clearing the bindings first makes sure that the default key checked below was put there
        // by the load.
        keys = {};
        EXPECT_FALSE(load(content::kdl_from_json(json))) << json;
        EXPECT_EQ(keys.binding(2).key, VK_RETURN) << json;
    }
}

TEST_F(KeyFile, SurvivesDamage) {
    ASSERT_TRUE(KEYCFG::make_default().save());
    test::feed_damaged(*LoadFile(path()), [this](os::byte_view_t bytes) {
        // The result is ignored, since a damaged file may still load or may give the defaults.
        // Either way the two modifiers must agree.
        load(bytes);
        EXPECT_EQ(keys.binding(key_action::modifier).key, keys.second_modifier().key);
    });
}

TEST(KeyCheck, TellsWhoLosesTheKey) {
    const struct {
        std::int32_t target;
        std::uint8_t key;
        status_t status;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {2, 0, status_t::no_key, {}},
        {2, VK_ESCAPE, status_t::refused, {}},
        {2, 0x7e, status_t::refused, {}},
        {2, 0x7f, status_t::allowed, {}},
        {101, VK_SPACE, status_t::refused, {}},
        {101, VK_BACK, status_t::refused, {}},
        {101, 'Z', status_t::allowed, {15}},
        {3, VK_TAB, status_t::allowed, {6}},
        {3, VK_SPACE, status_t::allowed, {}},
        {3, 'Z', status_t::allowed, {}},
        {8, VK_SPACE, status_t::allowed, {7}},
        {6, VK_SPACE, status_t::allowed, {}},
        {2, VK_LEFT, status_t::allowed, {50}},
        {50, VK_LEFT, status_t::allowed, {}},
        {54, VK_SPACE, status_t::allowed, {3, 7}},
        {54, VK_TAB, status_t::allowed, {6}},
    };
    const KEYCFG keys = KEYCFG::make_default();
    for (const auto& [target, key, status, ids] : cases) {
        const KEYCFG::key_check_t check = keys.check_key(target, key);
        EXPECT_EQ(check.status, status) << target << " " << int{key};
        EXPECT_EQ(check.ids, ids) << target << " " << int{key};
    }
    EXPECT_THAT(keys.conflicts_of(side_t::pad, 100, 6), ElementsAre(9));
    EXPECT_EQ(normalize_key(VK_RCONTROL), VK_LCONTROL);
    // A key that is already normalized has to stay as it is.
    EXPECT_EQ(normalize_key(VK_LCONTROL), VK_LCONTROL);
}

TEST(KeyCheck, RefusesExactlyTheKeysOfTheDesktopTheWindowAndTheMouse) {
    // System, lock, input method, function, browser and media keys, and the mouse buttons.
    std::vector<std::uint8_t> refused{0x1b, 0x14, 0x2c, 0x91, 0x13, 0x90, 0x5d, 0x12, 0xa4, 0xa5, 0x5b, 0x5c,
                                      0x15, 0x15, 0x19, 0x1a, 0x1e, 0x1f, 0x5f, 0x01, 0x02, 0x04, 0x05, 0x06};
    for (std::uint8_t key = 0x16; key <= 0x19; ++key) {
        refused.push_back(key);
    }
    for (std::uint8_t key = 0x70; key <= 0x7e; ++key) {
        refused.push_back(key);
    }
    for (std::uint8_t key = 0xa6; key <= 0xb7; ++key) {
        refused.push_back(key);
    }
    // This counts entries, not different keys: 24 + 4 + 15 + 18. 0x15 and 0x19 stand in the list
    // twice, which the search below does not mind.
    ASSERT_EQ(refused.size(), 61u);
    const KEYCFG keys = KEYCFG::make_default();
    // The counter is wider than a key because a byte would wrap from 0xff to 0 and the loop would
    // not end.
    for (std::int32_t key = 1; key <= 0xff; ++key) {
        const bool listed = std::ranges::find(refused, key) != refused.end();
        const status_t status = keys.check_key(3, static_cast<std::uint8_t>(key)).status;
        EXPECT_EQ(status == status_t::refused, listed) << key;
    }
    EXPECT_EQ(keys.check_key(3, 0).status, status_t::no_key);
}

class KeyBinding : public testing::Test {
protected:
    // The first value says that the binding fires, the second that the key came up.
    static constexpr binding_result_t nothing{};
    static constexpr binding_result_t on_press{true, false};
    static constexpr binding_result_t on_release{true, true};

    // The poll belongs to the injection: a press or release is new only until the next poll, so a
    // test must ask for the state before it polls again.
    void key(std::uint8_t code, bool down) {
        window::inject_key(code, down);
        rig.poll();
    }
    void pad(window::gamepad_t state) {
        window::inject_gamepad(0, state);
        rig.poll();
    }
    binding_result_t state(std::int32_t action) { return keys.binding(action).binding_state(sources_t(true)); }

    test::game_files_t files;
    test::input_rig_t rig;
    KEYCFG keys = KEYCFG::make_default();
};

TEST_F(KeyBinding, NamesEachKeyOnce) {
    const std::u16string tab = DIApplication::GetKeyNameByVk(VK_TAB);
    const std::u16string button = DIApplication::GetButtonName(3);
    ASSERT_FALSE(tab.empty() || button.empty());
    EXPECT_EQ(keys.binding_name(side_t::keyboard, 6), tab);
    EXPECT_EQ(keys.binding_name(side_t::pad, 6), button);
    EXPECT_EQ(keys.binding_name(side_t::both, 6), tab + u" / " + button);
    // Action 4 has neither key nor button, so no separator may be left over.
    EXPECT_THAT(keys.binding_name(side_t::both, 4), IsEmpty());
    keys.set_key(55, 'W');
    EXPECT_EQ(keys.binding_name(side_t::keyboard, 55), u"W");
}

TEST_F(KeyBinding, AKeyOfItsOwnFiresWhenItGoesDown) {
    for (const auto& [code, action] : {std::pair{VK_RETURN, 2}, {VK_RSHIFT, 5}, {VK_TAB, 6}}) {
        key(code, true);
        // Asking with the sources off must not use up the press that the next line expects.
        EXPECT_EQ(keys.binding(action).binding_state(sources_t(false)), nothing);
        EXPECT_EQ(state(action), on_press) << action;
        // After a second poll the key is still held but no longer newly pressed.
        rig.poll();
        EXPECT_EQ(state(action), nothing);
        EXPECT_TRUE(keys.binding(action).is_held(sources_t(true)));
        EXPECT_FALSE(keys.binding(action).is_held_on(side_t::pad, sources_t(true)));
        key(code, false);
        EXPECT_EQ(state(action), nothing);
    }
    // Action 4 is unbound and its sources are off, so this press comes from the second argument
    // alone.
    EXPECT_EQ(keys.binding(4).binding_state(sources_t(false), true), on_press);
}

TEST_F(KeyBinding, ASharedKeyFiresOnceWhenItComesUp) {
    key(VK_SPACE, true);
    EXPECT_EQ(state(key_action::attack), nothing);
    // While the shared key is down the binding does not fire yet.
    EXPECT_EQ(keys.binding(key_action::attack).side_state(side_t::keyboard, true), (binding_result_t{false, true}));
    key(VK_SPACE, false);
    EXPECT_EQ(state(key_action::attack), on_release);
    // The attack was asked first and took the release, so one press serves one action.
    EXPECT_EQ(state(key_action::menu), nothing);

    pad({.buttons = XINPUT_GAMEPAD_X});
    EXPECT_EQ(state(key_action::menu), nothing);
    pad({});
    EXPECT_EQ(state(key_action::menu), on_release);
}

TEST_F(KeyBinding, ASharedKeyThatWasClaimedWhileDownDoesNotFire) {
    keycfg_binding_t& other = keys.binding(key_action::menu);
    // Each of these looks at or marks the other binding while the key is down. The checks return
    // false and still claim the key, even with the sources off.
    const std::function<void()> claims[] = {
        [&] { other.update_states(sources_t(true)); },
        [&] { keys.refresh_states(true); },
        [&] { EXPECT_FALSE(other.is_pressed(sources_t(true))); },
        [&] { EXPECT_FALSE(other.is_held(sources_t(false))); },
        [&] { other.set_states(side_t::both, keycfg_binding_t::overlap_t::state_t::consumed); },
    };
    for (const auto& claim : claims) {
        // The claimed round comes first, so the second round also shows that a claim does not
        // outlast its press.
        for (const bool claimed : {true, false}) {
            key(VK_SPACE, true);
            EXPECT_EQ(state(key_action::attack), nothing);
            // The extra poll puts the claim in a later frame than the press, with the key still
            // held.
            rig.poll();
            if (claimed) {
                claim();
            }
            EXPECT_EQ(state(key_action::attack), nothing);
            key(VK_SPACE, false);
            EXPECT_EQ(state(key_action::attack), claimed ? nothing : on_release);
        }
    }
}

TEST_F(KeyBinding, ARefreshLooksAtTheShortcutsPadButtonsOnlyWhileNothingHasTakenTheInput) {
    // With the menu off the pad, the attack shares this button with shortcut 100 instead.
    keys.set_pad(key_action::menu, -1);
    keys.set_pad(100, 2);
    // Which bindings share a button has changed, so the links are renewed before any state is
    // read.
    keys.relink();
    for (const bool taken : {false, true}) {
        // The trigger takes the pad out of the first group, but not out of the shortcuts.
        pad({.buttons = XINPUT_GAMEPAD_X, .left_trigger = 255});
        keys.refresh_states(true, taken);
        // The trigger is let go while the button stays down, so the attack can see the button
        // before the release.
        pad({.buttons = XINPUT_GAMEPAD_X});
        EXPECT_EQ(state(key_action::attack), nothing);
        pad({});
        // When nothing had taken the input, the refresh let the shortcut claim the button and the
        // release is lost to the attack. When it was taken, the shortcut was not looked at and the
        // attack fires.
        EXPECT_EQ(state(key_action::attack), taken ? on_release : nothing) << taken;
    }
}

TEST_F(KeyBinding, AHeldTriggerTakesThePadOut) {
    pad({.buttons = XINPUT_GAMEPAD_A, .left_trigger = 255});
    EXPECT_EQ(state(key_action::act), nothing);
    // The button must come up first, otherwise the next state would not be a new press.
    pad({});
    pad({.buttons = XINPUT_GAMEPAD_A});
    EXPECT_EQ(state(key_action::act), on_press);
}

} // namespace
} // namespace velmora::data
