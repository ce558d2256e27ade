/*
 * Checks how the immediate and the stepping process wrappers run a scene, and how a scene calls
 * scripts. The tests start scenes through `scenes` or `battles`, drive them with the fixture's
 * update(), draw() and frame(), which reach just the top process, and read the process order back
 * from stack(), bottom first. An entry of keep_alive() that the test holds stands for work that
 * keeps a scene going. The script tests log hooks and call functions into one string, so one
 * comparison covers their order.
 */
#include "core/process/stepping.h"
#include "core/scene/script_calls.h"
#include "core/support/function_nodes.h"
#include "core/support/scene_fixture.h"
#include "script/host.h"
#include "script/support/script_fixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using namespace velmora;
using process::start_result_t;

struct battle_t : core::stepping::core_t, core::has_adv_t {
    battle_t() : core_t(nullptr, this) {}
    void stop() override { ++stops; }
    int stops = 0;
};

class SceneProcess : public test::scene_fixture_t {
protected:
    SceneProcess() : scene_fixture_t({64, 36}) {}

    static std::string stack() {
        std::string names;
        for (const auto& process : AllProcesses()) {
            names += process->name() + ' ';
        }
        return names;
    }

    start_result_t make_battle() {
        return battles.start([] { return pre_shared::make<battle_t>(); });
    }

    process::stepping::process_t<battle_t> battles{"Battle"};
};

TEST_F(SceneProcess, StartsOnlyOneInstanceAndSurvivesAFailingFactory) {
    EXPECT_EQ(scenes.start([]() -> std::shared_ptr<core::core_t> { throw std::runtime_error("no art"); }),
              start_result_t::failed);
    EXPECT_THAT(log.take(), testing::HasSubstr("Scene could not be started: no art"));
    EXPECT_EQ(scenes.start({}), start_result_t::failed);
    EXPECT_EQ(make_battle(), start_result_t::started);
    EXPECT_EQ(make_battle(), start_result_t::already_running);
    EXPECT_EQ(stack(), "Battle ");
}

TEST_F(SceneProcess, AnImmediateSceneEndsInTheDrawThatFindsNothingAlive) {
    scenes.start([] { return pre_shared::make<core::core_t>(); });
    const std::weak_ptr<core::core_t> scene = scenes.scene();
    auto menu = scenes.scene()->keep_alive().insert(std::make_shared<int>());
    // None of these twenty handles is held, so the objects die at once and `menu` is the one
    // living entry. When it goes too, the expired entries must not keep the scene.
    for (int count = 0; count < 20; ++count) {
        scenes.scene()->keep_alive().insert(std::make_shared<int>());
    }
    frame();
    EXPECT_EQ(stack(), "Scene ");

    menu.reset();
    // The raw pointer makes sure the test owns no share of the process while draw() takes it off
    // the stack. It must not be used after that call.
    CProcess* const unheld = scenes.body().get();
    unheld->draw();
    EXPECT_EQ(stack(), "");
    EXPECT_TRUE(scene.expired());
}

TEST_F(SceneProcess, ASceneCanBeReplacedFromInsideItsOwnStep) {
    core::core_t& old = start_scene();
    const std::weak_ptr<core::core_t> weak_old = old.weak_from_this();
    old.hold(old.enter(test::on_input([&](test::state_t&) {
        scenes.release();
        EXPECT_EQ(scenes.start([] { return pre_shared::make<core::core_t>(); }), start_result_t::started);
    })));
    // The handler replaces the scene while that scene's own input step is still running, so the
    // check that the old one is freed has to wait until update() has returned.
    update();
    EXPECT_TRUE(weak_old.expired());
    EXPECT_NE(scenes.scene(), nullptr);
}

TEST_F(SceneProcess, ASteppingSceneTakesTurnsWithTheScriptsBelowIt) {
    StartProcess<test::plain_process_t>("Script");
    StartProcess<test::plain_process_t>("Title");
    const auto outer = StartProcess<test::plain_process_t>("Script");
    const auto inner = StartProcess<test::plain_process_t>("Script");
    make_battle();
    // The new scene goes in below the unbroken run of scripts at the top, not below the script
    // under Title.
    EXPECT_EQ(stack(), "Script Title Battle Script Script ");
    EXPECT_EQ(ProcessBelow(*inner), outer);
    EXPECT_FALSE(battles.body()->active() || battles.body()->visible());
    EXPECT_TRUE(battles.scene()->draw(*battles.body())) << "it is not over before it has started";

    std::vector<double> steps;
    const auto clock =
        battles.scene()->enter(test::on_advance([&](const auto& state) { steps.push_back(state.step); }));
    battles.body()->set_visible(true);
    for (int round = 1; round <= 2; ++round) {
        auto floor = battles.scene()->keep_alive().insert(std::make_shared<int>());
        ASSERT_TRUE(battles.run());
        frame(0.5);
        battles.run();
        frame(0.5);
        EXPECT_EQ(stack(), "Script Title Script Script Battle ");
        // With the last living entry gone, this draw ends the round: the process goes back under
        // the two scripts and stop() is counted once.
        floor.reset();
        draw();
        EXPECT_EQ(stack(), "Script Title Battle Script Script ");
        EXPECT_EQ(battles.body()->run_mode(), process::run_mode_t::stopped);
        EXPECT_EQ(battles.scene()->stops, round);
    }
    // The first step of a round is 0 although frame() passes 0.5, and the second run() inside a
    // round does not restart it, so two rounds give 0, 0.5, 0, 0.5.
    EXPECT_THAT(steps, testing::ElementsAre(0, 0.5, 0, 0.5));

    battles.release();
    EXPECT_FALSE(battles.run());
}

class ScriptCalls : public SceneProcess {
protected:
    ScriptCalls() {
        core::script_call_hooks() = {
            .end_modes = [this] { calls += "modes "; },
            .call_script = [](auto path, auto label) { return JumpScriptLabel(path, label); },
        };
        // Each label yields once, so a called script stays on the stack until a later update. No
        // script named `missing` is written, which lets a test make a call that fails.
        for (const char* name : {"title", "other", "battle_test", "TEST", "tests"}) {
            scripts.write_labels(name, "function label.talk() coroutine.yield() end");
        }
    }
    // The battle has to end first: release() can still run the after function of a call, which
    // appends to `calls`, and `calls` is destroyed before the base class's `battles`. The hooks
    // are global and capture this object, so they are cleared too.
    ~ScriptCalls() override {
        battles.release();
        core::script_call_hooks() = {};
    }

    core::call_request_t request(std::u16string script, std::string label, char name) {
        return {std::move(script), std::move(label),
                [=, this] {
                    calls += {'<', name, ' '};
                },
                [=, this] {
                    calls += {name, '>', ' '};
                }};
    }

    static void enter_script(std::u16string_view name) { ASSERT_TRUE(JumpScriptLabel(script_path(name), "talk")); }

    void play_script() {
        for (int tick = 0; tick < 5 && IsTopProcess("Script"); ++tick) {
            update();
        }
    }

    test::scripts_t scripts{files};
    std::string calls;
};

TEST_F(ScriptCalls, TheDefaultScriptIsTheInnermostThatIsNoTest) {
    EXPECT_EQ(core::has_adv_t().default_script(), u"");
    // The scripts pile up from row to row: TEST is taken while nothing else runs, battle_test runs
    // above title and is passed over, and `tests` counts as an ordinary name.
    const std::pair<std::u16string_view, std::u16string_view> steps[] = {
        {u"TEST", u"TEST"}, {u"title", u"title"}, {u"battle_test", u"title"}, {u"tests", u"tests"}};
    for (const auto& [entered, chosen] : steps) {
        enter_script(entered);
        EXPECT_EQ(core::has_adv_t().default_script(), script_path(chosen));
    }
}

TEST_F(ScriptCalls, PlayOneAfterTheOtherWhileTheSceneWaits) {
    enter_script(u"title");
    make_battle();
    battles.body()->set_visible(true);
    const auto battle = battles.scene();
    battle->queue_call(request(u"missing", "talk", 'a'));
    battle->queue_call(request(u"", "talk", 'b'));
    battle->queue_call(request(u"other", "talk", 'c'));
    battles.body()->update(frame_seconds);
    EXPECT_EQ(calls, "") << "the scene is covered";

    battles.run();
    update();
    // Call a finds no script, so it gets no "a> " and b starts in the same update. The empty
    // script name of b leads to the title script.
    EXPECT_EQ(std::exchange(calls, ""), "<a modes <b modes ");
    EXPECT_EQ(GetFrameScriptName(), u"title");
    EXPECT_EQ(stack(), "Script Battle Script ");

    play_script();
    frame();
    EXPECT_EQ(std::exchange(calls, ""), "b> <c modes ");
    EXPECT_EQ(GetFrameScriptName(), u"other");
    battles.body()->draw();
    EXPECT_TRUE(battles.running()) << "the call keeps the scene alive";

    play_script();
    frame();
    EXPECT_EQ(calls, "c> ");
    EXPECT_FALSE(battles.running());
}

TEST_F(ScriptCalls, TheSceneIgnoresInputForAWhileOnceTheLastCallHasEnded) {
    make_battle();
    battles.body()->set_visible(true);
    const auto floor = battles.scene()->keep_alive().insert(std::make_shared<int>());
    std::string fresh;
    const auto node =
        battles.scene()->enter(test::on_advance([&](const auto& state) { fresh += state.fresh_input ? 'y' : '-'; }));
    battles.run();
    frame(0.1);
    battles.scene()->queue_call(request(u"other", "talk", 'a'));
    frame(0.1);
    EXPECT_TRUE(battles.scene()->calls_in_progress());
    play_script();
    fresh.clear();
    for (int count = 0; count < 5; ++count) {
        frame(0.1);
    }
    EXPECT_EQ(calls, "<a modes a> ");
    EXPECT_FALSE(battles.scene()->calls_in_progress());
    // Of the five frames of 0.1 seconds after the script, the first still has fresh input, the
    // next three have none and the fifth has it again.
    EXPECT_EQ(fresh, "y---y") << "the press that ended the story must not act here too";
}

TEST_F(ScriptCalls, ACallEndsTheFrameAndItsAfterFunctionRunsEvenIfTheSceneEnds) {
    make_battle();
    battles.run();
    update();
    int steps = 0;
    const auto node = battles.scene()->enter(test::on_advance([&](const auto&) {
        ++steps;
        battles.scene()->queue_call(request(u"other", "talk", 'a'));
        battles.scene()->step_again();
    }));
    battles.scene()->boost_advance(1);
    update();
    // Neither step_again() nor boost_advance(1) brings another advance once a call has been
    // queued, so one update gives one step.
    EXPECT_EQ(steps, 1);
    battles.release();
    EXPECT_EQ(calls, "<a modes a> ");
}

} // namespace
