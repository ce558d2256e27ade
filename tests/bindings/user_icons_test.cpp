#include "bindings/families.h"
#include "device/support/device_fixture.h"
#include "script/support/script_fixture.h"

namespace {

struct UserIconBindings : test::device_fixture_t {
    test::scripts_t scripts{files, {bindings::bind_user_icons}};
};

TEST_F(UserIconBindings, TheGridIsTakenEvenWhenThePictureIsMissing) {
    write_picture("bmp/icons.png", screenshot());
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

} // namespace
