/*
 * Hands out the battle's game-state interface through an installed maker, and passes the floor
 * run's shortcut, skill and item requests to the scene hooks. make_battle_io needs a current
 * system, a live run and a maker, and answers null when one is absent. The skill and item paths
 * advance the event serial before they turn to their hook.
 */
#include "battle/system/event_serial.h"
#include "battle/system/io.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "core/driver/container.h"
#include "data/tables/skill.h"
#include "device/sound/game_sound.h"
#include "interface/interface.h"

namespace velmora::battle {

namespace {

/// What makes the interface object itself: the game-state interface's own part of the battle.
std::function<std::shared_ptr<io_t>(std::weak_ptr<main_t>)>& io_maker() {
    // Being local, the static is built on the first call, so connecting a maker does not depend on
    // the initialisation order of the source files.
    static std::function<std::shared_ptr<io_t>(std::weak_ptr<main_t>)> maker;
    return maker;
}

} // namespace

void set_battle_io_maker(std::function<std::shared_ptr<io_t>(std::weak_ptr<main_t>)> maker) {
    io_maker() = std::move(maker);
}

std::shared_ptr<io_t> make_battle_io() {
    system_t* system = system_t::current();
    if (system == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<main_t> run = system->run();
    if (!run || !io_maker()) {
        return nullptr;
    }
    advance_event_serial();
    return io_maker()(run);
}

bool can_use_inventory_item(const system_t& system, std::int32_t index) {
    const std::shared_ptr<main_t> run = system.run();
    if (!run) {
        return false;
    }
    advance_event_serial();
    const auto& can_use = scene_hooks().can_use_item;
    return can_use && can_use(*run, index);
}

void main_t::open_shortcut_screen(inputter::state_t& state) {
    // Cleared ahead of the hook check, so it goes even when no screen opens.
    think_pending = false;
    const auto& screen = scene_hooks().shortcut_screen;
    if (!screen) {
        return;
    }
    if (register_blocker(screen(*this, 1, 0), false)) {
        close_input(state, true);
        latch_consumed = true;
    }
}

bool main_t::use_skill_by_id(inputter::state_t& state, std::int32_t id) {
    think_pending = false;
    const info::skillinf_t* skill = info::skillinf_lookup(id);
    if (skill != nullptr && skill->id == id) {
        advance_event_serial();
        const auto& use = scene_hooks().use_skill;
        // An answer of -1, like an empty hook or an unknown skill, leaves the input fresh and ends
        // in the sound and false.
        if (use && use(*this, state, id) != -1) {
            latch_consumed = true;
            state.fresh_input = false;
            return true;
        }
    }
    sound::play(u"se003", 1);
    return false;
}

} // namespace velmora::battle
