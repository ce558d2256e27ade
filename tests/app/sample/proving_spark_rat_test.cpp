// A spark rat's passive gathers a charge at it before each of its blows: the same plain blow plays more effects when
// the spark rat strikes than when a cellar rat does. A flare rat's passive raises a column of flames at it instead,
// which are particles only and leave the effect table as it was.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A plain blow, with no presentation of its own.
constexpr std::int32_t plain_blow = 0x10000001;
constexpr std::int32_t spark_rat = 611;
constexpr std::int32_t flare_rat = 660;

/// What a blow started: effects in the table, and the flames of a flare column (particles anchored at their foot).
struct started_t {
    std::size_t effects = 0;
    std::size_t flames = 0;
};

/// The flames among the particles now alive that are not in the set, which takes them in.
std::size_t new_flames(std::set<const CBillboard*>& seen) {
    std::size_t added = 0;
    for (std::int32_t group = 0; group < CVertexMgr::batcher_groups; ++group) {
        const CVertexMgr* batcher = CVertexMgr::Find(group);
        if (batcher == nullptr) {
            continue;
        }
        for (const CBillboard* billboard : batcher->Billboards()) {
            if (billboard != nullptr && billboard->initial.pivot.x == 0 && billboard->initial.pivot.y == -1 &&
                seen.insert(billboard).second) {
                ++added;
            }
        }
    }
    return added;
}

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

    /// What starts while a rat of the race beside Mira strikes her.
    started_t effects_of_blow(std::int32_t race, const char* shot_name) {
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
        std::set<const CBillboard*> flames_seen;
        static_cast<void>(new_flames(flames_seen));
        EXPECT_TRUE(resolve_use(*striker, plain_blow));
        started_t started;
        for (int frame = 0; frame < 120; ++frame) {
            game->frames();
            started.effects += note();
            started.flames += new_flames(flames_seen);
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
    const std::size_t plain = effects_of_blow(rat, "plain_rat_strikes").effects;
    const std::size_t sparked = effects_of_blow(spark_rat, "spark_rat_strikes").effects;
    EXPECT_GT(sparked, plain) << "a charge gathers at the spark rat";
}

TEST_F(ProvingSparkRat, FlamesRiseRoundTheFlareRatBeforeItsBlow) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    const started_t plain = effects_of_blow(rat, "plain_rat_bites");
    const started_t flared = effects_of_blow(flare_rat, "flare_rat_bites");
    EXPECT_EQ(plain.flames, 0U);
    EXPECT_EQ(flared.flames, 20U) << "one column of twenty flames";
}

} // namespace
} // namespace test
