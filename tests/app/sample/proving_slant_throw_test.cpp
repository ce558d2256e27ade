// A throw that aims along the diagonals, from a heroine two cells wide: a game folder whose Mira is two cells across
// (the proving ground with her row changed, laid loose over it). A rat three cells wide stands straight beside her,
// as far above her row as below it, so that the flask's two nearest diagonal cells of it lie one on each side at the
// same steps. Her centre lies half a cell off her own cell, towards her body, and the flask flies to the corner on that
// side.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "content/sources/json.h"
#include "content/sources/records.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
/// Thrown, it aims along the diagonals too (its skill's byte 0x50 bit 0).
constexpr std::int32_t slant_flask = 0x05000E30;
/// A rat three cells wide.
constexpr std::int32_t wide_rat = 831;
/// The world's size of a cell.
constexpr float cell_size = 5;

/// The proving ground's races with Mira two cells wide, laid loose over the game folder.
void mira_two_cells_wide() {
    std::ifstream file(std::filesystem::path(PROVING_SOURCE_FOLDER) / "data" / "btUnit.table.json");
    std::stringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    const std::string row = R"({"id": 10, "race_kind": 10, "kind": 1, "appearance": 1, "size": 1,)";
    const std::size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos) << "the proving ground's row of Mira";
    text.replace(at, row.size(), R"({"id": 10, "race_kind": 10, "kind": 1, "appearance": 1, "size": 2,)");
    const os::bytes_t table = content::build_table(content::json_t::parse(text));
    std::filesystem::create_directories(game_folder() / "data");
    std::ofstream(game_folder() / "data" / "btUnit.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
}

class ProvingSlantThrow : public cellars_fixture_t {
protected:
    ProvingSlantThrow() : cellars_fixture_t("slant_throw", ground_t::proving) {}

    /// Whether the cell is open ground, or under Mira.
    static bool open(math::point_t cell) {
        const auto& rect = mira()->rect;
        const bool under_mira =
            cell.x >= rect.left && cell.x < rect.right && cell.y >= rect.top && cell.y < rect.bottom;
        return under_mira || bare_cell(cell);
    }

    /// A cell for Mira's top-left, both coordinates even, with three open cells west of her two rows and one row
    /// more above and below: her centre then rounds to her top-left cell.
    static std::optional<math::point_t> room_for_the_throw() {
        const auto& floor = *scene().floor();
        for (std::int32_t y = 2; y + 2 < floor.height(); y += 2) {
            for (std::int32_t x = 4; x + 2 < floor.width(); x += 2) {
                bool fits = true;
                for (std::int32_t cy = y - 1; fits && cy <= y + 1; ++cy) {
                    for (std::int32_t cx = x - 3; fits && cx <= x + 1; ++cx) {
                        fits = open({cx, cy});
                    }
                }
                fits = fits && open({x, y + 1}) && open({x + 1, y + 1});
                if (fits) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(ProvingSlantThrow, AFlaskThrownDiagonallyFliesToTheCornerOnTheSideOfTheThrowersBody) {
    ASSERT_NO_FATAL_FAILURE(mira_two_cells_wide());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(slant_flask) +
                                                         ", 1, 0, 0)\n    assert(DAT_AddItem())"));
    ASSERT_EQ(mira()->size, 2);
    clear_enemies();
    clear_companions();
    const std::optional<math::point_t> at = room_for_the_throw();
    ASSERT_TRUE(at) << "no room for Mira and the rat";
    // Facing west, at the rat.
    carry_mira_to(*game, *at, 6);
    const auto rat = add_unit_at(wide_rat, {at->x - 3, at->y - 1});
    ASSERT_TRUE(rat);
    ASSERT_EQ(rat->size, 3);
    game->frames(10);

    Interface::implement_t& stage_actors = stage().stage();
    const std::shared_ptr<Interface::actor_t> mira_actor = stage_actors.find_actor(mira()->id());
    const std::shared_ptr<Interface::actor_t> rat_actor = stage_actors.find_actor(rat->id());
    ASSERT_TRUE(mira_actor && rat_actor && mira_actor->position() && rat_actor->position());
    std::set<gameid::UNIT_ID> before;
    for (const auto& [id, actor] : stage_actors.actors()) {
        before.insert(id);
    }

    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(slant_flask));
    // Where the flask was last seen before it went.
    std::optional<math::vec3_t> last;
    for (int frame = 0; frame < 300 && !(last && turn_ready()); ++frame) {
        game->frames();
        for (const auto& [id, actor] : stage_actors.actors()) {
            if (!before.contains(id) && actor->position() != nullptr) {
                last = *actor->position();
            }
        }
    }
    wait_for_turn();
    ASSERT_TRUE(last) << "the flask flew\n" << log_text();
    EXPECT_LT(rat->hp(), rat->max_hp()) << "the flask struck the rat\n" << log_text();

    // The rat's middle row is Mira's top row; her body reaches one row below it, and so does the corner aimed at. The
    // first corner in row order is the one above.
    const auto off = [&last](math::point_t cell) {
        const math::vec3_t middle = grid_cell_world(cell);
        return std::hypot(last->x - middle.x, last->z - middle.z);
    };
    EXPECT_LT(off({at->x - 1, at->y + 1}), cell_size / 4) << "the corner on the side of Mira's body";
    EXPECT_GT(off({at->x - 1, at->y - 1}), cell_size) << "not the first corner in row order";
    shot("slant_throw");
}

} // namespace
} // namespace test
