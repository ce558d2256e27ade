/*
 * Brings a test onto a running cellar floor, then arranges, plays and reads that floor. A way in
 * writes or removes the start script, starts the game and steps frames until
 * battle::current_battle() is set; many helpers dereference that battle unchecked, so they need a
 * running floor. Units and their bodies on the stage are kept apart, so a helper that moves or
 * removes a unit directly also pushes the matching change to the stage. Playing a turn means
 * pressing a key and stepping frames until turn_ready() holds again. The lay_ functions work on
 * files instead: they change the JSON source text and write the built table into the game folder.
 */
#include "app/sample/cellars_fixture.h"

#include "app/sample/item_list_cursor.h"

#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "app/support/sample_game.h"
#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/kinds/kind_floor.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_rules.h"
#include "battle/unit/stir.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "content/sources/config_cells.h"
#include "content/sources/json.h"
#include "content/sources/records.h"
#include "core/driver/container.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "effect/effect.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/logs.h"
#include "interface/implement.h"
#include "interface/interface.h"
#include "interface/stage_facade.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "store/items/item.h"
#include "store/save/slots.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace test {

using namespace velmora;

namespace {

/// Mira on the running floor; null, with a failure naming what could not be done, once she is gone.
std::shared_ptr<battle::unit::player_unit_t> standing_mira(std::string_view doing) {
    const auto system = battle::current_battle();
    auto player = system ? system->player() : nullptr;
    if (!player) {
        // The failure is recorded but does not leave the function, so callers still have to test
        // for null and return.
        ADD_FAILURE() << "Mira is gone: cannot " << doing;
    }
    return player;
}

} // namespace

floor_picture_t floor_picture() {
    battle::system_t& battle = *battle::current_battle();
    floor_picture_t seen;
    for (const auto& [id, object] : battle.units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        // An object that is no unit_t fails the test, yet the picture is still made from the rest.
        if (unit == nullptr) {
            ADD_FAILURE() << "unit " << id << " is no unit";
            continue;
        }
        seen.units.emplace_back(unit->record()->id, unit->rect.left, unit->rect.top, unit->hp());
    }
    for (const auto& entry : battle.floor_objects()) {
        seen.lying.emplace_back(entry.object->record()->id, entry.object->position().x, entry.object->position().y);
    }
    // Sorted so that two pictures compare equal whatever order the battle holds its units and
    // objects in.
    std::ranges::sort(seen.units);
    std::ranges::sort(seen.lying);
    seen.turn = battle.turn().turn_number;
    seen.seeds = battle.seeds;
    return seen;
}

// Answers false without a battle or a floor run, so it can be polled while a floor is still coming
// up or already gone. The player's turn alone is not enough: the turn must also have caught up.
bool turn_ready() {
    const auto system = battle::current_battle();
    const auto run = system ? system->run() : nullptr;
    return run && run->player_turn && system->turn().caught_up();
}

// Returns the first match in the order the battle holds its units, so with several of one race the
// pick is not the test's to choose. Null means that none was found, or that the match is not a
// unit_t.
std::shared_ptr<battle::unit::unit_t> find_race(std::int32_t race) {
    for (const auto& [id, object] : battle::current_battle()->units()) {
        if (object->record() != nullptr && object->record()->id == race) {
            return std::dynamic_pointer_cast<battle::unit::unit_t>(object);
        }
    }
    return nullptr;
}

bool bare_cell(math::point_t cell) {
    const battle::system_t& system = *battle::current_battle();
    const stratum::stratum_t& floor = *system.floor();
    // The bounds come first so that a cell off the floor is rejected before floor.cell() is asked
    // for it.
    if (cell.x < 0 || cell.y < 0 || cell.x >= floor.width() || cell.y >= floor.height() || !floor.cell(cell).ground ||
        floor.cell(cell).is_wall()) {
        return false;
    }
    // Mira gets no exemption here, unlike in clear_cell and passage_run.
    for (const auto& [id, object] : system.units()) {
        if (object->area().contains(cell)) {
            return false;
        }
    }
    return std::ranges::none_of(system.floor_objects(),
                                [cell](const auto& entry) { return entry.object->area().contains(cell); });
}

std::optional<math::point_t> free_cell_beside(math::point_t cell) {
    constexpr std::array<math::point_t, 8> around{
        {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};
    // The four straight neighbours come before the diagonals, starting in the north: for (5, 5)
    // the order begins (5, 4), (6, 5), (5, 6), (4, 5). A corner is given only when no side is
    // bare.
    for (const math::point_t offset : around) {
        if (bare_cell(cell + offset)) {
            return cell + offset;
        }
    }
    return std::nullopt;
}

// Directions run clockwise from 0 in the north, and y grows southward, so the offset (0, 1) gives
// 4. Only the eight neighbours match: an offset of (2, 0), Mira's own cell or a missing Mira gives
// -1, which must not be used as a direction.
std::int32_t facing_toward(math::point_t cell) {
    constexpr std::array<math::point_t, 8> by_dir{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    const auto player = standing_mira("face a cell");
    if (!player) {
        return -1;
    }
    const math::point_t offset = cell - player->position();
    for (std::int32_t dir = 0; dir < 8; ++dir) {
        if (by_dir[static_cast<std::size_t>(dir)] == offset) {
            return dir;
        }
    }
    return -1;
}

// Moves her without spending a command. Whether the cell is free is not tested, so the caller
// picks a suitable one first.
void carry_mira_to(drive_t& game, math::point_t cell, std::int32_t dir) {
    const auto player = standing_mira("carry her to a cell");
    if (!player) {
        return;
    }
    battle::system_t& system = *battle::current_battle();
    // The far edges lie one past the last cell: with size 1, the cell (5, 5) becomes the rect 5,
    // 5, 6, 6.
    player->rect = {cell.x, cell.y, cell.x + player->size, cell.y + player->size};
    player->dir = dir;
    Interface::interface_t& facade = system.facade();
    // Writing the rect moves only the unit; this order brings her body to the same cell, and the
    // frames after it let the move play.
    facade.driver()->push(facade.move2(player->id(), cell, dir, 0.1, false, 0));
    game.frames(20);
}

// The later initialisers read through this->foe because the plain name is the parameter, which has
// been moved from. That makes the member foe one that must be declared ahead of id and full_hp.
// The battle is held weakly, so a fight does not keep a finished floor alive.
foe_fight_t::foe_fight_t(std::shared_ptr<battle::unit::unit_t> foe)
    : foe(std::move(foe)), id(this->foe->id()), battle(battle::current_battle()), full_hp(this->foe->hp()) {}

// Looks for the id among the units of the battle the fight began in, not at the foe's hp, so a foe
// counts as standing until the floor has taken it off.
bool foe_fight_t::stands() const {
    const auto system = battle.lock();
    return system && system->units().contains(id);
}

// The limit ends a loop against a foe that will not fall; a caller then checks stands() to tell
// the two endings apart.
bool foe_fight_t::goes_on(int limit) const {
    const auto system = battle.lock();
    return blows < limit && stands() && system->player();
}

// Returns false only when no blow could be struck, because Mira is gone or has no room beside the
// foe. A blow that misses or does not fell the foe still returns true and counts.
bool foe_fight_t::strike(drive_t& game, const std::function<void()>& playing) {
    if (!standing_mira("strike the foe")) {
        return false;
    }
    // Beside the foe, which may have moved, facing it.
    const math::point_t at = foe->position();
    std::int32_t dir = facing_toward(at);
    if (dir < 0) {
        const std::optional<math::point_t> beside = free_cell_beside(at);
        if (!beside) {
            ADD_FAILURE() << "no room beside the foe";
            return false;
        }
        // The facing 0 is provisional. The real one depends on the cell she now stands on, so it
        // is worked out again after the move.
        carry_mira_to(game, *beside, 0);
        dir = facing_toward(at);
    }
    const auto player = battle.lock()->player();
    player->dir = dir;
    // Blows counts finished strikes, so this takes effect from the third one on, and only once the
    // foe has hurt Mira. Until then it keeps its hp and has further turns to answer in.
    if (struck_back && blows >= 2) {
        foe->set_hp(1.0, false);
    }
    // Refilled before the hp is noted below, so that a loss seen after the blow belongs to this
    // turn.
    player->set_hp(player->max_hp(), true);
    battle::unit::player_set_mp(battle::unit::player_max_mp());
    const double before = player->hp();
    game.key("Return");
    // Stepped before the loop below, since turn_ready() could still hold from before the key; it
    // also puts the callback in the middle of the strike.
    game.frames(40);
    if (playing) {
        playing();
    }
    for (int frame = 0; frame < 150 && stands() && !turn_ready(); ++frame) {
        long_frames(game, 1);
    }
    ++blows;
    const auto system = battle.lock();
    // Once set, this stays set. If Mira or the battle is gone by now there is no hp to compare,
    // and the earlier answer is kept.
    struck_back = struck_back || (system && system->player() && system->player()->hp() < before);
    return true;
}

// Installs the game without starting it; the ways in settle the start script first and then call
// start().
cellars_fixture_t::cellars_fixture_t(std::string shots, ground_t ground) : shots_(std::move(shots)) {
    if (ground == ground_t::proving) {
        install_proving_game();
    } else {
        install_sample_game();
    }
}

// Calls the cellars script directly, so no story pages are turned here, unlike in go_down. The
// text in `then` is Lua that runs once that call returns. A failed assertion ends only this
// function, so a test that goes on to use the floor should wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void cellars_fixture_t::go_straight_down(std::string_view then) {
    write_script("start", "local labels = script('start')\nfunction labels.top()\n call('cellars')\n " +
                              std::string(then) + "\nend\n");
    start();
    constexpr int longest_way_in = 600;
    // Bounded, so that a script that never reaches a battle ends in the assertion below with the
    // log instead of hanging.
    for (int frame = 0; frame < longest_way_in && !battle::current_battle(); ++frame) {
        game->frames();
    }
    ASSERT_TRUE(battle::current_battle()) << log.take();
    wait_for_turn(900);
    ASSERT_TRUE(turn_ready()) << log.take();
}

void cellars_fixture_t::enter_floor(std::int32_t floor, std::string_view party, std::string_view head) {
    // `head` lands outside the function, where it can define what top() uses, while `party` runs
    // inside it, after the active player is set and before the floor is initialised. The closing
    // yield loop keeps top() from returning while the floor runs.
    write_script("start", "local labels = script('start')\nlocal any = -2147483648\n" + std::string(head) +
                              "\nfunction labels.top()\n    BTL_EnterPlayer(10)\n    _BTL_SetActivePlayer(10)\n" +
                              std::string(party) + "\n    _BTL_InitFloor(" + std::to_string(floor) +
                              ", 0, 0, false)\n"
                              "    assert(_BTL_Initialize(false))\n"
                              "    assert(_BTL_LoadStratum(false))\n"
                              "    _BTL_SetPlayer(any, any, -1)\n"
                              "    BTL_Initialized()\n"
                              "    BTL_SetVisible(true)\n"
                              "    _BTL_Run()\n"
                              "    while true do yield() end\n"
                              "end\n");
    start();
    constexpr int longest_way_in = 600;
    for (int frame = 0; frame < longest_way_in && !battle::current_battle(); ++frame) {
        game->frames();
    }
    ASSERT_TRUE(battle::current_battle()) << log.take();
    // Readiness is not asserted here, so a test that needs Mira's turn checks turn_ready() itself.
    wait_for_turn(900);
}

void cellars_fixture_t::press(std::string_view key, int frames) {
    game->key(key);
    game->frames(frames);
}

void cellars_fixture_t::choose(std::int32_t command) {
    // The assertion leaves before Return is pressed, which would otherwise choose whatever entry
    // the cursor happens to be on.
    ASSERT_TRUE(point_at_command(command)) << command << "\n" << log.take();
    game->frames(5);
    press("Return", 30);
}

std::string cellars_start_script(std::string_view then) {
    return "local labels = script('start')\nfunction labels.top()\n exec('story', 'cellars')\n " + std::string(then) +
           "\nend\n";
}

// Ends as soon as a battle exists, which can be before Mira may act; callers wait further if they
// need her turn.
bool go_down_to_first_floor(drive_t& game) {
    // The last page leads down to the floor.
    constexpr int longest_way_down = 1500;
    return turn_pages_until(
        game, [] { return battle::current_battle() != nullptr; }, longest_way_down, long_frame);
}

void cellars_fixture_t::go_down_to_title(std::string_view then) {
    write_script("start", cellars_start_script(then));
    start();
    ASSERT_TRUE(go_down_to_first_floor(*game)) << log.take();
}

void cellars_fixture_t::go_down(std::string_view then) {
    go_down_to_title(then);
    // A fatal failure in go_down_to_title ends only that function, so control still comes here
    // without a floor; the check keeps the long frames from being played for nothing.
    if (battle::current_battle()) {
        long_frames(*game, 60);
    }
}

// Needs a running battle. The reference does not own it, so take it afresh instead of keeping it
// across frames in which the floor may end; mira() answers null in that case.
battle::system_t& cellars_fixture_t::scene() {
    return *battle::current_battle();
}

std::shared_ptr<battle::unit::player_unit_t> cellars_fixture_t::mira() {
    const auto system = battle::current_battle();
    return system ? system->player() : nullptr;
}

Interface::stage_facade_t& cellars_fixture_t::stage() {
    // A cast to a reference throws std::bad_cast when the battle runs on another kind of facade.
    return dynamic_cast<Interface::stage_facade_t&>(scene().facade());
}

std::shared_ptr<Interface::actor_t> cellars_fixture_t::actor_of(const battle::unit::unit_t& unit) {
    return stage().stage().find_actor(unit.id());
}

// Compares x and z alone, so a body's height above the floor does not matter. The actor must have
// a position, as it is read without a test.
bool cellars_fixture_t::stands_on(const Interface::actor_t& actor, math::point_t cell) {
    const math::vec3_t at = *actor.position();
    const math::vec3_t middle = grid_cell_world(cell);
    return std::abs(at.x - middle.x) < 0.01f && std::abs(at.z - middle.z) < 0.01f;
}

std::string cellars_fixture_t::log_text() {
    std::string text;
    for (const auto& record : stage().cockpit().sorted_history()) {
        text += os::to_utf8(record.text.view()) + '\n';
    }
    return text;
}

std::shared_ptr<battle::unit::unit_t> cellars_fixture_t::add_unit_at(std::int32_t race, math::point_t cell,
                                                                     std::int32_t flags) {
    // Script cells count two less than the floor's, so the floor cell (12, 9) is sent as (10, 7).
    // The comparison with 0 is needed because Lua treats 0 as true, and a bare assert would let it
    // pass.
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(race) + ", " + std::to_string(cell.x - 2) + ", " +
              std::to_string(cell.y - 2) + ", 0, 0, " + std::to_string(flags) + ", 0, 0) ~= 0)");
    game->frames(30);
    for (const auto& [id, object] : scene().units()) {
        auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(object);
        // The script's result stays in Lua, so the unit is recognised by its top left cell. Clear
        // the cell first, or a unit already there may be the one returned; a unit that has left
        // the cell during the frames above gives null.
        if (unit && unit->rect.left == cell.x && unit->rect.top == cell.y) {
            return unit;
        }
    }
    return nullptr;
}

// Call it directly before the stir it is meant for: another stir in between raises the count and
// shifts the result by one.
void cellars_fixture_t::stir_next_by(std::uint32_t steps) {
    using battle::unit::stir_period;
    using battle::unit::stir_tick_ms;
    // A stir takes (stirs made before it + clock ticks) mod the period steps. The first tick after the current one
    // that makes `steps`, at its middle, so that the clock's rounding keeps the reading inside it.
    const std::uint64_t stirs = battle::unit::stirs_made();
    std::uint64_t tick = os::clock_milliseconds() / stir_tick_ms + 1;
    // Adding the period before subtracting keeps the unsigned value from wrapping. With a period
    // of 10, 7 stirs made, a first tick of 21 and 3 steps wanted, (7 + 21) % 10 is 8, so (3 + 10 -
    // 8) % 10 adds 5, and (7 + 26) % 10 is 3.
    tick += (steps % stir_period + stir_period - (stirs + tick) % stir_period) % stir_period;
    const double reading = (static_cast<double>(tick * stir_tick_ms) + stir_tick_ms / 2.0) / 1000.0;
    // The clock takes a distance, not a target. It is positive because the search began one tick
    // after the current one.
    game->clock().advance(reading - os::clock_seconds());
}

// Resolves a skill outside the turn, with no key pressed. With `play` false the orders are dropped
// unplayed and only the action is handed back. The check is an EXPECT because an ASSERT cannot
// leave a function that returns a value, so callers must be ready for null.
std::shared_ptr<battle::act::action_t> cellars_fixture_t::resolve_use(battle::unit::unit_t& user, std::int32_t skill,
                                                                      bool play,
                                                                      battle::logic::resolve_options_t* options) {
    battle::act::order_list_t orders;
    std::weak_ptr<battle::act::action_t> made;
    battle::logic::level_result_ctx_t request(info::skill_table.find(skill), 0, nullptr, 0);
    battle::logic::resolve_options_t plain;
    EXPECT_EQ(battle::logic::resolve_skill(orders, made, user, request, options != nullptr ? *options : plain),
              battle::logic::resolve_result::used)
        << std::hex << skill;
    // Locked while the orders are still in scope and before they run, so that the returned pointer
    // holds the action by itself.
    auto action = made.lock();
    if (play) {
        battle::act::run_orders(scene().facade(), orders);
    }
    return action;
}

// `ahead` counts cells to the south whatever way Mira faces, so a test that wants to strike the
// rat turns her to 4 first.
std::shared_ptr<battle::unit::unit_t> cellars_fixture_t::rat_ahead(int ahead) {
    const auto player = standing_mira("place a rat ahead of her");
    if (!player) {
        return nullptr;
    }
    return add_unit_at(rat, {player->rect.left, player->rect.top + ahead});
}

void cellars_fixture_t::fell_the_rat_ahead() {
    const auto wisp = find_race(40);
    ASSERT_TRUE(wisp);
    // With this unit off the floor it can neither help in the fight nor stand in its way.
    clear_cell(wisp->position());
    foe_fight_t fight(rat_ahead(1));
    ASSERT_TRUE(fight.foe);
    while (fight.goes_on()) {
        ASSERT_TRUE(fight.strike(*game));
    }
    ASSERT_FALSE(fight.stands()) << "the rat fell";
    game->frames(60);
    shot("after_the_fall");
}

// Gives a rat with 1 hp that carries exactly one item: the assignment replaces whatever it held
// before. Anything else on the cell is removed first.
std::shared_ptr<battle::unit::enemy_unit_t> cellars_fixture_t::loaded_rat_below() {
    if (!standing_mira("place a rat below her")) {
        return nullptr;
    }
    const math::point_t below = south_of_mira();
    clear_cell(below);
    auto found = std::dynamic_pointer_cast<battle::unit::enemy_unit_t>(add_unit_at(rat, below));
    if (found) {
        found->record_for_update().carried = {
            data::make_item_view(*info::find_unitinf(bread), data::identification_t::identified)};
        found->set_hp(1, false);
    }
    return found;
}

void cellars_fixture_t::clear_cell(math::point_t cell) {
    // Collected before anything is removed, since removing inside the loops would change the
    // containers being walked.
    std::vector<gameid::UNIT_ID> in_the_way;
    for (const auto& [id, object] : scene().units()) {
        // Mira is spared, so clearing a cell she stands on takes away only what else is there.
        if (object.get() != mira().get() && object->area().contains(cell)) {
            in_the_way.push_back(id);
        }
    }
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object && entry.object->area().contains(cell)) {
            in_the_way.push_back(entry.object->id());
        }
    }
    // As the floor takes them off it: out of the floor's units and objects, and their bodies off the stage.
    for (const gameid::UNIT_ID id : in_the_way) {
        scene().remove_unit(id);
        scene().remove_floor_object(id);
        static_cast<void>(scene().facade().driver()->push(scene().facade().erase_actor(id)));
    }
}

// The pointers belong to the floor's objects and hold good only while those stay on the floor, so
// do not keep them past a pick-up or clear_cell. Objects of other kinds on the cell are left out.
std::vector<battle::unit::litem_t*> cellars_fixture_t::items_at(math::point_t cell) {
    std::vector<battle::unit::litem_t*> items;
    for (const auto& entry : scene().floor_objects()) {
        auto* item = dynamic_cast<battle::unit::litem_t*>(entry.object.get());
        if (item && item->position() == cell) {
            items.push_back(item);
        }
    }
    return items;
}

math::point_t cellars_fixture_t::south_of_mira() {
    const auto player = standing_mira("find the cell south of her");
    // Off the floor, where nothing can stand.
    return player ? math::point_t{player->rect.left, player->rect.top + 1} : math::point_t{-1, -1};
}

// Does not report a step that was blocked; after 60 frames it simply lets go, so callers compare
// positions themselves.
void cellars_fixture_t::step_south() {
    const auto player = standing_mira("step south");
    if (!player) {
        return;
    }
    const math::point_t from = player->position();
    game->hold("Down");
    // A step that fells her ends the wait as one that moves her.
    for (int frame = 0; frame < 60 && mira() && mira()->position() == from; ++frame) {
        game->frames();
    }
    // Let go as soon as her cell changes, since a key held longer could walk her on to the next
    // one.
    game->release("Down");
    long_frames(*game, 30);
}

void cellars_fixture_t::command(std::string_view key) {
    game->key(std::string(key));
    wait_for_turn();
}

std::filesystem::path cellars_fixture_t::interrupt_file() {
    return write_folder() / "save" / ("save" + std::to_string(data::slot_file_number(data::interrupt_slot)) + ".dat");
}

void cellars_fixture_t::load_saved_floor() {
    // Without a start script the game comes up at its title, which the wait below looks for.
    std::filesystem::remove(game_folder() / "script" / "start.scb");
    start();
    for (int frame = 0; frame < 600 && top_scene() != "Title"; ++frame) {
        game->frames();
    }
    ASSERT_EQ(top_scene(), "Title");
    // Drops what was logged on the way to the title, so that a failure below shows the lines of
    // the load.
    log.take();
    run_command(command::load_slot + data::interrupt_slot);
    for (int frame = 0; frame < 300 && !battle::current_battle(); ++frame) {
        long_frames(*game, 1);
    }
    ASSERT_TRUE(battle::current_battle()) << log.take();
}

void cellars_fixture_t::come_back_to_saved_floor() {
    // Passes a fatal failure on; without it the wait would go on with no floor loaded.
    ASSERT_NO_FATAL_FAILURE(load_saved_floor());
    wait_for_turn(900);
}

// Finds a north-south run of free ground outside the rooms, where floor_cell_index is -1, and
// returns its top cell. Rows are searched from the top, so the northernmost run wins. Mira's own
// cell counts as open.
std::optional<math::point_t> cellars_fixture_t::passage_run(std::int32_t length) {
    const battle::system_t& system = scene();
    const stratum::stratum_t& floor = *system.floor();
    const auto open = [&](math::point_t cell) {
        bool taken = !floor.cell(cell).ground || floor.cell(cell).is_wall() || floor.floor_cell_index(cell) != -1;
        for (const auto& [id, object] : system.units()) {
            taken = taken || (object.get() != system.player().get() && object->area().contains(cell));
        }
        for (const auto& entry : system.floor_objects()) {
            taken = taken || entry.object->area().contains(cell);
        }
        return !taken;
    };
    // Leaves a row free above and below the run: with height 20 and length 3, y goes from 1 to 16,
    // and the lowest run covers rows 16 to 18.
    for (std::int32_t y = 1; y + length < floor.height(); ++y) {
        for (std::int32_t x = 0; x < floor.width(); ++x) {
            bool run = true;
            for (std::int32_t i = 0; i < length && run; ++i) {
                run = open({x, y + i});
            }
            if (run) {
                return math::point_t{x, y};
            }
        }
    }
    return std::nullopt;
}

void cellars_fixture_t::clear_enemies() {
    std::vector<gameid::UNIT_ID> ids;
    for (const auto& [id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        // The second byte of the type decides: 0x0100 is taken and 0x0001 stays. clear_companions
        // goes by the lowest byte instead.
        if (unit != nullptr && (unit->type >> 8 & 0xffu) != 0) {
            ids.push_back(id);
        }
    }
    // As the floor takes a unit off it: out of the floor's units, and its body off the stage.
    for (const gameid::UNIT_ID id : ids) {
        scene().remove_unit(id);
        static_cast<void>(scene().facade().driver()->push(scene().facade().erase_actor(id)));
    }
}

// Works by cell, not by unit, so whatever else lies on or reaches over a companion's cell goes
// with it.
void cellars_fixture_t::clear_companions() {
    std::vector<math::point_t> companions;
    for (const auto& [id, object] : scene().units()) {
        const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
        if (unit && unit != mira().get() && (unit->type & 0xffu) != 0) {
            companions.push_back(unit->position());
        }
    }
    for (const math::point_t cell : companions) {
        clear_cell(cell);
    }
}

void cellars_fixture_t::put_on(std::int32_t item) {
    const gameid::RACE_ID wearer = mira()->record()->id;
    // The equip call is given only the wearer and no item, so making, adding and equipping have to
    // stay in this order.
    game->lua("_DAT_MakeItem(" + std::to_string(item) + ", 1, 0, 16); assert(DAT_AddItem()); assert(DAT_Equip(" +
              std::to_string(wearer) + "))");
    game->frames(5);
    ASSERT_THAT(battle::unit::worn_ids_of(wearer), testing::Contains(item)) << log.take();
}

// Plays one turn with Mira facing `facing` and returns one list of skill ids for each foe, in the
// order of `foes`. The ids come from a set, so they are ascending and without repeats and say
// nothing of the order of use. An empty result means that Mira was gone.
std::vector<std::vector<std::int32_t>>
cellars_fixture_t::npc_turn(const std::vector<std::shared_ptr<velmora::battle::unit::unit_t>>& foes,
                            std::int32_t facing) {
    const auto player = standing_mira("take her turn");
    if (!player) {
        return {};
    }
    player->set_hp(player->max_hp(), true);
    player->dir = facing;
    command("Return");
    std::vector<std::vector<std::int32_t>> uses;
    for (const auto& foe : foes) {
        std::set<std::int32_t>& used = velmora::battle::logic::ai_of(*foe).ids;
        uses.emplace_back(used.begin(), used.end());
        // Emptied once read, so that the next call reports only what was used since.
        used.clear();
    }
    return uses;
}

std::shared_ptr<velmora::battle::unit::unit_t>
cellars_fixture_t::use_from_beside_mira(std::int32_t race, std::int32_t skill, math::point_t not_on) {
    const auto player = standing_mira("bring a unit beside her");
    if (!player) {
        return nullptr;
    }
    std::optional<math::point_t> beside;
    // West, east and north are tried in that order and the first room cell is kept; the south side
    // is never used. Whatever stands or lies on the chosen cell is cleared away.
    for (const math::point_t step : {math::point_t{-1, 0}, math::point_t{1, 0}, math::point_t{0, -1}}) {
        const math::point_t cell = player->position() + step;
        if (!beside && cell != not_on && scene().floor()->cell(cell).ground && scene().floor()->cell(cell).is_room()) {
            clear_cell(cell);
            beside = cell;
        }
    }
    if (!beside) {
        return nullptr;
    }
    const auto caller = add_unit_at(race, *beside);
    if (caller) {
        // Turns the caller to Mira by reversing her direction to it: on her west side that is 6,
        // and (6 + 4) % 8 gives 2, east.
        caller->dir = (facing_toward(*beside) + 4) % 8;
        EXPECT_TRUE(resolve_use(*caller, skill));
    }
    return caller;
}

// Needs `run` open cells below the one Mira is put on, so a run of 3 takes four cells in a column.
// She ends at the top, facing south. The enemies are gone afterwards even when no column fits and
// the answer is false.
bool cellars_fixture_t::stand_above_open_column(std::int32_t run) {
    clear_enemies();
    const auto open = [](math::point_t cell) {
        // Asks the floor's own placement rule for a unit of one cell, with the rat's record
        // standing for whatever is put there later.
        return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
    };
    const auto& floor = *scene().floor();
    for (std::int32_t y = 0; y + run < floor.height(); ++y) {
        for (std::int32_t x = 0; x < floor.width(); ++x) {
            bool fits = open({x, y});
            for (std::int32_t below = 1; fits && below <= run; ++below) {
                fits = open({x, y + below});
            }
            if (fits) {
                carry_mira_to(*game, {x, y}, 4);
                return true;
            }
        }
    }
    return false;
}

// Clears the enemies, sets the foe on a free cell beside Mira with its face to her, and resolves
// the skill from there. `from` may be null; otherwise it receives the foe's starting cell before
// the skill is used, so it is filled even if that use then yields null.
std::shared_ptr<battle::unit::unit_t> cellars_fixture_t::cling_to_mira(std::int32_t race, math::point_t* from) {
    constexpr std::int32_t clinging_line = 0x10000680;
    const auto player = standing_mira("let a foe cling to her");
    if (!player) {
        return nullptr;
    }
    clear_enemies();
    const std::optional<math::point_t> cell = free_cell_beside(player->position());
    if (!cell) {
        ADD_FAILURE() << "no room beside Mira";
        return nullptr;
    }
    const auto foe = add_unit_at(race, *cell);
    if (!foe || foe->position() != *cell) {
        ADD_FAILURE() << "the foe does not stand beside Mira";
        return nullptr;
    }
    if (from != nullptr) {
        *from = *cell;
    }
    foe->dir = (facing_toward(*cell) + 4) % 8;
    if (!resolve_use(*foe, clinging_line)) {
        return nullptr;
    }
    game->frames(120);
    return foe;
}

void cellars_fixture_t::hand_over_use(std::int32_t skill) {
    const info::skillinf_t* record = info::skillinf_lookup(skill);
    // The id is compared as well, because a record that is not null does not by itself prove that
    // it is the one asked for.
    ASSERT_TRUE(record != nullptr && record->id == skill) << std::hex << skill;
    scene().push_handover({.skill = record, .key = 0});
    bool began = false;
    for (int frame = 0; frame < 120 && !began; ++frame) {
        game->frames();
        // The turn may still be ready when the use is pushed, so the wait is first for it to
        // begin; otherwise wait_for_turn could return before Mira has done anything.
        began = !turn_ready();
    }
    EXPECT_TRUE(began) << "Mira performs the use";
    wait_for_turn(900);
    if (!turn_ready()) {
        // The picture is named by the low 12 bits in decimal: 0x10000680 gives 0x680, so
        // "stuck_after_1664".
        shot("stuck_after_" + std::to_string(skill & 0xfff));
    }
    ASSERT_TRUE(turn_ready()) << log_text();
}

// Walks from the floor through the command menu and the bag to the throw entry. Return picks
// whatever is under the cursor, so each stop is asserted before the next press. The last key is
// not waited for, which lets a caller watch the throw and means it must wait for the turn itself.
void cellars_fixture_t::throw_from_the_bag(std::int32_t item) {
    press("Escape", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(item)) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::belongings_command::throw_first));
    game->frames(5);
    game->key("Return");
}

// Running into the limit is not reported, so callers that depend on the turn check turn_ready()
// afterwards.
void cellars_fixture_t::wait_for_turn(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        // A frame is stepped before the first look, which gives a key just pressed the chance to
        // end the old ready state.
        long_frames(*game, 1);
        if (turn_ready()) {
            break;
        }
        // No turn comes after Mira's fall: the floor run asks what follows, and takes an answer a moment later.
        const auto system = battle::current_battle();
        const auto run = system ? system->run() : nullptr;
        if (run && !system->player() && !run->watch_player) {
            constexpr int question_settles = 30;
            long_frames(*game, question_settles);
            break;
        }
    }
    game->frames(10);
}

bool cellars_fixture_t::wait_until(const std::function<bool()>& state, int limit) {
    for (int frame = 0; frame < limit && !state(); ++frame) {
        game->frames();
    }
    // Asked once more, so that the answer is for the state after the last frame. A state that
    // never holds is called limit + 1 times, so one with side effects must bear repeated calls.
    return state();
}

std::size_t cellars_fixture_t::live_effects() {
    std::size_t live = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        live += CEffect::TableEntry(slot) != nullptr ? 1 : 0;
    }
    return live;
}

// The count before the key is included, so effects already running raise the floor of the result.
// Later counts are taken once after each frame call, and the picture comes after the 21st of them.
std::size_t cellars_fixture_t::most_effects_after(std::string_view key, std::string_view shot_name) {
    constexpr int frames = 150;
    constexpr int shot_frame = 20;
    std::size_t most = live_effects();
    game->key(std::string(key));
    for (int frame = 0; frame < frames; ++frame) {
        game->frames();
        most = std::max(most, live_effects());
        if (frame == shot_frame) {
            shot(shot_name);
        }
    }
    return most;
}

void cellars_fixture_t::shot(std::string_view name) const {
    save_shot(*game, shots_ + "_" + std::string(name));
}

// Starts from the source file each time, so a second call for the same table replaces the first
// change instead of adding to it; put all changes to one table into one call.
void lay_proving_table(std::string_view name, const std::function<void(std::string&)>& change) {
    std::ifstream file(std::filesystem::path(PROVING_SOURCE_FOLDER) / "data" / (std::string(name) + ".table.json"));
    std::stringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    change(text);
    const os::bytes_t table = content::build_table(content::json_t::parse(text));
    std::filesystem::create_directories(game_folder() / "data");
    // Binary mode keeps the built bytes as they are; in text mode Windows would add a carriage
    // return before each newline byte.
    std::ofstream(game_folder() / "data" / (std::string(name) + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
}

// Does for the configuration what lay_proving_table does for a table, with its own builder and
// again from the unchanged source.
void lay_proving_config(const std::function<void(std::string&)>& change) {
    std::ifstream file(std::filesystem::path(PROVING_SOURCE_FOLDER) / "data" / "btConfig.config.json");
    std::stringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    change(text);
    const os::bytes_t config = content::build_config(content::json_t::parse(text));
    std::filesystem::create_directories(game_folder() / "data");
    std::ofstream(game_folder() / "data" / "btConfig.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data()), static_cast<std::streamsize>(config.size()));
}

// Inserts after the last closing brace before the last closing bracket, so [{"id": 1}] gains a
// comma and the new row inside the brackets. The text must already hold a row, and the array of
// rows must be the last array in it.
void add_table_row(std::string& text, std::string_view row) {
    const std::size_t end = text.rfind(']');
    const std::size_t last = text.rfind('}', end);
    text.insert(last + 1, ",\n    " + std::string(row));
}

void lay_striking_object() {
    lay_proving_table("btUnit", [](std::string& text) {
        const std::string rat_row =
            R"({"id": 1015, "kind": 1, "appearance": 101, "size": 1, "initial_level": 1, "growth": 3,
     "growth_base": [9, 4, 1, 0], "base_experience": 3})";
        // Matches the row's exact text, line break and spaces included, so reformatting the source
        // table makes this fail. The assertion leaves only the lambda, and the skill table below
        // is still laid.
        const std::size_t at = text.find(rat_row);
        ASSERT_NE(at, std::string::npos) << "the proving ground's row 1015";
        text.replace(at, rat_row.size(), R"({"id": 1015, "kind": 4, "appearance": "0x21000020", "size": 1,
     "effect_class": 0, "default_power": 1})");
    });
    lay_proving_table("btSkill", [](std::string& text) {
        add_table_row(text, R"({"id": 1015, "kind": 2, "params": [1, 0, 0, 0, 0], "scale": 1, "bias": 5, "ratio": 1,
     "element": -1})");
    });
}

// Unlike add_unit_at, this does not look for the object afterwards, so one that has already gone
// after these frames is no failure.
void cellars_fixture_t::strike_at(math::point_t cell) {
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(striking_object) + ", " + std::to_string(cell.x - 2) + ", " +
              std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
}

// Looks at the four straight neighbours only, west first, whereas free_cell_beside also offers the
// corners.
std::optional<math::point_t> cellars_fixture_t::bare_cell_beside(math::point_t at) {
    for (const math::point_t step :
         {math::point_t{-1, 0}, math::point_t{1, 0}, math::point_t{0, -1}, math::point_t{0, 1}}) {
        const math::point_t cell = at + step;
        if (cell != mira()->position() && bare_cell(cell)) {
            return cell;
        }
    }
    return std::nullopt;
}

void cellars_fixture_t::step_onto_slab_south() {
    constexpr std::int32_t loose_slab = 0x01000002;
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(below.x - 2) + ", " +
              std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    // The object is given a turn's wait before she walks, and the wait after the step covers the
    // turn that the step takes.
    wait_for_turn();
    step_south();
    wait_for_turn();
    ASSERT_EQ(mira()->position(), below) << "Mira stepped onto the slab";
}

// Each candidate is two cells away in a straight line or diagonal, so one cell lies between it and
// Mira. The southern side is not tried, and the cell between is not examined.
std::optional<math::point_t> cellars_fixture_t::cell_apart_from_mira() {
    const math::point_t at = mira()->position();
    for (const math::point_t way : {math::point_t{0, -2}, {2, 0}, {-2, 0}, {2, -2}, {-2, -2}}) {
        const math::point_t cell{at.x + way.x, at.y + way.y};
        if (bare_cell(cell)) {
            return cell;
        }
    }
    return std::nullopt;
}

// Presses a key and records what the player is shown meanwhile: each log line once, and the hp
// figures of one unit's row. Pass 0 as `row_unit` when no row is of interest.
cellars_fixture_t::shown_turn_t cellars_fixture_t::watch_turn(std::string_view key, gameid::UNIT_ID row_unit) {
    shown_turn_t shown;
    // Held, so that no later line can take the place of one that has gone.
    std::vector<std::shared_ptr<const widget::font_text_t>> seen;
    const auto watch = [&] {
        if (const auto strip = stage().cockpit().dynamic_log()) {
            for (const Interface::dynamic_log_t::line_t& line : strip->lines()) {
                // Compares the pointers and not the words, so two separate lines with the same
                // text are both recorded.
                if (std::ranges::find(seen, line.text) == seen.end()) {
                    seen.push_back(line.text);
                    shown.lines.push_back(os::to_utf8(line.text->text().view()));
                }
            }
        }
        const auto* row =
            row_unit == 0 ? nullptr : stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(row_unit));
        if (row != nullptr) {
            const std::int32_t figure = row->hp().target();
            // Only changes are kept: targets read as 12, 12, 9, 9, 12 become 12, 9, 12.
            if (shown.row_figures.empty() || shown.row_figures.back() != figure) {
                shown.row_figures.push_back(figure);
            }
        }
    };
    // Marks the lines already on show as seen and then drops them from the result. The row's
    // figure is kept, so the first entry is the one from before the key.
    watch();
    shown.lines.clear();
    game->key(std::string(key));
    (void)wait_until(
        [&] {
            watch();
            return turn_ready();
        },
        900);
    (void)wait_until(
        [&] {
            watch();
            // Never satisfied on purpose, so that watching goes on for the full 120 frames and
            // catches lines that appear after the turn is ready.
            return false;
        },
        120);
    return shown;
}

} // namespace test
