// A user whose condition lets it show itself to all around: on the proving ground, Mira under the herald's mark, a
// condition with a display of its own that her blow does not restrict, shows her marks as the rat she strikes reacts,
// before the blow's end; without the mark her blow shows none then.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::CONDITION_ID herald_mark = 0x24000F50;
constexpr gameid::SKILL_ID plain_blow = 0x10000001;

class ProvingHeraldMark : public cellars_fixture_t {
protected:
    ProvingHeraldMark() : cellars_fixture_t("herald_mark", ground_t::proving) {}

    /// Whether Mira's blow at the rat below her shows her marks as the targets react.
    bool blow_shows_marks_early() {
        const auto rat_below = rat_ahead(1);
        EXPECT_TRUE(rat_below);
        if (!rat_below) {
            return false;
        }
        const auto action = resolve_use(*mira(), plain_blow, false);
        EXPECT_TRUE(action);
        if (!action) {
            return false;
        }
        const gameid::UNIT_ID her = mira()->id();
        return std::any_of(action->suborders.begin(), action->suborders.end(), [her](const auto& suborder) {
            const auto* shown = dynamic_cast<const battle::act::actor_condition_so*>(suborder.get());
            return shown != nullptr && shown->id == her && !shown->late;
        });
    }
};

TEST_F(ProvingHeraldMark, TheMarksShowAsTheTargetsReact) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    EXPECT_FALSE(blow_shows_marks_early()) << "without the mark";
    game->frames(120);

    clear_enemies();
    const info::conditioninf_t* row = info::find_conditioninf(herald_mark);
    ASSERT_TRUE(row);
    ASSERT_TRUE(battle::unit::apply_condition_rows(*mira(), *row, 5).changed);
    EXPECT_TRUE(blow_shows_marks_early()) << "under the mark";
    game->frames(120);
    shot("herald_mark");
}

} // namespace
} // namespace test
