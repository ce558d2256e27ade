// A blow whose motion names the parts that work from a use's lists of companions to flash and of bodies to make
// ready: no rule of the battle fills either list, so on the proving ground's first floor the two parts play nothing,
// and the hit and the sound that follow them in the motion play as in any blow.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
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

/// Mira's swing whose motion flashes the use's companions and makes its bodies ready before it strikes with a chime.
constexpr gameid::SKILL_ID listed_swing = 0x100020C0;

class ProvingMotionLists : public cellars_fixture_t {
protected:
    ProvingMotionLists() : cellars_fixture_t("motion_lists", ground_t::proving) {}
};

TEST_F(ProvingMotionLists, TheFlashAndReadyPartsOfAnEmptyUsePlayNothingAndTheBlowGoesOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const double before = rat->hp();
    const info::skillinf_t* record = info::skillinf_lookup(listed_swing);
    ASSERT_TRUE(record != nullptr && record->id == listed_swing);
    const std::size_t said = log_text().size();
    std::set<std::u16string> heard;
    scene().push_handover({.skill = record, .key = 0});
    bool began = false;
    for (int frame = 0; frame < 900 && !(began && turn_ready()); ++frame) {
        game->frames();
        began = began || !turn_ready();
        for (const auto& sound : DirectSound::GetBufferList()) {
            if (sound->IsPlaying()) {
                heard.insert(sound->GetName());
            }
        }
    }
    ASSERT_TRUE(began) << "Mira performs the swing";
    ASSERT_TRUE(turn_ready()) << "and her next turn comes\n" << log_text();
    const std::string log = log_text().substr(said);
    EXPECT_THAT(log, HasSubstr("Cellar Rat[] takes")) << "the hit after the two parts lands";
    EXPECT_TRUE(!scene().units().contains(rat->id()) || rat->hp() < before);
    EXPECT_THAT(heard, Contains(u"CHIME")) << "and its sound plays";
}

} // namespace
} // namespace test
