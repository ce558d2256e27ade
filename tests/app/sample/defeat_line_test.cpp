// A foe that falls to Mira's blow in the lighthouse cellars is named in the battle log as defeated, after the blow's
// own lines. FOLGRIN_SHOTS keeps a picture of the log.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;

class DefeatLine : public cellars_fixture_t {
protected:
    DefeatLine() : cellars_fixture_t("defeat_line") {}

    [[nodiscard]] static std::vector<std::u16string> history() {
        std::vector<std::u16string> lines;
        for (const Interface::log_record_t& record : battle::scene_hooks().cockpit(scene())->sorted_history()) {
            lines.emplace_back(record.text.begin(), record.text.end());
        }
        return lines;
    }
};

TEST_F(DefeatLine, ARatFelledByMirasBlowIsLoggedAsDefeated) {
    go_down();
    ASSERT_NO_FATAL_FAILURE(fell_the_rat_ahead());
    const std::vector<std::u16string> lines = history();
    const auto defeated = std::find(lines.begin(), lines.end(), u"[ff8000]Cellar Rat[] was defeated.");
    ASSERT_NE(defeated, lines.end()) << "no defeat line among " << lines.size() << " lines";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), *defeated), 1) << "one line for one fall";
}

} // namespace
} // namespace test
