#pragma once

#include "battle/logic/action.h"
#include "battle/logic/usefulness.h"

#include <cstdint>
#include <string>

namespace velmora::battle {
struct global_state_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// The kinds that act on the floor as a whole: the party's senses of the floor, and the retreat from it.
namespace velmora::battle::kinds {

/// The source word of the floor setting record that the sensing kinds change for good.
inline constexpr std::size_t permanent_senses = 1;
/// Bit 3 of the senses also shows the hidden traps when it is turned on.
inline constexpr std::uint32_t trap_sense = 1u << 3;

/// The combined sense word again: the source words and every timed sense.
void combine_senses(global_state_t& floor);
/// The display names of a sense word, joined by the separator; with bits 3 and 4 both set, only bit 3's.
[[nodiscard]] std::u16string sense_names(std::uint32_t bits);

/// Kind 16: turns senses on for some turns or for good, and may set the floor's turn allowance.
class detector_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Kind 67: turns senses off, the timed ones too.
class jamming_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Kind 17: ends the floor by retreat.
class retreat_t final : public logic::action_t, public logic::has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const logic::snapshots_t& targets) override;
};

/// Useful only when the line adds to the senses that hold for good.
[[nodiscard]] logic::usefulness_t detector_usefulness(const unit::unit_t& user, const unit::unit_t& target,
                                                      const info::skillinf_t& definition);

} // namespace velmora::battle::kinds
