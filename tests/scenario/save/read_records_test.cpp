/*
 * Checks that read pages and taken choices are remembered across a reload, and how bad indexes,
 * damaged files and failed reads are met. Marking loads the record from the save folder when it is
 * not in memory, and unloading forces the next mark back to the file. Pages are saved to
 * save900.dat by a separate call, while a new choice is written to save901.dat by the marking call
 * itself.
 */
#include "scenario/save/read_records.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/support/file_faults.h"
#include "scenario/state/flags.h"
#include "settings/settings.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace {

using namespace scenario;
using testing::HasSubstr;

struct ReadRecords : testing::Test {
    // The records outlive a test, so each test starts by dropping what the one before left in
    // memory.
    ReadRecords() { unload_read_records(); }
    ~ReadRecords() override {
        clear_flags();
        settings::reset_records();
    }

    std::filesystem::path file(int number) const {
        return files.write_folder() / "save" / ("save" + std::to_string(number) + ".dat");
    }

    // These two are what the marks in the tests below write, and serve both as expected output and
    // as valid input to cut or damage.
    const os::bytes_t pages_0_and_17{1, 0, 0, 0, 'a', 0, 0, 0, 3, 0, 0, 0, 1, 0, 2};
    const os::bytes_t choice_1_took_7{1, 0, 0, 0, 'a', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};

    test::game_files_t files;
    test::log_capture_t log;
};

TEST_F(ReadRecords, APageIsNewOnceWhateverTheScriptsFolderOrCase) {
    EXPECT_TRUE(MarkTextRead(u"script\\a.scb", 0));
    EXPECT_TRUE(page_is_unread());
    MarkTextRead(u"script\\a.scb", 17);
    SaveReadText();
    EXPECT_EQ(test::read_file(file(900)), pages_0_and_17);

    unload_read_records();
    // Folder, extension and case are ignored, so this is the same script as in the first marks.
    MarkTextRead(u"other\\A.lua", 17);
    EXPECT_TRUE(page_was_read());
    MarkTextRead(u"script\\b.scb", 17);
    EXPECT_TRUE(page_is_unread());
}

TEST_F(ReadRecords, ANewPageEndsSkipModeUnlessThePlayerSkipsThoseToo) {
    for (const bool skip_unseen : {false, true}) {
        settings::message().skip_unseen = skip_unseen;
        store_flag(flag_t::skip_request, true);
        // The second pass marks another page because page 0 is already read after the first.
        MarkTextRead(u"a", skip_unseen ? 1 : 0);
        EXPECT_EQ(has_flag(flag_t::skip_request), skip_unseen);
    }
}

TEST_F(ReadRecords, AChoiceIsWrittenTheFirstTimeOnly) {
    EXPECT_TRUE(MarkChoiceTaken(u"a", 1, 7));
    EXPECT_EQ(test::read_file(file(901)), choice_1_took_7);

    unload_read_records();
    // This mark loads the record before the file goes. Without it the next one would find no file,
    // count the choice as new and write it again.
    MarkChoiceTaken(u"a", 1, 7);
    std::filesystem::remove(file(901));
    EXPECT_TRUE(MarkChoiceTaken(u"A", 1, 7));
    EXPECT_FALSE(exists(file(901)));
}

TEST_F(ReadRecords, RefusesIndexesThatWouldSwellTheFile) {
    for (const std::int32_t index : {-1, 0x7fffffff}) {
        EXPECT_FALSE(MarkTextRead(u"a", index));
        EXPECT_FALSE(MarkChoiceTaken(u"a", index, 0));
    }
    EXPECT_THAT(log.take(), HasSubstr("MarkTextRead: error. no(2147483647) is too large."));
    EXPECT_FALSE(page_is_unread() || page_was_read());
}

TEST_F(ReadRecords, ADamagedFileIsKeptAsideAndBegunAnew) {
    const os::bytes_t cut_pages(pages_0_and_17.begin(), pages_0_and_17.end() - 1);
    const os::bytes_t cut_choices(choice_1_took_7.begin(), choice_1_took_7.end() - 2);
    test::write_file(file(900), cut_pages);
    test::write_file(file(901), cut_choices);
    // The plain name is now taken for the pages, so their damaged file has to become
    // save900-damaged-2.dat.
    test::write_file(files.write_folder() / "save" / "save900-damaged.dat", "older");

    EXPECT_TRUE(MarkTextRead(u"a", 0));
    // The damaged record held page 0, but none of it is used, so the page is new again.
    EXPECT_TRUE(page_is_unread());
    SaveReadText();
    EXPECT_TRUE(MarkChoiceTaken(u"a", 1, 7));
    // Each file is named as this system spells it.
    const std::filesystem::path folder = files.write_folder() / "save";
    const auto named = [&](const char* file) { return "\"" + (folder / file).string() + "\""; };
    EXPECT_THAT(log.take(),
                testing::AllOf(HasSubstr("The record of the pages you have read (" + named("save900.dat") +
                                         ") was damaged. It is kept as " + named("save900-damaged-2.dat")),
                               HasSubstr("The record of the choices you have made (" + named("save901.dat") +
                                         ") was damaged. It is kept as " + named("save901-damaged.dat"))));
    EXPECT_EQ(test::read_file(folder / "save900-damaged-2.dat"), cut_pages);
    EXPECT_EQ(test::read_file(folder / "save901-damaged.dat"), cut_choices);
    EXPECT_EQ(test::read_file(file(900)), (os::bytes_t{1, 0, 0, 0, 'a', 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(test::read_file(file(901)), choice_1_took_7);
}

TEST_F(ReadRecords, AFileThatCannotBeReadIsTriedAgain) {
    test::write_file(file(900), pages_0_and_17);
    {
        const test::file_faults_t unreadable(os::file_operation_t::read);
        // A failed read must not pass for an empty record: the mark is refused, and the next one
        // finds page 17 in the untouched file.
        EXPECT_FALSE(MarkTextRead(u"a", 5));
    }
    EXPECT_TRUE(MarkTextRead(u"a", 17));
    EXPECT_TRUE(page_was_read());
}

TEST_F(ReadRecords, SurvivesAnyDamage) {
    const auto feed = [this](int number, const os::bytes_t& valid, auto mark) {
        test::feed_damaged(valid, [&](os::byte_view_t bytes) {
            test::write_file(file(number), bytes);
            unload_read_records();
            mark();
            // Removing the copy kept aside leaves the plain name free for the next damaged
            // variant.
            std::filesystem::remove(files.write_folder() / "save" / ("save" + std::to_string(number) + "-damaged.dat"));
        });
    };
    feed(900, pages_0_and_17, [] { MarkTextRead(u"a", 3); });
    feed(901, choice_1_took_7, [] { MarkChoiceTaken(u"a", 1, 7); });
}

} // namespace
