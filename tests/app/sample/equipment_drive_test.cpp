// An equipment change in the workshop, played with the keys a player presses: the snuffer's command previews Mira's
// attack with it in the status window, and choosing it puts the snuffer on. FOLGRIN_SHOTS keeps the preview and the
// window after.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t mira = 10;

class EquipmentDrive : public game_fixture_t {
protected:
    EquipmentDrive() { install_sample_game(); }

    /// Mira's block of the status window, one text a line.
    static std::string miras_block() {
        const auto scene = camp::current_camp_scene().lock();
        if (!scene || !scene->status_viewer()) {
            return {};
        }
        std::string out;
        for (const auto& text : scene->status_viewer()->member_texts(0)) {
            out += os::to_utf8(std::u16string_view(text->text())) + "\n";
        }
        return out;
    }

    static const data::item_record_t* carried_snuffer() {
        const auto& records = data::item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, snuffer, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }
};

// Mira's attack is 6 bare-handed; the snuffer adds 4.
TEST_F(EquipmentDrive, TheSnuffersCommandPreviewsTheAttackAndPutsItOn) {
    start();
    game->frames(90);
    game->lua("SetVar('Result', -1); _DAT_Camp(1)");
    game->frames(60);
    // As after the cellars, where Mira took the lead and found the snuffer.
    game->lua("BTL_EnterPlayer(10); _BTL_SetActivePlayer(10); _DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem()");
    ASSERT_TRUE(carried_snuffer());
    const std::string bare = miras_block();
    EXPECT_THAT(bare, Not(HasSubstr("Brass Snuffer")));

    // The belongings, the snuffer below the organize row, and its commands: the first puts it on.
    press("Return");
    press("Down");
    press("Return", 60);
    const std::string previewed = miras_block();
    save_shot(*game, "equipment_preview");
    EXPECT_NE(previewed, bare) << "the window shows the attack with the snuffer";
    EXPECT_THAT(previewed, HasSubstr("\n6\n")) << "the attack now";
    EXPECT_THAT(previewed, HasSubstr("10\n")) << "and with the snuffer";
    EXPECT_EQ(carried_snuffer()->owner, 0) << "a preview puts nothing on";

    press("Return", 60);
    save_shot(*game, "equipment_changed");
    ASSERT_TRUE(carried_snuffer());
    EXPECT_EQ(carried_snuffer()->owner, mira);
    const std::string worn = miras_block();
    EXPECT_THAT(worn, HasSubstr("Brass Snuffer"));
    EXPECT_THAT(worn, HasSubstr("10"));
}

} // namespace
} // namespace test
