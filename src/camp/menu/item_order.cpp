/*
 * Puts item records into menu order with a stable merge sort over a layered comparison. item_less
 * goes from who wears a piece through identification, table order, kind, weapon mask and seals to
 * strength and stack size, and the first difference decides. The strength step weighs ratings or
 * skill effects using the stats in the context, and rating_compare offers it separately for
 * identified items. Records are sorted in place, with one scratch buffer shared by the whole
 * recursion.
 */
#include "camp/menu/item_order.h"

#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "store/items/equipment.h"
#include "store/items/stats.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

namespace velmora::camp {

namespace {

using data::item_record_t;
using info::unit_kind_t;

// The mask keeps owners within 24 bits, below the two band values that follow, so the bands of
// wear_key cannot overlap.
constexpr std::uint32_t unit_id_mask = 0xFFFFFF;
constexpr std::uint32_t worn_by_another = 0x1000000;
constexpr std::uint32_t wearable_by_unit = 0x2000000;
constexpr std::uint32_t not_worn = 0xFFFFFFFE;

constexpr std::int32_t kind_weapon = static_cast<std::int32_t>(unit_kind_t::weapon);
constexpr std::int32_t kind_consumable = static_cast<std::int32_t>(unit_kind_t::consumable);

// Effect kinds whose strength can be compared between two stacks.
constexpr std::int32_t effect_recovery = 2;
constexpr std::int32_t effect_scaled = 3;

// Formula bits of a recovery's first flag byte.
constexpr std::int32_t formula_base_only = 0x10;
constexpr std::int32_t formula_plus_first = 0x04;
constexpr std::int32_t formula_half_first = 0x08;
constexpr std::int32_t formula_plus_fourth = 0x02;

// Runs up to this length go to insertion sort: 100 records split into halves of 50 and then
// quarters of 25, which are sorted directly.
constexpr std::size_t insertion_limit = 32;

// Records without table data get the largest value and so sort behind those that have it; order_of
// does the same.
std::int32_t kind_of(const item_record_t& item) {
    return item.info ? static_cast<std::int32_t>(item.info->kind) : INT_MAX;
}

std::int32_t order_of(const item_record_t& item) {
    return item.info ? item.info->order : INT_MAX;
}

bool identified(const item_record_t& item) {
    if (item.id == 0) {
        return false;
    }
    // With neither flag set the table's default decides; with both set, identified wins.
    const std::uint32_t appraisal = item.flags & (data::item_flag::unidentified | data::item_flag::identified);
    if (appraisal == 0) {
        return item.info && item.info->has(info::unit_flag_t::identified_by_default);
    }
    return (appraisal & data::item_flag::identified) != 0;
}

// Smaller keys go first. For unit 0x10000001 its own gear gets 0x1, gear of 0x10000002 gets
// 0x1000002, an unworn weapon it can wear gets 0x2000001, and everything else gets not_worn.
std::uint32_t wear_key(const item_record_t& item, std::int32_t unit) {
    const auto owner = static_cast<std::uint32_t>(item.owner);
    const auto current = static_cast<std::uint32_t>(unit);
    if (item.is_equipment() && owner != 0) {
        return (owner & unit_id_mask) + (owner != current ? worn_by_another : 0);
    }
    if (item.is_equipment() && kind_of(item) == kind_weapon &&
        data::item_equip_check(item, unit) == data::item_result::ok) {
        return wearable_by_unit + (current & unit_id_mask);
    }
    return not_worn;
}

// Counts from 0 to 3. The second slot counts only where the table grants two, so a value left in
// it on another item is ignored.
std::int32_t appends_of(const item_record_t& item) {
    if (!item.is_equipment()) {
        return 0;
    }
    const bool two = item.info && item.info->has(info::unit_flag_t::two_seal_slots);
    std::int32_t count = item.appends[0] > 0 ? 1 : 0;
    if (two && item.appends[1] > 0) {
        ++count;
    }
    return count + (item.has(data::item_flag::extra_seal) ? 1 : 0);
}

double rating(const item_record_t& item, const data::parameters_t& stats) {
    const std::array<double, 4> parts = data::item_stats(item, stats);
    // Rounding makes small differences a tie: sums of 12.2 and 12.4 both rate 12, and the later
    // criteria decide.
    return ::round_half_even(std::accumulate(parts.begin(), parts.end(), 0.0));
}

double stat_value(const data::parameters_t& stats, std::int32_t selector) {
    // Selectors 1 to 4 pick stats 0 to 3; any other contributes nothing, which leaves only the
    // effect's base.
    return selector >= 1 && selector <= 4 ? stats[static_cast<std::size_t>(selector - 1)] : 0.0;
}

double effect_value(const info::skillinf_t& effect, const data::parameters_t& stats) {
    const double rate = effect.scale;
    const double base = effect.bias;
    if (effect.kind == effect_recovery) {
        const std::int32_t formula = effect.params.byte(0, 0);
        double b = 0;
        // The bits are tested in this order and the first one set wins, so 0x14 uses the base
        // alone. With none set, the second stat is added.
        if ((formula & formula_base_only) != 0) {
            b = base;
        } else if ((formula & formula_plus_first) != 0) {
            b = base + stats[0];
        } else if ((formula & formula_half_first) != 0) {
            b = stats[0] * 0.5 + base;
        } else if ((formula & formula_plus_fourth) != 0) {
            b = base + stats[3];
        } else {
            b = base + stats[1];
        }
        // The floor of 1 applies before and after the rate. With the half formula, bias 10, first
        // stat 40 and rate 0.5, the base is 30 and the result 15.
        return std::max(1.0, std::max(1.0, b) * rate);
    }
    const double s = stat_value(stats, effect.params[2]);
    return std::max(1.0, (rate * s + base) * effect.ratio);
}

int by_smaller(double a, double b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Step 2 of the strength comparison: two stacks whose effects are of one comparable kind.
int compare_effects(const item_record_t& a, const item_record_t& b, const data::parameters_t& stats) {
    const info::skillinf_t* const ea = info::skillinf_lookup(a.id);
    const info::skillinf_t* const eb = info::skillinf_lookup(b.id);
    if (!ea || !eb || ea->kind != eb->kind) {
        return 0;
    }
    // Scaled effects must also agree in their second parameter; otherwise 0 leaves the decision to
    // the kind checks in compare_strength.
    const bool comparable =
        ea->kind == effect_recovery || (ea->kind == effect_scaled && ea->params[1] == eb->params[1]);
    return comparable ? by_smaller(effect_value(*ea, stats), effect_value(*eb, stats)) : 0;
}

template <class Less>
void insertion_sort(std::span<item_record_t> records, const Less& less) {
    for (std::size_t i = 1; i < records.size(); ++i) {
        item_record_t moving = records[i];
        std::size_t j = i;
        // The strict test stops at an equal record, so equal records keep their order here as
        // well.
        while (j > 0 && less(moving, records[j - 1])) {
            records[j] = records[j - 1];
            --j;
        }
        records[j] = moving;
    }
}

// Takes from the right only when it goes strictly first, which keeps equal records in their order.
template <class Less>
void merge_sort(std::span<item_record_t> records, std::vector<item_record_t>& buffer, const Less& less) {
    if (records.size() <= insertion_limit) {
        insertion_sort(records, less);
        return;
    }
    const std::size_t middle = records.size() / 2;
    merge_sort(records.first(middle), buffer, less);
    merge_sort(records.subspan(middle), buffer, less);
    // Both halves are finished by now, so the shared buffer is free to take a copy of this run.
    // From here its size equals the run's length and bounds the right half.
    buffer.assign(records.begin(), records.end());
    std::size_t left = 0;
    std::size_t right = middle;
    std::size_t out = 0;
    while (left < middle && right < buffer.size()) {
        records[out++] = less(buffer[right], buffer[left]) ? buffer[right++] : buffer[left++];
    }
    while (left < middle) {
        records[out++] = buffer[left++];
    }
    while (right < buffer.size()) {
        records[out++] = buffer[right++];
    }
}

/// The strength comparison of two items that count as identified.
int compare_strength(const item_record_t& a, const item_record_t& b, const item_sort_context_t& context) {
    // A positive result means that a is the stronger. Two pieces of equipment or two consumables
    // compare by rating, other pairs of stacks by effect, and mixed pairs go straight to the kind
    // checks.
    const bool a_single = a.is_equipment();
    const bool b_single = b.is_equipment();
    const std::int32_t a_kind = kind_of(a);
    const std::int32_t b_kind = kind_of(b);
    if ((a_single && b_single) || (a_kind == kind_consumable && b_kind == kind_consumable)) {
        if (const int by_rating = by_smaller(rating(a, context.stats), rating(b, context.stats)); by_rating != 0) {
            return by_rating;
        }
    } else if (!a_single && !b_single) {
        if (const int by_effect = compare_effects(a, b, context.stats); by_effect != 0) {
            return by_effect;
        }
    }
    // On a tie or a mixed pair, a weapon outranks anything else, then a consumable, then equipment
    // over a stack.
    if ((a_kind == kind_weapon) != (b_kind == kind_weapon)) {
        return a_kind == kind_weapon ? 1 : -1;
    }
    if ((a_kind == kind_consumable) != (b_kind == kind_consumable)) {
        return a_kind == kind_consumable ? 1 : -1;
    }
    if (a_single != b_single) {
        return a_single ? 1 : -1;
    }
    return 0;
}

} // namespace

int rating_compare(const item_record_t& a, const item_record_t& b, const item_sort_context_t& context) {
    // An unidentified item on either side gives 0, so 0 does not prove equal strength.
    return identified(a) && identified(b) ? compare_strength(a, b, context) : 0;
}

bool item_less(const item_record_t& a, const item_record_t& b, const item_sort_context_t& context) {
    const std::uint32_t a_wear = wear_key(a, context.unit);
    const std::uint32_t b_wear = wear_key(b, context.unit);
    if (a_wear != b_wear) {
        return a_wear < b_wear;
    }
    if (!identified(a) || !identified(b)) {
        // Within one appearance group, or without table data, the identified item goes first and
        // two unidentified ones tie. Different groups go on to the table order.
        const bool groups_differ = a.info && b.info && a.info->appearance_id != b.info->appearance_id;
        if (!groups_differ) {
            return identified(a);
        }
    }
    if (order_of(a) != order_of(b)) {
        return order_of(a) < order_of(b);
    }
    if (kind_of(a) != kind_of(b)) {
        return kind_of(a) < kind_of(b);
    }
    if (kind_of(a) == kind_weapon && kind_of(b) == kind_weapon) {
        // The weapon kind is read from info, so info is present on both sides here.
        const std::uint32_t a_word = a.info->item.equipment_mask();
        const std::uint32_t b_word = b.info->item.equipment_mask();
        if (a_word != b_word) {
            return a_word < b_word;
        }
    }
    if (a.is_equipment() && b.is_equipment()) {
        const std::int32_t a_appends = appends_of(a);
        const std::int32_t b_appends = appends_of(b);
        if (a_appends != b_appends) {
            // More seals go first, the reverse of the smaller-first rule of the steps above.
            return a_appends > b_appends;
        }
    }
    // Unidentified items of different groups have gone on as identified ones, so their strength counts too.
    if (const int by_rating = compare_strength(a, b, context); by_rating != 0) {
        // The weaker item goes first.
        return by_rating < 0;
    }
    if (!a.is_equipment() && !b.is_equipment() && a.stack != b.stack) {
        return a.stack > b.stack;
    }
    // Full ties must give false in both directions; the stable sort then leaves such records in
    // their present order.
    return false;
}

void organize_items(std::span<item_record_t> records, const item_sort_context_t& context) {
    const auto less = [&context](const item_record_t& a, const item_record_t& b) { return item_less(a, b, context); };
    std::vector<item_record_t> buffer;
    // Reserving the full length once means that no assign in the recursion has to allocate, since
    // every run is at most this long.
    buffer.reserve(records.size());
    merge_sort(records, buffer, less);
}

void organize_container(data::item_container_t container, const data::parameters_t& stats) {
    // Sorts the store's own list, so indices into it taken earlier may point to other records
    // afterwards.
    organize_items(data::edit_item_list(container).records, {.unit = data::save_list_front(), .stats = stats});
}

} // namespace velmora::camp
