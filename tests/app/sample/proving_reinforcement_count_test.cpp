#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingReinforcementCount : public cellars_fixture_t {
protected:
    ProvingReinforcementCount() : cellars_fixture_t("proving_reinforcement_count", ground_t::proving) {}

    /// Sends its reinforcements every turn, from none to two at a time.
    static constexpr std::int32_t crowded_floor = 9144;

    [[nodiscard]] static std::set<gameid::UNIT_ID> enemy_ids() {
        std::set<gameid::UNIT_ID> ids;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit != nullptr && (unit->type >> 8 & 0xffu) != 0) {
                ids.insert(id);
            }
        }
        return ids;
    }
};

// A floor whose reinforcements come from none to two at a time draws their number anew each turn: on a floor cleared
// before every turn, some turns bring none, some one and some two.
TEST_F(ProvingReinforcementCount, EachTurnDrawsHowManyReinforcementsCome) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(crowded_floor));
    std::set<std::size_t> counts;
    for (int turn = 0; turn < 20 && counts.size() < 3; ++turn) {
        for (const gameid::UNIT_ID id : enemy_ids()) {
            scene().remove_unit(id);
        }
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
        const std::size_t came = enemy_ids().size();
        ASSERT_LE(came, 2U);
        counts.insert(came);
        if (came == 2) {
            shot("two_came");
        }
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{0, 1, 2}));
}

} // namespace
} // namespace test
