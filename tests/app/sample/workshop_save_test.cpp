// The workshop at the top of the cellar steps, played with the keys a player presses: its Save and Load rows open their
// screens, and once the screen has been left Mira is back in the workshop, not on her way down the steps. A game saved
// in the workshop after the wisp's first visit to its nook loads without a second share of youkon, and one saved after
// a trade at the exchange with the words that are left.
// FOLGRIN_SHOTS keeps a picture of the workshop after the save.

#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "store/save/slot_list.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

class WorkshopSave : public play_fixture_t {
protected:
    void enter_workshop() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'hill') end\n");
        start();
        read_until([] { return top_scene() == "Camp"; });
        long_frames(10);
    }

    /// The frames until the scene is on top, or so many have gone by; whether it came, with nothing else on the way.
    bool comes_back_to_camp() {
        for (int frame = 0; frame < 200; ++frame) {
            long_frames(1);
            if (battle::current_battle()) {
                return false;
            }
        }
        return top_scene() == "Camp";
    }
};

// The rows from the top: Belongings, Switch, Settings, Save, Load, Close; Up from the top reaches Close.
TEST_F(WorkshopSave, SavingOrLoadingComesBackToTheWorkshopAndCloseGoesOnDown) {
    enter_workshop();
    press({"Down", "Down", "Down", "Return"}, 10);
    read_until([] { return top_scene() == "SystemMenu"; }, 200);
    long_frames(8);
    press({"Return"}, 10);
    EXPECT_TRUE(data::read_slot_entry(0).exists) << "the save was written";
    press({"Escape"}, 10);
    EXPECT_TRUE(comes_back_to_camp()) << "after the save screen, the workshop; now " << top_scene();
    save_shot(*game, "workshop_save_back");

    // The load screen, left without loading.
    press({"Down", "Down", "Down", "Down", "Return"}, 10);
    read_until([] { return top_scene() == "SystemMenu"; }, 200);
    long_frames(8);
    press({"Escape"}, 10);
    EXPECT_TRUE(comes_back_to_camp()) << "after the load screen, the workshop; now " << top_scene();

    press({"Up", "Return"}, 10);
    read_until([] { return battle::current_battle() != nullptr; }, 3000);
}

// Pip hands Mira the bell on the hill, before the workshop; a game saved in the workshop from its Save row and loaded
// comes back with the one bell.
TEST_F(WorkshopSave, PipsBellIsGivenOnceThoughTheHillIsSavedAndLoaded) {
    constexpr std::int32_t fox_bell = 0x05000001;
    const auto bells = [] {
        return std::ranges::count_if(data::item_list(data::item_container_t::items).records,
                                     [](const data::item_record_t& item) { return item.id == fox_bell; });
    };
    enter_workshop();
    ASSERT_EQ(bells(), 1);
    press({"Down", "Down", "Down", "Return"}, 10);
    read_until([] { return top_scene() == "SystemMenu"; }, 200);
    long_frames(8);
    press({"Return"}, 10);
    ASSERT_TRUE(data::read_slot_entry(0).exists) << "the save was written";
    press({"Escape"}, 10);
    ASSERT_TRUE(comes_back_to_camp());

    game->lua("SetVar('before_the_load', 1)");
    game->lua("_LoadGameFile(0, -1)");
    read_until([] { return script_var("before_the_load") == 0 && top_scene() == "Camp"; });
    EXPECT_EQ(bells(), 1) << "no second bell";
}

// Back from the cellars, Mira looks through her things, and the wisp's nook gives it the youkon it brought up. A game
// saved after that and loaded gives none a second time when she looks through her things again.
TEST_F(WorkshopSave, TheWispsFirstYoukonIsGivenOnceThoughTheWorkshopIsSavedAndLoaded) {
    write_script("start",
                 "local labels = script('start')\n"
                 "function labels.top() BTL_AddValet(40) SetVar('cellars_done', 1) exec('story', 'workshop') end\n");
    start();
    // The fifth errand: Mira looks through her things, maybe saves from the camp's Save row into the first slot, and
    // the wisp's nook follows the camp.
    const auto look_through_things = [&](bool save) {
        read_until(scenario::selection_open);
        press({"Down", "Down", "Down", "Down", "Return"}, 10);
        read_until([] { return top_scene() == "Camp"; });
        long_frames(10);
        if (save) {
            press({"Down", "Down", "Down", "Return"}, 10);
            read_until([] { return top_scene() == "SystemMenu"; }, 200);
            long_frames(8);
            press({"Return"}, 10);
            ASSERT_TRUE(data::read_slot_entry(0).exists) << "the save was written";
            press({"Escape"}, 10);
            read_until([] { return top_scene() == "Camp"; }, 200);
        }
        for (int round = 0; round < 4 && !scenario::selection_open(); ++round) {
            for (int step = 0; step < 10 && top_scene() == "Camp"; ++step) {
                press({"Escape"}, 10);
            }
            long_frames(10);
        }
        read_until(scenario::selection_open);
    };
    look_through_things(false);
    const std::int32_t youkon = script_number("BTL_GetYoukon");
    EXPECT_GT(youkon, 0) << "the wisp brought youkon up";
    ASSERT_NO_FATAL_FAILURE(look_through_things(true));
    EXPECT_EQ(script_number("BTL_GetYoukon"), youkon) << "the nook gives its first youkon once";

    game->lua("SetVar('before_the_load', 1)");
    game->lua("_LoadGameFile(0, -1)");
    read_until([] { return script_var("before_the_load") == 0 && scenario::selection_open(); });
    EXPECT_EQ(script_number("BTL_GetYoukon"), youkon) << "the load put the youkon back as saved";
    look_through_things(false);
    EXPECT_EQ(script_number("BTL_GetYoukon"), youkon) << "no second share of youkon";
}

// Mira comes up from the cellars with two words and trades one at the exchange for a salve, then saves from the camp's
// Save row. Loaded, the game has the salve and the one word left, not the salve and both words.
TEST_F(WorkshopSave, AWordTradedAtTheExchangeStaysSpentThoughTheWorkshopIsSavedAndLoaded) {
    constexpr std::int32_t every_item = 3;
    write_script("start", "local labels = script('start')\n"
                          "function labels.top() SetVar('cellars_done', 1) exec('story', 'workshop') end\n");
    start();
    read_until(scenario::selection_open);
    game->lua("set_cellar_words(2)");
    const auto errand = [&](int row) {
        read_until(scenario::selection_open);
        for (int step = 0; step < row; ++step) {
            press({"Down"});
        }
        press({"Return"}, 10);
        read_until([] { return top_scene() == "Camp"; });
        long_frames(10);
    };
    const auto leave = [&] {
        for (int round = 0; round < 4 && !scenario::selection_open(); ++round) {
            for (int step = 0; step < 10 && top_scene() == "Camp"; ++step) {
                press({"Escape"}, 10);
            }
            long_frames(10);
        }
        read_until(scenario::selection_open);
    };
    const std::int32_t carried = script_number("_DAT_GetItemCount", {every_item});
    constexpr int exchange = 5;
    errand(exchange);
    // The trade, the salve, one of it.
    press({"Return", "Return", "Return"}, 10);
    leave();
    ASSERT_EQ(script_number("cellar_words"), 1) << "one word paid for the salve";
    ASSERT_EQ(script_number("_DAT_GetItemCount", {every_item}), carried + 1) << "the salve";

    constexpr int things = 4;
    errand(things);
    press({"Down", "Down", "Down", "Return"}, 10);
    read_until([] { return top_scene() == "SystemMenu"; }, 200);
    long_frames(8);
    press({"Return"}, 10);
    ASSERT_TRUE(data::read_slot_entry(0).exists) << "the save was written";
    press({"Escape"}, 10);
    leave();

    game->lua("SetVar('before_the_load', 1)");
    game->lua("_LoadGameFile(0, -1)");
    read_until([] { return script_var("before_the_load") == 0 && scenario::selection_open(); });
    EXPECT_EQ(script_number("_DAT_GetItemCount", {every_item}), carried + 1) << "the salve came back";
    EXPECT_EQ(script_number("cellar_words"), 1) << "the word paid for it stays spent";
}

} // namespace
} // namespace test
