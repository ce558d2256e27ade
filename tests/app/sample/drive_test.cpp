// The test driver as a program of its own, as scripts and people run it.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "platform/os/code_page.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {
namespace {

using testing::HasSubstr;

class Drive : public game_fixture_t {
protected:
    Drive() { install_sample_game(); }

    /// Runs the steps on a home folder of its own, as a player's first start. Answers the program's output.
    static std::string run(const std::string& home, const std::string& steps, bool succeeds = true) {
        const std::filesystem::path folder = home_folder() / home;
        std::filesystem::create_directories(folder);
        write_file(folder / "steps", steps);
        const std::string command = "cd '" + folder.string() + "' && HOME='" + folder.string() + "' '" +
                                    drive_program().string() + "' <steps >output 2>&1";
        const int status = std::system(command.c_str());
        const std::string output(os::as_text(read_file(folder / "output")));
        EXPECT_EQ(status == 0, succeeds) << output;
        return output;
    }
};

TEST_F(Drive, GivesTheSamePixelsInEveryRun) {
    const std::string steps = "lua math.random(1000000)\nframes 90\nkey Return\nframes 45\nclick 640 400\n"
                              "frames 30\nshot picture.png\n";
    const std::string first = run("first", steps);
    run("second", steps);
    const os::bytes_t picture = read_file(home_folder() / "first" / "picture.png");
    EXPECT_GT(picture.size(), 1000U) << first;
    EXPECT_TRUE(picture == read_file(home_folder() / "second" / "picture.png"));
}

TEST_F(Drive, NamesTheLineThatItCannotRun) {
    const std::string output = run("wrong", "frames 2\ndance\nframes 2\n", false);
    EXPECT_THAT(output, HasSubstr("folgrin_drive: line 2: there is no step \"dance\""));
}

} // namespace
} // namespace test
