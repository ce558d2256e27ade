// The sample game played whole with the keys a player presses: from the title through the story and the lamplighter's
// workshop, down the three cellar floors to the old crab, with the second floor saved and loaded again on the way and
// saved and loaded once more from there, back to the workshop, saved and loaded there too, to its counter, bench and
// chest, and up the tower to the staff roll. Saves are made where a player makes them, and a second run from the same
// seed makes the same saves and ends on the same picture. FOLGRIN_SHOTS keeps a picture of each stage.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "camp/menu/node.h"
#include "data/locale/localize_info.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "settings/settings.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "store/state/tables.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t boss_floor = 1003;
constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t money = 3;
// Pip's race: Pip follows Mira onto a floor taken up again while her bell is carried.
constexpr std::int32_t pip_race = 20;
// Counts every item in the bag.
constexpr std::int32_t every_item = 3;
// The lamplighter's wages, and the bench's price for the first step of a weapon.
constexpr std::int32_t wages = 12000;
constexpr std::int32_t first_refine_step = 10790;
// What the cellars' battle answers when a floor is left by its stairs.
constexpr int took_the_stairs = 4;

// On the load screen: the tabs of the first page of slots and of the suspended game's page, the last; the first and
// the second slot of a page, one below the other.
constexpr math::point_t first_slot_page{378, 72};
constexpr math::point_t suspended_page{1171, 72};
constexpr math::point_t first_slot{440, 160};
constexpr math::point_t second_slot{440, 260};
constexpr math::point_t third_slot{440, 360};
constexpr math::point_t fifth_slot{440, 560};
constexpr std::int32_t store_room = first_floor + 1;
// The slots of the save made on the floor taken up again, and of the save made in the workshop after the cellars.
constexpr int second_floor_save = 3;
constexpr int workshop_save = 4;

// The rows of the workshop's errands after the cellars, from the top.
enum errand_t { counter, bench, chest, post, things, exchange, tower };

/// The words that the run looks for, in the language it is played in.
struct words_t {
    std::uint16_t language;
    std::string_view beech_wood;
    std::string_view wood_page;
    std::string_view workshop_page;
    std::string_view beacon_chapter;
    std::string_view cellars_page;
    std::string_view back_in_workshop;
    std::string_view wages_page;
    std::string_view bun_page;
    std::string_view ending_page;
};

constexpr words_t english{0x409,
                          "The Beech Wood",
                          "They overslept",
                          "At the top of the cellar steps",
                          "The Dark Beacon",
                          "three cellars went down",
                          "With the old crab's barrel",
                          "a purse of coppers",
                          "The bigger half",
                          "has him for good"};
constexpr words_t japanese{
    0x411,          "ブナの森",           "寝ぼうして",   "地下室への階段の上は", "消えた灯台",
    "地下室が三つ", "灯油の樽をかかえて", "銅貨の入った", "大きいほうを",         "ずっと友だち",
};

/// What a run leaves behind: the save files by name, and the last picture.
struct run_t {
    std::map<std::string, std::vector<std::uint8_t>> saves;
    gfx::image_t final_picture;
};

class WholeGame : public play_fixture_t, public testing::WithParamInterface<words_t> {
protected:
    // The system menu's saves take the screen's picture, and the last one is compared.
    WholeGame() { draw_frames(); }

    [[nodiscard]] static const words_t& words() { return GetParam(); }

    void read_to(std::string_view text, std::string_view shot_name) {
        play_fixture_t::read_to(text);
        shot(shot_name);
    }

    void choose(std::initializer_list<std::string_view> keys, std::string_view shot_name) {
        read_until(scenario::selection_open);
        shot(shot_name);
        press(keys);
    }

    void click(math::point_t position) {
        game->click(position);
        long_frames(10);
    }

    void errand(errand_t row) {
        read_until(scenario::selection_open);
        for (int step = 0; step < row; ++step) {
            press({"Down"});
        }
        press({"Return"}, 10);
    }

    /// A camp screen, opened by the story, until it has closed again.
    void in_camp(const std::function<void()>& steps) {
        read_until([] { return top_scene() == "Camp"; });
        long_frames(10);
        steps();
        read_until([] { return top_scene() != "Camp"; });
    }

    /// Backs out of a camp screen's menus, and then out of the screen.
    void leave_camp() {
        for (int step = 0; step < 10 && top_scene() == "Camp"; ++step) {
            press({"Escape"}, 10);
        }
    }

    /// Saves in the slot so many rows below the first of the save screen, and closes the screen.
    void save_in_slot(int downs, std::string_view shot_name) {
        read_until([] { return top_scene() == "SystemMenu"; }, 200);
        long_frames(8);
        for (int step = 0; step < downs; ++step) {
            press({"Down"});
        }
        press({"Return"}, 10);
        shot(shot_name);
        press({"Escape"}, 10);
    }

    /// Waits for the floor's first turn. The floors are played in their own tests; here each floor above the old crab's
    /// ends at once with the result that its stairs give, and on the crab's floor Mira fights the crab until it falls.
    void play_floor(std::int32_t floor) {
        read_until([floor] {
            const bool crab_waits = floor == boss_floor && battle::current_battle() &&
                                    script_var("cellar_floor") == floor && find_race(old_crab);
            return turn_ready() || crab_waits || script_var("cellars_done") == 1;
        });
        EXPECT_EQ(script_var("cellar_floor"), floor);
        shot("floor_" + std::to_string(floor));
        // The next floor's battle may be laid out in the frame that releases this one.
        const std::weak_ptr<battle::system_t> left = battle::current_battle();
        if (floor == boss_floor) {
            for (int frame = 0; frame < 900 && !turn_ready(); ++frame) {
                game->frames();
            }
            fight_the_crab();
        } else {
            game->lua("BTL_SetLatestResult(" + std::to_string(took_the_stairs) + ")");
        }
        read_until([&] { return left.expired(); });
    }

    /// On the first floor Mira takes a step, and the floor saves itself for the player to go on with. The player quits
    /// there and starts the game again; from the title the load screen's page of suspended games brings the floor back
    /// as it was left, with Pip beside Mira, as she carries the bell that Pip gave her on the hill.
    void suspend_and_resume() {
        read_until(turn_ready);
        const std::int32_t turn = battle::current_battle()->turn().turn_number;
        game->hold("Right");
        game->frames(20);
        game->release("Right");
        read_until([turn] { return turn_ready() && battle::current_battle()->turn().turn_number > turn; });
        ASSERT_TRUE(data::slot_entry(data::interrupt_slot).exists) << "the player's turn saved the floor";
        const floor_picture_t left = floor_picture();
        shot("suspended");

        start();
        read_until([] { return top_scene() == "Title"; });
        press({"Down", "Return"}, 15);
        click(suspended_page);
        shot("suspended_page");
        click(first_slot);
        read_until([] { return turn_ready() && top_scene() == "Battle"; });
        shot("resumed");
        EXPECT_EQ(script_var("cellar_floor"), first_floor);
        // Pip's bell, handed over on the hill, brings Pip onto the floor taken up again.
        floor_picture_t resumed = floor_picture();
        const auto pip =
            std::ranges::find_if(resumed.units, [](const auto& unit) { return std::get<0>(unit) == pip_race; });
        ASSERT_NE(pip, resumed.units.end()) << "Pip came along with the bell";
        resumed.units.erase(pip);
        EXPECT_EQ(resumed, left) << "the floor came back as it was left";
        EXPECT_FALSE(data::slot_entry(data::interrupt_slot).exists) << "a suspended game is taken up only once";
    }

    /// On the store room's floor the player saves from the system menu into the third slot, and loads that save at
    /// once as a player would: F6, Load, the slot, Yes. The floor comes back, and the cellars go on from it.
    void save_and_load_the_floor() {
        read_until([] { return turn_ready() && script_var("cellar_floor") == store_room; });
        press({"F6"}, 8);
        press({"Return"}, 8);
        // The save screen opens on the newest save, the camp's in the second slot.
        save_in_slot(1, "floor_save");
        press({"Escape"}, 8);
        EXPECT_EQ(slot_label(2), "story:cellars") << "the floor save";
        const std::weak_ptr<battle::system_t> saved_from = battle::current_battle();
        press({"F6"}, 8);
        press({"Down", "Return"}, 15);
        click(first_slot_page);
        shot("floor_load_screen");
        click(third_slot);
        shot("floor_load_question");
        press({"Return"}, 10);
        read_until([&] { return saved_from.expired() && turn_ready(); });
        shot("floor_loaded");
        EXPECT_EQ(script_var("cellar_floor"), store_room) << "the cellars know the floor they came back to";

        // Saved again on the floor taken up again, from the script, and loaded: the floor comes back once more.
        const std::weak_ptr<battle::system_t> taken_up = battle::current_battle();
        game->lua("_SaveGameFile(" + std::to_string(second_floor_save) + ", -1)");
        long_frames(5);
        EXPECT_EQ(slot_label(second_floor_save), "story:cellars") << "the second floor save";
        game->lua("_LoadGameFile(" + std::to_string(second_floor_save) + ", -1)");
        read_until([&] { return taken_up.expired() && turn_ready(); });
        shot("floor_loaded_again");
        EXPECT_EQ(script_var("cellar_floor"), store_room) << "the second floor save went on with the floor";
    }

    /// What the post box holds, stack by stack.
    [[nodiscard]] static std::int32_t parcels_waiting() {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::delivery).records) {
            count += record.stack;
        }
        return count;
    }

    /// In the workshop Mira looks through her things and saves there from the camp's Save row, and the save is loaded:
    /// the purse and the post box come back as they were, and the workshop's errands wait again.
    void save_and_load_the_workshop() {
        read_until(scenario::selection_open);
        const std::int32_t purse = script_number("DAT_GetSigned", {money});
        const std::int32_t parcels = parcels_waiting();
        EXPECT_EQ(parcels, 1) << "the boatman's parcel waits";
        errand(things);
        read_until([] { return top_scene() == "Camp"; });
        long_frames(10);
        press({"Down", "Down", "Down", "Return"}, 10);
        read_until([] { return top_scene() == "SystemMenu"; }, 200);
        long_frames(8);
        click(fifth_slot);
        shot("workshop_save");
        press({"Escape"}, 10);
        // Once the camp is left, the wisp's nook opens.
        for (int round = 0; round < 3 && !scenario::selection_open(); ++round) {
            read_until([] { return top_scene() == "Camp" || scenario::selection_open(); }, 200);
            leave_camp();
        }
        EXPECT_EQ(slot_label(workshop_save), "story:workshop");
        read_until(scenario::selection_open);
        // The save knows nothing of this variable: once it reads 0, the load has put the game back.
        game->lua("SetVar('before_the_load', 1)");
        game->lua("_LoadGameFile(" + std::to_string(workshop_save) + ", -1)");
        read_until(
            [] { return script_var("before_the_load") == 0 && (scenario::selection_open() || top_scene() == "Camp"); });
        shot("workshop_loaded");
        EXPECT_EQ(script_number("DAT_GetSigned", {money}), purse) << "no wages a second time";
        EXPECT_EQ(parcels_waiting(), parcels) << "no second parcel";
        for (int round = 0; round < 3 && !scenario::selection_open(); ++round) {
            leave_camp();
            read_until([] { return top_scene() == "Camp" || scenario::selection_open(); }, 200);
        }
    }

    void fight_the_crab() {
        const auto crab = find_race(old_crab);
        ASSERT_TRUE(crab) << "the old crab waits on its floor";
        foe_fight_t fight(crab);
        while (fight.goes_on()) {
            ASSERT_TRUE(fight.strike(*game, [&] {
                if (fight.blows == 0) {
                    shot("crab_fight");
                }
            }));
        }
        EXPECT_FALSE(fight.stands()) << "the crab still stands after " << fight.blows << " blows";
        EXPECT_TRUE(fight.struck_back) << "the crab fought back";
    }

    /// What the slot's file says of itself: its title, and the label it goes on from.
    [[nodiscard]] static std::string slot_title(int slot) {
        return os::to_utf8(data::read_slot_entry(slot).header.title);
    }
    [[nodiscard]] static std::string slot_label(int slot) {
        const data::save_header_t header = data::read_slot_entry(slot).header;
        return header.script + ":" + header.label;
    }

    void shot(std::string_view name) const {
        save_shot(*game, "whole_game_" + std::string(words().language == english.language ? "en" : "ja") + "_" +
                             std::string(name));
    }

    /// The saves that the run has written, by file name.
    [[nodiscard]] static std::map<std::string, std::vector<std::uint8_t>> saves() {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(write_folder() / "save")) {
            const os::bytes_t bytes = read_file(entry.path());
            files[entry.path().filename().string()].assign(bytes.begin(), bytes.end());
        }
        return files;
    }

    /// From the title to the end of the staff roll.
    run_t play() {
        INTERNATIONAL::store_language(words().language);
        start();
        read_until([] { return top_scene() == "Title"; });
        shot("title");
        press({"Return"});

        // The story, through the wood, saved there from the system menu.
        choose({"Return"}, "first_choice");
        read_to(words().wood_page, "wood");
        press({"F6"}, 8);
        press({"Return"}, 8);
        save_in_slot(0, "story_save");
        press({"Escape"}, 8);
        EXPECT_THAT(slot_title(0), HasSubstr(words().beech_wood)) << "the story save";
        EXPECT_EQ(slot_label(0), "story:wood");

        // The workshop at the top of the cellar steps: saved from its own Save row, the fourth, which comes back to the
        // workshop; its last row goes on down.
        read_to(words().workshop_page, "workshop_told");
        in_camp([&] {
            shot("workshop");
            press({"Down", "Down", "Down", "Return"}, 10);
            save_in_slot(1, "camp_save");
            read_until([] { return top_scene() == "Camp"; }, 200);
            long_frames(10);
            press({"Up", "Return"}, 10);
        });
        EXPECT_THAT(slot_title(1), HasSubstr(words().beacon_chapter)) << "the camp save";
        EXPECT_EQ(slot_label(1), "story:hill");
        read_to(words().cellars_page, "cellars");

        // The cellars, floor by floor, to the old crab, with a game suspended on the first floor and taken up again.
        suspend_and_resume();
        for (std::int32_t floor = first_floor; floor <= boss_floor; ++floor) {
            if (floor == store_room) {
                save_and_load_the_floor();
            }
            play_floor(floor);
        }
        EXPECT_EQ(script_var("cellars_done"), 1) << "the old crab fell";

        // Back in the workshop, paid. Mira gets the snuffer that lies in the first cellar, which she left at once; a
        // bun is bought at the counter, the snuffer sharpened at the bench and put in the chest.
        read_to(words().back_in_workshop, "back_in_workshop");
        read_to(words().wages_page, "wages");
        const std::int32_t purse = script_number("DAT_GetSigned", {money});
        EXPECT_GE(purse, wages);
        game->lua("_DAT_MakeItem(" + std::to_string(snuffer) + ", 1, 0, 16); DAT_AddItem()");
        save_and_load_the_workshop();
        const std::int32_t carried = script_number("_DAT_GetItemCount", {every_item});

        errand(counter);
        in_camp([&] {
            shot("counter");
            press({"Return"}, 10);
            shot("counter_goods");
            press({"Return"}, 10);
            shot("counter_count");
            press({"Return"}, 10);
            shot("counter_bought");
            leave_camp();
        });
        const std::int32_t after_shop = script_number("DAT_GetSigned", {money});
        EXPECT_LT(after_shop, purse) << "a bun was bought";
        EXPECT_EQ(script_var("Result"), 1) << "the counter told of a purchase and no sale";

        // In the bench's list and the chest's, Pip's bell comes before the snuffer.
        errand(bench);
        in_camp([&] {
            press({"Return"}, 10);
            press({"Down", "Down"});
            press({"Return"}, 10);
            shot("bench");
            press({"Return"}, 20);
            shot("bench_done");
            leave_camp();
        });
        EXPECT_EQ(script_number("DAT_GetSigned", {money}), after_shop - first_refine_step) << "the snuffer was raised";

        errand(chest);
        in_camp([&] {
            press({"Return"}, 10);
            press({"Down", "Down"});
            press({"Return"}, 10);
            shot("chest");
            leave_camp();
        });
        EXPECT_EQ(script_number("DAT_GetStorageCount"), 1) << "one thing went into the chest";
        EXPECT_EQ(script_number("_DAT_GetItemCount", {every_item}), carried) << "a bun came, the snuffer went";

        // No creature of this run left its word, so the exchange refuses its salve and takes nothing.
        EXPECT_EQ(script_number("cellar_words"), 0) << "the seed's run hears no word in the cellars";
        errand(exchange);
        in_camp([&] {
            press({"Return"}, 10);
            shot("exchange_goods");
            press({"Return"}, 10);
            shot("exchange_refused");
            press({"Return"}, 10);
            leave_camp();
        });
        EXPECT_EQ(script_number("cellar_words"), 0);
        EXPECT_EQ(script_number("_DAT_GetItemCount", {every_item}), carried) << "no salve without a word";

        // Up the tower and home, to the staff roll.
        errand(tower);
        choose({"Return"}, "bun_choice");
        read_to(words().bun_page, "tower");
        read_to(words().ending_page, "festival");
        read_until([] { return top_scene() == "Staffroll"; });
        long_frames(150);
        run_t run{saves(), game->screen()};
        shot("staff_roll");
        read_until([] { return top_scene() == "Title"; });
        return run;
    }
};

// Where a run for another process leaves what it made, when it is asked for one.
constexpr const char* replay_folder_variable = "FOLGRIN_WHOLE_GAME_REPLAY";
constexpr std::string_view picture_file = "final_picture.raw";

[[nodiscard]] std::vector<std::uint8_t> picture_bytes(const gfx::image_t& picture) {
    const auto bytes = std::as_bytes(picture.pixels());
    std::vector<std::uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    return copy;
}

// The same run in a process of its own, as a player's next start is; the test below starts it.
TEST_P(WholeGame, DISABLED_PlaysOnceForAnotherProcess) {
    const char* const folder = std::getenv(replay_folder_variable);
    if (!folder) {
        GTEST_SKIP() << "only run by the whole-game test";
    }
    const run_t run = play();
    for (const auto& [name, bytes] : run.saves) {
        write_file(std::filesystem::path(folder) / name, os::byte_view_t(bytes.data(), bytes.size()));
    }
    const std::vector<std::uint8_t> picture = picture_bytes(run.final_picture);
    write_file(std::filesystem::path(folder) / picture_file, os::byte_view_t(picture.data(), picture.size()));
}

TEST_P(WholeGame, IsPlayedFromTheTitleToTheStaffRollAndAgainTheSame) {
    const run_t first = play();
    EXPECT_TRUE(first.saves.contains("save001.dat")) << "the story save";
    EXPECT_TRUE(first.saves.contains("save002.dat")) << "the camp save";
    EXPECT_TRUE(first.saves.contains("save003.dat")) << "the floor save";
    EXPECT_TRUE(first.saves.contains("save004.dat")) << "the floor save on the floor taken up again";
    EXPECT_TRUE(first.saves.contains("save005.dat")) << "the workshop save";

    const std::filesystem::path folder = home_folder() / "replay";
    std::filesystem::create_directories(folder);
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string filter =
        "Languages/WholeGame.DISABLED_PlaysOnceForAnotherProcess/" + name.substr(name.find('/') + 1);
    const std::string command = std::string(replay_folder_variable) + "='" + folder.string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" +
                                filter + "' --gtest_also_run_disabled_tests >'" + (folder / "output").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::string(os::as_text(read_file(folder / "output")));

    for (const auto& [file, bytes] : first.saves) {
        const os::bytes_t again = read_file(folder / file);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin(), again.end())) << file << " is another save";
    }
    const os::bytes_t picture = read_file(folder / picture_file);
    const std::vector<std::uint8_t> expected = picture_bytes(first.final_picture);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), picture.begin(), picture.end()))
        << "the same seed ended on another picture";

    // Back at the title, the workshop's save takes the game back to the hill before the cellars, and on to the
    // workshop again, with the crab unbeaten and no wages yet. The load screen opens on the player's newest numbered
    // save; the click on the first page of the slots keeps the test from hanging on which one that is.
    press({"Down", "Return"}, 15);
    click(first_slot_page);
    shot("load_screen");
    click(second_slot);
    read_until([] { return top_scene() == "Camp"; });
    shot("camp_save_loaded");
    EXPECT_NE(script_var("cellars_done"), 1);
    EXPECT_EQ(script_number("DAT_GetSigned", {money}), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGame, testing::Values(english, japanese),
                         [](const testing::TestParamInfo<words_t>& info) {
                             return info.param.language == english.language ? "English" : "Japanese";
                         });

} // namespace
} // namespace test
