// A turn warning on the stage: its stage logs its line, settles its haze and blinks the HUD's alarm once, and leaves a
// roused floor's alarm alone.

#include "battle/support/stage_scene_fixture.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/turn_warnings.h"
#include "core/driver/container.h"
#include "core/node/advancer.h"
#include "core/node/state.h"
#include "data/text/text_table.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
#include "interface/stage_facade.h"
#include "interface/waits.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace velmora::battle {
namespace {

class TurnWarningAlert : public test::stage_scene_test_t {
protected:
    TurnWarningAlert() : stage_scene_test_t(&connect_turn_warnings) {
        // One stage, at three turns on the floor.
        store.data.put_config({{53, 1}, {54, 3}});
        system->turn().turn_number = 5;
    }

    [[nodiscard]] Interface::cockpit_t& hud() const {
        return dynamic_cast<Interface::stage_facade_t&>(system->facade()).cockpit();
    }

    void check(bool silent) { scene_hooks().check_turn_warnings(*system, silent); }

    /// Runs the scene's commands and their waits for that long, a frame at a time. The HUD's pictures stay still:
    /// there is no device to draw them.
    void drive(double seconds) {
        inputter::state_t state;
        state.step = 1.0 / 60;
        state.runs = true;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            system->facade().driver()->advance(state.step);
            std::vector<advancer::node_t*> waits;
            system->advancers().for_each([&waits](advancer::node_t& node) {
                if (dynamic_cast<Interface::wait_time_t*>(&node) != nullptr) {
                    waits.push_back(&node);
                }
            });
            for (advancer::node_t* const wait : waits) {
                wait->advance(state);
            }
        }
    }
};

TEST_F(TurnWarningAlert, AStageBlinksTheAlarmOnceAndStopsItBeforeTheSiren) {
    check(false);
    drive(0.1);
    const std::shared_ptr<Interface::override_image_t> alarm = hud().live_alert();
    ASSERT_NE(alarm, nullptr) << "the warning shows nothing on the HUD";
    EXPECT_TRUE(alarm->repeating);
    // It stops after fading in and holding, 1.25 s in, long before the siren's 2 s.
    drive(1.0);
    EXPECT_TRUE(alarm->repeating);
    drive(0.25);
    EXPECT_FALSE(alarm->repeating) << "the warning's alarm goes on blinking";
    EXPECT_EQ(system->warned_turns, 5);
}

// The general texts of the warnings' numbers belong to the camp; the log line is the battle message.
TEST_F(TurnWarningAlert, AStageLogsTheBattleMessageOfItsNumber) {
    store.data.put_document(u"btText", R"({"0": {"184": "No parcels are waiting."}, "2": {"184": "The flame dips."}})");
    reset_bt_text();
    check(false);
    drive(0.1);
    std::vector<std::u16string> lines;
    for (const auto& record : hud().sorted_history()) {
        lines.emplace_back(record.text.view());
    }
    reset_bt_text();
    EXPECT_THAT(lines, testing::ElementsAre(u"The flame dips."));
}

TEST_F(TurnWarningAlert, ARestoreCatchesUpWithoutAnAlarm) {
    check(true);
    drive(0.5);
    EXPECT_EQ(hud().live_alert(), nullptr);
    EXPECT_EQ(system->warned_turns, 5) << "the stage counts as fired all the same";
}

TEST_F(TurnWarningAlert, ARousedFloorKeepsItsOwnAlarm) {
    // Roused while the warning blinks: the floor's alarm goes on after the blink would have ended.
    check(false);
    drive(0.5);
    system->global_state().alert = global_state_t::alert_t{.turns = 6};
    drive(2.0);
    ASSERT_NE(hud().live_alert(), nullptr);
    EXPECT_TRUE(hud().live_alert()->repeating);

    // Roused before the warning: the warning adds no alarm of its own and stops none.
    system->turn().turn_number = 40;
    store.data.put_config({{53, 2}, {54, 3}, {57, 30}});
    system->next_warning_turns = 0;
    check(false);
    EXPECT_EQ(system->warned_turns, 40);
    drive(2.0);
    ASSERT_NE(hud().live_alert(), nullptr);
    EXPECT_TRUE(hud().live_alert()->repeating);
}

// Each stage settles its own haze over the floor, the later one thicker: the opacity cell that follows the stage's
// turns. The restore's silent check brings it back at once.
TEST_F(TurnWarningAlert, EachStageSettlesItsHazeAndARestoreBringsItBackAtOnce) {
    store.data.put_config({{53, 2}, {54, 3}, {55, 0.25}, {57, 30}, {58, 0.5}});
    check(false);
    drive(0.1);
    const std::shared_ptr<Interface::miasma_t> haze = hud().live_miasma();
    ASSERT_NE(haze, nullptr) << "the first stage shows no haze";
    EXPECT_EQ(haze->level().target(), 63) << "a quarter of full opacity, truncated";
    EXPECT_LT(haze->level().shown_exact(), 63) << "it thickens over time";

    system->turn().turn_number = 40;
    check(false);
    drive(0.1);
    EXPECT_EQ(hud().live_miasma(), haze);
    EXPECT_EQ(haze->level().target(), 127);
}

TEST_F(TurnWarningAlert, ARestoresSilentCheckShowsTheHazeAtOnce) {
    store.data.put_config({{53, 1}, {54, 3}, {55, 0.25}});
    check(true);
    drive(0.1);
    const std::shared_ptr<Interface::miasma_t> haze = hud().live_miasma();
    ASSERT_NE(haze, nullptr);
    EXPECT_EQ(haze->level().target(), 63);
    EXPECT_EQ(haze->level().shown_exact(), 63);
}

} // namespace
} // namespace velmora::battle
