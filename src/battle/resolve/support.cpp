/*
 * Connects the support rolls to live units: it collects a unit's entries of a passive, answers the
 * roll's questions through unit_holder_t and puts a picked skill on one of the floor's two
 * reaction queues. Reserving only appends a reaction; the skill is not used here. The queued forms
 * share trigger_on_queue and differ in how they choose the queue, while trigger_support_skills
 * leaves the action to its caller.
 */
#include "battle/resolve/support.h"

#include "battle/logic/use_request.h"
#include "battle/resolve/costs.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/reaction.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"

#include <algorithm>

namespace velmora::battle::logic {

namespace {

constexpr gameid::CONDITION_ID unseen_condition = 0x24000019;
constexpr std::int32_t crowd_reach = 3;
constexpr std::int32_t crowd_count = 3;

// The type word packs one byte for each side: 0x0204 has player byte 0x04 and enemy byte 0x02.
std::uint32_t player_byte(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}
std::uint32_t enemy_byte(const unit::unit_t& unit) {
    return (unit.type >> 8) & 0xffu;
}

/// A unit on its battle floor.
class unit_holder_t final : public support_holder_t {
public:
    // Keeps a reference to the unit, which must outlive the holder, but shares ownership of the
    // run. Without a run the holder answers not started, mode 0 and no skill available.
    explicit unit_holder_t(const unit::unit_t& unit) : unit_(unit), run_(use_hooks().run_of(unit)) {}

    bool started() const override { return run_ && use_hooks().started(*run_); }
    std::int32_t mode_value() const override { return run_ ? use_hooks().mode_value(*run_) : 0; }
    // Nothing on a floor run holds an action back to be taken later, so the pending factor never applies there.
    bool pending_action() const override { return false; }
    bool available(std::int32_t skill_id) const override {
        const std::int32_t race = unit_.record() ? unit_.record()->id : 0;
        return run_ && use_hooks().support_available(*run_, skill_id, race);
    }
    bool in_pinch() const override { return unit_.in_pinch(); }

    // One counted unit with a leader bit is enough; otherwise the third counted unit decides, so
    // two ordinary foes give false. The loop stops as soon as the answer is known.
    bool crowded() const override {
        std::int32_t counted = 0;
        for (const auto& other : use_hooks().battle_units(unit_)) {
            if (!other || !counts(*other)) {
                continue;
            }
            ++counted;
            if ((enemy_byte(*other) & 0x4u) != 0 || (player_byte(*other) & 0xcu) != 0 || counted == crowd_count) {
                return true;
            }
        }
        return false;
    }

private:
    // A unit counts only if its enemy byte is set, it is not inanimate, the hook does not report
    // it as active and it is near enough. The unseen condition excludes only units of the enemy
    // class.
    bool counts(const unit::unit_t& other) const {
        if (enemy_byte(other) == 0) {
            return false;
        }
        if (other.record() && other.record()->has(info::unit_flag_t::inanimate)) {
            return false;
        }
        if (use_hooks().is_active_unit(other)) {
            return false;
        }
        if (dynamic_cast<const unit::enemy_unit_t*>(&other) && other.has_condition(unseen_condition)) {
            return false;
        }
        // The reach is inclusive: a gap of 3 counts, a gap of 4 does not.
        return rect_gap(other.rect, unit_.rect) <= crowd_reach;
    }

    const unit::unit_t& unit_;
    std::shared_ptr<main_t> run_;
};

// Only the map's keys are taken, so an entry that the unit holds several times is listed, and
// rolled, once.
std::vector<const info::passiveinf_t*> entries_of(const unit::unit_t& unit, std::int32_t passive) {
    std::vector<const info::passiveinf_t*> entries;
    if (!unit.has_passive(passive)) {
        return entries;
    }
    for (const auto& [entry, count] : unit.passive_value(passive)) {
        entries.push_back(entry);
    }
    // The records of one table lie in file order; the map's order by address is theirs.
    return entries;
}

std::int32_t race_of(const unit::unit_t& unit) {
    return unit.record() ? unit.record()->id : 0;
}

// The unit is entered in both unit places of the reaction. The skill is stored by address, so its
// record must outlive the queue. A unit without a floor reserves nothing.
void reserve(unit::unit_t& unit, std::size_t queue, std::int32_t race, const info::skillinf_t& skill) {
    auto* floor = use_floor_of(unit);
    if (!floor) {
        return;
    }
    const auto self = std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
    floor->reactions[queue].push_back({self, self, race, &skill, reaction_kind::support});
}

bool trigger_on_queue(unit::unit_t& unit, std::int32_t passive, std::size_t queue) {
    return trigger_support_skills(unit, passive,
                                  [&](std::int32_t race, const info::passiveinf_t&, const info::skillinf_t& skill,
                                      const SUPPORT::hit_support_passive_t&) {
                                      reserve(unit, queue, race, skill);
                                      // True ends the trigger at the first picked skill, so one
                                      // event reserves at most one.
                                      return true;
                                  });
}

std::size_t queue_of(const level_result_ctx_t& request) {
    return request.queue_selector == 0 ? 0 : 1;
}

} // namespace

bool trigger_support_skills(unit::unit_t& unit, std::int32_t passive, const support_action_t& action,
                            const support_chance_t& chance_of) {
    const auto entries = entries_of(unit, passive);
    // Leaves before any roll, so a unit without the passive draws nothing from the random streams.
    if (entries.empty()) {
        return false;
    }
    // The action receives the race that opponent_race gives for the unit's own, not the unit's
    // race itself.
    return trigger_support_entries(entries, unit_holder_t(unit), opponent_race(race_of(unit)), action, chance_of);
}

bool trigger_support_skills_at(unit::unit_t& unit, std::int32_t passive, const level_result_ctx_t& request,
                               const char* /*event*/) {
    return trigger_on_queue(unit, passive, queue_of(request));
}

bool trigger_support_skills_first(unit::unit_t& unit, std::int32_t passive, const char* /*event*/) {
    return trigger_on_queue(unit, passive, 0);
}

bool trigger_support_skills_second(unit::unit_t& unit, std::int32_t passive, const char* /*event*/) {
    return trigger_on_queue(unit, passive, 1);
}

void queue_support_use(unit::unit_t& unit, const level_result_ctx_t& request, std::int32_t race,
                       const info::skillinf_t& skill) {
    // The caller's race goes in as given, without the opponent_race step of the rolled path.
    reserve(unit, queue_of(request), race, skill);
}

} // namespace velmora::battle::logic
