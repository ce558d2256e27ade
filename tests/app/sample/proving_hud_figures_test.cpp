// The figures that screens draw of a unit beside the stage, on the proving ground: the nook's figure of a companion
// whose race has a sprite record of its own, which stands at the foot of the screen beside its sheet and bobs; and
// the afterimages that a thrown flask leaves on its way when the thrower wears a charm of the throwing passive; and a
// rat whose record plays its run once a step. FOLGRIN_SHOTS keeps a picture of the figure and of the afterimages.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "app/support/sample_game.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/youriki_list.h"
#include "camp/scene/system.h"
#include "core/node/advancer.h"
#include "device/sprite/sprite.h"
#include "interface/actor/actor.h"
#include "interface/actor/shapes.h"
#include "interface/actor/steps.h"
#include "interface/stage_facade.h"
#include "platform/support/graphics_fixture.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A lamp wisp whose race has a sprite record of its own: its figure is five times the record's size, offset by
/// (-20, -10) of that size, and bobs.
constexpr std::int32_t bob_wisp = 251;
constexpr std::int32_t cinder = 42;

/// The figures that the camp draws now.
std::vector<const Interface::sprite_shape_t*> camp_figures(camp::system_t& camp) {
    std::vector<const Interface::sprite_shape_t*> figures;
    camp.drawers().for_each([&figures](draw::node_t& node) {
        if (const auto* figure = dynamic_cast<const Interface::sprite_shape_t*>(&node)) {
            figures.push_back(figure);
        }
    });
    return figures;
}

class ProvingHudCampFigures : public game_fixture_t {
protected:
    ProvingHudCampFigures() { install_proving_game(); }

    void shot(const std::string& name) const { save_shot(*game, "hud_figures_" + name); }

    void point_at_companion(std::int32_t unit) {
        ASSERT_TRUE(point_at_row<camp::youriki_menu_t::data_t>([unit](const camp::youriki_menu_t::data_t& row) {
            return row.unit_id() == unit;
        })) << log.take();
    }
};

// The cursor on the wisp's row of the nook's youriki list shows its sheet, and after a short rest its figure at the
// foot of the screen: at 0.4 of the record's scale of 5 (s = 2), so at (1184 - 2 × 20, 684 - 2 × 10) and drawn at
// s × 0.575, rising and falling by 5 pixels about that rest. Cinder's race has no record of its own, so her row shows
// no figure, and the wisp's goes with the cursor.
TEST_F(ProvingHudCampFigures, ACompanionsFigureStandsBesideItsSheetAndBobs) {
    start();
    game->frames(90);
    game->lua("BTL_AddValet(251); BTL_AddValet(42); _DAT_Camp(7, 'nook')");
    game->frames(40);
    const auto camp = camp::current_camp();
    ASSERT_TRUE(camp) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::youriki)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();

    ASSERT_NO_FATAL_FAILURE(point_at_companion(bob_wisp));
    game->frames(2);
    EXPECT_THAT(camp_figures(*camp), testing::IsEmpty()) << "the figure waits for the cursor to rest";
    game->frames(60);
    const auto figures = camp_figures(*camp);
    ASSERT_EQ(figures.size(), 1u) << log.take();
    const ISprite* sheet = figures.front()->sprite();
    ASSERT_NE(sheet, nullptr);
    constexpr float s = 0.4f * 5;
    EXPECT_FLOAT_EQ(sheet->scale.x, s * Interface::sprite_shape_t::record_scale);
    EXPECT_FLOAT_EQ(sheet->position.x, 1184 - s * 20);
    float low = sheet->position.y;
    float high = low;
    for (int frame = 0; frame < 200; ++frame) {
        game->frames();
        low = std::min(low, sheet->position.y);
        high = std::max(high, sheet->position.y);
        if (frame == 45) {
            shot("nook_wisp");
        }
    }
    const float rest = 684 - s * 10;
    EXPECT_NEAR(low, rest - 5, 0.2f);
    EXPECT_NEAR(high, rest + 5, 0.2f);
    EXPECT_FLOAT_EQ(sheet->position.x, 1184 - s * 20) << "it bobs straight up and down";

    ASSERT_NO_FATAL_FAILURE(point_at_companion(cinder));
    game->frames(60);
    EXPECT_THAT(camp_figures(*camp), testing::IsEmpty());
    shot("nook_cinder");
}

constexpr std::int32_t lamp_oil = 0x02000002;
/// Worn, the comet charm gives Mira the passive that trails what she throws.
constexpr std::int32_t comet_charm = 0x05000920;

class ProvingHudAfterimages : public cellars_fixture_t {
protected:
    ProvingHudAfterimages() : cellars_fixture_t("hud_figures", ground_t::proving) {}

    /// The afterimages on the stage now.
    [[nodiscard]] static std::vector<const Interface::blur_t::fadeout_t*> afterimages() {
        std::vector<const Interface::blur_t::fadeout_t*> found;
        scene().advancers().for_each([&found](advancer::node_t& node) {
            if (const auto* image = dynamic_cast<const Interface::blur_t::fadeout_t*>(&node)) {
                found.push_back(image);
            }
        });
        return found;
    }
};

// Mira, wearing the comet charm, throws a flask at the rat two cells ahead: while it flies, a copy of its body stays
// behind every 0.025 s and fades out over 0.3 s, so several hang in the air at once, each less opaque than the one
// after it; none is left once the flask has burst.
TEST_F(ProvingHudAfterimages, AFlaskThrownWithTheTrailingCharmLeavesFadingCopiesOnItsWay) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(1001, "_DAT_MakeItem(" + std::to_string(comet_charm) +
                                                  ", 1, 0, 16)\n    assert(DAT_AddItem())\n    assert(DAT_Equip(10))"));
    const auto rat = rat_ahead(2);
    ASSERT_TRUE(rat);
    const double rat_hp = rat->hp();
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");
    press("Escape", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(lamp_oil)) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(point_at_command(camp::belongings_command::throw_first)) << log.take();
    game->frames(5);
    game->key("Return");

    std::size_t most = 0;
    bool fading_in_order = true;
    bool pictured = false;
    for (int frame = 0; frame < 180; ++frame) {
        game->frames();
        const auto images = afterimages();
        most = std::max(most, images.size());
        if (images.size() >= 8 && !pictured) {
            shot("flask_trail");
            pictured = true;
        }
        for (std::size_t i = 1; i < images.size(); ++i) {
            const double older = images[i - 1]->copy()->implementation().opacity();
            const double newer = images[i]->copy()->implementation().opacity();
            fading_in_order = fading_in_order && older <= newer;
        }
    }
    EXPECT_GE(most, 10u) << "a copy every 0.025 s of the flight, each for 0.3 s";
    EXPECT_TRUE(fading_in_order) << "the older a copy, the fainter";
    EXPECT_THAT(afterimages(), testing::IsEmpty());
    wait_for_turn();
    EXPECT_LT(rat->hp(), rat_hp) << log_text();
}

/// A cellar rat whose record asks for its run to play once a move.
constexpr std::int32_t scurry_rat = 252;

class ProvingHudRuns : public cellars_fixture_t {
protected:
    ProvingHudRuns() : cellars_fixture_t("hud_runs", ground_t::proving) {}

    struct run_seen_t {
        bool once = false;
        bool looped = false;
    };

    /// A rat of the race two cells below Mira, and how its body played its run while Mira swung at the empty cell
    /// between them and it came on.
    run_seen_t run_of(std::int32_t race) {
        clear_enemies();
        const math::point_t at = mira()->position();
        const auto foe = add_unit_at(race, {at.x, at.y + 2});
        if (!foe) {
            ADD_FAILURE() << "no rat of race " << race;
            return {};
        }
        const math::point_t from = foe->position();
        run_seen_t seen;
        // A rat may take a turn to notice her.
        for (int turn = 0; turn < 3 && foe->position() == from; ++turn) {
            wait_for_turn();
            game->key("Return");
            static_cast<void>(wait_until(
                [&] {
                    const auto actor = stage().stage().find_actor(foe->id());
                    const puppet::player_t* player = actor ? actor->body_implementation().current_player() : nullptr;
                    if (player && player->name == "RUN") {
                        (player->requested ? seen.looped : seen.once) = true;
                    }
                    return false;
                },
                120));
        }
        EXPECT_NE(foe->position(), from) << "the rat of race " << race << " came on";
        wait_for_turn();
        return seen;
    }
};

// The scurry rat comes on towards Mira with its run played once over the step, as a plain play of its own, where a
// rat without the record's flag runs in the looping run of its moving state, which a pose request starts.
TEST_F(ProvingHudRuns, ARatWhoseRecordAsksForItRunsItsStepInOneDash) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const run_seen_t scurry = run_of(scurry_rat);
    EXPECT_TRUE(scurry.once);
    EXPECT_FALSE(scurry.looped);
}

} // namespace
} // namespace test
