// The numbers that the status, revival, blast and trap classes complete, and what each of them makes.

#include "effect/billboard.h"
#include "effect/classes/charms.h"
#include "effect/classes/large_attacks.h"
#include "effect/classes/magic_circle.h"
#include "effect/classes/revival.h"
#include "effect/classes/smoke.h"
#include "effect/classes/status_clouds.h"
#include "effect/classes/traps.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace test {
namespace {

using testing::ElementsAreArray;

// Checks numbers built from status, revival, blast, thunder, ice, charm and trap effects, mostly
// through tables of expected counts and sounds. Each test makes an effect with CreateEffect, then
// inspects live effects by class, billboards by group or the recorded sounds; where timing matters
// it steps frames and notes when sounds fall. Most sound lists must match exactly and in order, so
// a row also fixes the sequence in which the pieces are made. Loops that leave effects alive call
// CEffect::ClearAll before the next number, as effects and batchers are shared state.
class StatusRecipes : public effect_recorder_t {
protected:
    static EffectParam param_of(std::int32_t number) {
        EffectParam param;
        param.number = number;
        param.position = {1, 0, 2};
        param.scale = {3, 3, 3};
        // The first value is 2 and the scale 3, so a test can tell which of the two a count,
        // height or radius was taken from.
        param.set_first(2.0f);
        return param;
    }
};

TEST_F(StatusRecipes, EachNumberMakesItsClassesAndSounds) {
    // The five counts cover one class each, and a row of zeros states that none of those classes
    // is used. Such a number is then checked by its sounds, its smoke and the fact that it ends.
    struct case_t {
        std::int32_t number;
        std::size_t poison;
        std::size_t failed_item;
        std::size_t downers;
        std::size_t cures;
        std::size_t revivals;
        std::vector<std::string> sounds;
    };
    // The sounds are compared in order and without extras, so an empty list here means that the
    // number must be silent. A changed order of building can break a row even if the same pieces
    // are made.
    const case_t cases[] = {
        {25, 0, 0, 0, 0, 1, {"ef107"}},
        {28, 0, 0, 0, 1, 0, {"ef109"}},
        {30, 1, 0, 0, 0, 0, {"ef098", "ef072", "ef807z"}},
        {33, 1, 0, 0, 0, 0, {"ef098", "ef072", "ef807z"}},
        {391, 0, 0, 1, 0, 0, {"ef064", "ef098"}},
        {80, 0, 0, 0, 0, 0, {}},
        {93, 0, 0, 0, 0, 0, {"ef044", "ef048"}},
        {415, 0, 0, 0, 0, 0, {"ef096b", "ef098"}},
        {581, 0, 0, 0, 0, 0, {}},
        {365, 0, 0, 0, 0, 0, {"ef072", "ef103", "ef098", "ef077b"}},
        {421, 0, 0, 0, 1, 0, {"ef048", "ef071", "ef075", "ef108", "ef112", "ef121", "ef109"}},
        {401, 0, 0, 0, 0, 0, {"ef044", "sb001", "sb022", "ef703"}},
        {597, 0, 0, 0, 0, 0, {"ef908", "ef703"}},
        {436, 0, 0, 0, 0, 0, {"ef075b", "ef109b"}},
        {438, 0, 0, 0, 0, 0, {"ef075", "ef109b", "ef060", "ef061", "ef803"}},
        {440, 0, 0, 0, 0, 0, {"ef075", "ef109b", "ef060", "ef061", "ef803", "sb022"}},
        {449, 0, 0, 0, 0, 0, {}},
        {445, 0, 0, 0, 0, 0, {"ef037", "ef044"}},
        {446, 0, 0, 0, 0, 0, {"ef037", "ef044", "ef071", "ef075", "ef108", "ef112"}},
        {447, 0, 0, 0, 0, 0, {"ef933"}},
        {450, 0, 0, 0, 0, 0, {"ef037"}},
        {606, 0, 0, 0, 0, 0, {"ef805", "ef70z2"}},
        {95, 0, 0, 0, 0, 0, {}},
        {424, 0, 0, 0, 0, 0, {"ef075", "ef104", "ef077", "ef940"}},
        {466, 0, 0, 0, 0, 0, {"ef073", "ef810", "ef098", "ef703"}},
        // The healing helix sounds "ef071" and the chant "ef805" themselves.
        {89, 0, 0, 0, 1, 0, {"ef071", "ef109"}},
        {211, 0, 0, 0, 0, 0, {"ef805", "ef064"}},
        {212, 0, 0, 0, 0, 0, {"ef805", "ef044"}},
        {404, 0, 0, 0, 0, 0, {"ef064", "ef109"}},
        {405, 0, 0, 0, 0, 0, {}},
        // With the drain's own three sounds.
        {92, 1, 0, 0, 0, 0, {"ef072", "ef807z", "ef048", "ef098", "ef103"}},
        {456, 0, 0, 0, 0, 0, {"ef909", "ef933", "ef044", "ef703", "sb022"}},
        {396, 0, 0, 0, 0, 0, {"ef044", "ef048"}},
        {442, 0, 0, 0, 0, 0, {"sb022", "ef908", "ef909", "ef933", "ef044", "ef703"}},
        {431, 0, 0, 0, 0, 0, {"ef014"}},
        {627, 0, 0, 0, 0, 0, {"ef061", "ef044", "sb020", "ef907", "ef909", "ef060", "ef933", "ef063"}},
        {63, 0, 0, 0, 0, 0, {}},
        {444, 0, 0, 0, 0, 0, {"ef044", "ef061", "ef703", "ef908", "ef933"}},
        {388, 0, 0, 0, 0, 0, {"ef075", "ef075b", "ef098", "ef103"}},
        {653, 0, 0, 0, 0, 0, {"ef098", "ef103"}},
        {663, 0, 0, 0, 0, 0, {"ef098", "se027"}},
        {678, 0, 0, 0, 0, 0, {}},
        {590, 0, 0, 0, 0, 0, {"ef906", "se070"}},
        {586, 0, 0, 0, 0, 0, {"ef044", "ef048"}},
        {425, 0, 0, 0, 0, 0, {"ef077b"}},
        {427, 0, 0, 0, 0, 0, {"ef077b", "ef117b", "ef940b"}},
        {728, 0, 0, 0, 0, 0, {}},
        {4, 0, 0, 0, 0, 0, {"ef072"}},
        {330, 0, 0, 0, 0, 0, {"sb021", "sb023"}},
        {394, 0, 0, 0, 0, 0, {"sb021", "sb023", "ef153", "ef098"}},
        {347, 0, 0, 0, 0, 0, {"ef075", "ef109", "ef104"}},
        {420, 0, 0, 0, 0, 0, {"ef075", "ef104"}},
        {94, 1, 0, 0, 0, 0, {"sb022", "ef077c"}},
        {395, 1, 0, 0, 0, 0, {"sb020", "sb023", "ef098", "ef072", "ef807z"}},
        {362, 0, 0, 0, 0, 0, {"ef072", "ef807z", "ef098", "ef077b"}},
        {363, 0, 0, 0, 0, 0, {"ef072", "ef807z", "ef098", "ef077b"}},
        {87, 0, 0, 0, 0, 0, {"ef909", "ef933", "ef044", "ef703", "sb022"}},
        {492, 0, 0, 0, 0, 0, {"ef026", "ef300"}},
        {634, 0, 0, 0, 0, 0, {"ef909", "ef933", "ef044", "ef703", "sb022"}},
        {585, 0, 0, 0, 0, 0, {"ef109", "ef805", "se910", "se911", "ef060", "ef073"}},
        {27, 0, 0, 0, 2, 0, {"ef109"}},
        {29, 1, 0, 0, 0, 0, {"ef072", "ef807z"}},
        {360, 1, 0, 0, 0, 0, {"ef072", "ef807z"}},
        {34, 1, 0, 0, 0, 0, {"ef072", "ef098"}},
        {37, 0, 1, 0, 0, 0, {}},
        {364, 0, 1, 0, 0, 0, {}},
        {38, 0, 0, 1, 0, 0, {"ef064", "ef098"}},
        {39, 0, 0, 1, 0, 0, {"ef064", "ef098"}},
        {356, 0, 0, 1, 0, 0, {"ef064", "ef098"}},
        {359, 0, 0, 1, 0, 0, {"ef064", "ef098"}},
        {366, 0, 0, 0, 1, 0, {"ef109"}},
        {637, 0, 0, 0, 1, 0, {"ef109"}},
        {416, 0, 0, 0, 0, 1, {"ef107"}},
        {583, 2, 0, 0, 0, 0, {"ef807z", "ef063", "ef064", "ef098", "ef103"}},
        {726, 3, 0, 0, 0, 0, {"ef807z", "ef063", "ef064", "ef098", "ef103", "sb022", "sb023"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_TRUE(effect_recipe_ready(c.number));
        EXPECT_FALSE(CreateEffect(param_of(c.number))) << "not a held number";
        // A frame of no length advances no time but adds a record to frames, and the sounds are
        // read from that record below.
        frame(0);
        EXPECT_EQ(effects_of<efEffect::CBatPoison>().size(), c.poison);
        EXPECT_EQ(effects_of<efEffect::CBatFailItem>().size(), c.failed_item);
        EXPECT_EQ(effects_of<efEffect::CDowner>().size(), c.downers);
        EXPECT_EQ(effects_of<efEffect::CCureBadStatus>().size(), c.cures);
        EXPECT_EQ(effects_of<efEffect::CRevival>().size(), c.revivals);
        // These four are the numbers in the table that also make a CSmoke. All other rows are
        // checked to have none.
        const bool smoky = c.number == 33 || c.number == 395 || c.number == 362 || c.number == 363;
        EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), smoky ? 1u : 0u);
        EXPECT_THAT(frames.back().sounds, ElementsAreArray(c.sounds));
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, RevivalsRaiseTheirShaftsOnTheirCircles) {
    struct case_t {
        std::int32_t number;
        std::int32_t rays;
        float radius;
    };
    // 25 and 317 take the count from the first value and the circle from the scale.
    for (const auto& [number, rays, radius] :
         {case_t{25, 2, 3}, case_t{317, 2, 3}, case_t{416, 3, 0}, case_t{417, 4, 2}, case_t{418, 8, 3}}) {
        SCOPED_TRACE(number);
        (void)CreateEffect(param_of(number));
        frame(0);
        auto* revival = effects_of<efEffect::CRevival>().front();
        EXPECT_EQ(revival->rays(), rays);
        // The first shaft stands at angle 0 of its circle: after the ring and the column.
        const CBillboard* shaft = CVertexMgr::Find(5)->Billboards()[2];
        // Angle 0 points along x, so the offset from the effect's x of 1 is the radius itself. For
        // 417, with radius 2, the shaft stands at x 3.
        EXPECT_NEAR(shaft->initial.pos.x - 1, radius, 1e-5f);
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, StarBlastsLeaveSmokeAfterTheFlash) {
    for (const std::int32_t number : {285, 286}) {
        SCOPED_TRACE(number);
        (void)CreateEffect(param_of(number));
        // Eight puffs of 0.3 of the scale that wait 0.3 s, among what the other builders put in the ground group.
        std::size_t smoke = 0;
        for (const CBillboard* b : CVertexMgr::Find(2)->Billboards()) {
            // A negative age is a delay: the billboard has to age 0.3 s before it reaches zero.
            // That exact age is also what picks the puffs out from the other billboards of the
            // group.
            if (b != nullptr && b->age == -0.3) {
                ++smoke;
                // 0.3 of the scale of 3 is 0.9.
                EXPECT_FLOAT_EQ(b->initial.size.x, 0.9f);
                EXPECT_DOUBLE_EQ(b->lifetime, 0.5);
            }
        }
        EXPECT_EQ(smoke, 8u);
        const std::vector<std::string> sounds = take_sounds();
        EXPECT_THAT(sounds, testing::IsSupersetOf({"sb002", "sb005", "ef064"}));
        // 286 plays this sound once and 285 not at all, which is how the two numbers are told
        // apart here.
        EXPECT_EQ(std::ranges::count(sounds, std::string("ef060")), number == 286 ? 1 : 0);
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, EvasionPuffsRingTheScaleAtTheFirstValuesHeight) {
    (void)CreateEffect(param_of(596));
    std::size_t puffs = 0;
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        if (b != nullptr) {
            ++puffs;
            // The effect stands at y 0, so a height of 2 can only come from the first value; the
            // scale would have given 3.
            EXPECT_FLOAT_EQ(b->initial.pos.y, 2.0f);
        }
    }
    EXPECT_EQ(puffs, 10u);
}

TEST_F(StatusRecipes, TieredBlastsGrowRicherWithTheirLevel) {
    struct case_t {
        std::int32_t number;
        std::vector<std::string> sounds;
        std::uint32_t ring_colour;
    };
    // 612 to 614 blue at levels 1 to 3, 638 red (flames), 644 yellow, 641 white-gold; the double rings take half the
    // alpha of the set's ring colour.
    const case_t cases[] = {
        {612, {"ef933", "ef061"}, 0x7F3232C8},
        {613, {"ef933", "ef060", "ef061"}, 0x7F3232C8},
        {614, {"ef933", "ef060", "ef806", "ef803", "ef061"}, 0x7F3232C8},
        {638, {"ef933", "ef704", "ef703"}, 0x7FC83232},
        {644, {"ef933", "ef082"}, 0x64969632},
        {641, {"ef933", "ef061"}, 0x64FFFFC8},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.number);
        (void)CreateEffect(param_of(c.number));
        EXPECT_THAT(take_sounds(), ElementsAreArray(c.sounds));
        bool ringed = false;
        // The rings of different kinds need not share a group, so the first sixteen are searched.
        // Groups without a batcher and empty slots are passed over, and one billboard of the
        // colour is enough.
        for (std::int32_t group = 0; group < 16; ++group) {
            if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
                for (const CBillboard* b : batcher->Billboards()) {
                    ringed = ringed || (b != nullptr && b->initial.color == c.ring_colour);
                }
            }
        }
        EXPECT_TRUE(ringed) << "its rings in the colour of its kind";
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, TheCurseRainsSoundsFallInTimeWithIt) {
    std::vector<std::pair<std::string, double>> played;
    (void)CreateEffect(param_of(422));
    // Only these two sound on creation. Taking them here keeps them apart from the timed ones
    // collected below.
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef940", "ef077"));
    frame(0);
    std::size_t splashes = 0;
    // Three seconds in steps of a sixtieth, long enough to go past the last splash at 2.75 s.
    for (double t = 0; t < 3.0; t += 1.0 / 60) {
        for (const std::string& sound : frame(1.0 / 60).sounds) {
            // The time noted is that of the frame's start, so it can be up to one step, about
            // 0.017 s, earlier than the moment the sound was due. The tolerance of 0.02 s below
            // covers this.
            played.emplace_back(sound, t);
            splashes += sound == "ef703" || sound == "ef704" ? 1 : 0;
        }
    }
    for (const auto& [sound, at] : played) {
        if (sound == "ef703" || sound == "ef704") {
            EXPECT_GE(at, 0.75 - 0.02) << sound;
            EXPECT_LE(at, 2.75 + 0.02) << sound;
        }
    }
    // Forty of each, less those the 0.05 s hold-off on a name swallows.
    EXPECT_GT(splashes, 20u);
    EXPECT_LE(splashes, 80u);
    // The projection compares only the name in each pair, so the times do not matter to this
    // count.
    EXPECT_EQ(std::ranges::count(played, std::string("ef807z"), &std::pair<std::string, double>::first), 5);
}

TEST_F(StatusRecipes, ThunderStrikesTakeTheirBoltsFromTheirRows) {
    struct case_t {
        std::int32_t number;
        float first;
        // Only 52 is given a second value here, and for it a value other than zero selects the
        // blue bolts.
        std::uint32_t second;
        std::size_t bolts;
        float top;
        std::vector<std::string> sounds;
    };
    // The bolts start fifteen sizes up: 1.6 for 412, 413 and 51, 2.0 for 53, the scale (3) for 52.
    const case_t cases[] = {
        {412, 0, 0, 2, 24, {"ef153", "ef931"}},
        {413, 0, 0, 4, 24, {"ef153", "ef931", "ef930b", "ef803"}},
        {51, 0, 0, 3, 24, {"ef153", "ef931", "ef930b"}},
        {53, 0, 0, 3, 30, {"ef153", "ef931", "ef930", "ef803"}},
        {52, 5.7f, 1, 5, 45, {"ef153", "ef931", "ef930b"}},
        {54, 2.0f, 0, 2, 45, {"ef153", "ef931", "ef930", "ef803"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.number);
        EffectParam param = param_of(c.number);
        param.set_first(c.first);
        param.param2 = c.second;
        (void)CreateEffect(param);
        EXPECT_THAT(take_sounds(), ElementsAreArray(c.sounds));
        const std::vector<CLightningVolt*> bolts = effects_of<CLightningVolt>();
        // This has to stop the test on a mismatch, since the first bolt is read next and an empty
        // list has none.
        ASSERT_EQ(bolts.size(), c.bolts);
        EXPECT_NEAR(bolts[0]->start.y, c.top, 1e-4f);
        const bool blue = c.number == 51 || c.number == 53 || (c.number == 52 && c.second != 0);
        // Comparing two truth values checks both directions: the blue numbers must have this
        // colour and the others must not.
        EXPECT_EQ(bolts[0]->color == 0xffa0c8ffu, blue);
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, IceBlastsAndGustsComeInTheirNumbers) {
    struct case_t {
        std::int32_t number;
        // Counts the CEffectModel objects. The last three rows make none, so they are built
        // without meshes.
        std::size_t meshes;
        std::vector<std::string> sounds;
    };
    const case_t cases[] = {
        {48, 1, {"ef376", "ef051", "ef095"}},
        {50, 2, {"ef806", "ef803", "ef376", "ef051", "ef095"}},
        {414, 9, {"ef376", "ef051", "ef095", "ef806", "ef803"}},
        {35, 0, {"ef073", "ef810", "ef098"}},
        {441, 0, {"sb021", "ef908", "ef909", "ef044"}},
        {443, 0, {"sb021", "ef908", "ef909", "ef044"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.number);
        (void)CreateEffect(param_of(c.number));
        EXPECT_THAT(take_sounds(), ElementsAreArray(c.sounds));
        EXPECT_EQ(effects_of<CEffectModel>().size(), c.meshes);
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, AShockFollowsItsGustsToTheTarget) {
    EffectParam param = param_of(64);
    param.target = {11, 0, 2};
    param.set_first(0.4f);
    (void)CreateEffect(param);
    const std::vector<efEffect::CReppa*> shocks = effects_of<efEffect::CReppa>();
    ASSERT_EQ(shocks.size(), 1u);
    // A negative elapsed time holds the shock back. At 0.4 s it starts just as the first gust,
    // which lives 0.4 s, comes to its end at the target.
    EXPECT_NEAR(shocks[0]->elapsed, -0.4, 1e-6) << "the first value later";
    std::vector<double> gusts;
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        // Having a position animation is what marks a gust here; billboards that stay in place are
        // skipped.
        if (b != nullptr && b->animPos.function != nullptr) {
            gusts.push_back(b->age);
            EXPECT_EQ(b->animPos.a, (math::vec3_t{11, 0.05f, 2})) << "along the floor to the target";
            EXPECT_NEAR(b->lifetime, 0.4, 1e-6);
        }
    }
    // The gusts leave a tenth of a second apart, and the matcher also fixes their number at three
    // and their order in the batcher.
    EXPECT_THAT(gusts, testing::ElementsAre(0.0, -0.1, -0.2));
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(StatusRecipes, CharmsMeetOverTheUnitAndSoundWhenTheyDo) {
    struct case_t {
        std::int32_t number;
        float first;
        std::size_t flashes;
        // The time from creation to the meeting sounds. Each further throw adds 0.08 s to the
        // flight of 0.5 s: one throw gives 0.5, two give 0.58 and three give 0.66.
        double meet;
    };
    // 0.5 s of flight after the last throw, 0.08 s after the one before.
    for (const auto& [number, first, flashes, meet] :
         {case_t{660, 1, 6, 0.5}, case_t{661, 1, 12, 0.58}, case_t{662, 0, 0, 0.66}}) {
        SCOPED_TRACE(number);
        EffectParam param = param_of(number);
        param.set_first(first);
        (void)CreateEffect(param);
        EXPECT_THAT(take_sounds(), testing::ElementsAre("ef037"));
        std::size_t charms = 0;
        std::size_t crosses = 0;
        for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
            if (b == nullptr) {
                continue;
            }
            // The charms are recognised by their rotation animation's value of 8, and the crosses
            // by their colour, since both lie in the same group.
            charms += b->animRotation.a == 8.0f ? 1 : 0;
            crosses += b->initial.color == 0xDCFFFFFF ? 1 : 0;
        }
        // Six charms a throw, with one throw for 660, two for 661 and three for 662, so 6, 12 and
        // 18.
        EXPECT_EQ(charms, 6u * static_cast<std::size_t>(number - 659));
        EXPECT_EQ(crosses, flashes);
        // The meeting sounds come when the last charms meet.
        std::vector<std::string> late;
        double at = 0;
        frame(0);
        // Steps in hundredths of a second until something sounds. The limit of 2 s makes a number
        // that stays silent fail on the checks below instead of looping for ever.
        while (late.empty() && at < 2) {
            at += 0.01;
            late = frame(0.01).sounds;
        }
        // The margin is two steps of the loop, enough for the sound to be reported in the frame
        // after it was due.
        EXPECT_NEAR(at, meet, 0.02);
        // The rows with a first value expect the pair of hit sounds; 662 passes 0 and expects the
        // single other sound.
        const std::vector<std::string> expected =
            first != 0 ? std::vector<std::string>{"ef906", "ef014"} : std::vector<std::string>{"se023"};
        EXPECT_EQ(late, expected);
        CEffect::ClearAll();
    }
}

TEST_F(StatusRecipes, CharmsGoRoundTheTarget) {
    EffectParam param = param_of(445);
    param.target = {10, 0, 0};
    (void)CreateEffect(param);
    const std::vector<efEffect::CHakutoHold*> holds = effects_of<efEffect::CHakutoHold>();
    ASSERT_EQ(holds.size(), 6u);
    // Every sixth of a turn on a circle of 3 round the target, 3 up.
    EXPECT_LT(math::length(holds[0]->position_at(10) - math::vec3_t{13, 3, 0}), 1e-4f);
    // Index 3 is three sixths of a turn on, straight across the circle: x goes from 10 + 3 to 10 -
    // 3 while the height stays at 3.
    EXPECT_LT(math::length(holds[3]->position_at(10) - math::vec3_t{7, 3, 0}), 1e-4f);
    CEffect::ClearAll();
    param.number = 447;
    (void)CreateEffect(param);
    const std::vector<efEffect::CHakutoGourai*> thunder = effects_of<efEffect::CHakutoGourai>();
    // Six again go round the target, and one more makes seven. The size is asserted first because
    // index 6 is read next.
    ASSERT_EQ(thunder.size(), 7u);
    EXPECT_EQ(thunder[6]->position_at(10), (math::vec3_t{10, 8, 0})) << "the seventh over the target";
}

TEST_F(StatusRecipes, TrapNumbersHandBackTheirMark) {
    // All twelve numbers from 469 to 480 must return a CTrap that the handle owns. None is entered
    // in the table, so each stays with its handle, which goes out of scope at the end of the pass.
    for (std::int32_t number = 469; number <= 480; ++number) {
        SCOPED_TRACE(number);
        held_effect_t held = CreateEffect(param_of(number));
        ASSERT_TRUE(held.is_owned());
        auto* trap = dynamic_cast<efEffect::CTrap*>(held.get());
        // The cast gives null for an effect of another class, so the test stops here before the
        // pointer is used.
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->position(), (math::vec3_t{1, 0, 2}));
        EXPECT_FLOAT_EQ(trap->size(), 3.0f);
    }
}

} // namespace
} // namespace test
