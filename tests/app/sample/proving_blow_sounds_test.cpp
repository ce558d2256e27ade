// What a blow's motion lets the floor hear, on the proving ground's first floor. A motion whose sound gives way to the
// strong-hit sound plays its own sound for a plain hit; for a heavy hit it plays the party's strong-hit sound when Mira
// strikes and the foes' one when a heavy rat bites her. A blow that strikes twice plays the first and the second strike
// of the pair, each with its own motion.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "device/sound/direct_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// Mira's blows whose motion plays "sb021" unless a hit is strong: one with a heavy-hit rate of a hundred, one plain.
constexpr gameid::SKILL_ID heavy_swap_blow = 0x10001CC0, plain_swap_blow = 0x10001CC1;
/// A blow that finds its own target and strikes twice; the pair's motions play "ef300" and "ef600".
constexpr gameid::SKILL_ID twin_strike = 0x10001CC3;
/// A rat whose bite is always heavy, with a motion that plays "sb020" unless the hit is strong.
constexpr std::int32_t heavy_rat = 830;

class ProvingBlowSounds : public cellars_fixture_t {
protected:
    ProvingBlowSounds() : cellars_fixture_t("blow_sounds", ground_t::proving) {}

    /// The names of the sounds that play in this frame.
    void listen() {
        for (const auto& sound : DirectSound::GetBufferList()) {
            if (sound->IsPlaying()) {
                heard.insert(sound->GetName());
            }
        }
    }

    /// Frames until the player's turn, listening to every one.
    void listen_until_turn(int limit = 900) {
        for (int frame = 0; frame < limit && !turn_ready(); ++frame) {
            game->frames();
            listen();
        }
        ASSERT_TRUE(turn_ready()) << log_text();
    }

    /// Mira performs the skill as a use handed over to her turn; the sounds of the frames until her next turn.
    std::set<std::u16string> sounds_of_use(gameid::SKILL_ID skill) {
        heard.clear();
        const info::skillinf_t* record = info::skillinf_lookup(skill);
        EXPECT_TRUE(record != nullptr && record->id == skill);
        scene().push_handover({.skill = record, .key = 0});
        bool began = false;
        for (int frame = 0; frame < 120 && !began; ++frame) {
            game->frames();
            listen();
            began = !turn_ready();
        }
        EXPECT_TRUE(began) << "Mira performs the use";
        listen_until_turn();
        return heard;
    }

    std::set<std::u16string> heard;
};

TEST_F(ProvingBlowSounds, AStrongHitSwapsTheMotionsSoundForTheStrikersSide) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const struct {
        gameid::SKILL_ID skill;
        const char16_t* plays;
        const char16_t* not_played;
        bool heavy;
    } cases[] = {
        {plain_swap_blow, u"SB021", u"SB022", false},
        {heavy_swap_blow, u"SB022", u"SB021", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heavy ? "a heavy blow" : "a plain blow");
        clear_enemies();
        ASSERT_TRUE(rat_ahead(1));
        static_cast<void>(mira()->set_hp(mira()->max_hp(), true));
        const std::size_t said = log_text().size();
        const std::set<std::u16string> sounds = sounds_of_use(c.skill);
        const std::string log = log_text().substr(said);
        EXPECT_EQ(log.find("A heavy blow!") != std::string::npos, c.heavy) << log;
        EXPECT_THAT(sounds, Contains(c.plays));
        EXPECT_THAT(sounds, Not(Contains(c.not_played)));
        EXPECT_THAT(sounds, Not(Contains(u"EF073"))) << "a sound of the foes' side";
    }

    // The heavy rat's bite is a foe's strong hit.
    ASSERT_TRUE(stand_above_open_column(2));
    ASSERT_TRUE(add_unit_at(heavy_rat, south_of_mira()));
    heard.clear();
    for (int turn = 0; turn < 4 && !heard.contains(u"EF073"); ++turn) {
        static_cast<void>(mira()->set_hp(mira()->max_hp(), true));
        // Facing away, which leaves the rat to bite her.
        mira()->dir = 0;
        game->key("Return");
        ASSERT_NO_FATAL_FAILURE(listen_until_turn());
    }
    EXPECT_THAT(log_text(), HasSubstr("Heavy Rat[] attacks."));
    EXPECT_THAT(heard, Contains(u"EF073"));
    EXPECT_THAT(heard, Not(Contains(u"SB020"))) << "the bite's own sound gives way";
}

TEST_F(ProvingBlowSounds, ABlowThatStrikesTwicePlaysTheFirstAndTheSecondStrike) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const std::size_t said = log_text().size();
    const std::set<std::u16string> sounds = sounds_of_use(twin_strike);
    const std::string log = log_text().substr(said);
    EXPECT_THAT(sounds, Contains(u"EF300")) << "the first strike";
    EXPECT_THAT(sounds, Contains(u"EF600")) << "the second strike";
    const std::size_t first = log.find("Cellar Rat[] takes");
    ASSERT_NE(first, std::string::npos) << log;
    if (scene().units().contains(rat->id())) {
        EXPECT_NE(log.find("Cellar Rat[] takes", first + 1), std::string::npos) << "struck twice\n" << log;
    }
}

} // namespace
} // namespace test
