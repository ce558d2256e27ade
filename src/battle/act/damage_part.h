#pragma once

#include "battle/act/part.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <memory>

namespace velmora::battle::act {

/// The receiving side of a blow: hit targets turn to it, play their damage motion and hold it until the blow is over;
/// falling targets stay in the damage pose; units knocked into others react one after the other; targets whose
/// gauges change fade; and targets of the second hit list fire back, with a supporter where they have one.
class damage_t final : public part_t {
public:
    /// Bits of `reactions`; 0 alone fades the targets and nothing more.
    static constexpr std::int32_t plays_reactions = 1;
    static constexpr std::int32_t turns_targets = 2;
    static constexpr std::int32_t no_fall_pose = 8;

    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    [[nodiscard]] bool hits() const override { return true; }
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// The damage motion played: 11 plus the offset, kept to 11 to 111 however large the offset in the table.
    [[nodiscard]] std::int32_t damage_motion() const;

    std::int32_t reactions = 3;
    std::int64_t motion_offset = 0;
};

} // namespace velmora::battle::act
