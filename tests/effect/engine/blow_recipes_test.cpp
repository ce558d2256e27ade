// The effect numbers that rotating blows, thrusts, drains, uppers, storms, sword skills and knife slashes complete.

#include "effect/beam.h"
#include "effect/classes/drains.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/ice_needle_row.h"
#include "effect/classes/knife_slashes.h"
#include "effect/classes/rays.h"
#include "effect/classes/sword_skills.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/uppers.h"
#include "effect/engine/factory.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <functional>

namespace test {
namespace {

using testing::ElementsAreArray;

class BlowRecipes : public effect_recorder_t {};

// One effect number with what it must leave behind straight after creation, before any frame has
// run. A count of 0, as for 175 and 622, means that the class must not exist yet at that moment.
struct row_t {
    std::int32_t number;
    // A plain function pointer is enough, because each instance of count_of takes no arguments;
    // that lets rows for different classes share one type.
    std::size_t (*count)();
    std::size_t made;
    std::vector<std::string> sounds;
};

// The table is built on the first call and then kept, so the reference stays valid for the rest of
// the run.
const std::vector<row_t>& rows() {
    static const std::vector<row_t> table = {
        {41, count_of<efEffect::CUpper>, 1, {"ef064", "ef109", "ef802"}},
        {43, count_of<efEffect::CUpper>, 1, {"ef064", "ef109", "ef802"}},
        {148, count_of<efEffect::CUpper>, 1, {"ef064", "ef109", "ef802"}},
        {460, count_of<efEffect::CUpper>, 6, {"ef026", "ef098"}},
        {727, count_of<efEffect::CUpper>, 6, {"ef026", "ef098", "sb022", "sb023"}},
        {72, count_of<efEffect::CDrain>, 3, {"ef048", "ef104"}},
        {311, count_of<efEffect::CDrain>, 3, {"ef048", "ef098", "ef103"}},
        {155, count_of<efEffect::CDrain>, 6, {"ef048", "ef098", "ef103"}},
        {90, count_of<efEffect::CHitThrust3>, 1, {"ef704", "ef044"}},
        {231, count_of<efEffect::CHitThrust3>, 1, {"ef704", "ef044"}},
        {249, count_of<efEffect::CHitThrust3>, 10, {"ef704", "ef044"}},
        {261, count_of<efEffect::CHitThrust3>, 1, {"ef153", "ef931", "ef704", "ef933", "ef061", "ef806"}},
        {385, count_of<efEffect::CHitThrust3>, 1, {"ef704", "ef933", "ef061", "sb006"}},
        {665, count_of<efEffect::CHitThrust3>, 1, {"ef704", "ef044"}},
        {190, count_of<efEffect::CIceNeedle2>, 1, {}},
        {569, count_of<efEffect::CFireStorm>, 1, {}},
        {67, count_of<efEffect::CGodPower>, 1, {"ef109", "ef70z"}},
        {577, count_of<efEffect::CGodPower>, 1, {"ef109", "ef70z"}},
        {197,
         count_of<efEffect::CSwordSkill04>,
         1,
         {"ef909", "ef077", "ef933", "ef931", "ef803", "ef063", "ef064", "ef072"}},
        {175, count_of<efEffect::CSwordSkill04>, 0, {"sb020"}},
        {622, count_of<efEffect::CSwordSkill04>, 0, {"sb020", "sb023"}},
        {206, count_of<efEffect::CKnifeSkill04>, 1, {"ef907"}},
        {277, count_of<efEffect::CConcentrate>, 1, {"ef073", "ef060", "ef061", "ef704", "ef803", "ef703", "ef078c"}},
    };
    return table;
}

TEST_F(BlowRecipes, EachNumberBuildsItsClassesAndStartsItsSounds) {
    for (const row_t& row : rows()) {
        SCOPED_TRACE(row.number);
        // An assertion, not an expectation: a number without a ready recipe stops the whole test
        // here, and the rows after it are not tried.
        ASSERT_TRUE(effect_recipe_ready(row.number));
        EffectParam param;
        param.number = row.number;
        param.position = {0, 0, 0};
        param.target = {10, 0, 0};
        param.rotation = {0, 0, 1};
        EXPECT_FALSE(CreateEffect(param)) << "none of these is held";
        EXPECT_EQ(row.count(), row.made);
        // The comparison is strict: the same sounds, in the same order, with none extra.
        // Reordering the sounds within a recipe therefore needs the row changed too.
        EXPECT_THAT(take_sounds(), ElementsAreArray(row.sounds));
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

// The same number is created twice. The first value of 1 must make no upper, and that zero is what
// lets the later count of one belong to the second call alone.
TEST_F(BlowRecipes, ColouredUppersComeOnlyWithoutAFirstValue) {
    EffectParam param;
    param.number = 352;
    param.set_first(1.0f);
    (void)CreateEffect(param);
    EXPECT_EQ(count_of<efEffect::CUpper>(), 0u);
    param.set_first(0.0f);
    (void)CreateEffect(param);
    EXPECT_EQ(count_of<efEffect::CUpper>(), 1u);
    // The upper has no model to look at until it has been updated, so a zero-length frame and a
    // short one come before the colour is read.
    frame(0);
    frame(0.06);
    ASSERT_FALSE(effects_of<CEffectModel>().empty());
    EXPECT_EQ(effects_of<CEffectModel>()[0]->initial.colorB, 0xA0643296u);
}

// The scale is 3 throughout, and 1.6 * 0.7 * 0.3 is 0.336. Numbers 72, 82 and 567 must follow the
// scale to a width of 1.008, while 315 and 316 must stay at 0.336 whatever the scale is.
TEST_F(BlowRecipes, DrainsComeBluePurpleOrGreenBySize) {
    for (const auto& [number, beam, width] :
         {std::tuple{72, 0xC82828B4u, 1.6f * 0.7f * 0.3f * 3}, std::tuple{316, 0xC82828B4u, 1.6f * 0.7f * 0.3f},
          std::tuple{315, 0xC8B428B4u, 1.6f * 0.7f * 0.3f}, std::tuple{82, 0xC8B428B4u, 1.6f * 0.7f * 0.3f * 3},
          std::tuple{567, 0xC828B428u, 1.6f * 0.7f * 0.3f * 3}}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        param.target = {10, 0, 0};
        param.scale = {3, 3, 3};
        (void)CreateEffect(param);
        // The trail is made in an update, not at creation, and this zero-length frame brings out
        // the first one only. Number 72 has three drains by now, yet just one beam is expected.
        frame(0);
        const auto beams = effects_of<CEffectBeam>();
        ASSERT_EQ(beams.size(), 1u) << "the first head's trail";
        EXPECT_EQ(beams[0]->color, beam);
        EXPECT_NEAR(beams[0]->width, width, 1e-5f);
        CEffect::ClearAll();
    }
}

// A thrust that has yet to start carries a negative elapsed time, so its sign is turned to get the
// delay. The ten must read 0, 0.1 and so on up to 0.9, in the order the list gives them; no frame
// may run first, as it would shift the values.
TEST_F(BlowRecipes, AVolleyOfThrustsStartsATenthOfASecondApartAlongTheHeading) {
    EffectParam param;
    param.number = 249;
    param.scale = {2, 2, 2};
    (void)CreateEffect(param);
    std::vector<double> starts;
    for (const auto* thrust : effects_of<efEffect::CHitThrust3>()) {
        starts.push_back(-thrust->elapsed);
    }
    ASSERT_EQ(starts.size(), 10u);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i], 0.1 * static_cast<double>(i), 1e-12);
    }
}

} // namespace
} // namespace test
