/*
 * Drives puppet bodies, which are models, sprites or effects, through one interface and checks
 * what they show. An animation comes from a one-off play or from a pose request that lasts as long
 * as its handle; priorities decide between them, and advance moves the winner on. Opacity,
 * colours, inversion, elevation and ground level are likewise steered through handles that the
 * caller holds. Most changes reach the drawn model at the next advance, so many tests step by 0
 * before they look. The fixture supplies the stage, the catalogue and the files.
 */
#include "puppet/implement.h"

#include "content/kdl_json.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/sprite/sprite.h"
#include "device/support/x_models.h"
#include "field/map/field_map.h"
#include "puppet/load_accelerator.h"
#include "puppet/support/stage_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using puppet::timing_t;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class PuppetBody : public test::puppet_stage_t {};

/// Timing worked out by hand, to the last bits that a product of decimals may differ in.
bool same_timing(const timing_t& actual, const timing_t& expected) {
    // A NaN on either side counts as different, since no comparison with it holds.
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-12; };
    return near(actual.at_begin, expected.at_begin) && near(actual.at_contact, expected.at_contact) &&
           near(actual.at_impact, expected.at_impact) && near(actual.at_end, expected.at_end) &&
           near(actual.at_tail, expected.at_tail);
}

/// The first material of a model's first mesh.
D3DMeshMaterial& first_material(const CModel& model) {
    // The model must have a mesh with at least one material. The reference returned points into
    // the model and lasts no longer than it does.
    D3DMeshMaterial* first = nullptr;
    model.object()->ForEachMesh([&](D3DFrame&, D3DMesh& mesh) {
        first = &mesh.materials().front();
        return false;
    });
    return *first;
}

TEST_F(PuppetBody, ModelPlaysANamedAnimationOnItsCatalogueTiming) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    ASSERT_EQ(body.kind(), 'M');
    const puppet::play_result_t played = body.play("Slide", 3, false, true, 0);
    EXPECT_TRUE(played.started);
    EXPECT_EQ(played.animation->timing, (timing_t{0, 0.3, 0.4, 0.8, 1}));
    // The addresses are compared, not the values, so a second entry made for another spelling
    // would fail.
    EXPECT_EQ(&played.animation->timing, &body.animation("SLIDE").timing) << "one entry a name, in any case";
    EXPECT_DOUBLE_EQ(body.animation_length("Slide"), 1);
    // The fourth argument of play shows up here: true gives 1, and false gives -1 further down.
    EXPECT_EQ(body.current_player()->play, 1);

    // The head slides from x 0 to 30 in a second; the first locator is a unit above it.
    body.advance(0.5);
    const math::vec3_t head = body.make_locater(0)->position();
    EXPECT_NEAR(head.x, 15, 0.01);
    EXPECT_NEAR(head.y, 1, 0.01);
    // This makes 1.1 s in all, past the animation's end at 1 s.
    body.advance(0.6);
    EXPECT_TRUE(body.current_player()->done);
    EXPECT_NEAR(body.locator_position(0).x, 30, 0.01) << "a one-off play holds its last frame";

    // Over a given time the animation keeps its keys but runs faster.
    body.play("Slide", 3, false, false, 0.5);
    // A quarter of a second is half of the 0.5 s asked for, so the head is half way, at 15.
    body.advance(0.25);
    EXPECT_NEAR(body.locator_position(0).x, 15, 0.01);
    EXPECT_EQ(body.current_player()->play, -1);
}

TEST_F(PuppetBody, AnswersForNamesItLacksWithoutPlayingThem) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    // An unknown name still yields an animation to read, with its timing all zero and not marked
    // as real, so a caller need not test for null. The player is left untouched.
    const puppet::play_result_t played = body.play("ATTACK9");
    EXPECT_FALSE(played.started);
    EXPECT_TRUE(played.animation->timing.all_zero());
    EXPECT_FALSE(played.animation->real);
    EXPECT_EQ(body.current_player(), nullptr);

    // A model the catalogue lacks times its animations by their length.
    const auto bare = make('M', u"bare");
    EXPECT_EQ(bare->implementation().entry(), nullptr);
    // The length is 1 s, and contact and impact fall at 0.4 and 0.5 of it.
    EXPECT_EQ(bare->implementation().animation("Rise").timing, (timing_t{0, 0.4, 0.5, 1, 1}));
    EXPECT_TRUE(bare->implementation().play("Rise").started);
}

TEST_F(PuppetBody, SpritePlaysItsPatternOnTheCatalogueTiming) {
    const auto puppet = make('S', u"UNIT\\CH001");
    puppet::implement_t& body = puppet->implementation();
    ASSERT_EQ(body.kind(), 'S');
    // The cast is to a reference, so a holder of another kind throws instead of giving null. The
    // sprite belongs to the body and is watched through this reference for the rest of the test.
    const auto& sprite = dynamic_cast<const puppet::sprite_holder_t&>(*body.holder()).sprite();
    const puppet::play_result_t stand = body.play("STAND", 6);
    EXPECT_TRUE(stand.started);
    EXPECT_EQ(stand.animation->timing, (timing_t{0, 0.05, 0.1, 0.2, 0.2}));
    EXPECT_EQ(sprite.pattern_name(), "STAND");
    body.advance(0.15);
    EXPECT_EQ(sprite.cell, 1) << "cells of 100 ms";
    EXPECT_FALSE(body.current_player()->done);
    // The clock reaches 0.25 s, past the end of 0.2 s that the catalogue gives.
    body.advance(0.1);
    EXPECT_TRUE(body.current_player()->done);

    // RUN is not in the catalogue: two cells of 50 ms make it 0.1 s long.
    EXPECT_TRUE(same_timing(body.animation("RUN").timing, {0, 0.04, 0.05, 0.1, 0.1}));
    EXPECT_TRUE(body.play("RUN").started);
    EXPECT_EQ(sprite.pattern_name(), "RUN");
}

TEST_F(PuppetBody, TheMostUrgentRequestShowsUntilItsHandleDies) {
    const auto puppet = make('S', u"UNIT\\CH001");
    puppet::implement_t& body = puppet->implementation();
    const auto& sprite = dynamic_cast<const puppet::sprite_holder_t&>(*body.holder()).sprite();
    // The second argument is the key and the fifth the priority. A lower number is more urgent,
    // but -1 gives way to the others: 6 shows over it, and 2 shows over 6.
    const auto fallback = body.push_pose_request("RUN", 0x80007fff, true, false, -1, false);
    EXPECT_EQ(sprite.pattern_name(), "RUN");
    auto stand = body.push_pose_request("STAND", 1, true, false, 6, false);
    EXPECT_EQ(body.push_pose_request("STAND", 1, true, false, 6, false), stand) << "a duplicate is refused";
    EXPECT_EQ(sprite.pattern_name(), "STAND");
    // Priority 2 takes over within the call, without waiting for a step.
    auto dead = body.push_pose_request("RUN", 7, false, true, 2, true);
    EXPECT_EQ(puppet->current_pose_request().lock(), dead) << "standing must not hide death";
    EXPECT_EQ(sprite.pattern_name(), "RUN");
    // Dropping the handle withdraws the request, and the next step, even one of 0, finds the one
    // to show instead.
    dead.reset();
    body.advance(0);
    EXPECT_EQ(puppet->current_pose_request().lock(), stand);
    EXPECT_EQ(sprite.pattern_name(), "STAND");

    // A one-off play shows over a less urgent pose, and then the pose comes back.
    EXPECT_TRUE(body.play("RUN", 3).started);
    EXPECT_EQ(puppet->current_pose_request().lock(), stand) << "the pending request while a play runs";
    body.advance(0.05);
    EXPECT_EQ(sprite.pattern_name(), "RUN");
    body.advance(0.1);
    EXPECT_EQ(sprite.pattern_name(), "STAND");

    // A more urgent request cuts a play short; a kept play outlasts a newer, less urgent one.
    EXPECT_TRUE(body.play("RUN", 3, true).started);
    // Priority 5 is less urgent than the 3 of the kept play and has to wait; the 1 of the next
    // request is more urgent and cuts the play short.
    auto hug = body.push_pose_request("STAND", 5, true, false, 5, false);
    EXPECT_EQ(body.current_player()->name, "RUN");
    auto freeze = body.push_pose_request("STAND", 4, false, false, 1, false);
    EXPECT_EQ(body.current_player()->request.lock(), freeze);
    // With the three handles gone, the request of priority -1 is the one left to show.
    freeze.reset();
    hug.reset();
    stand.reset();
    body.advance(0);
    EXPECT_EQ(body.current_player()->request.lock(), fallback);
}

TEST_F(PuppetBody, APlayThatLosesLeavesThePoseWhereItIs) {
    const auto puppet = make('S', u"UNIT\\CH001");
    puppet::implement_t& body = puppet->implementation();
    const auto& sprite = dynamic_cast<const puppet::sprite_holder_t&>(*body.holder()).sprite();
    const auto freeze = body.push_pose_request("STAND", 4, true, false, 1, false);
    body.advance(0.15);
    ASSERT_EQ(sprite.cell, 1);
    // Priority 6 cannot displace the request of priority 1, so the play is refused. The pose has
    // run for 0.15 s and must keep its cell, where a restart would put it back to 0.
    EXPECT_FALSE(body.play("RUN", 6).started);
    EXPECT_EQ(sprite.pattern_name(), "STAND");
    EXPECT_EQ(sprite.cell, 1) << "the frozen pose does not start again";
}

TEST_F(PuppetBody, AnUnkeptPlayGivesWayOnlyToALaterRequest) {
    const auto puppet = make('S', u"UNIT\\CH001");
    puppet::implement_t& body = puppet->implementation();
    const auto fallback = body.push_pose_request("STAND", 0x80007fff, true, false, -1, false);
    auto stand = body.push_pose_request("STAND", 1, true, false, 6, false);
    // The third argument is left out, so the play is not kept. The 0.01 s below is well inside the
    // 0.1 s that RUN lasts; if the play ended by itself the test would prove nothing.
    ASSERT_TRUE(body.play("RUN", 3).started);
    // The pose that was waiting ends: the older fallback is no newcomer, and the run plays on.
    stand.reset();
    body.advance(0.01);
    EXPECT_FALSE(body.current_player()->requested);
    EXPECT_EQ(body.current_player()->name, "RUN");
    // Priority 7 is less urgent than the play's 3 and still takes over, because the request is
    // newer than the play.
    const auto hungry = body.push_pose_request("STAND", 2, true, false, 7, false);
    EXPECT_EQ(body.current_player()->request.lock(), hungry);
}

TEST_F(PuppetBody, ALoopingPoseSurvivesAnEnormousStep) {
    const auto puppet = make('M', u"walker");
    std::size_t heard = 0;
    const auto slide = puppet->implementation().push_pose_request(
        "Slide", [&](std::string_view) { ++heard; }, 9, true, false, 3, false);
    // The step covers a thousand million laps of a one-second animation. The listener may hear
    // only a bounded number of them, and the time left over must lie inside one lap.
    puppet->implementation().advance(1e9);
    EXPECT_LT(heard, 1000u) << "laps beyond a bound are passed over";
    EXPECT_EQ(puppet->implementation().current_player()->request.lock(), slide);
    EXPECT_LT(puppet->implementation().current_player()->time, 1);
}

TEST_F(PuppetBody, ARealAnimationIsNeverTimedAllAtZero) {
    // Keys that end at 0 give the animation the length and timing of the file's, a second.
    files.write("data/btPuppet.dat", content::kdl_from_json(R"({"walker": {"animations": {
        "Slide": {"keys": {"0": "begin"}}, "Rise": {"keys": {"0": "begin"}, "timing": [0, 0, 0, 0, 0]}}}})"));
    // The catalogue has to be read again before the body is made, or the one loaded earlier would
    // still supply the timing.
    puppet::reset_catalogue();
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    for (const std::string_view name : {"Slide", "Rise"}) {
        // Slide has no timing of its own and Rise gives five zeros; both fall back to the shares
        // of the file's length, 0.4 and 0.5 of one second.
        EXPECT_TRUE(same_timing(body.animation(name).timing, {0, 0.4, 0.5, 1, 1})) << name;
        EXPECT_DOUBLE_EQ(body.animation_length(name), 1) << name;
    }
    // Whatever loading had to say is taken out of the log and not judged here.
    log.take();
}

TEST_F(PuppetBody, CopiesAnotherBodysRequestAndStateMotions) {
    const auto carrier = make('S', u"UNIT\\CH001");
    const auto bogey = make('S', u"UNIT\\CH001");
    const auto hug = carrier->implementation().push_pose_request("STAND", 5, true, false, 5, false);
    const auto own = bogey->implementation().push_pose_request("STAND", 5, true, false, 6, false);
    // Pushing a like request again would hand back the existing one, but a clone is always a new
    // request. It is shown at once, since its 5 is more urgent than the bogey's own 6.
    const auto copied = bogey->implementation().clone_pose_request(*carrier->current_pose_request().lock());
    EXPECT_NE(copied, own) << "a copy of its own, though the bogey has a like request";
    EXPECT_EQ(copied->name, "STAND");
    EXPECT_EQ(copied->key, 5u);
    EXPECT_EQ(copied->priority, 5);
    EXPECT_EQ(bogey->current_pose_request().lock(), copied);

    // A run loops while its handle lives, and a kept play is left alone by it.
    puppet::implement_t& body = bogey->implementation();
    // The play is kept, so the state motion started next has to wait until STAND is over at 0.2 s;
    // the step of 0.25 s passes that point.
    EXPECT_TRUE(body.play("STAND", 3, true).started);
    auto run = body.start_state_motion("RUN", 111, 0);
    EXPECT_EQ(body.current_player()->name, "STAND");
    EXPECT_EQ(body.current_keep(), 1);
    body.advance(0.25);
    EXPECT_EQ(body.current_player()->request.lock(), run);
    EXPECT_TRUE(body.current_player()->loop);
    // Once the run's handle is dropped, the copied request, held all this time, shows again.
    run.reset();
    body.advance(0);
    EXPECT_EQ(body.current_player()->request.lock(), copied);
}

TEST_F(PuppetBody, ARequestHearsTheTimeKeysOfItsAnimation) {
    const auto puppet = make('M', u"walker");
    std::vector<std::string> heard;
    const auto slide = puppet->implementation().push_pose_request(
        "Slide", [&](std::string_view key) { heard.emplace_back(key); }, 9, false, false, 3, false);
    puppet->implementation().advance(0);
    // Keys are told when a step passes them, and once each: "hit" lies within the first half
    // second, and "end" comes when the next step reaches 1.1 s, past the end of the animation.
    puppet->implementation().advance(0.5);
    EXPECT_THAT(heard, ElementsAre("begin", "hit"));
    puppet->implementation().advance(0.6);
    EXPECT_THAT(heard, ElementsAre("begin", "hit", "end"));
}

TEST_F(PuppetBody, FactorsMultiplyWhileTheyAreHeld) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    EXPECT_DOUBLE_EQ(body.opacity(), 1);
    const std::uint32_t before = body.looks().alphas.stamp();
    // A factor is a number the caller holds and the body multiplies in. Two halves make 0.25, and
    // letting go of one brings back 0.5 without a step.
    auto half = body.add_factor(0.5);
    auto quarter = body.add_factor(0.5);
    EXPECT_DOUBLE_EQ(body.opacity(), 0.25);
    // The stamp goes up by one with each factor added, so a user of the list can tell that it has
    // changed.
    EXPECT_EQ(body.looks().alphas.stamp(), before + 2);
    half.reset();
    EXPECT_DOUBLE_EQ(body.opacity(), 0.5);
    // A factor without a value starts at 1 and changes nothing until it is written to.
    const auto one = body.add_factor();
    EXPECT_DOUBLE_EQ(body.opacity(), 0.5);

    auto red = body.add_color({1, 0.5f, 0.5f, 1});
    auto dim = body.add_color({0.5f, 0.5f, 1, 1});
    // Colours multiply channel by channel: red is 1 x 0.5 = 0.5 and green 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(body.looks().color().r, 0.5f);
    EXPECT_FLOAT_EQ(body.looks().color().g, 0.25f);

    // Nothing is drawn at opacity 0.
    *quarter = 0;
    body.advance(0);
    EXPECT_FALSE(body.holder()->model()->drawn);
    quarter.reset();
    body.advance(0);
    EXPECT_TRUE(body.holder()->model()->drawn);

    // Another body takes a copy of the lists; the factors stay its owners'.
    const auto other = make('M', u"walker");
    other->implementation().copy_look_list(body.looks().colors, true);
    EXPECT_FLOAT_EQ(other->implementation().looks().color().g, 0.25f);
    // The copied list refers to the same factors without owning them: when red goes here, the
    // other body's green rises from 0.25 to 0.5.
    red.reset();
    EXPECT_FLOAT_EQ(other->implementation().looks().color().g, 0.5f);

    auto frozen = std::make_shared<bool>(true);
    body.add_invert_flag(frozen);
    EXPECT_TRUE(body.looks().inverted());
    // The inverse flag is copied in the same way, so dropping the one token clears it on the other
    // body too.
    other->implementation().copy_invert_list(body, false);
    frozen.reset();
    EXPECT_FALSE(other->implementation().looks().inverted());
}

TEST(PuppetLooks, TheNewestLiveInvertTokenDecides) {
    puppet::look_lists_t looks;
    const auto frozen = std::make_shared<bool>(true);
    looks.inverts.add_shared(frozen);
    // The list does not keep its tokens alive. Once this one is dropped, the older true token
    // decides again.
    auto thawed = std::make_shared<bool>(false);
    looks.inverts.add_shared(thawed);
    EXPECT_FALSE(looks.inverted()) << "a later false token puts the colours back";
    thawed.reset();
    EXPECT_TRUE(looks.inverted());
}

TEST(PuppetLooks, ChangeCountersSkipZeroWhenTheyWrap) {
    puppet::change_counter_t counter;
    EXPECT_EQ(counter.count(), 0u);
    counter.set(0xffffffff);
    // One more than 0xffffffff would be 0, which is the count of a counter that was never touched,
    // so it goes on to 1 instead.
    counter.bump();
    EXPECT_EQ(counter.count(), 1u);
}

TEST_F(PuppetBody, TheShadowFollowsTheBody) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    // A body has no shadow until set_shadow gives it one.
    EXPECT_FALSE(body.shadow_corners());
    // The catalogue doubles the size: a square of side 2 round the feet, a hundredth above them, half dark.
    body.set_shadow(1, 0.5f, {0, 0, 0});
    auto corners = body.shadow_corners();
    ASSERT_TRUE(corners);
    // Seen from above: the far left corner first, the near right one last.
    EXPECT_EQ((*corners)[0].position, (math::vec3_t{-1, 0.01f, 1}));
    EXPECT_EQ((*corners)[0].uv, (math::vec2_t{0, 1}));
    EXPECT_EQ((*corners)[3].position, (math::vec3_t{1, 0.01f, -1}));
    EXPECT_EQ((*corners)[3].uv, (math::vec2_t{1, 0}));
    // Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ(gfx::alpha_of((*corners)[0].color), 128u);

    body.position = {5, 3, -2};
    const auto half = body.add_factor(0.5);
    // The shadow follows at the step: x is 5 - 1, y is 3 + 0.01 and z is -2 + 1. The body's
    // opacity of 0.5 halves the alpha from 128 to 64.
    body.advance(0);
    corners = body.shadow_corners();
    EXPECT_EQ((*corners)[0].position, (math::vec3_t{4, 3.01f, -1})) << "no ground level: under the body";
    EXPECT_EQ(gfx::alpha_of((*corners)[0].color), 64u);

    // A level override keeps it on the ground while the body is up in the air.
    auto ground = body.add_level_override(0);
    body.advance(0);
    // The near right corner is at 5 + 1 and -2 - 1, while the height comes from the override and
    // not from the body's 3.
    EXPECT_EQ(body.shadow_corners()->at(3).position, (math::vec3_t{6, 0.01f, -3}));
    ground.reset();
    body.update_level();
    // No floor is loaded in this test, so without the override there is no level, and NaN says so.
    EXPECT_TRUE(std::isnan(body.level()));

    // A size of 0 takes the shadow away again.
    body.set_shadow(0, 0.5f, {});
    EXPECT_FALSE(body.shadow_corners());
    // A body whose catalogue entry has no shadow casts none.
    const auto sprite = make('S', u"UNIT\\CH001");
    sprite->implementation().set_shadow(1, 1, {});
    EXPECT_FALSE(sprite->implementation().shadow_corners());
}

TEST_F(PuppetBody, ElevationAddsItsLiftingOffsets) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    body.set_elevation(2, 0.5f);
    // The elevation is base times factor plus the offsets: 2 x 0.5 = 1, and 1.1 with the lift of
    // 0.1.
    EXPECT_FLOAT_EQ(body.elevation(), 1);
    const auto lift = std::make_shared<float>(0.1f);
    body.add_elevation_offset(lift);
    EXPECT_FLOAT_EQ(body.elevation(), 1.1f);
    body.advance(0);
    // The locator's own height of 1 plus the elevation of 1.1.
    EXPECT_NEAR(body.locator_position(1).y, 2.1f, 1e-5) << "the lift raises the drawn body";
    body.set_elevation(std::nanf(""), std::nanf(""));
    EXPECT_FLOAT_EQ(body.elevation(), 0.1f) << "NaN keeps the base and zeroes the factor";
    body.set_elevation(std::nanf(""), 1);
    // 2 x 1 + 0.1: the base of 2 has survived both calls with NaN, and the factor alone is new.
    EXPECT_FLOAT_EQ(body.elevation(), 2.1f);
}

TEST_F(PuppetBody, ShowsWhereTheStagePutsItWhileTimeStandsStill) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    const auto still = std::make_shared<int>();
    // The token has to stay alive for as long as the input is to be blocked, so the test holds it
    // to the end.
    layer().core.state_maker().block_input(still);
    body.position = {3, 0, 0};
    const auto gone = body.add_factor(0);
    frame();
    // The fourth row of a Direct3D matrix holds the translation, so this is the x at which the
    // model is placed.
    EXPECT_FLOAT_EQ(body.holder()->model()->placement().m[3][0], 3);
    EXPECT_FALSE(body.holder()->model()->drawn) << "a body that is taken off the stage vanishes at once";
}

/// Counts the sub-steps it is given.
struct step_counter_t : advancer::node_t {
    void advance(const inputter::state_t& state) override { steps.push_back(state.step); }
    std::vector<double> steps;
};

TEST_F(PuppetBody, StepsItsNodesInsideEachSubStep) {
    const auto puppet = make('S', u"UNIT\\CH001");
    auto counter = std::make_shared<step_counter_t>();
    puppet->implementation().add_advancer(counter);
    puppet->implementation().advance(0.04);
    // 0.04 s is 2.4 sixtieths, so it takes three steps, and their sum must be the whole time
    // again.
    ASSERT_EQ(counter->steps.size(), 3u) << "at most a sixtieth of a second each";
    EXPECT_DOUBLE_EQ(counter->steps[0] + counter->steps[1] + counter->steps[2], 0.04);
    // Time that is no time, or too much to step through, is bounded.
    counter->steps.clear();
    puppet->implementation().advance(std::nan(""));
    puppet->implementation().advance(-1);
    // NaN and a negative time each become one step of 0, so the nodes are still called but no time
    // passes.
    EXPECT_THAT(counter->steps, ElementsAre(0.0, 0.0));
    counter->steps.clear();
    puppet->implementation().advance(1e9);
    ASSERT_EQ(counter->steps.size(), puppet::implement_t::most_sub_steps);
    // The number of steps is capped, and the last one takes what is left of the time instead of
    // losing it.
    EXPECT_GT(counter->steps.back(), 1e8);
    // The test gives up its handle, and one more step has to come through.
    counter.reset();
    puppet->implementation().advance(0.04);
}

TEST_F(PuppetBody, ACopyStandsStillWhereTheBodyWas) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    body.position = {2, 0, 0};
    body.play("Slide");
    body.advance(0.5);
    const auto copy = std::make_shared<puppet::puppet_t>(*puppet);
    puppet::implement_t& still = copy->implementation();
    EXPECT_EQ(still.position, body.position);
    // Half of the slide puts the head at 15, and the body stands at 2.
    EXPECT_NEAR(still.locator_position(0).x, 17, 0.01);
    still.advance(0.3);
    body.advance(0.3);
    EXPECT_NEAR(still.locator_position(0).x, 17, 0.01);
    // The original goes on to 0.8 s, which is 24 + 2 = 26, while the copy stays at 17 although it
    // was advanced by the same time.
    EXPECT_NEAR(body.locator_position(0).x, 26, 0.01);
}

TEST_F(PuppetBody, ACopyShowsThePictureTheBodyShows) {
    (void)test::write_model("faced.x", "Frame Body { " + test::x_square(test::x_material("face", "1;1;1")) + " }");
    write_picture("mesh/smile.png", gfx::image_t({4, 4}, 0xffffffff));
    // An older body of the same file, which shows its own picture.
    const auto plain = make('M', u"faced");
    const auto puppet = make('M', u"faced");
    auto& model = dynamic_cast<puppet::model_holder_t&>(*puppet->implementation().holder());
    ASSERT_TRUE(model.set_material_texture("face", u"smile.png"));
    const auto copy = std::make_shared<puppet::puppet_t>(*puppet);
    const std::shared_ptr<D3DTexture>& shown = first_material(*model.model()).texture;
    // Two missing textures would compare equal, so the picture is shown to be there first.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(first_material(*copy->implementation().holder()->model()).texture, shown);
}

TEST_F(PuppetBody, FindsALocatorByItsNameInAnyCase) {
    const auto walker = make('M', u"walker");
    // The answer is the index that locator_position and make_locater take. As 0 is a valid index,
    // a name that is not found gives nullopt.
    EXPECT_EQ(walker->implementation().locator_index("SUPPORT"), 1u);
    EXPECT_EQ(walker->implementation().locator_index("support"), 1u);
    EXPECT_EQ(walker->implementation().locator_index("Head"), std::nullopt) << "a frame is no name";
    EXPECT_EQ(walker->implementation().locator_index(""), std::nullopt) << "the unnamed locators are not found";
    EXPECT_EQ(make('S', u"UNIT\\CH001")->implementation().locator_index("SUPPORT"), std::nullopt);
}

TEST_F(PuppetBody, ALocaterOutlivesItsBody) {
    auto puppet = make('S', u"UNIT\\CH001");
    puppet->implementation().position = {1, 2, 3};
    puppet->implementation().advance(0);
    // A locater watches its body without owning it. It goes on answering while someone else holds
    // the implementation, and gives NaN after the last holder has let go.
    const auto locater = puppet->implementation().make_locater(0);
    EXPECT_EQ(locater->position(), (math::vec3_t{1, 2, 3})) << "a body without locators answers its feet";
    std::shared_ptr<puppet::implement_t> kept = puppet->shared_implementation();
    puppet.reset();
    EXPECT_EQ(locater->position(), (math::vec3_t{1, 2, 3})) << "kept by another holder";
    kept.reset();
    EXPECT_TRUE(std::isnan(locater->position().x));
}

TEST_F(PuppetBody, TheLoadAcceleratorKeepsEachFileWhileItLives) {
    {
        const auto a = make('M', u"walker");
        // Making a body does not start an accelerator by itself; one exists while somebody holds
        // the storage.
        EXPECT_TRUE(puppet::load_accelerator().expired());
    }
    const auto storage = puppet::keep_load_accelerator();
    // A second call joins the storage that is already held instead of making another.
    EXPECT_EQ(puppet::keep_load_accelerator(), storage);
    const auto first = make('M', u"walker");
    const auto second = make('M', u"WALKER");
    const auto third = make('M', u"bare");
    ASSERT_TRUE(storage->loader);
    // Three bodies but two files, as walker and WALKER count as one.
    EXPECT_EQ(storage->loader->kept(), 2u);
    EXPECT_FALSE(storage->busy);
    // Bodies of one file still have a model each, so posing one does not move the other.
    EXPECT_NE(first->implementation().holder()->model(), second->implementation().holder()->model());
}

TEST_F(PuppetBody, AMissingFileLeavesABodyThatShowsNothing) {
    const auto puppet = make('M', u"nobody");
    // The small letter marks a body whose file could not be loaded. Such a body can be used like
    // others, but a play does not start on it.
    EXPECT_EQ(puppet->implementation().kind(), 'm');
    EXPECT_FALSE(puppet->implementation().play("STAND").started);
    EXPECT_THAT(log.take(), HasSubstr("the model \"nobody\" cannot be loaded"));
}

TEST_F(PuppetBody, DrawsBodiesAndTheirShadowsOnTheField) {
    ASSERT_TRUE(load_floor());
    world().set_camera({0, 0.5f, 0}, 0, 0.6f, 8);
    const auto sprite = make('S', u"UNIT\\CH001");
    sprite->implementation().play("STAND");
    // The walker stands high above the view; its shadow stays on the floor.
    const auto walker = make('M', u"walker");
    puppet::implement_t& body = walker->implementation();
    body.position = {1.5f, 100, 0};
    // Without the override the shadow would hang under the body at a height of 100, out of view
    // like the walker itself.
    const auto ground = body.add_level_override(0);
    body.set_shadow(1, 0.6f, {});
    frame();
    draw();
    keep_screenshot("puppet_bodies");
    const gfx::image_t both = screenshot();

    // The pictures are compared in pairs that differ in one thing: first the sprite is faded to
    // nothing, then the shadow is taken away.
    const auto hidden = sprite->implementation().add_factor(0);
    frame();
    draw();
    const gfx::image_t shadow_only = screenshot();
    EXPECT_FALSE(std::ranges::equal(both.pixels(), shadow_only.pixels())) << "the sprite is drawn";
    body.set_shadow(0, 0, {});
    frame();
    draw();
    EXPECT_FALSE(std::ranges::equal(shadow_only.pixels(), screenshot().pixels())) << "the shadow is drawn";
    EXPECT_EQ(log.take(), "");
}

} // namespace

namespace {

/// An effect body that notes what the body asks of it.
struct noted_effect_t : puppet::effect_body_i {
    void place(const puppet::placement_t& placement) override { position = placement.position; }
    // Just the opacity of the look is noted; the other parts of it are passed over.
    void apply_look(const puppet::look_t& look) override { opacity = look.opacity; }
    void show(bool on) override { shown = on; }
    void step(double seconds) override { stepped += seconds; }
    [[nodiscard]] std::shared_ptr<const void> resource() const override { return resource_; }

    math::vec3_t position;
    double opacity = 1;
    bool shown = false;
    double stepped = 0;
    // Stands for what the effect is made of. The test compares the pointer, so the number in it
    // does not matter.
    std::shared_ptr<int> resource_ = std::make_shared<int>(0);
};

TEST_F(PuppetBody, EffectBodiesComeThroughTheHook) {
    const auto without = std::make_shared<puppet::puppet_t>(layer(), 42, 1, u"", 2, 0.5f, 0.25f, false);
    EXPECT_EQ(without->implementation().kind(), 'E');
    EXPECT_TRUE(without->implementation().resources().empty()) << "nothing shows it until the hook is set";

    std::shared_ptr<noted_effect_t> noted;
    puppet::effect_body_request_t asked;
    // The hook belongs to the whole program and the function refers to locals of this test, so it
    // is taken out again as soon as the body has been made. The body keeps the effect it was
    // given.
    puppet::effect_body_hook() = [&](const puppet::effect_body_request_t& request) {
        asked = request;
        return noted = std::make_shared<noted_effect_t>();
    };
    const auto puppet = std::make_shared<puppet::puppet_t>(layer(), 42, 1, u"", 2, 0.5f, 0.25f, false);
    puppet::effect_body_hook() = nullptr;
    EXPECT_EQ(asked.number, 42);
    EXPECT_EQ(asked.listed, 1);
    EXPECT_FLOAT_EQ(asked.scale, 2);
    EXPECT_FLOAT_EQ(asked.b, 0.25f);
    puppet::implement_t& body = puppet->implementation();
    body.position = {1, 0, 2};
    const auto half = body.add_factor(0.5);
    body.advance(0.1);
    EXPECT_EQ(noted->position, (math::vec3_t{1, 0, 2}));
    EXPECT_DOUBLE_EQ(noted->opacity, 0.5);
    EXPECT_TRUE(noted->shown);
    // The time arrives in steps of at most a sixtieth of a second, so the sum may miss 0.1 by its
    // last bits.
    EXPECT_NEAR(noted->stepped, 0.1, 1e-12);
    EXPECT_THAT(body.resources(), ElementsAre(noted->resource_));
}

TEST_F(PuppetBody, CarriesAccessoriesAndFindsItsFaces) {
    const auto puppet = make('M', u"walker");
    puppet::implement_t& body = puppet->implementation();
    // The two refusals have different causes, as the log tells: LOST is known but its file cannot
    // be loaded, while CROWN is not known at all. A name attached twice is listed once, in its
    // first spelling.
    EXPECT_TRUE(body.attach_accessory("hat"));
    EXPECT_TRUE(body.attach_accessory("HAT")) << "once is enough";
    EXPECT_FALSE(body.attach_accessory("LOST"));
    EXPECT_FALSE(body.attach_accessory("CROWN"));
    EXPECT_THAT(body.accessories(), ElementsAre("hat"));
    EXPECT_EQ(body.resources().size(), 2u) << "the body's model and the hat's";
    EXPECT_THAT(log.take(), AllOf(HasSubstr("\"nowhere\" cannot be loaded"), HasSubstr("no accessory \"CROWN\"")));
    // The hat fades with the body that wears it.
    const auto half = body.add_factor(0.5);
    body.advance(0);
    // The resources are handed out without a type, so this cast is right only because the second
    // one, after the body's own model, is the hat's map.
    const auto hat = std::static_pointer_cast<const CFieldMap>(body.resources()[1]);
    EXPECT_FLOAT_EQ(first_material(*hat->model()).colors.diffuse.a, 0.5f);
    // And it is drawn under the body's render callback, whether that came before it or after.
    EXPECT_FALSE(hat->model()->render_hook);
    body.set_render_callback([](bool) { return false; });
    EXPECT_TRUE(hat->model()->render_hook);
    const auto other = make('M', u"walker");
    // The other order: the callback is set first, and the hat attached later has to take it over.
    other->implementation().set_render_callback([](bool) { return false; });
    ASSERT_TRUE(other->implementation().attach_accessory("HAT"));
    EXPECT_TRUE(
        std::static_pointer_cast<const CFieldMap>(other->implementation().resources()[1])->model()->render_hook);

    // Face 2 has no picture of its own and falls back to face 0; face 3 has neither.
    write_picture("mesh/walker/face0.png", gfx::image_t({4, 4}, 0xffffffff));
    // The table says where a face without a picture looks next: 2 goes to 0, whose picture exists,
    // and 4 goes to 3, which leads nowhere. That leaves parts 0 and 2, both with the same picture.
    const auto fallbacks =
        std::make_shared<const puppet::face_fallbacks_t>(puppet::face_fallbacks_t{{2, {0}}, {4, {3}}});
    const auto parts = body.setup_parts(u"nothing", u"walker", body.entry(), body.holder()->model(), fallbacks);
    ASSERT_EQ(parts->parts.size(), 2u);
    EXPECT_EQ(parts->parts.at(0).texture, u"walker\\face0.png");
    EXPECT_EQ(parts->parts.at(2).texture, u"walker\\face0.png");
    // With no catalogue entry and no second name to go by there are no parts, although the picture
    // is there.
    EXPECT_TRUE(body.setup_parts(u"walker", {}, nullptr, body.holder()->model(), fallbacks)->parts.empty());
}

TEST_F(PuppetBody, CallsItsRenderCallbackAroundItsDrawing) {
    ASSERT_TRUE(load_floor());
    world().set_camera({0, 1, 0}, 0, 0.3f, 30);
    const auto puppet = make('M', u"walker");
    std::vector<bool> calls;
    // The argument is true before the drawing and false after it.
    puppet->implementation().set_render_callback([&](bool before) {
        calls.push_back(before);
        return false;
    });
    frame();
    draw();
    // The number of calls is left open beyond one pair; the first and the last are what count.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_TRUE(calls.front());
    EXPECT_FALSE(calls.back());
    calls.clear();
    // Null takes the callback away, and the next draw no longer calls it.
    puppet->implementation().set_render_callback(nullptr);
    draw();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PuppetBody, AModelKeptPastItsBodyNeitherShowsNorCallsBack) {
    ASSERT_TRUE(load_floor());
    world().set_camera({0, 1, 0}, 0, 0.3f, 30);
    auto puppet = make('M', u"walker");
    int calls = 0;
    puppet->implementation().set_render_callback([&calls](bool) {
        ++calls;
        return false;
    });
    // This keeps the model alive past its body, as another user of the resources might.
    const std::vector<std::shared_ptr<const void>> kept = puppet->implementation().resources();
    ASSERT_EQ(kept.size(), 1u);
    puppet.reset();
    const auto& model = *std::static_pointer_cast<const CFieldMap>(kept.front())->model();
    // The body has to hide the model and take out its hook as it goes; otherwise the model would
    // still be drawn and would call back on behalf of a body that is gone.
    EXPECT_FALSE(model.drawn);
    EXPECT_FALSE(model.render_hook);
    frame();
    draw();
    EXPECT_EQ(calls, 0);
}

TEST_F(PuppetBody, TellsTheUsersOfItsModelItsEvents) {
    (void)test::write_model("eventful.x", test::x_puppet() + R"(Events { "Slide"; 0; 2; 15, 7, 99, 20, 0, 1; })");
    const auto puppet = make('M', u"eventful");
    auto user = make('S', u"UNIT\\CH001");
    std::vector<std::pair<std::string, std::uint32_t>> heard;
    // The hook sits on the user, a sprite here, and hears the events of the model that the other
    // puppet plays.
    user->implementation().model_event_hook = [&](std::string_view set, const animation_event_t& event) {
        heard.emplace_back(set, event.parameter);
    };
    puppet->implementation().register_user(user);
    const auto& model = dynamic_cast<const puppet::model_holder_t&>(*puppet->implementation().holder());
    // Registering does not keep the user alive: the count falls to 0 as soon as the test drops it.
    EXPECT_EQ(model.user_count(), 1u);
    puppet->implementation().play("Slide");
    puppet->implementation().advance(0.6);
    EXPECT_THAT(heard, ElementsAre(std::pair{std::string("Slide"), 99u})) << "the sound at tick 20 is not told";
    user.reset();
    EXPECT_EQ(model.user_count(), 0u);
    // A sprite's holder has no users.
    puppet::register_user(*make('S', u"UNIT\\CH001")->implementation().holder(), puppet);
}

} // namespace
