/*
 * Gives a new item its stack, seals, level and starting state. init_item is the general entry;
 * with a floor it goes through roll_new_equipment, which rolls seals first and the level after,
 * because the level's range depends on how many seals there are. Rates come from the drop tables
 * by floor level and difficulty. The random engines are shared between items, so the number and
 * order of draws affect what later items get.
 */
#include "store/items/generation.h"

#include "data/config.h"
#include "data/random/weighted_pick.h"
#include "data/tables/drops.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "platform/math/convert.h"
#include "store/items/item.h"
#include "store/items/seals.h"

#include <algorithm>
#include <iterator>

namespace velmora::data {
namespace {

using engine_t = Xorshift::xorshift_t<64>;

constexpr std::int32_t level_cap_cell = 10;
constexpr std::int32_t bottom_floor_cell = 102;
constexpr std::int32_t bottom_factor_cell = 103;
constexpr std::int32_t top_floor_cell = 104;
constexpr std::int32_t top_factor_cell = 105;

constexpr std::int32_t protector_code_offset = 20;
constexpr std::int32_t curseless_floor_id = 0x25000001;

bool is_weapon(const item_record_t& item) {
    return item_kind(item) == info::unit_kind_t::weapon;
}

/// The drop tables also hold how likely each seal is, under a code in place of an id.
class seal_rates_t {
public:
    seal_rates_t(const item_record_t& item, const info::floorinf_t& floor, std::int32_t difficulty)
        : code_offset_(is_weapon(item) ? 0 : protector_code_offset), floor_level_(floor.level),
          difficulty_(difficulty) {}

    [[nodiscard]] double of(std::int32_t kind) const {
        // Weapons use the seal's kind as the code and other items add 20, so kind 5 is looked up
        // as 5 or as 25. The curse has one code for both.
        const std::int32_t code = kind == seal::curse ? kind : kind + code_offset_;
        const info::droppedinf_t* record = info::drop_table_find_by_difficulty(code, difficulty_);
        // The record for the difficulty comes first. If there is none, or the dungeon's selectors
        // do not enable it, the one found by mode stands in; with neither, the rate is 0.
        if (!record || !record->is_enabled(dungeon_selectors())) {
            record = info::drop_table_find_by_mode(code);
        }
        return record ? info::interpolate_rate(*record, floor_level_) : 0;
    }

    [[nodiscard]] weighted_list_t<std::int32_t> candidates() const {
        weighted_list_t<std::int32_t> list;
        for (const std::int32_t kind : seal::rollable_kinds) {
            // Kinds with no chance are left out altogether, because roll_seal divides by the
            // number of entries.
            if (const double rate = of(kind); rate > 0) {
                list.add(rate, kind);
            }
        }
        return list;
    }

private:
    std::int32_t code_offset_;
    std::int32_t floor_level_;
    std::int32_t difficulty_;
};

bool roll_seal(item_record_t& item, const weighted_list_t<std::int32_t>& candidates, engine_t& engine) {
    const auto count = static_cast<double>(candidates.entries.size());
    // The chance of getting any seal is the average of the rates: 0.1, 0.2 and 0.3 give 0.6 / 3 =
    // 0.2. Only after that succeeds is a kind picked by weight, which costs a further draw. The
    // count test keeps an empty list from dividing by zero.
    return count > 0 && random_bool_p(engine, candidates.total / count) &&
           add_item_append(item, weighted_pick(engine, candidates));
}

void roll_flags(item_record_t& item, const seal_rates_t& rates, const info::floorinf_t& floor,
                item_engines_t& engines) {
    if (random_bool_p(engines.extra_seal, rates.of(seal::extra))) {
        add_item_append(item, seal::extra);
    }
    // On this one floor the curse engine is not drawn from at all, so its sequence does not
    // advance.
    if (floor.id != curseless_floor_id && random_bool_p(engines.curse, rates.of(seal::curse))) {
        add_item_append(item, seal::curse);
    }
}

/// Goes on while slots are free and seals come.
void roll_seals(item_record_t& item, const seal_rates_t& rates, const info::floorinf_t& floor, engine_t& engine,
                item_engines_t& engines) {
    const weighted_list_t<std::int32_t> candidates = rates.candidates();
    for (bool added = true; added && item_seal_count(item) < std::ssize(item_seal_slots(item));) {
        // Read before the roll, which may add a seal. The flags thus get their chance in the first
        // round even if that roll fails, but not if the item has no slots or came with seals.
        const bool first_round = item_seal_count(item) == 0;
        added = roll_seal(item, candidates, engine);
        if (first_round) {
            roll_flags(item, rates, floor, engines);
        }
    }
}

void add_promised_seal(item_record_t& item) {
    const auto is_there = [&](std::int32_t kind) { return item_has_seal(item, kind); };
    // Only rollable kinds fulfil the promise; an extra seal or a curse alone does not.
    if (item.info->has(info::unit_flag_t::generated_with_seal) &&
        std::ranges::none_of(seal::rollable_kinds, is_there)) {
        add_item_append(item, seal::basic);
    }
}

/// Its seals, and the passives of its own that act as seals do.
std::int32_t property_count(const item_record_t& item) {
    const auto acts_as_seal = [&](const info::passiveinf_t& record) {
        using namespace info::passive;
        // Weapons count what they inflict and their heavy hits, other items what they resist.
        return is_weapon(item) ? record.kind == inflicts || record.kind == heavy_hit : record.kind == resists;
    };
    const auto own = std::ranges::count_if(info::find_passives(item.id), acts_as_seal);
    return static_cast<std::int32_t>(own) + item_seal_count(item);
}

/// The levels that one property is worth on a floor. The line goes on beyond its two points.
double property_factor(std::int32_t floor_level) {
    const double bottom = config_int_or(bottom_floor_cell, 1);
    const double top = config_int_or(top_floor_cell, 99);
    const double at_bottom = config_double_or(bottom_factor_cell, 0);
    const double at_top = config_double_or(top_factor_cell, 0);
    // With floors 1 and 11 and factors 0 and 2, floor 6 gives t = 0.5 and a factor of 1, and floor
    // 21 gives t = 2 and a factor of 4. Equal floors would divide by zero, so they take the top
    // factor.
    const double t = top == bottom ? 1 : (floor_level - bottom) / (top - bottom);
    return at_bottom + (at_top - at_bottom) * t;
}

std::int32_t roll_level(const item_record_t& item, const info::floorinf_t& floor, engine_t& engine) {
    const auto [first, last] = is_weapon(item) ? floor.weapon_levels : floor.protector_levels;
    const std::int32_t bonus = math::to_int(property_count(item) * property_factor(floor.level));
    // A positive bonus lifts the lower end and a negative one drops the upper end. A range of 10
    // to 20 becomes 14 to 20 with a bonus of 4, and 10 to 16 with -4. If the ends meet or cross,
    // the lower end is taken without a draw: a bonus of 15 gives 25.
    const std::int32_t low = math::wrapping_add(first, std::max(bonus, 0));
    const std::int32_t high = math::wrapping_add(last, std::min(bonus, 0));
    // The range is that of the item's whole strength, of which the level is what it does not have of itself.
    const std::int32_t strength = low < high ? random_int_between(engine, low, high) : low;
    // A strength of 17 on a base of 12 leaves level 5; a base above the strength gives a negative
    // level.
    const std::int32_t level = math::to_int(strength - double{item.info->item.level_base});
    // The cap is kept from going below 0 because std::clamp needs its lower bound not to exceed
    // its upper one.
    const std::int32_t cap = std::max(config_int_or(level_cap_cell, 99), 0);
    return std::clamp(level, -cap, cap);
}

} // namespace

void roll_new_equipment(item_record_t& item, const info::floorinf_t& floor, item_engines_t& engines,
                        const item_roll_t& roll) {
    if (item.is_equipment() && takes_seals(item_kind(item))) {
        // The item rolls on a copy while the shared engine moves on by a single step. However many
        // draws this item's seals and level take, the next item starts from the same point in that
        // engine.
        engine_t engine = engines.seal_and_level;
        engines.seal_and_level.next();
        roll_seals(item, seal_rates_t(item, floor, roll.difficulty), floor, engine, engines);
        add_promised_seal(item);
        // Must follow the seals, including the promised one, since property_count counts them.
        item.level = roll_level(item, floor, engine);
    }
    apply_item_state(item, engines, roll.curse, roll.identify);
}

void init_item(item_record_t& item, const info::floorinf_t* floor, item_engines_t& engines, const item_roll_t& roll,
               std::optional<std::int32_t> stack) {
    if (!item.is_equipment()) {
        // A stack given by the caller wins, then the one from the item's info, then 1. Equipment
        // keeps the stack it has.
        item.stack = stack.value_or(item.info ? item_stack_init(*item.info) : 1);
    }
    if (floor) {
        // Items that are not equipment come this way too; the callee skips the rolls for them and
        // only applies the state.
        roll_new_equipment(item, *floor, engines, roll);
    } else {
        apply_item_state(item, engines, roll.curse, roll.identify);
    }
}

} // namespace velmora::data
