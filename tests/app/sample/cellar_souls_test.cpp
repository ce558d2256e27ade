// What fallen enemies leave to the cellars' scripts: souls that become youkon, and the word that every creature of
// the cellars knows. FOLGRIN_SHOTS keeps a picture of each.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/notifications.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "foundation/util/grid.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/records/dung2_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

// The first word of the family that all the cellars' creatures belong to.
constexpr std::int32_t cellar_family = 100;
constexpr std::int32_t cellar_word = 0x08100064;

class CellarSouls : public cellars_fixture_t {
protected:
    CellarSouls() : cellars_fixture_t("cellar_souls") {}

    /// The newest line of the battle log.
    [[nodiscard]] static std::string last_line() {
        const auto& lines = stage().cockpit().sorted_history();
        return lines.empty() ? "" : os::to_utf8(lines.back().text);
    }
};

TEST_F(CellarSouls, SoulsBecomeYoukonAndTheCellarsWordIsHeard) {
    go_down();
    const std::int32_t youkon = data::ivalue_at(data::ivalue::youkon);
    const std::int32_t here = grid_cell_index(mira()->position());

    // Three souls on Mira's cell come as one line with their count, and add three youkon.
    auto& events = data::dung2_record();
    events.youkon_events.insert(events.youkon_events.end(), 3, here);
    game->frames(120);
    shot("youkon");
    EXPECT_EQ(data::ivalue_at(data::ivalue::youkon), youkon + 3);
    EXPECT_EQ(last_line(), "Youkon drift to Mira, in all [ffff40]3[]") << "the count in the colour of things";

    // The word is heard once, with its name, however often it was left on the cell.
    events.kotodama_events.push_back({cellar_word, here});
    events.kotodama_events.push_back({cellar_word, here});
    game->frames(120);
    shot("word");
    EXPECT_EQ(script_number("cellar_words"), 1);
    EXPECT_EQ(last_line(), "Mira hears the word [ffff40]“Hush”[].");
    EXPECT_EQ(data::ivalue_at(data::ivalue::youkon), youkon + 3) << "a word brings no youkon";

    // The story has opened the cellar family's first word, and no other family's.
    EXPECT_EQ(battle::opened_kotodama_slot(cellar_family), 1);
    EXPECT_EQ(battle::opened_kotodama_slot(cellar_family + 10), std::nullopt);
}

} // namespace
} // namespace test
