/*
 * Checks how variable declarations are read from script text, and how the open list shows their
 * current values.
 */
#include "scenario/flow/variable_list.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/dialog/table_window.h"
#include "script/variables.h"

#include <gmock/gmock.h>

namespace {

using namespace scenario;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(VariableList, ReadsTheDeclarationsBetweenTheHeaderAndEnd) {
    // The name 9lives is dropped because it starts with a digit. Only a line that is exactly "end"
    // stops the reading, so ending is still a variable.
    constexpr std::u16string_view text = u"before // no\r\n// Variables\r\n"
                                         u"gold \t/// \tthe purse\r\n// a remark\n\n_x1\n9lives\nending\nend\nlater";
    EXPECT_THAT(parse_variable_declarations(text, u"// Variables"),
                ElementsAre(declared_variable_t{u"gold", u"the purse"}, declared_variable_t{u"_x1", u""},
                            declared_variable_t{u"ending", u""}));
    EXPECT_THAT(parse_variable_declarations(text, u"// Other"), IsEmpty());
}

TEST(VariableList, FollowsTheValues) {
    const test::game_files_t files;
    const test::log_capture_t log;
    open_variable_list();
    EXPECT_THAT(variable_list()->table().rows, IsEmpty());
    close_variable_list();

    // The file has to exist before the list is opened. The first opening found none and gave an
    // empty table.
    files.write("script/_variable.esc", "// codepage 65001\n// Variables\ndebt // 借金\n");
    open_variable_list();
    set_named_int("debt", -2);
    refresh_variable_list();
    // The value appears in decimal and as 32-bit hexadecimal, where -2 is fffffffe.
    EXPECT_THAT(variable_list()->table().rows, ElementsAre(ElementsAre(u"0", u"debt", u"-2", u"fffffffe", u"借金")));
    close_variable_list();
    reset_script_variables();
}

} // namespace
