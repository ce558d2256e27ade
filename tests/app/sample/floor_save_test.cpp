// A game saved by the player on the cellars' second floor and loaded again: the cellars know which floor they are on,
// so that the way down still leads to the old crab, and the word heard on the first floor is still Mira's. A floor
// taken up again from a save saves again whole, with what its map remembers, and what hides on it stays hidden while
// it comes back. FOLGRIN_SHOTS keeps a picture of the floor before and after.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "camp/menu/command_menu.h"
#include "camp/scene/system.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "platform/graphics/color.h"
#include "platform/support/graphics_fixture.h"
#include "process/commands.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"
#include "script/variables.h"
#include "store/save/save_image.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "store/save/thumbnail.h"
#include "store/state/chunk.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::int32_t store_room = 1002;
constexpr std::int32_t crab_floor = 1003;
// What the cellars' battle answers when a floor is left by its stairs.
constexpr int took_the_stairs = 4;
constexpr int slot = 3;
constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t tib = 41;
constexpr std::int32_t loose_slab = 0x01000002;
constexpr std::int32_t stairs_race = 0x01000001;
constexpr std::int32_t south = 4;

/// Whether the save in the slot holds a battle to go on with.
bool holds_battle(int saved) {
    const std::optional<data::save_image_t> image = data::read_save_file(data::slot_path(saved));
    if (!image) {
        return false;
    }
    script::variable_table_t variables;
    const std::optional<std::size_t> variables_size = ReadNamedValueBlock(variables, image->chunks);
    return variables_size && data::saved_battle_in(os::byte_view_t(image->chunks).subspan(*variables_size)).has_value();
}

/// What the save screen shows of a slot beside its picture.
struct shown_t {
    std::string title;
    std::string page_text;
    bool operator==(const shown_t&) const = default;
    friend void PrintTo(const shown_t& shown, std::ostream* out) {
        *out << '"' << shown.title << "\" beside \"" << shown.page_text << '"';
    }
};

shown_t shown(int saved) {
    const std::optional<data::thumbnail_t> thumbnail = data::read_thumbnail_file(data::thumbnail_path(saved));
    return {os::to_utf8(data::read_slot_entry(saved).header.title),
            thumbnail ? os::to_utf8(thumbnail->record.title) : "(no picture)"};
}

/// How far two pictures of one size lie apart: the mean difference of their channels, from 0 to 255.
double difference(const gfx::image_t& one, const gfx::image_t& other) {
    double sum = 0;
    for (std::size_t at = 0; at < one.pixels().size(); ++at) {
        const gfx::color_t a = one.pixels()[at];
        const gfx::color_t b = other.pixels()[at];
        sum += std::abs(gfx::red_of(a) - gfx::red_of(b)) + std::abs(gfx::green_of(a) - gfx::green_of(b)) +
               std::abs(gfx::blue_of(a) - gfx::blue_of(b));
    }
    return sum / (3.0 * static_cast<double>(one.pixels().size()));
}

/// Whether the stage shows a trap of the running floor that hides until it is set off and has not been.
bool hidden_trap_shows() {
    const auto battle = battle::current_battle();
    if (!battle) {
        return false;
    }
    auto& stage = dynamic_cast<Interface::stage_facade_t&>(battle->facade()).stage();
    for (const auto& entry : battle->floor_objects()) {
        const auto* trap = dynamic_cast<const battle::unit::ltrap_t*>(entry.object.get());
        if (trap == nullptr || !trap->ext || trap->record() == nullptr ||
            !trap->record()->has(info::unit_flag_t::hidden_until_triggered)) {
            continue;
        }
        const auto actor = stage.find_actor(trap->id());
        if (actor && actor->body() && actor->body()->implementation().opacity() > 0) {
            return true;
        }
    }
    return false;
}

/// A floor object of the running floor whose marker the stage remembers: its race and its cell.
using remembered_t = std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>>;

/// The floor objects of the running floor that the floor map remembers, and of them those whose marker it shows.
std::pair<remembered_t, remembered_t> remembered_objects() {
    const auto battle = battle::current_battle();
    std::pair<remembered_t, remembered_t> found;
    if (!battle) {
        return found;
    }
    auto& stage = dynamic_cast<Interface::stage_facade_t&>(battle->facade()).stage();
    for (const auto& entry : battle->floor_objects()) {
        if (!entry.object || entry.object->record() == nullptr ||
            !stage.remembered_markers().contains(entry.object->id())) {
            continue;
        }
        const math::point_t cell = entry.object->position();
        const std::tuple<std::int32_t, std::int32_t, std::int32_t> object{entry.object->record()->id, cell.x, cell.y};
        found.first.insert(object);
        if (const auto actor = stage.find_actor(entry.object->id()); actor && actor->marker().shown) {
            found.second.insert(object);
        }
    }
    return found;
}

class FloorSave : public cellars_fixture_t {
protected:
    FloorSave() : cellars_fixture_t("floor_save") {}

    /// Leaves the floor by its stairs, and turns the pages until the next floor waits for the player.
    void take_the_stairs_to(std::int32_t floor) {
        const std::weak_ptr<battle::system_t> left = battle::current_battle();
        game->lua("BTL_SetLatestResult(" + std::to_string(took_the_stairs) + ")");
        ASSERT_TRUE(turn_pages_until(
            *game, [&] { return left.expired() && turn_ready() && script_var("cellar_floor") == floor; }, 2400,
            long_frame))
            << "floor " << floor << " never came; the cellars think they are on " << script_var("cellar_floor");
    }

    /// Goes down the story into the cellars and on to the store room, saves there from the menu bar and loads that
    /// save at once.
    void save_and_load_the_store_room() {
        go_down();
        wait_for_turn(900);
        // A word heard on the first floor, as the cellars' script counts one.
        game->lua("set_cellar_words(cellar_words() + 1)");
        ASSERT_NO_FATAL_FAILURE(take_the_stairs_to(store_room));
        // As from the menu bar, without a question.
        run_command(command::save_slot + slot, command::mode_minus);
        game->frames(10);
        shot("saved");

        log.take();
        const std::weak_ptr<battle::system_t> saved_from = battle::current_battle();
        run_command(command::load_slot + slot, command::mode_minus);
        for (int frame = 0; frame < 900 && !(saved_from.expired() && turn_ready()); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(turn_ready()) << log.take();
        ASSERT_TRUE(saved_from.expired()) << "the save was loaded";
    }

    /// The frames until the save screen that a Save row opens stands.
    void wait_for_save_screen() {
        for (int frame = 0; frame < 200 && top_scene() != "SystemMenu"; ++frame) {
            game->frames();
        }
        ASSERT_EQ(top_scene(), "SystemMenu") << log.take();
        game->frames(8);
    }

    /// Escape until neither the system menu nor the floor's menu is open, and the turn is back.
    void close_screens() {
        for (int step = 0; step < 6 && (top_scene() == "SystemMenu" || camp::current_camp()); ++step) {
            press("Escape", 30);
        }
        wait_for_turn();
    }

    /// Loads the slot as a script does, and waits for the player's turn on the floor that comes back.
    void load_floor_save(int saved) {
        const std::weak_ptr<battle::system_t> from = battle::current_battle();
        game->lua("_LoadGameFile(" + std::to_string(saved) + ", -1)");
        for (int frame = 0; frame < 900 && !(from.expired() && turn_ready()); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(from.expired() && turn_ready()) << log.take();
    }
};

TEST_F(FloorSave, ASaveOnTheSecondFloorStillLeadsDownToTheOldCrab) {
    ASSERT_NO_FATAL_FAILURE(save_and_load_the_store_room());
    shot("loaded");
    EXPECT_THAT(log.take(), Not(HasSubstr("Script Loading Error")));
    EXPECT_EQ(script_var("cellar_floor"), store_room) << "the cellars know the floor they came back to";
    EXPECT_EQ(script_number("cellar_words"), 1) << "the word heard on the floor above";

    ASSERT_NO_FATAL_FAILURE(take_the_stairs_to(crab_floor));
    EXPECT_TRUE(find_race(old_crab)) << "the old crab waits on the last floor";
}

// Saved from a script on the first floor and taken up again, the floor is saved again from the script: the second
// save holds the floor too, and loads into it rather than into the story's page before the cellars, and the save screen
// shows it with the first one's title and page. A loose slab laid on the floor before the first save stays out of
// sight in every frame of both loads.
TEST_F(FloorSave, AFloorTakenUpAgainIsSavedAgainWhole) {
    // The slab goes down wherever the floor finds room, with the floor's own traps.
    write_script("start", "local lay_traps = _BTL_AddInitialTrap\n"
                          "function _BTL_AddInitialTrap(...)\n"
                          "    local laid = lay_traps(...)\n"
                          "    _BTL_AddAnyUnit(" +
                              std::to_string(loose_slab) +
                              ", -2147483648, -2147483648, -1, 0, 0, 0, 0)\n"
                              "    return laid\n"
                              "end\n" +
                              cellars_start_script());
    start();
    ASSERT_TRUE(go_down_to_first_floor(*game)) << log.take();
    wait_for_turn(900);
    ASSERT_TRUE(std::ranges::any_of(scene().floor_objects(), [](const auto& entry) {
        return entry.object->record() != nullptr && entry.object->record()->id == loose_slab;
    })) << "the slab lies on the floor";
    game->lua("_SaveGameFile(" + std::to_string(slot) + ", -1)");
    game->frames(10);
    ASSERT_TRUE(holds_battle(slot)) << "the first save holds the floor";
    const shown_t first_shown = shown(slot);
    ASSERT_THAT(first_shown.page_text, Not(IsEmpty())) << "the story's last page is beside the picture";

    const auto load = [&](int saved) {
        const std::weak_ptr<battle::system_t> from = battle::current_battle();
        game->lua("_LoadGameFile(" + std::to_string(saved) + ", -1)");
        bool seen = false;
        for (int frame = 0; frame < 900 && !(from.expired() && turn_ready()); ++frame) {
            game->frames();
            seen = seen || hidden_trap_shows();
        }
        ASSERT_TRUE(from.expired() && turn_ready()) << log.take();
        for (int frame = 0; frame < 60; ++frame) {
            game->frames();
            seen = seen || hidden_trap_shows();
        }
        EXPECT_FALSE(seen) << "a trap not yet found showed while the floor came back";
    };
    ASSERT_NO_FATAL_FAILURE(load(slot));
    EXPECT_EQ(script_var("cellar_floor"), first_floor);
    const floor_picture_t taken_up = floor_picture();

    constexpr int second_slot = slot + 1;
    game->lua("_SaveGameFile(" + std::to_string(second_slot) + ", -1)");
    game->frames(10);
    EXPECT_TRUE(holds_battle(second_slot)) << "the second save holds the floor";
    EXPECT_EQ(shown(second_slot), first_shown) << "the save screen shows the same title and page beside it";
    EXPECT_EQ(data::read_slot_entry(second_slot).header.label, "cellars");
    ASSERT_NO_FATAL_FAILURE(load(second_slot));
    shot("saved_again");
    EXPECT_EQ(script_var("cellar_floor"), first_floor);
    EXPECT_EQ(floor_picture(), taken_up) << "the floor came back as it was taken up";
}

// Mira takes a turn on the first floor, and the game is saved from the system menu (F6) and then from the floor's own
// Save row, each into the first empty slot. The floor's Save row keeps the floor as it stands; the system menu keeps it
// as Mira came onto it.
TEST_F(FloorSave, TheFloorsOwnSaveKeepsTheFloorAsItStands) {
    // The system menu's save takes the picture of the frame before it.
    draw_frames();
    go_straight_down();
    wait_for_turn(900);
    const floor_picture_t arrived = floor_picture();
    command("Space");
    const floor_picture_t played = floor_picture();
    ASSERT_NE(played.turn, arrived.turn) << "a turn went by";

    constexpr int system_slot = 0;
    press("F6", 8);
    press("Return", 8);
    ASSERT_NO_FATAL_FAILURE(wait_for_save_screen());
    press("Return", 10);
    ASSERT_TRUE(holds_battle(system_slot)) << "the system menu saved into the first slot\n" << log.take();
    close_screens();

    constexpr int own_slot = 1;
    press("Escape", 60);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::save));
    ASSERT_NO_FATAL_FAILURE(wait_for_save_screen());
    // The screen opens on the newest save, the system menu's: the row below it is empty.
    press("Down", 10);
    press("Return", 10);
    ASSERT_TRUE(holds_battle(own_slot)) << "the floor's Save row saved into the slot below\n" << log.take();
    shot("own_save");
    close_screens();

    ASSERT_NO_FATAL_FAILURE(load_floor_save(own_slot));
    EXPECT_EQ(floor_picture(), played) << "the floor's own save keeps the floor as it stands";
    ASSERT_NO_FATAL_FAILURE(load_floor_save(system_slot));
    EXPECT_EQ(floor_picture().turn, arrived.turn) << "the system menu's save keeps the floor as Mira came onto it";
}

// Mira looks into the stairs room of the first floor and goes back out of its sight; the game is saved from the floor's
// own Save row and loaded. She walks on, and the game is saved from the system menu (F6) into the next slot, which
// keeps the floor as it was taken up, and loaded: the floor map still remembers what it had seen in the stairs room,
// and shows it at once.
TEST_F(FloorSave, ASystemMenuSaveOfAFloorTakenUpAgainKeepsWhatTheMapRemembers) {
    go_straight_down();
    wait_for_turn(900);
    const math::point_t start = mira()->position();
    const stratum::stratum_t& floor = *scene().floor();
    const auto stairs = std::ranges::find_if(scene().floor_objects(), [](const auto& entry) {
        return entry.object->record() != nullptr && entry.object->record()->id == stairs_race;
    });
    ASSERT_NE(stairs, scene().floor_objects().end()) << "the floor has its stairs";
    const std::int32_t stairs_room = floor.floor_cell_index(stairs->object->position());
    ASSERT_NE(stairs_room, floor.floor_cell_index(start)) << "Mira comes onto the floor out of the stairs room";
    ASSERT_TRUE(remembered_objects().first.empty()) << "nothing of the stairs room is seen yet";

    // A step inside the stairs room lets Mira look round it.
    const math::rect_t room = floor.room_bounds(stairs_room);
    std::optional<math::point_t> way_in;
    for (std::int32_t y = room.top; y + 1 < room.bottom && !way_in; ++y) {
        for (std::int32_t x = room.left; x < room.right && !way_in; ++x) {
            if (bare_cell({x, y}) && bare_cell({x, y + 1})) {
                way_in = math::point_t{x, y};
            }
        }
    }
    ASSERT_TRUE(way_in) << "the stairs room has room for a step";
    carry_mira_to(*game, *way_in, south);
    step_south();
    wait_for_turn();
    const remembered_t seen = remembered_objects().first;
    ASSERT_TRUE(std::ranges::any_of(seen, [](const auto& object) { return std::get<0>(object) == stairs_race; }))
        << "the map remembers the stairs";
    ASSERT_TRUE(std::ranges::any_of(seen, [](const auto& object) { return std::get<0>(object) == bread; }))
        << "and the bun";
    shot("seen");
    carry_mira_to(*game, start, south);

    constexpr int own_slot = 0;
    press("Escape", 60);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::save));
    ASSERT_NO_FATAL_FAILURE(wait_for_save_screen());
    press("Return", 10);
    ASSERT_TRUE(holds_battle(own_slot)) << "the floor's Save row saved into the first slot\n" << log.take();
    close_screens();
    ASSERT_NO_FATAL_FAILURE(load_floor_save(own_slot));
    EXPECT_EQ(remembered_objects(), std::pair(seen, seen)) << "the map shows what it remembered";

    step_south();
    wait_for_turn();
    constexpr int system_slot = 1;
    press("F6", 8);
    press("Return", 8);
    ASSERT_NO_FATAL_FAILURE(wait_for_save_screen());
    // The screen opens on the newest save, the floor's: the row below it is empty.
    press("Down", 10);
    press("Return", 10);
    ASSERT_TRUE(holds_battle(system_slot)) << "the system menu saved into the slot below\n" << log.take();
    close_screens();
    ASSERT_NO_FATAL_FAILURE(load_floor_save(system_slot));
    EXPECT_EQ(mira()->position(), start) << "the system menu's save keeps the floor as it was taken up";
    EXPECT_EQ(remembered_objects(), std::pair(seen, seen)) << "the map shows what it remembered";
    shot("remembered");
}

// Saved from the floor's own Save row, the save's picture is the floor that the player left for the menu, not the
// menu's panel over it. FOLGRIN_SHOTS keeps the floor, the menu and the picture.
TEST_F(FloorSave, TheFloorsOwnSaveShowsTheFloorInItsPicture) {
    draw_frames();
    go_straight_down();
    game->frames(30);
    const gfx::image_t floor = game->screen();
    shot("picture_floor");
    press("Escape", 60);
    const gfx::image_t menu = game->screen();
    shot("picture_menu");
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::save));
    for (int frame = 0; frame < 200 && top_scene() != "SystemMenu"; ++frame) {
        game->frames();
    }
    ASSERT_EQ(top_scene(), "SystemMenu") << log.take();
    game->frames(8);
    press("Return", 10);
    const std::optional<data::thumbnail_t> thumbnail = data::read_thumbnail_file(data::thumbnail_path(0));
    ASSERT_TRUE(thumbnail) << "the save has its picture\n" << log.take();
    save_shot(thumbnail->picture, "floor_save_picture_saved");
    // Where the floor's menu and the status beside it lie; the picture is a fifth of the screen. It is taken without
    // smoothing: coarser, the pictures are alike where they show the same.
    constexpr int shrink = 5;
    const auto apart = [&](const gfx::image_t& screen) {
        double sum = 0;
        for (const math::rect_t panel : {math::rect_t{60, 120, 220, 385}, math::rect_t{960, 115, 1230, 530}}) {
            const math::rect_t small{panel.left / shrink, panel.top / shrink, panel.right / shrink,
                                     panel.bottom / shrink};
            const math::extent_t coarse{small.width() / 2, small.height() / 2};
            sum += difference(thumbnail->picture.cropped(small).scaled(coarse), screen.cropped(panel).scaled(coarse));
        }
        return sum / 2;
    };
    const double from_floor = apart(floor);
    const double from_menu = apart(menu);
    EXPECT_LT(from_floor, from_menu) << "the picture is nearer the menu than the floor";
    EXPECT_LT(from_floor, 6.0) << "the picture is the floor";
}

// The cellars start over from the first floor after a lost floor: the wisp and Tib stay with Mira, here in a game
// loaded from a floor save.
TEST_F(FloorSave, ThePartyStaysWhenTheCellarsStartOver) {
    ASSERT_NO_FATAL_FAILURE(save_and_load_the_store_room());
    constexpr int lost = 1;
    const std::weak_ptr<battle::system_t> left = battle::current_battle();
    game->lua("BTL_SetLatestResult(" + std::to_string(lost) + ")");
    ASSERT_TRUE(turn_pages_until(
        *game, [&] { return left.expired() && turn_ready() && script_var("cellar_floor") == first_floor; }, 2400,
        long_frame));
    shot("started_over");
    EXPECT_TRUE(data::avalet_table().contains(wisp)) << "the wisp";
    EXPECT_TRUE(data::avalet_table().contains(tib)) << "Tib";
}

} // namespace
} // namespace test
