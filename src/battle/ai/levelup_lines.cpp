/*
 * Builds the log lines for a level change and notes which unit learned something and where to show
 * it. levelup_messages writes the rise or fall line, then has learned_between compare the
 * abilities of a race at two levels. Most new skills become lines at once, but shared skills of
 * the player and the partner races are first gathered in a collector, keyed by skill id with the
 * races that learned it. learned_master_lines must therefore run after the last learned_between
 * call, since it needs the complete set of races to choose between one joint line and separate
 * ones.
 */
#include "battle/ai/levelup_lines.h"

#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "store/passives/abilities.h"

#include <algorithm>
#include <set>

namespace velmora::battle::ai {

namespace {

/// btText lines of a level change.
constexpr std::int32_t rose_line = 3;
constexpr std::int32_t fell_line = 4;
constexpr std::int32_t learned_line = 5;
constexpr std::int32_t combined_line = 275;

/// The skills that a level shares with a race, and those that two races learn together.
constexpr std::int32_t shared_passive = 145;
// A record of this passive belongs to a shared_passive record when the low halves of their second
// parameters are equal.
constexpr std::int32_t combined_passive = 146;

/// The top byte of a record id that names a shared skill.
constexpr std::uint32_t shared_class = 0x13;

/// The partners whose skills the player also learns.
constexpr std::int32_t first_partner = 10;
constexpr std::int32_t second_partner = 20;

using collector_t = std::map<std::int32_t, std::set<std::int32_t>>;

std::u16string record_name(std::int32_t id) {
    return bt_text(text_group::names, id);
}

bt_message_t& put_record_name(bt_message_t& line, std::int32_t id) {
    return append_coloured_text(line, placeholder_t::skill, record_name(id), text_colour::skill);
}

// An expanded text that comes out empty adds no line. The text is moved out, so the caller's
// message is spent afterwards.
void push(levelup_lines_t& out, bt_message_t&& line) {
    if (!line.text.empty()) {
        out.lines.push_back(std::make_shared<const std::u16string>(std::move(line.text)));
    }
}

// The cast to unsigned comes before the shift so that an id with its top bit set brings in zeros
// instead of copies of the sign. An id of 0x13000005 gives 0x13.
std::uint32_t record_class(std::int32_t id) {
    return static_cast<std::uint32_t>(id) >> 24;
}

// With `shared` set, the entries that the shared passive brings at this level join the race's own,
// so they take part in the before and after comparison too.
data::ability_list_t entries_at(std::int32_t race, std::int32_t level, bool shared) {
    data::ability_list_t list = info::master_entries_for_level(race, level, level);
    if (shared) {
        data::valet_passive_bonus(list, shared_passive, level, true);
    }
    return list;
}

bool has_id(const data::ability_list_t& list, std::int32_t id) {
    return std::ranges::any_of(list, [id](const info::entry_ref_t& ref) { return ref.entry && ref.entry->id == id; });
}

/// Lines or collector entries for what a race learns between the two levels; `unit` null for a partner race.
bool learned_between(levelup_lines_t& out, collector_t& collector, const unit::unit_t* unit, std::int32_t race,
                     std::int32_t from, std::int32_t to, bool shared, bool is_player) {
    // Both lists are built with the same race and the same shared flag, so an id found only in the
    // second one comes from the change of level.
    const data::ability_list_t before = entries_at(race, from, shared);
    const data::ability_list_t after = entries_at(race, to, shared);
    bool found = false;
    for (const info::entry_ref_t& ref : after) {
        if (!ref.entry) {
            continue;
        }
        const std::int32_t id = ref.entry->id;
        const bool is_shared = record_class(id) == shared_class;
        // For a shared skill the count is matched against the race: 0 passes for any race, and
        // another value must equal it. For race 10, counts 0 and 10 pass and 20 is skipped.
        if (is_shared && ref.count != 0 && ref.count != race) {
            continue;
        }
        if (has_id(before, id)) {
            continue;
        }
        // Set before the split below, so a skill that only goes into the collector also counts as
        // learned in the return value.
        found = true;
        // A companion's shared skill skips the collector and gets its own line here. For the
        // player and the partner races the line has to wait, because another race may learn the
        // same skill.
        if (is_shared && (!unit || is_player)) {
            collector[id].insert(race);
            continue;
        }
        bt_message_t line{bt_text_expand(learned_line)};
        if (unit) {
            // A null unit stands for a partner race, which has no unit to take a name from, so the
            // name is looked up by the race id.
            unit::format_unit_name(line, *unit);
        } else {
            coloured_text_by_id(line, race);
        }
        push(out, std::move(put_record_name(line, id)));
    }
    return found;
}

void learned_master_lines(levelup_lines_t& out, const collector_t& collector, const unit::unit_t& unit,
                          bool is_player) {
    for (const auto& [id, races] : collector) {
        bool combined = false;
        // The joint line is considered for exactly two races. A skill gathered from one race or
        // from three goes straight to the separate lines below.
        if (races.size() == 2 && is_player) {
            for (const auto& [shared, count] : unit.passive_value(shared_passive)) {
                (void)count;
                // The first parameter of the shared record must be the learned skill. The break
                // further down leaves only the inner loop, so the `combined` test here stops the
                // remaining shared records from adding a second joint line.
                if (shared->params[0] != id || combined) {
                    continue;
                }
                for (const auto& [pair, pair_count] : unit.passive_value(combined_passive)) {
                    (void)pair_count;
                    if (pair->params.low_half(1) != shared->params.low_half(1)) {
                        continue;
                    }
                    const std::int32_t by_word = pair->params[3];
                    const auto by_value = static_cast<std::int32_t>(pair->values[0]);
                    // It is enough that one of the two races named by the pair record is among the
                    // learners.
                    if (races.contains(by_word) || races.contains(by_value)) {
                        bt_message_t line{bt_text_expand(combined_line)};
                        // The set is ordered, so the lower race id is named first: for races 10
                        // and 20, 10 fills the coloured name and 20 goes into the text
                        // placeholder.
                        coloured_text_by_id(line, *races.begin());
                        bt_message_t plain{u"<unit>"};
                        put_unit_name(plain, *races.rbegin(), {});
                        append_coloured_text(line, placeholder_t::str, plain.text);
                        // The joint line names the pair record's own skill, not the shared skill
                        // that led to it.
                        push(out, std::move(put_record_name(line, pair->params[0])));
                        combined = true;
                        break;
                    }
                }
            }
        }
        if (combined) {
            continue;
        }
        for (const std::int32_t race : races) {
            bt_message_t line{bt_text_expand(learned_line)};
            coloured_text_by_id(line, race);
            push(out, std::move(put_record_name(line, id)));
        }
    }
}

void note_learner(levelup_lines_t& out, const unit::unit_t& unit, const math::point_t* position) {
    // A companion's rectangle is moved to the given position and keeps its size: (4,4)-(6,6) at
    // position (10,3) becomes (10,3)-(12,5). The player stays at its own rectangle even when a
    // position is given.
    math::rect_t rect = unit.rect;
    if ((unit.type & unit::type_bit::field_companion) != 0 && position) {
        rect = {position->x, position->y, position->x + (rect.right - rect.left),
                position->y + (rect.bottom - rect.top)};
    }
    // try_emplace leaves an existing entry alone, so the first rectangle noted for a unit stays.
    out.learners.try_emplace(unit.id(), rect);
}

} // namespace

levelup_lines_t levelup_messages(const unit::unit_t& unit, const info::level_result_t& change, std::int32_t old_level,
                                 const math::point_t* position) {
    using kind_t = info::level_result_t::kind_t;
    levelup_lines_t out;
    if (change.kind == kind_t::unchanged) {
        return out;
    }
    if (change.kind == kind_t::fell) {
        bt_message_t line{bt_text_expand(fell_line)};
        push(out, std::move(unit::format_unit_name(line, unit)));
        return out;
    }
    bt_message_t line{bt_text_expand(rose_line)};
    push(out, std::move(unit::format_unit_name(line, unit)));
    // A unit without an origin record is looked up as race 0.
    const std::int32_t race = unit.origin_record() ? unit.origin_record()->id : 0;
    collector_t collector;
    if ((unit.type & unit::type_bit::player) != 0) {
        // The player's learning is measured between maximum levels, so climbing back to a level
        // held before gives the rise line and no learning lines.
        if (change.kind == kind_t::new_max && change.old_max_level < change.max_level) {
            if (learned_between(out, collector, &unit, race, change.old_max_level, change.max_level, true, true)) {
                note_learner(out, unit, position);
            }
            // A player whose own race is one of the partners was handled by the call above, so
            // that race is skipped to avoid reporting its skills twice. The results are dropped
            // because a partner's learning does not make the player a learner.
            for (const std::int32_t partner : {first_partner, second_partner}) {
                if (race != partner) {
                    (void)learned_between(out, collector, nullptr, partner, change.old_max_level, change.max_level,
                                          true, true);
                }
            }
            learned_master_lines(out, collector, unit, true);
        }
    } else if ((unit.type & unit::type_bit::field_companion) != 0 && unit.level() > old_level) {
        // The range runs from the caller's old level to the level the unit reports now, so the new
        // level must already be in place when this is called.
        if (learned_between(out, collector, &unit, race, old_level, unit.level(), false, false)) {
            note_learner(out, unit, position);
        }
        learned_master_lines(out, collector, unit, false);
    }
    return out;
}

} // namespace velmora::battle::ai
