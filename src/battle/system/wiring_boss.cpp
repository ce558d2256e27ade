/*
 * Picks the speech lines that open a floor and hands them to the facade's driver as one voices
 * node. `connect_boss` installs this and the pending test as scene hooks, and both read a unit's
 * pending flags.
 */
#include "battle/system/wiring_boss.h"

#include "battle/system/floor_change.h"
#include "battle/system/floor_makers.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "device/sound/voices.h"
#include "interface/interface.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"

#include <memory>
#include <vector>

namespace velmora::battle {

namespace {

/// The speech kind of the line that a unit says as a floor opens.
constexpr std::int32_t opening_line = 1;

} // namespace

void speak_opening_voices(system_t& system) {
    std::vector<unit::speech_entry_t> lines;
    const std::int32_t floor_id = system.floor_context.floor_id;
    // One branch at most runs in a call, so the player's entry flag stays pending while a boss
    // floor speaks. The floor's id is stored before the units are searched, so the floor counts as
    // voiced even when no key unit has a line.
    if (system.floor_context.kind() == floor_kind::boss && data::dungeon_data().voiced_floor_id != floor_id) {
        data::edit_dungeon_data().voiced_floor_id = floor_id;
        for (const auto& [id, object] : system.units()) {
            const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
            if (unit != nullptr && (pending_flags(*unit) & key_unit_flag) != 0) {
                unit->append_speech(lines, opening_line, 0);
            }
        }
    } else if (data::dungeon_data().entry_voice_pending) {
        data::edit_dungeon_data().entry_voice_pending = false;
        if (const auto player = system.player()) {
            lines = player->speech(opening_line, 0);
        }
    }
    // Without a line nothing is pushed, so the driver gets no empty voices node.
    if (lines.empty()) {
        return;
    }
    auto voices = std::make_shared<Interface::voices_t>();
    // Order is kept: key units speak in the order of `units()`.
    for (const unit::speech_entry_t& line : lines) {
        voices->push_back({.id = line.race, .sub = line.reserved, .category = line.kind});
    }
    Interface::interface_t& facade = system.facade();
    static_cast<void>(facade.driver()->push(facade.voices(std::move(voices), {})));
}

void connect_boss() {
    scene_hooks().unit_pending = [](system_t&, const unit::unit_t& unit) { return pending_flags(unit) != 0; };
    scene_hooks().opening_voices = speak_opening_voices;
}

} // namespace velmora::battle
