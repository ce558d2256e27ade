// The HUD's pop-ups on the proving ground's first floor: a bun that Mira steps onto goes into the party's bag, and its
// picture pops up over the cell. FOLGRIN_SHOTS keeps a picture of it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/node/advancer.h"
#include "interface/hud/popups.h"
#include "ui/widget/image_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

class ProvingHudPopups : public cellars_fixture_t {
protected:
    ProvingHudPopups() : cellars_fixture_t("hud_popups", ground_t::proving) {}

    /// The item made by the script lies on the floor cell (script cells are two less than the floor's).
    void lay(std::int32_t id, math::point_t cell) {
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", 1, 0, 0); _BTL_AddSelectItem(" +
                  std::to_string(cell.x - 2) + ", " + std::to_string(cell.y - 2) + ")");
        game->frames(5);
    }

    /// The pop-ups over cells now on the stage.
    [[nodiscard]] static std::vector<const Interface::POP_ANY::pop_any_t*> popups() {
        std::vector<const Interface::POP_ANY::pop_any_t*> up;
        scene().advancers().for_each([&up](advancer::node_t& node) {
            if (const auto* pop = dynamic_cast<const Interface::POP_ANY::pop_any_t*>(&node)) {
                up.push_back(pop);
            }
        });
        return up;
    }
};

/// The bun's picture in the HUD's image table: its record's image number with the item bit.
constexpr std::int32_t bun_picture = 0x21000060 | 0x200000;

// Buns lie round Mira; the first she steps onto goes into the bag with its line in the log, and its picture pops up
// over her cell in the quick motion: at full opacity and at 0.66 of its size from the first frame, gone after 0.7 s.
TEST_F(ProvingHudPopups, ABunPickedUpPopsItsPictureUpOverTheCell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t at = mira()->position();
    for (const math::point_t step : {math::point_t{0, 1}, {-1, 1}, {1, 1}}) {
        clear_cell({at.x + step.x, at.y + step.y});
        lay(bread, {at.x + step.x, at.y + step.y});
    }
    ASSERT_TRUE(popups().empty());
    const math::point_t from = mira()->position();
    game->hold("Down");
    for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
        game->frames();
    }
    game->release("Down");
    int first_frame = -1;
    int last_frame = -1;
    for (int frame = 0; frame < 240; ++frame) {
        game->frames();
        const auto up = popups();
        if (up.empty()) {
            continue;
        }
        ASSERT_EQ(up.size(), 1u);
        const auto* picture = dynamic_cast<const Interface::POP_ANY::image_shape_t*>(up.front()->shape());
        ASSERT_TRUE(picture) << "an item pops up as its picture";
        if (first_frame < 0) {
            first_frame = frame;
            EXPECT_EQ(picture->box().image_id(), bun_picture);
            EXPECT_EQ(picture->box().alpha(), 1.0) << "no fade-in";
            EXPECT_FLOAT_EQ(picture->box().scale().x, 0.66f);
            game->frames(6);
            shot("bun_popped");
            frame += 6;
        }
        last_frame = frame;
    }
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::HasSubstr("picked up [ffff40]{00}Chestnut Bun[]."));
    ASSERT_GE(first_frame, 0) << "the bun popped up";
    // 0.7 s is 42 frames of a sixtieth.
    EXPECT_NEAR(last_frame - first_frame, 42, 2);
}

} // namespace
} // namespace test
