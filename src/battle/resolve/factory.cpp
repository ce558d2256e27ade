/*
 * Turns the kind number of a skill record into a builder function and, through it, into an action
 * object. The constant rows say which numbers have a class; a table made on first use indexes them
 * by number and holds the builders handed to set_effect_kind and set_resolution_kind. Lookups read
 * that same table, so a builder has to be registered before its kind is asked for, or the answer
 * is null.
 */
#include "battle/resolve/factory.h"

#include "data/tables/skill.h"
#include "foundation/system/log_stream.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace velmora::battle::logic {

namespace {

using enum mixin_t;

// Numbers without a class have no row: 10, 33, 39, 40, 43, 44, 46, 48, 50, 53, 54, 57, 60, 64, 74 and 85. Skill
// resolution builds the kinds of 60, 64 and 74 itself, from records of its own.
constexpr std::array<effect_kind_row_t, 74> rows{{
    {2, "attack_t", "", {is_hit, before}},
    {3, "repair_t", "", {}},
    {4, "condition_t", "base_add_condition_t", {is_hit, none}},
    {5, "refresh_t", "", {after, none}},
    {6, "balloon_t", "", {}},
    {7, "warp_t", "", {before, is_hit}},
    {8, "level_t", "", {is_hit, none}},
    {9, "curse_t", "", {is_hit, none}},
    {11, "capture_t", "", {is_hit, none}},
    {12, "summon_t", "", {before, none}},
    {13, "call_t", "base_call_t", {}},
    {14, "refine_t", "", {before, none}},
    {15, "append_t", "", {before, none}},
    {16, "detector_t", "", {before, none}},
    {17, "retreat_t", "", {before, none}},
    {18, "cremation_t", "", {before, none}},
    {19, "remove_t", "", {before, none}},
    {20, "dash_t", "", {before, none}},
    {21, "knockback_t", "", {after, none}},
    {22, "combine_t", "", {}},
    {23, "oust_t", "", {is_hit, none}},
    {24, "mutant_t", "", {}},
    {25, "rev_log_t", "", {}},
    {26, "down_mtg_t", "", {}},
    {27, "forget_map_t", "", {before, none}},
    {28, "inflict_t", "base_add_condition_t", {before, none}},
    {29, "forget_item_t", "", {}},
    {30, "hit_t", "", {is_hit, none}},
    {31, "alert_t", "alert_like_t, global_bad_t", {before, none}},
    {32, "drop_items_t", "", {}},
    {34, "sacrifice_t", "", {}},
    {35, "add_zone_t", "", {is_hit, none}},
    {36, "appraise_t", "", {is_hit, none}},
    {37, "steal_t", "", {is_hit, none}},
    {38, "req_step_t", "", {}},
    {41, "e_summon_t", "base_call_t", {}},
    {42, "absorb_t", "", {after, none}},
    {45, "take_bomb_t", "base_call_t", {before, none}},
    {47, "greed_t", "base_add_condition_t", {}},
    {49, "swap_t", "", {}},
    {51, "walk_t", "", {before, none}},
    {52, "dealert_t", "dealert_like_t", {before, none}},
    {55, "repos_valet_t", "", {before, after}},
    {56, "loss_t", "global_bad_t", {before, none}},
    {58, "add_tp_t", "", {after, none}},
    {59, "add_trap_t", "", {before, none}},
    {61, "copy_conditions_t", "", {}},
    {62, "take_t", "", {is_hit, none}},
    {63, "add_trap_fr_t", "add_trap_b_t", {before, none}},
    {65, "usage_rate_t", "", {}},
    {66, "add_trap_ex_t", "add_trap_b_t", {before, none}},
    {67, "jamming_t", "", {before, none}},
    {68, "drop_equip_t", "drop_or_unequip_t", {is_hit, before}},
    {69, "message_t", "", {before, none}},
    {70, "unequip_t", "drop_or_unequip_t", {is_hit, none}},
    {71, "r_summon_t", "", {before, none}},
    {72, "dark_kfh_t", "", {before, none}},
    {73, "y_summon_t", "base_call_t", {}},
    {75, "s_summon_t", "", {before, none}},
    {76, "the_world_t", "", {before, none}},
    {77, "z_summon_t", "base_call_t", {}},
    {78, "sweets_t", "", {before, none}},
    {79, "decurse_t", "", {before, none}},
    {80, "append_vital_t", "", {is_hit, none}},
    {81, "anacoustic_t", "alert_like_t, global_bad_t", {before, none}},
    {82, "deanacoustic_t", "dealert_like_t", {before, none}},
    {83, "reset_hunger_t", "", {before, none}},
    {84, "handover_t", "", {after, none}},
    {86, "ensuite_t", "", {after, none}},
    {87, "reserve_t<1>", "", {before, none}},
    {88, "reserve_t<2>", "", {before, none}},
    {89, "reserve_t<3>", "", {before, none}},
    {90, "add_trap_eff_t", "add_trap_b_t", {before, none}},
    {91, "nothing_t", "", {}},
}};

// One slot per number from 0 to 91, so that a kind number is its own index without an offset.
constexpr std::size_t kind_span = last_effect_kind + 1;

struct table_t {
    std::array<const effect_kind_row_t*, kind_span> row_of{};
    std::array<effect_kind_builder_t, kind_span> builder_of{};
    /// Kinds already reported as missing, so that the log says it once.
    std::bitset<kind_span> reported;
    /// Those that resolution builds itself, by kind number.
    std::array<effect_kind_builder_t, kind_span> resolution_of{};

    // Numbers without a row keep a null pointer, which is how find_row tells them apart. The index
    // is not checked here, so a row with an id above last_effect_kind needs that constant raised
    // first.
    table_t() {
        for (const auto& row : rows) {
            row_of[static_cast<std::size_t>(row.id)] = &row;
        }
    }
};

// Being local to the function, the table is built on the first call, so builders may also be
// registered while other globals are still being initialised.
table_t& table() {
    static table_t kinds;
    return kinds;
}

const effect_kind_row_t* find_row(std::int32_t id) {
    // The range test must precede the indexing, since the number comes straight from a record.
    // Kind 1 fails here, while kind 10 passes and then finds an empty slot; both give null.
    if (id < first_effect_kind || id > last_effect_kind) {
        return nullptr;
    }
    return table().row_of[static_cast<std::size_t>(id)];
}

} // namespace

std::optional<effect_kind_row_t> effect_kind_row(std::int32_t id) {
    const auto* row = find_row(id);
    return row ? std::optional(*row) : std::nullopt;
}

// A second call for the same number replaces the builder, and a null builder disconnects the kind.
// Kinds 60, 64 and 74 have no row and are refused here; they go through set_resolution_kind.
bool set_effect_kind(std::int32_t id, effect_kind_builder_t builder) {
    if (!find_row(id)) {
        return false;
    }
    table().builder_of[static_cast<std::size_t>(id)] = builder;
    return true;
}

namespace {

constexpr std::array<std::int32_t, 3> resolution_kinds{60, 64, 74};

bool is_resolution_kind(std::int32_t id) {
    return std::find(resolution_kinds.begin(), resolution_kinds.end(), id) != resolution_kinds.end();
}

} // namespace

bool set_resolution_kind(std::int32_t id, effect_kind_builder_t builder) {
    if (!is_resolution_kind(id)) {
        return false;
    }
    // The test above leaves only 60, 64 and 74, all within the array, so the index needs no range
    // check.
    table().resolution_of[static_cast<std::size_t>(id)] = builder;
    return true;
}

// The two families differ when nothing is connected: a resolution kind gives null silently, while
// any other kind goes through effect_kind_builder and may be logged.
effect_kind_builder_t resolution_kind_builder(const info::skillinf_t& definition) {
    if (is_resolution_kind(definition.kind)) {
        return table().resolution_of[static_cast<std::size_t>(definition.kind)];
    }
    return effect_kind_builder(definition);
}

bool effect_kind_built(std::int32_t id) {
    // find_row comes first because it also guards the index. Resolution builders are not looked
    // at, so 60, 64 and 74 answer false even when connected.
    return find_row(id) && table().builder_of[static_cast<std::size_t>(id)] != nullptr;
}

effect_kind_builder_t effect_kind_builder(const info::skillinf_t& definition) {
    const std::int32_t id = definition.kind;
    const auto* row = find_row(id);
    // A number without a row, such as 10, ends here without a log entry.
    if (!row) {
        return nullptr;
    }
    auto& kinds = table();
    const auto slot = static_cast<std::size_t>(id);
    if (const auto builder = kinds.builder_of[slot]) {
        return builder;
    }
    // A kind with a class that is not connected refuses the line rather than pretending to apply it.
    if (!kinds.reported[slot]) {
        // The mark is kept per kind and not per skill: if two skills use the same unconnected
        // kind, the log names the first one asked for.
        kinds.reported[slot] = true;
        GetLogStream() << os::format(u"battle: effect kind %d (%s) is not available; skill %08x has no effect from it",
                                     id, row->class_name, definition.id)
                       << log_endl;
    }
    return nullptr;
}

std::unique_ptr<action_t> make_action(act::action_t& order, unit_snapshot_t& attacker, footer_ids_t& footer_ids,
                                      level_result_ctx_t& request, const info::skillinf_t& definition,
                                      const info::skillinf_t* header) {
    const auto builder = effect_kind_builder(definition);
    // Without a builder the caller receives a null pointer and must be ready for it.
    return builder ? builder(order, attacker, footer_ids, request, definition, header) : nullptr;
}

} // namespace velmora::battle::logic
