#pragma once

#include "battle/act/part.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <memory>

namespace velmora::battle::act {

/// Starts an effect of the stage's effect table from the user towards target points; measured, it sets when the blow
/// lands from the effect's own moments.
class effect_t final : public part_t {
public:
    /// How the target points are chosen; any other value is a range id laid from the origin area.
    static constexpr std::int32_t origin_centre = 0x220000f1;
    static constexpr std::int32_t every_target = 0x220000f3;
    static constexpr std::int32_t shaped_hits_a = 0x220000f8;
    static constexpr std::int32_t shaped_hits_b = 0x220000fc;

    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    [[nodiscard]] bool needs_measure() const override { return measured; }
    void measure(Interface::interface_t& facade, action_t& performance, double seconds, timing_t& timing) override;
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    std::int32_t effect = 0;
    std::int32_t target_kind = origin_centre;
    bool measured = true;
    /// Bit 18 of the entry: the action's effect area stands in for the user's area.
    bool at_effect_area = false;
    /// Bit 24 of the entry: the effect goes with the user's puppet.
    bool on_user = false;
};

/// Whether the target kind plays at the hit targets' aim points, as both lists.
[[nodiscard]] bool plays_at_hits(std::int32_t target_kind);

} // namespace velmora::battle::act
