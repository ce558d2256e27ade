// Levels bought for the wisp in her nook up to the companions' level cap: the build-up list's row and the sheet
// beside it read the same best level, also once her experience has gone past what the cap lets her hold.
// FOLGRIN_SHOTS keeps a picture of the list at the cap.

#include "app/sample/camp_record_rows.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "data/tables/level.h"
#include "platform/support/graphics_fixture.h"
#include "store/valets/build_up.h"
#include "store/valets/valets.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::uint32_t grey = 0xFF808080;

class CampBuildUpCap : public game_fixture_t {
protected:
    CampBuildUpCap() { install_sample_game(); }

    /// The nook with the wisp in the party and `money` to spend, and its build-up list with the cursor on her row.
    void open_buildup_list(std::int32_t money) {
        start();
        game->frames(90);
        game->lua("BTL_AddValet(40); DAT_SetSigned(3, " + std::to_string(money) + "); _DAT_Camp(7, 'nook')");
        game->frames(40);
        ASSERT_TRUE(camp::current_camp()) << log.take();
        game->key("Return");
        game->frames(30);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    }

    /// The level that the focused build-up list's row of the wisp shows, and the colour of that row.
    [[nodiscard]] static std::pair<std::string, std::uint32_t> wisp_row() {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            const auto* row =
                payload ? dynamic_cast<const camp::buildup_menu_t::data_t*>(payload->first.get()) : nullptr;
            if (row && row->unit_id() == wisp) {
                const menu2::CMenu2Item* name = list->widget()->grid().GetItem({0, line});
                const menu2::CMenu2Item* level = list->widget()->grid().GetItem({1, line});
                return {level ? os::to_utf8(level->text()) : "(no cell)", name ? name->color() : 0};
            }
        }
        return {"(none)", 0};
    }

    /// The figure that the sheet in the help balloon writes after the label, "(none)" without the label.
    [[nodiscard]] static std::string sheet_figure(std::string_view label) {
        const std::vector<std::string> lines = camp_balloon_lines();
        const auto found = std::ranges::find(lines, "[3f7f3f]" + std::string(label));
        return found == lines.end() || found + 1 == lines.end() ? "(none)" : *(found + 1);
    }

    /// Leaves the list and comes back to it, so that its rows and the sheet are written afresh.
    void reopen_list() {
        game->key("Escape");
        game->frames(30);
        game->key("Return");
        game->frames(30);
    }
};

// With money enough, the picker's first row buys every level up to the cap of 99. The row and the sheet then read
// 99, the row turns grey, and the picker has nothing more to sell. Experience past the cap's own level, which a
// script may give, leaves both at 99: the best level alone would read 100, as the player's cap allows, but no
// companion holds a level above its own cap.
TEST_F(CampBuildUpCap, TheRowAndTheSheetReadTheCapOnceItIsBought) {
    ASSERT_NO_FATAL_FAILURE(open_buildup_list(9'000'000));
    const std::int32_t cap = data::level_cap();
    ASSERT_EQ(cap, 99);
    game->key("Return");
    game->frames(30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::buildup_menu_t>(camp::focused_node())) << log.take();
    game->key("Return");
    game->frames(30);
    ASSERT_EQ(data::valet_best_level_by_id(wisp), cap) << "the bought levels are levels of the table";
    ASSERT_EQ(data::valet_level(wisp), 1) << "and she keeps the level she holds";

    reopen_list();
    save_shot(*game, "camp_buildup_at_the_cap");
    EXPECT_EQ(wisp_row(), (std::pair<std::string, std::uint32_t>{"99", grey}));
    EXPECT_EQ(sheet_figure("Best Lv"), "99") << testing::PrintToString(camp_balloon_lines());
    EXPECT_LT(data::valet_buildup_costs(wisp, false).size(), 2U) << "nothing more is on offer";

    game->key("Escape");
    game->frames(30);
    game->lua("BTL_SetValetLevel(40, 99); BTL_AddValetExp(40, 20000)");
    ASSERT_GT(data::best_exp(wisp), info::exp_for_level(100));
    game->key("Return");
    game->frames(30);
    EXPECT_EQ(wisp_row(), (std::pair<std::string, std::uint32_t>{"99", grey}));
    EXPECT_EQ(sheet_figure("Lv"), "99");
    EXPECT_EQ(sheet_figure("Best Lv"), "99") << testing::PrintToString(camp_balloon_lines());
}

// The sheet beside the list shows the wisp's figures at her best level. Bought up to the cap, she has them at 99;
// experience past the cap's own level, which she may go on gathering, gives her no figures of a level above it.
TEST_F(CampBuildUpCap, ExperiencePastTheCapLeavesTheSheetsFiguresAtTheCap) {
    ASSERT_NO_FATAL_FAILURE(open_buildup_list(9'000'000));
    game->key("Return");
    game->frames(30);
    game->key("Return");
    game->frames(30);
    ASSERT_EQ(data::valet_best_level_by_id(wisp), data::level_cap());
    const auto figures = [] {
        std::vector<std::string> shown;
        for (const char* label : {"HP", "Wick", "Glow", "Heat"}) {
            shown.push_back(sheet_figure(label));
        }
        return shown;
    };
    reopen_list();
    const std::vector<std::string> at_the_cap = figures();
    ASSERT_THAT(at_the_cap, testing::Not(testing::Contains("(none)"))) << testing::PrintToString(camp_balloon_lines());

    game->key("Escape");
    game->frames(30);
    // She gathers experience at the cap and is back at level 1, as at the start of a new venture.
    game->lua("BTL_SetValetLevel(40, 99); BTL_AddValetExp(40, 20000); BTL_SetValetLevel(40, 1)");
    ASSERT_GT(data::best_exp(wisp), info::exp_for_level(100));
    ASSERT_EQ(data::valet_level(wisp), 1);
    game->key("Return");
    game->frames(30);
    save_shot(*game, "camp_buildup_past_the_cap");
    EXPECT_EQ(figures(), at_the_cap) << testing::PrintToString(camp_balloon_lines());
    EXPECT_EQ(sheet_figure("Best Lv"), "99");
    EXPECT_EQ(data::valet_level(wisp), 1) << "the sheet gives the wisp back the level she holds";
}

} // namespace
} // namespace test
