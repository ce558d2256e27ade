#pragma once

#include "battle/act/part.h"
#include "battle/act/participant.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace velmora::battle::act {

/// Units lunge: the user steps out along its facing and comes back; targets step away from the user, or towards its
/// aim, and come back. The return starts at a chosen moment of the act.
class step_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    [[nodiscard]] bool needs_measure() const override { return true; }
    void measure(Interface::interface_t& facade, action_t& performance, double seconds, timing_t& timing) override;
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    float out_height = 0;
    /// NaN lets the step use three quarters of the out height.
    float back_height = std::numeric_limits<float>::quiet_NaN();
    double out_time = 0.1;
    /// NaN lets the step use 0.1 s.
    double back_time = std::numeric_limits<double>::quiet_NaN();
    double return_delay = 0.25;
    /// The moment the return is based on: 1 the tenth time plus the second, 2 the seventh, 3 the third, else the
    /// ninth.
    std::int32_t base = 1;
    /// In cells; with an aim, the share of the way to it.
    float reach = 0.45f;

    bool step_user = true;
    bool step_targets = false;
    bool step_supported = false;
    bool step_multi = false;
    bool aim = false;
    bool keep_reach = false;
};

/// Which of a motion entry's selection flags a target falls under: several targets hit alone, supported targets, or
/// the others. The flags are the kind word's bits 16 to 27.
enum class target_class_t { multi, supported, plain };
[[nodiscard]] target_class_t target_class_of(const subject_t& target);

} // namespace velmora::battle::act
