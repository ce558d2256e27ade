/*
 * Drives the typed debug words through check_debug_words and looks at what each leaves behind.
 * Characters go into the shared typed text, the command key is injected and polled, and the check
 * then reads both together with the state of the system. A true return goes with a battle result
 * being set, while fresh_input turns false when a word has used up the input; the two are
 * independent, so tests check both. Hooks, key settings, typed text and the save override outlive
 * a test, so the fixture resets them.
 */
#include "battle/logic/controller.h"
#include "battle/support/act_facade.h"
#include "battle/system/debug_commands.h"
#include "battle/system/floor_makers.h"
#include "battle/system/links_debug_words.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "device/support/input_rig.h"
#include "foundation/support/log_capture.h"
#include "foundation/util/grid.h"
#include "platform/window/input.h"
#include "process/typed_text.h"
#include "store/keys/key_config.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t hero = 0x103;
constexpr std::int32_t stairs = 0x03000001;
constexpr std::int32_t imp = 0x100;
// The same 32 bits as 0x80000001, the code that the win test gives to its weaker exit.
constexpr std::int32_t next_value = -2147483647;
constexpr std::uint8_t command_key = 0x5D;

/// A debug battle on an empty floor with the player, its floor run ready for commands, and the Application key
/// pressed and let go through the injected input.
class DebugCommands : public testing::Test {
protected:
    DebugCommands() {
        // The tables are filled before the player is made, because find_unitinf looks its record
        // up in them.
        store.data.put_table(info::unit_table,
                             {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = imp, .kind = info::unit_kind_t::unit, .size = 1},
                              {.id = stairs, .kind = info::unit_kind_t::stop, .trap = {.effect_class = 2}}});
        // The gap between 3005 and 3013 lets a jump land on a later floor than the one typed. 4001
        // belongs to another dungeon and must not be reached from dungeon 3.
        store.data.put_table(info::floor_table, {{.id = 3005, .level = 5},
                                                 {.id = 3013, .level = 13, .word = 13},
                                                 {.id = 3020, .level = 20},
                                                 {.id = 4001, .level = 1}});
        unit::unit_hooks() = {};
        data::KEYCFG::reset_instance();
        data::KEYCFG::instance().assign(data::KEYCFG::make_default());
        set_floor_grid_size(8, 8);
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        system = pre_shared::make<system_t>(true, true);
        std::int32_t serial = 1;
        player = unit::make_player_unit(unit::unit_params_t::make(
            system.get(), serial, info::find_unitinf(hero), {2, 2}, 4, unit::type_bit::player, {1, 2, 3, 4}, nullptr));
        system->add_unit(player);
        run = make_main(*system);
        run->ready = true;
        // Serial 3002 puts the battle in dungeon 3. The state word 2 is floor 2 with a kind of 0,
        // which the log names normal.
        system->floor_context.floor_id = 3002;
        system->floor_context.state_word = 2;
        data::reset_result_record();
        typed_text().clear();
        save_override_word() = 0;
    }
    // Lets the key go while the input rig still exists, then drops the run before the system it
    // was made from.
    ~DebugCommands() override {
        window::inject_key(command_key, false);
        static_cast<void>(input.poll());
        run.reset();
        system.reset();
        scene_hooks() = {};
        data::KEYCFG::reset_instance();
        typed_text().clear();
    }

    // The poll follows the injection so that the new key state has been read before the next word
    // is checked.
    void hold_command_key(bool down) {
        window::inject_key(command_key, down);
        static_cast<void>(input.poll());
    }

    /// Types the word and checks the words once, as one frame does.
    bool type(std::string_view word) {
        for (const char c : word) {
            typed_text().append(c);
        }
        // A new state for each word, so fresh_input afterwards tells what this word did. The typed
        // text is not cleared here, and a word is matched against its end.
        state = {};
        state.fresh_input = true;
        return check_debug_words(*run, state, read_debug_keys());
    }

    // Members are destroyed in reverse order, so the input, the store and the log outlive the
    // units and the run declared after them.
    test::input_rig_t input;
    test::fresh_store_t store;
    test::log_capture_t log;
    std::shared_ptr<system_t> system;
    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<main_t> run;
    inputter::state_t state;
};

TEST_F(DebugCommands, AnEndWordNeedsTheCommandKey) {
    EXPECT_FALSE(type("lose"));
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
    EXPECT_TRUE(state.fresh_input);

    typed_text().clear();
    hold_command_key(true);
    // Mixed case shows that letters are compared without regard to case.
    EXPECT_TRUE(type("LoSe"));
    EXPECT_EQ(data::result_table().result, 3);
    EXPECT_EQ(data::result_table().value, next_value);
    EXPECT_FALSE(state.fresh_input);
    EXPECT_THAT(log.take(), HasSubstr("@LOSE\tserial:3002 floor:2 level:0 type:normal"));

    // With a result set no word fires.
    EXPECT_FALSE(type("esc"));
    EXPECT_EQ(data::result_table().result, 3);
}

TEST_F(DebugCommands, OnlyABattleStartedWithThemTakesTheWords) {
    // The key is held, so the missing debug mode alone must stop the word.
    system->turn().debug_mode = false;
    hold_command_key(true);
    EXPECT_FALSE(type("out"));
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
}

TEST_F(DebugCommands, TypedDigitsJumpToTheNextFloorOfTheDungeon) {
    hold_command_key(true);
    // 3012 does not exist: the next serial of dungeon 3 is 3013.
    EXPECT_TRUE(type("x12f"));
    EXPECT_EQ(data::result_table().result, 4);
    EXPECT_EQ(data::result_table().value, next_value);
    EXPECT_EQ(data::ivalue_at(33), 3013);
    EXPECT_TRUE(typed_text().text().empty());
    const std::string text = log.take();
    EXPECT_THAT(text, HasSubstr("@12F"));
    EXPECT_THAT(text, HasSubstr("before\tserial:3002"));
    EXPECT_THAT(text, HasSubstr("after \tserial:3013 floor:13 level:13"));
}

TEST_F(DebugCommands, AJumpThatCannotBeMadeChangesNothing) {
    hold_command_key(true);
    // 25F asks for 3025, past 3020, and must not roll over to 4001. 0x30002 is floor 2 with kind
    // 3, a boss floor. 2147483648 is one more than a signed 32-bit number holds.
    struct case_t {
        std::uint32_t state_word;
        const char* typed;
    };
    // Past the dungeon's last floor; from a boss floor; more digits than a floor number holds.
    for (const auto& [word, typed] :
         {case_t{2, "25F"}, case_t{0x30002, "5f"}, case_t{2, "99999999999999f"}, case_t{2, "2147483648f"}}) {
        system->floor_context.state_word = word;
        EXPECT_FALSE(type(typed)) << typed;
        EXPECT_EQ(data::result_table().result, data::result_record_t::undecided) << typed;
        EXPECT_EQ(data::ivalue_at(33), 0) << typed;
        // A refused jump still empties the typed text, so its digits can't become part of a later
        // number.
        EXPECT_TRUE(typed_text().text().empty()) << typed;
        EXPECT_TRUE(state.fresh_input) << typed;
    }
    EXPECT_THAT(log.take(), Not(HasSubstr("before")));
}

TEST_F(DebugCommands, TypedFloorNumbers) {
    EXPECT_EQ(typed_floor_number("ab12f"), 12);
    EXPECT_EQ(typed_floor_number("7F"), 7);
    // Zero is no floor number and gives the same answer as having no digits at all.
    EXPECT_EQ(typed_floor_number("0f"), std::nullopt);
    EXPECT_EQ(typed_floor_number("12"), std::nullopt);
    EXPECT_EQ(typed_floor_number("f"), std::nullopt);
    EXPECT_EQ(typed_floor_number("2147483647f"), 2147483647);
    // A number too large answers -1 instead of nullopt, which keeps it apart from text without a
    // floor number.
    EXPECT_EQ(typed_floor_number(std::string(78, '9') + "f"), -1);
}

TEST_F(DebugCommands, TheDumpLeavesTheInputForOthers) {
    // Cells 10 and 19 of the 8-cell-wide floor.
    player->log = std::make_shared<logic::log_t>();
    // A cell is y * 8 + x: 10 = 1 * 8 + 2 is (2,1) and 19 = 2 * 8 + 3 is (3,2), as the history in
    // the dump shows.
    player->log->cells = {10, 19};
    hold_command_key(true);
    EXPECT_FALSE(type("LOG"));
    EXPECT_TRUE(state.fresh_input);
    const std::string text = log.take();
    EXPECT_THAT(text, HasSubstr("@LOG\t"));
    EXPECT_THAT(text, HasSubstr(" Pos:(2,2),South Lv:"));
    EXPECT_THAT(text, HasSubstr(" history:(2,1),(3,2) Money:0"));
}

TEST_F(DebugCommands, WinTakesTheFloorsExitOrFailsWithoutOne) {
    hold_command_key(true);
    EXPECT_FALSE(type("win"));
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
    EXPECT_TRUE(state.fresh_input);

    // An exit of code 0x80000002 wins over one of 0x80000001 wherever it lies.
    const auto strong = make_floor_object(*system, info::find_unitinf(stairs), {4, 4}, 0, 0, nullptr, 0);
    const auto weak = make_floor_object(*system, info::find_unitinf(stairs), {5, 5}, 0, 0, nullptr, 0);
    // The casts give null if the made object is of another type, so both are checked before their
    // codes are written. The pointers are borrowed from strong and weak.
    auto* strong_trap = dynamic_cast<unit::ltrap_t*>(strong.get());
    auto* weak_trap = dynamic_cast<unit::ltrap_t*>(weak.get());
    ASSERT_TRUE(strong_trap != nullptr && weak_trap != nullptr);
    // As signed numbers the codes are -2147483646 and -2147483647, so this one is the larger in
    // either reading. The chosen exit's code becomes the value of the result.
    strong_trap->no = static_cast<std::int32_t>(0x80000002u);
    weak_trap->no = static_cast<std::int32_t>(0x80000001u);
    EXPECT_TRUE(type("WIN"));
    EXPECT_EQ(data::result_table().result, 4);
    EXPECT_EQ(data::result_table().value, static_cast<std::int32_t>(0x80000002u));
    EXPECT_FALSE(state.fresh_input);
    EXPECT_THAT(log.take(), HasSubstr("@WIN\t"));
}

TEST_F(DebugCommands, WinWithoutAnExitDefeatsEveryEnemyOnTheStage) {
    // Connects the hooks through which the word can defeat enemies. They are shared by the whole
    // process and the fixture doesn't reset them, so the test clears them at its end.
    connect_debug_word_links();
    std::int32_t serial = 10;
    const auto foe = unit::make_enemy_unit(unit::unit_params_t::make(system.get(), serial, info::find_unitinf(imp),
                                                                     {5, 5}, 0, 0x100, {1, 2, 3, 4}, nullptr),
                                           true, 1);
    system->add_unit(foe);
    hold_command_key(true);
    // False although the word worked: it removes the enemies but sets no result. The test's own
    // pointer to the foe keeps its id readable afterwards.
    EXPECT_FALSE(type("win"));
    EXPECT_THAT(log.take(), HasSubstr("@WIN massacre"));
    EXPECT_EQ(system->find_unit(foe->id()), nullptr);
    EXPECT_NE(system->find_unit(player->id()), nullptr);
    EXPECT_TRUE(state.fresh_input) << "the massacre leaves the input for others";
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);

    // With no enemy left there is nothing to defeat.
    EXPECT_FALSE(type("win"));
    EXPECT_THAT(log.take(), Not(HasSubstr("massacre")));
    debug_command_hooks() = {};
}

TEST_F(DebugCommands, SaveFlipsTheOverrideUnlessTheFloorForbidsIt) {
    hold_command_key(true);
    EXPECT_FALSE(type("save"));
    EXPECT_EQ(save_override_word(), 1);
    EXPECT_TRUE(state.fresh_input);
    EXPECT_FALSE(type("save"));
    EXPECT_EQ(save_override_word(), 0);
    EXPECT_THAT(log.take(), HasSubstr("@SAVE off"));
    // The script's "no saving" refuses it.
    system->save_disabled = true;
    EXPECT_FALSE(type("save"));
    EXPECT_EQ(save_override_word(), 0);
}

TEST_F(DebugCommands, RevealWordsFlipTheirBits) {
    hold_command_key(true);
    EXPECT_FALSE(type("opm"));
    EXPECT_EQ(system->map_reveal_flags(), ~0u);
    EXPECT_FALSE(state.fresh_input);
    // The word flips bit 3 alone; it was set by opm, so this turns it off and leaves 0xFFFFFFF7.
    EXPECT_FALSE(type("rtrap"));
    EXPECT_EQ(system->map_reveal_flags(), ~0u & ~(1u << 3));
    EXPECT_THAT(log.take(), HasSubstr("@rtrap off"));
    // With some bits still set, opm clears the whole word and doesn't invert it. Inverting
    // 0xFFFFFFF7 would leave 8, and rmap would then make 9; the expected 1 is rmap's bit 0 alone.
    EXPECT_FALSE(type("opm"));
    EXPECT_FALSE(type("rmap"));
    EXPECT_EQ(system->map_reveal_flags(), 1u);
    EXPECT_EQ(system->global_state().flag_words[0], 1u) << "the combined word is made from the reveal word";
}

TEST_F(DebugCommands, LevelStepsWorkWithoutTheKeyOnlyOnceOneWasTypedWithIt) {
    EXPECT_FALSE(type("uu"));
    EXPECT_FALSE(system->level_step_mode);
    EXPECT_THAT(log.take(), Not(HasSubstr("@UU")));
    EXPECT_EQ(player->level(), 1);
    hold_command_key(true);
    // The first step typed with the key raises level_step_mode, which stays on after the key is
    // let go. The level goes 1, 2, 3 and back to 2 with nn.
    EXPECT_FALSE(type("lvu"));
    EXPECT_TRUE(system->level_step_mode);
    EXPECT_EQ(player->level(), 2);
    hold_command_key(false);
    EXPECT_FALSE(type("uu"));
    EXPECT_FALSE(state.fresh_input) << "the cure step follows a level step";
    EXPECT_EQ(player->level(), 3);
    EXPECT_FALSE(type("nn"));
    EXPECT_EQ(player->level(), 2);
    const std::string text = log.take();
    EXPECT_THAT(text, HasSubstr("@LVU"));
    EXPECT_THAT(text, HasSubstr("@UU"));
}

TEST_F(DebugCommands, DyingLeavesOneHitPointAndCureFillsThemAgain) {
    hold_command_key(true);
    EXPECT_FALSE(type("dying"));
    EXPECT_EQ(player->hp(), 1.0);
    EXPECT_FALSE(state.fresh_input);
    EXPECT_FALSE(type("cure"));
    EXPECT_EQ(player->effective_hp(), player->max_hp());
    EXPECT_FALSE(state.fresh_input);
    const std::string text = log.take();
    EXPECT_THAT(text, HasSubstr("@DYING"));
    EXPECT_THAT(text, HasSubstr("@CURE"));
}

TEST_F(DebugCommands, TheQuickExitTakesEscape) {
    system->finish_asap = true;
    window::inject_key(0x1B, true);
    static_cast<void>(input.poll());
    // Nothing is typed and the command key is up: finish_asap and the escape key are enough.
    EXPECT_TRUE(type(""));
    EXPECT_EQ(data::result_table().result, 1);
    // The fixture lets go of the command key only, so escape has to be released here or it would
    // stay down for later tests.
    window::inject_key(0x1B, false);
    static_cast<void>(input.poll());
}

TEST(FloorLines, NameTheKindAndTheFlags) {
    struct case_t {
        std::uint32_t word;
        const char* line;
    };
    // The low 16 bits are the floor, the next 8 the kind, and the top byte holds flags. 0x05050001
    // is floor 1, kind 5 (rescue), and flags 0x05 for no_rest and last. Kind 9 has no name and is
    // printed as its number in brackets.
    for (const auto& [word, line] :
         {case_t{0x00030004, "L\tserial:7 floor:4 level:3 type:boss"},
          case_t{0x05050001, "L\tserial:7 floor:1 level:3 type:rescue:no_rest:last"},
          case_t{0x1E09FFFF, "L\tserial:7 floor:65535 level:3 type:(9):no_rest:pre_rest:pre_boss:all_last"}}) {
        const std::u16string text = format_floor_line(u"L", 7, 3, word);
        // Copying each 16-bit unit into a char is correct only because these lines are plain
        // ASCII.
        EXPECT_EQ(std::string(text.begin(), text.end()), line);
    }
    // An empty label also drops the tab that would follow it.
    EXPECT_EQ(format_floor_line(u"", 1, 2, 0), u"serial:1 floor:0 level:2 type:normal");
}

} // namespace
} // namespace velmora::battle
