#pragma once

#include "scenario/entries/entry_list.h"

namespace scenario {

/// Steps the program of a layer, sprite or model. False when the program ends the entry: the caller removes it.
[[nodiscard]] bool RunEntryProgram(CSceneEntry& entry, double seconds);

/// Hands records to an entry, and runs them once without time, so that the immediate ones hold from now on.
/// That may remove the entry.
void start_program(CSceneEntry& entry, program_t commands, command_mode_t mode = command_mode_t::replace);

} // namespace scenario
