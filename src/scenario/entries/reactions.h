#pragma once

#include <string_view>

// How layered-2D characters answer the player. A reaction lasts as long as a model of its name is in the scene.
// A voice list names voices, separated by blanks, commas or slashes; one of them is played, by lot.
namespace scenario {

/// The eyes follow the pointer.
void add_gaze_reaction(std::u16string_view model);
/// To a click on a hit area.
void add_touch_reaction(std::u16string_view model, std::string_view area, std::string_view motion,
                        std::u16string_view voices);
/// To being left alone for so many seconds.
void add_idle_reaction(std::u16string_view model, double seconds, std::string_view motion, std::u16string_view voices);
void clear_model_reactions();

/// The frame's step.
void UpdateModelReactions(double seconds);
/// Opens each model's mouth as far as its speaker's voice is loud.
void UpdateLipSync();

} // namespace scenario
