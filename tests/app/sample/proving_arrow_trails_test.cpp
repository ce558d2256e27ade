// Mira's arrow shots on the proving ground's first floor, each flying for 0.6 s to the rat ahead: the strongest one
// leaves rings of light along its trail, one at each point of its path, where the middle one leaves its streaks
// alone. FOLGRIN_SHOTS keeps a picture of the strongest in flight.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "data/tables/skill.h"
#include "effect/classes/arrow.h"
#include "effect/effect.h"
#include "effect/model.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

struct shot_t {
    std::string_view name;
    /// Mira's use, whose motion plays a row of an arrow shot with a flight of 0.6 s.
    gameid::SKILL_ID skill;
    bool rings;
};

constexpr shot_t shots[] = {
    {"third_level", 0x10000C43, true},
    {"second_level", 0x10000C44, false},
};

template <class Effect>
std::size_t in_table() {
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        count += dynamic_cast<const Effect*>(CEffect::TableEntry(slot)) != nullptr ? 1 : 0;
    }
    return count;
}

class ProvingArrowTrails : public cellars_fixture_t, public testing::WithParamInterface<shot_t> {
protected:
    ProvingArrowTrails() : cellars_fixture_t("arrow_trails", ground_t::proving) {}
};

TEST_P(ProvingArrowTrails, OnlyTheStrongestShotRingsItsTrail) {
    // Its path gets a point every 0.03 s; all but the last of the 0.6 s of flight take a ring.
    constexpr std::size_t fewest_rings = 10;
    const shot_t& shot_row = GetParam();
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(rat_ahead(1));
    game->frames(30);
    // Every mesh made while the shot plays, each counted once.
    std::vector<CEffect::handle_t> meshes;
    std::size_t made = 0;
    const auto count_new_meshes = [&](bool counted) {
        std::erase_if(meshes, [](const CEffect::handle_t& mesh) { return !mesh; });
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            CEffect* effect = CEffect::TableEntry(slot);
            if (dynamic_cast<CEffectModel*>(effect) == nullptr ||
                std::ranges::any_of(meshes, [&](const CEffect::handle_t& mesh) { return mesh.get() == effect; })) {
                continue;
            }
            meshes.push_back(effect->Handle());
            made += counted ? 1 : 0;
        }
    };
    count_new_meshes(false);

    const info::skillinf_t* record = info::skillinf_lookup(shot_row.skill);
    ASSERT_TRUE(record != nullptr && record->id == shot_row.skill);
    scene().push_handover({.skill = record, .key = 0});
    bool flew = false;
    for (int frame = 0; frame < 180; ++frame) {
        game->frames();
        const bool flying = in_table<efEffect::CArrow>() != 0;
        flew = flew || flying;
        count_new_meshes(true);
        if (flying && frame % 20 == 0 && shot_row.rings) {
            shot(std::string(shot_row.name));
        }
    }
    ASSERT_TRUE(flew) << "the arrow flew\n" << log_text();
    if (shot_row.rings) {
        EXPECT_GE(made, fewest_rings);
    } else {
        EXPECT_EQ(made, 0u);
    }
    wait_for_turn();
}

INSTANTIATE_TEST_SUITE_P(Shots, ProvingArrowTrails, testing::ValuesIn(shots),
                         [](const testing::TestParamInfo<shot_t>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
