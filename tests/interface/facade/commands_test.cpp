/*
 * Checks how commands are selected by unit, when a callback runs, and how a timeline orders its
 * marks. The recording facade takes the place of a real stage and lists the calls made on it by
 * name. No frames are driven: pushing a node onto its driver runs it at once, while the followers
 * of a node that has not started stay queued and can be inspected.
 */
#include "interface/command.h"
#include "interface/stage_timeline.h"
#include "interface/support/recording_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace velmora::Interface {
namespace {

/// A command about units, as the stage's own commands are.
class about_t final : public moment_command_t, public has_actors_t {
public:
    // The null stage is enough because action() does nothing. The units are kept sorted and
    // without repeats, so {7, 3, 7} becomes {3, 7}.
    explicit about_t(std::vector<gameid::UNIT_ID> units) : moment_command_t(nullptr), has_actors_t(std::move(units)) {}

private:
    void action() override {}
};

TEST(Commands, UnitPredicatesSelectTheCommandsAboutTheirUnits) {
    const about_t both({7, 3, 7});
    EXPECT_THAT(both.units(), testing::ElementsAre(3, 7));
    EXPECT_TRUE(is_actor_t(3)(both));
    EXPECT_FALSE(is_actor_t(4)(both));
    // One shared unit is enough for a match: 7 is among them, 9 is not.
    EXPECT_TRUE(is_actors_t({9, 7})(both));
    EXPECT_FALSE(is_actors_t({1, 2})(both));
    const callback_t plain(nullptr, [] {});
    EXPECT_FALSE(is_actor_t(3)(plain));
}

TEST(Commands, ACallbackRunsOnceWhenItsChainReachesIt) {
    test::recording_facade_t facade;
    int runs = 0;
    const node_ptr first = facade.call([&] { ++runs; });
    facade.driver()->push(first);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(first->finished());
    // Calling an empty std::function throws, so the node has to finish without calling it.
    const node_ptr empty = std::make_shared<callback_t>(nullptr, std::function<void()>{});
    facade.driver()->push(empty);
    EXPECT_TRUE(empty->finished());
}

TEST(StageTimeline, EqualOffsetsShareAMarkAndAdvancingForgetsThem) {
    test::recording_facade_t facade;
    stage_timeline_t timeline(facade, facade.call([] {}), facade.call([] {}));
    const node_ptr at_half = timeline.stage_track().at(0.5);
    EXPECT_EQ(timeline.stage_track().at(0.5), at_half);
    EXPECT_NE(timeline.stage_track().at(0.25), at_half);
    timeline.advance(1.0);
    EXPECT_NE(timeline.stage_track().at(0.5), at_half);
    // The two origins give the calls. Of the five waits, 0.5 and 0.25 take one each, advance() two
    // and the renewed 0.5 the last; the repeated 0.5 adds none.
    EXPECT_THAT(facade.calls,
                testing::ElementsAre("call", "call", "wait_time", "wait_time", "wait_time", "wait_time", "wait_time"));
}

TEST(StageTimeline, MarksWaitInTheOrderOfTheirOffsetsWhateverOrderTheyWereAskedFor) {
    test::recording_facade_t facade;
    // Not started yet, so that everything pushed onto it waits.
    const node_ptr origin = facade.call([] {});
    stage_timeline_t timeline(facade, origin, origin);
    auto& track = timeline.stage_track();
    const node_ptr late = track.at(0.5);
    // The smallest positive double still gets its own mark, right behind the one for 0.
    const node_ptr least = track.at(std::numeric_limits<double>::denorm_min());
    const node_ptr start = track.at(0);
    const node_ptr middle = track.at(0.25);
    // A node pushed directly has no offset: the marks already there stay before it, and the later
    // one for 1.0 goes behind it.
    const node_ptr direct = origin->push(facade.call([] {}));
    const node_ptr last = track.at(1.0);
    EXPECT_THAT(origin->followers(), testing::ElementsAre(start, least, middle, late, direct, last));
}

} // namespace
} // namespace velmora::Interface
