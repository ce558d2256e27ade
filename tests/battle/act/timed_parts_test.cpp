#include "battle/act/action.h"
#include "battle/act/blow_part.h"
#include "battle/act/cue_parts.h"
#include "battle/act/damage_part.h"
#include "battle/act/motion.h"
#include "battle/act/part_kinds.h"
#include "battle/act/perform_facade.h"
#include "battle/act/value_orders.h"
#include "battle/resolve/range_table.h"
#include "content/kdl_json.h"
#include "core/driver/container.h"
#include "data/support/data_folder.h"
#include "klib/kdl_reader.h"
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

/// Reads motion documents with the game's parts, and gives back the makers that were there before.
class TimedParts : public testing::Test {
protected:
    void SetUp() override {
        saved_ = part_makers();
        connect_motion_parts();
    }
    void TearDown() override {
        part_makers() = saved_;
        reset_motion_table();
    }

    const motion_t& read(std::string_view json, std::int32_t action = 7) {
        bytes_.push_back(content::kdl_from_json(json));
        tables_.push_back(read_motion_table(kdl_deserialize(bytes_.back())));
        const motion_t* found = find_motion(tables_.back(), action, 0);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    /// Measures and plays the motion from frame 0 and runs the stage until it is idle.
    void play(const motion_t& motion, action_t& performance, timing_t& timing, bool measured = true) {
        const auto origin = facade.front_driver()->push(facade.logged({}));
        Interface::stage_timeline_t tracks(facade, origin, origin);
        const motion_variant_t variant = motion_variant_of(performance);
        if (measured) {
            measure_motion(motion, facade, performance, variant, timing);
        }
        perform_motion(motion, tracks, facade, performance, variant, timing, false);
    }

    test::perform_facade_t facade;

private:
    std::map<std::int32_t, part_maker_t> saved_;
    std::vector<os::bytes_t> bytes_;
    std::vector<motion_table_t> tables_;
};

std::shared_ptr<action_t> make_performance() {
    auto performance = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    performance->user.id = 4;
    performance->user.area = performance->user.shown_area = {3, 3, 4, 4};
    return performance;
}

subject_t& add_hit(action_t& performance, gameid::UNIT_ID id, math::rect_t area) {
    subject_t& target = performance.subjects.emplace_back();
    target.id = id;
    target.area = target.shown_area = area;
    target.present = true;
    target.hit_grade = 2;
    performance.show.hits.push_back(&target);
    return target;
}

timing_t hand_timing() {
    return {.at_contact = 0.5, .at_impact = 1.0, .at_end = 1.5, .at_settle = 2.0};
}

/// Plays the motion on a stage of its own from frame 0 with the hand timing, without the measure pass, and runs the
/// stage until it is idle.
bool play_unmeasured(test::perform_facade_t& stage, const motion_t& motion, action_t& performance) {
    timing_t timing = hand_timing();
    const auto origin = stage.front_driver()->push(stage.logged({}));
    Interface::stage_timeline_t tracks(stage, origin, origin);
    perform_motion(motion, tracks, stage, performance, motion_variant_of(performance), timing, false);
    return stage.run();
}

// Kind words: 2 damage, 3 sound, 5 effect, 1 step, 16 blow, 30 toss, 29 fall; 256 a mark from 0, 1024 from contact.

TEST_F(TimedParts, AMotionsPartsFireAtTheirMomentsWithoutTheMeasurePass) {
    const motion_t& motion = read(R"({"7": {"0": [[1024, 0], [2, 3], [1024, 0.1], [3, "hit01"]]}})");
    EXPECT_FALSE(motion.needs_measure);
    EXPECT_TRUE(motion.has_hits);
    auto performance = make_performance();
    subject_t& target = add_hit(*performance, 8, {6, 3, 7, 4});
    target.facing = 6;
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    ASSERT_TRUE(facade.run());
    // Contact at 0.5 s is frame 30: the target turns, plays its damage motion and fades at once (its fade waits
    // 0.5 - 0.5 - 0.25, no time). The hold is max(1.0 - 0.5, 0.5) = 0.5 s, so the motion is let go at frame 60; the
    // fade at min(max(1.5 - 0.25, 1.0), 0.5 - 0.075) = 0.425 s, 26 frames on. The sound comes at 0.6 s, frame 36.
    EXPECT_THAT(facade.shown, ElementsAre("turn_actor 8 6 @30", "watched_motion 8 11 first @30", "show_actor 8 @30",
                                          "sound hit01 @36", "let go fade 8 @56", "let go motion 8 11 @60"));
    EXPECT_TRUE(target.reacted);
    EXPECT_TRUE(facade.all_let_go());
}

TEST_F(TimedParts, AMeasuredEffectSetsTheMomentsThatTheOtherPartsFireAt) {
    const motion_t& motion =
        read(R"({"7": {"0": [[5, 900, 570425585, true], [1024, 0], [2, 3], [1024, 0.1], [3, "hit01"]]}})");
    EXPECT_TRUE(motion.needs_measure);
    auto performance = make_performance();
    add_hit(*performance, 8, {6, 3, 7, 4});
    facade.effect_times = {.travel = 0, .first = 0.4, .second = 0.3, .third = 1.2};
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    // The effect at 0 lands at 0 + 0.4; at time 0 the reaction ends at 0.3 + 0.5; the end stays at 1.5.
    EXPECT_DOUBLE_EQ(timing.at_contact, 0.4);
    EXPECT_DOUBLE_EQ(timing.at_impact, 0.8);
    EXPECT_DOUBLE_EQ(timing.at_end, 1.5);
    ASSERT_TRUE(facade.run());
    // Contact is frame 24 now, the sound 0.5 s in at 30; the hold is max(0.8 - 0.4, 0.5) = 0.5 s, to frame 54.
    EXPECT_THAT(facade.shown, ElementsAre("effect 900 1/1 @0", "watched_motion 8 11 first @24", "show_actor 8 @24",
                                          "sound hit01 @30", "let go fade 8 @50", "let go motion 8 11 @54"));

    // Measured at 0.2 s instead, the reaction's end is the negated second moment, not offset by the entry.
    const motion_t& later = read(R"({"8": {"0": [[256, 0.2], [5, 900]]}})", 8);
    timing_t again = hand_timing();
    measure_motion(later, facade, *performance, motion_variant_of(*performance), again);
    EXPECT_DOUBLE_EQ(again.at_contact, 0.6);
    EXPECT_DOUBLE_EQ(again.at_impact, -0.3);
    EXPECT_DOUBLE_EQ(again.at_end, 1.5);
}

TEST_F(TimedParts, ABlownTargetCrashesIntoItsPileUpWhichFliesWhenItIsHit) {
    // A step asks for the measure pass; the blow alone would not.
    EXPECT_FALSE(read(R"({"7": {"0": [[16, 0.25]]}})").needs_measure);
    const motion_t& motion = read(R"({"7": {"0": [[1], [16, 0.25], [1024, 0], [2, 3]]}})");
    auto performance = make_performance();
    performance->user.direction = 2;
    subject_t& blown = add_hit(*performance, 8, {2, 2, 3, 3});
    blown.shown_area = {6, 2, 7, 3};
    blown.link = std::make_unique<link_record_t>(link_record_t{.id = 9, .cell = {4, 2}});
    blown.pileups = std::make_shared<pileup_t>();
    pileup_t& crash = *blown.pileups;
    crash.id = 9;
    crash.area = {4, 2, 5, 3};
    crash.shown_area = {7, 2, 8, 3};
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    // From (2, 2) to (6, 2) at 0.25 s a cell is 1.0 s; the crash at (4, 2) is half way: it comes at 0.5 s, the
    // pile-up is blown at 0.5 + 0.15 - 1.0 x 0.05 = 0.6 s, and the act grows by 0.5 + 0.15.
    EXPECT_DOUBLE_EQ(crash.flight_time, 1.0);
    EXPECT_DOUBLE_EQ(crash.crash_share, 0.5);
    EXPECT_DOUBLE_EQ(crash.crash_time, 0.5);
    EXPECT_DOUBLE_EQ(crash.blow_start, 0.6);
    EXPECT_DOUBLE_EQ(timing.at_end, 2.15);
    EXPECT_DOUBLE_EQ(timing.at_settle, 2.65);
    ASSERT_TRUE(facade.run());
    // Both fly facing their way (direction 2) with a lead of 0.9 x 0.05 s: the target over 1.045 s from frame 0, the
    // pile-up over 3 x 0.25 + 0.045 s from frame 36, announced by its sound. The damage at contact (frame 30) makes
    // the pile-up react 0.5 + 1/15 s later, frame 64, held until 2.65 s after contact: frame 189.
    EXPECT_THAT(facade.shown, Contains("move2 8 -1 to 6,2 1.045 @0"));
    EXPECT_THAT(facade.shown, Contains("sound sb005 @36"));
    EXPECT_THAT(facade.shown, Contains("move2 9 -1 to 7,2 0.795 @36"));
    EXPECT_THAT(facade.shown, Contains("watched_motion 8 11 first @30"));
    EXPECT_THAT(facade.shown, Contains("watched_motion 9 11 first @64"));
    EXPECT_THAT(facade.shown, Contains("let go motion 9 11 @189"));
    // The pile-up's flight ends at frame 36 + 48; the watch over both flights sees it gone on the next drive, and
    // the blow's fade is let go half a second after that.
    EXPECT_THAT(facade.shown, Contains("let go fade 9 @115"));
    EXPECT_TRUE(facade.all_let_go());
}

TEST_F(TimedParts, ATossedAndAFallingUserFollowTheirArcsTimes) {
    const motion_t& toss = read(R"({"7": {"0": [[30, 2.0, 0.8, 0.5, 1, 1], [1024, 0], [3, "land"]]}})");
    auto performance = make_performance();
    timing_t timing{.at_contact = 0.8, .at_end = 1.0, .at_settle = 1.0};
    play(toss, *performance, timing);
    ASSERT_TRUE(facade.run());
    // Up only (span 0.5) for 0.8 s; the landing sound at contact.
    EXPECT_THAT(facade.shown, ElementsAre("toss 4 2 0.8 0.5 @0", "sound land @48"));

    facade.shown.clear();
    const motion_t& fall = read(R"({"9": {"0": [[29, 1.0, 0.2, 0.5, 1.5]]}})", 9);
    performance->show.effect_area = {8, 3, 9, 4};
    timing_t fall_timing = hand_timing();
    const int f0 = facade.frame;
    play(fall, *performance, fall_timing);
    ASSERT_TRUE(facade.run());
    const auto at = [&](const std::string& line, int frames) { return line + " @" + std::to_string(f0 + frames); };
    // High above the effect area, down at the subside's rate (the stage here takes it as 1 s), 0.05 s, the two
    // marks, the pause of 0.2 s, and the hop home over 0.5 s with its mark at the end.
    EXPECT_THAT(facade.shown,
                ElementsAre(at("set_cell_height 4 8,3 60", 0), at("subside 4 1", 0), at("rs_volume 4 41", 63),
                            at("rs_volume 4 40", 63), at("stepback 4 0 3,3 1.5 0.5", 75), at("rs_volume 4 41", 105)));
}

TEST_F(TimedParts, TheUserStepsOutAndBackAtItsReturnMoment) {
    const motion_t& motion = read(R"({"7": {"0": [[1]]}})");
    auto performance = make_performance();
    performance->user.direction = 3;
    timing_t timing = hand_timing();
    timing.react_gap = 0.25;
    play(motion, *performance, timing);
    EXPECT_TRUE(timing.from_zero);
    ASSERT_TRUE(facade.run());
    // The return is 0.25 s after the tenth time plus the second: 0.25 + 0.5 + 0.25 = 1.0 s after the entry.
    EXPECT_THAT(facade.shown, ElementsAre("step 4 3 from 3,3 out 0.1 return 1 back 0.1 reach 0.45 heights 0,nan @0"));
}

TEST(DamagePart, TheDamageMotionStaysBetweenElevenAndTheRunHoweverLargeTheTablesOffset) {
    const std::vector<std::pair<std::int64_t, std::int32_t>> cases{{0, 11},
                                                                   {5, 16},
                                                                   {-20, 11},
                                                                   {100, 111},
                                                                   {std::numeric_limits<std::int32_t>::max(), 111},
                                                                   {std::numeric_limits<std::int64_t>::max(), 111},
                                                                   {std::numeric_limits<std::int64_t>::min(), 11}};
    for (const auto& [offset, motion] : cases) {
        damage_t part;
        part.motion_offset = offset;
        EXPECT_EQ(part.damage_motion(), motion) << offset;
    }
}

TEST_F(TimedParts, ANaNMomentReleasesAtTheHoldInsteadOfBreakingTheOrderOfTheReleases) {
    const motion_t& motion = read(R"({"7": {"0": [[2, 3]]}})");
    auto performance = make_performance();
    add_hit(*performance, 8, {6, 3, 7, 4}).react_time = 0;
    add_hit(*performance, 9, {7, 3, 8, 4}).react_time = 0.1;
    timing_t timing = hand_timing();
    timing.at_settle = std::numeric_limits<double>::quiet_NaN();
    timing.at_impact = std::numeric_limits<double>::quiet_NaN();
    play(motion, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    // Both reactions end at the least hold of 0.5 s.
    EXPECT_THAT(facade.shown, Contains("let go motion 8 11 @30"));
    EXPECT_THAT(facade.shown, Contains("let go motion 9 11 @30"));
    EXPECT_TRUE(facade.all_let_go());
}

TEST(SoundPart, ASoundNameOfTheTableStaysInsideTheGameFolder) {
    const std::vector<std::pair<std::u16string, bool>> cases{{u"hit01", true},
                                                             {u"se\\hit01", true},
                                                             {u"..\\bgm\\b01", true},
                                                             {u"..\\..\\secret", false},
                                                             {u"a\\..\\..\\..\\b", false},
                                                             {u"\\etc\\passwd", false},
                                                             {u"C:\\x", false},
                                                             {u"", true}};
    for (const auto& [name, kept] : cases) {
        EXPECT_EQ(is_game_sound_name(name), kept) << std::string(name.begin(), name.end());
    }
    const os::bytes_t bytes = content::kdl_from_json(R"(["..\\..\\secret", 0.5])");
    const kdl_value_t entry = kdl_deserialize(bytes);
    kdl_cursor_t arguments(entry);
    const auto part = std::static_pointer_cast<se_t>(se_t::make(arguments, 0));
    EXPECT_TRUE(part->name.empty());
    EXPECT_FLOAT_EQ(part->volume, 0.5f);
}

TEST(HitPoints, AShownChangeSaturatesAndTakesNoNumberAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(shown_change({.before = 30, .after = 0, .maximum = 100, .total = -50}), -50);
    EXPECT_EQ(shown_change({.before = 0, .after = 1e300, .maximum = 1e300, .total = 1e300}), 2147483647);
    EXPECT_EQ(shown_change({.before = 1e300, .after = 0, .maximum = 1e300, .total = -1e300}), -2147483647 - 1);
    EXPECT_EQ(shown_change({.before = nan, .after = 20, .maximum = 100, .total = nan}), 20);
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(TimedParts, EachCompanionFlashesOnItsOwnActor) {
    test::perform_facade_t stage;
    const motion_t& motion = read(R"({"7": {"0": [[19]]}})");
    auto performance = make_performance();
    performance->show.valets = {21, 22};
    ASSERT_TRUE(play_unmeasured(stage, motion, *performance));
    EXPECT_EQ(stage.shown, (std::vector<std::string>{"singly_at_actor 21 11 @0", "singly_at_actor 22 11 @0"}));
}

TEST_F(TimedParts, HitMarksTakeTheirStrongVariantsAndTheirPlaces) {
    struct case_t {
        std::string_view entry;
        std::vector<std::pair<std::int32_t, bool>> hits; // hit grade, strong
        std::vector<std::string> shown;
    };
    // 4 is a hit mark; 2097156 the same with bit 21, at the user.
    const std::vector<case_t> cases{
        {"[4, 0]", {{3, true}}, {}},
        {"[4, 52]", {{2, true}}, {"rs_volume 10 51 @0"}},
        {"[4, 52]", {{3, false}}, {"rs_volume 10 50 @0"}},
        {"[4, 52]", {{2, false}}, {"rs_volume 10 52 @0"}},
        {"[2097156, 52]", {{2, true}}, {"rs_volume 10 52 @0"}},
        {"[4, 53]", {{2, true}, {4, false}}, {"rs_volume 10 53 @0", "rs_volume 11 50 @0"}},
    };
    for (const case_t& test : cases) {
        test::perform_facade_t stage;
        const motion_t& motion = read(R"({"7": {"0": [)" + std::string(test.entry) + "]}}");
        auto performance = make_performance();
        gameid::UNIT_ID id = 10;
        for (const auto& [grade, strong] : test.hits) {
            subject_t& hit = add_hit(*performance, id++, {6, 3, 7, 4});
            hit.hit_grade = grade;
            hit.strong = strong;
        }
        ASSERT_TRUE(play_unmeasured(stage, motion, *performance));
        EXPECT_EQ(stage.shown, test.shown) << test.entry;
    }
}

TEST_F(TimedParts, AVoiceIsSpokenByWhoeverTheEntryNamesUnlessTheyAreSilenced) {
    struct case_t {
        std::int32_t speaker;
        bool user_held;
        bool target_held;
        gameid::RACE_ID partner;
        std::vector<std::string> shown;
    };
    // The user is race 40, the target race 41; speaker 2 is the partner.
    const std::vector<case_t> cases{
        {0, false, false, 0, {"speak 40 5 @0"}},  {0, true, false, 0, {}},  {2, false, false, 0, {}},
        {2, false, false, 77, {"speak 77 5 @0"}}, {41, false, true, 0, {}}, {99, false, true, 0, {"speak 99 5 @0"}},
    };
    for (const case_t& test : cases) {
        test::perform_facade_t stage;
        const motion_t& motion = read(R"({"7": {"0": [[15, 5, )" + std::to_string(test.speaker) + "]]}}");
        auto performance = make_performance();
        performance->user.data_id = 40;
        performance->user.held = test.user_held;
        performance->show.partner_speaker = test.partner;
        subject_t& target = add_hit(*performance, 8, {6, 3, 7, 4});
        target.data_id = 41;
        target.held = test.target_held;
        ASSERT_TRUE(play_unmeasured(stage, motion, *performance));
        EXPECT_EQ(stage.shown, test.shown) << test.speaker;
    }
}

// Kind 31 makes the listed bodies once: the first entry that plays takes the list, so a later entry or a replay makes
// none, and a performance without a list pushes nothing.
TEST_F(TimedParts, ThePreloadPartMakesItsListOnceAndNothingWithoutOne) {
    const motion_t& motion = read(R"({"7": {"0": [[31], [1024, 0], [31]]}})");
    auto performance = make_performance();
    performance->show.preload = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{204, 240});
    ASSERT_TRUE(play_unmeasured(facade, motion, *performance));
    EXPECT_THAT(facade.shown, ElementsAre("preload 2 @0", "preload 0 @30"));
    EXPECT_TRUE(performance->show.preload->empty());

    test::perform_facade_t replay;
    ASSERT_TRUE(play_unmeasured(replay, motion, *performance));
    EXPECT_THAT(replay.shown, ElementsAre("preload 0 @0", "preload 0 @30"));

    test::perform_facade_t unlisted;
    ASSERT_TRUE(play_unmeasured(unlisted, motion, *make_performance()));
    EXPECT_TRUE(unlisted.shown.empty());
}

TEST_F(TimedParts, WarpedTargetsLeaveFromWhereTheyStoodAndLandWhereTheyAreLeft) {
    const motion_t& out = read(R"({"7": {"0": [[12, 1]]}})");
    const motion_t& in = read(R"({"8": {"0": [[12, 2]]}})", 8);
    const motion_t& neither = read(R"({"9": {"0": [[12, 3]]}})", 9);
    auto performance = make_performance();
    subject_t& target = add_hit(*performance, 8, {2, 2, 3, 3});
    target.shown_area = {5, 6, 6, 7};
    target.shape = 1;
    target.moves[20] = {{2, 3, 3, 4}, {5, 7, 6, 8}};
    timing_t timing = hand_timing();
    play(out, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(facade.shown,
                ElementsAre("set_cell 20 2,3 @0", "set_cell 8 2,2 @0", "rs_volume 8 41 @0", "launch 8 1 @0"));
    facade.shown.clear();
    const int f0 = facade.frame;
    play(in, *performance, timing, false);
    play(neither, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    // A unit that the view keeps takes it along; it lands over the subside, 0.05 s later marked twice.
    const auto at = [&](const std::string& line, int frames) { return line + " @" + std::to_string(f0 + frames); };
    EXPECT_THAT(facade.shown, ElementsAre(at("unfocus", 0), at("view_cell 8 5,6", 0), at("set_cell 20 5,7", 0),
                                          at("set_cell 8 5,6", 0), at("subside 8 1", 0), at("rs_volume 8 41", 63),
                                          at("rs_volume 8 40", 63)));
}

TEST_F(TimedParts, TargetsStepAwayByTheirSizeAndClass) {
    // 4194305 is a step with bit 22: the targets only.
    const motion_t& motion = read(R"({"7": {"0": [[4194305]]}})");
    auto performance = make_performance();
    performance->user.direction = 1;
    info::unitinf_t big{.id = 70, .size = 3};
    subject_t& large = add_hit(*performance, 8, {6, 3, 9, 6});
    large.data = &big;
    large.alone = true;
    subject_t& supported = add_hit(*performance, 9, {2, 2, 3, 3});
    supported.supporter = 5;
    supported.alone = true;
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    ASSERT_TRUE(facade.run());
    // Away from a user facing 1 is 5. The size-3 target steps 3 + 0.45 - 1.5 = 1.95 cells, by the cube root of 2
    // on the user's diagonal, back 0.25 s after the second time (0.5 s); the supported target is not stepped by
    // this entry.
    const double reach = 1.95 * std::cbrt(2.0);
    EXPECT_THAT(facade.shown,
                ElementsAre("step 8 5 from 6,3 out 0.1 return 0.75 back 0.1 reach " +
                            test::perform_facade_t::number(static_cast<float>(reach)) + " heights 0,nan @0"));
}

TEST_F(TimedParts, TheUsersWalkShiftsTheActsMomentsAndEndsWithinIt) {
    const motion_t& motion = read(R"({"7": {"0": [[14, 1, 5.0]]}})");
    auto performance = make_performance();
    performance->user.area = {3, 3, 4, 4};
    performance->user.shown_area = {5, 3, 6, 4};
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    // Two cells at half a second each: every moment but the sixth moves by 1.0 s, and the sixth keeps the first.
    EXPECT_DOUBLE_EQ(timing.at_contact, 1.5);
    EXPECT_DOUBLE_EQ(timing.at_settle, 3.0);
    EXPECT_DOUBLE_EQ(timing.at_throw, 0.0);
    EXPECT_DOUBLE_EQ(timing.flight, 1.0);
    ASSERT_NE(timing.prelude, nullptr);
    EXPECT_DOUBLE_EQ(timing.prelude->start, 2.0);
    ASSERT_TRUE(facade.run());
    // The offset of 5 s runs past the act: the walk ends at the ninth time.
    EXPECT_THAT(facade.shown, ElementsAre("move2 4 -1 to 5,3 3 @0"));
}

TEST_F(TimedParts, StagePartsSelectTheirUnitsAndHoldForTheirTimes) {
    const motion_t& motion = read(R"({"7": {"0": [[18, 1, 1, 0, 0], [21, 1.5, 2.0, -0.25, 0.5], [24, 0.25, 0.5],
        [23, 1], [23, 3], [25, 2], [26, 9, 0.5], [27, 0.25]]}})");
    auto performance = make_performance();
    add_hit(*performance, 8, {6, 3, 7, 4});
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    ASSERT_TRUE(facade.run());
    // No selection bit: the user and every target. The scale grows over 0.25 x 2 s and starts back 1.5 s in; the
    // dark lasts 0.5 s; music mode 1 fades it, mode 3 does nothing; no partner supports; the passive motion and the
    // attachments are held for their times.
    EXPECT_THAT(facade.shown,
                ElementsAre("time_alpha 4 @0", "time_alpha 8 @0", "scale_actor 4 1.5 0.5 @0",
                            "scale_actor 8 1.5 0.5 @0", "show_dark 0.75 @0", "music 0 @0", "watched_motion 4 9 @0",
                            "hold_attachments 4 1 @0", "let go attachments 4 @15", "show_dark 0 @30",
                            "let go motion 4 9 @30", "scale_actor 4 1 0.5 @90", "scale_actor 8 1 0.5 @90"));
    EXPECT_TRUE(facade.all_let_go());
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(TimedParts, AnEffectPlaysTowardsTheTargetsItsKindChoosesOnlyWhenItsOverrideLetsIt) {
    struct case_t {
        std::string entry;
        std::optional<std::int32_t> override_state;
        std::vector<std::string> shown;
    };
    // 570425585 is the origin's centre, 570425587 every target, 570425588 the hit points as both lists;
    // 16777221 is an effect with bit 24, on the user's puppet.
    const std::vector<case_t> cases{
        {"[5, 900, 570425585, false]", std::nullopt, {"effect 900 1/1 @0"}},
        {"[5, 900, 570425587, false]", std::nullopt, {"effect 900 2/1 @0"}},
        {"[5, 900, 570425588, false]", std::nullopt, {"effect 900 1/1 @0"}},
        {"[16777221, 900, 570425585, false]", std::nullopt, {"effect 900 1/1 on 4 @0"}},
        {"[16777221, 900, 570425588, false]", std::nullopt, {"effect 900 1/1 @0"}},
        {"[5, 900, 570425585, false]", 1, {"effect 900 1/1 @0"}},
        {"[5, 900, 570425585, false]", 2, {}},
    };
    for (const case_t& test : cases) {
        test::perform_facade_t stage;
        const motion_t& motion = read(R"({"7": {"0": [)" + test.entry + "]}}");
        EXPECT_FALSE(motion.needs_measure);
        auto performance = make_performance();
        performance->show.override_state = test.override_state;
        add_hit(*performance, 8, {6, 3, 7, 4});
        performance->subjects.emplace_back().id = 9;
        ASSERT_TRUE(play_unmeasured(stage, motion, *performance));
        EXPECT_EQ(stage.shown, test.shown) << test.entry;
    }
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(TimedParts, AUnitThatFallsInThePileUpStaysInItsFallenPoseWithItsActor) {
    const motion_t& motion = read(R"({"7": {"0": [[2, 3]]}})");
    auto performance = make_performance();
    subject_t& blown = add_hit(*performance, 8, {2, 2, 3, 3});
    blown.pileups = std::make_shared<pileup_t>();
    blown.pileups->id = 9;
    blown.pileups->second_link = std::make_unique<link_record_t>(link_record_t{.id = 9, .fate = 1});
    timing_t timing = hand_timing();
    play(motion, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    // At 0 the hold is 1.0 s: the target fades from 0.5 - 0.25 s (frame 15) until min(1.25, 0.925) s (frame 56)
    // and is let go at 1.0 s. The pile-up reacts 1/15 s after its crash at 0 and falls: held until the ninth time
    // (2.0 s), and its fall pose is kept by its actor, not by the act.
    EXPECT_THAT(facade.shown, ElementsAre("watched_motion 8 11 first @0", "watched_motion 9 11 first @4",
                                          "watched_motion 9 6 @4", "keep_with_actor 9 @4", "show_actor 8 @15",
                                          "let go fade 8 @56", "let go motion 8 11 @60", "let go motion 9 11 @120"));
    ASSERT_EQ(facade.kept.size(), 1u);
    facade.kept.clear();
    EXPECT_TRUE(facade.all_let_go());
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST(BlowPart, FlightsTakeTheirTimeByDistanceSpeedAndLead) {
    blow_t blow;
    blow.speed = 0.5;
    EXPECT_DOUBLE_EQ(blow.flight_time({0, 0}, {3, 4}), 2.5);
    blow.cube_root = true;
    EXPECT_DOUBLE_EQ(blow.flight_time({0, 0}, {8, 0}), 1.0);
    // The bump factor is a float, 0.9f.
    EXPECT_DOUBLE_EQ(blow_t::lead(3), 0.9f * 0.05);
    EXPECT_DOUBLE_EQ(blow_t::lead(8), 0.0);

    // Two targets whose blocked flights take 0.955 s and the lead each lengthen the act by 2 x (1.0 + 0.15).
    blow_t blocked;
    blocked.speed = 0.955;
    action_t performance(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    performance.user.direction = 2;
    for (const gameid::UNIT_ID id : {8u, 9u}) {
        subject_t& target = performance.subjects.emplace_back();
        target.id = id;
        target.area = {2, 2, 3, 3};
        target.shown_area = {3, 2, 4, 3};
        target.link = std::make_unique<link_record_t>(link_record_t{.cell = {4, 2}, .blocked = true});
    }
    test::perform_facade_t facade;
    timing_t timing{.at_end = 1.0, .at_settle = 1.0};
    blocked.measure(facade, performance, 0, timing);
    const double each = 0.955 + 0.9f * 0.05 + 0.15;
    EXPECT_DOUBLE_EQ(timing.at_end, 1.0 + 2 * each);
    EXPECT_DOUBLE_EQ(timing.at_settle, 1.0 + 2 * each);
}

TEST_F(TimedParts, ABlockedTargetBumpsAndOneThatStayedOnlyTurns) {
    const motion_t& motion = read(R"({"7": {"0": [[16, 0, true]]}})");
    auto performance = make_performance();
    performance->user.direction = 4;
    subject_t& bumped = add_hit(*performance, 8, {2, 2, 3, 3});
    bumped.present = false;
    bumped.facing = 4;
    bumped.link = std::make_unique<link_record_t>(link_record_t{.cell = {2, 3}, .blocked = true});
    subject_t& stayed = add_hit(*performance, 9, {5, 5, 6, 6});
    stayed.present = false;
    stayed.facing = 1;
    timing_t timing = hand_timing();
    play(motion, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    // With speed 0 the bump runs in the lead alone, 0.045 s, in the user's direction carried over, 0.9 cells past
    // its cell, and is back 0.15 s later over 0.1 s.
    EXPECT_THAT(facade.shown, ElementsAre("turn_actor 8 4 @0",
                                          "step 8 4 from 2,2 out 0.045 return 0.195 back 0.1 reach 0.9 heights 0,2 @0",
                                          "turn_actor 9 1 @0"));
}

TEST_F(TimedParts, ASupporterComesInBesideTheUserOrTurnsWhereItStands) {
    const motion_t& motion = read(R"({"7": {"0": [[25, 2, "CALL", 0.5, 0.2, 0.3]]}})");
    auto performance = make_performance();
    timing_t timing = hand_timing();
    play(motion, *performance, timing);
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.shown.empty());

    performance->show.partner = 31;
    play(motion, *performance, timing);
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(facade.shown, ElementsAre("satellite 31 CALL face 3 0.5 @" + std::to_string(facade.frame)));
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(TimedParts, TargetsThatFireBackRecoilAndAFloorSupporterHoldsTheirAttachmentsUntilItsLungeIsOver) {
    const motion_t& motion = read(R"({"7": {"0": [[1024, 0], [2, 3]]}})");
    // The shooter (race 30) stands on 6,3 facing 6, towards the user. At contact, 0.5 s (frame 30), the shot
    // comes at the third time, 1.0 s: 0.5 s after contact, so the recoil holds max(0.5, 0.625) s and a
    // supporter max(0.5, 1.0) s. The recoil steps 0.3 cells the opposite way, direction 2.
    const std::string recoil = "step 8 2 from 6,3 out 0.1 return 0.625 back 0.2 reach 0.3 heights 0,nan @30";
    struct case_t {
        gameid::RACE_ID supporter;
        gameid::UNIT_ID floor_supporter;
        std::vector<std::string> shown;
    };
    const std::vector<case_t> cases{
        // No supporter, or the shooter's own race: it fires itself.
        {0, 0, {"turn_actor 8 6 @30", "motion 8 FIRE 0 @30", recoil}},
        {30, 12, {"turn_actor 8 6 @30", "motion 8 FIRE 0 @30", recoil}},
        // A supporter off the floor comes in beside the shooter for 1 s; its shot sounds 0.1 s in.
        {50, 0, {"turn_actor 8 6 @30", "satellite 50 SUPPORT face 3 1 @30", recoil, "sound ef228 @36"}},
    };
    for (const case_t& test : cases) {
        test::perform_facade_t stage;
        auto performance = make_performance();
        subject_t& shooter = performance->subjects.emplace_back();
        shooter.id = 8;
        shooter.data_id = 30;
        shooter.area = shooter.shown_area = {6, 3, 7, 4};
        shooter.facing = 6;
        shooter.supporter = test.supporter;
        shooter.floor_supporter = test.floor_supporter;
        performance->show.second_hits.push_back(&shooter);
        ASSERT_TRUE(play_unmeasured(stage, motion, *performance));
        EXPECT_EQ(stage.shown, test.shown) << test.supporter;
        EXPECT_TRUE(stage.all_let_go());
    }

    // A supporter on the floor, unit 12, stands a step ahead of the shooter (5,3), fires and lunges for 1 s out and
    // 0.2 s back: the shooter's attachments stay held until that is over, 1.2 s after contact.
    auto performance = make_performance();
    subject_t& shooter = performance->subjects.emplace_back();
    shooter.id = 8;
    shooter.data_id = 30;
    shooter.area = shooter.shown_area = {6, 3, 7, 4};
    shooter.facing = 6;
    shooter.supporter = 50;
    shooter.floor_supporter = 12;
    performance->show.second_hits.push_back(&shooter);
    timing_t timing = hand_timing();
    play(motion, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(facade.shown, Contains("hold_attachments 8 1 @30"));
    EXPECT_THAT(facade.shown, Contains("motion 12 FIRE 1 @30"));
    EXPECT_THAT(facade.shown, Contains(testing::StartsWith("step 12 8 from 5,3 out 0.1 return 1 back 0.2 to ")));
    EXPECT_THAT(facade.shown, Contains("sound ef228 @36"));
    EXPECT_THAT(facade.shown, Contains(recoil));
    EXPECT_THAT(facade.shown, Contains("let go attachments 8 @102"));
    EXPECT_TRUE(facade.all_let_go());
}

TEST_F(TimedParts, AStrongHitSwapsTheSoundOnceForTheStrongHitSoundOfTheUsersShape) {
    struct case_t {
        std::string_view entry;
        std::uint32_t shape;
        std::vector<std::string> shown;
    };
    // Of the two hits the second is strong (grade 3).
    const std::vector<case_t> cases{
        {R"([3, "hit01", 1.0, false])", 0, {"sound hit01 @0"}},
        {R"([3, "hit01", 1.0, true])", 0, {"sound ef073 @0"}},
        {R"([3, "hit01", 1.0, true])", 0x1, {"sound sb022 @0"}},
    };
    for (const case_t& test : cases) {
        test::perform_facade_t stage;
        const motion_t& motion = read(R"({"7": {"0": [)" + std::string(test.entry) + "]}}");
        auto performance = make_performance();
        performance->user.shape = test.shape;
        add_hit(*performance, 8, {6, 3, 7, 4});
        add_hit(*performance, 9, {7, 3, 8, 4}).hit_grade = 3;
        ASSERT_TRUE(play_unmeasured(stage, motion, *performance));
        EXPECT_EQ(stage.shown, test.shown) << test.entry << " " << test.shape;
    }
}

TEST_F(TimedParts, AnEffectOfARangeIdPlaysOnTheRangesCellsFromTheOrigin) {
    test::data_folder_t data;
    data.put_document(u"btRange", R"({"100": {"1": [0, [1, 0, 2, 0, 1, 0]]}})");
    logic::reset_range_table();
    const motion_t& motion = read(R"({"7": {"0": [[5, 900, 100, false]]}})");
    auto performance = make_performance();
    timing_t timing = hand_timing();
    play(motion, *performance, timing, false);
    ASSERT_TRUE(facade.run());
    // Two cells right of the user's, the repeated offset dropped; no hit points.
    EXPECT_THAT(facade.shown, ElementsAre("effect 900 2/0 @0"));
    logic::reset_range_table();
}

} // namespace
} // namespace velmora::battle::act
