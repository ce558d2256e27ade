#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>

/// The unit table, which describes everything that can stand or lie on a floor: units, traps and items.
namespace velmora::info {

enum class unit_kind_t : std::int32_t {
    none = 0,
    unit = 1,
    stop = 3, ///< Stands on a cell to be stepped on, as the stairs do.
    trap = 4,
    fixture = 5,
    consumable = 6,
    weapon = 7,
    protector = 8,
    accessory = 9,
    material = 10,
    valuable = 11,
    overlay = 12, ///< A trap that may share its cell with other objects.
};

[[nodiscard]] constexpr bool is_item(unit_kind_t kind) {
    return kind >= unit_kind_t::consumable && kind <= unit_kind_t::valuable;
}

[[nodiscard]] constexpr bool is_equipment(unit_kind_t kind) {
    return kind >= unit_kind_t::weapon && kind <= unit_kind_t::accessory;
}

[[nodiscard]] constexpr bool is_stackable(unit_kind_t kind) {
    return is_item(kind) && !is_equipment(kind);
}

[[nodiscard]] constexpr bool is_trap(unit_kind_t kind) {
    return (kind >= unit_kind_t::stop && kind <= unit_kind_t::fixture) || kind == unit_kind_t::overlay;
}

enum class unit_flag_t {
    identified_by_default = fld_bit(0x44, 0),
    dungeon_only = fld_bit(0x44, 1), ///< Has no price and is never a reward.
    always_cursed = fld_bit(0x44, 2),
    two_seal_slots = fld_bit(0x44, 3),
    shares_passives = fld_bit(0x44, 5), ///< Worn, its shared passives act for the other units too.
    passives_while_carried = fld_bit(0x44, 6),
    throwable = fld_bit(0x44, 7),

    lost_on_defeat = fld_bit(0x45, 0),
    generated_with_seal = fld_bit(0x45, 1),
    lends_attack_to_player = fld_bit(0x45, 2), ///< Worn by another unit, its attack bonus goes to the player.
    special_drop = fld_bit(0x45, 3),           ///< May fall from a destroyed inanimate unit.
    no_extra_death_wait = fld_bit(0x45, 5),
    knocked_out_not_killed = fld_bit(0x45, 6), ///< Has one hit point, and acts when it would lose it.
    expands_group_skills = fld_bit(0x45, 7),

    own_marker_shape = fld_bit(0x46, 0),
    inanimate = fld_bit(0x46, 1), ///< Fixed in place, takes no turns, and most effects pass it by.
    waits_for_death_motion = fld_bit(0x46, 2),
    pauses_after_placing = fld_bit(0x46, 3),
    keeps_out_of_reach = fld_bit(0x46, 4),
    speaks = fld_bit(0x46, 5),
    unhurt_by_floor_objects = fld_bit(0x46, 6),
    carries_no_item = fld_bit(0x46, 7),

    hidden_until_triggered = fld_bit(0x47, 0),
    removed_when_triggered = fld_bit(0x47, 1),
    thrown_at_friends = fld_bit(0x47, 2), ///< Of an item.
    ignitable = fld_bit(0x47, 2),         ///< Of a trap or a stop.
    inert = fld_bit(0x47, 3),             ///< Not noticed underfoot.
    camera_turns_to_player = fld_bit(0x47, 4),
    counted_by_family = fld_bit(0x47, 5), ///< A boss that counts as beaten with the last of its family.
    one_per_placement = fld_bit(0x47, 6),
    never_identified_by_chance = fld_bit(0x47, 7), ///< Nor is it ever a reward.

    wanders_step_by_step = fld_bit(0x48, 0),
    steals_food_only = fld_bit(0x48, 1),
    no_extra_passive = fld_bit(0x48, 2),
    wider_reach = fld_bit(0x48, 3),
    magical_attacker = fld_bit(0x48, 6),
    raises_stop_bonus = fld_bit(0x48, 7),

    faces_the_camera = fld_bit(0x49, 0),
    has_special_form = fld_bit(0x49, 1), ///< As a special enemy it is replaced by the race that it turns into.
    temporary = fld_bit(0x49, 2),        ///< A summoned companion.
    no_late_drops = fld_bit(0x49, 6),
    passes_inanimate_units = fld_bit(0x49, 7),

    treads_on_units = fld_bit(0x4a, 0), ///< Sets off the units with one hit point that it steps on.
    comes_from_sweets = fld_bit(0x4a, 1),
    goes_to_storage = fld_bit(0x4a, 2),
    spoofer = fld_bit(0x4a, 3), ///< One of a family of ten ids whose members share their progress.
    prefers_attack_like_skills = fld_bit(0x4a, 4),
    needs_more_candidates = fld_bit(0x4a, 5),
    no_kotodama_by_chance = fld_bit(0x4a, 6),
    own_aura = fld_bit(0x4a, 7),

    marks_all_conditions = fld_bit(0x4b, 0),
    longest_reach = fld_bit(0x4b, 1),
};

/// Bits of a unit's and of a weapon's equipment mask, one for each type of weapon.
inline constexpr std::uint32_t weapon_type_count = 5;
inline constexpr std::uint32_t magical_weapon_bit = 1u << 4;

/// Appearance ids that the rules know.
namespace appearance {
inline constexpr std::int32_t none = 0x21ffffff;
inline constexpr std::int32_t first_weapon = 0x21000020; ///< One for each type of weapon.
inline constexpr std::int32_t protector = 0x21000030;
inline constexpr std::int32_t accessory = 0x21000040;
inline constexpr std::int32_t consumable = 0x21000050;
inline constexpr std::int32_t food = 0x21000060;
inline constexpr std::int32_t breakable = 0x21000061;
inline constexpr std::int32_t flammable = 0x21000062;
inline constexpr std::int32_t last_supply = 0x21000063;
inline constexpr std::int32_t first_charm = 0x21000080;
inline constexpr std::int32_t last_charm = 0x21000081;
} // namespace appearance

/// What the middle of a record says about a unit.
struct unit_part_t {
    std::uint32_t equipment_mask = 0;
    std::int32_t step_time = 0;
    std::int32_t kin_id = 0;
    std::int8_t experience_halvings = 0;
    std::int8_t initial_level = 0;
    std::int32_t growth_id = 0;
    std::array<float, 4> growth_base{};
    float base_experience = 0;

    static constexpr std::size_t fld_size = 0x40;
    static void fld_fields(auto& self, auto&& field) {
        field(0x14, self.equipment_mask);
        field(0x18, self.step_time);
        field(0x1c, self.kin_id);
        field(0x20, self.experience_halvings);
        field(0x21, self.initial_level);
        field(0x28, self.growth_id);
        field(0x2c, self.growth_base);
        field(0x3c, self.base_experience);
    }
};

/// The same bytes for an item.
struct item_part_t {
    std::int32_t price_word = 0;
    std::int32_t stack_limit = 0; ///< A weapon has its equipment mask here.
    std::int32_t initial_stack = 0;
    std::int32_t sub_kind = 0;
    std::int32_t sub_kind_value = 0;
    std::uint16_t parameter_descriptor = 0; ///< Four bits for each of the parameter values, lowest first.
    float level_base = 0;
    std::array<float, 4> parameter_values{};

    /// What one parameter value changes.
    struct parameter_t {
        bool used;
        bool is_rate; ///< Of the wearer's current value, else an amount.
        int index;    ///< Of the wearer's four parameters.
        float value;
    };

    /// In tens: the low 21 bits of the word, with their sign.
    [[nodiscard]] constexpr std::int32_t price() const { return price_word << 11 >> 11; }
    [[nodiscard]] constexpr std::uint32_t equipment_mask() const { return static_cast<std::uint32_t>(stack_limit); }
    [[nodiscard]] constexpr parameter_t parameter(std::size_t slot) const {
        const int bits = parameter_descriptor >> (4 * slot);
        return {(bits & 8) != 0, (bits & 4) != 0, bits & 3, parameter_values[slot]};
    }

    static constexpr std::size_t fld_size = 0x40;
    static void fld_fields(auto& self, auto&& field) {
        field(0x14, self.price_word);
        field(0x18, self.stack_limit);
        field(0x1c, self.initial_stack);
        field(0x20, self.sub_kind);
        field(0x24, self.sub_kind_value);
        field(0x28, self.parameter_descriptor);
        field(0x2c, self.level_base);
        field(0x30, self.parameter_values);
    }
};

/// The same bytes for a trap.
struct trap_part_t {
    std::int32_t effect_class = 0; ///< 1 runs an action, 2 to 4 lead off the floor, 5 is a zone, 7 does nothing.
    std::int32_t step_time = 0;
    std::int32_t default_power = 0;
    std::int32_t charge = 0; ///< The life of a zone. Any other trap has its growth id here.
    std::array<float, 4> growth_base{};

    [[nodiscard]] constexpr std::int32_t growth_id() const { return charge; }

    static constexpr std::size_t fld_size = 0x40;
    static void fld_fields(auto& self, auto&& field) {
        field(0x14, self.effect_class);
        field(0x18, self.step_time);
        field(0x20, self.default_power);
        field(0x28, self.charge);
        field(0x2c, self.growth_base);
    }
};

struct unitinf_t {
    std::int32_t id = 0;
    std::int32_t race_kind = 0;
    std::int32_t appearance_id = 0; ///< An item's icon and unidentified name, or a unit's actor record.
    unit_kind_t kind = unit_kind_t::none;
    std::int32_t size = 0; ///< The side of its square, in cells.
    unit_part_t unit;
    item_part_t item;
    trap_part_t trap;
    std::int32_t order = 0; ///< The record's place in the file, set when the table loads.
    fld_flags_t<unit_flag_t, 0x44, 8> flags;

    [[nodiscard]] constexpr bool has(unit_flag_t flag) const { return flags.has(flag); }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 76;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.race_kind);
        field(0x08, self.appearance_id);
        field(0x0c, self.kind);
        field(0x10, self.size);
        field.overlay(0x00, self.unit, !is_item(self.kind) && !is_trap(self.kind));
        field.overlay(0x00, self.item, is_item(self.kind));
        field.overlay(0x00, self.trap, is_trap(self.kind));
        field(0x40, self.order);
        field(0x44, self.flags);
    }
};

inline constinit fld_t<unitinf_t> unit_table{u"btUnit", recorde_order<unitinf_t>};

[[nodiscard]] inline const unitinf_t* find_unitinf(std::int32_t id) {
    return unit_table.find(id);
}

/// Items of the kinds from consumable to material that look like the supply of an appearance; the camp picks its
/// food, its breakables and its last supplies by these.
[[nodiscard]] constexpr bool is_supply_of(const unitinf_t& item, std::int32_t appearance) {
    return item.kind >= unit_kind_t::consumable && item.kind <= unit_kind_t::material &&
           item.appearance_id == appearance;
}

/// The category, 1 to 13, under which a floor counts an item: the five types of weapon, consumables, protectors,
/// accessories, the four kinds of supplies, and the rest.
[[nodiscard]] int entry_category(const unitinf_t& item);

} // namespace velmora::info
