// The voice of a motion on the proving ground's first floor: two of Mira's blows carry a line in their motions, one
// in her own voice and one in the voice of the cellar rat she strikes. Each is spoken on the live stage as the use
// plays, unless the one who is to speak is silenced.

#include "app/sample/cellars_fixture.h"
#include "app/sample/heard_lines.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Mira's blow whose motion gives her own line of kind 40, and the blow whose motion gives the cellar rat's line of
/// kind 41.
constexpr gameid::SKILL_ID own_cry = 0x10001440, rats_cry = 0x10001441;
constexpr std::int32_t mira_race = 10, rat_race = 101;
constexpr std::int32_t own_kind = 40, rats_kind = 41;
constexpr gameid::CONDITION_ID silenced = 0x24000005;

class ProvingMotionVoices : public cellars_fixture_t {
protected:
    ProvingMotionVoices() : cellars_fixture_t("proving_motion_voices", ground_t::proving) {}
};

// Each blow is played with the rat whole and both at full health; a silenced speaker's line is left out of the
// performance, and the other's silence changes nothing.
TEST_F(ProvingMotionVoices, AMotionsLineIsSpokenByTheUserOrTheNamedTargetUnlessSilenced) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const info::conditioninf_t* silence = info::find_conditioninf(silenced);
    ASSERT_TRUE(silence);
    using line_t = std::pair<std::int32_t, std::int32_t>;
    const struct {
        gameid::SKILL_ID skill;
        bool mira_silenced;
        bool rat_silenced;
        std::vector<line_t> heard;
        const char* what;
    } cases[] = {
        {own_cry, false, false, {{mira_race, own_kind}}, "Mira's own line"},
        {own_cry, true, false, {}, "Mira silenced"},
        {own_cry, false, true, {{mira_race, own_kind}}, "the rat's silence does not hush Mira"},
        {rats_cry, false, false, {{rat_race, rats_kind}}, "the struck rat's line"},
        {rats_cry, false, true, {}, "the rat silenced"},
        {rats_cry, true, false, {{rat_race, rats_kind}}, "Mira's silence does not hush the rat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(scene().units().contains(rat->id())) << log_text();
        static_cast<void>(mira()->set_hp(mira()->max_hp(), true));
        static_cast<void>(rat->set_hp(rat->max_hp(), true));
        for (auto* unit : {static_cast<battle::unit::unit_t*>(mira().get()), rat.get()}) {
            static_cast<void>(battle::unit::remove_conditions_from(*unit, silenced));
        }
        if (c.mira_silenced) {
            ASSERT_TRUE(battle::unit::apply_condition_rows(*mira(), *silence, 3).changed);
        }
        if (c.rat_silenced) {
            ASSERT_TRUE(battle::unit::apply_condition_rows(*rat, *silence, 3).changed);
        }
        heard_lines_t heard;
        ASSERT_NO_FATAL_FAILURE(hand_over_use(c.skill));
        game->frames(30);
        EXPECT_EQ(heard.lines, c.heard) << log_text();
    }
}

} // namespace
} // namespace test
