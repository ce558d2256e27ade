#include "battle/system/wiring_reactions.h"

#include "battle/logic/strike.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/support.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"

#include <algorithm>

namespace velmora::battle {

namespace {

/// Which of an entry's chances a cover takes: a physical line's, a magical line's, or the larger of the two.
enum : std::int32_t { physical_chance = 0, magical_chance = 1, larger_chance = 2 };

float entry_chance(const info::passiveinf_t& entry, std::int32_t which) {
    switch (which) {
    case magical_chance: return entry.values[1];
    case larger_chance: return std::max(entry.values[0], entry.values[1]);
    default: return entry.values[0];
    }
}

/// A support skill that answers a hit at once: the first that fires decides, and its skill becomes the unit's answer
/// to the use. The answer's value is the skill's id, or 0 for an entry that names no skill.
logic::strike_hooks_t::support_answer_t answer_hit(unit::unit_t& unit, std::int32_t event, double rate) {
    logic::strike_hooks_t::support_answer_t answer;
    const auto which = static_cast<std::int32_t>(rate);
    (void)logic::trigger_support_skills(
        unit, event,
        [&answer](std::int32_t race, const info::passiveinf_t& entry, const info::skillinf_t& skill,
                  const logic::SUPPORT::hit_support_passive_t&) {
            answer.fired = true;
            answer.race = race;
            answer.skill = skill.id;
            answer.no_value = entry.has(info::passive_flag_t::source_inverted);
            answer.amount = answer.no_value ? 0.0 : static_cast<double>(skill.id);
            return true;
        },
        [which](const info::passiveinf_t& entry) { return entry_chance(entry, which); });
    return answer;
}

} // namespace

void connect_reactions() {
    logic::use_hooks().started = [](const main_t& run) { return run.system().battle_initialised; };
    logic::use_hooks().support_available = [](const main_t& run, std::int32_t skill_id, std::int32_t race) {
        return run.support_skills.available(skill_id, race);
    };
    logic::strike_hooks().support = answer_hit;
}

} // namespace velmora::battle
