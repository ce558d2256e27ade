// Mira's ground blows on the proving ground's first floor, rings of hits round a blow into the ground: only a heavy
// blow into the ground, on a row six times the plain size, throws up red streaks round its centre for its first
// quarter of a second; the plain row's blow throws none. FOLGRIN_SHOTS keeps a picture of the heavy one.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "data/tables/skill.h"
#include "effect/billboard.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

struct blow_t {
    std::string_view name;
    gameid::SKILL_ID skill;
    bool heavy;
};

constexpr blow_t blows[] = {
    {"heavy", 0x10000C47, true},
    {"plain", 0x10000C48, false},
};

/// The streaks that a heavy blow throws up: ground quads turned along their flight, in its red.
std::size_t red_streaks() {
    constexpr std::int32_t streak_group = 2;
    constexpr std::uint32_t streak_red = 0xC84146;
    const CVertexMgr* batcher = CVertexMgr::Find(streak_group);
    if (batcher == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::ranges::count_if(batcher->Billboards(), [](const CBillboard* billboard) {
        const auto* streak = dynamic_cast<const CPrimitive*>(billboard);
        return streak != nullptr && streak->faceAxis && (streak->initial.color & 0x00FFFFFFu) == streak_red;
    }));
}

class ProvingDownHits : public cellars_fixture_t, public testing::WithParamInterface<blow_t> {
protected:
    ProvingDownHits() : cellars_fixture_t("down_hits", ground_t::proving) {}
};

TEST_P(ProvingDownHits, OnlyAHeavyBlowIntoTheGroundThrowsUpStreaks) {
    // One each 0.01 s for a quarter of a second, each living at least 0.4 s: most are up at once.
    constexpr std::size_t most_streaks = 20;
    const blow_t& blow = GetParam();
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(rat_ahead(1));
    game->frames(30);
    ASSERT_EQ(red_streaks(), 0u);

    const info::skillinf_t* record = info::skillinf_lookup(blow.skill);
    ASSERT_TRUE(record != nullptr && record->id == blow.skill);
    scene().push_handover({.skill = record, .key = 0});
    std::size_t most = 0;
    for (int frame = 0; frame < 150; ++frame) {
        game->frames();
        const std::size_t now = red_streaks();
        if (now > most) {
            most = now;
            if (blow.heavy) {
                shot(std::string(blow.name));
            }
        }
    }
    if (blow.heavy) {
        EXPECT_GE(most, most_streaks);
    } else {
        EXPECT_EQ(most, 0u);
    }
    wait_for_turn();
}

INSTANTIATE_TEST_SUITE_P(Blows, ProvingDownHits, testing::ValuesIn(blows),
                         [](const testing::TestParamInfo<blow_t>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
