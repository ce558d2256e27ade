// A plain lying object on the proving ground: the broken lamp stand, a floor object that is neither an item nor a
// trap, which a script lays on a cell and which is still there when the floor is taken up again from its save.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t lamp_stand = 600;

class ProvingPlainObjects : public cellars_fixture_t {
protected:
    ProvingPlainObjects() : cellars_fixture_t("proving_plain_objects", ground_t::proving) {}

    /// The cells of the floor's lamp stands, and whether each is a plain lying object.
    [[nodiscard]] static std::vector<math::point_t> stands(bool& all_plain) {
        std::vector<math::point_t> cells;
        all_plain = true;
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == lamp_stand) {
                cells.push_back(entry.object->position());
                all_plain = all_plain && dynamic_cast<battle::unit::ltrap_t*>(entry.object.get()) == nullptr &&
                            dynamic_cast<battle::unit::litem_t*>(entry.object.get()) == nullptr;
            }
        }
        return cells;
    }
};

TEST_F(ProvingPlainObjects, AScriptsLyingObjectStaysOnItsCellThroughTheFloorsSave) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell = south_of_mira();
    clear_cell(cell);
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(lamp_stand) + ", " + std::to_string(cell.x - 2) + ", " +
              std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    bool plain = false;
    EXPECT_EQ(stands(plain), std::vector<math::point_t>{cell});
    EXPECT_TRUE(plain);
    shot("lamp_stand");

    // A turn of Mira's writes the floor's save, which a player who comes back takes up.
    mira()->dir = 0;
    command("Return");
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    EXPECT_EQ(stands(plain), std::vector<math::point_t>{cell});
    EXPECT_TRUE(plain);
}

} // namespace
} // namespace test
