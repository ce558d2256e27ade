#pragma once

#include "interface/hud/overlays.h"

#include <limits>
#include <memory>
#include <vector>

class DSSound;

namespace velmora::Interface {

/// The alarm: a blinking picture, a short cue and a siren that sounds again every twelve seconds while it repeats.
/// The siren left playing at the end fades out.
class alert_t final : public override_image_t {
public:
    static constexpr std::int32_t image_id = 1300;
    static constexpr std::int32_t draw_priority = 4;
    static constexpr double cue_delay = 0.1;
    static constexpr double first_siren_delay = 2.0;
    static constexpr double siren_period = 12.0;

    explicit alert_t(core::core_t& core);
    ~alert_t() override;

    void start(core::core_t& core) override;
    void stop() override;
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] double cue_countdown() const { return cue_countdown_; }
    [[nodiscard]] double siren_countdown() const { return siren_countdown_; }

private:
    double cue_countdown_ = std::numeric_limits<double>::max();
    double siren_countdown_ = std::numeric_limits<double>::max();
    std::vector<std::shared_ptr<DSSound>> siren_;
};

/// Silence: a blinking picture while the music and the sound effects are muted.
class anacoustic_t final : public override_image_t {
public:
    static constexpr std::int32_t image_id = 1302;
    static constexpr std::int32_t draw_priority = 5;

    explicit anacoustic_t(core::core_t& core);
    ~anacoustic_t() override;

    void start(core::core_t& core) override;
    void stop() override;

    [[nodiscard]] bool muting() const { return token_ != nullptr; }

private:
    std::shared_ptr<int> token_;
};

/// Starts the panel in the slot, making it when there is none or it has left its scene. One that repeats already is
/// left as it is.
void start_alert(std::weak_ptr<override_image_t>& slot, core::core_t& core);
void start_anacoustic(std::weak_ptr<override_image_t>& slot, core::core_t& core);
/// The panel in the slot finishes its cycle and ends.
void end_override(const std::weak_ptr<override_image_t>& slot);

} // namespace velmora::Interface
