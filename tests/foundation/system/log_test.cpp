/*
 * Runs the print functions and the log stream against two outputs: the file in the sandbox, which
 * is UTF-16 with CRLF, and the debug listener, which gets UTF-8 with "\n". The fixture's capture
 * takes the listener's side, while file_text() reads the file. The log file and the output flag
 * are shared by the process, so the fixture puts both back after a test.
 */
#include "foundation/system/log.h"

#include "foundation/files/base_folders.h"
#include "foundation/support/log_capture.h"
#include "foundation/system/log_stream.h"
#include "platform/os/file.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <thread>
#include <vector>

namespace {

class Log : public testing::Test {
protected:
    // The name becomes the folder under Documents in which file_text() looks for the log.
    Log() { InitFileKinds(u"game"); }

    ~Log() override {
        DetachLogFile();
        set_debug_output_flag(true);
    }

    static std::u16string file_text() {
        const os::bytes_t bytes = test::read_file(test::home_folder() / "Documents/game/folgrin_3.log");
        // UTF-16 takes two bytes a unit, so half the byte count is the length.
        return os::byte_reader_t(bytes).fixed_wide_text(bytes.size() / 2);
    }

    test::log_capture_t log;
};

} // namespace

TEST_F(Log, AppendsToTheFileOnceItIsNamed) {
    DebugPrint("early");
    // Asking for the path is what starts the file: "early" came before and is missing from it,
    // though the listener got it.
    const std::u16string path = LogFilePath();
    DebugWrite("open ");
    // The two bytes are あ in Shift-JIS; DebugPrintUtf8 below takes UTF-8 instead.
    DebugPrint("%s %d", "\x82\xa0", 4);
    DebugPrintUtf8("い%s", "う");
    DebugPrintW(u"");
    EXPECT_EQ(file_text(), u"\ufeffopen あ 4\r\nいう\r\n\r\n");
    EXPECT_EQ(log.take(), "early\nopen あ 4\nいう\n\n");

    // Emptying the file behind the log's back shows that the byte order mark is written again
    // whenever the file is empty.
    ASSERT_TRUE(os::write_file_atomically(path, {}));
    DebugWriteLine("again");
    EXPECT_EQ(file_text(), u"\ufeffagain\r\n");
}

TEST_F(Log, LosesNoLineWhenThreadsWriteAtOnce) {
    LogFilePath();
    std::u16string expected = u"\ufeff";
    std::vector<std::jthread> threads;
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([] { DebugPrint("line"); });
        expected += u"line\r\n";
    }
    // Destroying the jthreads joins them, so all 16 lines are written before the file is read.
    threads.clear();
    EXPECT_EQ(file_text(), expected);
}

TEST_F(Log, TheFlagGatesAllButTheRawWriters) {
    set_debug_output_flag(false);
    DebugWrite("a");
    DebugWriteLine("b");
    DebugPrint("c");
    DebugPrintW(u"d");
    GetLogStream() << "e" << log_endl;
    WriteLogLine(u"raw");
    WriteLog(1252, "\xe9");
    set_debug_output_flag(true);
    // With the flag on again, this flush would bring out the "e" if the stream had held it back
    // instead of dropping it.
    GetLogStream().flush();
    EXPECT_EQ(log.take(), "raw\né\n");
}

TEST_F(Log, AQuietScopeSilencesOnlyItsOwnThread) {
    {
        const quiet_debug_scope_t quiet;
        DebugPrint("hidden");
        std::thread([] { DebugPrint("worker"); }).join();
    }
    DebugPrint("after");
    EXPECT_EQ(log.take(), "worker\nafter\n");
}

TEST_F(Log, CutsAnOverlongLine) {
    DebugPrint("%s", std::string(300000, 'x'));
    // 300000 characters are cut to 262143, and the line end comes on top.
    EXPECT_EQ(log.take().size(), 262143u + 1);
}

TEST_F(Log, TheStreamWritesAtItsFlush) {
    GetLogStream() << u"a" << u'\0' << u'あ' << 'b' << "c" << -12 << u8"é";
    EXPECT_EQ(log.take(), "");
    GetLogStream() << log_endl;
    EXPECT_EQ(log.take(), "aあbc-12é\n");

    log_warning(u"100% odd");
    // The "- 1" counts on log_warning() standing on the line directly above.
    EXPECT_THAT(log.take(), testing::EndsWith(os::format("log_test.cpp(%d): warning: 100%% odd\n", __LINE__ - 1)));
}

TEST_F(Log, AFormatFromAFileCannotReadWhatIsNotThere) {
    // Message texts of the game's files reach the prints as formats.
    DebugPrint("%s%s%n %d", 5);
    // The number uses up %d; %S finds a text where none is left for it, and stays as written.
    DebugPrintW(u"%d%S", u"名");
    EXPECT_EQ(log.take(), "5%s%n %d\n名%S\n");
}
