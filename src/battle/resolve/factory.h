#pragma once

#include "battle/logic/action.h"

#include <cstdint>
#include <optional>
#include <string_view>

/// The table of effect kinds by number. `make_action` (battle/logic/action.h) is the only place where an effect line
/// becomes an object; the kinds plug into this table as they are built.
namespace velmora::battle::logic {

/// A kind's capabilities, in the order its class declares them.
enum class mixin_t : std::uint8_t { none, is_hit, before, after };

struct effect_kind_row_t {
    std::int32_t id = 0;
    std::string_view class_name;
    /// The bases between the class and action_t, nearest first; empty when none.
    std::string_view bases;
    std::array<mixin_t, 2> mixins{};
};

using effect_kind_builder_t = std::unique_ptr<action_t> (*)(act::action_t& order, unit_snapshot_t& attacker,
                                                            footer_ids_t& footer_ids, level_result_ctx_t& request,
                                                            const info::skillinf_t& definition,
                                                            const info::skillinf_t* header);

inline constexpr std::int32_t first_effect_kind = 2;
inline constexpr std::int32_t last_effect_kind = 91;
/// A header record: it makes no object but goes to every other effect of the use.
inline constexpr std::int32_t header_kind = 1;

/// The row of a kind number; none for the numbers that have no class.
[[nodiscard]] std::optional<effect_kind_row_t> effect_kind_row(std::int32_t id);

/// Connects a kind's class; false for a number without a row.
bool set_effect_kind(std::int32_t id, effect_kind_builder_t builder);
/// The builder of the definition's kind. Null for a number without a class, and for a kind whose class is not
/// connected yet, which the log reports once.
[[nodiscard]] effect_kind_builder_t effect_kind_builder(const info::skillinf_t& definition);
/// The kinds that skill resolution builds itself, from records of its own: 60 `bad_condition_t`, 64
/// `hug_condition_t`, 74 `auto_capture_t`. No definition reaches them through make_action.
bool set_resolution_kind(std::int32_t id, effect_kind_builder_t builder);
/// The builder of a resolution kind, or of a table kind (28 `inflict_t`); null while it is not connected.
[[nodiscard]] effect_kind_builder_t resolution_kind_builder(const info::skillinf_t& definition);
/// Whether the kind's class is connected.
[[nodiscard]] bool effect_kind_built(std::int32_t id);

} // namespace velmora::battle::logic
