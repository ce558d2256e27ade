#pragma once

#include "core/node/inputter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::battle::unit {
class ltrap_t;
}

/// Short words typed during a floor, with the Application key held, that end the battle with a chosen result, jump
/// floors, dump the battle to the log, heal or weaken the party, change levels, place items and traps, reveal the
/// floor map and let the player save where the floor forbids it. Each word that takes effect writes a labelled line
/// about the floor to the log, so that the log shows which command changed the game.
namespace velmora::battle {

class main_t;
class system_t;

/// What the words read of the devices in the frame, apart from the typed text.
struct debug_keys_t {
    /// The Application key (0x5D).
    bool command_key_held = false;
    bool escape_pressed = false;
    bool second_button_pressed = false;
    bool pad_button_2_pressed = false;
    bool pad_trigger_held = false;
};

/// The frame's keys as the devices report them.
[[nodiscard]] debug_keys_t read_debug_keys();

/// Checks the typed words once a frame. True when a word ended the floor run or otherwise stops the input step.
bool check_debug_words(main_t& run, inputter::state_t& state, const debug_keys_t& keys);

/// The floor number that the typed text ends with, before an "f" or "F". None for no number or 0; a number too
/// large for a floor is answered as -1.
[[nodiscard]] std::optional<std::int32_t> typed_floor_number(std::string_view text);

/// The first part of a floor line: the label and a tab, then the serial, floor number, level, kind and flags.
[[nodiscard]] std::u16string format_floor_line(std::u16string_view label, std::int32_t serial, std::int32_t level,
                                               std::uint32_t word);
/// A floor line of the battle's current floor, with its style, drop tables, difficulty and turn counters.
void log_floor_state_line(system_t& system, std::u16string_view label);

/// Where taking the floor's exit would lead: a result of kind 4 with the exit code of one of the floor's exit traps.
struct floor_exit_t {
    std::shared_ptr<unit::ltrap_t> trap;
    /// 4, or -1 when the floor has no usable exit.
    std::int32_t kind = -1;
    std::int32_t code = 0;
};

[[nodiscard]] floor_exit_t exit_result(const system_t& system);

/// Non-zero lets the player save where the floor forbids it; the "save" word flips it.
[[nodiscard]] std::int32_t& save_override_word();

/// What the words ask of parts of the battle built elsewhere. Empty, each does nothing.
struct debug_command_hooks_t {
    /// The orders that defeat every enemy on the floor, run on the stage; false when there are none.
    std::function<bool(system_t&)> massacre;
    /// The floor's trap drops placed as the set-up places them with every count at its most.
    std::function<bool(system_t&)> place_initial_traps;
    /// The passive effects of the player and of every unit refreshed into orders and run on the stage.
    std::function<void(system_t&)> refresh_passives;
};

[[nodiscard]] debug_command_hooks_t& debug_command_hooks();

} // namespace velmora::battle
