// The sample's workshop shop, played through the test driver as a player would: a purchase and a sale, and the
// "Result" that the shop leaves for the script that opened it.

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

class ShopDrive : public game_fixture_t {
protected:
    ShopDrive() { install_sample_game(); }

    /// Runs the steps on a home folder of its own; answers what the game wrote to standard error.
    static std::string run(const std::string& home, const std::string& steps) {
        const std::filesystem::path folder = home_folder() / home;
        std::filesystem::create_directories(folder);
        write_file(folder / "steps", steps);
        const std::string command = "cd '" + folder.string() + "' && HOME='" + folder.string() + "' '" +
                                    drive_program().string() + "' <steps >/dev/null 2>errors";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return std::string(os::as_text(read_file(folder / "errors")));
    }
};

TEST_F(ShopDrive, EachVisitTellsTheScriptWhetherThePlayerBoughtSoldOrBoth) {
    // 200 to spend; a bun costs 30 and the workshop pays half, 15, for it. The buy list's first row buys (the cursor
    // starts on one and goes up to two); the sale list's first item row (below the organize row) sells one. The top row
    // of the commands buys, the next sells, and Up from the top reaches the leave row.
    const std::string open = "lua SetVar(\"Result\", -1); _DAT_Camp(2, {1})\nframes 40\n";
    const std::string buy_two = "key Return\nframes 30\nkey Return\nframes 30\nkey Up\nframes 5\n"
                                "key Return\nframes 30\nkey Escape\nframes 20\n";
    const std::string sell_one = "key Down\nframes 5\nkey Return\nframes 30\nkey Down\nframes 5\n"
                                 "key Return\nframes 30\nkey Return\nframes 30\nkey Escape\nframes 20\nkey Up\n"
                                 "frames 5\n";
    const std::string leave = "key Up\nframes 5\nkey Return\nframes 60\n";
    auto report = [](const std::string& visit) {
        return "lua print(\"" + visit + "\", GetVar(\"Result\"), DAT_GetSigned(3), _DAT_GetItemCount(3))\n";
    };
    const std::string steps = "frames 90\nlua DAT_SetSigned(3, 200)\n" + open + buy_two + leave + report("bought") +
                              open + sell_one + leave + report("sold") + open + buy_two + sell_one + leave +
                              report("both");
    const std::string output = run("shop", steps);
    EXPECT_THAT(output, HasSubstr("bought\t1\t140\t1\n"));
    EXPECT_THAT(output, HasSubstr("sold\t2\t155\t1\n"));
    EXPECT_THAT(output, HasSubstr("both\t3\t110\t1\n"));
    EXPECT_THAT(output, testing::Not(testing::ContainsRegex("[Ee]rror|folgrin_drive:|not found")));
}

} // namespace
} // namespace test
