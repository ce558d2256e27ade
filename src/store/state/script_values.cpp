/*
 * Lets the three script tables look endless through one pair of templates: value_at reads past the
 * end as the default value, and set_value grows or trims the vector to fit. A write reaches
 * edit(), which drops the table's encoded blob, only if the value differs, so repeated writes cost
 * no new encoding. Both seed functions take their words from "ivalue", but the seed pair is cached
 * apart from the table and follows it again only after forget_seed_pair().
 */
#include "store/state/script_values.h"

#include "foundation/system/log.h"
#include "store/state/store.h"

#include <optional>
#include <utility>

namespace velmora::data {
namespace {

// Empty until random_seed_pair() is first called. Later changes of the seed words do not reach it.
std::optional<seed_pair_t> seed_pair;

constexpr std::uint32_t spare_capacity = 10;

template <class T>
T value_at(store_table_t<std::vector<T>>& table, std::uint32_t index) {
    const std::vector<T>& values = table.get();
    return index < values.size() ? values[index] : T();
}

/// Whether the value changed.
template <class T>
bool set_value(std::string_view name, store_table_t<std::vector<T>>& table, std::uint32_t index, T value) {
    // This comes before the range check, so a zero or empty value for an index past the limit
    // counts as no change and is not logged.
    if (value_at(table, index) == value) {
        return false;
    }
    if (index >= script_value_limit) {
        DebugPrint("%s:%s: error. index(%d) is out of range.", "store", name, index);
        return false;
    }
    std::vector<T>& values = table.edit();
    if (index >= values.size()) {
        // Scripts fill a run of indexes one after the other.
        if (index >= values.capacity()) {
            // Writing index 20 to an empty table reserves 30 places, so indexes 21 to 29 follow
            // without moving the content again.
            values.reserve(index + spare_capacity);
        }
        values.resize(index + 1);
    }
    values[index] = std::move(value);
    // Only a write to the last place can leave a default value at the end. Clearing index 2 of {5,
    // 0, 7} gives {5, 0, 0} and then {5}.
    if (index + 1 == values.size()) {
        while (!values.empty() && values.back() == T()) {
            values.pop_back();
        }
    }
    return true;
}

// Keeps the bits, so a stored -1 becomes 4294967295.
std::uint32_t word_at(std::uint32_t index) {
    return static_cast<std::uint32_t>(ivalue_at(index));
}

} // namespace

const std::vector<std::int32_t>& ivalue_table() {
    return store().ivalue.get();
}

std::int32_t ivalue_at(std::uint32_t index) {
    return value_at(store().ivalue, index);
}

void set_ivalue(std::uint32_t index, std::int32_t value) {
    const bool announced =
        index == ivalue::player_id || index == ivalue::granted_passive || index == ivalue::granted_passive_holder;
    // set_value has to stand first: with the operands swapped, the indexes that send no notice
    // would never be written.
    if (set_value(key::ivalue, store().ivalue, index, value) && announced) {
        store_changed();
    }
}

std::int32_t save_list_front_by_mode(std::int32_t mode) {
    constexpr std::int32_t player_mode = 1;
    constexpr std::int32_t partner_mode = 2;
    constexpr std::int32_t first_hero = 10;
    constexpr std::int32_t second_hero = 20;
    if (mode != partner_mode) {
        return mode == player_mode ? save_list_front() : 0;
    }
    const std::int32_t player = save_list_front();
    // The two heroes are each other's partners: 10 gives 20, 20 gives 10, and any other id gives
    // 0.
    return player == first_hero ? second_hero : player == second_hero ? first_hero : 0;
}

const std::vector<double>& fvalue_table() {
    return store().fvalue.get();
}

double fvalue_at(std::uint32_t index) {
    return value_at(store().fvalue, index);
}

void set_fvalue(std::uint32_t index, double value) {
    set_value(key::fvalue, store().fvalue, index, value);
}

const std::vector<string_t>& svalue_table() {
    return store().svalue.get();
}

string_t svalue_at(std::uint32_t index) {
    return value_at(store().svalue, index);
}

void set_svalue(std::uint32_t index, string_t value) {
    set_value(key::svalue, store().svalue, index, std::move(value));
}

Xorshift::seed_words_t dungeon_seed() {
    // Words 8 to 11 of the table, so the last two are also the ones that random_seed_pair() reads.
    constexpr std::uint32_t first = ivalue::first_seed;
    return {word_at(first), word_at(first + 1), word_at(first + 2), word_at(first + 3)};
}

seed_pair_t random_seed_pair() {
    if (!seed_pair) {
        seed_pair = {.low = word_at(ivalue::seed_low), .high = word_at(ivalue::seed_high)};
        // Only a pair of two zeros is replaced; a low word of 0 with a high word of 5 stays as it
        // is.
        if (seed_pair == seed_pair_t{}) {
            seed_pair = {.low = Xorshift::standard_seed_words[1], .high = Xorshift::standard_seed_words[0]};
        }
    }
    return *seed_pair;
}

void forget_seed_pair() {
    seed_pair.reset();
}

} // namespace velmora::data
