/*
 * Expands # marks in texts from two script variables and checks the results and the log.
 */
#include "scenario/state/global_words.h"

#include "foundation/support/log_capture.h"
#include "script/variables.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalWords, PutTheAnswersOfAChoiceIntoAText) {
    test::log_capture_t log;
    set_named_int("Result", -2);
    ScriptVarTable().set("Code", script::slot_t::of_real(1.5));
    // A bare # reads as #0. #2 gives -2 as an unsigned 32-bit number, 2^32 - 2. Number 12 is
    // unknown and leaves nothing but an error.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"", u""},        {u"a#0b#", u"a-2b-2"},  {u"##x", u"-2-2x"}, {u"#1 #3", u"0 0"},
        {u"#5!", u"1.5!"}, {u"#2", u"4294967294"}, {u"<#12>", u"<>"},
    };
    for (const auto& [text, expanded] : cases) {
        EXPECT_EQ(scenario::expand_global_words(text), expanded);
    }
    EXPECT_EQ(log.take(), "GetGlobalWord: error. no(12)\n");
    reset_script_variables();
}

} // namespace
