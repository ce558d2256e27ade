#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <string_view>

// What scripts do with the scene's pictures; docs/story-pictures.md describes it from their side.
//
// An image is a file of the folder "visual" or, after "..\", of the picture folder itself. A negative priority is 1 for
// a named entry and 0 for the background. A command for an entry that is not there does nothing.
namespace scenario {

// Making entries. The new one's name becomes the last entry name; an empty name is the background's.

/// An empty image gives a colour layer, of `size` logical pixels; for others `size` is how often they are tiled.
/// A negative side takes the default. "#name" copies a layer.
void make_layer(std::u16string_view image, std::u16string_view name, gfx::color_t color, std::int32_t priority,
                math::vec2_t size);
/// Of the named layer, or of the scene as it is now. With a period, the scene is captured again at that interval.
void make_capture(std::u16string_view name, std::u16string_view source, std::int32_t priority, float scale,
                  double period);
/// At fractions of the screen. An empty name is made up.
void place_sprite(std::u16string_view sheet, std::u16string_view name, double x, double y, std::string_view pattern,
                  bool loop);
void make_model_layer(std::u16string_view model, std::u16string_view name, std::int32_t priority);

// These take the first entry whose name begins with the given one.

/// An empty name is the first entry's. A negative priority changes nothing.
void set_entry_priority(std::u16string_view name, std::int32_t priority);
/// An empty name is the first entry's.
void rename_entry(std::u16string_view name, std::u16string_view new_name);

// From here on an empty name is the last entry name.

void set_holds_snapshot(std::u16string_view name, bool holds);
void set_transition(std::u16string_view name, std::u16string_view rule, float smoothness);

/// A record as a script gives it: distances are fractions of the screen, angles turns, and alpha runs from 0 to 1.
struct effect_request_t {
    /// A tween_type_t; or 0, which hands the waiting records to the entry `text`, in the command_mode_t `x`.
    std::int32_t type = 0;
    double x = 0;
    double y = 0;
    std::array<std::int32_t, 4> argb{};
    std::u16string_view text;
    double seconds = 0;
    std::int32_t curve = 0;
};

void queue_effect(const effect_request_t& request);

// These take a layer by its whole name.

void patch_layer(std::u16string_view image, std::u16string_view layer, math::point_t at);
/// Adds a page for the layer's animations. Tells the index of its last page; -1 when it has none.
std::int32_t preload_pages(std::u16string_view image, std::u16string_view layer, math::point_t at);
void show_anime_page(std::int32_t index, std::u16string_view layer);
/// See parse_anime().
void define_anime(std::string_view program, std::string_view anime, std::u16string_view layer);
void start_anime(std::string_view anime, std::u16string_view layer);

/// As RemoveSceneEntries(). An empty name removes all, and makes the background black.
void clear_command(std::u16string_view name);

/// Forgets the waiting records, the last entry name and the count of sprites without a name.
void reset_entry_commands();

} // namespace scenario
