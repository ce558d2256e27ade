/*
 * Builds the list of powers a valet has or can still gain, each with its text. valet_power_list
 * walks the master entries up to the cap and compares two skill sets, one at the shown level and
 * one at the present level, to choose between placeholder, plain and prefixed text. For a normal
 * attack it also gathers the valet's unblocked passives into one bracketed suffix of units,
 * effects and notes. The set of source ids filled while gathering is shared by the whole walk, so
 * the order of the entries decides which later ones are left out.
 */
#include "camp/text/power_list.h"

#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/text/text_table.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "store/valets/youriki.h"

#include <algorithm>

namespace velmora::camp {
namespace {

constexpr std::int32_t not_yet_text = 105;
constexpr std::int32_t separator_text = 16;
constexpr std::int32_t drain_text = 331;
constexpr std::int32_t heavy_hit_text = 332;
constexpr std::int16_t last_slot_field = 10;

// Accepts an open start with an end below 10: open to 9 passes, open to 10 does not, and neither
// does a fixed start. Such entries stay in the list even after a requirement has named them.
bool is_slot_power(const info::ranged_entry_t& entry) {
    return entry.from == info::ranged_entry_t::open && entry.to < last_slot_field;
}

const info::ranged_entry_t* active_entry(const std::vector<info::entry_ref_t>& active, std::int32_t id) {
    for (const info::entry_ref_t& ref : active) {
        if (ref.entry && ref.entry->id == id) {
            return ref.entry;
        }
    }
    return nullptr;
}

void add_unique(std::vector<std::u16string>& list, const std::u16string& text) {
    if (std::ranges::find(list, text) == list.end()) {
        list.push_back(text);
    }
}

struct requirements_t {
    std::vector<std::int32_t> units;
    std::vector<std::u16string> plain;
    std::vector<std::u16string> marked;
};

requirements_t gather_requirements(std::int32_t unit_id, const std::vector<info::entry_ref_t>& active,
                                   std::set<std::int32_t>& named) {
    requirements_t found;
    for (const info::passiveinf_t& record : info::find_passives(unit_id)) {
        if (requirement_blocked(active, record)) {
            continue;
        }
        if (record.kind == info::passive::inflicts) {
            if (record.params[0] != 0) {
                found.units.push_back(record.params[0]);
            }
        } else if (record.kind == info::passive::drain) {
            add_unique(found.plain, bt_text(text_group::general, drain_text));
        } else if (record.kind == info::passive::heavy_hit) {
            add_unique(found.plain, bt_text(text_group::general, heavy_hit_text));
        } else if (record.source_id != 0 && !named.contains(record.source_id)) {
            if (const bt_text_t* note = bt_text_find_indexed(text_group::names, record.source_id, 3)) {
                const std::u16string& text = bt_text_wide(note);
                // A leading @ is a marker, not text: it is cut off and puts the note behind the
                // plain ones.
                if (text.starts_with(u'@')) {
                    add_unique(found.marked, text.substr(1));
                } else {
                    add_unique(found.plain, text);
                }
            }
        }
        // Remembers the source so that its note is not added again and valet_power_list can leave
        // out its entry later in the walk. An inverted source is stored as 0, an id the walk skips
        // anyway, so its own entry keeps its line.
        named.insert(record.has(info::passive_flag_t::source_inverted) ? 0 : record.source_id);
    }
    // unique drops only neighbouring repeats, so the ids are sorted first: 7, 3, 7 becomes 3, 7.
    std::ranges::sort(found.units);
    const auto repeated = std::ranges::unique(found.units);
    found.units.erase(repeated.begin(), repeated.end());
    return found;
}

std::u16string requirement_text(const requirements_t& found) {
    std::u16string text;
    bool first = true;
    const auto write = [&](const std::u16string& item) {
        // The first item brings the opening bracket and each later one the separator. With no
        // items first stays true, no closing bracket is added and the result is empty.
        text += first ? std::u16string(u"(") : bt_text(text_group::general, separator_text, 1);
        text += item;
        first = false;
    };
    for (const std::int32_t unit : found.units) {
        write(bt_text(text_group::names, unit));
    }
    for (const std::u16string& item : found.plain) {
        write(item);
    }
    for (const std::u16string& item : found.marked) {
        write(item);
    }
    if (!first) {
        text += u')';
    }
    return text;
}

} // namespace

std::set<std::int32_t> master_skill_set(std::int32_t unit_id, std::int32_t level, std::int32_t value) {
    std::set<std::int32_t> skills;
    for (const info::entry_ref_t& ref : info::master_entries_for_level(unit_id, level, value)) {
        skills.insert(ref.entry->id);
    }
    return skills;
}

bool requirement_blocked(const std::vector<info::entry_ref_t>& active, const info::passiveinf_t& record) {
    if (record.source_id == 0) {
        return false;
    }
    const info::ranged_entry_t* entry = active_entry(active, record.source_id);
    if (record.has(info::passive_flag_t::source_inverted)) {
        return entry != nullptr;
    }
    // The source must be active with a start that is fixed and at most 1; a start of 2 blocks the
    // passive even while the source is active.
    return !entry || entry->from == info::ranged_entry_t::open || entry->from > 1;
}

std::vector<camp_hooks_t::power_entry_t> valet_power_list(std::int32_t unit_id, std::int32_t shown_level,
                                                          std::int32_t shown_value, std::u16string_view prefix) {
    std::vector<camp_hooks_t::power_entry_t> list;
    const std::int32_t power_cap = data::youriki_rank_limit(unit_id);
    const std::int32_t level = data::valet_level(unit_id);
    // Master entries count youriki ranks; the best experience is no rank.
    const std::int32_t value = data::ryriki_value(unit_id);
    const std::set<std::int32_t> current = master_skill_set(unit_id, level, value);
    const std::vector<info::entry_ref_t> shown_entries =
        info::master_entries_for_level(unit_id, shown_level, shown_value);
    const std::set<std::int32_t> shown = master_skill_set(unit_id, shown_level, shown_value);
    std::set<std::int32_t> named;
    for (const info::entry_ref_t& ref : info::master_entries_for_level(unit_id, data::level_cap(), power_cap)) {
        const info::ranged_entry_t& entry = *ref.entry;
        if (entry.id == 0 || (named.contains(entry.id) && !is_slot_power(entry))) {
            continue;
        }
        // Tested before any text is built: a power outside the shown set gets only the
        // placeholder, and no requirements are gathered for it.
        if (!shown.contains(entry.id)) {
            list.push_back({.master = &entry, .flag = false, .text = bt_text(text_group::general, not_yet_text)});
            continue;
        }
        std::u16string text = bt_text(text_group::names, entry.id);
        const info::skillinf_t* skill = info::skillinf_lookup(entry.id);
        // The top bit of that flag byte marks a power that lists what it needs.
        if (skill && skill->has(info::skill_flag_t::normal_attack)) {
            text += requirement_text(gather_requirements(unit_id, shown_entries, named));
        }
        // In the shown set but not in the one for the valet's present level and value, so the
        // power is new.
        if (!current.contains(entry.id)) {
            text.insert(0, prefix);
        }
        list.push_back({.master = &entry, .flag = true, .text = std::move(text)});
    }
    return list;
}

} // namespace velmora::camp
