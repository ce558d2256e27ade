// On the proving ground the whetstone asks for the weapon it is to temper, played with the keys a player presses on
// the first floor: while the cursor rests on the snuffer that Mira holds, the status window shows her numbers as they
// will be once it is tempered. FOLGRIN_SHOTS keeps a picture of the preview.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t snuffer = 0x03000001;
/// The proving ground's whetstone: its use tempers one chosen weapon by one.
constexpr std::int32_t whetstone = 0x02000008;
constexpr std::int32_t mira_race = 10;

class RaisePreview : public cellars_fixture_t {
protected:
    RaisePreview() : cellars_fixture_t("raise_preview", ground_t::proving) {}

    static data::item_record_t* find(std::int32_t id) {
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }

    /// Mira's block of the status window, one text a line.
    static std::string miras_block() {
        const auto scene = camp::current_camp();
        if (!scene || !scene->status_viewer()) {
            return {};
        }
        std::string out;
        for (const auto& text : scene->status_viewer()->member_texts(0)) {
            out += os::to_utf8(std::u16string_view(text->text())) + "\n";
        }
        return out;
    }

    /// The attack that a block shows: the line after its caption.
    static std::string attack_of(const std::string& block) {
        const std::size_t caption = block.find("Attack\n");
        if (caption == std::string::npos) {
            return {};
        }
        const std::size_t from = caption + 7;
        return block.substr(from, block.find('\n', from) - from);
    }
};

TEST_F(RaisePreview, TheWhetstonesListShowsMirasNumbersWithTheTemperedSnuffer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(" + std::to_string(snuffer) + ", 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(" +
              std::to_string(whetstone) + ", 1, 0, 16); DAT_AddItem()");
    ASSERT_TRUE(find(snuffer));
    find(snuffer)->owner = mira_race;
    const std::int32_t level = find(snuffer)->level;

    // The floor's menu, the belongings, the whetstone's commands, and its Use, which lists the weapons to temper.
    press("Escape", 40);
    const std::string now = miras_block();
    ASSERT_FALSE(now.empty()) << "the floor's menu shows the status window";
    press("Return", 30);
    ASSERT_TRUE(point_at_item(whetstone)) << log.take();
    game->frames(5);
    press("Return", 30);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(snuffer)) << log.take();
    game->frames(5);
    const std::string previewed = miras_block();
    shot("tempered_preview");
    EXPECT_NE(previewed, now) << "the window shows the snuffer as the whetstone would leave it";
    EXPECT_EQ(find(snuffer)->level, level) << "a preview tempers nothing";

    // Once tempered, Mira's attack is the one that the preview showed after its arrow.
    press("Return", 10);
    wait_for_turn();
    ASSERT_EQ(find(snuffer)->level, level + 1) << log.take();
    press("Escape", 40);
    const std::string after = miras_block();
    EXPECT_NE(after, now);
    ASSERT_FALSE(attack_of(after).empty()) << after;
    EXPECT_THAT(previewed, testing::HasSubstr("]" + attack_of(after) + "\n")) << after;
}

} // namespace
} // namespace test
