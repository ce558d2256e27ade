/*
 * Checks copying, swapping and deleting of save slots, the journal and work files behind them, and
 * the list and menu that show the result. Games are named by one letter, used as money, title and
 * picture title, so contents() can sum up three slots in one short string. The fault tests run an
 * operation with its file operations failing in turn and compare that string with the state before
 * and after. Recovery tests then start the store again on the files left behind. The slot table is
 * held in memory, so tests that change files directly must reset it or restart before they look.
 */
#include "foundation/files/save_file.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/support/file_faults.h"
#include "store/life_cycle.h"
#include "store/save/hooks.h"
#include "store/save/slot_files.h"
#include "store/save/slot_journal.h"
#include "store/save/slot_list.h"
#include "store/save/slot_menu.h"
#include "store/save/slot_recovery.h"
#include "store/save/thumbnail.h"
#include "store/support/save_fixture.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Key;

class SlotFiles : public test::save_fixture_t {
protected:
    // Saves made by the fixture get a small picture whose record names slot and game, which lets
    // contents() see whether a picture moved along with its save.
    SlotFiles() {
        save_hooks().write_snapshot = [](slot_t slot) {
            write_thumbnail_file(thumbnail_path(slot), {slot, false, current_save_header().title},
                                 gfx::image_t({2, 2}));
        };
    }

    /// Slot 0 holds the game "A" and slot 1 the game "B".
    void fill_slots() const {
        // Files and slot table go together; a table kept from the last run would still list the
        // removed saves. The letter given as money is stored as its code, 65 for 'A', and cast
        // back when read.
        std::filesystem::remove_all(save_folder());
        forget_slot_table();
        save(0, 'A', u"A");
        save(1, 'B', u"B");
    }

    /// For slots 0 to 2, the game in the file, in the slot list and in the thumbnail; "-" for none.
    static std::string contents() {
        std::string text;
        for (slot_t slot = 0; slot < 3; ++slot) {
            const std::optional<thumbnail_t> thumbnail = read_thumbnail_file(thumbnail_path(slot));
            text += static_cast<char>(money_in(slot_path(slot)).value_or('-'));
            text += slot_entry(slot).exists ? os::to_utf8(slot_entry(slot).header.title) : "-";
            // A "?" stands for a picture whose record names another slot, as a plain file copy
            // would leave it. The expected strings have none, so copy and swap must also change
            // the number in the record.
            text += !thumbnail ? "-" : thumbnail->record.slot == slot ? os::to_utf8(thumbnail->record.title) : "?";
            text += slot < 2 ? " " : "";
        }
        return text;
    }

    /// The games in all files of the folder, backups too.
    static std::string games_on_disk() {
        std::string games;
        // The cut falls behind the last backslash, so the folder can be joined directly with a
        // pattern or a file name.
        const std::u16string folder = slot_path(0).substr(0, slot_path(0).rfind(u'\\') + 1);
        // Games in slot files come first in the string, those in backups after them.
        for (const char16_t* const pattern : {u"*.dat", u"*.body.bak"}) {
            for (const os::file_info_t& file : os::find_files(folder + pattern)) {
                games += static_cast<char>(money_in(folder + file.name).value_or('-'));
            }
        }
        return games;
    }
};

constexpr std::string_view untouched = "AAA BBB ---";

// The outcome is what contents() gives once the operation is done. Copies name the target first:
// copy_slot(1, 0) puts A into slot 1. Deletion must stay last, because one test takes the first
// five entries alone.
const struct {
    std::function<slot_change_t()> run;
    std::string_view outcome;
} operations[] = {
    {[] { return copy_slot(1, 0); }, "AAA AAA ---"},
    {[] { return copy_slot(2, 0); }, "AAA BBB AAA"},
    {[] { return swap_slots(0, 1); }, "BBB AAA ---"},
    {[] { return swap_slots(0, 2); }, "--- BBB AAA"},
    {[] { return swap_slots(2, 1); }, "AAA --- BBB"},
    {[] { return delete_slot(1) ? slot_change_t::done : slot_change_t::not_done; }, "AAA --- ---"},
};

TEST_F(SlotFiles, CopyAndSwapHappenWhollyOrNotAtAll) {
    // Deletion is left out here, since it may count as done while its picture is still there.
    for (const auto& operation : std::span(operations).first(5)) {
        slot_change_t change{};
        const int faults = test::fail_each_file_operation(
            [&] { fill_slots(); }, [&] { change = operation.run(); },
            [&] {
                // After a single fault the way back works, so the operation is either done or
                // fully undone.
                EXPECT_NE(change, slot_change_t::unfinished);
                EXPECT_EQ(contents(), change == slot_change_t::done ? operation.outcome : untouched);
            });
        // The count guards against a loop that passes because it hardly met a file operation.
        EXPECT_GT(faults, 20);
        EXPECT_EQ(change, slot_change_t::done);
    }
}

// A disk that fails for good leaves the files as a program that is stopped at that moment.
TEST_F(SlotFiles, AfterAStopOrAFailedMoveAtAnyStepTheNextStartLeavesEveryGameInASlot) {
    for (const test::fault_span_t span : {test::fault_span_t::once, test::fault_span_t::for_good}) {
        for (const auto& operation : operations) {
            slot_change_t change{};
            // The state in memory is dropped and the store started anew, so what is left on the
            // disk alone decides. The slots must then be wholly as before or wholly changed, with
            // no work file remaining, also after a deletion that stopped halfway.
            const auto start_again = [&] {
                reset_saves();
                start_store();
                EXPECT_THAT(contents(), testing::AnyOf(untouched, operation.outcome));
                EXPECT_THAT(save_files(), testing::Each(Key(testing::StartsWith("save00"))));
            };
            test::fail_each_file_operation([&] { fill_slots(); }, [&] { change = operation.run(); }, start_again, span);
        }
    }
}

TEST_F(SlotFiles, WhenTheWayBackFailsTooTheNextStartPutsTheSlotsBack) {
    fill_slots();
    int replaced = 0;
    {
        const test::file_faults_t faults([&](os::file_operation_t operation, std::u16string_view path) {
            // The count rises only for replaces of a .dat path, thanks to the order of the
            // conditions. The first one passes and the later ones fail, so the swap gets through
            // one step and can then go neither forward nor back.
            const bool fails = operation == os::file_operation_t::replace && path.ends_with(u".dat") && ++replaced > 1;
            return fails ? os::file_error_t::disk_full : os::file_error_t::none;
        });
        EXPECT_EQ(swap_slots(0, 1), slot_change_t::unfinished);
    }
    // Each file is named as this system spells it.
    const auto named = [&](const char* file) { return "\"" + (save_folder() / file).string() + "\""; };
    EXPECT_THAT(log.take(), testing::HasSubstr("could not be put back from " + named("save112.a.body.bak")));
    // Both slot files now hold A, which gives "AA"; the backups add "BA". Game B exists in a
    // backup alone until the next start.
    EXPECT_EQ(games_on_disk(), "AABA");
    EXPECT_EQ(slot_entry(1).header.title, u"A");

    restart_program();
    recover_save_folder();
    EXPECT_EQ(contents(), untouched);
    // Recovery has put B back and removed the backups, so no game is left twice.
    EXPECT_EQ(games_on_disk(), "AB");
    EXPECT_THAT(log.take(), testing::HasSubstr("interrupted is complete: " + named("save112.plan.wrk")));
}

TEST_F(SlotFiles, TheNextStartTakesInAGameThatOnlyAWorkFileHolds) {
    fill_slots();
    // Slot 5 has the files save006, which are renamed below to work files; game C is then in no
    // slot.
    save(5, 'C', u"C");
    const std::filesystem::path folder = save_folder();
    std::filesystem::rename(folder / "save006.dat", folder / "save112.a.body.bak");
    std::filesystem::rename(folder / "save006.bmp", folder / "save112.a.snap.bak");
    // This backup repeats game A, which slot 0 still holds, so it is removed and not taken in. The
    // picture save009.bmp has no save beside it and goes as well.
    std::filesystem::copy_file(folder / "save001.dat", folder / "save112-2.b.body.bak");
    std::filesystem::copy_file(folder / "save001.bmp", folder / "save009.bmp");
    test::write_file(folder / "save112-2.plan.wrk", "PLAN");
    const std::u16string work = os::with_extension(slot_path(work_slot), u"") + u"-3";
    std::filesystem::copy_file(folder / "save001.dat", folder / "save112-3.a.body.bak");
    // This journal is properly encoded, but its step is aimed at the global data. It is reported
    // as damaged, like the one that reads "PLAN".
    test::write_file(
        folder / "save112-3.plan.wrk",
        encode_slot_journal({{slot_path(global_data_slot), work + u".a.body.bak", work + u".b.body.bak"}}));
    test::write_file(folder / "fol1234ABCD.tmp", "half a save");
    // The name begins like a work file but has another ending, so recovery leaves it alone.
    test::write_file(folder / "save112.note.txt", "not ours");

    restart_program();
    recover_save_folder();
    // C lands in slot 2, the first free one, without a picture.
    EXPECT_EQ(contents(), "AAA BBB CC-");
    const auto named = [&](const char* file) { return "\"" + (folder / file).string() + "\""; };
    EXPECT_THAT(log.take(),
                testing::AllOf(testing::HasSubstr(named("save112.a.body.bak") + " held a game that was in no slot. "
                                                                                "It is now in No. 3."),
                               testing::HasSubstr(named("save112-2.plan.wrk") + " is damaged"),
                               testing::HasSubstr(named("save112-3.plan.wrk") + " is damaged")));
    EXPECT_THAT(save_files(), ElementsAre(Key("save001.bmp"), Key("save001.dat"), Key("save002.bmp"),
                                          Key("save002.dat"), Key("save003.dat"), Key("save112.note.txt")));
}

TEST_F(SlotFiles, JournalsThatAreDamagedAreRefused) {
    const std::vector<slot_step_t> steps = {
        {u"C:\\saves\\save002.dat", u"C:\\saves\\save112.a.body.bak", u"C:\\saves\\save112.b.body.bak", true},
        {u"C:\\saves\\save002.bmp", u"C:\\saves\\save112.a.snap.wrk", u"C:\\saves\\save112.b.snap.bak"},
    };
    const os::bytes_t journal = encode_slot_journal(steps);
    // Steps come back with the folder given to the decoder, not the one they were encoded with, so
    // a journal still fits after the save folder has moved.
    EXPECT_EQ(
        decode_slot_journal(journal, u"D:\\"),
        (std::vector<slot_step_t>{{u"D:\\save002.dat", u"D:\\save112.a.body.bak", u"D:\\save112.b.body.bak", true},
                                  {u"D:\\save002.bmp", u"D:\\save112.a.snap.wrk", u"D:\\save112.b.snap.bak"}}));
    // A step with names that a journal does not accept refuses the whole journal, and no part of
    // it is returned.
    EXPECT_EQ(decode_slot_journal(encode_slot_journal({{u"save001.dat", u"..\\x.dat", u"save112.bak"}}), u"D:\\"),
              std::nullopt);
    // The result is not compared; what counts is that decoding damaged bytes comes to an ordinary
    // return.
    test::feed_damaged(journal, [](os::byte_view_t damaged) { std::ignore = decode_slot_journal(damaged, u"D:\\"); });
}

TEST_F(SlotFiles, DeletingNeedsOnlyTheSaveToGo) {
    std::vector<std::string> outcomes;
    bool done = false;
    test::fail_each_file_operation([&] { fill_slots(); }, [&] { done = delete_slot(1); },
                                   [&] { outcomes.push_back(contents() + (done ? " done" : "")); });
    // Three runs show the order of the two file operations. If the first fails, the save stays and
    // nothing is done; if the second fails, the save is gone and its picture "B" remains; the last
    // run meets no fault.
    EXPECT_THAT(outcomes, ElementsAre(untouched, "AAA --B --- done", "AAA --- --- done"));
}

TEST_F(SlotFiles, OnlySoundSourcesGoToUserSlots) {
    fill_slots();
    save(105, 'C', u"C");
    save(interrupt_slot, 'D', u"D");
    using enum slot_change_t;
    // Refused in turn are an automatic slot as target, the interrupt save as source, an empty
    // source, a source that is no slot, a swap with an automatic slot and a swap of two empty
    // slots.
    for (const slot_change_t refused : {copy_slot(100, 0), copy_slot(0, interrupt_slot), copy_slot(0, 2),
                                        copy_slot(0, -1), swap_slots(0, 105), swap_slots(2, 3)}) {
        EXPECT_EQ(refused, not_done);
    }
    EXPECT_FALSE(delete_slot(105));
    // A slot copied or swapped onto itself counts as done.
    EXPECT_EQ(copy_slot(1, 1), done);
    EXPECT_EQ(swap_slots(1, 1), done);

    // Slot 105 now has the picture of slot 0, whose record names another slot and game. Copying it
    // would give slot 1 a picture of the wrong game, so the copy is refused until the picture is
    // deleted.
    std::filesystem::copy_file(save_folder() / "save001.bmp", save_folder() / "save106.bmp");
    EXPECT_EQ(copy_slot(1, 105), not_done);
    EXPECT_EQ(contents(), untouched);

    delete_thumbnail(105);
    EXPECT_EQ(copy_slot(1, 105), done);
    // Slot 1 has lost the old picture of B too, since the source has none to replace it.
    EXPECT_EQ(contents(), "AAA CC- ---");

    delete_file(slot_path(105));
    EXPECT_EQ(copy_slot(0, 105), not_done);
    EXPECT_EQ(contents(), "AAA CC- ---");
}

TEST_F(SlotFiles, ASourceThatVanishesDuringACopyCostsTheTargetNothing) {
    fill_slots();
    {
        const test::file_faults_t vanishing([&](os::file_operation_t operation, std::u16string_view path) {
            // The fault hook serves as a trigger here: it removes the file just before it is
            // opened and reports no error, so the real open finds nothing.
            if (operation == os::file_operation_t::open_to_read && path.ends_with(u"save001.dat")) {
                std::filesystem::remove(save_folder() / "save001.dat");
            }
            return os::file_error_t::none;
        });
        EXPECT_EQ(copy_slot(1, 0), slot_change_t::not_done);
    }
    // The file of slot 0 is gone while list and picture still show A. The target, slot 1, is
    // untouched.
    EXPECT_EQ(contents(), "-AA BBB ---");
    EXPECT_THAT(save_files(), testing::Each(Key(testing::StartsWith("save00"))));
}

// The game writes no blank header: a file whose header marks no save, or no content, is a damaged save, never an
// empty slot that a save would take without asking.
TEST_F(SlotFiles, AHeaderThatMarksNoSaveIsDamaged) {
    save(1, 'A', u"A");
    // The content is changed unpacked and packed again, so the packing is valid and the header
    // alone is wrong.
    const os::bytes_t content = load_zipped_file(slot_path(1)).value();
    const struct {
        std::size_t at;
        std::uint32_t word;
    } headers[] = {{8, 0}, {8, 0xffffffff}, {8, 0x7fffffff}, {0, 0}};
    for (const auto& [at, word] : headers) {
        os::bytes_t damaged = content;
        for (std::size_t b = 0; b < 4; ++b) {
            // The word is written with its lowest byte first: 0x7fffffff at 8 puts ff ff ff into
            // bytes 8 to 10 and 7f into byte 11.
            damaged[at + b] = static_cast<std::uint8_t>(word >> (8 * b));
        }
        ASSERT_TRUE(SaveZippedFile(slot_path(1), damaged, false));
        // The table is emptied before it is read, so the entry comes from the file just written.
        reset_slot_table();
        refresh_slot_table(true);
        SCOPED_TRACE(testing::Message() << "word " << at << " = " << word);
        EXPECT_TRUE(slot_entry(1).damaged);
        EXPECT_FALSE(slot_entry(1).exists);
        EXPECT_THAT(log.take(), testing::HasSubstr("save002.dat\" cannot be loaded. Its header marks no save."));
    }
}

TEST_F(SlotFiles, TheMenuShowsWhatIsOnTheDisk) {
    for (const auto& [slot, time] : {std::pair(3, 100), {7, 300}, {8, 200}, {104, 50}}) {
        save(slot, 1, u"Salt & pepper");
        // The write times decide which save is newest: slot 7 with 300 among the user slots, slot
        // 104 as the one automatic save.
        os::set_write_time(slot_path(slot), os::file_time_t::from_unix(1'000'000'000 + time));
    }
    ASSERT_TRUE(write_save_file(slot_path(0), {}));
    test::write_file(save_folder() / "save002.dat", "no save");
    restart_program();
    log.take();

    dialog::menu_t menu;
    // The last two digits follow the slot, and 40304 is slot 104. Slots 0, 1 and 7 appear under
    // 402 and 404, because the two groups treat damaged slots differently.
    for (const int id : {40200, 40201, 40203, 40207, 40304, 40400, 40401, 40407}) {
        menu.items.push_back({.id = id});
    }
    save_slot_menu(menu);
    std::string states;
    for (const dialog::menu_item_t& item : menu.items) {
        // Bold is asked first, so 'B' says nothing about whether the item is enabled.
        states += item.bold ? 'B' : item.enabled ? '+' : '-';
    }
    // The damaged slots 0 and 1 are disabled under 402 but enabled under 404.
    EXPECT_EQ(states, "--+BB++B");
    EXPECT_EQ(menu.find(40400)->text, u"(damaged)") << "a blank header is no save of the game's";
    EXPECT_EQ(menu.find(40401)->text, u"(damaged)");
    // 1,000,000,300 seconds fall in September 2001, 40 seconds past a minute, whatever the usual
    // time zone. The ampersand is doubled because a menu would take a single one as the mark of a
    // shortcut key.
    EXPECT_THAT(os::to_utf8(menu.find(40207)->text), testing::ContainsRegex("2001 .*:.*:40.* Salt && pepper$"));
    EXPECT_THAT(log.take(), testing::AllOf(testing::Not(testing::HasSubstr("ZipToByte")),
                                           testing::HasSubstr("save002.dat\" cannot be loaded")));
}

} // namespace
} // namespace velmora::data
