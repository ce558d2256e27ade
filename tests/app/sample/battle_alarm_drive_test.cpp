// The cellars' alarm and the loss question, played through the driver as a player meets them: a bell moth rouses
// the floor and the HUD shows its alarm; after Mira's fall the question is answered once with the mouse and once with
// the pad. FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/sample/cellars_fixture.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/overlays.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class BattleAlarm : public cellars_fixture_t {
protected:
    BattleAlarm() : cellars_fixture_t("battle_alarm") {}

    static constexpr std::int32_t bell_moth = 105;
    /// The middle of the question's No, the second of its two rows, on a screen of 1280 x 720.
    static constexpr math::point_t no_row{640, 404};
    /// The middle of the question's No, the second of its two rows in the middle of a 1280 x 720 screen.
    static constexpr math::point_t no_button{640, 404};

    [[nodiscard]] static Interface::cockpit_t& cockpit() { return stage().cockpit(); }

    /// Mira, down to her last hit point, waits beside a rat that cannot fall until she does. True once the loss
    /// question holds the floor run.
    bool lose() {
        mira()->dir = 4;
        const auto rat = rat_ahead(1);
        if (!rat) {
            return false;
        }
        rat->set_hp(1000.0, false);
        std::weak_ptr<battle::unit::player_unit_t> player = scene().player();
        player.lock()->set_hp(1.0, true);
        for (int turn = 0; turn < 12 && !player.expired() && player.lock()->hp() >= 1.0; ++turn) {
            battle::unit::player_set_mp(battle::unit::player_max_mp());
            command("Return");
        }
        game->frames(30);
        const std::shared_ptr<battle::main_t> run = scene().run();
        return data::result_table().result == 3 && run && run->is_busy();
    }
};

// A bell moth beside Mira hums on its turn: the floor is roused, the log says so, and the HUD's alarm fades in over
// the floor and stays while the alarm lasts.
TEST_F(BattleAlarm, ABellMothRousesTheFloorAndTheHudShowsTheAlarm) {
    go_down();
    const std::optional<math::point_t> beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    ASSERT_TRUE(add_unit_at(bell_moth, {beside->x - 2, beside->y - 2})) << "no moth came up beside Mira";
    EXPECT_EQ(cockpit().live_alert(), nullptr) << "an alarm before the moth's turn";
    // Mira swings at the air on the far side, so that the moth stays beside her and lives.
    const std::int32_t away = (facing_toward(*beside) + 4) % 8;
    for (int turn = 0; turn < 6 && !cockpit().live_alert(); ++turn) {
        battle::unit::player_set_mp(battle::unit::player_max_mp());
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = away;
        command("Return");
    }
    shot("turns");
    ASSERT_NE(cockpit().live_alert(), nullptr) << "the moth never raised the alarm\n" << log_text();
    EXPECT_THAT(log_text(), HasSubstr("Bell Moth[] hums like a bell: the cellars are roused!"));
    game->frames(40);
    shot("roused");
    // It blinks: a whole cycle of fading in, holding, fading out and pausing goes from nothing to full and back.
    double least = 1;
    double most = 0;
    for (int frame = 0; frame < 4.25 * 60 + 10; ++frame) {
        game->frames();
        ASSERT_NE(cockpit().live_alert(), nullptr) << "the alarm stopped at frame " << frame;
        least = std::min(least, cockpit().live_alert()->opacity());
        most = std::max(most, cockpit().live_alert()->opacity());
    }
    EXPECT_DOUBLE_EQ(most, 1.0);
    EXPECT_DOUBLE_EQ(least, 0.0);

    // Six turns later the floor falls quiet again, and the log says so.
    for (int turn = 0; turn < 8 && log_text().find("The cellars fall quiet again.") == std::string::npos; ++turn) {
        battle::unit::player_set_mp(battle::unit::player_max_mp());
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = away;
        command("Return");
    }
    EXPECT_THAT(log_text(), HasSubstr("The cellars fall quiet again.")) << "the alarm never ended";
}

// The same question, once clicked and once with the pad's d-pad and A. No ends the floor run either way.
TEST_F(BattleAlarm, TheLossQuestionTakesTheMouseAndThePad) {
    const struct {
        const char* name;
        std::function<void(drive_t&)> answer_no;
    } ways[] = {
        {"mouse",
         [this](drive_t& game) {
             // Over No first, as a player's hand moves, then the click.
             game.point(no_row);
             game.frames(5);
             shot("pointed");
             game.click(no_row);
         }},
        {"pad",
         [](drive_t& game) {
             game.pad("Down");
             game.frames(10);
             game.pad("A");
         }},
    };
    for (const auto& way : ways) {
        go_down();
        ASSERT_TRUE(lose()) << way.name << ": Mira did not fall";
        shot(std::string("question_") + way.name);
        const std::weak_ptr<battle::main_t> run = scene().run();
        way.answer_no(*game);
        game->frames(60);
        shot(std::string("answered_") + way.name);
        EXPECT_TRUE(run.expired()) << way.name << ": No did not end the floor run";
    }
}

} // namespace
} // namespace test
