// Effects that something on the stage holds and steers. On the proving ground Mira's spiral lunge winds a heal spiral
// that rides on her body as she lunges out and back. A game folder whose twinkling aura is a trap's mark (the
// proving ground with that one row changed) keeps the mark on her, sized to her body, so that it shrinks when a rat's
// dust shrinks her, and dims it with her; one whose twinkling aura is a heal spiral ends the spiral once she is out
// of sight. FOLGRIN_SHOTS keeps pictures of them.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "content/sources/json.h"
#include "content/sources/records.h"
#include "data/tables/skill.h"
#include "effect/classes/heal.h"
#include "effect/classes/traps.h"
#include "effect/effect.h"
#include "interface/actor/actor.h"
#include "interface/actor/auras.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID spiral_lunge = 0x10000E40;
constexpr gameid::SKILL_ID lantern_twinkle = 0x10000881;
constexpr gameid::CONDITION_ID twinkling = 0x24000801;
constexpr gameid::SKILL_ID shrinking_dust = 0x10000604;
constexpr gameid::CONDITION_ID shrunk = 0x24000035;
constexpr gameid::SKILL_ID fade_and_swell = 0x10000580;
constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t twinkle_aura = 4;
/// The glowing mark of a snare.
constexpr std::int32_t snare_mark = 473;

template <class Effect>
Effect* find_effect() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (auto* found = dynamic_cast<Effect*>(CEffect::TableEntry(slot))) {
            return found;
        }
    }
    return nullptr;
}

float across(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The proving ground's presentation table with the twinkling aura's row playing another effect, laid loose over the
/// game folder.
void twinkle_as(std::int32_t number) {
    std::ifstream file(std::filesystem::path(PROVING_SOURCE_FOLDER) / "data" / "btSingly.table.json");
    std::stringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    const std::string row = R"({"id": 38, "effect_number": 711,)";
    const std::size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos) << "the proving ground's twinkling row";
    text.replace(at, row.size(), R"({"id": 38, "effect_number": )" + std::to_string(number) + ",");
    const os::bytes_t table = content::build_table(content::json_t::parse(text));
    std::filesystem::create_directories(game_folder() / "data");
    std::ofstream(game_folder() / "data" / "btSingly.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
}

class ProvingEffectHolders : public cellars_fixture_t {
protected:
    ProvingEffectHolders() : cellars_fixture_t("effect_holders", ground_t::proving) {}

    static std::shared_ptr<Interface::actor_t> mira_actor() { return stage().stage().find_actor(mira()->id()); }
};

// The spiral starts at Mira's body and keeps its place against it, frame by frame, while she lunges out a good part of
// a cell and steps back.
TEST_F(ProvingEffectHolders, AHealSpiralRidesOnMiraAsSheLunges) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::shared_ptr<Interface::actor_t> actor = mira_actor();
    ASSERT_TRUE(actor);
    const std::shared_ptr<const puppet::locater_t> body = actor->body_implementation().make_locater(0);
    ASSERT_TRUE(body);
    const math::vec3_t standing = *actor->draw_position();
    ASSERT_EQ(find_effect<efEffect::CHeal>(), nullptr);

    const info::skillinf_t* record = info::skillinf_lookup(spiral_lunge);
    ASSERT_TRUE(record);
    scene().push_handover({.skill = record, .key = 0});
    std::optional<math::vec3_t> offset;
    int frames_seen = 0;
    float farthest = 0;
    float farthest_with_spiral = 0;
    for (int frame = 0; frame < 150; ++frame) {
        game->frames();
        const float out = across(*actor->draw_position(), standing);
        farthest = std::max(farthest, out);
        const efEffect::CHeal* spiral = find_effect<efEffect::CHeal>();
        if (!spiral) {
            continue;
        }
        // Its first frame may come before its first ride; from the next on, it keeps its distance.
        if (++frames_seen == 2) {
            offset = spiral->Position() - body->position();
        } else if (offset) {
            EXPECT_NEAR(math::length(spiral->Position() - body->position() - *offset), 0, 0.01f) << "frame " << frame;
            if (out > farthest_with_spiral && out > 0.5f) {
                shot("heal_spiral_rides");
            }
            farthest_with_spiral = std::max(farthest_with_spiral, out);
        }
    }
    EXPECT_GT(frames_seen, 2) << "the spiral wound";
    EXPECT_GT(farthest_with_spiral, 0.5f) << "Mira lunged while it wound";
    EXPECT_GT(farthest, 1) << "a good part of a cell";
    EXPECT_LT(across(*actor->draw_position(), standing), 0.01f) << "and stepped back";
    wait_for_turn();
}

// The mark lies where the aura puts it on Mira, at the aura's size for her body: when a rat's dust shrinks her the
// mark shrinks with her, and when she fades it dims with her.
TEST_F(ProvingEffectHolders, ATrapMarkAsTheTwinklingAuraIsSizedAndDimmedWithMira) {
    ASSERT_NO_FATAL_FAILURE(twinkle_as(snare_mark));
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_enemies();
    ASSERT_EQ(find_effect<efEffect::CTrap>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(hand_over_use(lantern_twinkle));
    ASSERT_TRUE(mira()->has_condition(twinkling));
    game->frames(20);
    // Where and how large the aura emits this frame, as it last placed its effect.
    const auto on_mira = [] {
        const std::shared_ptr<Interface::actor_t> actor = mira_actor();
        const Interface::actor_aura_t* aura = actor ? actor->aura(twinkle_aura) : nullptr;
        const efEffect::CTrap* mark = find_effect<efEffect::CTrap>();
        if (!aura || !mark) {
            ADD_FAILURE() << "no aura or no mark";
            return false;
        }
        const Interface::aura_point_t point = Interface::aura_source(*aura);
        EXPECT_LT(math::length(mark->position() - point.position), 0.01f);
        EXPECT_NEAR(mark->size(), point.size * aura->params().a, 0.01f);
        return true;
    };
    ASSERT_TRUE(on_mira());
    const float full_size = find_effect<efEffect::CTrap>()->size();
    EXPECT_EQ(find_effect<efEffect::CTrap>()->level(), 255);
    shot("trap_mark_aura");

    const auto foe = add_unit_at(rat, {mira()->position().x, mira()->position().y + 1});
    ASSERT_TRUE(foe);
    foe->dir = 0;
    ASSERT_TRUE(resolve_use(*foe, shrinking_dust));
    game->frames(120);
    ASSERT_TRUE(mira()->has_condition(shrunk));
    clear_enemies();
    game->frames(10);
    ASSERT_TRUE(on_mira()) << "the mark on her shrunken body";
    EXPECT_LT(find_effect<efEffect::CTrap>()->size(), full_size * 0.9f) << "the mark shrank with her";
    shot("trap_mark_aura_shrunk");

    // Her fade takes her body down to partly clear and back; the mark's level follows her opacity.
    scene().push_handover({.skill = info::skillinf_lookup(fade_and_swell), .key = 0});
    // The aura places its effect before the body takes this frame's opacity, so the level is a frame behind.
    std::int32_t dimmest = 255;
    double opacity_before = 1;
    for (int frame = 0; frame < 120; ++frame) {
        game->frames();
        const efEffect::CTrap* mark = find_effect<efEffect::CTrap>();
        const std::shared_ptr<Interface::actor_t> actor = mira_actor();
        if (mark && actor) {
            dimmest = std::min(dimmest, mark->level());
            EXPECT_NEAR(mark->level(), opacity_before * 255, 1.5) << "frame " << frame;
            opacity_before = actor->body_implementation().opacity();
        }
    }
    EXPECT_LT(dimmest, 200) << "the mark dimmed";
    wait_for_turn();
}

// A heal spiral as the twinkling aura winds on Mira and is told each frame how much of her is seen: half seen, it
// winds on; wholly out of sight, it ends at once, where left alone it would wind for the better part of a second.
TEST_F(ProvingEffectHolders, AHealSpiralAsTheTwinklingAuraEndsOnceMiraIsOutOfSight) {
    constexpr std::int32_t heal_spiral = 348;
    ASSERT_NO_FATAL_FAILURE(twinkle_as(heal_spiral));
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_enemies();
    ASSERT_EQ(find_effect<efEffect::CHeal>(), nullptr);
    // The spiral winds once as the aura comes on, while the use still plays: it is caught as it starts.
    scene().push_handover({.skill = info::skillinf_lookup(lantern_twinkle), .key = 0});
    ASSERT_TRUE(wait_until([] { return find_effect<efEffect::CHeal>() != nullptr; }, 600)) << "the aura's spiral";
    ASSERT_TRUE(mira()->has_condition(twinkling));
    const efEffect::CHeal* spiral = find_effect<efEffect::CHeal>();
    const std::shared_ptr<Interface::actor_t> actor = mira_actor();
    ASSERT_TRUE(actor);

    std::shared_ptr<double> half = actor->body_implementation().add_factor(0.5);
    game->frames(12);
    EXPECT_EQ(find_effect<efEffect::CHeal>(), spiral) << "half seen, the spiral winds on";
    shot("heal_spiral_aura_half_seen");

    std::shared_ptr<double> gone = actor->body_implementation().add_factor(0);
    game->frames(3);
    EXPECT_EQ(find_effect<efEffect::CHeal>(), nullptr) << "out of sight, it has ended";
    gone.reset();
    half.reset();
    wait_for_turn();
}

} // namespace
} // namespace test
