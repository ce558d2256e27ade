#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>
#include <string>

/// How the battle stage shows units and effects.
namespace velmora::Interface {

/// Any other value counts as a sprite.
enum class body_kind_t : std::int32_t { effect = 'E', model = 'M', sprite = 'S' };

enum class actor_flag_t {
    starts_aura_1 = fld_bit(0x80, 0),
    runs_once = fld_bit(0x80, 1), ///< Its run motion plays once per move, if it is short enough.
    floats = fld_bit(0x80, 2),
    fixed_yaw = fld_bit(0x80, 3),   ///< Stands at a random slant and does not turn with its facing.
    text_footer = fld_bit(0x80, 4), ///< Has marker kind 3, and a text in place of a gauge.
    starts_aura_3 = fld_bit(0x80, 5),
    starts_aura_4 = fld_bit(0x80, 6),
    never_listed = fld_bit(0x80, 7),

    has_face_parts = fld_bit(0x81, 0),
    /// Takes the stage's screen states along: the stopped time's inverted look, and objects attached to it.
    takes_stage_effects = fld_bit(0x81, 2),
    registers_with_model = fld_bit(0x81, 3),
};

struct actorinf_t {
    std::int32_t id = 0;
    body_kind_t kind = body_kind_t::sprite;
    std::int32_t number = 0; ///< Of the character's sheet and portrait (-1: the item sheet), or of the effect puppet.
    std::string name;        ///< Of the model, in the thread's code page.
    std::string pose;        ///< The default one, or empty.
    float parameter_a = 0;   ///< For an effect puppet. Below 0 it puts a model in the folder "OBJ".
    float parameter_b = 0;
    float scale = 1;
    float shadow_size = 0; ///< No shadow unless above 0.
    float lift = 0;
    float depth = 0;
    float default_elevation = 0;
    float width = fld_unset; ///< In cells.
    float height = fld_unset;
    // Of its figure in the camp.
    float figure_offset_x = 0;
    float figure_offset_y = 0;
    float figure_scale = 1;
    fld_flags_t<actor_flag_t, 0x80, 2> flags;

    [[nodiscard]] constexpr bool has(actor_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 132;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.kind);
        field(0x08, self.number);
        field(0x0c, self.name, 32);
        field(0x2c, self.pose, 12);
        field(0x38, self.parameter_a);
        field(0x3c, self.parameter_b);
        field(0x40, self.scale);
        field(0x44, self.shadow_size);
        field(0x48, self.lift);
        field(0x4c, self.depth);
        field(0x50, self.default_elevation);
        field(0x54, self.width);
        field(0x58, self.height);
        field(0x70, self.figure_offset_x);
        field(0x74, self.figure_offset_y);
        field(0x78, self.figure_scale);
        field(0x80, self.flags);
    }
};

/// Effect numbers that the stage plays itself. The others are the effect factory's.
inline constexpr std::int32_t screen_flash_effect = 0x10000;
inline constexpr std::int32_t item_flight_effect = 0x10001;
inline constexpr std::int32_t thrown_weapon_effect = 0x10002;

enum class singly_flag_t {
    silent = fld_bit(0x1c, 0),
    quiet = fld_bit(0x1c, 1),
};

/// An effect that plays once on each target.
struct singlyinf_t {
    std::int32_t id = 0;
    std::int32_t effect_number = 0;
    float height_offset = fld_unset;
    float fixed_scale = fld_unset;
    float height_factor = fld_unset; ///< Of the unit's height.
    float scale_factor = fld_unset;  ///< Of the unit's size.
    float aura_height = 0;
    fld_flags_t<singly_flag_t, 0x1c, 4> flags;

    [[nodiscard]] constexpr bool has(singly_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 32;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.effect_number);
        field(0x08, self.height_offset);
        field(0x0c, self.fixed_scale);
        field(0x10, self.height_factor);
        field(0x14, self.scale_factor);
        field(0x18, self.aura_height);
        field(0x1c, self.flags);
    }
};

enum class effect_flag_t {
    travels = fld_bit(0x08, 0), ///< The travel time is per cell, and delays the three moments.
    swaps_ends = fld_bit(0x08, 1),
    scaled_by_source_width = fld_bit(0x08, 2),
    param1_is_travel_time = fld_bit(0x08, 3),
    on_source_only = fld_bit(0x08, 4),
    param1_is_integer = fld_bit(0x08, 6),
    param2_is_integer = fld_bit(0x08, 7),

    half_turn = fld_bit(0x09, 0),
    param1_is_player_family = fld_bit(0x09, 1), ///< Rounded only with rounds_player_id.
    param1_is_zero = fld_bit(0x09, 2),
    target_on_square_ring = fld_bit(0x09, 3),
    targets_cells = fld_bit(0x09, 4),
    targets_second_points = fld_bit(0x09, 5),
    launches_in_reverse = fld_bit(0x09, 6),
    param1_follows_heading_sign = fld_bit(0x09, 7),

    param2_follows_heading_sign = fld_bit(0x0a, 0),
    param1_is_player_id = fld_bit(0x0a, 1),
    param2_is_partner_id = fld_bit(0x0a, 2),
    rounds_player_id = fld_bit(0x0a, 3), ///< Down to tens.
    source_height_by_unit = fld_bit(0x0a, 4),
    silent = fld_bit(0x0a, 5),
};

/// Where one end of an effect lies, seen from its source or its target.
struct effect_end_t {
    float angle = 0;    ///< In radians.
    float distance = 0; ///< In cells.
    float height = 0;   ///< In cells.

    static constexpr std::size_t fld_size = 16;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.angle);
        field(0x04, self.distance);
        field(0x08, self.height);
    }
};

/// An effect that is launched from a source at its targets.
struct effectinf_t {
    std::int32_t id = 0;
    std::int32_t effect_number = 0;
    fld_flags_t<effect_flag_t, 0x08, 3> flags;
    float scale = 1;
    float height_offset = 0; ///< Of both ends.
    effect_end_t source;
    effect_end_t target;
    float param1 = 0;
    float param2 = 0;
    double travel = 0;               ///< In seconds.
    std::array<double, 3> moments{}; ///< In seconds from the start, for the act to time what follows.

    [[nodiscard]] constexpr bool has(effect_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 92;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.effect_number);
        field(0x08, self.flags);
        field(0x0c, self.scale);
        field(0x10, self.height_offset);
        field(0x14, self.source);
        field(0x24, self.target);
        field(0x34, self.param1);
        field(0x38, self.param2);
        field(0x3c, self.travel);
        field(0x44, self.moments);
    }
};

inline constinit fld_t<actorinf_t> actor_table{u"btActor"};
inline constinit fld_t<singlyinf_t> singly_table{u"btSingly"};
inline constinit fld_t<effectinf_t> effect_table{u"btEffect"};

[[nodiscard]] inline const actorinf_t* find_actorinf(std::int32_t id) {
    return actor_table.find(id);
}

[[nodiscard]] inline const singlyinf_t* find_singlyinf(std::int32_t id) {
    return singly_table.find(id);
}

[[nodiscard]] inline const effectinf_t* find_effectinf(std::int32_t id) {
    return effect_table.find(id);
}

} // namespace velmora::Interface
