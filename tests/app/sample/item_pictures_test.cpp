// The pictures of the sample's things on the cellars' first floor: a bun that Mira steps onto pops up over her cell
// as its own picture, drawn on the screen. FOLGRIN_SHOTS keeps a picture of it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/node/advancer.h"
#include "data/tables/image.h"
#include "data/tables/unit.h"
#include "interface/hud/popups.h"
#include "platform/graphics/color.h"
#include "ui/widget/image_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ItemPictures : public cellars_fixture_t {
protected:
    ItemPictures() : cellars_fixture_t("item_pictures") { draw_frames(); }

    /// The item made by the script lies on the floor cell (script cells are two less than the floor's).
    void lay(std::int32_t id, math::point_t cell) {
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", 1, 0, 0); _BTL_AddSelectItem(" +
                  std::to_string(cell.x - 2) + ", " + std::to_string(cell.y - 2) + ")");
        game->frames(5);
    }

    /// The picture of the one pop-up over a cell, or null while none is up.
    [[nodiscard]] static const Interface::POP_ANY::image_shape_t* popped_picture() {
        const Interface::POP_ANY::image_shape_t* picture = nullptr;
        scene().advancers().for_each([&picture](advancer::node_t& node) {
            if (const auto* pop = dynamic_cast<const Interface::POP_ANY::pop_any_t*>(&node)) {
                picture = dynamic_cast<const Interface::POP_ANY::image_shape_t*>(pop->shape());
            }
        });
        return picture;
    }

    /// Pixels within the area that are near the bun's crust, #c87a38.
    [[nodiscard]] int crust_pixels(const math::rectf_t& area) const {
        const gfx::image_t screen = game->screen();
        const int left = std::max(0, static_cast<int>(std::floor(area.left)));
        const int top = std::max(0, static_cast<int>(std::floor(area.top)));
        const int right = std::min(screen.bounds().width(), static_cast<int>(std::ceil(area.right)));
        const int bottom = std::min(screen.bounds().height(), static_cast<int>(std::ceil(area.bottom)));
        int near = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const gfx::color_t pixel = screen.at(x, y);
                constexpr int tolerance = 24;
                near += std::abs(gfx::red_of(pixel) - 0xc8) < tolerance &&
                        std::abs(gfx::green_of(pixel) - 0x7a) < tolerance &&
                        std::abs(gfx::blue_of(pixel) - 0x38) < tolerance;
            }
        }
        return near;
    }
};

// Every thing of the sample that can lie on a floor has a picture in the image table under its looks with the item
// bit. The bun that Mira steps onto goes into the bag, and its picture pops up over her cell and is drawn there: the
// bun's crust shows in the picture's area while it is up, and is gone from it once the pop-up has gone.
TEST_F(ItemPictures, EveryThingHasAPictureAndABunPickedUpPopsUpAsIts) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    constexpr std::uint32_t item_bit = 0x200000;
    int items = 0;
    for (const info::unitinf_t& record : info::unit_table.records()) {
        if (!info::is_item(record.kind)) {
            continue;
        }
        ++items;
        const auto picture = static_cast<std::int32_t>(static_cast<std::uint32_t>(record.appearance_id) | item_bit);
        EXPECT_TRUE(find_imageinf(picture)) << std::hex << "item " << record.id << " has no picture " << picture;
    }
    EXPECT_GE(items, 9) << "the sample's buns, pots, oils, page, snuffer and bell";

    const math::point_t below = south_of_mira();
    clear_cell(below);
    lay(bread, below);
    ASSERT_FALSE(popped_picture());
    game->hold("Down");
    for (int frame = 0; frame < 60 && mira()->position() != below; ++frame) {
        game->frames();
    }
    game->release("Down");
    const Interface::POP_ANY::image_shape_t* picture = nullptr;
    for (int frame = 0; frame < 120 && !picture; ++frame) {
        game->frames();
        picture = popped_picture();
    }
    ASSERT_TRUE(picture) << log.take();
    EXPECT_EQ(picture->box().image_id(), 0x21200060) << "the bun's looks with the item bit";
    game->frames(6);
    shot("bun_popped_up");
    const math::rectf_t area = picture->box().rect();
    ASSERT_GT(area.width(), 10.0f) << "the picture covers some of the screen";
    ASSERT_GT(area.height(), 10.0f);
    const int while_up = crust_pixels(area);
    EXPECT_GT(while_up, static_cast<int>(area.width() * area.height() / 6)) << "the bun is drawn";
    for (int frame = 0; frame < 120 && popped_picture(); ++frame) {
        game->frames();
    }
    ASSERT_FALSE(popped_picture());
    EXPECT_LT(crust_pixels(area), while_up / 4) << "the crust came from the pop-up";
    wait_for_turn();
    EXPECT_NE(log_text().find("picked up [ffff40]{00}Chestnut Bun[]."), std::string::npos) << log_text();
}

} // namespace
} // namespace test
