#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/context.h"
#include "battle/act/motion.h"
#include "battle/act/value_orders.h"
#include "battle/support/act_facade.h"
#include "content/kdl_json.h"
#include "core/driver/container.h"
#include "data/support/data_folder.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Logs its name when its commands start; kind 14 also asks for the measure pass and notes the times it was given.
class mark_part_t final : public part_t {
public:
    mark_part_t(std::string name, bool measured, gameid::UNIT_ID unit = 0, double seconds = 0)
        : name_(std::move(name)), measured_(measured), unit_(unit), seconds_(seconds) {}

    [[nodiscard]] bool needs_measure() const override { return measured_; }
    void measure(Interface::interface_t& /*facade*/, action_t& /*performance*/, double seconds,
                 timing_t& /*timing*/) override {
        measured_at.push_back(seconds);
    }
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& /*performance*/,
              double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) override {
        auto node = static_cast<test::act_facade_t&>(facade).logged(name_, unit_, seconds_);
        emitted.push_back(node);
        points[1]->push(std::move(node));
    }

    std::vector<double> measured_at;
    std::vector<std::weak_ptr<driver::node_t>> emitted;

private:
    std::string name_;
    bool measured_;
    gameid::UNIT_ID unit_;
    double seconds_;
};

constexpr std::int32_t mark_kind = 3;
constexpr std::int32_t measured_kind = 14;

/// Installs the marking parts for two event kinds and puts the makers back afterwards.
class MotionTable : public testing::Test {
protected:
    void SetUp() override {
        saved_ = part_makers();
        for (const std::int32_t kind : {mark_kind, measured_kind}) {
            part_makers()[kind] = [this, kind](kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
                std::string name = arguments.next().to_string();
                const auto unit = static_cast<gameid::UNIT_ID>(arguments.next_int(0));
                const double seconds = finite_argument(arguments.next(), 0);
                auto part = std::make_shared<mark_part_t>(std::move(name), kind == measured_kind, unit, seconds);
                parts.push_back(part);
                return part;
            };
        }
    }
    void TearDown() override {
        part_makers() = saved_;
        reset_motion_table();
    }

    [[nodiscard]] motion_table_t read(std::string_view json) {
        bytes_.push_back(content::kdl_from_json(json));
        return read_motion_table(kdl_deserialize(bytes_.back()));
    }

    std::vector<std::shared_ptr<mark_part_t>> parts;

private:
    std::map<std::int32_t, part_maker_t> saved_;
    std::vector<os::bytes_t> bytes_;
};

/// One motion with a part of every variant. Kind words: 3 a mark; 14 a measured mark; time marks 256 (from 0),
/// 1024 (contact), 1536 (begin scaling about contact), 2048 (react), 4096 (impact); 128 the length; variant flags
/// 0x10000 global, 0x20000 unlisted, 0x80000 moving, 0x100000 still, 0x4000000 listed.
constexpr std::string_view variants_document = R"({"100": {"0": [1, "strike",
    [3, "zero"], [256, 0.5], [14, "measured"],
    [1024, 0.2], [3, "contact"],
    [1536, 0.3], [3, "scaled"],
    [2048, 0.1], [1048579, "still"], [524291, "moving"], [65539, "global"], [589827, "global only"],
    [131075, "unlisted"], [67108867, "listed"],
    [4096, 0.8], [128]
]}})";

timing_t hand_timing() {
    return {.at_begin = 0.5, .at_contact = 1.0, .at_impact = 1.5, .at_end = 2.0, .at_react = 1.2, .at_settle = 2.0};
}

action_t make_performance() {
    return action_t(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
}

TEST_F(MotionTable, PartsFireAtTheTimesOfTheirAnchorsForEachVariant) {
    const motion_table_t table = read(variants_document);
    const motion_t* motion = find_motion(table, 100, 0);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->lead, 1);
    EXPECT_EQ(motion->name, u"strike");
    EXPECT_TRUE(motion->needs_measure);
    // The frames at 1/60 s: 0.5 s is 30; contact 1.0 + 0.2 is 72; begin 0.5 scaling about contact 1.0 gives
    // 1.0 + (0.3 - 1.0) x 0.5 = 0.65 s, 39 frames; react 1.2 + 0.1 is 78.
    struct case_t {
        motion_variant_t variant;
        std::vector<std::string> shown;
    };
    const std::vector<case_t> cases{
        {{.global_state = 0, .affected_empty = true, .user_moves = false},
         {"zero @0", "measured @30", "scaled @39", "contact @72", "unlisted @78", "still @78"}},
        {{.global_state = 0, .affected_empty = false, .user_moves = false},
         {"zero @0", "measured @30", "scaled @39", "contact @72", "listed @78", "still @78"}},
        {{.global_state = 2, .affected_empty = false, .user_moves = true},
         {"zero @0", "measured @30", "scaled @39", "contact @72", "global @78", "global only @78", "moving @78"}},
    };
    for (const case_t& test : cases) {
        test::act_facade_t facade;
        action_t performance = make_performance();
        const auto origin = facade.front_driver()->push(facade.logged({}));
        Interface::stage_timeline_t tracks(facade, origin, origin);
        timing_t timing = hand_timing();
        perform_motion(*motion, tracks, facade, performance, test.variant, timing, false);
        ASSERT_TRUE(facade.drain());
        EXPECT_EQ(facade.shown, test.shown);
    }
    for (const auto& part : parts) {
        for (const auto& node : part->emitted) {
            EXPECT_TRUE(node.expired());
        }
    }
}

TEST_F(MotionTable, TheMeasurePassStretchesTheTimingToTheMotionsLength) {
    const motion_table_t table = read(variants_document);
    const motion_t& motion = *find_motion(table, 100, 0);
    test::act_facade_t facade;
    action_t performance = make_performance();
    timing_t timing = hand_timing();
    measure_motion(motion, facade, performance, {}, timing);
    ASSERT_EQ(parts.size(), 10u);
    EXPECT_THAT(parts[1]->measured_at, ElementsAre(0.5));
    // The length stands at impact 1.5 + 0.8 = 2.3, past the end at 2.0; a length without variant flags also moves
    // the impact and the settling time.
    EXPECT_DOUBLE_EQ(timing.at_end, 2.3);
    EXPECT_DOUBLE_EQ(timing.at_impact, 2.3);
    EXPECT_DOUBLE_EQ(timing.at_settle, 2.3);
    EXPECT_THAT(facade.calls, IsEmpty());
}

TEST_F(MotionTable, ALengthWithVariantFlagsMovesTheImpactOnlyForItsVariant) {
    struct case_t {
        std::uint32_t flags;
        motion_variant_t variant;
        double impact;
    };
    const std::vector<case_t> cases{
        {0x10000, {.global_state = 0}, 1.5},
        {0x10000, {.global_state = 2}, 2.3},
        {0x4000000, {.global_state = 2, .affected_empty = false}, 2.3},
        {0x4000000, {.global_state = 2, .affected_empty = true}, 1.5},
        {0x20000, {.global_state = 3, .affected_empty = false}, 2.3},
        {0x20000, {.global_state = 1, .affected_empty = false}, 1.5},
    };
    for (const case_t& test : cases) {
        const motion_table_t table =
            read(R"({"5": {"0": [[4096, 0.8], [)" + std::to_string(test.flags | 128u) + "]]}}");
        test::act_facade_t facade;
        action_t performance = make_performance();
        timing_t timing = hand_timing();
        measure_motion(*find_motion(table, 5, 0), facade, performance, test.variant, timing);
        EXPECT_DOUBLE_EQ(timing.at_end, 2.3) << test.flags;
        EXPECT_DOUBLE_EQ(timing.at_impact, test.impact) << test.flags;
    }
    // A length that ends before the end leaves the record as it was.
    const motion_table_t table = read(R"({"5": {"0": [[256, 1.0], [128]]}})");
    test::act_facade_t facade;
    action_t performance = make_performance();
    timing_t timing = hand_timing();
    measure_motion(*find_motion(table, 5, 0), facade, performance, {}, timing);
    EXPECT_EQ(timing.at_end, 2.0);
    EXPECT_EQ(timing.at_impact, 1.5);
}

TEST_F(MotionTable, LooksUpByActionAndCharacterWithCharacterZeroForAny) {
    const motion_table_t table = read(R"({
        "100": {"0": [[3, "any"]], "7": [[3, "own"]], "x": [[3, "zero key"]], "8": [], "9": {"a": 1}},
        "-1": {"0": [[3, "negative"]]},
        "99999999999": {"0": [[3, "saturated"]]},
        "200": [1, 2]
    })");
    ASSERT_NE(find_motion(table, 100, 5), nullptr);
    EXPECT_EQ(find_motion(table, 100, 5), find_motion(table, 100, 0));
    EXPECT_NE(find_motion(table, 100, 7), find_motion(table, 100, 0));
    EXPECT_EQ(find_motion(table, 200, 0), nullptr);
    EXPECT_EQ(find_motion(table, 100, 8), find_motion(table, 100, 0));
    // The action id is not sign-extended into the key, and long keys saturate.
    EXPECT_EQ(motion_key(-1, 0), 0x00000000ffffffffu);
    EXPECT_EQ(motion_key(2, 3), 0x0000000300000002u);
    EXPECT_NE(find_motion(table, -1, 0), nullptr);
    EXPECT_NE(find_motion(table, std::numeric_limits<std::int32_t>::max(), 0), nullptr);
    // A key that is no number is character 0, so its entry adds to that motion.
    EXPECT_EQ(find_motion(table, 100, 0)->events.at(0x100).at(0).size(), 2u);
    EXPECT_EQ(table.size(), 4u);
}

TEST_F(MotionTable, FilesEventsByTheLastTimeMarkAndByTheirVariantFlags) {
    const motion_table_t table = read(R"({"1": {"0": [
        [512, 0.1], [1024, 0.3], [3, "after two marks"],
        [589827, "global and moving"], ["3", "not a kind"], [6, "no part"], [3]
    ]}})");
    const motion_t& motion = *find_motion(table, 1, 0);
    EXPECT_EQ(motion.events.size(), 1u);
    EXPECT_EQ(motion.events.at(0x400).at(0.3).size(), 2u);
    EXPECT_EQ(motion.events_global.at(0x400).at(0.3).size(), 1u);
    EXPECT_THAT(motion.events_moving, IsEmpty());
    EXPECT_EQ(motion.lead, 0);
    EXPECT_THAT(motion.name, IsEmpty());
}

TEST(MotionTime, AnchorsPlaceOffsetsFromOneOrTwoReferenceTimes) {
    const timing_t timing{.at_begin = 0.5, .at_contact = 1.25, .at_impact = 3, .at_end = 4, .at_react = 2};
    struct case_t {
        std::int32_t anchors;
        double offset;
        double expected;
    };
    const std::vector<case_t> cases{
        {0x400, 0.2, 1.45},
        {0x100 | 0x400, 0.2, 1.25},
        {0x100 | 0x400, 7, 1.25},
        // Begin 0.5 scales the offset about contact 1.25: 1.25 + (0.25 - 1.25) x 0.5.
        {0x200 | 0x400, 0.25, 0.75},
        {0x200 | 0x400, 1.25, 1.25},
        {0x800 | 0x1000, 1, 2 + (1 - 2) * 3.0},
        {0, 0.5, 4.5},
        {0x100, 0.3, 0.3},
        {0x1000, -0.5, 2.5},
    };
    for (const case_t& test : cases) {
        EXPECT_DOUBLE_EQ(motion_time(timing, test.anchors, test.offset), test.expected) << test.anchors;
    }
}

TEST_F(MotionTable, TimesThatAreNoFiniteNumbersTakeTheirDefaults) {
    auto writer = kdl_writer_begin_object();
    writer.key("1");
    {
        auto characters = writer.begin_object();
        characters.key("0");
        auto motion = characters.begin_array();
        for (const double time : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
            auto mark = motion.begin_array();
            mark.put_int(0x400).put_double(time);
            mark.close();
            auto event = motion.begin_array();
            event.put_int(3).put_string("at contact");
            event.close();
        }
        motion.close();
        characters.close();
    }
    const os::bytes_t bytes = writer.finish();
    const motion_table_t table = read_motion_table(kdl_deserialize(bytes));
    const motion_t* motion = find_motion(table, 1, 0);
    ASSERT_NE(motion, nullptr);
    ASSERT_EQ(motion->events.size(), 1u);
    EXPECT_EQ(motion->events.at(0x400).at(0).size(), 2u);
}

TEST_F(MotionTable, AnActionPlaysItsMotionThroughTheStagesDriverAndLeavesNothingBehind) {
    test::data_folder_t data;
    data.put_document(u"btMotion", R"({"35": {"0": [[3, "wind-up"], [1024, 0.25], [3, "swing"], [4096, 0.5],
        [3, "settle"]]}})");
    reset_motion_table();
    test::act_facade_t facade;
    auto performance = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    performance->motion = 35;
    performance->user.id = 4;
    const std::weak_ptr<action_t> watched = performance;
    facade.front_driver()->push(facade.busy(4, "walk", 0.5));
    order_list_t orders{performance};
    performance.reset();
    run_orders(facade, orders);
    EXPECT_EQ(watched.lock()->tracks, nullptr);
    orders.clear();
    EXPECT_TRUE(watched.expired());
    ASSERT_TRUE(facade.drain());
    // The step waits for the unit's commands in the back container, which holds none: the join there ends on the
    // first drive, after the front container's, and the step's watch sees it gone on the second, although the unit
    // still walks in the front container. Without a puppet's timing every reference time is 0, so the swing comes
    // 15 frames and the settling 30 frames after the start.
    EXPECT_THAT(facade.shown, ElementsAre("walk 4 @0", "wind-up @2", "swing @17", "settle @32"));
    for (const auto& part : parts) {
        for (const auto& node : part->emitted) {
            EXPECT_TRUE(node.expired());
        }
    }
}

TEST_F(MotionTable, OrdersAfterAnActionWaitForWhatItsMotionDoesToTheirUnit) {
    test::data_folder_t data;
    data.put_document(u"btMotion", R"({"35": {"0": [[1024, 0.2], [3, "flinch", 8, 0.5]]}})");
    reset_motion_table();
    test::act_facade_t facade;
    auto strike = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    strike->motion = 35;
    strike->user.id = 4;
    strike->subjects.emplace_back().id = 8;
    auto wounded = std::make_shared<change_hp_t>(8, 2);
    wounded->hp = {.before = 20, .after = 5, .maximum = 20, .total = -15};
    auto removed = std::make_shared<dead_to_hide_t>(8, 2);
    removed->no_hook = true;
    auto turn_end = std::make_shared<turnend_t>();
    order_list_t orders{strike, wounded, removed, turn_end};
    const std::weak_ptr<action_t> watched = strike;
    strike.reset();
    run_orders(facade, orders);
    orders.clear();
    EXPECT_TRUE(watched.expired());
    ASSERT_TRUE(facade.drain());
    // The step starts two drives in; the flinch 0.2 s later lasts 30 frames and ends at frame 44. The join after it
    // sees it gone on the next drive and the first gate opens in that frame. The second order's join also reaches
    // the first one's release, which hangs on the flinch's chain, so its gate opens a drive later.
    EXPECT_THAT(facade.shown, ElementsAre("flinch @14", "footer_hp 8 5/20 0 @45", "watched_motion 8 7 @46"));
    EXPECT_THAT(facade.calls, testing::Contains("dead"));
}

TEST_F(MotionTable, SurvivesDamagedDocuments) {
    const os::bytes_t valid = content::kdl_from_json(variants_document);
    test::feed_damaged(valid, [](os::byte_view_t bytes) {
        const motion_table_t table = read_motion_table(kdl_deserialize(bytes));
        for (const auto& [key, motion] : table) {
            test::act_facade_t facade;
            action_t performance = make_performance();
            timing_t timing = hand_timing();
            measure_motion(motion, facade, performance, motion_variant_of(performance), timing);
            const auto origin = facade.front_driver()->push(facade.logged({}));
            Interface::stage_timeline_t tracks(facade, origin, origin);
            perform_motion(motion, tracks, facade, performance, motion_variant_of(performance), timing, false);
            EXPECT_TRUE(std::isfinite(timing.at_end));
            // A damaged length may be long, but never endless.
            std::ignore = facade.drain(600);
        }
    });
}

} // namespace
} // namespace velmora::battle::act
