#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace velmora::battle {

/// The support skills that the party has learned so far, each with the player characters that have not: a support
/// skill fires only once the party knows it, and never for the one of the two player characters that still lacks it.
/// Everyone else may use a known support skill. The table follows the player's highest level.
class support_table_t {
public:
    /// A support skill that is known and not barred for the race.
    [[nodiscard]] bool available(std::int32_t skill_id, std::int32_t race);

    /// Skill id to the player characters that have not learned it, at a highest level.
    using table_t = std::map<std::int32_t, std::set<std::int32_t>>;
    /// What the player characters know at that level: their own skills and the skills that the party shares by level.
    [[nodiscard]] static table_t build(std::int32_t max_level);

private:
    /// The level and whether the party shares skills (it does from two members on) at the last rebuild.
    struct seen_t {
        std::int32_t max_level = 0;
        bool shared = false;
        friend bool operator==(const seen_t&, const seen_t&) = default;
    };
    std::optional<seen_t> seen_;
    table_t table_;
};

} // namespace velmora::battle
