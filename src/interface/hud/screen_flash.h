#pragma once

#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"

#include <cstdint>
#include <memory>

namespace velmora::core {
class core_t;
}
namespace velmora::widget {
class solid_box_t;
}

namespace velmora::Interface {

/// How fast a screen flash comes and how long it stays white before its fade-out.
enum class ScreenFlashSpeed : std::int32_t { slow = 0, quick = 1, instant = 2 };

/// A white flash over the whole screen: it fades in, holds, and fades out over its own time, then removes itself.
/// Time stands still for it while the battle does not advance.
class screen_flash_t final : public advancer::node_t,
                             public suicider::node_t,
                             public pre_shared::enable_pre_shared_from_this<screen_flash_t> {
public:
    static constexpr std::int32_t draw_priority = 0x7FFFFFFC;

    screen_flash_t(core::core_t& core, ScreenFlashSpeed speed, double fade_out);
    ~screen_flash_t() override;

    void advance(const inputter::state_t& state) override;

    /// 0 start, 1 fade-in, 2 hold, 3 fade-out, 4 done.
    [[nodiscard]] std::int32_t phase() const { return phase_; }
    [[nodiscard]] const widget::solid_box_t* box() const { return box_.get(); }

    /// The fade-in and hold of a speed.
    [[nodiscard]] static double fade_in_of(ScreenFlashSpeed speed);
    [[nodiscard]] static double hold_of(ScreenFlashSpeed speed);

private:
    void enter(std::int32_t phase, double length);
    void run();

    ScreenFlashSpeed speed_;
    double fade_out_;
    std::int32_t phase_ = 0;
    double elapsed_ = 0;
    double length_ = 0;
    std::shared_ptr<widget::solid_box_t> box_;
};

/// Starts a white flash on the battle core's screen.
void playScreenFlash(core::core_t& core, ScreenFlashSpeed speed, double fade_out);
/// The speed a stage effect's first value asks for: below -0.01 slow, up to 0.01 quick, above instant.
[[nodiscard]] ScreenFlashSpeed flash_speed_of(float value);

} // namespace velmora::Interface
