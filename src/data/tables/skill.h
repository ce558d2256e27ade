#pragma once

#include "data/tables/parameter_words.h"
#include "klib/fld.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

/// The skill table. A skill is a main record under its id, and effect lines under the id with effect_line_bit set.
namespace velmora::info {

inline constexpr std::int32_t effect_line_bit = 0x800000;

enum class skill_flag_t {
    never_remembered = fld_bit(0x4c, 0), ///< As an npc's last skill.
    excludes_missed_targets = fld_bit(0x4c, 1),
    switches_without_action = fld_bit(0x4c, 5),
    remembers_player = fld_bit(0x4c, 6),
    returns_to_remembered_player = fld_bit(0x4c, 7),

    switches_to_partner = fld_bit(0x4d, 0),
    switches_to_first_hero = fld_bit(0x4d, 1),
    switches_to_second_hero = fld_bit(0x4d, 2),
    switches_to_third_hero = fld_bit(0x4d, 3),
    no_turn_hold = fld_bit(0x4d, 4),
    waits_for_target = fld_bit(0x4d, 5),
    mode_1_only = fld_bit(0x4d, 6), ///< Of the npc phase.
    mode_2_only = fld_bit(0x4d, 7),

    unconditional_for_enemies = fld_bit(0x4e, 0),
    facing_only = fld_bit(0x4e, 1),
    selector_from_own_passives = fld_bit(0x4e, 2),
    area_from_own_passives = fld_bit(0x4e, 3),
    takes_attack_passives = fld_bit(0x4e, 5),
    needs_tp = fld_bit(0x4e, 6), ///< Unusable unless the TP cost is covered.

    spares_companions = fld_bit(0x50, 0), ///< Also aims along diagonals.
    has_follow_up = fld_bit(0x50, 1),
    range_of_all_cells = fld_bit(0x50, 2),
    range_of_straight_lines = fld_bit(0x50, 3),
    unused_with_foe_in_range = fld_bit(0x50, 4),
    no_dp_cost = fld_bit(0x50, 5), ///< The deviltry view lists these last.
    attack_like = fld_bit(0x50, 6),
    preamble_voice = fld_bit(0x50, 7),

    results_before_moving = fld_bit(0x51, 0),
    never_warps = fld_bit(0x51, 1),
    camera_turns_to_player = fld_bit(0x51, 2),
    marks_position = fld_bit(0x51, 3),
    involves_all_units = fld_bit(0x51, 4),
    no_hurt_speech = fld_bit(0x51, 5),
    spares_player = fld_bit(0x51, 6),
    spares_user = fld_bit(0x51, 7),

    no_dp_gain = fld_bit(0x52, 0),
    logs_missed_targets = fld_bit(0x52, 1),
    always_framed = fld_bit(0x52, 2),
    clears_player_panel = fld_bit(0x52, 3),
    self_use_by_chance = fld_bit(0x52, 4),
    places_companions = fld_bit(0x52, 5),
    needs_full_hp = fld_bit(0x52, 6),
    strikes_twice = fld_bit(0x52, 7),

    never_reflected = fld_bit(0x53, 0),
    can_be_guarded = fld_bit(0x53, 1), ///< A guarding unit may take it for the player.
    remembers_targets = fld_bit(0x53, 2),
    previews_walk_line = fld_bit(0x53, 3),
    farthest_target_first = fld_bit(0x53, 4),
    results_at_start = fld_bit(0x53, 5),
    results_half_early = fld_bit(0x53, 6),
    results_quarter_early = fld_bit(0x53, 7),

    announced_as_spell = fld_bit(0x54, 0),
    aggressive = fld_bit(0x54, 1),
    trap_may_exclude_target = fld_bit(0x54, 2),
    aims_at_friends = fld_bit(0x54, 4),
    aims_at_foes = fld_bit(0x54, 5), ///< Only such an effect can be reflected.
    line_check = fld_bit(0x54, 6),
    normal_attack = fld_bit(0x54, 7),

    announced_as_technique = fld_bit(0x55, 0),
    plain_presentation = fld_bit(0x55, 1),
    announced_as_item = fld_bit(0x55, 2),
    deviltry = fld_bit(0x55, 3),
    hit_test = fld_bit(0x55, 4),
    before_main_record = fld_bit(0x55, 5),
    needs_stance = fld_bit(0x55, 7), ///< The stance is passive 40.

    barred_by_stance = fld_bit(0x56, 0),
    frames_action = fld_bit(0x56, 1),
    frames_reaction = fld_bit(0x56, 2),
    no_preamble = fld_bit(0x56, 3),
    leaves_trail = fld_bit(0x56, 4),
    not_judged_by_npcs = fld_bit(0x56, 5),
    free_on_miss = fld_bit(0x56, 6),

    finds_own_target = fld_bit(0x57, 1),
    skips_linked_units = fld_bit(0x57, 2),
    camera_leads_at_end = fld_bit(0x57, 3),
    likelier_while_linked = fld_bit(0x57, 4),
    frames_all_targets = fld_bit(0x57, 5),
    forced = fld_bit(0x57, 6), ///< Counts as used without a target.
    unnamed_use_line = fld_bit(0x57, 7),
};

/// The bits of an attack's first parameter word.
namespace attack_flag {
inline constexpr std::int32_t physical = 1 << 0;
inline constexpr std::int32_t magical = 1 << 1;
inline constexpr std::int32_t from_max_hp = 1 << 2;
inline constexpr std::int32_t from_current_hp = 1 << 3;
inline constexpr std::int32_t fixed_damage = 1 << 4;
inline constexpr std::int32_t no_damage = 1 << 5;
inline constexpr std::int32_t conditional_scaling = 1 << 6;
inline constexpr std::int32_t ignores_defence = 1 << 7;
inline constexpr std::int32_t critical_against_kin = 1 << 8;
inline constexpr std::int32_t unanswerable = 1 << 9; ///< Neither reflected by chance nor countered.
inline constexpr std::int32_t halved = 1 << 10;
inline constexpr std::int32_t certain_kill = 1 << 11;
inline constexpr std::int32_t gang_attack = 1 << 12;
inline constexpr std::int32_t item_attack = 1 << 13;
inline constexpr std::int32_t one_damage = 1 << 14;
inline constexpr std::int32_t tuned_critical = 1 << 15;
inline constexpr std::int32_t leaves_alive = 1 << 16;
inline constexpr std::int32_t doubled_when_attacker_marked = 1 << 17;
inline constexpr std::int32_t times_party_mp = 1 << 18;
inline constexpr std::int32_t never_wakes = 1 << 20;
inline constexpr std::int32_t slayer = 1 << 21;
inline constexpr std::int32_t trail_path = 1 << 22;
inline constexpr std::int32_t stronger_when_defender_marked = 1 << 24;
} // namespace attack_flag

/// The bits of a record's target mask. It names the sides that it spares, or with only_these the sides that it takes.
namespace target_mask {
inline constexpr std::uint8_t only_these = 1 << 0;
inline constexpr std::uint8_t player = 1 << 1;
inline constexpr std::uint8_t companions = 1 << 2;
inline constexpr std::uint8_t common_enemies = 1 << 3;
inline constexpr std::uint8_t key_enemies = 1 << 4;
inline constexpr std::uint8_t special_units = 1 << 5;
inline constexpr std::uint8_t nobody = 1 << 6;
} // namespace target_mask

struct skillinf_t {
    std::int32_t id = 0;
    std::int8_t mp_cost = 0; ///< A negative cost takes all there is, and needs at least its magnitude.
    std::int8_t tp_cost = 0;
    std::int16_t dp_cost = 0;   ///< Also the DP at which a deviltry skill unlocks.
    std::int32_t singly_id = 0; ///< Names the presentation; own_presentation stands for the record's id.
    std::int32_t range_id = 0;  ///< In btRange, or range_from_weapon.
    std::int32_t selector_id = 0;
    std::int32_t order = 0; ///< The record's place in the file, set when the table loads.
    std::int32_t kind = 0;  ///< Of effect.
    parameter_words_t<5> params;
    float scale = 0;
    float bias = 0;
    float ratio = 0;
    float extra = 0;
    std::int32_t element = 0; ///< 0 to 2, no_element or users_element.
    std::uint8_t targets = 0; ///< Bits of target_mask.
    fld_flags_t<skill_flag_t, 0x4c, 12> flags;

    static constexpr std::int32_t own_presentation = 0x23ffffff;
    static constexpr std::int32_t range_from_weapon = 0x22ffffff;
    static constexpr std::int32_t no_element = -1;
    static constexpr std::int32_t users_element = -2;

    [[nodiscard]] constexpr bool has(skill_flag_t flag) const { return flags.has(flag); }

    // The parameters of an attack.
    [[nodiscard]] constexpr bool attack_has(std::int32_t flag) const { return (params[0] & flag) != 0; }
    [[nodiscard]] constexpr std::int32_t attack_kin() const { return params[1]; }
    [[nodiscard]] constexpr std::int8_t heavy_hit_percent() const { return params.byte(2, 0); }
    [[nodiscard]] constexpr std::int8_t miss_percent() const { return params.byte(2, 1); }
    [[nodiscard]] constexpr std::int8_t critical_percent() const { return params.byte(2, 2); }

    /// Of a group skill, the rates of the skills in its first four parameter words.
    [[nodiscard]] constexpr std::array<float, 4> group_rates() const {
        return {std::bit_cast<float>(params[4]), scale, bias, ratio};
    }
    /// Of a support pick, the weights of the skills in its first four parameter words.
    [[nodiscard]] constexpr std::array<float, 4> pick_weights() const { return {scale, bias, ratio, extra}; }

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 88;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.mp_cost);
        field(0x05, self.tp_cost);
        field(0x06, self.dp_cost);
        field(0x08, self.singly_id);
        field(0x0c, self.range_id);
        field(0x10, self.selector_id);
        field(0x18, self.order);
        field(0x1c, self.kind);
        field(0x20, self.params); // 0x20, 0x24, 0x28, 0x2c, 0x30
        field(0x34, self.scale);
        field(0x38, self.bias);
        field(0x3c, self.ratio);
        field(0x40, self.extra);
        field(0x44, self.element);
        field(0x48, self.targets);
        field(0x4c, self.flags);
    }
};

inline constinit fld_t<skillinf_t> skill_table{u"btSkill", recorde_order<skillinf_t>};

/// The first record with this id, or null.
[[nodiscard]] inline const skillinf_t* skillinf_lookup(std::int32_t id) {
    return skill_table.find(id);
}

/// Whether the effect is hostile to its target.
[[nodiscard]] bool condition_entry_is_marked(const skillinf_t& effect);

/// Whether a target mask takes a unit. The low byte of sides holds the party's side bits, the high byte the enemies'.
[[nodiscard]] bool flags_compatible(std::uint8_t mask, std::uint16_t sides);

/// The rank of a unit with these side bits: 0 for the party, 2 for a key enemy, 1 for any other enemy.
[[nodiscard]] int flag_level(std::uint16_t sides);

} // namespace velmora::info
