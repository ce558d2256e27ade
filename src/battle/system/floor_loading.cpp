/*
 * Turns the floor state kept in script values into a standing floor. load_stratum fills
 * floor_context and chooses by the kind of floor between a fixed and a generated layout; either
 * path builds it, notes its source and room size, and ends in start_field_load. A load fails on a
 * missing floor record, a size that cannot be saved or a failed build. The noted source and room
 * size are then unchanged, but the rest of floor_context already describes the new floor.
 */
#include "battle/system/floor_loading.h"

#include "battle/system/floor_change.h"
#include "battle/system/lowers.h"
#include "battle/system/system.h"
#include "core/world/has_3d.h"
#include "data/config.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/log_stream.h"
#include "store/state/script_values.h"
#include "stratum/field_pieces.h"
#include "stratum/stratum.h"

#include <limits>

namespace velmora::battle {

namespace {

namespace config_id {
constexpr std::int32_t before_boss_x = 91;
constexpr std::int32_t before_boss_z = 92;
constexpr std::int32_t large_x = 93;
constexpr std::int32_t large_z = 94;
} // namespace config_id

constexpr std::int32_t before_boss_side = 5;
constexpr std::int32_t large_side = 9;

namespace fixed_mode {
// Handed to choose_layout with the layout id: detours and side floors use `plain`, boss floors
// without a room size `boss`, and the default case `own`.
constexpr std::int32_t own = 0;
constexpr std::int32_t boss = 1;
constexpr std::int32_t plain = 2;
} // namespace fixed_mode

constexpr std::int32_t plain_field_mode = 1;
constexpr std::int32_t alternative_field_mode = 5;

bool build(system_t& system, const stratum::layout_source_t& source) {
    // A set hook replaces the build entirely, its result included.
    if (const auto& hook = floor_load_hooks().build_layout) {
        return hook(system, source);
    }
    stratum::stratum_holder_t holder(system.floor_slot());
    return holder.build(&system.drawers(), &system.advancers(), source);
}

/// A side from btConfig; one that is missing or has no cells takes the default.
std::int32_t config_side(std::int32_t id, std::int32_t fallback) {
    const std::int32_t side = config_int_or(id, fallback);
    // Guards against an entry that exists but is unusable: a side of 0 before a boss becomes 5.
    return side >= 1 ? side : fallback;
}

bool fits_int16(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

// One set for the whole program, made on first use. The hooks used here are tested before each
// call, so an unset one is skipped.
floor_load_hooks_t& floor_load_hooks() {
    static floor_load_hooks_t hooks;
    return hooks;
}

bool system_t::load_stratum(bool flag) {
    // The context is filled first because the steps after it read it: the record is found by the
    // new id, the event is rolled from the context, and the switch below asks it for its kind.
    floor_context.state_word = static_cast<std::uint32_t>(data::ivalue_at(floor_value::state_word));
    floor_context.floor_id = data::ivalue_at(floor_value::floor_id);
    floor_context.level = data::ivalue_at(floor_value::floor_level);
    floor_context.mode = floor_mode;
    floor_context.record = info::find_floorinf_by_id(floor_context.floor_id);
    preload_races = (floor_context.state_word & info::floor_word::own_room_size) == 0;
    floor_event = roll_floor_event(floor_context);
    clear_floor_marks();
    // Runs with the new context in place and the marks already cleared, but before the record is
    // checked, so it has to cope with a null record.
    if (const auto& refill = floor_load_hooks().refill_races) {
        refill(*this);
    }
    const info::floorinf_t* record = floor_context.record;
    // By now the context, the floor event and the marks have changed, so a false answer does not
    // mean that the system is as it was.
    if (record == nullptr) {
        log_error("no floor record for floor " + std::to_string(floor_context.floor_id));
        return false;
    }
    const std::string& name = record->field_name;
    const std::int32_t x = record->room_size_x();
    const std::int32_t z = record->room_size_z();
    switch (floor_context.kind()) {
    case floor_kind::detour:
    case floor_kind::side: return load_raw_stratum(fixed_mode::plain, record->layout_id, name, 2, flag);
    case floor_kind::before_boss:
        return load_random_stratum(config_side(config_id::before_boss_x, before_boss_side),
                                   config_side(config_id::before_boss_z, before_boss_side), name, 2, flag);
    case floor_kind::boss: {
        // Three sources in order of precedence: a size from the field's boss rooms, the floor
        // record's own size, and last the fixed layout. A z of 0 marks a record without a size; x
        // is not tested.
        const std::optional<stratum::fieldinf_t> field = field_record_of_floor(*record);
        if (const auto size = field ? boss_room_size(field->boss_room_sizes) : std::nullopt) {
            return load_random_stratum((*size)[0], (*size)[1], name, 2, flag);
        }
        return z != 0 ? load_random_stratum(x, z, name, 2, flag)
                      : load_raw_stratum(fixed_mode::boss, record->layout_id, name, 2, flag);
    }
    case floor_kind::large:
        return load_random_stratum(config_side(config_id::large_x, large_side),
                                   config_side(config_id::large_z, large_side), name, 2, flag);
    default:
        // Both are needed for a generated room: the bit in the state word and a size in the
        // record. Otherwise the fixed layout is used.
        if ((floor_context.state_word & info::floor_word::own_room_size) != 0 && z != 0) {
            return load_random_stratum(x, z, name, 2, flag);
        }
        return load_raw_stratum(fixed_mode::own, record->layout_id, name, 2, flag);
    }
}

bool system_t::load_raw_stratum(std::int32_t mode, std::int32_t layout_id, const std::string& name, std::int32_t detail,
                                bool flag) {
    // The source and the room size change only with a floor built from them, so that a save after a failed load
    // still describes the floor that stands.
    const stratum::layout_choice_t choice = stratum::choose_layout(seeds, mode, static_cast<std::uint32_t>(layout_id));
    if (!build(*this, choice.source)) {
        return false;
    }
    floor_source =
        floor_source_t{.kind = floor_source_t::fixed, .detail = detail, .layout_id = layout_id, .field_name = name};
    // Taken from the same choice that was built, so the noted size belongs to the layout that
    // stands.
    floor_context.room_x = choice.size.width;
    floor_context.room_z = choice.size.height;
    return start_field_load(name, detail, flag);
}

bool system_t::load_random_stratum(std::int32_t size_x, std::int32_t size_z, const std::string& name,
                                   std::int32_t detail, bool flag) {
    // A save keeps the size in 16 bits.
    if (!fits_int16(size_x) || !fits_int16(size_z)) {
        log_error("a generated floor of " + std::to_string(size_x) + " x " + std::to_string(size_z) +
                  " blocks cannot be kept");
        return false;
    }
    if (!build(*this, stratum::sized_random_layout(seeds, size_x, size_z))) {
        return false;
    }
    floor_source = floor_source_t{.kind = floor_source_t::generated,
                                  .detail = detail,
                                  .size_x = static_cast<std::int16_t>(size_x),
                                  .size_z = static_cast<std::int16_t>(size_z),
                                  .field_name = name};
    floor_context.room_x = size_x;
    floor_context.room_z = size_z;
    return start_field_load(name, detail, flag);
}

bool system_t::start_field_load(const std::string& name, std::int32_t detail, bool /*flag*/) {
    // The slot can be empty after a successful build, for instance when a build hook makes no
    // floor. The load then counts as done, without a field.
    stratum::stratum_t* floor = floor_.get();
    if (floor == nullptr) {
        return true;
    }
    set_lowers_grid_size(static_cast<std::uint32_t>(floor->width()), static_cast<std::uint32_t>(floor->height()));
    load_field(stratum::field_loader(*floor, seeds, detail, acp_to_wide(name)));
    // Stands after load_field because it asks the floor's field for the flag: 5 with it, 1
    // without.
    set_layer_point(floor->field().has(stratum::field_flag_t::alternative_field_mode) ? alternative_field_mode
                                                                                      : plain_field_mode);
    if (const auto& capture = core::effect_passes().capture_view) {
        capture();
    }
    return true;
}

// Empties every entry but keeps the array's size. load_stratum calls it on each load, so marks do
// not carry over from one floor to the next.
void system_t::clear_floor_marks() {
    floor_marks.fill(std::nullopt);
}

} // namespace velmora::battle
