#pragma once

#include <cstdint>

/// A companion gathers youriki. With enough of it, and money, it takes the next youriki rank, which can teach a skill.
///
/// Both numbers are kept by unit id, whether or not the unit is a companion now. Id 0 gives 0 and changes nothing.
/// Setters keep the value from 0 to its limit, and give the change that they made.
namespace velmora::data {

/// The youriki that a rank requires, or 0 when there is no such rank.
[[nodiscard]] std::int32_t rank_value(std::int32_t rank);
/// The most that any rank requires.
[[nodiscard]] std::int32_t youriki_limit();

[[nodiscard]] std::int32_t vyriki_value(std::int32_t unit_id);
std::int32_t set_youriki(std::int32_t unit_id, std::int32_t current, std::int32_t value);
std::int32_t set_youriki_by_id(std::int32_t unit_id, std::int32_t value);

[[nodiscard]] std::int32_t ryriki_value(std::int32_t unit_id);
[[nodiscard]] std::int32_t youriki_rank_limit(std::int32_t unit_id);
std::int32_t set_youriki_rank(std::int32_t unit_id, std::int32_t current, std::int32_t rank);
std::int32_t set_youriki_rank_by_id(std::int32_t unit_id, std::int32_t rank);

/// The skill that the unit learns at a rank, or 0.
[[nodiscard]] std::int32_t youriki_rank_skill(std::int32_t unit_id, std::int32_t rank);

/// What a change of rank would take.
struct youriki_rank_quote_t {
    enum class result_t {
        clamped = -1, ///< Possible, but only as far as the target below.
        refused = 0,  ///< Nothing would change, or money or youriki is short.
        allowed = 1,
    };

    result_t result = result_t::refused;
    std::int32_t cost = 0;
    std::int32_t required = 0; ///< Youriki.
    std::int32_t target = 0;

    friend bool operator==(const youriki_rank_quote_t&, const youriki_rank_quote_t&) = default;
};

[[nodiscard]] youriki_rank_quote_t youriki_rank_quote(std::int32_t unit_id, std::int32_t from, std::int32_t to);
// From the unit's current rank.
[[nodiscard]] youriki_rank_quote_t youriki_rank_quote_to(std::int32_t unit_id, std::int32_t target);
[[nodiscard]] youriki_rank_quote_t youriki_rank_quote_by(std::int32_t unit_id, std::int32_t step);

/// Buys ranks, for the other spoofers too. False, with no change, when the quote refuses or is no rise.
bool raise_youriki_rank(std::int32_t unit_id, std::int32_t step);

/// Hit points with the passives that the companion has at its level and rank.
[[nodiscard]] double valet_master_value(std::int32_t unit_id, double value);

} // namespace velmora::data
