/*
 * Turns a parsed document into a table of cell offsets, resolves entries that refer to others, and
 * derives the list for each facing on demand. Reading has two stages: definitions are stored at
 * once, while references wait until their target exists. A lookup then walks down the user sizes,
 * follows the id steps that the entry's flags ask for, and hands back a pointer into the table.
 * Turned lists are built on first use inside the entry, so even a const lookup fills a cache. The
 * shared table sits behind one load guard, and resetting it ends all pointers and references taken
 * from it.
 */
#include "battle/resolve/range_table.h"

#include "klib/kdl_file.h"
#include "klib/load_once.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

namespace velmora::battle::logic {
namespace {

constexpr kdl_load_spec_t range_file{.name = u"btRange"};

// The guard and the pointer change together: the pointer is set inside the guarded load and
// cleared inside the guarded reset, which is why load_range_table dereferences it without a null
// test.
constinit load_once_t once;
constinit range_table_t* loaded = nullptr;

/// Integers directly, text as the number it starts with; anything else 0.
std::int32_t value_to_int(const kdl_value_t& value) {
    if (value.is_string()) {
        return kdl_text_to_int(value.to_string());
    }
    return value.to_int(0);
}

std::int32_t member_int(const kdl_value_t& object, std::string_view key, std::int32_t fallback) {
    // The fallback stands in only for a member that is missing or not scalar. A scalar that holds
    // no number goes through value_to_int instead and does not get the fallback.
    const kdl_value_t* value = object.find(key);
    return value && value->is_scalar() ? value_to_int(*value) : fallback;
}

/// Pairs of integers. A pair with an element that is no integer is no offset and is dropped, and so is a trailing
/// odd element.
cell_list_t read_offset_list(const kdl_value_t& list) {
    cell_list_t offsets;
    const auto elements = list.elements();
    offsets.reserve(elements.size() / 2);
    // Stepping by whole pairs keeps the later pairs aligned when one is dropped. Writing the bound
    // as i + 1 < size also avoids an unsigned wrap on an empty list.
    for (std::size_t i = 0; i + 1 < elements.size(); i += 2) {
        const auto x = elements[i].read<std::int32_t>();
        const auto y = elements[i + 1].read<std::int32_t>();
        if (x.ok && y.ok && elements[i].is_scalar() && elements[i + 1].is_scalar()) {
            offsets.push_back({x.value, y.value});
        }
    }
    return offsets;
}

// The element count picks the shape: one element gives flags without offsets, two give flags and a
// single list, three or more give flags and the lists for directions 0 and 1, with further
// elements ignored. The offsets object is created even for an empty array, so later code may
// dereference it for entries made here.
rangeinf_t read_definition(std::int32_t id, std::int32_t volume, const kdl_value_t& array) {
    rangeinf_t entry;
    entry.id = id;
    entry.volume = volume;
    const auto elements = array.elements();
    auto offsets = std::make_shared<rangeinf_t::offsets_t>();
    if (!elements.empty()) {
        entry.flags = static_cast<std::uint32_t>(value_to_int(elements[0]));
    }
    if (elements.size() >= 3) {
        offsets->by_direction =
            std::array<cell_list_t, 2>{read_offset_list(elements[1]), read_offset_list(elements[2])};
    } else if (elements.size() == 2) {
        offsets->plain = read_offset_list(elements[1]);
    }
    entry.offsets = std::move(offsets);
    return entry;
}

struct reference_t {
    std::int32_t id = 0;
    std::int32_t volume = 1;
    std::int32_t option = 0;
};

// Drops the v by v square whose top-left cell is the origin. For v = 2 that removes (0,0), (1,0),
// (0,1) and (1,1), while (2,0) and (-1,0) stay.
cell_list_t without_footprint(const cell_list_t& list, std::int32_t v) {
    cell_list_t kept;
    for (const cell_t offset : list) {
        if (!(offset.x >= 0 && offset.x < v && offset.y >= 0 && offset.y < v)) {
            kept.push_back(offset);
        }
    }
    return kept;
}

// Works on a deep copy because the target's offsets may be shared with other entries. The square
// removed is that of the target's volume, not that of the entry that refers to it.
std::shared_ptr<const rangeinf_t::offsets_t> filtered_offsets_copy(const rangeinf_t& target, std::int32_t option) {
    auto copy = std::make_shared<rangeinf_t::offsets_t>(*target.offsets);
    if ((option & range_option::no_footprint) != 0) {
        copy->plain = without_footprint(copy->plain, target.volume);
        if (copy->by_direction) {
            for (cell_list_t& list : *copy->by_direction) {
                list = without_footprint(list, target.volume);
            }
        }
    }
    return copy;
}

// The casts wrap negative numbers instead of rejecting them, and read casts them back when it
// fills in an entry: -1 is stored as 4294967295 and returns as -1.
range_table_t::key_t key_of(std::int32_t id, std::int32_t volume) {
    return {static_cast<std::uint32_t>(volume), static_cast<std::uint32_t>(id)};
}

/// The offset turned for a direction; nothing when it does not fit in 32 bits. Wide, so that no offset overflows.
std::optional<cell_t> turned(cell_t offset, std::int32_t direction, std::int32_t volume, bool mirror) {
    const std::int64_t x = offset.x;
    const std::int64_t y = offset.y;
    const std::int64_t v = volume;
    // The quarter turns pivot on the whole footprint, not on its top-left cell. With volume 2, m
    // is 1, and (0,-1) above the user becomes (2,0) on the right for direction 2, (1,2) below for
    // 4 and (-1,1) on the left for 6.
    const std::int64_t m = volume > 1 ? volume - 1 : 0;
    std::int64_t tx = x;
    std::int64_t ty = y;
    // Mirroring flips the direction 1 list across the footprint's middle axes, so the long side of
    // a lopsided shape keeps its axis. With volume 2, (3,-1) becomes (3,2) for direction 3, where
    // the quarter turn would give (2,3).
    if (mirror && direction % 2 == 1) {
        if (direction == 3 || direction == 5) {
            ty = v - 1 - y;
        }
        if (direction == 7 || direction == 5) {
            tx = v - 1 - x;
        }
    } else {
        switch (direction / 2) {
        case 1: tx = m - y, ty = x; break;
        case 2: tx = m - x, ty = m - y; break;
        case 3: tx = y, ty = m - x; break;
        default: break;
        }
    }
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    if (tx < low || tx > high || ty < low || ty > high) {
        return std::nullopt;
    }
    return cell_t{static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)};
}

cell_list_t straight_only(const cell_list_t& list) {
    cell_list_t kept;
    std::ranges::copy_if(list, std::back_inserter(kept), is_straight_offset);
    return kept;
}

// Lookups return lists by reference, so the empty answer needs an object that outlives the call.
const cell_list_t no_offsets;

} // namespace

bool rangeinf_t::has_offsets() const {
    if (!offsets) {
        return false;
    }
    if (offsets->by_direction) {
        return !(*offsets->by_direction)[0].empty() || !(*offsets->by_direction)[1].empty();
    }
    return !offsets->plain.empty();
}

const cell_list_t& rangeinf_t::direction_list(std::int32_t kind, std::int32_t direction) const {
    // This test also guards the cache index below: kind picks one of two rows, so any other value
    // has to leave here.
    if (!offsets || (kind != range_list::all && kind != range_list::straight) || direction > range_direction_limit) {
        return no_offsets;
    }
    const auto k = static_cast<std::size_t>(kind);
    if (!directional()) {
        // The one list serves every direction, 8 too.
        std::optional<cell_list_t>& list = cache_.lists->turned[k][0];
        if (!list) {
            list = kind == range_list::straight ? straight_only(offsets->plain) : offsets->plain;
        }
        return *list;
    }
    // An entry with lists per direction has nothing for direction 8, and its cache has slots for 0
    // to 7 only.
    if (direction < 0 || direction == range_direction_limit) {
        return no_offsets;
    }
    std::optional<cell_list_t>& list = cache_.lists->turned[k][static_cast<std::size_t>(direction)];
    if (list) {
        return *list;
    }
    // Even directions derive from the list for 0 and odd ones from the list for 1, so a diagonal
    // is never produced by turning a straight facing.
    const cell_list_t& loaded_base = (*offsets->by_direction)[static_cast<std::size_t>(direction % 2)];
    // The straight filter has to run before the turn. With volume 2, (0,-1) is straight, but its
    // turned form for direction 4 is (1,2), which is_straight_offset would reject.
    const cell_list_t base = kind == range_list::straight ? straight_only(loaded_base) : loaded_base;
    // Engaging the slot before filling it marks the list as computed even if it ends up empty, so
    // it is not derived again.
    list.emplace();
    if (direction <= 1) {
        *list = base;
        return *list;
    }
    const bool mirror = (flags & range_flag::mirror_diagonals) != 0;
    for (const cell_t offset : base) {
        if (const auto to = turned(offset, direction, volume, mirror)) {
            list->push_back(*to);
        }
    }
    return *list;
}

const cell_list_t& rangeinf_t::all_directions(std::int32_t kind) const {
    if (!offsets || (kind != range_list::all && kind != range_list::straight)) {
        return no_offsets;
    }
    std::optional<cell_list_t>& all = cache_.lists->all[static_cast<std::size_t>(kind)];
    if (all) {
        return *all;
    }
    if (!directional()) {
        // Both plain lists hold the list as loaded, so the straight kind is not filtered here.
        all = offsets->plain;
        return *all;
    }
    all.emplace();
    // Goes through direction_list, so this also fills the eight turned slots. Neighbouring
    // directions can contribute the same cell, which the sort afterwards merges.
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        const cell_list_t& list = direction_list(kind, direction);
        all->insert(all->end(), list.begin(), list.end());
    }
    sort_cells(*all);
    return *all;
}

range_table_t range_table_t::read(const kdl_value_t& root) {
    range_table_t table;
    std::map<key_t, reference_t> pending;
    for (const kdl_member_t& range : root.members()) {
        if (!range.value.is_object()) {
            continue;
        }
        // Keys are compared as numbers, so two spellings of one number address the same entry and
        // the later one wins.
        const std::int32_t id = kdl_text_to_int(range.key);
        for (const kdl_member_t& size : range.value.members()) {
            const std::int32_t volume = kdl_text_to_int(size.key);
            const key_t key = key_of(id, volume);
            if (size.value.is_array()) {
                // A key is held either as a definition or as a waiting reference, never both. Each
                // branch clears the other container first, so the last form in the document
                // counts.
                pending.erase(key);
                table.entries_.insert_or_assign(key, read_definition(id, volume, size.value));
            } else if (size.value.is_object()) {
                table.entries_.erase(key);
                pending.insert_or_assign(key, reference_t{.id = member_int(size.value, "id", 0),
                                                          .volume = member_int(size.value, "volume", 1),
                                                          .option = member_int(size.value, "option", 0)});
            }
        }
    }

    // Each pass resolves what it can; what is left when a pass resolves nothing points nowhere or in a circle.
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, rangeinf_t> made;
    // A reference may point to another reference. If A needs B and B needs a definition, B
    // resolves first and A follows, in the same pass or the next depending on key order. A pass
    // without progress ends the loop and leaves the rest out of the table.
    bool progress = true;
    while (progress && !pending.empty()) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const auto& [key, reference] = *it;
            const auto target = table.entries_.find(key_of(reference.id, reference.volume));
            if (target == table.entries_.end()) {
                ++it;
                continue;
            }
            const std::int32_t low_byte = reference.option & 0xff;
            // References with the same target and low option byte share one result. It cannot go
            // stale, since a key found in the table is no longer waiting and so is not written
            // again.
            const auto cache_key = std::tuple{reference.id, reference.volume, low_byte};
            auto result = made.find(cache_key);
            if (result == made.end()) {
                rangeinf_t from = target->second;
                // With a low byte of 0 the loaded offsets are shared as they are; any other value
                // makes a copy, even if no footprint is removed.
                from.offsets = low_byte == 0 ? target->second.offsets : filtered_offsets_copy(target->second, low_byte);
                if ((reference.option & range_option::flag1) != 0) {
                    from.flags |= range_flag::option_flag1;
                }
                result = made.emplace(cache_key, std::move(from)).first;
            }
            rangeinf_t entry;
            entry.id = static_cast<std::int32_t>(key.second);
            entry.volume = static_cast<std::int32_t>(key.first);
            entry.offsets = result->second.offsets;
            // Of the low flag byte only option_flag1 survives a reference, while the higher bits
            // pass through: 0x1205 becomes 0x1200, or 0x1202 when the option sets that flag.
            entry.flags = result->second.flags & 0xffffff02u;
            table.entries_.insert_or_assign(key, std::move(entry));
            it = pending.erase(it);
            progress = true;
        }
    }
    return table;
}

const rangeinf_t* range_table_t::find(std::int32_t id, std::int32_t volume) const {
    const auto found = entries_.find(key_of(id, volume));
    return found == entries_.end() ? nullptr : &found->second;
}

const range_table_t& load_range_table() {
    once.ensure([] {
        auto* table = new range_table_t;
        // Published before the read, so a load that throws still leaves an empty table to return.
        // The assignment happens only after read has finished, so no half-read table shows.
        loaded = table;
        try {
            const kdl_document_t document = load_kdl_document(range_file);
            *table = range_table_t::read(document.root());
        } catch (const std::exception& error) {
            kdl_report_load_error(range_file, error);
        }
    });
    return *loaded;
}

void reset_range_table() {
    // Entries live inside the deleted table, so pointers from find and lists returned by reference
    // must not be kept across this call.
    once.reset([] {
        delete loaded;
        loaded = nullptr;
    });
}

const rangeinf_t* range_offsets(const range_table_t& table, const range_query_t& query, std::int32_t volume,
                                std::size_t companion_count) {
    const rangeinf_t* entry = nullptr;
    // A size without its own entry borrows the next smaller one: a user of volume 3 tries 3, then
    // 2, then 1.
    for (std::int32_t v = volume; v >= 1 && !entry; --v) {
        entry = table.find(query.id, v);
    }
    if (!entry) {
        return nullptr;
    }
    const range_query_t plain{.id = 0};
    if ((entry->flags & range_flag::companion_steps) != 0 && companion_count != 1) {
        // No companions count as two, and exactly one takes no step. For id 100, counts of 0 and 2
        // both ask for 101 and a count of 3 asks for 102. If that id has no entry, the current one
        // stays.
        const std::int64_t m = companion_count == 0 ? 2 : static_cast<std::int64_t>(companion_count);
        const std::int64_t stepped = std::int64_t{query.id} + m - 1;
        if (stepped <= std::numeric_limits<std::int32_t>::max()) {
            range_query_t step = plain;
            step.id = static_cast<std::int32_t>(stepped);
            if (const rangeinf_t* found = range_offsets(table, step, volume, companion_count)) {
                entry = found;
            }
        }
    }
    if ((entry->flags & range_flag::modifier_steps) != 0 && !query.modifiers.empty()) {
        std::int64_t sum = 0;
        for (const auto& [step, count] : query.modifiers) {
            sum += std::int64_t{step} * count;
        }
        // No id lies beyond the 32-bit range, so a larger sum starts from the largest id.
        const std::int64_t top =
            std::min<std::int64_t>(sum, std::int64_t{std::numeric_limits<std::int32_t>::max()} - query.id);
        // Takes the highest existing step and falls back one id at a time. With id 100 and the
        // modifier 2 -> 3 the sum is 6, so 106 is tried first and 101 last. A sum of 0 or less
        // keeps the entry. The step query carries no modifiers, so they are not applied twice.
        for (std::int64_t t = top; t >= 1; --t) {
            range_query_t step = plain;
            step.id = static_cast<std::int32_t>(query.id + t);
            if (const rangeinf_t* found = range_offsets(table, step, volume, companion_count)) {
                entry = found;
                break;
            }
        }
    }
    return entry;
}

const rangeinf_t* range_offsets(const range_query_t& query, std::int32_t volume) {
    return range_offsets(load_range_table(), query, volume, data::avalet_table().size());
}

void append_direction_offsets(const rangeinf_t* entry, cell_list_t& out, std::int32_t kind, std::int32_t direction) {
    if (!entry || direction > range_direction_limit) {
        return;
    }
    const cell_list_t& list = entry->direction_list(kind, direction);
    // Appends without sorting or merging, so a caller that gathers several directions has to do
    // that itself.
    out.insert(out.end(), list.begin(), list.end());
}

cell_list_t sorted_direction_offsets(const rangeinf_t* entry, std::int32_t kind, std::int32_t direction) {
    cell_list_t out;
    append_direction_offsets(entry, out, kind, direction);
    sort_cells(out);
    return out;
}

cell_list_t all_direction_offsets(const rangeinf_t* entry, std::int32_t kind) {
    return entry ? entry->all_directions(kind) : cell_list_t{};
}

cell_list_t range_id_offsets(std::int32_t id, std::int32_t kind, std::int32_t direction) {
    return sorted_direction_offsets(range_offsets({.id = id}, 1), kind, direction);
}

} // namespace velmora::battle::logic
