#pragma once

#include "scenario/entries/entry_list.h"

#include <string_view>

// Transitions: an entry drawn through a rule picture of the folder "trans".
namespace scenario {

/// An empty rule takes the mask away. See entry_mask_t for the smoothness.
/// The rule's values are its alpha or, in a picture that is opaque throughout, its brightness.
void set_mask(CSceneEntry& entry, std::u16string_view rule, float smoothness);

/// Draws an entry that has a mask, and leaves the device's states as they were.
void draw_masked(CSceneEntry& entry);

} // namespace scenario
