/*
 * Starts real processes and checks which arguments reach them. The fixture puts a script named
 * xdg-open at the front of PATH; it writes its arguments to a file in the home folder, each in
 * angle brackets. take_arguments waits for that file, reads it and removes it, which clears the
 * way for the next start.
 */
#include "platform/os/launch.h"

#include "platform/os/clock.h"
#include "platform/os/path.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

/// Puts a program that writes down its arguments where the desktop's opener is looked for.
class Launch : public testing::Test {
protected:
    Launch() {
        // The script writes under another name and then renames, so whoever sees the file "seen"
        // finds it complete.
        test::write_file(program, "#!/bin/sh\nprintf '<%s>' \"$@\" > \"$HOME/new\"; mv \"$HOME/new\" \"$HOME/seen\"\n");
        fs::permissions(program, fs::perms::owner_all);
        // The old search path stays behind the new folder, as the script itself needs mv from
        // there.
        setenv("PATH", (test::game_folder().string() + ':' + search_path).c_str(), 1);
    }

    ~Launch() override { setenv("PATH", search_path.c_str(), 1); }

    // Waits without a time limit, so call it only after a start that succeeded.
    static std::string take_arguments() {
        const fs::path seen = test::home_folder() / "seen";
        while (!fs::exists(seen)) {
            os::sleep(std::chrono::milliseconds(1));
        }
        const std::string arguments(os::as_text(test::read_file(seen)));
        fs::remove(seen);
        return arguments;
    }

    const fs::path program = test::game_folder() / "xdg-open";
    // Members are initialised before the constructor's body runs, so this is still the unchanged
    // PATH.
    const std::string search_path = std::getenv("PATH");
};

} // namespace

TEST_F(Launch, StartsAProgramWithItsArgumentsAsTheyAre) {
    auto child = os::start_program(os::from_native_path(program.string()), {u"a b", u"$(x);'あ'"});
    ASSERT_TRUE(child);
    EXPECT_EQ(take_arguments(), "<a b><$(x);'あ'>");
    while (!child->has_ended()) {
        os::sleep(std::chrono::milliseconds(1));
    }
    // PATH does hold a program of this name at this point.
    EXPECT_FALSE(os::start_program(u"xdg-open")) << "a bare name is not searched for";
}

TEST_F(Launch, OpensOnlyWebAddressesAndFilesThatExist) {
    for (const auto* refused : {u"--help", u"file:///etc/passwd", u"/bin/sh", u""}) {
        EXPECT_FALSE(os::open_url(refused));
    }
    ASSERT_TRUE(os::open_url(u"https://example.test/?a=1&b=`x`"));
    EXPECT_EQ(take_arguments(), "<https://example.test/?a=1&b=`x`>");

    const fs::path manual = test::game_folder() / "Doc" / "manual.pdf";
    // The case differs from the disk's on purpose; the opener must be given the real spelling.
    const std::u16string game_path = os::from_native_path(test::game_folder().string()) + u"\\doc\\MANUAL.pdf";
    EXPECT_FALSE(os::open_path(game_path));
    test::write_file(manual, "");
    ASSERT_TRUE(os::open_path(game_path));
    EXPECT_EQ(take_arguments(), '<' + manual.string() + '>');
}
