// A spark rat's passive gathers a charge at it before each of its blows: the same plain blow plays more effects when
// the spark rat strikes than when a cellar rat does.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A plain blow, with no presentation of its own.
constexpr std::int32_t plain_blow = 0x10000001;
constexpr std::int32_t spark_rat = 611;

class ProvingSparkRat : public cellars_fixture_t {
protected:
    ProvingSparkRat() : cellars_fixture_t("proving_spark_rat", ground_t::proving) {}

    [[nodiscard]] static std::vector<CEffect*> effects_alive() {
        std::vector<CEffect*> alive;
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            if (CEffect* effect = CEffect::TableEntry(slot)) {
                alive.push_back(effect);
            }
        }
        return alive;
    }

    /// How many effects start while a rat of the race beside Mira strikes her.
    std::size_t effects_of_blow(std::int32_t race, const char* shot_name) {
        clear_enemies();
        game->frames(60);
        // Handles, so that an effect that takes the place of one gone is told apart from it.
        std::vector<CEffect::handle_t> seen;
        const auto note = [&seen] {
            std::size_t added = 0;
            for (CEffect* effect : effects_alive()) {
                if (std::ranges::none_of(seen, [effect](const CEffect::handle_t& h) { return h.get() == effect; })) {
                    seen.push_back(effect->Handle());
                    ++added;
                }
            }
            return added;
        };
        const auto beside = free_cell_beside(mira()->position());
        EXPECT_TRUE(beside);
        const auto striker = add_unit_at(race, *beside);
        EXPECT_TRUE(striker);
        striker->dir = (facing_toward(*beside) + 4) % 8;
        game->frames(120);
        static_cast<void>(note());
        EXPECT_TRUE(resolve_use(*striker, plain_blow));
        std::size_t started = 0;
        for (int frame = 0; frame < 120; ++frame) {
            game->frames();
            started += note();
            if (frame == 30) {
                shot(shot_name);
            }
        }
        mira()->set_hp(mira()->max_hp(), false);
        return started;
    }
};

TEST_F(ProvingSparkRat, AChargeGathersBeforeTheSparkRatsBlow) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const std::size_t plain = effects_of_blow(rat, "plain_rat_strikes");
    const std::size_t sparked = effects_of_blow(spark_rat, "spark_rat_strikes");
    EXPECT_GT(sparked, plain) << "a charge gathers at the spark rat";
}

} // namespace
} // namespace test
