// Mira's railgun blows on the proving ground's first floor. The beam of a row that gives it one second pulses a ring
// and a band round itself every 0.05 s until nine tenths of its time have gone; the beam of a row that gives it no
// time, such as the proving ground's plain row of the number, ends at once and pulses nothing. FOLGRIN_SHOTS keeps a
// picture of the pulsing beam.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "data/tables/skill.h"
#include "effect/classes/railgun.h"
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

/// Mira's railgun blows: the first plays a row with a beam of one second, the second the plain row with none.
constexpr gameid::SKILL_ID timed_railgun = 0x10000C45, untimed_railgun = 0x10000C46;

class ProvingRailgun : public cellars_fixture_t {
protected:
    ProvingRailgun() : cellars_fixture_t("railgun", ground_t::proving) {}

    /// The meshes that Mira's use of the skill makes, each counted once, and whether a beam was there.
    std::pair<std::size_t, bool> meshes_of(gameid::SKILL_ID skill, std::string_view shot_name) {
        std::vector<CEffect::handle_t> meshes;
        std::size_t made = 0;
        bool beam = false;
        const auto look = [&](bool counted) {
            std::erase_if(meshes, [](const CEffect::handle_t& mesh) { return !mesh; });
            for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
                CEffect* effect = CEffect::TableEntry(slot);
                beam = beam || dynamic_cast<efEffect::CRailgun*>(effect) != nullptr;
                if (dynamic_cast<CEffectModel*>(effect) == nullptr ||
                    std::ranges::any_of(meshes, [&](const CEffect::handle_t& mesh) { return mesh.get() == effect; })) {
                    continue;
                }
                meshes.push_back(effect->Handle());
                made += counted ? 1 : 0;
            }
        };
        look(false);
        beam = false;
        const info::skillinf_t* record = info::skillinf_lookup(skill);
        if (record == nullptr || record->id != skill) {
            ADD_FAILURE() << std::hex << skill;
            return {};
        }
        scene().push_handover({.skill = record, .key = 0});
        for (int frame = 0; frame < 180; ++frame) {
            game->frames();
            look(true);
            if (frame == 60) {
                shot(shot_name);
            }
        }
        wait_for_turn();
        return {made, beam};
    }
};

TEST_F(ProvingRailgun, ATimedBeamPulsesUntilNineTenthsOfItsTime) {
    // 0.9 s of pulses at one each 0.05 s.
    constexpr std::size_t pulses = 18;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(rat_ahead(1));
    game->frames(30);

    const std::size_t untimed = meshes_of(untimed_railgun, "untimed").first;
    const auto [timed, timed_beam] = meshes_of(timed_railgun, "timed");
    EXPECT_TRUE(timed_beam);
    EXPECT_NEAR(static_cast<double>(timed) - static_cast<double>(untimed), pulses, 1) << untimed << " " << timed;
}

} // namespace
} // namespace test
