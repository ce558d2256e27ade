// The floor run's save in the middle of a floor, and the marks and figures it shows through the stage.

#include "battle/support/act_facade.h"
#include "battle/system/auto_save.h"
#include "battle/system/floor_events.h"
#include "battle/system/io_hooks.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/system/wiring_scene_rest.h"
#include "core/driver/container.h"
#include "foundation/util/grid.h"
#include "store/records/dung2_record.h"
#include "store/save/save_game.h"
#include "store/save/slot_list.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::battle {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// A stage that writes down the marks and figures it is asked for, with their values.
class marks_facade_t final : public test::act_facade_t {
public:
    node_ptr pop_kind_mark(std::int32_t code, Interface::cell_t cell) override {
        marks.push_back("kind " + std::to_string(code) + " at " + std::to_string(cell.x) + "," +
                        std::to_string(cell.y));
        return act_facade_t::pop_kind_mark(code, cell);
    }
    node_ptr pop_plain_mark(Interface::cell_t cell) override {
        marks.push_back("plain at " + std::to_string(cell.x) + "," + std::to_string(cell.y));
        return act_facade_t::pop_plain_mark(cell);
    }
    node_ptr change_dp(std::int32_t dp, bool immediate) override {
        marks.push_back("dp " + std::to_string(dp) + (immediate ? " now" : " gradually"));
        return act_facade_t::change_dp(dp, immediate);
    }
    node_ptr settle_valets(bool start, bool immediate) override {
        marks.push_back(std::string("valets") + (start ? " relocated" : "") + (immediate ? " now" : ""));
        return act_facade_t::settle_valets(start, immediate);
    }

    std::vector<std::string> marks;
};

class SceneRest : public testing::Test {
protected:
    SceneRest() {
        scene_hooks() = {};
        unit_actor_hooks() = {};
        io_hooks() = {};
        auto_save_writer() = {};
        scene_hooks().make_facade = [this](system_t&) {
            auto made = std::make_unique<marks_facade_t>();
            facade = made.get();
            return made;
        };
        connect_scene_rest();
        system = pre_shared::make<system_t>(false, true);
        system_t::set_current(system.get());
        data::reset_saves();
    }
    ~SceneRest() override {
        system_t::set_current(nullptr);
        system.reset();
        scene_hooks() = {};
        unit_actor_hooks() = {};
        io_hooks() = {};
        auto_save_writer() = {};
        data::reset_saves();
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    marks_facade_t* facade = nullptr;
};

// The save that the player's free turn asks for is a command of the stage, written to the interrupt slot when the stage
// runs it; a floor that forbids saving writes none, and the request ends either way.
TEST_F(SceneRest, TheFreeTurnsSaveIsTheStagesAndRespectsAFloorWithoutSaving) {
    for (const bool forbidden : {true, false}) {
        system->save_disabled = forbidden;
        auto_save(false);
        scene_hooks().deferred_save(*system);
        ASSERT_TRUE(facade->drain());
        EXPECT_FALSE(auto_save_requested());
        EXPECT_EQ(data::slot_entry(data::interrupt_slot).exists, !forbidden);
    }
}

// The "save" debug word lets a floor that forbids saving save all the same.
TEST_F(SceneRest, TheSaveOverrideWinsOverTheFloor) {
    system->save_disabled = true;
    EXPECT_FALSE(write_interrupt_save());
    io_hooks().save_override = [] { return true; };
    EXPECT_TRUE(write_interrupt_save());
    EXPECT_TRUE(data::slot_entry(data::interrupt_slot).exists);
}

// Outside a battle there is no floor to save.
TEST_F(SceneRest, NoBattleNoSave) {
    system_t::set_current(nullptr);
    EXPECT_FALSE(write_interrupt_save());
    EXPECT_FALSE(data::slot_entry(data::interrupt_slot).exists);
}

// A soul shows the plain mark; a found word and a capture show the mark of their kind, taken from their ids.
TEST_F(SceneRest, FloorEventsShowTheMarksOfTheirKinds) {
    constexpr std::int32_t width = 8;
    set_floor_grid_size(width, width);
    auto& events = data::dung2_record();
    events.youkon_events = {3 + width * 2};
    events.kotodama_events = {{(10 << 20) | 66, 5 + width * 1}};
    events.capture_events = {{(4 << 20) | 7, 6 + width * 6}};
    ASSERT_TRUE(request_capture_scripts(*system));
    ASSERT_TRUE(request_youkon_scripts(*system));
    ASSERT_TRUE(request_kotodama_scripts(*system));
    ASSERT_TRUE(facade->drain());
    EXPECT_THAT(facade->marks, UnorderedElementsAre("kind " + std::to_string((4 << 20) | 7) + " at 6,6", "plain at 3,2",
                                                    "kind " + std::to_string((10 << 20) | 66) + " at 5,1"));
}

// The player's opening figures: the party's DP at once, then the companions' panels in their rows.
TEST_F(SceneRest, TheOpeningFiguresShowTheDpAndSettleTheCompanions) {
    const auto& hooks = unit_actor_hooks();
    ASSERT_TRUE(facade->driver()->push(hooks.status_figure(*system, 42, 1)));
    ASSERT_TRUE(facade->driver()->push(hooks.valet_panel(*system)));
    ASSERT_TRUE(facade->drain());
    EXPECT_THAT(facade->marks, ElementsAre("dp 42 now", "valets relocated now"));
}

} // namespace
} // namespace velmora::battle
