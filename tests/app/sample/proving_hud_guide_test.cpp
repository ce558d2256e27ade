// The operation guide's texts as a script on the proving ground's first floor reads them: the cells of the guide's
// table by their codes from 1000 and from 2000, and a cell of several keys cut down to its first key.

#include "app/sample/cellars_fixture.h"
#include "script/variables.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

class ProvingHudGuide : public cellars_fixture_t {
protected:
    ProvingHudGuide() : cellars_fixture_t("hud_guide", ground_t::proving) {}

    /// Whether the script's condition holds on the running floor.
    bool script_says(const std::string& condition) {
        // A call that fails leaves the check at 0.
        set_named_int("hud_guide_check", 0);
        game->lua("SetVar('hud_guide_check', (" + condition + ") and 1 or 0)");
        return get_named_int("hud_guide_check") == 1;
    }
};

// Codes from 1000 name the guide's rows from its header (1000) on, as codes from 2000 do; a label or description
// column gives the row's text, and the header's key columns their headings. Several keys of one row are written with
// " / " between them, and the compact form keeps the first alone.
TEST_F(ProvingHudGuide, AScriptReadsTheGuidesCellsAndTheFirstOfSeveralKeys) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const struct {
        const char* call;
        const char* text;
    } cells[] = {
        {"_BTL_GetInputKeyText(1000, 0, false, false)", "Action"},
        {"_BTL_GetInputKeyText(2000, 0, false, false)", "Action"},
        {"_BTL_GetInputKeyText(2000, 3, false, false)", "Pad"},
        {"_BTL_GetInputKeyText(1001, 0, false, false)", "Act"},
        {"_BTL_GetInputKeyText(1011, 1, false, false)", "Use a set skill"},
    };
    for (const auto& [call, text] : cells) {
        EXPECT_TRUE(script_says(std::string(call) + " == '" + text + "'")) << call;
    }

    // The skill row's keyboard cell names its three keys.
    game->lua("hud_full = _BTL_GetInputKeyText(1011, 2, false, false); "
              "hud_first = _BTL_GetInputKeyText(1011, 2, false, true); "
              "hud_cut = string.find(hud_full, ' / ', 1, true)");
    ASSERT_TRUE(script_says("hud_cut ~= nil and hud_cut > 1")) << "several keys";
    EXPECT_TRUE(script_says("hud_first == string.sub(hud_full, 1, hud_cut - 1)")) << "the first key alone";
    EXPECT_TRUE(script_says("string.find(hud_first, '/', 1, true) == nil"));
}

} // namespace
} // namespace test
