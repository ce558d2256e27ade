/*
 * Makes, runs and ends the one battle, kept in a static process wrapper that scripts reach through
 * these functions. begin_battle lets go of the previous scene and builds a new one, run_battle
 * brings it forward and opens its floor, and release_battle drops it and tidies the shared state.
 * Opening a floor is asynchronous: the scene is held, the title is shown, and a callback that
 * waits for the presentation makes the floor run and lifts the hold. Callbacks keep weak
 * references, since a strong one would keep an old battle alive and make begin_battle refuse a new
 * one.
 */
#include "battle/system/battle_launch.h"

#include "battle/system/main.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/node/pre_shared.h"
#include "core/process/stepping.h"
#include "data/config.h"
#include "data/dungeon_selectors.h"
#include "data/locale/caption.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/manual.h"
#include "interface/interface.h"
#include "klib/fld_file.h"
#include "platform/os/format.h"
#include "platform/os/path.h"
#include "script/host.h"
#include "script/lua/stack.h"
#include "store/state/backuped_resource.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>

extern "C" {
#include <lua.h>
}

namespace velmora::battle {
namespace {

/// Script values that the launch reads.
namespace value {
constexpr std::uint32_t radar_mode = 5;
constexpr std::uint32_t floor_serial = 7;
constexpr std::uint32_t max_mp = 14;
} // namespace value

constexpr double title_seconds = 3.0;

std::int32_t script_value(std::uint32_t index) {
    const std::vector<std::int32_t>& values = data::ivalue_table();
    return index < values.size() ? values[index] : 0;
}

/// The current MP as the raise reads it: within 0 and the maximum.
std::int32_t clamped_mp(std::int32_t mp, std::int32_t maximum) {
    // With a maximum of 10, 12 reads as 10 and -2 as 0; a negative maximum makes every value 0.
    return mp < 0 ? 0 : std::min(std::max(maximum, 0), mp);
}

/// Raises the party's MP by one while it is below its maximum; true when the battle counts as having restored MP.
bool recover_mp() {
    const std::int32_t maximum = script_value(value::max_mp);
    // The ceiling is at least 1, so with a maximum of 0 the MP still goes from 0 to 1, but both
    // readings clamp to 0 and the answer stays false. With a maximum of 10, 4 becomes 5 and the
    // answer is true; at 10 nothing changes.
    const std::int32_t ceiling = std::max(maximum, 1);
    const std::int32_t before = clamped_mp(data::status_data().mp, maximum);
    bool restored = false;
    if (before < ceiling) {
        data::status_data_t& status = data::edit_status_data();
        status.mp = before + 1;
        restored = before < std::min(ceiling, clamped_mp(status.mp, maximum));
    }
    // Passive 14's next trigger starts afresh with every battle.
    data::edit_dungeon_data().next_trap_turn = 0;
    return restored;
}

void drop_backed_up_resources() {
    if (lua_State* const state = script_state()) {
        // The global is cleared before the collection, since what it refers to could not be
        // reclaimed while it still did.
        lua_pushnil(state);
        lua::set_global(state, data::btl_backuped_resource_t::global_name);
        collect_script_garbage();
    }
}

std::shared_ptr<unit::unit_t> first_player_unit(const system_t& system) {
    for (const auto& [id, object] : system.units()) {
        auto unit = std::dynamic_pointer_cast<unit::unit_t>(object);
        if (unit && (unit->type & unit::type_bit::player) != 0) {
            return unit;
        }
    }
    return nullptr;
}

constexpr caption_t damaged_table_text{
    u"The floor cannot be played: the game's file \"%s\" is damaged.",
    u"ゲームのファイル「%s」が壊れているため、このフロアを遊べません。",
};
constexpr caption_t missing_table_text{
    u"The floor cannot be played: the game's file \"%s\" is missing.",
    u"ゲームのファイル「%s」がないため、このフロアを遊べません。",
};

constexpr std::u16string_view config_table_name = u"btConfig";

void tell_table_fault(std::u16string_view name, fld_fault_t fault) {
    const std::u16string shown = ShownPath(CreateFileName(FILE_KIND::data, name));
    const caption_t& text = fault == fld_fault_t::missing ? missing_table_text : damaged_table_text;
    const std::u16string complaint = os::format(text.text(), shown);
    DebugPrintW(u"error: %s", complaint);
    if (const auto& tell = launch_hooks().tell_player) {
        tell(complaint);
    }
}

/// Each race has one record: records that share an id are records of nothing, as a table overwritten with one byte.
bool unit_ids_distinct() {
    const std::span<const info::unitinf_t> units = info::unit_table.records();
    // Each record is compared with the next one, so a table of one repeated byte is caught at its
    // first pair. An empty table passes.
    return std::ranges::adjacent_find(units, {}, &info::unitinf_t::fld_key) == units.end();
}

} // namespace

process::stepping::process_t<system_t>& battle_process() {
    static process::stepping::process_t<system_t> process{"Battle"};
    return process;
}

std::shared_ptr<system_t> current_battle() {
    return battle_process().scene();
}

launch_hooks_t& launch_hooks() {
    static launch_hooks_t hooks;
    return hooks;
}

std::shared_ptr<system_t> make_battle_system(bool debug, bool mp_restored) {
    return pre_shared::make<system_t>(debug, mp_restored);
}

bool battle_tables_sound() {
    const struct {
        std::u16string_view name;
        std::size_t record_size;
    } tables[] = {
        {info::unit_table.name(), info::unitinf_t::fld_size},
        {info::skill_table.name(), info::skillinf_t::fld_size},
    };
    // The first fault ends the check, so the player hears of one file at a time.
    for (const auto& table : tables) {
        if (const fld_fault_t fault = fld_fault(table.name, table.record_size); fault != fld_fault_t::none) {
            tell_table_fault(table.name, fault);
            return false;
        }
    }
    if (!unit_ids_distinct()) {
        tell_table_fault(info::unit_table.name(), fld_fault_t::damaged);
        return false;
    }
    if (config_damaged()) {
        tell_table_fault(config_table_name, fld_fault_t::damaged);
        return false;
    }
    return true;
}

bool begin_battle(bool debug, bool recover) {
    auto& process = battle_process();
    // The wrapper's own reference has to go first: a body still there afterwards belongs to
    // another holder.
    process.release();
    // A battle that someone else still holds stays; the new one is not made, and nothing of its start happens.
    if (process.body()) {
        return false;
    }
    Interface::clear_operation_guides();
    data::stored_battle_document().clear();
    // recover_mp also resets next_trap_turn, so without `recover` both that turn and the MP stay
    // as they are. It runs before the scene is made because the scene is told the result.
    const bool mp_restored = recover && recover_mp();
    const process::start_result_t started = process.start([debug, mp_restored] {
        static_cast<void>(data::dungeon_data());
        return make_battle_system(debug, mp_restored);
    });
    return started == process::start_result_t::started;
}

bool run_battle() {
    auto& process = battle_process();
    if (!process.run()) {
        return false;
    }
    open_floor_run(process.scene().get());
    return true;
}

void open_floor_run(system_t* system) {
    if (system == nullptr) {
        return;
    }
    system->initialized();
    system->pending_result.reset();
    system->suppress_input();

    // Both ways out below queue a release_opening for this hold; a return added without one would
    // leave the opening held.
    system->hold_opening();
    const std::weak_ptr<system_t> weak_system = system->shared_from(system);

    Interface::interface_t& facade = system->facade();
    const std::shared_ptr<unit::unit_t> player = first_player_unit(*system);
    if (!player) {
        // Nothing to play: the scene is over once the opening has drained.
        static_cast<void>(facade.wait_drive([weak_system] {
            if (const auto scene = weak_system.lock()) {
                scene->release_opening();
            }
        }));
        system->run_opened = true;
        return;
    }
    auto done = std::make_shared<int>(0);
    launch_hooks().floor_title(*system, script_value(value::floor_serial), done);
    // The release is chained behind the wait, so the facade gives up its share of the cell after
    // the title's time.
    facade.front_driver()->push(facade.wait_time(title_seconds))->push(facade.release(done));
    launch_hooks().setup_radar(*system, script_value(value::radar_mode));

    const std::weak_ptr<unit::unit_t> weak_player = player;
    static_cast<void>(facade.wait_drive([weak_system, weak_player] {
        const auto scene = weak_system.lock();
        if (!scene) {
            return;
        }
        // From here the floor run holds the scene; when it ends, the scripts below take over again.
        if (!scene->run() && weak_player.lock()) {
            // No second run is made when one already exists, and none when the player's unit has
            // gone while the title was shown.
            static_cast<void>(make_main(*scene));
        }
        // Lifted after the run is made, and also when none was, so the scene is not left held.
        scene->release_opening();
    }));
    launch_hooks().mark_save_point(*system);
    system->run_opened = true;
}

void release_battle() {
    // This drops one reference; a scene held elsewhere lives on and blocks the next begin_battle.
    battle_process().release();
    Interface::clear_operation_guides();
    drop_backed_up_resources();
    set_dungeon_mode(0, 0, 0, false);
}

void set_battle_visible(bool visible) {
    if (const auto body = battle_process().body()) {
        body->set_visible(visible);
    }
}

void set_battle_active(bool active, bool keep_running) {
    // Without a battle the call does nothing and is not remembered for the next one.
    if (const auto body = battle_process().body()) {
        if (active) {
            body->set_run_mode(process::run_mode_t::running);
        } else {
            body->set_run_mode(keep_running ? process::run_mode_t::held : process::run_mode_t::stopped);
        }
    }
}

bool battle_is_active() {
    const auto body = battle_process().body();
    // A held battle keeps running without input, and counts as inactive here.
    return body && body->run_mode() == process::run_mode_t::running;
}

bool battle_is_visible() {
    const auto body = battle_process().body();
    return body && body->visible();
}

void connect_battle_launch() {
    saved_battle_hooks().begin_battle = []() -> system_t* {
        // A restored battle starts with no MP recovery. The raw pointer does not own the scene;
        // the process wrapper keeps it alive until it is released.
        return begin_battle(false, false) ? current_battle().get() : nullptr;
    };
    saved_battle_hooks().release_battle = release_battle;
    launch_hooks().setup_radar = [](system_t& system, std::int32_t mode) {
        const auto& cockpit = scene_hooks().cockpit;
        // The cockpit hook may be empty or may find no HUD; either way the radar request is
        // dropped.
        if (Interface::cockpit_t* const hud = cockpit ? cockpit(system) : nullptr) {
            hud->show_radar(mode);
        }
    };
}

} // namespace velmora::battle
