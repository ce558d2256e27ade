/*
 * Saves are run against a sandbox folder while writers, file operations or the process itself
 * fail. Most tests put "old" in the target, attempt a save, then compare the result, the captured
 * log and the target's text. Counting the folder's entries shows whether a temporary file was left
 * behind. The last test covers the in-place variant, which has no temporary file to protect the
 * old text.
 */
#include "foundation/files/save_file.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/zip.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/support/file_faults.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

struct Saving : testing::Test {
    void write_old() { test::write_file(folder / "save001.dat", "old"); }
    std::string saved() { return test::loaded_text(path); }
    // The default-constructed iterator is the end of the listing. A leftover temporary file would
    // make this 2 instead of 1.
    std::ptrdiff_t file_count() { return std::distance(std::filesystem::directory_iterator(folder), {}); }

    test::game_files_t files;
    test::log_capture_t log;
    // Initialized from files, so it has to stay declared after it.
    const std::filesystem::path folder = files.write_folder() / "save";
    const std::u16string path = CreateWriteFileName(WRITE_KIND::save, 1);
};

TEST_F(Saving, UsesATemporaryFileEvenInANewFolder) {
    // While the writer runs the target must not exist yet, so the bytes have to be going into
    // another file.
    const auto writer = [&](_CFile& file) {
        EXPECT_FALSE(os::file_exists(path));
        return file.write(os::as_bytes("new"));
    };
    EXPECT_TRUE(SaveFile(path, writer, false));
    EXPECT_EQ(saved(), "new");

    // Saving nothing still replaces "new" with an empty file instead of being skipped.
    EXPECT_TRUE(SaveFile(path, os::byte_view_t{}, true));
    EXPECT_EQ(saved(), "");
    EXPECT_EQ(file_count(), 1);
}

TEST_F(Saving, AFailingWriterLeavesTheOldFile) {
    write_old();
    // Three ways to fail: no function at all, a write that works but is reported as false, and an
    // exception, which must not leave SaveFile.
    const file_writer_t writers[] = {{},
                                     [](_CFile& file) { return !file.write(os::as_bytes("new")); },
                                     [](_CFile&) -> bool { throw std::runtime_error("broken"); }};
    for (const file_writer_t& writer : writers) {
        EXPECT_FALSE(SaveFile(path, writer, true));
        // The temporary file is named as this system spells it.
        EXPECT_THAT(log.take(), StartsWith("SaveFile:writer: error. --\n + \"" + folder.string() + "/"));
        EXPECT_EQ(saved(), "old");
        EXPECT_EQ(file_count(), 1);
    }
}

TEST_F(Saving, AnyFailingOperationIsReportedAndLeavesTheOldFile) {
    // Ignores both write results and claims success, so SaveFile itself has to notice a failed
    // write.
    const auto careless_writer = [](_CFile& file) {
        file.write(os::as_bytes("ne"));
        file.write(os::as_bytes("w"));
        return true;
    };
    std::vector<bool> succeeded;
    // The action must push its result before the check runs, because the check reads
    // succeeded.back() to know which text and log to expect.
    test::fail_each_file_operation([&] { write_old(); },
                                   [&] { succeeded.push_back(SaveFile(path, careless_writer, true)); },
                                   [&] {
                                       const std::string told = log.take();
                                       EXPECT_EQ(told.empty(), succeeded.back());
                                       EXPECT_THAT(told, testing::Not(HasSubstr("\\")));
                                       EXPECT_EQ(saved(), succeeded.back() ? "new" : "old");
                                       EXPECT_EQ(file_count(), 1);
                                   });
    EXPECT_THAT(succeeded, testing::ElementsAre(false, false, false, false, false, false, true))
        << "open, two writes, flush, close, replace, and then no fault";
}

TEST_F(Saving, RunningOutOfRoomLeavesTheOldFile) {
    write_old();
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // One byte less than the 1001 saved below. The hard limit stays as it was, so the soft one can
    // be raised again.
    const rlimit tight{1000, usual.rlim_max};
    // By default this signal ends the process. Ignored, it lets the write fail with an error
    // instead.
    const auto usual_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool succeeded = SaveFile(path, os::bytes_t(1001), true);
    // Both settings hold for the whole process, so they are restored before any expectation can
    // write output.
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usual_handler);

    EXPECT_FALSE(succeeded);
    EXPECT_THAT(log.take(), HasSubstr("StandardWriter:_CFile::write: error. 112"));
    EXPECT_EQ(saved(), "old");
    EXPECT_EQ(file_count(), 1);
}

TEST_F(Saving, BeingKilledLeavesTheOldFile) {
    write_old();
    const auto dying_writer = [](_CFile& file) { return file.write(os::as_bytes("ne")) && std::raise(SIGKILL); };
    // The death test kills a child process, and the parent then looks at what the child left on
    // disk. Files are not counted here, since a killed process cannot tidy up.
    EXPECT_EXIT(std::ignore = SaveFile(path, dying_writer, true), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(saved(), "old");

    // Whatever the killed save left behind must not block the next one.
    EXPECT_TRUE(SaveZippedFile(path, os::as_bytes("next"), true));
    EXPECT_EQ(os::as_text(*ZipToByte(*LoadFile(path))), "next");
}

TEST_F(Saving, InPlaceEmptiesTheTargetAndReportsFailures) {
    write_old();
    EXPECT_TRUE(SaveFileNoTmp(path, StandardWriter({}), true));
    EXPECT_EQ(saved(), "");

    // In force until the end of the test. The write itself can succeed, yet a failing close must
    // still make the save return false.
    const test::file_faults_t faults(os::file_operation_t::close);
    EXPECT_FALSE(SaveFileNoTmp(path, StandardWriter(os::as_bytes("new")), false));
    EXPECT_EQ(log.take(), "SaveFileNoTmp:_CFile::close: error. 112\n");
}

} // namespace
