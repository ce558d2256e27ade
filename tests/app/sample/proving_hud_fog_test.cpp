// The fog over the party's numbers reaches the panels that come up while it lies: Mira, alone on a floor of the proving
// ground, lays the fog, and her ember call then brings Cinder, whose coming brings her panel and the DP panel. Their
// figures, and the gauge under Cinder's body, start hidden with the rest of the party's, and come back with them when
// the fog lifts.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "ui/widget/image_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

using namespace velmora;

/// The fog over the party's numbers: a floor-wide loss of three turns.
constexpr gameid::SKILL_ID fog = 0x10000311;
/// Mira's ember call, which brings Cinder to her side.
constexpr gameid::SKILL_ID ember_call = 0x1000002D;
constexpr std::int32_t cinder = 42;
/// A floor of one row of rooms whose record spreads nothing over its cells.
constexpr std::int32_t plain_floor = 9030;

class ProvingHudFog : public cellars_fixture_t {
protected:
    ProvingHudFog() : cellars_fixture_t("hud_fog", ground_t::proving) {}

    /// The opacity of the DP panel's percentage, or -1 without the panel.
    [[nodiscard]] static double dp_figure() {
        const std::shared_ptr<Interface::dp_drawer_t> panel = stage().cockpit().dp_drawer();
        return panel ? panel->percentage().alpha() : -1;
    }

    /// The opacity of Cinder's HP on her panel, or -1 without it.
    [[nodiscard]] static double cinder_figure() {
        const auto unit = find_race(cinder);
        const Interface::vl_drawer_t* panel = unit ? stage().cockpit().find_valet_by_unit(unit->id()) : nullptr;
        return panel && panel->current_text() ? panel->current_text()->alpha() : -1;
    }

    /// Whether the gauge under Cinder's body shows.
    [[nodiscard]] static bool cinder_gauge_shown() {
        const auto unit = find_race(cinder);
        const auto actor = unit ? stage().stage().find_actor(unit->id()) : nullptr;
        const Interface::footer_t* footer = actor ? actor->footer().get() : nullptr;
        return footer != nullptr && !footer->hp_hidden() && footer->hp_drawer() != nullptr &&
               footer->hp_drawer()->has_widget();
    }
};

TEST_F(ProvingHudFog, PanelsThatComeUpUnderTheFogStartWithTheirFiguresHidden) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    ASSERT_FALSE(stage().cockpit().dp_drawer()) << "no companion, no DP panel";

    ASSERT_TRUE(resolve_use(*mira(), fog));
    game->frames(120);
    ASSERT_TRUE(scene().global_state().loss.has_value());
    ASSERT_EQ(stage().cockpit().pc_drawer()->current_text().alpha(), 0) << "the fog hides Mira's figures";

    ASSERT_NO_FATAL_FAILURE(hand_over_use(ember_call));
    ASSERT_TRUE(find_race(cinder)) << log_text();
    ASSERT_TRUE(scene().global_state().loss.has_value()) << "the fog still lies";
    game->frames(30);
    EXPECT_EQ(dp_figure(), 0) << "the new panel's figures are hidden as the others are";
    EXPECT_EQ(cinder_figure(), 0) << "and so are Cinder's";
    EXPECT_FALSE(cinder_gauge_shown()) << "and the gauge under her body";
    shot("dp_panel_under_the_fog");

    for (int turn = 0; turn < 6 && scene().global_state().loss.has_value(); ++turn) {
        (void)mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
    ASSERT_FALSE(scene().global_state().loss.has_value()) << log_text();
    game->frames(60);
    EXPECT_EQ(dp_figure(), 1) << "the fog has lifted";
    EXPECT_EQ(cinder_figure(), 1);
    EXPECT_TRUE(cinder_gauge_shown());
    shot("dp_panel_after_the_fog");
}

} // namespace
} // namespace test
