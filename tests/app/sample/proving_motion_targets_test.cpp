// A motion's part laid on the use's targets, on the proving ground's first floor: two of Mira's blows carry a fade
// to 0.4 of a body's opacity and back. The one laid on the targets that a blow strikes fades the cellar rat it
// strikes, not Mira; the one laid on the plain targets, those the blow does not strike, leaves the struck rat as it is.
// The rat comes back whole once the part has run.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// Mira's blows whose motions fade their plain targets, and their struck targets, to 0.4 of their opacity and back.
constexpr gameid::SKILL_ID plain_fade = 0x10001442, struck_fade = 0x10001443;
constexpr double faded_share = 0.4;

class ProvingMotionTargets : public cellars_fixture_t {
protected:
    ProvingMotionTargets() : cellars_fixture_t("proving_motion_targets", ground_t::proving) {}

    static puppet::implement_t* body_of(gameid::UNIT_ID unit) {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(unit);
        return actor && actor->body() ? &actor->body_implementation() : nullptr;
    }
};

// The faintest each body shows while a blow plays is kept, frame by frame.
TEST_F(ProvingMotionTargets, AFadeLaidOnTheStruckTargetsFadesTheStruckRatAndNotMira) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    puppet::implement_t* const rats = body_of(rat->id());
    puppet::implement_t* const miras = body_of(mira()->id());
    ASSERT_TRUE(rats && miras);
    const double rat_before = rats->opacity();
    const double mira_before = miras->opacity();
    ASSERT_GT(rat_before, 0.5);
    const struct {
        gameid::SKILL_ID skill;
        double rat_faintest;
        const char* what;
    } cases[] = {
        {plain_fade, rat_before, "laid on the plain targets"},
        {struck_fade, faded_share * rat_before, "laid on the struck targets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(scene().units().contains(rat->id())) << log_text();
        rat->set_hp(rat->max_hp(), false);
        const info::skillinf_t* record = info::skillinf_lookup(c.skill);
        ASSERT_TRUE(record != nullptr && record->id == c.skill);
        scene().push_handover({.skill = record, .key = 0});
        double rat_faintest = rat_before;
        double mira_faintest = mira_before;
        bool began = false;
        for (int frame = 0; frame < 600 && (!began || !turn_ready()); ++frame) {
            game->frames();
            began = began || !turn_ready();
            rat_faintest = std::min(rat_faintest, rats->opacity());
            mira_faintest = std::min(mira_faintest, miras->opacity());
            if (frame == 20) {
                shot("faded_" + std::to_string(c.skill & 0xfff));
            }
        }
        ASSERT_TRUE(began) << "Mira performs the use";
        ASSERT_TRUE(turn_ready()) << log_text();
        game->frames(10);

        EXPECT_NEAR(rat_faintest, c.rat_faintest, 0.02) << log_text();
        EXPECT_DOUBLE_EQ(mira_faintest, mira_before) << "the part is laid on the targets alone";
        EXPECT_DOUBLE_EQ(rats->opacity(), rat_before) << "the rat comes back whole";
    }
}

} // namespace
} // namespace test
