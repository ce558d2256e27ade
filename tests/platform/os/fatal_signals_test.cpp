/*
 * Kills child processes with real signals to check the line each leaves in the log, and finds such
 * a line again in a log's text. The death test runs its statement in a child, so the parent lives
 * on to read the file that the child wrote. The other two tests need no child: one swaps signal
 * handlers within the test process, the other works on strings alone.
 */
#include "platform/os/fatal_signals.h"

#include "platform/os/byte_io.h"
#include "platform/os/code_page.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

using testing::EndsWith;

// The log holds UTF-16, so half the byte count is the number of code units to read.
std::string text_of(const std::filesystem::path& file) {
    const os::bytes_t bytes = test::read_file(file);
    return os::to_utf8(os::byte_reader_t(bytes).fixed_wide_text(bytes.size() / 2));
}

// Each signal leaves its own line after what the log held, and the process still dies of it.
TEST(FatalSignalsDeathTest, EachLeavesItsLineAndStillEndsTheProcess) {
    const struct {
        int signal;
        std::string line;
    } cases[] = {
        {SIGSEGV, "The game ended on signal SIGSEGV: a bad memory access.\r\n"},
        {SIGABRT, "The game ended on signal SIGABRT: an abort.\r\n"},
        {SIGBUS, "The game ended on signal SIGBUS: a bus error.\r\n"},
        {SIGFPE, "The game ended on signal SIGFPE: an arithmetic fault.\r\n"},
        {SIGILL, "The game ended on signal SIGILL: an illegal instruction.\r\n"},
    };
    const std::filesystem::path log = test::home_folder() / "game.log";
    for (const auto& [signal, line] : cases) {
        // The length is given because the text is full of zeros, at the first of which a plain
        // literal would end: 8 characters at two bytes make 16. Writing the file anew for each
        // signal keeps the line of the one before out of the comparison.
        test::write_file(log, std::string_view("s\0o\0 \0f\0a\0r\0\r\0\n\0", 16));
        EXPECT_EXIT(
            {
                // Whatever the test program itself catches, the system's own action ends the process here.
                std::signal(signal, SIG_DFL);
                os::log_fatal_signals_to(os::from_utf8(log.string()));
                std::raise(signal);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_EQ(text_of(log), "so far\r\n" + line);
    }
}

TEST(FatalSignals, GiveBackTheHandlersBefore) {
    const auto before = std::signal(SIGFPE, SIG_IGN);
    os::log_fatal_signals_to(os::from_utf8((test::home_folder() / "game.log").string()));
    // std::signal hands back the handler it replaces, so this check that one was installed also
    // takes it out again.
    EXPECT_NE(std::signal(SIGFPE, SIG_IGN), SIG_IGN);
    os::log_fatal_signals_to({});
    EXPECT_EQ(std::signal(SIGFPE, before), SIG_IGN);
}

TEST(FatalSignals, TheLastLineOfOneIsFoundAtTheStartOfALine) {
    const std::u16string first = os::fatal_signal_line(SIGABRT);
    const std::u16string last = os::fatal_signal_line(SIGSEGV);
    EXPECT_EQ(os::last_fatal_signal_line(first + u"\r\nthen\r\n" + last + u"\r\n"), last);
    // A line at the very end counts too, even with no line break after it.
    EXPECT_EQ(os::last_fatal_signal_line(u"a\r\n" + first), first);
    // A line that only quotes one is no cause.
    EXPECT_EQ(os::last_fatal_signal_line(u"quoted: " + last + u"\r\n"), u"");
    // A signal outside the five handled has no line.
    EXPECT_EQ(os::fatal_signal_line(SIGTERM), u"");
}

} // namespace
