/*
 * Decides whether curse, appraisal and capture succeed on a target. Each test first rules out
 * targets by fixed conditions, which leave no trace in the memo, and only then rolls through one
 * shared helper that stores the answer by unit id. The caller owns the memo and must pass the same
 * one for as long as an answer should hold. Curse and appraisal answer true for a failure, capture
 * answers with a code.
 */
#include "battle/logic/chance_tests.h"

#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/companion.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t wards_off_curses = 107;

bool out_of_reach(const unit::unit_t& unit) {
    return unit.hp() < 1 || (unit.record() && unit.record()->has(info::unit_flag_t::inanimate));
}

const data::item_list_t& inventory() {
    return data::item_list(data::item_container_t::items);
}

/// Remembers the answer of a test for the target.
template <class Test>
std::int32_t remembered(chance_memo_t& memo, const unit_snapshot_t& target, Test&& test) {
    // The key is the unit's id, so two snapshots of the same unit share one answer.
    const gameid::UNIT_ID id = target.raw->id();
    if (const auto found = memo.find(id); found != memo.end()) {
        return found->second;
    }
    const std::int32_t answer = test();
    memo[id] = answer;
    return answer;
}

// Side 0 and the other sides draw from separate words, so a roll against one does not shift the
// sequence of the other.
bool draw_below(const unit_snapshot_t& target, double chance) {
    auto& engine = data::dungeon_word(target.side_code == 0 ? data::dungeon_word_t::chance_friend
                                                            : data::dungeon_word_t::chance_foe);
    return uniform_real_53(engine) < chance;
}

} // namespace

bool remembered_chance(chance_memo_t& memo, const unit_snapshot_t& target, double chance) {
    return remembered(memo, target, [&] {
               // NaN needs its own test because it compares false with everything and would
               // otherwise end as a failure. A chance of 0.25 succeeds on a draw of 0.24 and fails
               // on 0.25.
               if (std::isnan(chance) || chance >= 1) {
                   return 1;
               }
               return chance > 0 && draw_below(target, chance) ? 1 : 0;
           }) != 0;
}

bool curse_resists(chance_memo_t& memo, const info::skillinf_t& definition, const unit_snapshot_t& target) {
    const unit::unit_t& unit = *target.raw;
    const bool curses = definition.params[0] != 0;
    if (out_of_reach(unit) || (curses && unit.has_passive(wards_off_curses))) {
        return true;
    }
    // A NaN scale means certain success, so the search of the inventory is skipped as well.
    if (!std::isnan(definition.scale)) {
        bool suitable = false;
        for (const auto& item : inventory().records) {
            // With `curses` true an uncursed worn item qualifies, with `curses` false a cursed
            // one; items that are not worn never do.
            suitable = suitable || (item.is_worn() && item.is_cursed() != curses);
        }
        if (!suitable) {
            return true;
        }
    }
    return !remembered_chance(memo, target, definition.scale);
}

bool appraise_resists(chance_memo_t& memo, const info::skillinf_t& definition, const unit_snapshot_t& target) {
    if (out_of_reach(*target.raw)) {
        return true;
    }
    if (!std::isnan(definition.scale)) {
        bool found = false;
        for (const auto& item : inventory().records) {
            const bool partly = item.has(data::item_flag::unidentified);
            const bool fully = item.has(data::item_flag::identified);
            // An item with only the `unidentified` flag still has something to appraise. With
            // neither flag set, its record decides, and an item without a record counts as open.
            if (item.id == 0 || (partly && !fully) ||
                (!partly && !fully && (!item.info || !item.info->has(info::unit_flag_t::identified_by_default)))) {
                found = true;
                break;
            }
        }
        if (!found) {
            return true;
        }
    }
    return !remembered_chance(memo, target, definition.scale);
}

std::int32_t capture_outcome(chance_memo_t& memo, const unit_snapshot_t& user, const unit_snapshot_t& target,
                             const capture_context_t& capture) {
    const unit::unit_t& unit = *target.raw;
    // These refusals return before the memo is touched, so they neither use up an attempt nor bind
    // a later call.
    if ((unit.type & unit::type_bit::player) != 0) {
        return -1;
    }
    const bool companion = (unit.type & unit::type_bit::field_companion) != 0;
    if (!companion) {
        if (target.raw == user.raw) {
            return -1;
        }
        if (!capture.allowed) {
            return -4;
        }
        if ((unit.type & (unit::type_bit::boss | unit::type_bit::enemy_transformed)) != 0 || !capture.record ||
            capture.record->companion_id == 0 || capture.record->certain_attempt == 0) {
            return -1;
        }
    }
    // The attempt is counted inside the remembered test, so asking again about the same target
    // does not raise the count. A companion is captured at once, without an attempt or a draw.
    return remembered(memo, target, [&] {
        if (companion) {
            return 0;
        }
        std::int32_t attempt = 1;
        if (capture.attempts) {
            auto& count = (*capture.attempts)[capture.record->id];
            count = count == std::numeric_limits<std::int32_t>::max() ? count : count + 1;
            attempt = count;
        }
        // With a `certain_attempt` of 3, the third counted attempt succeeds without a draw.
        // Without a map of attempts each try counts as the first.
        if (attempt >= capture.record->certain_attempt) {
            return 0;
        }
        const double chance = unit.capture_chance(*capture.record, attempt, unit.hp(), unit.max_hp());
        if (chance >= 1 ||
            (chance > 0 && uniform_real_53(data::dungeon_word(data::dungeon_word_t::capture)) < chance)) {
            return 0;
        }
        // Without a `may_keep` function a failed roll gives -2.
        return capture.may_keep && capture.may_keep(unit) ? 1 : -2;
    });
}

} // namespace velmora::battle::logic
