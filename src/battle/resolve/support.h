#pragma once

#include "data/random/xorshift.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::logic::SUPPORT {

/// One entry of a support passive that won its roll.
struct hit_support_passive_t {
    const info::passiveinf_t* passive = nullptr;
};

} // namespace velmora::battle::logic::SUPPORT

/// Support skills: a unit uses one by itself when something happens to it (a pinch, damage, a bad condition, MP run
/// out, hunger). Each event is a passive; the unit's entries of it name the skill and the chance. At most one support
/// skill fires for each event, and a skill rolls at most once for each use serial. Every skill draws from a stream of
/// its own seeded from the saved script values, so that the rolls replay from a save.
namespace velmora::battle::logic {

struct level_result_ctx_t;

/// What a roll asks of the battle about the unit that holds the passive.
class support_holder_t {
public:
    virtual ~support_holder_t() = default;
    /// The battle has started.
    [[nodiscard]] virtual bool started() const = 0;
    /// The third byte of the battle's mode word.
    [[nodiscard]] virtual std::int32_t mode_value() const = 0;
    /// The battle's pending-action slot is filled.
    [[nodiscard]] virtual bool pending_action() const = 0;
    /// The battle's table of support skills lists the skill without barring the holder's race.
    [[nodiscard]] virtual bool available(std::int32_t skill_id) const = 0;
    [[nodiscard]] virtual bool in_pinch() const = 0;
    /// Foes crowd the holder: a leader or a third unit of the other side within three cells.
    [[nodiscard]] virtual bool crowded() const = 0;
};

/// The roll of one entry for one event.
struct support_roll_t {
    enum state_t : std::int32_t { failed = 0, undecided = 1, succeeded = 2 };
    /// A multiplier's answer: not asked yet, not applied, applied.
    enum answer_t : std::int32_t { unasked = 0, plain = 1, applied = 2 };

    std::int32_t state = undecided;
    std::int32_t pinch = unasked;
    std::int32_t crowd = unasked;
    std::int32_t pending = unasked;
    double chance = 0;
    double effective = std::numeric_limits<double>::quiet_NaN();
    double draw = DBL_MAX;
};

/// Rolls one entry with the given chance; the entry counts when the roll ends succeeded.
[[nodiscard]] support_roll_t roll_support_entry(const info::passiveinf_t& entry, double chance,
                                                const support_holder_t& holder);

/// The entries that win their roll, shuffled with the game state's engine.
[[nodiscard]] std::vector<SUPPORT::hit_support_passive_t>
collect_support_entries(const std::vector<const info::passiveinf_t*>& entries, const support_holder_t& holder,
                        const std::function<float(const info::passiveinf_t&)>& chance_of);

/// Called with (race, entry, skill, hit) for the skill that an entry picked; true ends the trigger.
using support_action_t = std::function<bool(std::int32_t race, const info::passiveinf_t& entry,
                                            const info::skillinf_t& skill, const SUPPORT::hit_support_passive_t& hit)>;

/// An entry's chance for one event; empty takes the entry's own chance.
using support_chance_t = std::function<float(const info::passiveinf_t&)>;

/// Rolls the entries and calls the action with each picked skill in turn until it answers true.
bool trigger_support_entries(const std::vector<const info::passiveinf_t*>& entries, const support_holder_t& holder,
                             std::int32_t race, const support_action_t& action, const support_chance_t& chance_of = {});

/// The skill that an entry names: kind 92 picks one of its four alternatives by weight. Null for none.
[[nodiscard]] const info::skillinf_t* support_skill_of(const info::passiveinf_t& entry);

/// For a unit on the battle floor.
[[nodiscard]] std::int32_t opponent_race(std::int32_t race);
bool trigger_support_skills(unit::unit_t& unit, std::int32_t passive, const support_action_t& action,
                            const support_chance_t& chance_of = {});
/// The reserving form: on the first reaction queue when the request's queue selector is 0, else on the second.
bool trigger_support_skills_at(unit::unit_t& unit, std::int32_t passive, const level_result_ctx_t& request,
                               const char* event);
bool trigger_support_skills_first(unit::unit_t& unit, std::int32_t passive, const char* event);
bool trigger_support_skills_second(unit::unit_t& unit, std::int32_t passive, const char* event);
/// Reserves the skill without a roll, on the queue that the request chooses.
void queue_support_use(unit::unit_t& unit, const level_result_ctx_t& request, std::int32_t race,
                       const info::skillinf_t& skill);

/// Empties the skills' streams and the shuffle engine; the game state was reset or loaded.
void reset_support_streams();

/// A skill's stream: the serial it last rolled for, and its engine.
struct support_stream_t {
    std::int32_t last_serial = 0;
    Xorshift::xorshift_t<64> engine{0};
};
/// The stream a new skill starts with, from the saved script values 10 and 11.
[[nodiscard]] support_stream_t new_support_stream(std::int32_t skill_id);

} // namespace velmora::battle::logic
