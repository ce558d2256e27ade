/*
 * Checks how the story's skip function moves time on, and what playing a movie does to the scene.
 * Skipped seconds reach the pictures and one process of the scene. The pictures are judged by
 * their position and the processes by the times that timed_process_t records.
 */
#include "bindings/families.h"
#include "process/process.h"
#include "scenario/support/stage_fixture.h"
#include "script/support/script_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace scenario;

/// Notes the time of each update.
class timed_process_t : public CProcess {
public:
    explicit timed_process_t(std::string name) : CProcess(std::move(name)) {}
    bool update(double seconds) override {
        times.push_back(seconds);
        return true;
    }

    std::vector<double> times;
};

class StoryFlow : public test::stage_fixture_t {
protected:
    // An empty result means neither an error nor a returned value, so either one fails the test.
    void run(std::string_view code) { ASSERT_EQ(scripts.eval(code), ""); }

    test::scripts_t scripts{files, {bindings::bind_story_flow, bindings::bind_pictures}};
};

TEST_F(StoryFlow, SkipMovesThePicturesOnAtOnce) {
    // The picture, 200 pixels wide, starts with its centre at 100 and takes two seconds to bring it to the middle of
    // the screen, at an even pace.
    run(R"(_layer("red", "car", 0, 0, 0, 0, 5, -1, -1)
           _effect(2, 0.5, 0, 0, 0, 0, 0, nil, 2, 0)
           _effect(0, 0, 0, 0, 0, 0, 0, "car", 0, 0))");
    // The wait gives 2 while the picture moves, 0 for a name that does not exist and, further
    // down, 1 once the movement is over.
    EXPECT_EQ(scripts.eval(R"(_wait("car", 0, false), _wait("bus", 0, false))"), "2, 0");

    // The skips add up: 0.5 of 2 seconds is a quarter of the 540 pixels, 1.5 is three quarters,
    // and 6.5 stops at the end point.
    run("_skip(0.5)");
    EXPECT_FLOAT_EQ(pose_of(u"car").position.x, 100 + 540 * 0.25);
    run("_skip(1)");
    EXPECT_FLOAT_EQ(pose_of(u"car").position.x, 100 + 540 * 0.75);
    run("_skip(5)");
    EXPECT_FLOAT_EQ(pose_of(u"car").position.x, 640);
    EXPECT_EQ(scripts.eval(R"(_wait("car", 0, false))"), "1");
}

TEST_F(StoryFlow, SkipMovesTheSceneBehindTheStoryAndItsMenu) {
    const auto camp = StartProcess<timed_process_t>("Camp");
    const auto idle = StartProcess<timed_process_t>("Idle");
    const auto story = StartProcess<timed_process_t>("Script");
    const auto menu = StartProcess<timed_process_t>("SystemMenu");
    run("_skip(0.5)");
    EXPECT_THAT(idle->times, testing::ElementsAre(0.5));

    // An inactive process still holds its place: the 0.25 goes to nobody, and Camp gets time only
    // after Idle is released.
    idle->set_active(false);
    run("_skip(0.25)");
    EXPECT_THAT(idle->times, testing::ElementsAre(0.5));
    idle->Release();
    run("_skip(0.75)");
    EXPECT_THAT(camp->times, testing::ElementsAre(0.75));
    EXPECT_THAT(story->times, testing::IsEmpty());
    EXPECT_THAT(menu->times, testing::IsEmpty());
}

TEST_F(StoryFlow, AMovieLeavesTheEmptySceneThatWouldFollowIt) {
    run(R"(_layer("red", "back", 0, 0, 0, 0, 1, -1, -1) _layer(nil, "veil", 255, 0, 0, 0, 2, 10, 10))");
    EXPECT_EQ(scripts.eval("_stopmovie(), _waitmovie()"), "nil, false");
    EXPECT_EQ(entry_names(), "back veil");

    // Nothing is played here, yet the pictures are cleared all the same.
    EXPECT_EQ(scripts.eval(R"(_playmovie("opening"), _waitmovie())"), "false, false");
    EXPECT_EQ(entry_names(), "");
}

} // namespace
