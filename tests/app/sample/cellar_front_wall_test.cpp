// The wall in front of a room's bottom row on the cellars' first floor: when Mira stands on that row, the wall between
// her and the camera fades, so that she is seen whole through it, and it comes back once she steps up off the row.
// FOLGRIN_SHOTS keeps her on the row and a row above it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "device/model/model.h"
#include "field/directives/material_extend.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// How far a faded wall lets the view through: the least opacity of a fading material.
constexpr float faded = 0.4f;

class CellarFrontWall : public cellars_fixture_t {
protected:
    CellarFrontWall() : cellars_fixture_t("cellar_front_wall") {}

    /// A free room cell with a wall below it and a free room cell above it, so that Mira can stand on the room's bottom
    /// row and a row above it.
    static std::optional<math::point_t> bottom_row_cell() {
        const auto& floor = *scene().floor();
        for (std::int32_t y = 1; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < floor.width(); ++x) {
                if (floor.cell(math::point_t{x, y}).is_room() && floor.cell(math::point_t{x, y + 1}).is_wall() &&
                    floor.cell(math::point_t{x, y - 1}).is_room() && bare_cell({x, y}) && bare_cell({x, y - 1})) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }

    /// The least opacity of the fading materials: the walls'.
    static float faintest_wall() {
        float faintest = 1;
        for (const std::shared_ptr<CModel>& model : CModel::List()) {
            if (!model->is_loaded()) {
                continue;
            }
            model->Visit([&](D3DFrame&, D3DMesh*, ModelMaterial* record) {
                // Only a fading material is updated from frame to frame.
                if (record != nullptr && record->update_hook && record->extension) {
                    faintest = std::min(faintest, field_extension(*record).trans_fade);
                }
                return model_visit_t::descend;
            });
        }
        return faintest;
    }
};

TEST_F(CellarFrontWall, TheWallInFrontOfMiraOnABottomRowFadesAndComesBackWhenSheStepsUp) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    game->frames(60);
    EXPECT_EQ(faintest_wall(), 1.0f) << "no wall stands between Mira and the camera in the middle of her room";

    const std::optional<math::point_t> cell = bottom_row_cell();
    ASSERT_TRUE(cell) << "the first floor has a room with a free bottom row";
    carry_mira_to(*game, *cell, 4);
    game->frames(60);
    shot("on_the_bottom_row");
    EXPECT_FLOAT_EQ(faintest_wall(), faded) << "the wall in front of her has faded";

    carry_mira_to(*game, {cell->x, cell->y - 1}, 4);
    game->frames(60);
    shot("a_row_up");
    EXPECT_EQ(faintest_wall(), 1.0f) << "and come back";
}

} // namespace
} // namespace test
