/*
 * Follows scripts through their labels. The host keeps a stack of frames, each a script and a
 * label with its own "Script" process, and RunScript runs the label of the top frame and acts on
 * its answer: jump, call, exec or return. It goes on within the same tick until a label waits or
 * no frame is left. Scripts take part through global functions named after the file, such as
 * _story_jump_ and _story_loop_.
 */
#include "process/process.h"
#include "script/host.h"
#include "script/lua_script.h"
#include "script/support/script_test_base.h"
#include "script/variables.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;
using testing::StartsWith;

/// What loading a game does to the host.
void load_game() {
    // Closing comes first, so that the reload opens a fresh state and the new frame starts there.
    // When a label calls this, Lua code of the old state is still waiting beneath it.
    CloseScriptHost();
    ReleaseAllProcesses();
    ReloadScript();
    set_named_int("Loaded", 1);
    ExecScript(script_path(u"saved"), "resume");
}

void bind_probes(script::api_t& api) {
    api.bind("load_game", load_game);
    api.bind("call_label", [](std::string_view label) { JumpScriptLabel(script_path(u"story"), label); });
}

struct scene_t : CProcess {
    scene_t() : CProcess("Battle") {}
};

struct Labels : test::script_test_t {
    Labels() : script_test_t({bind_probes}) {}

    void start(std::string_view source) {
        scripts.write_labels("story", source);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ExecScript(script_path(u"story"), "top"));
    }

    /// Such as "story[top] other[sub]". Each frame must have its process.
    static std::string stack() {
        std::string text;
        for (const SScriptFrame& frame : script_call_stack()) {
            text += (text.empty() ? "" : " ") + os::to_utf8(frame.base_name) + "[" + frame.label + "]";
        }
        const auto is_script = [](const auto& process) { return process->IsNamed("Script"); };
        // A frame left without its process, or a process that outlived its frame, fails any test
        // that asks for the stack.
        EXPECT_EQ(std::ranges::count_if(AllProcesses(), is_script), std::ssize(script_call_stack()));
        return text;
    }
};

TEST_F(Labels, JumpCallExecAndReturnRunWithinOneTick) {
    // Each call of run takes the next entry of answers and returns it as operation, script and
    // label. An empty entry makes the label wait for the next tick.
    scripts.eval(R"(
        function enter(label) print("enter " .. label) end
        function run(label) print("run " .. label) return unpack(table.remove(answers, 1)) end)");
    scripts.write("story", "_story_jump_, _story_loop_ = enter, run");
    // The functions are named after the file without its folder, with the hyphen turned into an
    // underscore; the frame keeps the real name.
    scripts.write("side/第2-b", "_G['_第2_b_jump_'], _G['_第2_b_loop_'] = enter, run");
    ASSERT_TRUE(ExecScript(script_path(u"story"), "top"));
    EXPECT_EQ(log.take(), "enter top\n");

    // The first letter is enough to name an operation, and an empty label keeps the current one.
    // From story[a], 'c' puts story[b] above it, 'e' replaces that frame by 第2-b[b], and 'r'
    // uncovers story[a], which is entered anew. The last 'r' empties the stack, after which a tick
    // does nothing and still succeeds.
    const std::string_view ticks[][3] = {
        {"{}", "run top\n", "story[top]"},
        {"{'jump', 'ignored', 'a'}, {}", "run top\nenter a\nrun a\n", "story[a]"},
        {"{'j', '', ''}, {}", "run a\nenter a\nrun a\n", "story[a]"},
        {"{'c', '', 'b'}, {}", "run a\nenter b\nrun b\n", "story[a] story[b]"},
        {"{'e', 'side/第2-b', ''}, {}", "run b\nenter b\nrun b\n", "story[a] 第2-b[b]"},
        {"{'r'}, {}", "run b\nenter a\nrun a\n", "story[a]"},
        {"{'r'}", "run a\n", ""},
        {"", "", ""},
    };
    for (const auto& [answers, printed, frames] : ticks) {
        SCOPED_TRACE(answers);
        scripts.eval("answers = {" + std::string(answers) + "}");
        EXPECT_TRUE(RunScript());
        EXPECT_EQ(log.take(), printed);
        EXPECT_EQ(stack(), frames);
    }
}

TEST_F(Labels, TheSampleGamesLabelsWaitJumpCallExecAndReturn) {
    std::ostringstream sample_global;
    sample_global << std::ifstream(SAMPLE_GLOBAL_SCRIPT).rdbuf();
    // A file that can't be opened leaves the text empty, which would otherwise show up only as
    // puzzling failures further down.
    ASSERT_THAT(sample_global.str(), HasSubstr("function script(name)"));
    scripts.write("_global", sample_global.str());
    scripts.write("story", R"(local labels = script("story")
        function labels.top() print("top") yield() call("side/sub-way", "sub") print("top again") jump("next") end
        function labels.next() print("next") yield() exec("other") end)");
    scripts.write("side/sub-way", R"(local labels = script("sub-way")
        function labels.sub() print("sub") yield() print("sub ends") end)");
    scripts.write("other", R"(local labels = script("other") function labels.top() print("other") end)");
    // ReloadScript alone keeps an open state, and the new _global would not run.
    CloseScriptHost();
    ReloadScript();
    ASSERT_TRUE(ExecScript(script_path(u"story"), "top"));

    // A call goes on behind itself once the called label has returned, where a jump or an exec starts afresh.
    const std::string_view ticks[][2] = {
        {"top\n", "story[top]"},
        {"sub\n", "story[top] sub-way[sub]"},
        {"sub ends\ntop again\nnext\n", "story[next]"},
        {"other\n", ""},
        {"", ""},
    };
    for (const auto& [printed, frames] : ticks) {
        SCOPED_TRACE(frames);
        EXPECT_TRUE(RunScript());
        EXPECT_EQ(log.take(), printed);
        EXPECT_EQ(stack(), frames);
    }
}

TEST_F(Labels, AReturnIntoAnotherSceneLeavesTheCallerWaiting) {
    start("function label.top() print('top') end function label.event() print('event') end");
    StartProcess<scene_t>();
    ASSERT_TRUE(JumpScriptLabel(script_path(u"story"), "event"));
    EXPECT_THAT(GetFrameLabel(1), Optional(std::string("top")));
    EXPECT_EQ(GetFrameScriptName(0), u"story");
    EXPECT_FALSE(GetFrameScriptName(2));

    TopProcess()->update(0);
    // The event has ended and returned to story[top], but that label is not run in this update,
    // since another scene is now on top.
    EXPECT_EQ(log.take(), "event\n");
    EXPECT_TRUE(IsTopProcess("Battle"));
    EXPECT_EQ(stack(), "story[top]");
}

TEST_F(Labels, AScriptFunctionMayStartALabel) {
    start("function label.top() call_label('sub') coroutine.yield() end function label.sub() coroutine.yield() end");
    EXPECT_TRUE(RunScript());
    EXPECT_EQ(stack(), "story[top] story[sub]");
}

TEST_F(Labels, OnlyTheOutermostOperationTellsItsEnd) {
    using enum script_event_t;
    scripts.write_labels("story", "function label.top() end");
    std::vector<script_event_t> events;
    script_host()->set_callback([&](script_event_t event, bool) {
        events.push_back(event);
        return true;
    });
    ExecScript(script_path(u"story"), "top");
    JumpScriptLabel(script_path(u"story"), "top");
    JumpScript("top");
    // ExecScript gives the first two events, JumpScriptLabel the next two and JumpScript the last
    // three. A jump swaps its frame, and the push within it has no entered of its own.
    EXPECT_THAT(events, ElementsAre(frame_pushed, executed, frame_pushed, entered, frame_popped, frame_pushed, jumped));
}

TEST_F(Labels, ABadAnswerIsLoggedAndHaltsTheScripts) {
    // The bounds 1 to 3 carry a nil in the middle, as in {'e', nil, 'top'}, and fill short answers
    // with nil.
    start("function label.top() print('ran') coroutine.yield(unpack(answer, 1, 3)) end");
    const std::pair<std::string, std::string> answers[] = {
        {"'xyz'", "error: RunScript: result code error. x\nxyz\n"},
        {"true", "error: RunScript: result code error. \n\n"},
        {"'j'", "error: RunScript: the label is nil. j\n"},
        {"'e', nil, 'top'", "error: RunScript: the script is nil. e\n"},
        {"'c', 'gone', 'far'", "gone.scb[far]\n"},
    };
    for (const auto& [answer, message] : answers) {
        SCOPED_TRACE(answer);
        scripts.eval("answer = {" + answer + "}");
        // A jump lets halted scripts run again, so each answer starts from the same state.
        ASSERT_TRUE(JumpScript("top"));
        EXPECT_FALSE(RunScript());
        EXPECT_THAT(log.take(), AllOf(StartsWith("ran\n"), HasSubstr(message + "-- Script call stack\n"),
                                      ContainsRegex(R"(/script/story\.scb\[top]:)"
                                                    "\n--\n$")));
        // Halted scripts fail quietly: the label is not run and nothing is logged again.
        EXPECT_FALSE(RunScript());
        EXPECT_EQ(log.take(), "");
        EXPECT_EQ(stack(), "story[top]");
    }
}

TEST_F(Labels, AMissingScriptPushesNoFrameButAFailedJumpKeepsItsOwn) {
    EXPECT_FALSE(JumpScript("top"));
    EXPECT_EQ(log.take(), "error: JumpScript: script is not found. [top]\n");
    EXPECT_FALSE(ExecScript(script_path(u"story"), "top"));
    EXPECT_THAT(log.take(), HasSubstr("error: ExecScript: script is not found. "));
    EXPECT_EQ(stack(), "");

    scripts.write("story", "-- no protocol functions");
    EXPECT_FALSE(ExecScript(script_path(u"story"), "top"));
    EXPECT_THAT(log.take(), HasSubstr("calling function<_story_jump_> : the function not found."));
    EXPECT_EQ(stack(), "story[top]");
}

TEST_F(Labels, AsksAScriptWhetherItHasALabel) {
    scripts.write("other", "loaded = true function _other_exist_(label) return label == 'yes' or 1 end");
    // With no frame on the stack the answer is no, and the file is not even loaded to ask it.
    EXPECT_FALSE(HasScriptLabel(script_path(u"other"), "yes"));
    EXPECT_EQ(scripts.eval("loaded"), "nil");

    start("function label.top() end");
    EXPECT_TRUE(HasScriptLabel(std::nullopt, "top"));
    EXPECT_FALSE(HasScriptLabel(std::nullopt, "yes"));
    EXPECT_TRUE(HasScriptLabel(script_path(u"other"), "yes"));
    EXPECT_FALSE(HasScriptLabel(script_path(u"other"), "only true counts"));
    EXPECT_FALSE(HasScriptLabel(script_path(u"gone"), "yes"));
}

TEST_F(Labels, ALoadFromInsideAScriptEndsTheTickAndThenTheOldState) {
    scripts.write_labels("saved", "function label.resume() print('resumed', witness) coroutine.yield() end");
    // Three ways for the old label to end after the load: with a jump, plainly, and with an error.
    // None may touch the new stack. The old state must live until the label is done, as the string
    // method after load_game shows, and only then does its finaliser print "closed".
    for (const std::string ending : {"coroutine.yield('j', '', 'top')", "", "error('old')"}) {
        SCOPED_TRACE(ending);
        start("witness = newproxy(true) getmetatable(witness).__gc = function() print('closed') end "
              "function label.top() load_game() print(('alive'):rep(2)) " +
              ending + " end");
        TopProcess()->update(0); // the label's own process, which the load ends while it runs
        EXPECT_THAT(log.take(), AllOf(StartsWith("alivealive\n"), testing::EndsWith("closed\n")));
        EXPECT_EQ(stack(), "saved[resume]");
        EXPECT_EQ(get_named_int("Loaded"), 1);

        EXPECT_TRUE(RunScript());
        EXPECT_EQ(log.take(), "resumed\tnil\n");
    }
}

TEST_F(Labels, ALoadWhileALabelIsEnteredStartsNoProcessForThatLabel) {
    scripts.write_labels("saved", "function label.resume() end");
    // The load strikes once while the file itself runs and once inside its jump function.
    // ExecScript must then not go on with story, whose state and stack are gone.
    for (const std::string_view source : {"load_game()", "function _story_jump_() load_game() end"}) {
        scripts.write("story", source);
        ExecScript(script_path(u"story"), "top");
        EXPECT_EQ(stack(), "saved[resume]") << source;
    }
}

} // namespace
