/*
 * Rolls the chance of support passives and fires the skills they lead to. trigger_support_entries
 * rolls the whole list first, one roller_t per entry, then offers the shuffled winners to the
 * action until one is accepted. Draws come from one random stream per skill id, stamped with the
 * use serial so that an id draws at most once per serial; the shuffle has its own engine. Both sit
 * in one static state, are seeded from script values when first needed, and are dropped by
 * reset_support_streams.
 */
#include "battle/resolve/support.h"

#include "battle/resolve/use_serial.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <map>
#include <optional>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t pick_one_of_four = 92;
constexpr std::int32_t support_skill_base = 0x13000000;
constexpr std::int32_t support_skill_span = 0x1000000;
constexpr std::int32_t crowd_mode = 3;

struct streams_t {
    // Looked up by skill id only; nothing walks it, so no order of it reaches a draw.
    std::map<std::int32_t, support_stream_t> by_skill;
    std::optional<Xorshift::xorshift_t<64>> shuffle;
};

streams_t& streams() {
    static streams_t state;
    return state;
}

std::uint32_t script_word(std::uint32_t index) {
    return static_cast<std::uint32_t>(data::ivalue_at(index));
}

// Seeded once, after which later shuffles continue the sequence; changed seed words count only
// after a reset. Two zero words are replaced because a xorshift state of zero yields nothing but
// zeros.
Xorshift::xorshift_t<64>& shuffle_engine() {
    auto& engine = streams().shuffle;
    if (!engine) {
        std::uint32_t high = script_word(data::ivalue::seed_high);
        std::uint32_t low = script_word(data::ivalue::seed_low);
        if (high == 0 && low == 0) {
            high = Xorshift::standard_seed_words[0];
            low = Xorshift::standard_seed_words[1];
        }
        engine = Xorshift::xorshift_t<64>::from_words(low, high);
    }
    return *engine;
}

double percent_factor(std::int32_t percent) {
    return percent / 100.0;
}

class roller_t {
public:
    roller_t(const info::passiveinf_t& entry, double chance, const support_holder_t& holder)
        : entry_(entry), holder_(holder) {
        roll_.chance = chance;
    }

    // Availability is asked after build(), so an unavailable skill has already used up its draw
    // and its serial, and a roll that succeeded can still turn to failed here.
    support_roll_t run() {
        build();
        if (roll_.state != support_roll_t::failed && !available()) {
            roll_.state = support_roll_t::failed;
        }
        if (roll_.state == support_roll_t::undecided) {
            decide_by_effective();
        }
        return roll_;
    }

private:
    [[nodiscard]] std::int32_t percent(std::size_t index) const { return entry_.params[index]; }
    [[nodiscard]] std::int32_t skill_id() const {
        return entry_.has(info::passive_flag_t::source_inverted) ? 0 : entry_.source_id;
    }

    void build() {
        if (roll_.chance <= 0 || !holder_.started()) {
            roll_.state = support_roll_t::failed;
            return;
        }
        // A new stream carries last_serial 0, so serial 0 is moved on before it is compared or
        // stamped.
        if (current_use_serial() == 0) {
            advance_use_serial();
        }
        auto& by_skill = streams().by_skill;
        auto found = by_skill.find(skill_id());
        // A new stream skips the serial test. For a known one the unsigned difference is read as
        // signed, so the order survives wrap-around: last 2147483647 and current -2147483648 give
        // 1, a new use. A difference of 0 means this id has already drawn in this use.
        if (found == by_skill.end()) {
            found = by_skill.emplace(skill_id(), new_support_stream(skill_id())).first;
        } else if (static_cast<std::int32_t>(static_cast<std::uint32_t>(current_use_serial()) -
                                             static_cast<std::uint32_t>(found->second.last_serial)) <= 0) {
            roll_.state = support_roll_t::failed;
            return;
        }
        found->second.last_serial = current_use_serial();
        roll_.draw = uniform_real_53(found->second.engine);

        const double p0 = percent_factor(percent(0));
        const double p1 = percent_factor(percent(1));
        const double p2 = percent_factor(percent(2));
        // A draw within the plain chance wins before any factor is asked. With chance 0.1 and
        // percents 200, 150 and 100 the full product is 0.3: a draw of 0.35 fails at once, while
        // 0.25 needs the holder's answers. The product is an upper limit only while no percent is
        // below 100.
        if (roll_.chance >= roll_.draw) {
            roll_.state = support_roll_t::succeeded;
        } else if (roll_.chance * p0 * p1 * p2 < roll_.draw) {
            roll_.state = support_roll_t::failed;
        } else if (percent(1) == 100) {
            roll_.crowd = support_roll_t::plain;
            decide_by_effective();
        } else if (holder_.mode_value() == crowd_mode) {
            roll_.crowd = support_roll_t::applied;
            decide_by_effective();
        } else {
            // Leaves crowded() for last: the crowd factor is taken as applied, and if even that
            // falls short of the draw the roll fails. Without pinch the example gives 0.1 * 1.5 =
            // 0.15 against 0.25, a failure. Otherwise the state stays undecided and run() finishes
            // it.
            answer_pinch();
            answer_pending();
            if (roll_.chance * factor(roll_.pinch, 0) * p1 * factor(roll_.pending, 2) < roll_.draw) {
                roll_.state = support_roll_t::failed;
            }
        }
    }

    [[nodiscard]] bool available() const {
        const std::int32_t id = skill_id();
        // Unsigned subtraction checks both ends of the range at once: ids below the base wrap to
        // large values. Id 0, used for source_inverted entries, becomes 0xED000000 and is refused.
        const auto offset = static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(support_skill_base);
        return offset < static_cast<std::uint32_t>(support_skill_span) && holder_.available(id);
    }

    // An answer is kept once given, and a factor of 100 percent is answered plain without asking
    // the holder.
    void answer_pinch() {
        if (roll_.pinch == support_roll_t::unasked) {
            roll_.pinch = percent(0) != 100 && holder_.in_pinch() ? support_roll_t::applied : support_roll_t::plain;
        }
    }
    void answer_crowd() {
        if (roll_.crowd == support_roll_t::unasked) {
            roll_.crowd = percent(1) != 100 && (holder_.mode_value() == crowd_mode || holder_.crowded())
                              ? support_roll_t::applied
                              : support_roll_t::plain;
        }
    }
    void answer_pending() {
        if (roll_.pending == support_roll_t::unasked) {
            roll_.pending =
                percent(2) != 100 && holder_.pending_action() ? support_roll_t::applied : support_roll_t::plain;
        }
    }
    [[nodiscard]] double factor(std::int32_t answer, std::size_t index) const {
        return answer == support_roll_t::applied ? percent_factor(percent(index)) : 1.0;
    }

    void decide_by_effective() {
        answer_pinch();
        answer_crowd();
        answer_pending();
        roll_.effective = roll_.chance * factor(roll_.pinch, 0) * factor(roll_.crowd, 1) * factor(roll_.pending, 2);
        roll_.state = roll_.effective >= roll_.draw ? support_roll_t::succeeded : support_roll_t::failed;
    }

    const info::passiveinf_t& entry_;
    const support_holder_t& holder_;
    support_roll_t roll_;
};

} // namespace

// Mixing the skill id into the low word gives each id its own stream from the same seeds. The zero
// check follows the mixing, so it catches a high word of 0 with a low word equal to the id.
support_stream_t new_support_stream(std::int32_t skill_id) {
    const std::uint32_t high = script_word(data::ivalue::seed_high);
    const std::uint32_t low = static_cast<std::uint32_t>(skill_id) ^ script_word(data::ivalue::seed_low);
    if (high == 0 && low == 0) {
        return {0, Xorshift::xorshift_t<64>::from_words(static_cast<std::uint32_t>(skill_id) ^
                                                            Xorshift::standard_seed_words[1],
                                                        Xorshift::standard_seed_words[0])};
    }
    return {0, Xorshift::xorshift_t<64>::from_words(low, high)};
}

void reset_support_streams() {
    streams() = {};
}

support_roll_t roll_support_entry(const info::passiveinf_t& entry, double chance, const support_holder_t& holder) {
    return roller_t(entry, chance, holder).run();
}

// Later entries are rolled even after a win. The result points at the caller's passives, which
// must outlive it.
std::vector<SUPPORT::hit_support_passive_t>
collect_support_entries(const std::vector<const info::passiveinf_t*>& entries, const support_holder_t& holder,
                        const std::function<float(const info::passiveinf_t&)>& chance_of) {
    std::vector<SUPPORT::hit_support_passive_t> won;
    for (const auto* entry : entries) {
        if (roll_support_entry(*entry, chance_of(*entry), holder).state == support_roll_t::succeeded) {
            won.push_back({entry});
        }
    }
    // With fewer than two winners the shuffle engine is left unseeded or unadvanced.
    if (won.size() >= 2) {
        random_shuffle(shuffle_engine(), won);
    }
    return won;
}

// Null means no such skill or no usable alternative. For the pick kind, params and weights run in
// parallel, and the picked skill is returned as it is, even if it is of the pick kind itself.
const info::skillinf_t* support_skill_of(const info::passiveinf_t& entry) {
    const std::int32_t id = entry.has(info::passive_flag_t::source_inverted) ? 0 : entry.source_id;
    const auto* skill = info::skill_table.find(id);
    if (!skill || skill->kind != pick_one_of_four) {
        return skill;
    }
    std::vector<std::pair<std::int32_t, double>> choices;
    const auto weights = skill->pick_weights();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const std::int32_t alternative = skill->params[i];
        if (alternative != 0 && alternative != std::numeric_limits<std::int32_t>::min()) {
            choices.emplace_back(alternative, weights[i]);
        }
    }
    if (choices.empty()) {
        return nullptr;
    }
    double total = 0;
    for (const auto& [alternative, weight] : choices) {
        total += weight;
    }
    // With weights 30, 50 and 20 and a draw of 0.45, r is 45: it passes 30, leaves 15, and 15 <=
    // 50 picks the second. The last choice is preset in case rounding leaves r above its weight.
    double r = uniform_real_53(data::dungeon_word(data::dungeon_word_t::reaction)) * total;
    std::int32_t picked = choices.back().first;
    for (const auto& [alternative, weight] : choices) {
        if (r <= weight) {
            picked = alternative;
            break;
        }
        r -= weight;
    }
    return info::skill_table.find(picked);
}

bool trigger_support_entries(const std::vector<const info::passiveinf_t*>& entries, const support_holder_t& holder,
                             std::int32_t race, const support_action_t& action, const support_chance_t& chance_of) {
    const auto won = collect_support_entries(
        entries, holder, chance_of ? chance_of : [](const info::passiveinf_t& entry) { return entry.amount(); });
    // A winner whose skill is null is passed over, and the weighted pick is drawn only for winners
    // reached before the action accepts.
    for (const auto& hit : won) {
        if (const auto* skill = support_skill_of(*hit.passive); skill && action(race, *hit.passive, *skill, hit)) {
            return true;
        }
    }
    return false;
}

std::int32_t opponent_race(std::int32_t race) {
    constexpr std::int32_t first = 10;
    constexpr std::int32_t second = 20;
    return race == first ? second : race == second ? first : 0;
}

} // namespace velmora::battle::logic
