// The battle dump's markers of who a unit is beyond its race: a foe changed into something else is a mutant, and a
// companion that stands on the floor but is no longer the party's is ungained.

#include "app/sample/cellars_fixture.h"
#include "app/sample/typed_words.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t cellar_floor = 1001;
constexpr std::int32_t wisp = 40;
/// The script's mark of a special foe: one changed into something else.
constexpr std::int32_t special_enemy = 2;

class ProvingDumpMarkers : public cellars_fixture_t {
protected:
    ProvingDumpMarkers() : cellars_fixture_t("dump_markers", ground_t::proving) {}

    /// The dump, typed with the Application key held; the log written meanwhile.
    std::string dump() { return type_with_key(*game, log, "log"); }

    /// The dump's line of the unit standing on the cell.
    static std::string line_at(const std::string& dump, math::point_t cell) {
        const std::string pos = " Pos:(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
        const std::size_t at = dump.find(pos);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t begin = dump.rfind('\n', at) + 1;
        return dump.substr(begin, dump.find('\n', at) - begin);
    }
};

// A special foe, whose level takes in its bonus, ends its line with " mutant(i)", without the "(f)" of a changed player
// or companion; a common foe's line says nothing of it. The wisp is "active" while it is the party's, and "ungained"
// once the party has let it go though it still stands on the floor.
TEST_F(ProvingDumpMarkers, ChangedFoesAreMutantsAndCompanionsLeftOutOfThePartyAreUngained) {
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(cellar_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)", typed_words_on));
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    clear_enemies();
    const auto first = free_cell_beside(mira()->position());
    ASSERT_TRUE(first);
    const auto changed = add_unit_at(rat, *first, special_enemy);
    ASSERT_TRUE(changed);
    ASSERT_NE(changed->type & battle::unit::type_bit::enemy_transformed, 0u);
    const auto second = free_cell_beside(mira()->position());
    ASSERT_TRUE(second);
    const auto common = add_unit_at(rat, *second);
    ASSERT_TRUE(common);

    const std::string before = dump();
    const std::string changed_line = line_at(before, changed->position());
    ASSERT_NE(changed->type & battle::unit::type_bit::stat_flag, 0u);
    EXPECT_THAT(changed_line, EndsWith(" mutant(i)")) << before;
    EXPECT_THAT(line_at(before, common->position()), Not(HasSubstr(" mutant"))) << before;
    EXPECT_THAT(line_at(before, companion->position()), EndsWith(" active")) << before;

    game->lua("assert(BTL_EraseValet(40))");
    ASSERT_TRUE(find_race(wisp)) << "the wisp stays on the floor";
    const std::string after = dump();
    EXPECT_THAT(line_at(after, companion->position()), EndsWith(" ungained")) << after;
}

} // namespace
} // namespace test
