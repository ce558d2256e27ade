// The shortcut list that a floor opens, and the registration menu that the number keys open over an item list.

#include "camp/facility/facilities.h"
#include "camp/menu/shortcut_keys.h"
#include "camp/menu/shortcut_list.h"
#include "camp/menu/shortcut_registration.h"
#include "camp/support/menu_fixture.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "platform/window/input.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

// The inner keys of group 1 are ids written in decimal, so 33554433 is 0x02000001, the bun below.
// JSON has no hexadecimal numbers, so a changed id constant needs its key here converted and
// changed too.
constexpr std::string_view texts = R"json({
  "0": {"43": "Leave", "50": "Shortcuts", "80": "Set for %s", "81": "Clear for %s", "106": "(none)", "131": "Empty",
        "195": "both", "197": "%s's slots"},
  "1": {"10": "Mira", "20": "Teo", "33554433": "Bun", "117440513": "Lamp hook", "268435500": "Call",
        "268435488": "Throw", "19922945": "Pip", "268435712": "Flare"}
})json";

constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t hook = 0x07000001;
constexpr std::int32_t summoning = 0x1000002C;
constexpr std::int32_t flare = 0x10000100;
constexpr std::int32_t pip = 0x01300001;
constexpr std::int32_t mira = 10;
constexpr std::int32_t teo = 20;

/// A floor whose answers about the carried item at index 0 are set by the test.
class answers_io_t final : public camp::camp_io_t {
public:
    [[nodiscard]] bool in_battle() const override { return true; }
    [[nodiscard]] camp::usability_t usable(std::size_t) const override { return usability; }
    [[nodiscard]] bool item_placeable(std::size_t, bool) const override { return placeable; }
    // The two target questions read separate lists, reaching here and meant in
    // item_has_target_now, so that a case can make a throw mode pass one and fail the other. The
    // item index is ignored.
    [[nodiscard]] bool item_has_target(std::size_t, camp::throw_mode_t mode) const override {
        return std::ranges::find(reaching, mode) != reaching.end();
    }
    [[nodiscard]] bool item_has_target_now(std::size_t, camp::throw_mode_t mode) const override {
        return std::ranges::find(meant, mode) != meant.end();
    }

    camp::usability_t usability = camp::usability_t::none;
    bool placeable = false;
    std::vector<camp::throw_mode_t> reaching;
    std::vector<camp::throw_mode_t> meant;
};

// Sets up two characters, a stackable item, a weapon and two skills, then starts the camp and
// keeps its command menu, from which the helpers open the other menus. No character is put in play
// here; a test that needs one calls play_as first.
struct ShortcutMenus : test::menu_fixture_t {
    ShortcutMenus() {
        data.put_document(u"btText", texts);
        // Mira can wear the hook; Teo cannot.
        info::unitinf_t mira_unit{.id = mira, .kind = info::unit_kind_t::unit};
        // The masks 1 and 2 share no bit, which lets the same hook be accepted for one character
        // and refused for the other.
        mira_unit.unit.equipment_mask = 1;
        info::unitinf_t teo_unit{.id = teo, .kind = info::unit_kind_t::unit};
        teo_unit.unit.equipment_mask = 2;
        info::unitinf_t bun_item{.id = bun, .kind = info::unit_kind_t::consumable};
        bun_item.item.stack_limit = 9;
        // With this flag a carried bun counts as identified unless its own record says otherwise.
        // The target list test puts in a hook without the flag to get an unidentified piece.
        bun_item.flags.set(info::unit_flag_t::identified_by_default);
        info::unitinf_t hook_item{.id = hook, .kind = info::unit_kind_t::weapon};
        hook_item.item.stack_limit = 1;
        hook_item.flags.set(info::unit_flag_t::identified_by_default);
        data.put_table(info::unit_table, {mira_unit, teo_unit, bun_item, hook_item});
        data.put_table(info::skill_table, {{.id = summoning}, {.id = flare}});
        // The order here is also the order of the shortcut rows: row_of uses index 0 for Mira and
        // 1 for Teo, so the two must change together.
        data::edit_exist_table() = {mira, teo};
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        frames(grace_frames);
        command = focused<camp::command_menu_t>();
        // Discards whatever sounds the opening made, so that a later heard() reports just what the
        // test itself causes. The helpers that open menus do the same.
        static_cast<void>(heard());
    }

    static void play_as(std::int32_t race) { data::set_ivalue(data::ivalue::player_id, race); }
    // Any id but Teo's lands on row 0, so a third character passed in here would silently edit
    // Mira's slots.
    static data::shortcut_row_t& row_of(std::int32_t race) { return data::edit_shortcut_table()[race == teo ? 1 : 0]; }
    // Appends a record and links it to its unit entry by a lookup made right now, so the unit
    // table must be filled before the call. The new record's index is the number of items carried
    // before it, which is what the index checks in the tests count on.
    static data::item_record_t& carry(const data::item_record_t& record) {
        auto& bag = data::edit_item_list(data::item_container_t::items).records;
        bag.push_back(record);
        bag.back().info = info::find_unitinf(record.id);
        return bag.back();
    }

    // Opens the list from the command menu and runs two frames, after which the new list should
    // have the focus. The result is null if no list has it, so callers assert on the pointer
    // before using it.
    std::shared_ptr<camp::itemlike_menu_t> open_list(std::int32_t initial_row = -1) {
        inputter::state_t state;
        state.fresh_input = true;
        camp::open_itemlist(*command, state,
                            std::make_unique<camp::shortcuts_menu_t::plugin_t>(command->scene(), initial_row));
        frames(2);
        static_cast<void>(heard());
        return focused<camp::itemlike_menu_t>();
    }

    // The entry's signed id and value are cast to the unsigned pair that menu rows use as their
    // key. A failed opening is reported but does not stop the helper, so callers still have to
    // check the returned pointer.
    std::shared_ptr<camp::register_shortcut_menu_t> open_registration(std::int32_t slot, data::shortcut_entry_t key) {
        inputter::state_t state;
        state.fresh_input = true;
        camp::menu_node_t::tokens_t hints;
        EXPECT_TRUE(camp::open_shortcut_registration(
            *command, state, slot, {static_cast<std::uint32_t>(key.id), static_cast<std::uint32_t>(key.value)}, hints));
        frames(2);
        static_cast<void>(heard());
        return focused<camp::register_shortcut_menu_t>();
    }

    static std::vector<std::u16string> texts_of(camp::menu_node_t& menu) {
        std::vector<std::u16string> lines;
        for (std::int32_t line = 0; line < menu.widget()->line_count(); ++line) {
            lines.push_back(line_text(*menu.widget(), line));
        }
        return lines;
    }
    // Reads the colour of the first cell of a line. The tests take 0xFFFFFFFF for a row that can
    // be chosen and 0xFF808080 for one that cannot.
    static std::vector<std::uint32_t> colours_of(camp::menu_node_t& menu) {
        std::vector<std::uint32_t> colours;
        for (std::int32_t line = 0; line < menu.widget()->line_count(); ++line) {
            colours.push_back(menu.widget()->grid().GetItem({0, line})->color());
        }
        return colours;
    }

    std::shared_ptr<camp::command_menu_t> command;
};

TEST_F(ShortcutMenus, WithoutACharacterInPlayTheListShowsTenEmptySlotsNumberedLikeTheKeys) {
    auto list = open_list();
    ASSERT_TRUE(list);
    // The slot at index i is labelled (i + 1) % 10, so index 0 shows 1 and index 9 shows 0. An
    // eleventh line after the slots closes the list.
    EXPECT_THAT(texts_of(*list), ElementsAre(u"1 {00}(none)", u"2 {00}(none)", u"3 {00}(none)", u"4 {00}(none)",
                                             u"5 {00}(none)", u"6 {00}(none)", u"7 {00}(none)", u"8 {00}(none)",
                                             u"9 {00}(none)", u"0 {00}(none)", u"Leave"));
    shot("shortcut_list_empty");
}

TEST_F(ShortcutMenus, AnItemSlotUsesTheSmallestIdentifiedStackTheFirstOfEqualOnes) {
    carry({.id = bun, .stack = 3});
    carry({.id = bun, .flags = data::item_flag::unidentified, .stack = 1});
    carry({.id = bun, .stack = 2});
    carry({.id = bun, .stack = 2});
    // The stacks are 3, 1, 2 and 2. The stack of 1 is smallest but unidentified, so it is passed
    // over, and the first stack of 2, at index 2, wins.
    EXPECT_EQ(camp::shortcut_item_index({bun, 0}, mira), 2);
    // An id that nobody carries gives -1 instead of an index.
    EXPECT_EQ(camp::shortcut_item_index({0x02000077, 0}, mira), -1);

    // A piece of equipment is the one of the slot's level, the character's own before anyone else's.
    carry({.id = hook, .flags = data::item_flag::equipment, .owner = teo, .level = 1});
    // Mira's piece lies behind Teo's, so a search that merely took the first hook of the right
    // level would fail the check for Mira.
    carry({.id = hook, .flags = data::item_flag::equipment, .owner = mira, .level = 1});
    carry({.id = hook, .flags = data::item_flag::equipment, .level = 2});
    // The hooks follow the four buns at indices 4, 5 and 6. Indices 4 and 5 both have level 1, so
    // the owner decides: 5 for Mira and 4 for Teo. Level 2 fits index 6 although nobody wears it,
    // and no hook has level 3.
    EXPECT_EQ(camp::shortcut_item_index({hook, 1}, mira), 5);
    EXPECT_EQ(camp::shortcut_item_index({hook, 1}, teo), 4);
    EXPECT_EQ(camp::shortcut_item_index({hook, 2}, teo), 6);
    EXPECT_EQ(camp::shortcut_item_index({hook, 3}, teo), -1);
}

TEST_F(ShortcutMenus, SlotsShowWhatTheyHoldAndGreyWhatIsGoneOrCannotBeUsed) {
    play_as(mira);
    carry({.id = bun, .stack = 2});
    data::shortcut_row_t& slots = row_of(mira);
    // The second number of an entry depends on its kind. For equipment it is the level, which the
    // row shows as +2 below, and for a summoning skill it is the companion's id. The bun and the
    // flare leave it at 0.
    slots[0] = {bun, 0};
    slots[1] = {hook, 2};       // no longer carried
    slots[2] = {0x02000077, 0}; // no such item
    slots[3] = {flare, 0};      // not learned
    slots[9] = {bun, 0};
    auto list = open_list();
    ASSERT_TRUE(list);
    const std::vector<std::u16string> lines = texts_of(*list);
    EXPECT_EQ(lines[0], u"1 {00}Bun");
    // A known id keeps its name even when the thing is not carried or not learned, and is greyed
    // instead. The id without a unit entry has no name to show, so its slot reads like an empty
    // one.
    EXPECT_EQ(lines[1], u"2 {00}Lamp hook +2");
    EXPECT_EQ(lines[2], u"3 {00}(none)");
    EXPECT_EQ(lines[3], u"4 {00}Flare");
    EXPECT_EQ(lines[9], u"0 {00}Bun");
    // In the camp a bun is not used and a skill is not ready; the missing ones can never be chosen.
    const std::vector<std::uint32_t> colours = colours_of(*list);
    EXPECT_THAT(std::vector(colours.begin(), colours.begin() + 4),
                ElementsAre(0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080));
    shot("shortcut_list");

    // Teo's slots are his own.
    play_as(teo);
    // The open list keeps the rows it built for Mira, so it has to be rebuilt before it can show
    // the slots of the character now in play.
    list->rebuild();
    EXPECT_EQ(texts_of(*list)[0], u"1 {00}(none)");
}

TEST_F(ShortcutMenus, AnEquipmentSlotEquipsThePieceAndItsKeyUsesIt) {
    play_as(mira);
    carry({.id = hook, .flags = data::item_flag::equipment, .level = 0});
    row_of(mira)[4] = {hook, 0};
    std::int32_t fired = -1;
    // The exchange hands the slot number out once and puts -1 back, so one assignment to fired
    // acts as a single key press however many frames follow. Nothing happens until a menu asks the
    // hook during a frame.
    camp::menu_hooks().fired_shortcut_key = [&] { return std::exchange(fired, -1); };
    auto list = open_list();
    ASSERT_TRUE(list);
    // Unlike the bun in the test above, a piece of equipment can be used from its slot in the
    // camp, so its row is white.
    EXPECT_EQ(colours_of(*list)[4], 0xFFFFFFFF);
    fired = 4;
    frames(settle_frames);
    // Wearing a piece is recorded as its owner, which was unset when the hook was carried.
    EXPECT_EQ(data::item_list(data::item_container_t::items).records[0].owner, mira);
    EXPECT_EQ(heard(), u"se001");
    // Using a slot ends the whole screen.
    EXPECT_FALSE(list->adopted());
    EXPECT_FALSE(command->adopted());
}

TEST_F(ShortcutMenus, ASlotKeyUsesItsSlotWhileTheCursorRestsOnTheCloseRow) {
    play_as(mira);
    carry({.id = hook, .flags = data::item_flag::equipment, .level = 0});
    row_of(mira)[4] = {hook, 0};
    std::int32_t fired = -1;
    camp::menu_hooks().fired_shortcut_key = [&] { return std::exchange(fired, -1); };
    // The ten slots, then the close row.
    auto list = open_list(10);
    ASSERT_TRUE(list);
    // The close row has no row payload, unlike a slot. The null pointer therefore proves that the
    // cursor is on no slot when the key fires, and that the key alone picks slot 4.
    ASSERT_EQ(camp::payload_as<camp::row_payload_t>(list->current_entry()), nullptr);
    fired = 4;
    frames(settle_frames);
    EXPECT_EQ(data::item_list(data::item_container_t::items).records[0].owner, mira);
    EXPECT_EQ(heard(), u"se001");
}

TEST_F(ShortcutMenus, ASummoningSlotNeedsItsCompanionAmongTheRecruited) {
    play_as(mira);
    // The kind of row is settled when it is made, so the lambda makes a new one after each change
    // to the companions instead of looking at the old row again.
    const auto row = [&] {
        row_of(mira)[0] = {summoning, pip};
        return camp::make_shortcut_row(command->scene(), mira, 0);
    };
    auto plain = row();
    // Nobody is recruited under pip's id yet, so the slot falls back to a plain skill row that
    // carries the skill's own name.
    const auto* skill = dynamic_cast<const camp::shortcuts_menu_t::skill_data_t*>(plain.get());
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->setup().list, camp::shortcuts_menu_t::skill_list_t::skills);
    EXPECT_EQ(plain->text(), u"1 {00}Call");

    // The slot's value is looked up among the recruited. Once pip has an entry there, the same
    // slot gives a summon row named after the companion.
    data::edit_dvalet_table()[pip].unit_id = pip;
    auto summon = row();
    skill = dynamic_cast<const camp::shortcuts_menu_t::skill_data_t*>(summon.get());
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->setup().list, camp::shortcuts_menu_t::skill_list_t::summon);
    EXPECT_EQ(summon->text(), u"1 {00}Pip");
    // The row's key keeps both the skill and the companion. The skill id alone would not tell
    // which companion the slot calls.
    EXPECT_EQ(summon->shortcut_key(),
              (camp::itemlike_data_t::key_t{static_cast<std::uint32_t>(summoning), static_cast<std::uint32_t>(pip)}));
    // Outside a floor nobody can be called.
    EXPECT_FALSE(summon->enabled());
}

TEST_F(ShortcutMenus, RegistrationFollowsWhatEachCharacterMayHold) {
    info::masterinf_t mira_skills{.id = mira};
    mira_skills.entries[0].id = flare;
    // Mira's entry lists the flare and Teo's lists nothing, so the flare is allowed for her and
    // refused for him. The last two ids in the cases are accepted for Teo all the same, so an
    // empty entry does not refuse everything that is not an item.
    data.put_table(info::master_table, {mira_skills, info::masterinf_t{.id = teo}});
    row_of(teo)[2] = {bun, 0};
    // The first expected flag says whether the key may be put into the slot, the second whether it
    // may be cleared from it. Teo's slot 2 already holds the bun, which gives {false, true}, while
    // Mira's is empty and gives {true, false}. An empty key, or race 30, which is not among the
    // existing characters, gives neither.
    const struct {
        std::int32_t race;
        std::int32_t slot;
        data::shortcut_entry_t key;
        camp::registrability_t expected;
    } cases[] = {
        {mira, 2, {0, 0}, {false, false}},        {30, 2, {bun, 0}, {false, false}},
        {teo, 2, {bun, 0}, {false, true}},        {mira, 2, {bun, 0}, {true, false}},
        {mira, 2, {hook, 0}, {true, false}},      {teo, 2, {hook, 0}, {false, false}},
        {mira, 2, {flare, 0}, {true, false}},     {teo, 2, {flare, 0}, {false, false}},
        {teo, 2, {0x10000091, 0}, {true, false}}, {teo, 2, {0x12000001, 0}, {true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camp::registrability(c.race, c.slot, c.key), c.expected) << c.race << " " << std::hex << c.key.id;
    }
}

TEST_F(ShortcutMenus, ARowInOneCharactersSlotOffersToClearItThereAndToSetItForTheOther) {
    play_as(mira);
    row_of(mira)[9] = {bun, 0};
    auto menu = open_registration(9, {bun, 0});
    ASSERT_TRUE(menu);
    EXPECT_THAT(texts_of(*menu),
                ElementsAre(u"0 Bun", u"Set for both", u"Clear for Mira", u"Set for Teo", u"Clear for both", u"Leave"));
    EXPECT_THAT(colours_of(*menu), ElementsAre(0xFF00FFFF, 0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF));
    // The current character's row takes the cursor.
    EXPECT_EQ(menu->widget()->grid().GetCursor().column, 2);
    // The viewers leave the edited slot to the preview.
    EXPECT_EQ(menu->viewer(0)->lines()[0], u"Mira's slots");
    EXPECT_EQ(menu->viewer(0)->lines()[1], u"1 (none)");
    EXPECT_EQ(menu->viewer(0)->lines()[10], u"");
    EXPECT_EQ(menu->viewer(0)->shortcut_preview(camp::shortcut_action::clear)->text(), u"0 (none)");
    EXPECT_EQ(menu->viewer(1)->shortcut_preview(camp::shortcut_action::put)->text(), u"0 Bun");
    shot("shortcut_registration");

    choose(2);
    EXPECT_EQ(row_of(mira)[9], (data::shortcut_entry_t{}));
    EXPECT_EQ(heard(), u"se001");
    EXPECT_FALSE(focused<camp::register_shortcut_menu_t>());
}

TEST_F(ShortcutMenus, TheBothRowWritesBothListsAndARefusedRowChangesNothing) {
    play_as(teo);
    auto menu = open_registration(0, {hook, 0});
    ASSERT_TRUE(menu);
    // Teo cannot wear the hook: neither both rows nor his own may be chosen.
    choose(1);
    // A refused row answers with se003 instead of se001 and leaves the menu open, which is why the
    // next choice needs no new menu.
    EXPECT_EQ(heard(), u"se003");
    EXPECT_EQ(row_of(mira)[0], (data::shortcut_entry_t{}));
    choose(2);
    EXPECT_EQ(row_of(mira)[0], (data::shortcut_entry_t{hook, 0}));
    EXPECT_EQ(row_of(teo)[0], (data::shortcut_entry_t{}));

    menu = open_registration(3, {bun, 0});
    ASSERT_TRUE(menu);
    choose(1);
    EXPECT_EQ(row_of(mira)[3], (data::shortcut_entry_t{bun, 0}));
    EXPECT_EQ(row_of(teo)[3], (data::shortcut_entry_t{bun, 0}));
}

TEST_F(ShortcutMenus, AnotherSlotsKeyMovesTheRegistrationAndItsOwnKeyDoesNothing) {
    play_as(mira);
    std::int32_t fired = -1;
    camp::menu_hooks().fired_shortcut_key = [&] { return std::exchange(fired, -1); };
    // Puts the real opening function into the hook, so that the key of another slot can lead to a
    // working registration menu.
    camp::menu_hooks().open_shortcut_registration = camp::open_shortcut_registration;
    auto menu = open_registration(4, {bun, 0});
    ASSERT_TRUE(menu);
    // The menu asks for the slot keys once a frame while it has the focus.
    const camp::frame_input_t frame{.input_on = true, .focused = true};
    // Slot 4 is the one being edited, so its key must neither open a second menu nor make a sound.
    fired = 4;
    menu->input(frame);
    frames(2);
    EXPECT_EQ(focused<camp::register_shortcut_menu_t>(), menu);
    EXPECT_EQ(heard(), u"");
    fired = 9;
    menu->input(frame);
    frames(2);
    auto moved = focused<camp::register_shortcut_menu_t>();
    ASSERT_TRUE(moved);
    // Moving to another slot opens a new menu for the same item instead of changing the slot of
    // the old one, so a pointer to the old menu does not follow the move.
    EXPECT_NE(moved, menu);
    EXPECT_EQ(moved->slot(), 9);
    EXPECT_EQ(texts_of(*moved)[0], u"0 Bun");
    EXPECT_EQ(heard(), u"se001");
    // Lets go of the old menu and runs on, which shows that the new one does not depend on it to
    // stay alive and focused.
    menu.reset();
    frames(2);
    EXPECT_EQ(focused<camp::register_shortcut_menu_t>(), moved);
}

TEST_F(ShortcutMenus, TheSwitchKeyLeavesThePlayerAsHeIsWhileHisSlotIsChosen) {
    play_as(mira);
    camp::menu_hooks().open_shortcut_registration = camp::open_shortcut_registration;
    auto menu = open_registration(4, {bun, 0});
    ASSERT_TRUE(menu);
    const camp::frame_input_t frame{.input_on = true, .focused = true};
    // The press has to be injected and polled before the menu's input runs, or the menu would not
    // see it. It is released again before the following frames.
    window::inject_key('Z', true);
    input.poll(frame_seconds);
    menu->input(frame);
    window::inject_key('Z', false);
    frames(2);
    EXPECT_EQ(data::ivalue_at(data::ivalue::player_id), mira);
    EXPECT_EQ(focused<camp::register_shortcut_menu_t>(), menu);
}

/// A floor on which every carried item can be used, and a use changes the lists without ending the turn.
class rebuilding_io_t final : public camp::camp_io_t {
public:
    [[nodiscard]] bool in_battle() const override { return true; }
    [[nodiscard]] camp::usability_t usable(std::size_t) const override { return camp::usability_t::now; }
    // Notes which item was used and asks for a rebuild, without touching the bag. A rebuild by
    // itself does not ask for the screen to close, so the closing checked below must come from the
    // slot's list.
    result_id use_item(std::size_t index, input_t& /*input*/, const item_t* /*before*/,
                       const item_t* /*target*/) override {
        used.push_back(index);
        return result_rebuild;
    }

    std::vector<std::size_t> used;
};

TEST_F(ShortcutMenus, AChoiceInATargetListThatASlotOpenedEndsTheScreen) {
    // Starts another camp on this floor, so the command menu that the fixture stored belongs to
    // the earlier camp and has to be fetched anew.
    auto floor = std::make_shared<rebuilding_io_t>();
    camp::start_camp_process(floor, std::make_shared<camp::storage_t>());
    frames(grace_frames);
    command = focused<camp::command_menu_t>();
    ASSERT_TRUE(command);
    info::unitinf_t lens{.id = 0x02000010, .kind = info::unit_kind_t::consumable};
    // Sub kind 1 makes the use an appraisal, which needs a target, so choosing the slot opens a
    // second item list instead of using the lens at once.
    lens.item.sub_kind = 1;
    lens.item.stack_limit = 9;
    lens.flags.set(info::unit_flag_t::identified_by_default);
    const info::unitinf_t unknown_hook{.id = hook, .kind = info::unit_kind_t::weapon};
    // This must come before the carry calls, which link the records to the entries found at that
    // moment.
    data.put_table(info::unit_table, {lens, unknown_hook});
    play_as(mira);
    row_of(mira)[0] = {.id = lens.id};
    carry({.id = lens.id, .stack = 1});
    carry({.id = hook, .flags = data::item_flag::equipment | data::item_flag::unidentified});
    auto list = open_list();
    ASSERT_TRUE(list);
    choose(0);
    auto targets = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(targets);
    ASSERT_NE(targets, list);
    std::int32_t hook_line = -1;
    // Searches for the hook's line instead of assuming one. A line may have no entry or no row
    // payload, so both are checked; the cast to an item row is unchecked and relies on the rows of
    // this list being items.
    for (std::int32_t line = 0; line < targets->widget()->line_count(); ++line) {
        const any::CAny* entry = targets->widget()->entry_at(line);
        const auto* row = entry ? entry->object<camp::row_payload_t>() : nullptr;
        if (row && static_cast<const camp::item_data_t&>(*row->first).item().id == hook) {
            hook_line = line;
        }
    }
    ASSERT_GE(hook_line, 0);
    choose(hook_line);
    // The use asked only for a rebuild; from a slot's list it still ends every menu of the screen.
    EXPECT_THAT(floor->used, ElementsAre(0U));
    // The test's own pointers would keep the menus alive, so they are dropped before checking that
    // no node has the focus.
    list.reset();
    targets.reset();
    command.reset();
    frames(2);
    EXPECT_EQ(camp::focused_node(), nullptr);
}

TEST_F(ShortcutMenus, ACarriedItemsUseFollowsWhatTheFloorSaysOfIt) {
    using use_t = camp::shortcuts_menu_t::use_t;
    using mode_t = camp::throw_mode_t;
    using camp::usability_t;
    auto floor = std::make_shared<answers_io_t>();
    camp::start_camp_process(floor, std::make_shared<camp::storage_t>());
    frames(2);
    auto scene = camp::current_camp();
    ASSERT_TRUE(scene);
    info::unitinf_t kit{.id = 0x02000009, .kind = info::unit_kind_t::consumable};
    info::unitinf_t thrown = kit;
    thrown.flags.set(info::unit_flag_t::thrown_at_friends);
    // An item that is not usable now is refused, even with a target to throw at. A usable one
    // follows its sub kind, unless it is meant for friends: then it is thrown, or refused where it
    // cannot be placed. An unusable one is thrown, and the mode comes from reaching first, then
    // from meant, and is the second if both are empty. So reaching {third} with meant {second}
    // gives the third, while meant {second, third} alone gives the second.
    const struct {
        std::int32_t sub_kind;
        bool at_friends;
        usability_t usability;
        bool placeable;
        std::vector<mode_t> reaching;
        std::vector<mode_t> meant;
        use_t expected;
    } cases[] = {
        {0, false, usability_t::not_now, true, {}, {mode_t::first}, use_t::refused},
        {1, false, usability_t::now, false, {}, {}, use_t::appraise},
        {2, false, usability_t::now, false, {}, {}, use_t::unusable_target},
        {3, false, usability_t::now, false, {}, {}, use_t::extra},
        {6, false, usability_t::now, false, {}, {}, use_t::transfer},
        {0, false, usability_t::now, false, {}, {}, use_t::direct},
        // Meant for a friend, it is thrown, or cannot be used where it cannot be thrown.
        {0, true, usability_t::now, false, {}, {}, use_t::refused},
        {0, true, usability_t::now, true, {}, {mode_t::first, mode_t::third}, use_t::throw_first},
        {0, false, usability_t::none, true, {mode_t::third}, {mode_t::second}, use_t::throw_third},
        {0, false, usability_t::none, true, {}, {mode_t::second, mode_t::third}, use_t::throw_second},
        {0, false, usability_t::none, true, {}, {mode_t::third}, use_t::throw_third},
        {0, false, usability_t::none, true, {}, {}, use_t::throw_second},
    };
    for (const auto& c : cases) {
        info::unitinf_t& info = c.at_friends ? thrown : kit;
        info.item.sub_kind = c.sub_kind;
        floor->usability = c.usability;
        floor->placeable = c.placeable;
        floor->reaching = c.reaching;
        floor->meant = c.meant;
        // The record points straight at the local entry, so the sub kind and flag of this case
        // apply without a change to the unit table.
        const camp::shortcuts_menu_t::have_data_t row(*scene, {.id = info.id, .info = &info, .stack = 1}, 0, 1);
        EXPECT_EQ(row.use(), c.expected) << c.sub_kind << " " << static_cast<int>(c.usability);
    }

    // A piece of equipment is put on, or taken off when the character in play wears it.
    play_as(mira);
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {{.id = hook, .info = info::find_unitinf(hook), .flags = data::item_flag::equipment}};
    EXPECT_EQ(camp::shortcuts_menu_t::have_data_t(*scene, bag[0], 0, 1).use(), use_t::equip);
    bag[0].owner = mira;
    EXPECT_EQ(camp::shortcuts_menu_t::have_data_t(*scene, bag[0], 0, 1).use(), use_t::unequip);
}

} // namespace
