/*
 * Curses, uncurses and appraises records of the shared item container, and judges whether a curse
 * line is worth using on a target. For curses and appraisals a NaN scale treats every matching
 * record in one use; any other scale collects the indexes of matching records and draws one with
 * the dungeon's item word. That draw comes before the hit test, so a miss has already used it up.
 * Changes go straight into the editable list and are reported through log lines of the order.
 */
#include "battle/kinds/item_state_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/chance_tests.h"
#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::battle::kinds {

using logic::unit_snapshot_t;

namespace {

// The params[0] value by which decurse_t means all kinds. Being the smallest int, it leaves 0 free
// as an ordinary kind number.
constexpr std::int32_t every_kind = std::numeric_limits<std::int32_t>::min();

const data::item_list_t& inventory() {
    return data::item_list(data::item_container_t::items);
}
data::item_list_t& inventory_for_update() {
    return data::edit_item_list(data::item_container_t::items);
}

// A unit without a record gives 0, which then matches items whose owner is 0.
std::int32_t race_id(const unit::unit_t& unit) {
    return unit.record() ? unit.record()->id : 0;
}

// NaN compares unequal even to itself, so only isnan can find it.
bool whole_mode(const info::skillinf_t& definition) {
    return std::isnan(definition.scale);
}

/// The indexes of the items that pass the test, those the user wears first; without those, every one.
template <class Test>
std::vector<std::size_t> candidates(std::int32_t owner, Test&& test) {
    // Only ownership is compared here; whether an item is worn is left to the test. With owner 5
    // and passing records owned by 7, 5 and 5 at indexes 0, 1 and 2, the result is {1, 2}; had
    // none belonged to 5, all three would be returned.
    std::vector<std::size_t> own;
    std::vector<std::size_t> any;
    const auto& records = inventory().records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (test(records[i])) {
            (records[i].owner == owner ? own : any).push_back(i);
        }
    }
    return own.empty() ? any : own;
}

/// One of the candidates, drawn uniformly from the dungeon's item word.
std::size_t choose(const std::vector<std::size_t>& from) {
    auto& engine = data::dungeon_word(data::dungeon_word_t::item);
    // The list must not be empty, since a bound of 0 has no valid index; the callers return before
    // drawing in that case.
    return from[random_below(engine, static_cast<std::uint32_t>(from.size()))];
}

// Both flags must change together: unappraised() still calls a record hidden while unidentified
// stands alone.
void appraise(data::item_record_t& item) {
    item.set(data::item_flag::unidentified, false);
    item.set(data::item_flag::identified);
}

/// Every record of the item's id counts as appraised.
void mark_listed_id(std::int32_t id) {
    for (auto& item : inventory_for_update().records) {
        if (item.id == id) {
            appraise(item);
        }
    }
}

void speech_13(unit_snapshot_t& user) {
    user.strike.speech_events.push_back(13);
}

} // namespace

bool unappraised(const data::item_record_t& item) {
    if (item.id == 0) {
        return false;
    }
    // Unidentified alone means hidden, and identified means known even if both are set. With
    // neither flag the item's record decides, and an item without one counts as hidden.
    const bool partly = item.has(data::item_flag::unidentified);
    const bool fully = item.has(data::item_flag::identified);
    if (partly && !fully) {
        return true;
    }
    return !partly && !fully && (!item.info || !item.info->has(info::unit_flag_t::identified_by_default));
}

bool curse_t::is_hit(unit_snapshot_t& target) {
    return !logic::curse_resists(hit_memo, *definition, target);
}

// Whole mode changes the worn items of the target. Single mode draws among worn items, the user's
// own preferred, and needs the target only for the hit test.
bool curse_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    const bool curses = definition->params[0] != 0;
    const bool by_item = item_use(*this);
    if (whole_mode(*definition)) {
        if (subject.hit_grade < 2 || !is_hit(target)) {
            return false;
        }
        const std::int32_t owner = race_id(*target.raw);
        for (auto& item : inventory_for_update().records) {
            if (item.is_worn() && item.owner == owner) {
                item.set(data::item_flag::cursed, curses);
            }
        }
        // Logged, and the use succeeds, even when the target wore nothing that matched.
        log_line(*order, 4, named_line(curses ? 87 : 89, *target.raw));
        if (by_item && curses) {
            speech_13(*user);
        }
        return true;
    }
    const std::int32_t owner = race_id(*user->raw);
    // Keeps only items whose state would change: uncursed ones for a curse, cursed ones for a
    // lift.
    const auto found = candidates(
        owner, [&](const data::item_record_t& item) { return item.is_worn() && item.is_cursed() != curses; });
    // Only a lift reports that there was nothing to do; a curse fails silently.
    if (found.empty()) {
        if (!curses) {
            log_line(*order, 4, bt_text_line(150));
        }
        return false;
    }
    // Drawn before the hit test because a failed lift names the drawn item in its log line.
    const std::size_t index = choose(found);
    const bool hit = subject.hit_grade >= 2 && is_hit(target);
    auto& item = inventory_for_update().records[index];
    if (!hit) {
        if (!curses) {
            log_line(*order, 4, item_line(151, data::item_view_text_counted(item)));
        }
        return false;
    }
    item.set(data::item_flag::cursed, curses);
    log_line(*order, 4, item_line(curses ? 86 : 88, data::item_view_text_counted(item)));
    if (curses && by_item) {
        speech_13(*user);
    }
    return true;
}

// Does its work once on the user and ignores the targets. With a kind given, two matching cursed
// items log two lines; with every_kind a single line names the user, whatever was found. Both ways
// return true.
bool decurse_t::before_compute(const logic::snapshots_t&) {
    const std::int32_t kind = definition->params[0];
    const std::int32_t owner = race_id(*user->raw);
    if (kind != every_kind) {
        for (auto& item : inventory_for_update().records) {
            // An item without a record has no kind to compare and is passed over here, though the
            // every_kind branch does reach it.
            if (item.is_worn() && item.is_cursed() && item.owner == owner && item.info &&
                static_cast<std::int32_t>(item.info->kind) == kind) {
                item.set(data::item_flag::cursed, false);
                log_line(*order, 4, item_line(88, data::item_view_text_counted(item)));
            }
        }
        return true;
    }
    for (auto& item : inventory_for_update().records) {
        if (item.is_worn() && item.owner == owner) {
            item.set(data::item_flag::cursed, false);
        }
    }
    log_line(*order, 4, named_line(89, *user->raw));
    return true;
}

bool appraise_t::is_hit(unit_snapshot_t& target) {
    return !logic::appraise_resists(hit_memo, *definition, target);
}

bool appraise_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (whole_mode(*definition)) {
        if (subject.hit_grade < 2 || !is_hit(target)) {
            return false;
        }
        // Logs one line per record, so two hidden records of one id give two lines; with none
        // hidden the use still succeeds, silently.
        for (auto& item : inventory_for_update().records) {
            if (unappraised(item)) {
                appraise(item);
                log_line(*order, 4, item_line(103, data::item_view_text_counted(item)));
            }
        }
        return true;
    }
    // Ownership gives no preference here, so candidates() is not used and each hidden record is
    // equally likely.
    std::vector<std::size_t> found;
    const auto& records = inventory().records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (unappraised(records[i])) {
            found.push_back(i);
        }
    }
    if (found.empty()) {
        log_line(*order, 4, bt_text_line(152));
        return false;
    }
    const std::size_t index = choose(found);
    if (subject.hit_grade < 2 || !is_hit(target)) {
        log_line(*order, 4, bt_text_line(153));
        return false;
    }
    // With ids 12, 12 and 40 and index 0 drawn, both records of 12 become known under a single log
    // line, while 40 stays hidden. Only flags change, so the index remains valid.
    const std::int32_t id = inventory().records[index].id;
    mark_listed_id(id);
    log_line(*order, 4, item_line(103, data::item_view_text_counted(inventory().records[index])));
    return true;
}

// For a player, lifting is useful without a look at the items, and cursing only while a worn,
// uncursed item remains. For other targets the mode word plays no part: field companions are
// useless targets, the rest useful.
logic::usefulness_t curse_usefulness(const unit::unit_t& target, const info::skillinf_t& definition) {
    using enum logic::usefulness_t;
    if ((target.type & unit::type_bit::player) != 0) {
        if (definition.params[0] == 0) {
            return useful;
        }
        for (const auto& item : inventory().records) {
            if (item.is_worn() && !item.is_cursed() && item.owner == race_id(target)) {
                return useful;
            }
        }
        return useless;
    }
    return (target.type & unit::type_bit::field_companion) != 0 ? useless : useful;
}

} // namespace velmora::battle::kinds
