/*
 * Saves and loads whole games in a test folder and checks what comes back, what is refused and
 * which files are left. Many tests save through the fixture, call restart_program to drop what
 * memory holds, then load or list the slots again. The amount of money marks a game: money_in
 * reads it from a file, ivalue_at from the running game. Saving takes two steps, build_save_image
 * for the image and SaveGameData for the file. Injected file faults show that an old save outlasts
 * a failed write.
 */
#include "foundation/files/save_file.h"
#include "platform/os/file.h"
#include "platform/support/file_faults.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/save/global_data.h"
#include "store/save/hooks.h"
#include "store/save/slot_files.h"
#include "store/save/slot_list.h"
#include "store/save/thumbnail.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/save_fixture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;

class SaveGame : public test::save_fixture_t {
protected:
    // Money is set first because the image is built from the running game. With save = true the
    // same call also writes the automatic slot, so the result can be build_failed as well as
    // write_failed.
    static save_result_t auto_save(std::int32_t money) {
        set_ivalue(ivalue::money, money);
        return build_save_image({.title = u"Road", .save = true});
    }

    // The image is read, changed and written whole, so the file itself stays readable and a later
    // load meets the change alone. A failed ASSERT_TRUE leaves this function but not the test that
    // called it.
    static void rewrite(slot_t slot, const std::function<void(save_image_t&)>& change) {
        save_image_t image = read_save_file(slot_path(slot)).value();
        change(image);
        ASSERT_TRUE(write_save_file(slot_path(slot), image));
    }
};

// The hooks write down a script variable, a store value and the current label, so the list tells
// what is restored at which step. Script variables are back by "loaded" (Day 3, money still 0),
// the store by "resume" (money 500), and the script stands at its label by "replay" ("inn").
TEST_F(SaveGame, ALoadRunsItsStepsInOrder) {
    save_hooks().save_point = [] { return save_point_t{7, {{1, 2}}}; };
    set_named_int("Day", 3);
    save(0, 500);
    restart_program();

    std::vector<std::string> steps;
    const auto note = [&](const char* step) {
        steps.push_back(os::format("%s %d %d %s", step, get_named_int("Day"), ivalue_at(ivalue::money),
                                   GetFrameLabel().value_or("-")));
    };
    // This script is written after the restart, so its load_init has to run during the load; the
    // replay hook looks for the global that it sets.
    files.write("script/_global.scb", "function reload() end function load_init() load_init_ran = true end");
    // The comma runs note before the script host closes, while the label "top" can still be read.
    // The next two steps find no label and write "-".
    save_hooks().prepare_load = [&] { note("prepare"), CloseScriptHost(); };
    save_hooks().loaded = [&] { note("loaded"); };
    save_hooks().before_resume = [&] { note("resume"); };
    save_hooks().replay = [&](const save_point_t& point) {
        note("replay");
        EXPECT_EQ(point, (save_point_t{7, {{1, 2}}}));
        EXPECT_EQ(scripts.eval("load_init_ran"), "true");
    };
    EXPECT_EQ(load(0), load_result_t::ok);
    EXPECT_THAT(steps, ElementsAre("prepare 0 0 top", "loaded 3 0 -", "resume 3 500 -", "replay 3 500 inn"));
}

// The image with a title and a label takes in the script variables; the two later ones take the
// store alone. So Day comes back as 3, although it was 4 during the refresh, while money comes
// back as 70.
TEST_F(SaveGame, ARefreshKeepsTheSavePointAndTakesOnlyTheStore) {
    set_named_int("Day", 3);
    build_save_image({.title = u"Inn", .label = "inn"});
    set_named_int("Day", 4);
    set_ivalue(ivalue::money, 70);
    build_save_image({});
    build_save_image({.title = u"", .kind = image_kind_t::interrupt});
    ASSERT_EQ(SaveGameData(save_command_id(0), false), save_result_t::ok);
    restart_program();

    ASSERT_EQ(load(0), load_result_t::ok);
    EXPECT_EQ(get_named_int("Day"), 3);
    EXPECT_EQ(ivalue_at(ivalue::money), 70);

    ExecScript(script_path(u"story"), "top");
    // The title "*" keeps the earlier title, "Inn", while the label follows the running script to
    // "top".
    build_save_image({.title = u"*"});
    EXPECT_EQ(current_save_header().title, u"Inn");
    EXPECT_EQ(current_save_header().label, "top");
}

// The battle's script goes back into the battle from the start of its label, so an interrupt save replays no pages;
// a save of the save screen replays its way to the page.
TEST_F(SaveGame, ABattleInProgressIsSavedAndHandedBack) {
    save_hooks().save_point = [] { return save_point_t{7, {{1, 2}}}; };
    // The result tells whether a battle was written: the comma expression writes one member and
    // returns true. The hook set before the save to slot 0 returns false.
    store_hooks().write_battle_state = [](kdl_writer_t& root) { return root.key("a").put_int(1), true; };
    save(interrupt_slot, 1);
    store_hooks().write_battle_state = [](kdl_writer_t&) { return false; };
    save(0, 1);
    std::vector<save_point_t> replayed;
    save_hooks().replay = [&](const save_point_t& point) { replayed.push_back(point); };

    // The interrupt save is loaded first, so that the load of slot 0 has a stored battle to clear.
    load(interrupt_slot);
    EXPECT_THAT(stored_battle_document(), ElementsAre(0x09, 0x17, 1, 'a', 0x14, 1, 0x80));
    load(0);
    EXPECT_THAT(stored_battle_document(), IsEmpty());
    EXPECT_THAT(replayed, ElementsAre(save_point_t{}, save_point_t{7, {{1, 2}}}));
}

TEST_F(SaveGame, ADamagedSaveIsNamedInTheLogAndNotSavedOverUnasked) {
    save(0, 500);
    save(1, 600);
    save(2, 700);
    // Slots count from 0 and file names from 001, so this halves the file of slot 0.
    std::filesystem::resize_file(save_folder() / "save001.dat",
                                 std::filesystem::file_size(save_folder() / "save001.dat") / 2);
    // An image left at its defaults unpacks well but its header marks no save, so slot 2 is
    // damaged in another way than slot 0.
    ASSERT_TRUE(write_save_file(slot_path(2), {}));
    restart_program();
    log.take();

    // Asking for slot 0 is enough to have both damaged files named in the log.
    EXPECT_TRUE(slot_entry(0).damaged && !slot_entry(0).exists);
    // Each file is named as this system spells it.
    const auto named = [&](const char* file) {
        return "\"" + (save_folder() / file).string() + "\" cannot be loaded. ";
    };
    EXPECT_THAT(log.take(), AllOf(HasSubstr(named("save001.dat") + "Its packed data are cut short"),
                                  HasSubstr(named("save003.dat") + "Its header marks no save.")));
    EXPECT_TRUE(slot_entry(2).damaged) << "the game writes no blank header";
    EXPECT_EQ(SaveGameData(save_command_id(0), false), save_result_t::exists);
    EXPECT_EQ(load(0), load_result_t::unreadable);

    // A swap moves the damaged file as it would a sound one, and slot 0 is free afterwards.
    EXPECT_EQ(swap_slots(0, 5), slot_change_t::done);
    EXPECT_TRUE(slot_entry(5).damaged);
    EXPECT_FALSE(slot_entry(0).taken());
}

TEST_F(SaveGame, RefusesWhatWouldCostASave) {
    save(0, 500);
    // None of the refusals below may change the folder, so its files are kept here and compared at
    // the end.
    const auto before = save_files();
    restart_program();
    // A taken slot is reported before a missing save point. Once overwriting is allowed, the save
    // gets further and fails because no image was built since the restart.
    EXPECT_EQ(SaveGameData(save_command_id(0), false), save_result_t::exists);
    EXPECT_EQ(SaveGameData(save_command_id(0), true), save_result_t::write_failed);
    EXPECT_THAT(log.take(), HasSubstr("There is no save point."));
    EXPECT_EQ(SaveGameData(40511, true), save_result_t::no_slot);
    EXPECT_EQ(load(111), load_result_t::no_slot);

    // A label of 31 bytes still fits, one of 32 fails the build. The failed build also leaves no
    // earlier image to fall back on: the SaveGameData call after it has nothing to write.
    EXPECT_EQ(build_save_image({.title = u"T", .label = std::string(31, 'x')}), save_result_t::ok);
    EXPECT_EQ(build_save_image({.title = u"T", .label = std::string(32, 'x'), .save = true}),
              save_result_t::build_failed);
    EXPECT_THAT(log.take(), HasSubstr("longer than 31 bytes"));
    EXPECT_EQ(SaveGameData(save_command_id(0), true), save_result_t::write_failed);

    // A script name of 32 bytes fails the build too, with title and label in order.
    const std::string long_name(32, 's');
    scripts.write_labels(long_name, "function label.top() end");
    ExecScript(script_path(os::from_utf8(long_name)), "top");
    EXPECT_EQ(auto_save(1), save_result_t::build_failed);
    EXPECT_EQ(save_files(), before);
}

TEST_F(SaveGame, AutomaticSavesTakeTheirSlotsInTurn) {
    std::vector<slot_t> slots;
    save_hooks().auto_saved = [&](slot_t slot) { slots.push_back(slot); };
    // Slots 100 to 109 make ten, so the eleventh save lands on 100 again.
    for (int money = 1; money <= 11; ++money) {
        auto_save(money);
    }
    EXPECT_THAT(slots, ElementsAre(100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 100));
    EXPECT_EQ(money_in(slot_path(global_data_slot)), 11);

    // Slot 100 was the last one written and is now loaded. A save with the clock 0.9 past the load
    // stays on 100; at 1.1 the turn moves on to 101. Loading 100 again does not pull the turn
    // back, as 101 was written last, so the third save takes 102.
    slots.clear();
    load(100);
    clock.advance(0.9);
    auto_save(12);
    clock.advance(0.2);
    auto_save(13);
    load(100);
    auto_save(14);
    EXPECT_THAT(slots, ElementsAre(100, 101, 102));
}

TEST_F(SaveGame, TheTurnOfAutomaticSlotsSurvivesARestart) {
    // The times belong to slots 100 to 103, and the newest marks the current slot. Of equal newest
    // times the later slot wins, 103 over 101, unless slot 100 has that time too: then the run of
    // equal times from 100 on decides, which gives 101.
    const std::pair<std::vector<int>, slot_t> cases[] = {
        {{5, 9, 3, 4}, 101},
        {{5, 9, 3, 9}, 103},
        {{9, 9, 3, 9}, 101},
    };
    for (const auto& [times, current] : cases) {
        for (slot_t slot = 100; const int time : times) {
            save(slot, 1);
            // The time is set after the save, which would otherwise stamp the file with its own.
            os::set_write_time(slot_path(slot++), os::file_time_t::from_unix(time));
        }
        // The restart drops the turn held in memory, so it has to be found again from the file
        // times.
        restart_program();
        EXPECT_EQ(current_auto_slot(), current);
    }
}

TEST_F(SaveGame, AFailingDiskNeverCostsTheOldSave) {
    for (const auto span : {test::fault_span_t::once, test::fault_span_t::for_good}) {
        for (const slot_t slot : {0, 100, interrupt_slot}) {
            // The result lives outside the lambdas because act sets it and check compares the disk
            // with it.
            save_result_t result{};
            const auto prepare = [&] { save(slot, 1, u"Old"); };
            const auto act = [&] { result = save(slot, 2, u"New"); };
            const auto check = [&] {
                const bool saved = result == save_result_t::ok;
                EXPECT_TRUE(saved || result == save_result_t::write_failed);
                // The file must agree with the reported result: money 2 after ok, 1 after
                // write_failed, never no file at all.
                EXPECT_EQ(money_in(slot_path(slot)), saved ? 2 : 1);
                EXPECT_EQ(slot_entry(slot).header.title, saved ? u"New" : u"Old");
                // An automatic save writes the global data besides its slot. If a single fault
                // still let the save succeed, both must be new; otherwise the fault may fall
                // between the two files, and old or new global data pass.
                if (slot == 100 && saved && span == test::fault_span_t::once) {
                    EXPECT_EQ(money_in(slot_path(global_data_slot)), 2);
                } else if (slot == 100) {
                    EXPECT_THAT(money_in(slot_path(global_data_slot)), AnyOf(1, 2));
                }
            };
            EXPECT_GT(test::fail_each_file_operation(prepare, act, check, span), 4);
        }
    }
}

TEST_F(SaveGame, ASaveStoppedOnTheWayShowsNoPictureOfAnotherGame) {
    // The record carries the title of the game being saved, so a picture left from another game
    // can be told from the header's title.
    save_hooks().write_snapshot = [](slot_t slot) {
        write_thumbnail_file(thumbnail_path(slot), {slot, false, current_save_header().title}, gfx::image_t({2, 2}));
    };
    const auto prepare = [&] { save(0, 1, u"Old"); };
    const auto check = [&] {
        restart_program();
        const std::optional<thumbnail_t> picture = read_thumbnail_file(thumbnail_path(0));
        // No picture at all is accepted; one with the other game's title is not.
        EXPECT_TRUE(!picture || picture->record.title == slot_entry(0).header.title);
    };
    test::fail_each_file_operation(
        prepare, [&] { save(0, 2, u"New"); }, check, test::fault_span_t::for_good);
}

TEST_F(SaveGame, AFailedAutomaticSaveIsReportedAndDoesNotTakeItsTurn) {
    {
        const test::file_faults_t full_disk(os::file_operation_t::write);
        EXPECT_EQ(auto_save(1), save_result_t::write_failed);
    }
    // The message counts from 1, so 101 stands for slot 100. The next save takes slot 100, not
    // 101, once the fault has gone out of scope.
    EXPECT_THAT(log.take(), HasSubstr("saveload:SaveGameData: error. Auto game data(101) save error."));
    EXPECT_FALSE(slot_entry(100).exists);
    auto_save(1);
    EXPECT_TRUE(slot_entry(100).exists);
}

TEST_F(SaveGame, AnInterruptSaveLoadsOnceAndReturnsAtTheNextStart) {
    save(interrupt_slot, 500);
    test::write_file(save_folder() / "save111.bmp", "picture");
    ASSERT_EQ(load(interrupt_slot), load_result_t::ok);
    // Loading turns the interrupt save into the backup save311.dat, which empties the slot but
    // leaves the picture.
    EXPECT_THAT(save_files(), ElementsAre(Key("save111.bmp"), Key("save311.dat")));
    EXPECT_FALSE(slot_entry(interrupt_slot).exists);

    restart_program();
    {
        // A restore that fails at the replace keeps the backup, so the next call can still bring
        // the save back.
        const test::file_faults_t failing(os::file_operation_t::replace);
        restore_interrupt_backup();
    }
    restore_interrupt_backup();
    EXPECT_THAT(save_files(), ElementsAre(Key("save111.dat")));
    EXPECT_TRUE(slot_entry(interrupt_slot).exists);

    {
        // A load whose move to the backup fails still succeeds, and the save stays in its slot.
        const test::file_faults_t failing(os::file_operation_t::replace);
        EXPECT_EQ(load(interrupt_slot), load_result_t::ok);
    }
    EXPECT_EQ(money_in(slot_path(interrupt_slot)), 500);

    load(interrupt_slot);
    // A newer save fills the slot while the backup holds 500; the restore must not put the older
    // game over it.
    save(interrupt_slot, 600);
    restore_interrupt_backup();
    EXPECT_EQ(money_in(slot_path(interrupt_slot)), 600);
}

TEST_F(SaveGame, ASaveThatCannotResumeIsRefusedAndKept) {
    scripts.write("broken", "this is no script");
    // The cases break the script's name, its text, the label, the script data and the game state,
    // so the load fails at different steps with different messages.
    const std::pair<std::function<void(save_image_t&)>, const char*> cases[] = {
        {[](auto& image) { image.header.script = "gone"; }, R"(The script cannot run. "gone" [inn])"},
        {[](auto& image) { image.header.script = "broken"; }, "The script cannot run."},
        {[](auto& image) { image.header.label = "gone"; }, "The script cannot run."},
        {[](auto& image) { image.chunks[0] = 'X'; }, "script:LoadScriptData: error. Script::SetData\n"
                                                     "saveload:LoadGameData: error. LoadScriptData"},
        {[](auto& image) { image.chunks[12] = 0x08; }, "The game state is damaged."},
    };
    for (const auto& [damage, message] : cases) {
        save(interrupt_slot, 500);
        rewrite(interrupt_slot, damage);
        // Money differs from the 500 in the save, so a load that restored the store before it
        // failed would show here.
        set_ivalue(ivalue::money, 7);

        EXPECT_EQ(load(interrupt_slot), load_result_t::restore_failed);
        EXPECT_THAT(log.take(), HasSubstr(message));
        EXPECT_THAT(save_files(), ElementsAre(Key("save111.dat")));
        EXPECT_EQ(ivalue_at(ivalue::money), 7);
        EXPECT_EQ(GetFrameLabel(), "top");
        EXPECT_EQ(script_error_count(), 0);
    }

    // This script loads without fault, but its jump raises an error, so the load fails later than
    // with "broken" and must still keep the save.
    scripts.write("sulky", "function _sulky_jump_() error('no') end");
    save(interrupt_slot, 500);
    rewrite(interrupt_slot, [](save_image_t& image) { image.header.script = "sulky"; });
    EXPECT_EQ(load(interrupt_slot), load_result_t::restore_failed);
    EXPECT_THAT(save_files(), ElementsAre(Key("save111.dat")));
}

TEST_F(SaveGame, MemoryVariablesComeFromTheGlobalData) {
    EXPECT_FALSE(update_global_game_data(std::nullopt));
    set_named_int("MazeID", 5);
    set_named_int("Day", 1);
    save(0, 1);
    set_named_int("SystemFlag", 2);
    set_named_int("Day", 2);
    // The slot has MazeID 5 while the automatic save, which writes the global data, has none. The
    // load below gives 0, so the global data win over the slot.
    ScriptVarTable().erase("MazeID");
    auto_save(80);

    set_named_int("CompleteFlag", 3);
    set_named_int("MazeClear", 4);
    // An empty name updates nothing. A given name adds that variable alone: CompleteFlag comes
    // back as 3, MazeClear as 0, and money in the global data stays 80.
    EXPECT_FALSE(update_global_game_data(""));
    EXPECT_TRUE(update_global_game_data("CompleteFlag"));
    EXPECT_EQ(money_in(slot_path(global_data_slot)), 80);

    restart_program();
    load(0);
    const auto values = [] {
        return std::array{get_named_int("Day"), get_named_int("SystemFlag"), get_named_int("CompleteFlag"),
                          get_named_int("MazeClear"), get_named_int("MazeID")};
    };
    EXPECT_THAT(values(), ElementsAre(1, 2, 3, 0, 0));

    set_named_int("MazeClear", 4);
    // Without a name the update takes in MazeClear too, and the next load brings it back as 4.
    EXPECT_TRUE(update_global_game_data(std::nullopt));
    load(0);
    EXPECT_THAT(values(), ElementsAre(1, 2, 3, 4, 0));
}

} // namespace
} // namespace velmora::data
