#pragma once

#include "platform/math/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}

/// Which line of the battle log announces a use.
namespace velmora::battle::logic {

struct use_line_choice_t {
    enum form_t : std::int32_t {
        none,
        /// The request's own line, with the actor and the skill's name.
        message,
        /// An item skill: its item line follows once the use is settled.
        item_later,
        /// A line with the actor's name only.
        actor_only,
        /// A line with the user's and the skill's names.
        user_and_skill,
        /// Line 266: the user, the second actor and the skill.
        second_actor,
        /// Line 161 once a real target is found.
        unnamed_later,
    };

    form_t form = none;
    std::int32_t text = 0;
    /// The skill's name coloured by the class of its id rather than as a skill.
    bool name_by_class = false;

    friend bool operator==(const use_line_choice_t&, const use_line_choice_t&) = default;
};

struct use_line_input_t {
    bool enabled = true;
    std::int32_t message_id = 0;
    bool header = false;
    bool named_line = false;
    std::int32_t actor_name = 0;
    /// The used record has a name text.
    bool has_name = true;
    /// The user's side byte is not zero.
    bool user_side = false;
};

[[nodiscard]] use_line_choice_t choose_use_line(const info::skillinf_t& used, const use_line_input_t& input);

/// An area entry as the focus rule sees it.
struct focus_entry_t {
    math::rect_t anchor;
    std::vector<math::rect_t> units;
};

/// The entry of an aimed unit that strikes most (the first on ties): one overlapping it, else one lying in its
/// direction from the user. None when no entry with units does.
[[nodiscard]] std::optional<std::size_t> choose_aimed_focus(const std::vector<focus_entry_t>& entries,
                                                            const math::rect_t& user, const math::rect_t& aimed);
/// Of the listed entries, the one nearest to the user (the first on ties); none for an empty list.
[[nodiscard]] std::optional<std::size_t> choose_nearest_focus(const std::vector<focus_entry_t>& entries,
                                                              const std::vector<std::size_t>& among,
                                                              const math::rect_t& user);

/// The centre of the cells of a rectangle: a one-cell rectangle's centre is its cell.
[[nodiscard]] math::vec2_t rect_centre(const math::rect_t& rect);

/// The 8-way direction from one point to another, clockwise from up; -1 for the same point.
[[nodiscard]] std::int32_t direction_between(math::vec2_t from, math::vec2_t to);

} // namespace velmora::battle::logic
