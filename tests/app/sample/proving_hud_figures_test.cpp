// The figures that screens draw of a unit beside the stage, on the proving ground: the nook's figure of a companion
// whose race has a sprite record of its own, which stands at the foot of the screen beside its sheet and bobs.
// FOLGRIN_SHOTS keeps a picture of it.

#include "app/sample/item_list_cursor.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/youriki_list.h"
#include "camp/scene/system.h"
#include "device/sprite/sprite.h"
#include "interface/actor/shapes.h"
#include "platform/support/graphics_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A lamp wisp whose race has a sprite record of its own: its figure is five times the record's size, offset by
/// (-20, -10) of that size, and bobs.
constexpr std::int32_t bob_wisp = 251;
constexpr std::int32_t cinder = 42;

/// The figures that the camp draws now.
std::vector<const Interface::sprite_shape_t*> camp_figures(camp::system_t& camp) {
    std::vector<const Interface::sprite_shape_t*> figures;
    camp.drawers().for_each([&figures](draw::node_t& node) {
        if (const auto* figure = dynamic_cast<const Interface::sprite_shape_t*>(&node)) {
            figures.push_back(figure);
        }
    });
    return figures;
}

class ProvingHudCampFigures : public game_fixture_t {
protected:
    ProvingHudCampFigures() { install_proving_game(); }

    void shot(const std::string& name) const { save_shot(game->screen(), "hud_figures_" + name); }

    void press(std::string_view key, int frames = 30) {
        game->key(key);
        game->frames(frames);
    }

    void point_at_companion(std::int32_t unit) {
        ASSERT_TRUE(point_at_row<camp::youriki_menu_t::data_t>([unit](const camp::youriki_menu_t::data_t& row) {
            return row.unit_id() == unit;
        })) << log.take();
    }
};

// The cursor on the wisp's row of the nook's youriki list shows its sheet, and after a short rest its figure at the
// foot of the screen: at 0.4 of the record's scale of 5 (s = 2), so at (1184 - 2 × 20, 684 - 2 × 10) and drawn at
// s × 0.575, rising and falling by 5 pixels about that rest. Cinder's race has no record of its own, so her row shows
// no figure, and the wisp's goes with the cursor.
TEST_F(ProvingHudCampFigures, ACompanionsFigureStandsBesideItsSheetAndBobs) {
    start();
    game->frames(90);
    game->lua("BTL_AddValet(251); BTL_AddValet(42); _DAT_Camp(7, 'nook')");
    game->frames(40);
    const auto camp = camp::current_camp();
    ASSERT_TRUE(camp) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::youriki)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();

    ASSERT_NO_FATAL_FAILURE(point_at_companion(bob_wisp));
    game->frames(2);
    EXPECT_THAT(camp_figures(*camp), testing::IsEmpty()) << "the figure waits for the cursor to rest";
    game->frames(60);
    const auto figures = camp_figures(*camp);
    ASSERT_EQ(figures.size(), 1u) << log.take();
    const ISprite* sheet = figures.front()->sprite();
    ASSERT_NE(sheet, nullptr);
    constexpr float s = 0.4f * 5;
    EXPECT_FLOAT_EQ(sheet->scale.x, s * Interface::sprite_shape_t::record_scale);
    EXPECT_FLOAT_EQ(sheet->position.x, 1184 - s * 20);
    float low = sheet->position.y;
    float high = low;
    for (int frame = 0; frame < 200; ++frame) {
        game->frames();
        low = std::min(low, sheet->position.y);
        high = std::max(high, sheet->position.y);
        if (frame == 45) {
            shot("nook_wisp");
        }
    }
    const float rest = 684 - s * 10;
    EXPECT_NEAR(low, rest - 5, 0.2f);
    EXPECT_NEAR(high, rest + 5, 0.2f);
    EXPECT_FLOAT_EQ(sheet->position.x, 1184 - s * 20) << "it bobs straight up and down";

    ASSERT_NO_FATAL_FAILURE(point_at_companion(cinder));
    game->frames(60);
    EXPECT_THAT(camp_figures(*camp), testing::IsEmpty());
    shot("nook_cinder");
}

} // namespace
} // namespace test
