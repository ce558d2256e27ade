/*
 * Loads icon sheets from Lua and checks the path and grid that are reported. The rows run in order
 * on one shared sheet, each starting from what the one before left. A second test shows that the
 * grid handed to a script is a copy that converts what is written to it.
 */
#include "bindings/families.h"
#include "device/support/device_fixture.h"
#include "script/support/script_fixture.h"

#include <gmock/gmock.h>

namespace {

struct UserIconBindings : test::device_fixture_t {
    test::scripts_t scripts{files, {bindings::bind_user_icons}};
};

TEST_F(UserIconBindings, TheGridIsTakenEvenWhenThePictureIsMissing) {
    write_picture("bmp/icons.png", screenshot());
    // The pattern keeps only the file name, since a slash does not match it.
    scripts.eval("function sheet() local i = _GetUserIconInfo() "
                 "return _GetUserIconPath():match('[%w.]*$'), i.div_x, i.div_y, i.size end");
    const std::pair<std::string_view, std::string_view> steps[] = {
        {"_LoadUserIcon('icons', 2, 2, 32), sheet()", R"(true, "icons.png", 2, 2, 32)"},
        {"_LoadUserIcon(_GetUserIconPath(), 4, 4, 16), sheet()", R"(true, "icons.png", 4, 4, 16)"},
        {"_ReleaseUserIcon() return sheet()", R"("", 16, 16, 16)"},
        {"_LoadUserIcon('missing', 8, 4, 32), sheet()", R"(false, "", 8, 4, 32)"},
        {"_LoadUserIcon(nil, 1, 1, 1), sheet()", R"(false, "", 16, 16, 16)"},
    };
    for (const auto& [code, results] : steps) {
        EXPECT_EQ(scripts.eval(code), results) << code;
    }
}

TEST_F(UserIconBindings, ACopyOfTheGridTakesOnlyNumbers) {
    const std::pair<std::string_view, std::string_view> steps[] = {
        {"local i = _GetUserIconInfo() i.div_x = 7.9 return i.div_x, _GetUserIconInfo().div_x", "7, 16"},
        {"local i = _GetUserIconInfo() i.size = -2.5 return i.size", "-2"},
    };
    for (const auto& [code, results] : steps) {
        EXPECT_EQ(scripts.eval(code), results) << code;
    }
    EXPECT_THAT(scripts.eval("_GetUserIconInfo().div_y = 'wide'"),
                testing::AllOf(testing::HasSubstr("invalid type in variable assignment."),
                               testing::HasSubstr("value is 'string'; 'number' expected.")));
}

} // namespace
