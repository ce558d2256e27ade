#pragma once

#include "scenario/entries/entry_list.h"

namespace scenario {

/// Steps the program of a layer, sprite or model. False when the program ends the entry: the caller removes it.
[[nodiscard]] bool RunEntryProgram(CSceneEntry& entry, double seconds);

} // namespace scenario
