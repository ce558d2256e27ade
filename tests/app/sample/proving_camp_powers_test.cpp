// The powers on a companion's sheet on the proving ground: the tally wisp's bite carries a poisoning and a drain of
// its own, and the sheet names what the power brings after its name.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

class ProvingCampPowers : public game_fixture_t {
protected:
    ProvingCampPowers() { install_proving_game(); }

    [[nodiscard]] static std::vector<std::string> balloon_lines() {
        std::vector<std::string> lines;
        const auto scene = camp::current_camp();
        if (!scene || !scene->balloon_viewer()) {
            return lines;
        }
        for (const auto& token : scene->balloon_viewer()->built()) {
            if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
                lines.push_back(os::to_utf8(std::u16string_view(text->text())));
            }
        }
        return lines;
    }
};

// The bite's passives, which hold only while the bite is the wisp's, list the condition that it inflicts by name and
// then the drain, in brackets after the bite's name, one separator between them. The heavy hit hangs on a power that
// the wisp never gains, so the bite does not bring it.
TEST_F(ProvingCampPowers, APowersRequirementsFollowItsNameOnTheCompanionsSheet) {
    start();
    game->frames(90);
    game->lua("BTL_AddValet(330); _DAT_Camp(7, 'nook')");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    game->frames(30);
    save_shot(*game, "camp_power_requirements");
    EXPECT_THAT(balloon_lines(), testing::Contains(testing::HasSubstr("Tally Bite(Poison, drains what it bites)")))
        << testing::PrintToString(balloon_lines());
    EXPECT_THAT(balloon_lines(), testing::Not(testing::Contains(testing::HasSubstr("hits hard"))));
}

} // namespace
} // namespace test
