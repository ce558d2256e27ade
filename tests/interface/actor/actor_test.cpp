// Stage actors on their bodies: placement, looks, the informer and what it leaves behind, the facade's map of actors.

#include "content/kdl_json.h"
#include "data/support/data_folder.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/bases.h"
#include "interface/implement.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float pi = std::numbers::pi_v<float>;

// A model record with a different value in nearly every field, so that a mixed-up field shows in
// the results. Its name has no folder; the body is expected under "ENEMY\\WALKER", the key that
// the fixture writes to the catalogue.
actorinf_t model_record(std::int32_t id) {
    actorinf_t record;
    record.id = id;
    record.kind = body_kind_t::model;
    record.name = "WALKER";
    record.shadow_size = 1.5f;
    record.lift = 0.5f;
    record.depth = 0.25f;
    record.default_elevation = 2;
    record.width = 1;
    record.height = 3;
    return record;
}

// A sprite record found by number instead of name. Its sizes keep their defaults, so tests that
// measure use the model records.
actorinf_t sprite_record(std::int32_t id, std::int32_t number) {
    actorinf_t record;
    record.id = id;
    record.kind = body_kind_t::sprite;
    record.number = number;
    return record;
}

// A stage over a small catalogue and an actor table. The tests choose a record by id: 1 is a plain
// model, 2 a sprite, 3 has the fixed yaw flag, 4 has no size and 5 has a default pose. The floor
// size and the actor hooks are reached through free functions and not through the stage, so each
// test sets them anew here.
class StageActors : public test::puppet_stage_t {
protected:
    StageActors() {
        // The model of the fixture under the name a model record asks for.
        files.write("data/btPuppet.dat", content::kdl_from_json(R"({
            "ENEMY\\WALKER": {"kind": "M", "file": "walker", "scale": 1, "shadow": {"size": 2, "texture": ""},
                "animations": {"Slide": {"keys": {"0": "begin", "1": "end"}, "timing": [0, 0.3, 0.4, 0.8, 1]},
                               "FREEZE": {"keys": {"0": "begin", "2": "end"}, "timing": [0, 0, 0, 2, 2]}}},
            "unit\\CH001": {"kind": "S",
                "animations": {"STAND": {"keys": {"0": "begin", "0.2": "end"}, "timing": [0, 0.05, 0.1, 0.2, 0.2]}}}
        })"));
        // Has to follow the write above and come before the first actor, so that bodies are looked
        // up in the new file and not in entries read earlier.
        puppet::reset_catalogue();
        // The expected world positions rest on this size. A cell is 5 units wide, column 6 lies at
        // x 0 and row 4 at z 0, and z falls as the row grows: cell (4, 5) is at x (4 - 6) * 5 =
        // -10 and z (4 - 5) * 5 = -5.
        set_floor_grid_size(12, 10);
        actorinf_t jittered = model_record(3);
        jittered.flags = fld_flags_t<actor_flag_t, 0x80, 2>({actor_flag_t::fixed_yaw});
        actorinf_t wide = model_record(4);
        // NaN marks a size as absent; a zero would be a real size.
        wide.width = nan;
        wide.height = nan;
        actorinf_t posed = model_record(5);
        posed.pose = "Slide";
        data.put_table(actor_table, {model_record(1), sprite_record(2, 1), jittered, wide, posed});
        // Turns a state number into an animation name. The freeze state has its own; every other
        // number gives "Slide", which is why passive state 2 and motion 3 both lead to it in the
        // tests below.
        actor_hooks().motion_of = [](std::int32_t state) -> std::optional<motion_entry_t> {
            if (state == freeze_passive) {
                return motion_entry_t{"FREEZE", 1, false};
            }
            return motion_entry_t{"Slide", 3, false};
        };
    }
    // The hooks outlive the fixture, so they are emptied for the tests that follow.
    ~StageActors() override { actor_hooks() = {}; }

    // Fills in only who, what and where. Direction, scale, alpha and the rest keep the request's
    // defaults, and a test sets just those it is about.
    unit_actor_init_t request(gameid::UNIT_ID unit, std::int32_t record, math::point_t cell = {4, 5}) {
        unit_actor_init_t init;
        init.unit = unit;
        init.record_id = record;
        init.cell_x = cell.x;
        init.cell_y = cell.y;
        return init;
    }

    test::data_folder_t data;
    // Declared after the data folder and so destroyed before it: the stage and its actors go while
    // the folder still exists.
    implement_t stage{layer()};
};

TEST_F(StageActors, StandsOnItsCellFacingItsDirection) {
    unit_actor_init_t init = request(7, 1, {4, 5});
    init.size = 3;
    init.direction = 2;
    init.unit_scale = 2;
    init.shadow_strength = 0.6;
    const std::shared_ptr<actor_t> actor = stage.add_actor(&init);
    ASSERT_TRUE(actor);
    EXPECT_EQ(stage.actors_made(), 1);
    const math::vec3_t cell = grid_cell_world(math::point_t{4, 5});
    // The logical position is the bare cell. The offset for the size is added only for the body
    // and the draw position, so code that needs the cell must not read it back from the body.
    EXPECT_EQ(*actor->position(), cell);
    // A unit of size 3 is centred (3 - 1) / 2 = 1 cell further along both axes: 5 units in x, and
    // -5 in z because rows run towards negative z.
    EXPECT_EQ(actor->size_offset(), (math::vec3_t{5, 0, -5}));
    const puppet::implement_t& body = actor->body_implementation();
    EXPECT_EQ(body.position, (math::vec3_t{cell.x + 5, cell.y, cell.z - 5}));
    EXPECT_EQ(*actor->draw_position(), body.position);
    // Directions are steps of 45 degrees, so 2 is a quarter turn.
    EXPECT_FLOAT_EQ(body.yaw, pi / 2);
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi / 2);
    // The record's lift of 0.5 is multiplied by the unit scale of 2. Its depth of 0.25 and, below,
    // its elevation of 2 are taken as they are.
    EXPECT_EQ(body.offset, (math::vec3_t{0, 1.0f, 0.25f}));
    EXPECT_FLOAT_EQ(body.tilt_pivot, 0.01f);
    EXPECT_FLOAT_EQ(body.elevation(), 2);
    EXPECT_EQ(body.kind(), 'M');
    EXPECT_EQ(body.name(), u"ENEMY\\WALKER");
    EXPECT_EQ(actor->marker().cell, (math::point_t{4, 5}));

    // Without a facing the body keeps its own; a record of flag 0x08 stands at 270 degrees and a jitter of whole
    // tens of degrees up to 60 either way.
    init.direction = 8;
    EXPECT_FLOAT_EQ(stage.add_actor(&init)->body_implementation().yaw, 0);
    init.direction = -1;
    init.record_id = 3;
    // Several units are tried because one jitter could fit by chance. A yaw of 300 degrees, for
    // example, gives 30 here, and 30 / 10 is whole; the small tolerances absorb the conversion
    // from radians.
    for (gameid::UNIT_ID unit = 20; unit < 40; ++unit) {
        init.unit = unit;
        const float degrees = stage.add_actor(&init)->body_implementation().yaw * 180 / pi - 270;
        EXPECT_LE(std::abs(degrees), 60.001f);
        EXPECT_NEAR(degrees / 10, std::round(degrees / 10), 1e-3);
    }
}

TEST_F(StageActors, FadesWithHeightAndMultipliesItsScales) {
    unit_actor_init_t init = request(7, 1);
    const std::shared_ptr<actor_t> actor = stage.add_actor(&init);
    const puppet::implement_t& body = actor->body_implementation();
    const math::vec3_t at = *actor->position();
    // Moving the actor updates the body's place and opacity at once, with no frame between. Three
    // heights are sampled: full opacity at 5, half at 20 and none at 35.
    actor->set_position({at.x, 20, at.z});
    EXPECT_DOUBLE_EQ(body.opacity(), 0.5);
    EXPECT_EQ(body.position.y, 20);
    actor->set_position({at.x, 35, at.z});
    EXPECT_DOUBLE_EQ(body.opacity(), 0);
    actor->set_position({at.x, 5, at.z});
    EXPECT_DOUBLE_EQ(body.opacity(), 1);

    // The caller owns the returned factor, and the actor counts it only while that pointer lives.
    // Discarding the result would therefore lose the scale at the next application.
    std::shared_ptr<float> twice = actor->add_scale(2);
    const std::shared_ptr<float> more = actor->add_scale(1.5f);
    EXPECT_FLOAT_EQ(body.scale_x(), 3);
    EXPECT_FLOAT_EQ(body.scale_y(), 3);
    twice.reset();
    EXPECT_FLOAT_EQ(body.scale_x(), 3) << "a dropped factor counts until the next application";
    // Applying multiplies the factors that are still alive, here 1.5 alone.
    actor->apply_scale();
    EXPECT_FLOAT_EQ(body.scale_x(), 1.5f);
}

TEST_F(StageActors, TheInformerMeasuresTheBodyAndTheFirstResiduumStays) {
    unit_actor_init_t init = request(7, 1);
    init.unit_scale = 1;
    std::shared_ptr<actor_t> actor = stage.add_actor(&init);
    // The informer gives world units across: the record's width of 1 times 5. The height of 3 is
    // not multiplied by 5.
    EXPECT_FLOAT_EQ(actor->width(), 5);
    EXPECT_FLOAT_EQ(actor->height(), 3);
    // The second argument is added to the height alone: 3 + 0.5. A unit without an actor measures
    // zero by zero.
    EXPECT_EQ(stage.actor_extent(7, 0.5f), (std::pair{5.0f, 3.5f}));
    EXPECT_EQ(stage.actor_extent(8, 0.5f), (std::pair{0.0f, 0.0f}));
    // The arguments are record, scale, alpha and marker kind. The record stays the same, but the
    // scale of 2 still reaches the informer, whose width goes from 5 to 10.
    actor->transform(1, 2, 1, 0);
    EXPECT_FLOAT_EQ(actor->scale_ratio(), 2);
    EXPECT_FLOAT_EQ(actor->width(), 10);
    const math::vec3_t last{1, 2, 3};
    actor->set_position(last);
    const math::vec3_t drawn = *actor->draw_position();
    // The test's own pointer goes first, so that the erase below removes the last holder and the
    // answers after it come from what was left behind, not from a living actor.
    actor.reset();
    stage.erase_actor(7);
    const action_informer_t* left = stage.informer_of(7);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(*left->position(), last);
    EXPECT_EQ(*left->draw_position(), drawn);
    EXPECT_FLOAT_EQ(left->width(), 10);
    // The same pointer as the table's entry, not merely an equal record.
    EXPECT_EQ(left->record(), find_actorinf(1));
    EXPECT_EQ(stage.unit_metrics(7)->width, 10);
    EXPECT_EQ(stage.actor_extent(7, 0.5f), (std::pair{0.0f, 0.0f})) << "what is left behind is not measured";

    // A second actor of the unit leaves nothing over the first one's answers.
    stage.add_actor(&init)->set_position({9, 9, 9});
    // The temporary pointer from the line above is already gone, so this actor really ends here.
    // Its position of 9, 9, 9 must not replace the older answer.
    stage.erase_actor(7);
    EXPECT_EQ(*stage.informer_of(7)->position(), last);

    // A record without width or height measures 5 by 1 at any scale.
    init = request(9, 4);
    init.unit_scale = 3;
    const auto wide = stage.add_actor(&init);
    (void)wide->add_scale(4);
    // Neither the unit scale of 3 nor the factor of 4 counts: the height is the fallback of 1 plus
    // the 0.5 asked for.
    EXPECT_EQ(stage.actor_extent(9, 0.5f), (std::pair{5.0f, 1.5f}));
    EXPECT_FALSE(stage.unit_metrics(10));
}

TEST_F(StageActors, WhatIsLeftOfAGoneActorLastsThreeTurns) {
    const unit_actor_init_t early = request(7, 1);
    stage.add_actor(&early);
    stage.erase_actor(7);
    // One call is one turn for everything left behind so far. Unit 7 has aged once before unit 8
    // leaves, so the two counts stay one apart: after the third call unit 7 is at three and gone,
    // while unit 8 is at two and lasts one call more.
    stage.age_residua();
    const unit_actor_init_t late = request(8, 1);
    stage.add_actor(&late);
    stage.erase_actor(8);
    stage.age_residua();
    EXPECT_TRUE(stage.informer_of(7));
    stage.age_residua();
    EXPECT_FALSE(stage.informer_of(7)) << "gone at its third turn";
    EXPECT_TRUE(stage.informer_of(8));
    stage.age_residua();
    EXPECT_FALSE(stage.informer_of(8));

    // A unit that leaves again later starts its three turns afresh.
    stage.add_actor(&early);
    stage.erase_actor(7);
    stage.age_residua();
    stage.age_residua();
    EXPECT_TRUE(stage.informer_of(7));
}

TEST_F(StageActors, LookupKeepsTheTwoLatestAnswers) {
    unit_actor_init_t a = request(1, 1);
    unit_actor_init_t b = request(2, 2);
    const auto first = stage.add_actor(&a);
    const auto second = stage.add_actor(&b);
    // Asking for 1, 2 and 1 again goes back and forth between two units, so both answers have to
    // stay right when they come from the cache.
    EXPECT_EQ(stage.find_actor(1), first);
    EXPECT_EQ(stage.find_actor(2), second);
    EXPECT_EQ(stage.find_actor(1), first);
    EXPECT_FALSE(stage.find_actor(0));
    stage.erase_actor(1);
    // The test's pointer still keeps this actor alive, so a cache that only checked whether its
    // actor had expired would go on finding it. Erasing has to clear the cached answer too.
    EXPECT_FALSE(stage.find_actor(1)) << "an erased actor is not found through the cache";
    EXPECT_EQ(stage.find_actor(2), second);
    // Zero stands for no unit, in lookups as well as in requests.
    EXPECT_FALSE(stage.informer_of(0));
}

TEST_F(StageActors, RefusesRequestsItCannotShowAndReplacesAUnitsActor) {
    // A request type that the stage does not know. It gets a valid unit and record below, so its
    // type is the only reason left to refuse it.
    struct other_request_t : actor_init_t {};
    other_request_t other;
    other.unit = 1;
    other.record_id = 1;
    unit_actor_init_t no_unit = request(0, 1);
    unit_actor_init_t no_record = request(1, 99);
    EXPECT_FALSE(stage.add_actor(nullptr));
    EXPECT_FALSE(stage.add_actor(&no_unit));
    EXPECT_FALSE(stage.add_actor(&no_record));
    EXPECT_FALSE(stage.add_actor(&other));
    // Refused requests must leave no trace: the counter moves only for actors that were really
    // made.
    EXPECT_EQ(stage.actors_made(), 0);
    EXPECT_TRUE(stage.actors().empty());

    unit_actor_init_t init = request(1, 1);
    std::weak_ptr<actor_t> replaced = stage.add_actor(&init);
    // Keeps the replaced actor alive, so that its body can still be inspected after the second
    // actor has taken its place.
    const std::shared_ptr<actor_t> holding = replaced.lock();
    const auto replacing = stage.add_actor(&init);
    EXPECT_EQ(stage.find_actor(1), replacing);
    EXPECT_DOUBLE_EQ(holding->body_implementation().opacity(), 1) << "not faded when replaced";

    // An erased actor that something still holds stays, drawn at alpha 0, until it is let go.
    std::weak_ptr<actor_t> erased = replacing;
    stage.erase_actor(1);
    ASSERT_FALSE(erased.expired());
    // This is the difference between the two ways out: an erased actor is hidden at once, whereas
    // a replaced one keeps its opacity.
    EXPECT_DOUBLE_EQ(erased.lock()->body_implementation().opacity(), 0);
    EXPECT_TRUE(stage.actors().empty());
}

TEST_F(StageActors, InvertedColourAndFreezingLastWhileTheirAnchorsLive) {
    unit_actor_init_t init = request(1, 1);
    const auto actor = stage.add_actor(&init);
    const puppet::implement_t& body = actor->body_implementation();
    // Anchors are held weakly, and only their lifetime matters. Letting go of the pointer is the
    // way to end an effect; no call takes it back.
    auto a = std::make_shared<int>();
    auto b = std::make_shared<int>();
    actor->invert_color(a, true);
    actor->invert_color(b, false);
    EXPECT_FALSE(actor->is_inverted()) << "the newest entry answers";
    EXPECT_FALSE(body.looks().inverted()) << "the body shows what the actor answers";
    // The first call started the freeze along with the inversion. The later entry of false changes
    // the colour's answer but leaves the freeze alone.
    EXPECT_EQ(body.current_pose_request()->name, "FREEZE");
    a.reset();
    // A frame lets the body notice that an anchor has died.
    frame();
    EXPECT_FALSE(actor->is_inverted());
    EXPECT_FALSE(body.looks().inverted());
    EXPECT_EQ(body.looks().inverts.size(), 2u) << "the first entry stays while a later one is anchored";
    EXPECT_FALSE(body.current_pose_request()) << "the freeze was anchored alone";
    b.reset();
    frame();
    EXPECT_FALSE(actor->is_inverted());
    EXPECT_FALSE(body.looks().inverted());
    EXPECT_FALSE(body.current_pose_request());

    // A new entry after the holder went makes a new one; a transform gives the live entries to the new body.
    auto c = std::make_shared<int>();
    auto d = std::make_shared<int>();
    actor->invert_color(c, true);
    actor->invert_color(d, true);
    c.reset();
    // The dead entry was the older one, so the newest, still anchored, goes on answering.
    EXPECT_TRUE(actor->is_inverted());
    // Record 2 is a sprite, so the old body cannot be kept. The looks have to be handed over, or
    // the new body would appear in normal colours while its anchor still lives.
    actor->transform(2, 1, 1, 0);
    const puppet::implement_t& next = actor->body_implementation();
    EXPECT_EQ(next.kind(), 'S');
    EXPECT_TRUE(next.looks().inverted());
    EXPECT_EQ(next.looks().inverts.size(), 1u) << "the entry of a dead anchor is dropped wherever it lies";
    actor->invert_color(std::weak_ptr<const void>{}, true);
    EXPECT_EQ(next.looks().inverts.size(), 1u) << "no anchor, no entry";
}

TEST_F(StageActors, APassivePoseIsKeptOnceAndReplacedOnRestart) {
    unit_actor_init_t init = request(1, 1);
    const auto actor = stage.add_actor(&init);
    const puppet::implement_t& body = actor->body_implementation();
    bool ended = false;
    actor->motion_end_callbacks.push_back([&] { ended = true; });
    // The arguments are the state, whether it is on, and whether to restart it. The hook turns
    // state 2 into "Slide".
    actor->set_passive(2, true, false);
    EXPECT_TRUE(actor->motion_end_callbacks.empty()) << "a passive pose discards the motion's end callbacks";
    EXPECT_FALSE(ended);
    ASSERT_TRUE(body.current_pose_request());
    EXPECT_EQ(body.current_pose_request()->name, "Slide");
    // The serial tells one pose request from another of the same name, so it shows whether the
    // animation was left running or begun again.
    const std::uint64_t first = body.current_pose_request()->serial;
    actor->set_passive(2, true, false);
    // Asking for the state already shown keeps the request. Otherwise repeated calls would throw
    // the animation back to its start.
    EXPECT_EQ(body.current_pose_request()->serial, first);
    actor->set_passive(2, true, true);
    ASSERT_TRUE(body.current_pose_request());
    EXPECT_NE(body.current_pose_request()->serial, first);
    actor->set_passive(2, false, false);
    EXPECT_FALSE(body.current_pose_request());
}

TEST_F(StageActors, ATransformToTheSameRecordOnlyChangesTheAlpha) {
    unit_actor_init_t init = request(1, 1);
    init.alpha = 0.5f;
    const auto actor = stage.add_actor(&init);
    // The address is kept to tell an unchanged body from a newly made one.
    const puppet::implement_t* body = &actor->body_implementation();
    EXPECT_DOUBLE_EQ(body->opacity(), 0.5);
    // Record, scale and marker are as before, and only the alpha goes from 0.5 to 1.
    actor->transform(1, 1, 1, 0);
    EXPECT_EQ(&actor->body_implementation(), body);
    EXPECT_DOUBLE_EQ(body->opacity(), 1);
    actor->transform(99, 2, 1, 0);
    EXPECT_EQ(&actor->body_implementation(), body) << "no record, no transform";
    EXPECT_EQ(actor->record_id(), 1);
}

TEST_F(StageActors, AnswersAnimationLengthsAndTimings) {
    unit_actor_init_t init = request(1, 5);
    stage.add_actor(&init);
    EXPECT_DOUBLE_EQ(stage.animation_length(1, "Slide"), 1);
    EXPECT_DOUBLE_EQ(stage.animation_length(1, "Nothing"), 0);
    // Unit 2 has no actor, so the length is 0 and not an error, as for the unknown name above.
    EXPECT_DOUBLE_EQ(stage.animation_length(2, "Slide"), 0);
    // Goes from motion 3 through the hook to "Slide" and then to that animation's length.
    EXPECT_DOUBLE_EQ(stage.motion_length(1, 3), 1);
    // Of the five timings in the catalogue, 0, 0.3, 0.4, 0.8 and 1, the fourth is the end and the
    // third is the impact.
    EXPECT_DOUBLE_EQ(stage.animation_timing(1, "Slide").at_end, 0.8);
    EXPECT_TRUE(stage.animation_timing(2, "Slide").all_zero());
    // Asked by record and not by unit: record 1 has no actor on the stage here.
    EXPECT_DOUBLE_EQ(stage.record_animation_timing(1, "Slide").at_impact, 0.4);
    EXPECT_TRUE(stage.record_animation_timing(99, "Slide").all_zero());
    // The record's default pose shows from the start.
    EXPECT_EQ(stage.find_actor(1)->body_implementation().current_pose_request()->name, "Slide");
}

} // namespace

namespace {

TEST(ActorGeometry, TurnsBetweenPolarAndVectorAndFindsTheCellBeside) {
    // Compares with a tolerance, because sines and cosines of float angles miss exact zeros by a
    // little.
    const auto near = [](math::vec3_t a, math::vec3_t b) {
        return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
    };
    // The fields are yaw, pitch and distance. A yaw of 90 degrees points along x, and a positive
    // pitch points down, so the next line expects a negative y.
    EXPECT_TRUE(near(polar_to_vector({pi / 2, 0, 2}), {2, 0, 0}));
    EXPECT_TRUE(near(polar_to_vector({0, pi / 2, 2}), {0, -2, 0}));
    const polar_t zero = vector_to_polar({0, 0, 0});
    EXPECT_EQ(zero.distance, 0);
    // A zero vector has no direction, yet its pitch is fixed at 90 degrees instead of being NaN.
    // Callers have to look at the distance to recognise it.
    EXPECT_FLOAT_EQ(zero.pitch, pi / 2);
    const polar_t diagonal = vector_to_polar({1, 0, 1});
    EXPECT_FLOAT_EQ(diagonal.yaw, pi / 4);
    EXPECT_FLOAT_EQ(diagonal.pitch, 0);
    EXPECT_FLOAT_EQ(diagonal.distance, std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(vector_to_polar({0, -3, 0}).pitch, pi / 2);
    EXPECT_FLOAT_EQ(beside_offset(false, 0.5f).yaw, 0.5f + 2.3736477f);
    // The two sides mirror each other about the facing: 2.3736 radians is 136 degrees and 3.9095
    // is 224, together a full turn.
    EXPECT_FLOAT_EQ(beside_offset(true, 0.5f).yaw, 0.5f + 3.9095376f);

    // Angles wrap and then go to the nearest 45 degrees: 0.3 is 0.38 of a step and gives 0, while
    // 0.5 is 0.64 of a step and gives 1. NaN gives 8, which means no direction.
    const std::pair<float, std::int32_t> directions[] = {{pi / 2, 2}, {-pi / 4, 7}, {2 * pi, 0},
                                                         {0.3f, 0},   {0.5f, 1},    {nan, 8}};
    for (const auto& [yaw, direction] : directions) {
        EXPECT_EQ(yaw_to_direction(yaw), direction) << yaw;
    }

    // On a floor of 12 by 10, one facing up the rows stands 0.75 cells right of it and 0.54 cells down.
    set_floor_grid_size(12, 10);
    const math::vec2_t beside = beside_cell({3, 4}, 0);
    // The straight distance is 0.75 cells at 136 degrees: 0.75 * sin 136 = 0.521 across the
    // columns and 0.75 * 0.7193 = 0.5395 down the rows.
    EXPECT_NEAR(beside.x, 3.52099f, 1e-4f);
    EXPECT_NEAR(beside.y, 4.53950f, 1e-4f);
    EXPECT_TRUE(std::isnan(beside_cell({INT_MIN, 4}, 0).x));
    EXPECT_TRUE(std::isnan(beside_cell({3, 4}, 8).x)) << "no facing, no side";
}

TEST_F(StageActors, IsPlacedOnAPointOrBesideACellWithoutMoving) {
    unit_actor_init_t init = request(1, 1, {4, 5});
    init.direction = 2;
    const auto actor = stage.add_actor(&init);
    const math::vec3_t logical = *actor->position();
    const puppet::implement_t& body = actor->body_implementation();
    actor->place(false, {2.5f, 3});
    // A point is used with its fraction: x is (2.5 - 6) * 5 = -17.5 and z is (4 - 3) * 5 = 5.
    EXPECT_EQ(body.position, (math::vec3_t{-17.5f, 0, 5}));
    actor->place(true, {4.2f, 4.8f});
    // Beside a cell, the point is first rounded to (4, 5), at x -10 and z -5. The actor faces 90
    // degrees, so the side lies at 90 + 136 = 226 degrees, 0.75 cells or 3.75 units away: -2.6975
    // in x and -2.605 in z.
    EXPECT_NEAR(body.position.x, -12.6975f, 1e-3f);
    EXPECT_NEAR(body.position.z, -7.6050f, 1e-3f);
    // Placing moves the drawn body only, so position queries still answer the cell.
    EXPECT_EQ(*actor->position(), logical);
}

} // namespace

namespace {

TEST_F(StageActors, MeasuresABattleUnitWithoutActorByItsRecord) {
    // Each unit maps to its record and a word of flags. Unit 4 names a record that is not in the
    // table, and unit 5 is left out.
    std::map<gameid::UNIT_ID, std::pair<std::int32_t, std::uint32_t>> units{
        {1, {1, 0}}, {2, {4, 0x0400}}, {3, {1, 0x0008}}, {4, {99, 0}}};
    stage.hooks.battle_unit = [&](gameid::UNIT_ID unit) -> std::optional<std::pair<std::int32_t, std::uint32_t>> {
        const auto found = units.find(unit);
        return found == units.end() ? std::nullopt : std::optional(found->second);
    };
    // The flags choose the cell that gives the scale: 0x0400 reads cell 118, here 2.5, and 0x0008
    // reads cell 117, here 1.5. Without either flag the scale is 1.
    stage.hooks.config_float = [](std::int32_t cell) -> std::optional<float> {
        return cell == 118 ? std::optional(2.5f) : cell == 117 ? std::optional(1.5f) : std::nullopt;
    };
    const auto plain = stage.unit_metrics(1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->unit_scale, 1);
    EXPECT_EQ(plain->width, 1) << "the record's own width, not the informer's";
    EXPECT_EQ(plain->height, 3);
    const auto special = stage.unit_metrics(2);
    EXPECT_EQ(special->unit_scale, 2.5f);
    // Record 4 has no size, so the fallback of 5 by 1 applies and is not multiplied by the scale
    // of 2.5.
    EXPECT_EQ(special->width, 5);
    EXPECT_EQ(special->height, 1);
    EXPECT_EQ(stage.unit_metrics(3)->unit_scale, 1.5f);
    EXPECT_FALSE(stage.unit_metrics(4)) << "no record";
    EXPECT_FALSE(stage.unit_metrics(5)) << "no unit";
}

} // namespace

namespace {

TEST_F(StageActors, CarriesOtherActorsByLinksThatPauseWhileAskedTo) {
    unit_actor_init_t a = request(1, 1);
    unit_actor_init_t b = request(2, 2);
    unit_actor_init_t c = request(3, 5);
    const auto carrier = stage.add_actor(&a);
    std::shared_ptr<actor_t> carried = stage.add_actor(&b);
    std::shared_ptr<actor_t> second = stage.add_actor(&c);
    EXPECT_FALSE(carrier->pause_bogeys()) << "it carries nothing";
    carrier->connect_bogey(*carried);
    carrier->connect_bogey(*second);
    ASSERT_TRUE(second->bogey());
    EXPECT_EQ(second->bogey()->carrier.lock(), carrier);
    // With two links made, the newer one answers: unit 3 with its record 5, carried by unit 1.
    const bogey_link_t latest = latest_bogey_link();
    EXPECT_EQ(latest.carried_record, 5);
    EXPECT_EQ(latest.carried, 3);
    EXPECT_EQ(latest.carrier, 1);

    // One call pauses the links of all carried actors and returns the anchor that keeps them
    // paused, so the caller has to hold on to it.
    const auto pause = carrier->pause_bogeys();
    ASSERT_TRUE(pause);
    EXPECT_EQ(carried->bogey()->first_pauses.size(), 1u);
    const auto both = std::make_shared<int>();
    // The value 3 reaches both lists of pauses: the first grows from one to two and the second
    // from none to one. The empty anchor on the next line adds nothing.
    carrier->notify_bogeys(both, 3);
    carrier->notify_bogeys(std::weak_ptr<const void>{}, 3);
    EXPECT_EQ(carried->bogey()->first_pauses.size(), 2u);
    EXPECT_EQ(carried->bogey()->second_pauses.size(), 1u);

    // The newest link goes with its carried actor; the one before answers; with none left, zeros.
    stage.erase_actor(3);
    // The actor lives until the erase and this release have both happened, and its link goes only
    // with it.
    second.reset();
    EXPECT_EQ(latest_bogey_link().carried, 2);
    stage.erase_actor(2);
    const std::weak_ptr<actor_t> gone = carried;
    carried.reset();
    // Proves that the carrier does not own what it carries; an owning link would keep the actor
    // alive here.
    ASSERT_TRUE(gone.expired());
    const bogey_link_t none = latest_bogey_link();
    EXPECT_EQ(none.carried, 0);
    EXPECT_EQ(none.carrier, 0);
    EXPECT_EQ(none.carried_record, 0);
}

} // namespace

namespace {

// Adds a record that asks for auras, and notes each relocation the stage reports. The new table
// replaces the earlier one, so only records 1 and 6 exist in these tests.
class StageActorsWithAuras : public StageActors {
protected:
    StageActorsWithAuras() {
        actorinf_t aura_record = model_record(6);
        aura_record.flags = fld_flags_t<actor_flag_t, 0x80, 2>(
            {actor_flag_t::starts_aura_1, actor_flag_t::starts_aura_4, actor_flag_t::text_footer});
        data.put_table(actor_table, {model_record(1), aura_record});
        stage.hooks.hud_relocate = [this](gameid::UNIT_ID unit, std::int32_t to) { relocated.emplace_back(unit, to); };
    }

    std::vector<std::pair<gameid::UNIT_ID, std::int32_t>> relocated;
};

TEST_F(StageActorsWithAuras, StartsTheAurasAndMarkerThatItsRequestAndRecordAsk) {
    unit_actor_init_t init = request(1, 6);
    init.kind = 13;
    init.aura = 7;
    init.aura_a = 2;
    init.aura_b = 3;
    const auto actor = stage.add_actor(&init);
    // Collects the occupied slots in order and checks on the way that every aura got the request's
    // two parameters, whether the request or the record asked for it.
    const auto shown = [&] {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = 0; id < 22; ++id) {
            if (actor->aura_slot(id)) {
                ids.push_back(id);
                EXPECT_EQ(actor->aura(id)->params().a, 2) << id;
                EXPECT_EQ(actor->aura(id)->params().b, 3) << id;
            }
        }
        return ids;
    };
    // Aura 7 comes from the request, 1 and 4 from the record's flags.
    EXPECT_EQ(shown(), (std::vector<std::int32_t>{1, 4, 7}));
    EXPECT_EQ(actor->marker().kind, 3) << "a text footer's marker";
    // The footer flag overrides the kind that is shown, and the requested 13 is kept beside it.
    EXPECT_EQ(actor->marker().base_kind, 13);
    EXPECT_TRUE(actor->marker().remembered);

    // A new body gets every aura again, on where one was shown; the marker takes the new kind.
    const actor_aura_t* before = actor->aura(7);
    // Record 1 has no aura flags, so the auras seen afterwards can only have been carried over
    // from the old body.
    actor->transform(1, 1, 1, 2);
    EXPECT_EQ(shown(), (std::vector<std::int32_t>{1, 4, 7}));
    EXPECT_EQ(actor->aura(7)->actor().lock(), actor);
    EXPECT_NE(actor->aura(7), before) << "made afresh";
    EXPECT_EQ(actor->marker().kind, 2);
    EXPECT_TRUE(actor->marker().remembered) << "kinds 1 to 6 keep it";
    stage.remember_marker(1);
    // Kind 9 lies outside 1 to 6, so the memory is dropped both in the marker and on the stage.
    actor->transform(1, 1, 1, 9);
    EXPECT_FALSE(actor->marker().remembered);
    EXPECT_FALSE(stage.remembered_markers().contains(1)) << "the stage forgets it too";
    actor->apply_aura(22, 5, 5, true);
    EXPECT_FALSE(actor->aura_slot(22)) << "there are 22 slots";

    stage.erase_actor(1);
    // Unit 5 never had an actor, yet its relocation to 0 is reported all the same.
    stage.erase_actor(5);
    EXPECT_EQ(relocated, (std::vector<std::pair<gameid::UNIT_ID, std::int32_t>>{{1, 0}, {5, 0}}));
}

} // namespace

namespace {

TEST_F(StageActors, AnAuraTakesItsActorsListedByte) {
    unit_actor_init_t init = request(1, 1);
    init.listed = 1;
    const auto actor = stage.add_actor(&init);
    actor_aura_t aura(actor, 2, 0.5f, {3, 4});
    EXPECT_EQ(aura.listed(), 1);
    EXPECT_EQ(aura.actor().lock(), actor);
    EXPECT_EQ(aura.size_base(), 2);
    EXPECT_EQ(aura.height_offset(), 0.5f);
    aura.set_params({5, 6});
    EXPECT_EQ(aura.params().b, 6);
    // An aura may be made without an actor and then counts as not listed.
    EXPECT_EQ(actor_aura_t(nullptr, 1, 0, {}).listed(), 0);
}

} // namespace
