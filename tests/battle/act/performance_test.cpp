// The performance of an action order: the attack motion on the puppets' timing, the camera, the holds and the ends
// that the next actions wait for, played through the stage's driver.

#include "battle/act/action.h"
#include "battle/act/action_camera.h"
#include "battle/act/combine_suborder.h"
#include "battle/act/context.h"
#include "battle/act/motion.h"
#include "battle/act/part_kinds.h"
#include "battle/act/participant_schedule.h"
#include "battle/act/perform_facade.h"
#include "battle/act/performance_builder.h"
#include "battle/act/records.h"
#include "battle/act/thrown_flight.h"
#include "content/kdl_json.h"
#include "data/support/data_folder.h"
#include "data/tables/unit.h"
#include "klib/kdl_reader.h"
#include "puppet/catalogue.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr std::uint32_t party_player = 0x01;
constexpr std::uint32_t party_companion = 0x02;
constexpr std::uint32_t foe = 0x100;
constexpr std::uint32_t framed_foe = 0x300;

/// The sample game's bodies, read from its source catalogue.
const puppet::catalogue_t& sample_bodies() {
    static const puppet::catalogue_t catalogue = [] {
        const os::bytes_t source =
            test::read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / "data/btPuppet.kdl.json");
        const os::bytes_t bytes =
            content::kdl_from_json(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()));
        return puppet::catalogue_t::read(kdl_deserialize(bytes));
    }();
    return catalogue;
}

class PerformanceBuild : public testing::Test {
protected:
    PerformanceBuild() {
        data.put_document(u"btMotion", "{}");
        reset_motion_table();
        warp_serial_counter() = 0;
        performance_serial_counter() = 0;
    }
    ~PerformanceBuild() override {
        reset_motion_table();
        battle_fast_forward() = nullptr;
    }

    /// The unit's actor is of the body: its attack is timed as that body's puppet times it.
    void give_body(gameid::UNIT_ID unit, std::u16string_view body) {
        const puppet::body_entry_t* entry = sample_bodies().find(body);
        ASSERT_NE(entry, nullptr);
        facade.animation_timings[{unit, "ATTACK0"}] = entry->animations.at("ATTACK0").timing;
    }

    std::shared_ptr<action_t> attack(gameid::UNIT_ID user, std::uint32_t side, gameid::UNIT_ID target,
                                     std::uint32_t target_side, const info::skillinf_t& skill = {}) {
        auto action = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, skill, 0);
        action->motion = plain_attack_skill;
        action->user.id = user;
        action->user.data_id = 100 + user;
        action->user.shape = side;
        action->user.direction = 2;
        action->user.area = action->user.shown_area = {user, 1, user + 1, 2};
        action->user_area = action->user.area;
        subject_t& struck = action->subjects.emplace_back();
        struck.id = target;
        struck.data_id = 100 + target;
        struck.shape = target_side;
        struck.hit_grade = 2;
        struck.area = struck.shown_area = {target, 3, target + 1, 4};
        return action;
    }

    /// The names of what was shown, without the frames.
    [[nodiscard]] std::vector<std::string> shown_names() const {
        std::vector<std::string> names;
        for (const std::string& line : facade.shown) {
            if (line.starts_with("let go")) {
                continue;
            }
            names.push_back(line.substr(0, line.find(" @")));
        }
        return names;
    }
    [[nodiscard]] static std::vector<std::string> shown_names_of(const test::perform_facade_t& other) {
        std::vector<std::string> names;
        for (const std::string& line : other.shown) {
            if (!line.starts_with("let go")) {
                names.push_back(line.substr(0, line.find(" @")));
            }
        }
        return names;
    }
    [[nodiscard]] int frame_of(const std::string& name) const {
        for (const std::string& line : facade.shown) {
            if (line.substr(0, line.find(" @")) == name) {
                return std::stoi(line.substr(line.find(" @") + 2));
            }
        }
        return -1;
    }

    test::data_folder_t data;
    test::perform_facade_t facade;
};

TEST_F(PerformanceBuild, AWholeTurnOfAFixedFloorPlaysInOrderAndLeavesNothingBehind) {
    // The player (1) strikes the rat (11); the rat strikes the player; the crab (12) strikes the companion (2), and
    // the companion strikes back. The rat asks for the camera with its skill.
    give_body(1, u"PARTY\\MIRA");
    give_body(2, u"UNIT\\CH101");
    give_body(11, u"ENEMY\\RAT");
    give_body(12, u"ENEMY\\CRAB");
    info::skillinf_t framing;
    framing.flags.set(info::skill_flag_t::frames_action);
    auto player = attack(1, party_player, 11, foe);
    auto rat = attack(11, framed_foe, 1, party_player, framing);
    auto crab = attack(12, foe, 2, party_companion);
    auto companion = attack(2, party_companion, 12, foe);
    std::vector<std::weak_ptr<action_t>> watched{player, rat, crab, companion};
    order_list_t orders{player, rat, crab, companion, std::make_shared<turnend_t>()};
    player.reset();
    rat.reset();
    crab.reset();
    companion.reset();
    run_orders(facade, orders);
    orders.clear();
    for (const auto& action : watched) {
        EXPECT_TRUE(action.expired());
    }
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    // The user's motion starts on the actor track's base; the stage track opens on the drive after that base has
    // finished, so the turn, the line 5 at the throw (0 s) and the camera follow it. The player is framed on itself.
    // The rat aims at itself, moves both tracks on by 0.3 s and leaves the lead on the player it hit, at the
    // player's area after; the crab, unframed, plays that lead on its stage base and moves on by 0.3 s. The
    // companion is not framed. Each motion lasts until the end the puppet gives its attack.
    EXPECT_THAT(shown_names(),
                ElementsAre("motion 1 ATTACK0 0.7", "unfocus", "view_cell 1 1,1", "turn_actor 1 2",
                            "voice 101 5", //
                            "unfocus", "view_cell 11 11,1", "motion 11 ATTACK0 0.55", "turn_actor 11 2",
                            "voice 111 5",                                                                           //
                            "unfocus", "view_cell 1 1,3", "motion 12 ATTACK0 0.8", "turn_actor 12 2", "voice 112 5", //
                            "motion 2 ATTACK0 0.5", "turn_actor 2 2", "voice 102 5"));
    // The next action starts when the previous one's user and targets have settled: each motion comes at least as
    // long after the previous as that one lasts.
    EXPECT_GE(frame_of("motion 11 ATTACK0 0.55") - frame_of("motion 1 ATTACK0 0.7"), 42);
    EXPECT_GE(frame_of("motion 12 ATTACK0 0.8") - frame_of("motion 11 ATTACK0 0.55"), 33);
    EXPECT_GE(frame_of("motion 2 ATTACK0 0.5") - frame_of("motion 12 ATTACK0 0.8"), 48);
}

/// Keeps a copy of the timing record as the suborders see it, after the motion's parts have been measured.
class timing_probe_t final : public suborder_t {
public:
    explicit timing_probe_t(timing_t& into) : into_(&into) {}
    void execute(Interface::interface_t& /*facade*/, action_t& /*action*/, timing_t& timing) override {
        *into_ = timing;
    }

private:
    timing_t* into_;
};

TEST_F(PerformanceBuild, TimesTheActionFromTheUsersPuppet) {
    struct case_t {
        puppet::timing_t motion;
        double impact, react, settle;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const case_t cases[] = {
        // The sample's player: the impact stays, the reaction comes with it, the end settles.
        {{0.2, 0.35, 0.4, 0.7, 0.9}, 0.4, 0.4, 0.7},
        // An impact after the end is pulled back to it.
        {{0.1, 0.2, 0.9, 0.5, 0.6}, 0.5, 0.5, 0.5},
        // An impact at the contact moves to the next moment after it, so the two never share a mark.
        {{0.1, 0.3, 0.3, 0.5, 0.6}, std::nextafter(0.3, 1.0), std::nextafter(0.3, 1.0), 0.5},
        // Times that are no numbers count as 0.
        {{nan, nan, nan, nan, nan}, std::nextafter(0.0, 1.0), std::nextafter(0.0, 1.0), 0},
    };
    for (const case_t& test : cases) {
        facade.animation_timings[{1, "ATTACK0"}] = test.motion;
        timing_t seen;
        auto action = attack(1, party_player, 11, foe);
        action->suborders.push_back(std::make_unique<timing_probe_t>(seen));
        run_orders(facade, {action});
        EXPECT_EQ(seen.at_impact, test.impact);
        EXPECT_EQ(seen.at_react, test.react);
        EXPECT_EQ(seen.at_land, test.impact);
        EXPECT_EQ(seen.at_settle, test.settle);
        EXPECT_TRUE(facade.run());
        EXPECT_TRUE(facade.all_let_go());
    }
}

TEST_F(PerformanceBuild, HoldsTheTurnUntilAfterTheImpactUnlessTheBattleFastForwards) {
    give_body(1, u"PARTY\\MIRA");
    run_orders(facade, {attack(1, party_player, 11, foe)});
    ASSERT_TRUE(facade.run());
    // The hold goes 0.2 s after the later of the impact (0.4 s) and the settling (0.7 s): 54 frames after the stage
    // track's base, which opens in the drive that starts the motion.
    const int started = frame_of("motion 1 ATTACK0 0.7");
    EXPECT_EQ(frame_of("unfocus"), started);
    EXPECT_THAT(facade.shown, testing::Contains("let go turn hold @" + std::to_string(started + 54)));

    test::perform_facade_t fast;
    fast.animation_timings = facade.animation_timings;
    battle_fast_forward() = [] { return true; };
    run_orders(fast, {attack(1, party_player, 11, foe)});
    ASSERT_TRUE(fast.run());
    EXPECT_THAT(fast.shown, testing::Not(testing::Contains(testing::StartsWith("let go turn hold"))));
}

TEST_F(PerformanceBuild, ThePairedSkillNeitherTurnsNorTimesItsUser) {
    give_body(1, u"PARTY\\MIRA");
    auto action = attack(1, party_player, 11, foe);
    action->motion = paired_skill;
    timing_t seen;
    action->suborders.push_back(std::make_unique<timing_probe_t>(seen));
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    EXPECT_EQ(seen.at_contact, 0);
    EXPECT_EQ(seen.at_end, 0);
    EXPECT_THAT(shown_names(), testing::Contains("sound ef014"));
    EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith("turn_actor"))));
}

/// An order that fails while it executes.
class failing_order_t final : public order_t {
public:
    void execute(act_context_t& /*context*/) override { throw std::runtime_error("failed"); }
};

TEST_F(PerformanceBuild, AFailingOrderStillLeavesTheLeadBehindWhatWasQueued) {
    give_body(11, u"ENEMY\\RAT");
    info::skillinf_t framing;
    framing.flags.set(info::skill_flag_t::frames_action);
    const order_list_t orders{attack(11, framed_foe, 1, party_player, framing), std::make_shared<failing_order_t>(),
                              attack(12, foe, 2, party_companion)};
    EXPECT_THROW(run_orders(facade, orders), std::runtime_error);
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    // The rat's lead (the player it hit) is played after its whole performance; the crab never acts.
    EXPECT_THAT(shown_names(), ElementsAre("unfocus", "view_cell 11 11,1", "motion 11 ATTACK0 0.55", "turn_actor 11 2",
                                           "voice 111 5", "unfocus", "view_cell 1 1,3"));
    EXPECT_GT(frame_of("view_cell 1 1,3"), frame_of("motion 11 ATTACK0 0.55") + 33);

    test::perform_facade_t quiet;
    run_orders(quiet, {});
    run_orders(quiet, {nullptr, nullptr});
    EXPECT_THAT(quiet.calls, ElementsAre());
    EXPECT_TRUE(quiet.idle());
}

TEST_F(PerformanceBuild, FramesEverybodyInvolvedOnTheMeanOfTheirPlaces) {
    info::skillinf_t skill;
    skill.flags.set(info::skill_flag_t::frames_action);
    skill.flags.set(info::skill_flag_t::frames_all_targets);
    auto action = attack(11, framed_foe, 1, party_player, skill);
    subject_t& second = action->subjects.emplace_back();
    second.id = 2;
    second.area = {5, 6, 6, 7};
    // One-cell areas have their cell as their centre: (11, 1), (1, 3) and (5, 6); no actors, so no height.
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(shown_names(), testing::Contains("view_point 5.66667,3.33333 0"));
    EXPECT_EQ(action_camera_t::sphere_centre({}), std::nullopt);

    test::perform_facade_t still;
    auto fixed = attack(11, framed_foe, 1, party_player, skill);
    fixed->stage_flag = false;
    run_orders(still, {fixed});
    ASSERT_TRUE(still.run());
    // No aim, but the camera still gets its 0.3 s and the lead is played at the end.
    EXPECT_THAT(shown_names_of(still), ElementsAre("unfocus", "motion 11 ATTACK0 0", "turn_actor 11 2", "voice 111 5",
                                                   "unfocus", "view_cell 1 1,3"));
}

TEST_F(PerformanceBuild, TheReactionIsFramedJustBeforeTheContact) {
    give_body(11, u"ENEMY\\RAT");
    info::skillinf_t skill;
    skill.flags.set(info::skill_flag_t::frames_reaction);
    auto action = attack(11, framed_foe, 1, party_player, skill);
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    // The rat's contact is at 0.28 s: the aim on its origin comes 0.08 s (5 frames) after the stage base, then the
    // lead on the player at the end.
    EXPECT_THAT(shown_names(), ElementsAre("motion 11 ATTACK0 0.55", "turn_actor 11 2", "voice 111 5", "unfocus",
                                           "view_cell 0 11,1", "unfocus", "view_cell 1 1,3"));
    EXPECT_EQ(frame_of("view_cell 0 11,1") - frame_of("turn_actor 11 2"), 5);
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

class CombineSuborder : public PerformanceBuild {
protected:
    std::shared_ptr<action_t> combining(std::unique_ptr<combine_t::separation_t> separation) {
        give_body(11, u"ENEMY\\RAT");
        auto action = attack(11, foe, 12, foe);
        auto combine = std::make_unique<combine_t>();
        combine->unit = 11;
        combine->toward_partner = 2;
        combine->partner_facing = 6;
        combine->partner = 12;
        combine->partner_locator = 1;
        combine->hold = hold_;
        hold_.reset();
        combine->separation = std::move(separation);
        action->suborders.push_back(std::move(combine));
        return action;
    }
    std::shared_ptr<int> hold_ = std::make_shared<int>(0);
};

TEST_F(CombineSuborder, JumpsOntoThePartnerAndBothLeaveAtTheContact) {
    const std::weak_ptr<int> hold = hold_;
    run_orders(facade, {combining(nullptr)});
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(hold.expired());
    // The rat's attack begins at 0.15 s and touches at 0.28 s: the jump lasts the 0.13 s between, without a hop.
    EXPECT_THAT(shown_names(), testing::Contains("dynamic 11 onto 12:1 hop 0 0.13"));
    const int base = frame_of("turn_actor 11 2");
    EXPECT_EQ(frame_of("dynamic 11 onto 12:1 hop 0 0.13"), base + 9);
    // A frame after the contact (17 frames in) both actors go.
    EXPECT_EQ(frame_of("erase_actor 11"), base + 17 + 1);
    EXPECT_EQ(frame_of("erase_actor 12"), base + 17 + 1);
}

TEST_F(CombineSuborder, ASeparationStandsBothOnTheirCellsInTheDamagePose) {
    auto separation = std::make_unique<combine_t::separation_t>(combine_t::separation_t{
        .unit_x = 3, .unit_y = 4, .unit_direction = 1, .partner_x = 5, .partner_y = 4, .partner_direction = 7});
    facade.motion_seconds = 0;
    run_orders(facade, {combining(std::move(separation))});
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    EXPECT_THAT(shown_names(),
                testing::IsSupersetOf({"set_cell 12 5,4", "set_cell 11 3,4", "turn_actor 12 7", "turn_actor 11 1",
                                       "watched_motion 12 11", "watched_motion 11 11"}));
    EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith("erase_actor"))));
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

class ThrownFlight : public PerformanceBuild {
protected:
    /// The player throws an object (unit 30) from its cell.
    std::shared_ptr<action_t> throwing(float height, double span, std::int32_t outcome, math::point_t to = {1, 6}) {
        auto action = attack(1, party_player, 11, foe);
        thrown_item_t& flying = action->use.thrown.emplace();
        flying.object = 30;
        flying.length = 5;
        flying.start = {1, 1};
        flying.aim = to;
        flying.end = {1, 5};
        flying.counter = std::make_shared<int>(0);
        flying.value_a = height;
        flying.value_b = 0.1F;
        flying.time = span;
        flying.outcome = outcome;
        flying.text = std::make_shared<const std::u16string>(u"landed");
        return action;
    }
    [[nodiscard]] std::vector<std::string> flight_names() const {
        std::vector<std::string> names;
        for (const std::string& name : shown_names()) {
            if (name.find(" 30") != std::string::npos || name.starts_with("push_log") || name.starts_with("sound")) {
                names.push_back(name);
            }
        }
        return names;
    }
};

TEST_F(ThrownFlight, FliesOnTheThrowersTimingAndComesDownAsItsOutcomeSays) {
    data.put_document(u"btMotion", R"({"587202563": {"0": ["ATTACK0", [1024, 0.25]]}})");
    reset_motion_table();
    give_body(1, u"PARTY\\MIRA");
    // A throw of 5 cells at speed 0.1: (5 - 1)^(2/3) x 0.1 + 0.17 = 0.4219842 s, from the motion's begin (0.2 s).
    const double flight = std::pow(4.0, 2.0 / 3.0) * static_cast<double>(0.1F) + 0.17;
    struct case_t {
        float height;
        double span;
        std::int32_t outcome;
        std::vector<std::string> expected;
    };
    const std::string fly = "fly 30 to 1,6 " + test::perform_facade_t::number(flight);
    const std::string toss = "toss 30 4 " + test::perform_facade_t::number(flight);
    const case_t cases[] = {
        // Flat: lifted, flown, let fall, put on its rest cell.
        {0,
         1.0,
         thrown_item_t::landed,
         {"set_height 30 3", "keep_uninverted 30", fly, "subside 30 1", "set_cell 30 1,5", "push_log 0 landed"}},
        // A whole arc ends on the floor; along y it is scaled by 1.5.
        {4,
         1.0,
         thrown_item_t::landed,
         {"set_height 30 3", "keep_uninverted 30", "hiscale 30 4 1.5", toss + " 1", fly, "set_cell 30 1,5",
          "push_log 0 landed"}},
        // Half an arc falls from its top when it breaks, with its sound, and is removed.
        {4,
         0.5,
         thrown_item_t::broke,
         {"set_height 30 3", "keep_uninverted 30", "hiscale 30 4 1.5", toss + " 0.5", fly, "subside 30 1",
          "sound ef093", "erase_actor 30", "push_log 0 landed"}},
        // One that strikes is removed up there.
        {4,
         0.5,
         thrown_item_t::struck,
         {"set_height 30 3", "keep_uninverted 30", "hiscale 30 4 1.5", toss + " 0.5", fly, "erase_actor 30",
          "push_log 0 landed"}},
    };
    for (const case_t& test : cases) {
        facade.shown.clear();
        timing_t seen;
        auto action = throwing(test.height, test.span, test.outcome);
        const std::weak_ptr<const void> kept = action->use.thrown->counter;
        action->suborders.push_back(std::make_unique<timing_probe_t>(seen));
        run_orders(facade, {action});
        action.reset();
        ASSERT_TRUE(facade.run());
        EXPECT_TRUE(facade.all_let_go());
        EXPECT_TRUE(kept.expired());
        EXPECT_THAT(flight_names(), testing::ElementsAreArray(test.expected)) << test.height << " " << test.outcome;
        EXPECT_EQ(seen.at_throw, 0.2);
        EXPECT_EQ(seen.flight, flight);
        EXPECT_EQ(seen.at_contact, 0.2 + flight);
        EXPECT_EQ(seen.at_end, 0.7);
        EXPECT_GT(seen.at_impact, seen.at_contact);
        EXPECT_NEAR(seen.at_land, 0.2, 1e-15);
    }
}

TEST_F(ThrownFlight, AThrowerTakesNoStepsOfItsAttack) {
    connect_motion_parts();
    // The plain attack steps out; the throw that strikes still plays the attack's other parts.
    data.put_document(u"btMotion", R"({"587202561": {"0": [[1]]}, "587202563": {"0": ["ATTACK0", [1024, 0.25]]}})");
    reset_motion_table();
    give_body(1, u"PARTY\\MIRA");
    run_orders(facade, {attack(1, party_player, 11, foe)});
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(shown_names(), testing::Contains(testing::StartsWith("step 1")));
    facade.shown.clear();
    run_orders(facade, {throwing(0, 1.0, thrown_item_t::struck)});
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(shown_names(), testing::Contains(testing::StartsWith("fly 30")));
    EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith("step 1"))));
}

TEST(ThrownArc, ScalesByTheDirectionOfTheThrow) {
    EXPECT_FLOAT_EQ(arc_scale({2, 3}, {2, 8}), 1.5F);
    EXPECT_FLOAT_EQ(arc_scale({2, 3}, {7, 3}), 1.125F);
    EXPECT_FLOAT_EQ(arc_scale({2, 3}, {7, 8}), 1.3125F);
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST(ParticipantResults, ShowEarlierAsTheSkillAsks) {
    timing_t timing;
    timing.at_begin = 0.2;
    timing.at_react = 1.0;
    struct case_t {
        std::vector<info::skill_flag_t> flags;
        double delay;
    };
    using enum info::skill_flag_t;
    const case_t cases[] = {{{}, 0},
                            {{results_at_start, results_half_early}, 0.8},
                            {{results_half_early}, 0.4},
                            {{results_quarter_early}, 0.2}};
    for (const case_t& test : cases) {
        info::skillinf_t skill;
        for (const info::skill_flag_t flag : test.flags) {
            skill.flags.set(flag);
        }
        EXPECT_DOUBLE_EQ(hit_delay(skill, timing), test.delay);
    }
    EXPECT_EQ(miss_mark_height(0), 5.0F);
    EXPECT_EQ(miss_mark_height(4), 1.0F);
    EXPECT_EQ(miss_mark_height(-1), 3.0F);
}

TEST_F(PerformanceBuild, HitTargetsShowTheirNumbersAtTheReactionAndMissedOnesDodge) {
    give_body(11, u"ENEMY\\RAT");
    // The second rat has no actor on the stage but a record that speaks: it is timed by the body of its own kind.
    info::unitinf_t speaker;
    speaker.flags.set(info::unit_flag_t::speaks);
    speaker.appearance_id = 0x21ffffff;
    facade.animation_timings[{111, "ATTACK0"}] = facade.animation_timings.at({11, "ATTACK0"});
    auto struck = attack(11, foe, 1, party_player);
    record_hp_change(struck->subjects[0], -8, 30, 22, 30, 0);
    auto missed = attack(11, foe, 1, party_player);
    missed->user.data = &speaker;
    missed->subjects[0].hit_grade = 1;
    run_orders(facade, {struck, missed});
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    // The rat reacts at its impact, 0.3 s (18 frames) after its stage base: the player's gauge, its footer and the
    // number. The miss shows its mark then, the player's dodge line at the contact (0.28 s), and the rat's line 3 at
    // the end of its attack (0.55 s).
    const int first = frame_of("turn_actor 11 2");
    EXPECT_EQ(frame_of("update_player_hp 22/30"), first + 18);
    EXPECT_EQ(frame_of("footer_hp 1 22/30 0"), first + 18);
    EXPECT_EQ(frame_of("pop_number 1 -8"), first + 18);
    EXPECT_THAT(shown_names(), testing::Contains("miss_mark 1 3"));
    EXPECT_THAT(shown_names(), testing::Contains("voices 101:14"));
    EXPECT_THAT(shown_names(), testing::Contains("voices 111:3"));
    EXPECT_LT(frame_of("voices 101:14"), frame_of("miss_mark 1 3"));
    EXPECT_EQ(frame_of("voices 111:3") - frame_of("miss_mark 1 3"), 15);
}

TEST_F(PerformanceBuild, TheHitListHoldsTheTargetsHitInTheirOrderLessTheCapturedOnes) {
    connect_motion_parts();
    // The attack's damage part makes every target of the hit list react at the contact.
    data.put_document(u"btMotion", R"({"587202561": {"0": [[1024, 0], [2, 3]]}})");
    reset_motion_table();
    give_body(11, u"ENEMY\\RAT");
    auto action = attack(11, foe, 1, party_player);
    for (const auto& [id, grade, capture] : {std::tuple{2, 3, 1}, std::tuple{3, 1, 0}, std::tuple{4, 3, 0}}) {
        subject_t& target = action->subjects.emplace_back();
        target.id = id;
        target.hit_grade = grade;
        target.capture_result = capture;
        target.area = target.shown_area = {id, 3, id + 1, 4};
    }
    const action_t& built = *action;
    run_orders(facade, {action});
    ASSERT_EQ(built.show.hits.size(), 2u);
    EXPECT_EQ(built.show.hits[0]->id, 1);
    EXPECT_EQ(built.show.hits[1]->id, 4) << "the captured unit 2 and the missed unit 3 are left out";
    ASSERT_TRUE(facade.run());
    for (const char* reacting : {"watched_motion 1 ", "watched_motion 4 "}) {
        EXPECT_THAT(shown_names(), testing::Contains(testing::StartsWith(reacting)));
    }
    for (const char* left_out : {"watched_motion 2 ", "watched_motion 3 "}) {
        EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith(left_out))));
    }
}

TEST_F(PerformanceBuild, ParticipantsSayTheirLinesOnceWithoutTheRedundantOnesAsTheStageTrackStarts) {
    info::unitinf_t speaker;
    speaker.flags.set(info::unit_flag_t::speaks);
    // Unit 1 (kind 101) was felled and hurt (17 and 16 give way to 15); unit 2 is silenced; the user's gauge fell
    // twice (34 gives way to 33); unit 3 has nobody to speak for it.
    const auto lines_of = [&](action_t& action) {
        action.user.data = &speaker;
        action.user.voice_lines = {34, 33};
        action.subjects[0].data = &speaker;
        action.subjects[0].voice_lines = {17, 20, 16, 15, 20};
        for (const gameid::UNIT_ID id : {2, 3}) {
            subject_t& other = action.subjects.emplace_back();
            other.id = id;
            other.data_id = 100 + id;
            other.data = id == 2 ? &speaker : nullptr;
            other.held = id == 2;
            other.voice_lines = {12};
        }
    };
    auto plain = attack(11, foe, 1, party_player);
    lines_of(*plain);
    auto forward = attack(11, foe, 1, party_player);
    lines_of(*forward);
    forward->presentation_flags = 0x3;
    forward->subjects[0].voice_lines = {20, 13, 12, 34};
    run_orders(facade, {plain});
    ASSERT_TRUE(facade.run());
    std::vector<std::string> voices;
    for (const std::string& name : shown_names()) {
        if (name.starts_with("voices")) {
            voices.push_back(name);
        }
    }
    EXPECT_THAT(voices, ElementsAre("voices 101:15", "voices 101:20", "voices 111:33"));
    EXPECT_EQ(frame_of("voices 101:15"), frame_of("voices 111:33")) << "all as the stage track starts";

    // The flags bring the hurt lines, then the gauge lines, before the others.
    facade.shown.clear();
    run_orders(facade, {forward});
    ASSERT_TRUE(facade.run());
    voices.clear();
    for (const std::string& name : shown_names()) {
        if (name.starts_with("voices 101")) {
            voices.push_back(name);
        }
    }
    EXPECT_THAT(voices, ElementsAre("voices 101:12", "voices 101:13", "voices 101:34", "voices 101:20"));
}

TEST_F(PerformanceBuild, AHiddenUserIsShownForTheActionAndAPausingOneWaitsAfterTurning) {
    give_body(11, u"ENEMY\\RAT");
    info::unitinf_t pausing;
    pausing.flags.set(info::unit_flag_t::pauses_after_placing);
    pausing.appearance_id = 0x21ffffff;
    facade.animation_timings[{111, "ATTACK0"}] = facade.animation_timings.at({11, "ATTACK0"});
    auto action = attack(11, foe, 1, party_player);
    action->user.present = true;
    action->user.pause_after_placing = true;
    action->user.data = &pausing;
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    // The fade lasts as long as the performance token: until the settling at 0.55 s, 0.3 s later for the pause.
    EXPECT_THAT(shown_names(),
                ElementsAre("show_actor 11", "turn_actor 11 2", "motion 11 ATTACK0 0.55", "voice 111 5"));
    EXPECT_EQ(frame_of("voice 111 5") - frame_of("turn_actor 11 2"), 18);
    EXPECT_THAT(facade.shown,
                testing::Contains("let go fade 11 @" + std::to_string(frame_of("motion 11 ATTACK0 0.55") + 33)));
}

TEST_F(PerformanceBuild, APartyUserThatDownsAFoeSaysSoOnceSettled) {
    give_body(1, u"PARTY\\MIRA");
    info::unitinf_t speaker;
    speaker.flags.set(info::unit_flag_t::speaks);
    speaker.appearance_id = 0x21ffffff;
    facade.animation_timings[{101, "ATTACK0"}] = facade.animation_timings.at({1, "ATTACK0"});
    auto downing = attack(1, party_player, 11, foe);
    downing->user.data = &speaker;
    downing->subjects[0].fate = 1;
    auto silent = attack(1, party_player, 11, foe);
    silent->user.data = &speaker;
    silent->user.held = true;
    silent->subjects[0].fate = 1;
    run_orders(facade, {downing, silent});
    ASSERT_TRUE(facade.run());
    // Line 2 at the settling, 0.7 s (42 frames) after the stage base; a silent user says nothing.
    EXPECT_EQ(frame_of("voices 101:2") - frame_of("turn_actor 1 2"), 42);
    EXPECT_EQ(std::count_if(facade.shown.begin(), facade.shown.end(),
                            [](const std::string& line) { return line.starts_with("voices 101:2"); }),
              1);
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(PerformanceBuild, ScatteredActorsBurstOutAndLandOnTheirCells) {
    give_body(1, u"PARTY\\MIRA");
    auto action = attack(1, party_player, 11, foe);
    action->scatter = std::make_unique<scatter_t>();
    action->scatter->origin = {4, 4};
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> hold = held;
    scatter_t::entry_t near{.unit = 40, .high = 1, .hold = std::move(held), .landing = {5, 4}, .mode = 1};
    scatter_t::entry_t nowhere{.unit = 41,
                               .start_kind = 1,
                               .landing = {std::numeric_limits<std::int32_t>::min(), 2},
                               .text = std::make_shared<const std::u16string>(u"gone")};
    action->scatter->entries.push_back(std::move(near));
    action->scatter->entries.push_back(std::move(nowhere));
    run_orders(facade, {action});
    action.reset();
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    EXPECT_TRUE(hold.expired());
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (const std::string& name : shown_names()) {
        if (name.find(" 40") != std::string::npos) {
            first.push_back(name.substr(0, name.find(' ', name.find(" 40") + 1)));
        } else if (name.find(" 41") != std::string::npos || name.starts_with("push_log")) {
            second.push_back(name);
        }
    }
    // The near one flies as if 1.5 cells away, high; it crashes and is removed. The one without a landing cell falls
    // where it stands and is kept.
    EXPECT_THAT(first, ElementsAre("keep_uninverted 40", "set_cell_height 40", "hiscale 40", "toss 40", "fly 40",
                                   "erase_actor 40"));
    EXPECT_THAT(second, ElementsAre("keep_uninverted 41", "set_height 41 3", "subside 41 1", "push_log 0 gone"));
    for (const std::string& name : shown_names()) {
        if (name.starts_with("toss 40")) {
            // A high entry rises at least 7 + 2 x 1.5^0.8 above its start.
            EXPECT_GE(std::stod(name.substr(8)), 7.0 + 2.0 * std::pow(1.5, 0.8) - 1e-5);
        }
    }
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(PerformanceBuild, PopUpsFollowEachOtherAndTheContactSounds) {
    give_body(1, u"PARTY\\MIRA");
    auto action = attack(1, party_player, 11, foe);
    action->popup_units = {11, 12, 13};
    action->sound_units = {{11, {11, 3, 12, 4}}};
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    // Three pop-ups at 0.2, 0.7 and 1.2 s after the stage base; the contact (0.35 s) shows its effect, then sounds.
    const int base = frame_of("turn_actor 1 2");
    EXPECT_EQ(frame_of("pop_image 11 1"), base + 12);
    EXPECT_EQ(frame_of("pop_image 12 1"), base + 42);
    EXPECT_EQ(frame_of("pop_image 13 1"), base + 72);
    EXPECT_EQ(frame_of("rs_volume_units 80 1"), base + 21);
    EXPECT_EQ(frame_of("sound ef228"), base + 21);
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

class ResultLog : public PerformanceBuild {
protected:
    ResultLog() {
        data.put_document(u"btText", R"({"1": {"101": "Mira", "102": "Pip", "111": "Rat", "113": "Crate"},
            "2": {"110": "<unit> collapsed.", "111": "<unit> left.", "112": "<unit> was defeated.",
                  "146": "<unit> broke.", "249": "<unit> was downed by <str>."}})");
        give_body(1, u"PARTY\\MIRA");
        give_body(11, u"ENEMY\\RAT");
        inanimate.flags.set(info::unit_flag_t::inanimate);
        knocked_out.flags.set(info::unit_flag_t::knocked_out_not_killed);
    }

    subject_t& add_target(action_t& action, gameid::UNIT_ID unit, gameid::RACE_ID kind, std::uint32_t side) {
        subject_t& target = action.subjects.emplace_back();
        target.id = unit;
        target.data_id = kind;
        target.shape = side;
        target.hit_grade = 2;
        target.area = target.shown_area = {unit, 3, unit + 1, 4};
        return target;
    }

    /// The log lines with their frames counted from the action's stage base.
    [[nodiscard]] std::vector<std::string> log_lines(int base) const {
        std::vector<std::string> lines;
        for (const std::string& line : facade.shown) {
            if (line.starts_with("push_log")) {
                const std::size_t at = line.find(" @");
                lines.push_back(line.substr(0, at) + " +" + std::to_string(std::stoi(line.substr(at + 2)) - base));
            }
        }
        return lines;
    }

    info::unitinf_t inanimate;
    info::unitinf_t knocked_out;
};

TEST_F(ResultLog, EveryTargetThatWentDownGetsItsLineAtTheReaction) {
    // Mira's blow reacts at 0.4 s (24 frames) and settles at 0.7 s (42 frames).
    auto action = attack(1, party_player, 11, foe);
    action->subjects[0].data_id = 111;
    action->subjects[0].fate = 1;
    add_target(*action, 12, 111, foe).fate = 1;
    action->use.marks[12].dead_reason = 3;
    add_target(*action, 13, 113, foe).fate = 1;
    action->subjects.back().data = &inanimate;
    add_target(*action, 14, 111, foe).fate = 1;
    action->use.marks[14].dead_reason = 2;
    // Taken out of play, or only knocked out: no line.
    add_target(*action, 15, 111, foe);
    action->use.marks[15].doa = removed_now;
    add_target(*action, 16, 111, foe).fate = 1;
    action->subjects.back().data = &knocked_out;
    // Blown into another unit: its line waits for the action to settle.
    add_target(*action, 17, 111, foe).fate = 1;
    action->subjects.back().link = std::make_unique<link_record_t>();
    add_target(*action, 2, 102, party_companion).fate = 1;
    // Untouched.
    add_target(*action, 18, 111, foe);
    // The first rat's fall is recorded by the use: the others' are the performance's to show.
    action->suborders.push_back(std::make_unique<dead_to_hide_like_so>(11, 111));
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    EXPECT_THAT(log_lines(frame_of("turn_actor 1 2")),
                ElementsAre("push_log 0 [ff8000]Rat[] was defeated. +24", "push_log 0 [ff8000]Rat[] left. +24",
                            "push_log 0 [ff8000]Crate[] broke. +24",
                            "push_log 0 [ff8000]Rat[] was downed by [ff8000]Mira[]. +24",
                            "push_log 0 [80ffff]Pip[] collapsed. +24", "push_log 0 [ff8000]Rat[] was defeated. +42"));
    // Each unit that went down leaves the stage once; the one taken out of play and the untouched one stay.
    const auto left = [this](gameid::UNIT_ID unit) {
        return std::count(facade.shown.begin(), facade.shown.end(),
                          "dead " + std::to_string(unit) + " @" +
                              std::to_string(frame_of("dead " + std::to_string(unit))));
    };
    for (const gameid::UNIT_ID unit : {11, 12, 13, 14, 16, 17, 2}) {
        EXPECT_EQ(left(unit), 1) << unit;
    }
    EXPECT_EQ(frame_of("dead 15"), -1);
    EXPECT_EQ(frame_of("dead 18"), -1);
    // The companion lies down at the reaction, then goes.
    EXPECT_EQ(frame_of("watched_motion 2 7") - frame_of("turn_actor 1 2"), 24);
}

TEST_F(ResultLog, TheUseIsAnnouncedBeforeItsResultsEvenWhenAllItsMomentsFallInOneFrame) {
    // A user without a puppet of its own: every moment of its skill is 0, and the reaction the next double above it.
    // The skill's motion steps, sounds and strikes, which asks for the reaction's moment before anything asks for the
    // start; both lines still come in the first frame, the announcement first.
    data.put_document(u"btMotion", R"({"268435457": {"0": [[512, 0], [1], [1024, 0], [3, "se002"], [2, 3], [4, 1]]}})");
    reset_motion_table();
    auto action = attack(12, foe, 1, party_player);
    action->motion = 0x10000001;
    action->suborders.push_back(std::make_unique<log_line_t>(0, u"Rat attacks."));
    action->suborders.push_back(std::make_unique<log_line_t>(4, u"Mira takes 2 damage."));
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    EXPECT_THAT(log_lines(frame_of("turn_actor 12 2")),
                ElementsAre("push_log 0 Rat attacks. +0", "push_log 0 Mira takes 2 damage. +0"));
}

TEST_F(ResultLog, APlayerThatFallsLiesDownAfterTheActionWithItsLine) {
    // The rat's blow fells Mira, and the rat falls to her counter: both lines at the reaction (0.3 s, 18 frames); she
    // lies down once the rat's attack has settled (0.55 s, 33 frames) and stays down while her actor lasts.
    auto action = attack(11, foe, 1, party_player);
    action->user.data_id = 111;
    action->user.fate = 1;
    action->subjects[0].fate = 1;
    run_orders(facade, {action});
    ASSERT_TRUE(facade.run());
    const int base = frame_of("turn_actor 11 2");
    EXPECT_THAT(log_lines(base),
                ElementsAre("push_log 0 [80ffff]Mira[] collapsed. +18", "push_log 0 [ff8000]Rat[] was defeated. +18"));
    EXPECT_EQ(frame_of("watched_motion 1 7") - base, 33);
    EXPECT_EQ(frame_of("keep_with_actor 1"), frame_of("watched_motion 1 7"));
    EXPECT_EQ(facade.kept.size(), 1u);
}

} // namespace
} // namespace velmora::battle::act

namespace velmora::battle::act {
namespace {

TEST_F(PerformanceBuild, ATargetsGaugesFollowItsNumberAndCountAsShown) {
    give_body(11, u"ENEMY\\RAT");
    // The rat drains Mira's MP and TP without touching her hit points: no miss, and the gauges move at the reaction
    // (0.3 s, 18 frames after the stage base).
    auto drained = attack(11, foe, 1, party_player);
    drained->subjects[0].hit_grade = 1;
    auto& gauges = drained->subjects[0].gauges = std::make_unique<gauge_changes_t>();
    gauges->entries[0] = {.before = 20, .after = 15, .maximum = 30, .total = -5};
    gauges->entries[1] = {.before = 90, .after = 80, .maximum = 100, .total = -10};
    // Her deviltry alone is taken from a companion: its gauge is not the HUD's, but nothing is missed either.
    auto third = attack(11, foe, 2, party_companion);
    third->subjects[0].hit_grade = 1;
    third->subjects[0].gauges = std::make_unique<gauge_changes_t>();
    third->subjects[0].gauges->entries[2] = {.before = 5, .after = 4, .maximum = 10, .total = -1};
    run_orders(facade, {drained, third});
    ASSERT_TRUE(facade.run());
    const int base = frame_of("turn_actor 11 2");
    EXPECT_EQ(frame_of("update_mp 15/30") - base, 18);
    EXPECT_EQ(frame_of("update_tp 1 80/100") - base, 18);
    EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith("miss_mark"))));
    EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith("change_dp"))));
    EXPECT_THAT(shown_names(), testing::Not(testing::Contains(testing::StartsWith("voices"))));
}

} // namespace
} // namespace velmora::battle::act
