/*
 * Tests how a record of the effect table becomes effects on the stage. The pure steps come first:
 * times from the distance, pairs of end points from the source and the targets, and a launch whose
 * values, scale and heading follow the record's flags. Then run_stage_effect is driven with
 * recording hooks to see order, sound and reserved numbers. The last fixture lets real effects
 * enter the global effect table and checks that the stage keeps them for as long as they run.
 * Times, pairs and launches need no stage, but the launching tests rely on global state that has
 * to be put back.
 */
#include "data/tables/presentation.h"
#include "device/sound/game_sound.h"
#include "effect/classes/popup.h"
#include "effect/effect.h"
#include "effect/sound.h"
#include "interface/hud/overlay_stage.h"
#include "interface/hud/table_effects.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace velmora::Interface {
namespace {

using testing::ElementsAre;

constexpr float pi = std::numbers::pi_v<float>;

effectinf_t record_with(std::initializer_list<effect_flag_t> flags) {
    effectinf_t record;
    // 12 is an ordinary number that goes to the create hook. Tests of the reserved numbers
    // overwrite it.
    record.effect_number = 12;
    record.flags = fld_flags_t<effect_flag_t, 0x08, 3>(flags);
    return record;
}

// Leaves out the height, because the two ends of a pair may stand at different heights while the
// tests measure distance along the floor.
float flat_distance(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(TableEffects, TimesGrowWithTheDistanceOnlyWhenTheRecordSaysSo) {
    // With this flag the travel time counts per cell: 0.1 * 10 = 1.0. The moments are counted from
    // the arrival, so the first is 1.0 + 0.2 and the third 1.0 + 0.4.
    effectinf_t record = record_with({effect_flag_t::travels});
    record.travel = 0.1;
    record.moments = {0.2, 0.3, 0.4};
    // A single cell at the origin: its centre is that cell; the target is ten cells away.
    const effect_times_t times = stage_effect_times(&record, {0, 0, 1, 1}, {10, 0});
    EXPECT_NEAR(times.travel, 1.0, 1e-6);
    EXPECT_NEAR(times.first, 1.2, 1e-6);
    EXPECT_NEAR(times.third, 1.4, 1e-6);
    // Without the flag the travel time is used as it stands, whatever the distance.
    record.flags = {};
    EXPECT_DOUBLE_EQ(stage_effect_times(&record, {0, 0, 1, 1}, {10, 0}).travel, 0.1);
    // A missing record is allowed and gives times of zero.
    EXPECT_DOUBLE_EQ(stage_effect_times(nullptr, {0, 0, 1, 1}, {10, 0}).third, 0.0);
    // The cells (1, 1) and (-1, -1) are equally far from the source, so the order of the targets
    // decides.
    EXPECT_FLOAT_EQ(nearest_target({0, 0, 1, 1}, {{5, 5}, {1, 1}, {-1, -1}}).x, 1.0f) << "the first of equal ones";
}

TEST(TableEffects, PairsRunFromTheMovedSourceToEachTarget) {
    effectinf_t record = record_with({});
    // The second number moves the source end forward by a cell and the third raises it by one.
    record.source = {0, 1, 1};
    // The source is the single cell at the origin, 2 is the direction it faces, and the last value
    // is the factor applied to the source's height.
    const pair_inputs_t in{{0, 0, 1, 1}, 2, {{3, 0}, {0, 4}}, {}, {}, 1};
    const std::vector<launch_pair_t> pairs = build_launch_pairs(record, in);
    ASSERT_EQ(pairs.size(), 2u);
    // The source end moves one cell towards its target: two cells, ten units, are left.
    EXPECT_NEAR(flat_distance(pairs[0].first, pairs[0].second), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pairs[0].first.y, 5.0f) << "a height of one cell is five units";
    // The second target is four cells away, and one of them is used up by the move: 3 * 5 = 15.
    EXPECT_NEAR(flat_distance(pairs[1].first, pairs[1].second), 15.0f, 1e-4f);
    record.flags = fld_flags_t<effect_flag_t, 0x08, 3>({effect_flag_t::on_source_only, effect_flag_t::swaps_ends});
    const std::vector<launch_pair_t> self = build_launch_pairs(record, in);
    ASSERT_EQ(self.size(), 1u) << "one launch at the source whatever the targets";
    // Without a target to aim at, the direction (2: along +x) moves the source end; swapped, it is the second.
    EXPECT_NEAR(flat_distance(self[0].first, self[0].second), 5.0f, 1e-4f);
    // The raised end is now the second one, which shows that the ends were swapped after the
    // source had been moved.
    EXPECT_FLOAT_EQ(self[0].second.y, 5.0f);
    // 8 is no direction, and the angle says so with NaN, so a caller has to test for it.
    EXPECT_TRUE(std::isnan(direction_angle_of(8)));
    EXPECT_FLOAT_EQ(direction_angle_of(2), 0.0f);
}

TEST(TableEffects, TheRecordPicksItsValuesScaleAndHeading) {
    effectinf_t record = record_with({effect_flag_t::param2_is_partner_id, effect_flag_t::rounds_player_id,
                                      effect_flag_t::param1_is_integer, effect_flag_t::scaled_by_source_width,
                                      effect_flag_t::half_turn});
    record.param1 = 7.9f;
    record.scale = 1.5f;
    // The source reaches from 2 to 5 along x, so it is three cells wide and the scale is 1.5 * 3.
    // The ids are 14 and, in the optional second place, none.
    const stage_launch_t launch = make_stage_launch(record, {2, 2, 5, 4}, {14, std::nullopt}, 0, 0.25f);
    // The fraction is cut off and not rounded: 7.9 becomes 7.
    EXPECT_EQ(launch.param.first_int(), 7);
    EXPECT_FLOAT_EQ(launch.param.second(), 20.0f) << "14 rounds to 10, whose partner is 20";
    EXPECT_FLOAT_EQ(launch.scale, 4.5f) << "three cells wide";
    EXPECT_FLOAT_EQ(launch.heading_offset, pi);
    record.flags = fld_flags_t<effect_flag_t, 0x08, 3>({effect_flag_t::param1_is_player_id});
    // An absent player id is passed on as 0, so the effect gets a defined value in either case.
    EXPECT_FLOAT_EQ(make_stage_launch(record, {}, {14, std::nullopt}, 0, 0).param.first(), 0.0f);
    EXPECT_FLOAT_EQ(make_stage_launch(record, {}, {14, 31}, 0, 0).param.first(), 31.0f);
}

TEST(TableEffects, ValuesFollowTheSignOfTheHeading) {
    effectinf_t record = record_with({effect_flag_t::param1_follows_heading_sign});
    record.param1 = 2.0f;
    // The first point lies east of the second. The effect is placed at the second point with the
    // first as its target, as the position and target below show.
    const launch_pair_t westward{{10, 0, 0}, {0, 0, 0}};
    stage_launch_t launch = make_stage_launch(record, {}, {}, 0, 0);
    EffectParam param = launch_param(launch, westward, std::nullopt);
    // The heading is -pi / 2, so a value that follows its sign turns from 2 to -2.
    EXPECT_FLOAT_EQ(param.rotation.x, -pi / 2);
    EXPECT_FLOAT_EQ(param.first(), -2.0f);
    EXPECT_EQ(param.position, (math::vec3_t{0, 0, 0}));
    EXPECT_EQ(param.target, (math::vec3_t{10, 0, 0}));
    // The half turn is added before the sign is taken: -pi / 2 + pi = pi / 2, which is positive.
    // The launch has to be built again, because it holds what it took from the record's flags.
    record.flags.set(effect_flag_t::half_turn);
    launch = make_stage_launch(record, {}, {}, 0, 0);
    EXPECT_FLOAT_EQ(launch_param(launch, westward, std::nullopt).first(), 2.0f) << "the half turn makes it positive";
}

TEST(TableEffects, IntegerValuesThatNoIntegerHoldsBecomeTheUndefinedInteger) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row names the flag that stores a value as an integer, the flag that says where the
    // value comes from, and the input itself. Together they cover both parameters, too large, too
    // small and NaN.
    struct row_t {
        effect_flag_t stored_as_integer;
        effect_flag_t source;
        float value;
        double travel;
    };
    const row_t rows[] = {
        {effect_flag_t::param1_is_integer, effect_flag_t::param1_follows_heading_sign, 3e9f, 0},
        {effect_flag_t::param1_is_integer, effect_flag_t::param1_follows_heading_sign, -3e9f, 0},
        {effect_flag_t::param1_is_integer, effect_flag_t::param1_is_travel_time, 0, 5e9},
        {effect_flag_t::param1_is_integer, effect_flag_t::param1_is_travel_time, 0, std::nan("")},
        {effect_flag_t::param2_is_integer, effect_flag_t::param2_follows_heading_sign, 1e10f, 0},
        {effect_flag_t::param2_is_integer, effect_flag_t::param2_follows_heading_sign, nan, 0},
    };
    const launch_pair_t westward{{10, 0, 0}, {0, 0, 0}};
    for (const auto& [stored_as_integer, source, value, travel] : rows) {
        SCOPED_TRACE(testing::Message() << value << " " << travel);
        effectinf_t record = record_with({stored_as_integer, source});
        // The flag also tells which of the two parameters the row is about, both for writing the
        // input and for reading the result.
        const bool first = stored_as_integer == effect_flag_t::param1_is_integer;
        (first ? record.param1 : record.param2) = value;
        const stage_launch_t launch = make_stage_launch(record, {}, {}, travel, 0);
        const auto integer = [first](const EffectParam& param) {
            return first ? param.first_int() : param.second_int();
        };
        // Converting such a float with a plain cast would be undefined in C++, so the result has
        // to be chosen explicitly.
        EXPECT_EQ(integer(launch.param), INT_MIN);
        // A negative heading changes the sign of a value that follows it; the undefined integer has no opposite.
        EXPECT_EQ(integer(launch_param(launch, westward, std::nullopt)), INT_MIN);
    }
    effectinf_t record = record_with({effect_flag_t::param1_is_integer, effect_flag_t::param1_follows_heading_sign});
    // Floats of this size are 128 apart, so the next one down is -2147483648. Unlike that number,
    // this one has an opposite that fits.
    record.param1 = -2147483520.0f;
    const stage_launch_t launch = make_stage_launch(record, {}, {}, 0, 0);
    EXPECT_EQ(launch.param.first_int(), -2147483520) << "the largest float in range";
    EXPECT_EQ(launch_param(launch, westward, std::nullopt).first_int(), 2147483520);
}

TEST(TableEffects, PointsComeHalfAUnitNearerTheEyeButNoNearerThanFive) {
    struct row_t {
        float distance;
        float pulled;
    };
    // 10 moves by the full half unit. 5.2 would come to 4.7 and stops at 5. A point at 4 is
    // already nearer than the limit and is not pushed away.
    for (const auto& [distance, pulled] : {row_t{10, 9.5f}, row_t{5.2f, 5}, row_t{4, 4}}) {
        math::vec3_t point{0, 0, distance};
        float scale = 2;
        pull_toward_eye(point, scale, {0, 0, 0});
        EXPECT_FLOAT_EQ(point.z, pulled) << distance;
        // The scale shrinks by the same ratio as the distance, so the effect keeps its apparent
        // size: 2 * 9.5 / 10 = 1.9.
        EXPECT_FLOAT_EQ(scale, 2 * pulled / distance) << distance;
    }
    // A point at the eye has no direction and a distance of zero, so it must be left alone and not
    // divided by.
    math::vec3_t at_eye{1, 1, 1};
    float scale = 1;
    pull_toward_eye(at_eye, scale, {1, 1, 1});
    EXPECT_EQ(at_eye, (math::vec3_t{1, 1, 1}));
}

TEST(TableEffects, NumbersAndVolumes) {
    // The sign picks the effect number and the value shown is the amount without its sign or
    // fraction: -12.7 gives 707 and 12.
    const EffectParam damage = number_popup_param({1, 2, 3}, -12.7, false);
    EXPECT_EQ(damage.number, 707);
    EXPECT_FLOAT_EQ(damage.first(), 12.0f);
    // The flag settles zero, which has no sign to go by. A positive amount stays at 706 even with
    // the flag set.
    EXPECT_EQ(number_popup_param({}, 0, true).number, 707);
    EXPECT_EQ(number_popup_param({}, 0, false).number, 706);
    EXPECT_EQ(number_popup_param({}, 3, true).number, 706);
    EXPECT_EQ(marker_popup_param({}, true).number, 703);
    const rs_volume_t volume = rs_volume_of(1, 1, 1);
    EXPECT_NEAR(volume.size, 0.29730177f, 1e-7f);
    EXPECT_NEAR(volume.height, 0.84089642f, 1e-7f);
}

class TableEffectLaunches : public test::overlay_stage_t {
protected:
    // What held at the moment of a launch: the x it started at, whether the sound level was above
    // zero, and whether the stage flag was up. The last two are put back afterwards, so they can
    // be seen only from inside the hook.
    struct seen_t {
        float x;
        bool heard;
        bool stage;
    };
    // The hooks write into the fixture, so they must not outlive it. Item flights get no hook
    // here, which a test below relies on.
    launch_hooks_t recording() {
        launch_hooks_t hooks;
        hooks.create = [this](const EffectParam& param) {
            seen.push_back({param.position.x, sound::faded_sound_level() > 0, CEffect::StageFlag});
        };
        hooks.screen_flash = [this](ScreenFlashSpeed speed, double fade) { flashes.emplace_back(speed, fade); };
        return hooks;
    }
    std::vector<seen_t> seen;
    std::vector<std::pair<ScreenFlashSpeed, double>> flashes;
};

TEST_F(TableEffectLaunches, OnlyOneLaunchIsHeard) {
    // The second points differ in x and become the positions, so x tells which pair a launch came
    // from.
    const std::vector<launch_pair_t> pairs{{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {3, 0, 0}}};
    // If the sound were off to begin with, a silent launch would prove nothing.
    ASSERT_GT(sound::faded_sound_level(), 0);
    for (const bool reverse : {false, true}) {
        seen.clear();
        effectinf_t record = record_with({});
        record.flags.set(effect_flag_t::launches_in_reverse, reverse);
        run_stage_effect(make_stage_launch(record, {}, {}, 0, 0), pairs, recording());
        ASSERT_EQ(seen.size(), 3u);
        const std::vector<float> order{seen[0].x, seen[1].x, seen[2].x};
        // Forward, the first pair is launched last and is the one heard. In reverse, the last pair
        // goes first and is heard.
        const std::vector<float> expected = reverse ? std::vector<float>{3, 2, 1} : std::vector<float>{2, 3, 1};
        EXPECT_EQ(order, expected);
        EXPECT_EQ(seen[reverse ? 0 : 2].heard, true);
        EXPECT_EQ(seen[1].heard, false);
        EXPECT_TRUE(seen[0].stage && seen[1].stage && seen[2].stage);
        EXPECT_FALSE(CEffect::StageFlag) << "put back";
        EXPECT_GT(sound::faded_sound_level(), 0) << "volumes written back";
    }
}

TEST_F(TableEffectLaunches, ReservedNumbersStartTheStagesOwnEffects) {
    effectinf_t record = record_with({});
    // This number goes to the screen flash hook and not to create. The first value picks the speed
    // and the second is the fade-out time.
    record.effect_number = screen_flash_effect;
    record.param1 = -0.5f;
    record.param2 = 0.4f;
    run_stage_effect(make_stage_launch(record, {}, {}, 0, 0), {{{0, 0, 0}, {1, 0, 0}}}, recording());
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].first, ScreenFlashSpeed::slow);
    // The record holds a float, and 0.4f widened to double is not 0.4, so the comparison is made
    // in float.
    EXPECT_FLOAT_EQ(static_cast<float>(flashes[0].second), 0.4f);
    EXPECT_TRUE(seen.empty());
    record.effect_number = item_flight_effect;
    run_stage_effect(make_stage_launch(record, {}, {}, 0, 0), {{{0, 0, 0}, {1, 0, 0}}}, recording());
    EXPECT_TRUE(seen.empty()) << "no hook, nothing";
    record.effect_number = 12;
    // Silence concerns the sound alone: the effect is still created.
    record.flags.set(effect_flag_t::silent);
    run_stage_effect(make_stage_launch(record, {}, {}, 0, 0), {{{0, 0, 0}, {1, 0, 0}}}, recording());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].heard) << "a silent record starts with the sound off";
}

} // namespace
} // namespace velmora::Interface

namespace velmora::Interface {
namespace {

class StageEffectKeeping : public TableEffectLaunches {
protected:
    // The effects made by these tests sit in a global table, so it is emptied before the next test
    // runs.
    ~StageEffectKeeping() override { CEffect::ClearAll(); }
};

TEST_F(StageEffectKeeping, AHeldObjectMadeOutsideTheTableRunsThereUntilItEndsAndIsFreed) {
    effectinf_t record = record_with({});
    record.effect_number = 105;
    stage_effects_t kept;
    // No create hook is set, so the launch makes a real effect and hands it to the keeper.
    launch_hooks_t hooks;
    hooks.kept = &kept;
    std::vector<std::pair<math::vec3_t, CEffect::handle_t>> started;
    hooks.started = [&](const EffectParam& param, CEffect::handle_t effect) {
        started.emplace_back(param.position, effect);
    };
    run_stage_effect(make_stage_launch(record, {}, {}, 0, 0), {{{0, 0, 0}, {1, 0, 0}}}, hooks);
    ASSERT_EQ(kept.size(), 1u) << "the planet thunder is kept, not dropped";
    // Used slots are the table's size less its free ones, so a positive difference shows that the
    // effect runs in the table.
    EXPECT_GT(CEffect::TableSize() - CEffect::FreeSlotCount(), 0u);
    // Its starter hears of it with the point it started at, the launch's second point.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, (math::vec3_t{1, 0, 0}));
    EXPECT_TRUE(started[0].second);
    // Emptying the table ends the effect but does not touch the keeper, which drops its entry when
    // prune is called.
    CEffect::ClearAll();
    kept.prune();
    EXPECT_EQ(kept.size(), 0u) << "freed once the table let go of it";
}

TEST_F(StageEffectKeeping, NumberAndMarkerCommandsPopTheirEffectsUpAsStageEffects) {
    stage_effects_t kept;
    launch_popup(number_popup_param({0, 0, 0}, -12.7, false), kept);
    launch_marker({0, 0, 0}, true, false, kept);
    std::vector<const efEffect::CPopup*> made;
    // The table may have empty slots and effects of other classes. The dynamic cast gives null for
    // both, so they are passed over.
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (const auto* popup = dynamic_cast<const efEffect::CPopup*>(CEffect::TableEntry(slot))) {
            made.push_back(popup);
            EXPECT_NE(popup->updateMask & 2u, 0u) << "a stage effect";
        }
    }
    ASSERT_EQ(made.size(), 2u);
    // The number was launched before the marker, and the checks expect the two in that order in
    // the table.
    EXPECT_EQ(made[0]->Digits(), "12");
    EXPECT_EQ(made[0]->Kind(), efEffect::CPopup::damage);
    EXPECT_EQ(made[1]->Kind(), efEffect::CPopup::loud_marker);
    EXPECT_FALSE(CEffect::StageFlag);
}

TEST_F(StageEffectKeeping, SinglyKindsStartSilentQuietOrPlain) {
    std::vector<std::int32_t> heard;
    // The player is a global function. The one installed below refers to a local vector, so the
    // saved one has to be put back before this test ends.
    const auto saved = SoundEffectPlayer();
    SoundEffectPlayer() = [&](std::u16string_view, std::int32_t attenuation) { heard.push_back(attenuation); };
    stage_effects_t kept;
    for (const std::int32_t kind : {1, 2, 3}) {
        // The three rounds use the same sound, so hold-offs are cleared to keep an earlier round
        // from suppressing it in a later one.
        ClearSoundHoldOffs();
        singly_placement_t placed;
        // A star flash, which plays its own sound.
        placed.effect_number = 177;
        placed.kind = kind;
        placed.entries = {{0, 0, 0, 1}};
        spawn_singly_kind(placed, kept);
    }
    SoundEffectPlayer() = saved;
    ASSERT_EQ(heard.size(), 2u) << "the silent one is not heard";
    // The values are attenuations, so the lower number is the softer sound. Kind 1 adds none,
    // which leaves kinds 2 and 3 in that order.
    EXPECT_LT(heard[0], heard[1]) << "the quiet one is softer";
    EXPECT_GT(sound::faded_sound_level(), 0);
}

TEST_F(StageEffectKeeping, ASourceHeightByTheUnitTakesItsActorsHeightFactorElseBtConfig77) {
    actorinf_t tall;
    tall.id = 3;
    tall.height = 1.6F;
    actorinf_t unset;
    unset.id = 4;
    data.put_table(actor_table, {tall, unset});
    EXPECT_FLOAT_EQ(source_height_factor_of(3), 1.6F);
    // An actor with a record but no height gets 1 and does not fall back to the setting, which is
    // read for an id without a record.
    EXPECT_FLOAT_EQ(source_height_factor_of(4), 1.0F) << "an unset factor, as the stage measures the actor";
    EXPECT_FLOAT_EQ(source_height_factor_of(0), 1.0F) << "no record and no btConfig 77";
    data.put_config({{77, 0.5F}});
    EXPECT_FLOAT_EQ(source_height_factor_of(0), 0.5F);

    // A source height of one cell is five units, times the factor.
    effectinf_t record = record_with({effect_flag_t::source_height_by_unit});
    record.source = {0, 0, 1};
    pair_inputs_t in{{0, 0, 1, 1}, 2, {{3, 0}}, {}, {}, source_height_factor_of(3)};
    // One cell of height is 5 units, and 5 * 1.6 = 8.
    EXPECT_FLOAT_EQ(build_launch_pairs(record, in)[0].first.y, 8.0F);
}

TEST_F(StageEffectKeeping, AUnitSinglyWithoutOffsetOrScaleStandsOnTheUnitAtSizeOne) {
    singlyinf_t bare;
    bare.id = 5;
    bare.effect_number = 707;
    singlyinf_t placed;
    placed.id = 6;
    // A reserved number is used here to show that a unit's effect passes through the same choice
    // of hooks as a stage effect.
    placed.effect_number = screen_flash_effect;
    placed.height_offset = 3;
    placed.fixed_scale = 2;
    data.put_table(singly_table, {bare, placed});
    const std::optional<unit_singly_t> plain = unit_singly(5, {1, 2, 3});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->position, (math::vec3_t{1, 2, 3}));
    EXPECT_EQ(plain->scale, 1.0f);
    const std::optional<unit_singly_t> raised = unit_singly(6, {1, 2, 3});
    ASSERT_TRUE(raised);
    // The height offset is added to the unit's own height, 2 + 3 = 5, and x and z stay as they
    // are.
    EXPECT_EQ(raised->position, (math::vec3_t{1, 5, 3}));
    EXPECT_EQ(raised->scale, 2.0f);
    // An id without a record gives an empty result, which the caller has to test before running
    // it.
    EXPECT_FALSE(unit_singly(99, {}));
    run_unit_singly(*raised, recording());
    ASSERT_EQ(flashes.size(), 1u);
    // The record sets no first value, and the flash comes out quick, the speed that zero stands
    // for.
    EXPECT_EQ(flashes[0].first, ScreenFlashSpeed::quick);
    run_unit_singly(*plain, recording());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].stage);
}

} // namespace
} // namespace velmora::Interface
