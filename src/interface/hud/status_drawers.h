#pragma once

#include "interface/hud/drawers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::widget {
class image_box_t;
class image_text_t;
} // namespace velmora::widget

// The fixed panels along the top of the battle screen: the player's MP, TP and the floor number.
namespace velmora::Interface {

/// The player's MP as a row of pips with a rolling number, left of centre at the top.
class mp_drawer_t final : public widgets_drawer_t, public has_update_loss_t, public advancer::node_t {
public:
    static constexpr std::int32_t priority = 2147450893;
    static constexpr math::vec2_t origin{280, 10};
    static constexpr std::int32_t frame = 1101;
    static constexpr std::int32_t full_pip = 1004;
    static constexpr std::int32_t empty_pip = 1003;
    /// The frame has room for this many pips; a larger maximum shows only these, and the number says the rest.
    static constexpr std::int32_t most_pips = 20;

    mp_drawer_t(core::core_t& core, std::int32_t current, std::int32_t maximum, bool visible);
    ~mp_drawer_t() override;

    void set_mp(std::int32_t current, std::int32_t maximum, bool immediate);
    /// A copy of pip `pip` that grows and fades out over 0.75 s.
    void flash(core::core_t& core, std::int32_t pip);
    void update_loss() override;
    void advance(const inputter::state_t& state) override;

    /// Where a pip stands in the panel: even ones on the upper row, odd ones lower and 11 to the right.
    [[nodiscard]] static math::vec2_t pip_position(std::int32_t pip);

    [[nodiscard]] std::int32_t current() const { return current_; }
    [[nodiscard]] std::int32_t maximum() const { return maximum_; }
    [[nodiscard]] const std::vector<std::shared_ptr<widget::image_box_t>>& pips() const { return pips_; }
    [[nodiscard]] const widget::image_text_t& number() const { return *number_; }
    [[nodiscard]] std::uint32_t rebuilds() const { return rebuilds_; }

private:
    void rebuild();

    std::shared_ptr<widget::image_box_t> frame_;
    std::shared_ptr<widget::image_text_t> number_;
    std::vector<std::shared_ptr<widget::image_box_t>> pips_;
    std::int32_t current_;
    std::int32_t maximum_;
    rolling_count_t mp_;
    std::uint32_t rebuilds_ = 0;
};

/// The player's TP as a rolling number at the top-right corner.
class tp_drawer_t final : public widgets_drawer_t, public advancer::node_t, public has_update_loss_t {
public:
    static constexpr std::int32_t priority = 2147450894;
    static constexpr math::vec2_t origin{1280, 10};
    static constexpr std::int32_t frame = 1103;

    tp_drawer_t(core::core_t& core, std::int32_t current, std::int32_t maximum, bool visible);
    ~tp_drawer_t() override;

    void set_tp(std::int32_t current, std::int32_t maximum);
    void refresh();
    void update_loss() override { refresh(); }
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const rolling_count_t& tp() const { return tp_; }
    [[nodiscard]] const widget::image_text_t& number() const { return *number_; }
    [[nodiscard]] std::uint32_t refreshes() const { return refreshes_; }

private:
    std::shared_ptr<widget::image_box_t> frame_;
    std::shared_ptr<widget::image_text_t> number_;
    rolling_count_t tp_;
    std::uint32_t refreshes_ = 0;
};

/// The floor number under the TP.
class floor_drawer_t final : public widgets_drawer_t {
public:
    static constexpr std::int32_t priority = 2147450894;
    static constexpr math::vec2_t origin{1280, 50};
    static constexpr std::int32_t frame = 1105;

    floor_drawer_t(core::core_t& core, std::int32_t floor, bool visible);
    ~floor_drawer_t() override;

    [[nodiscard]] std::int32_t floor() const { return floor_; }
    [[nodiscard]] const widget::image_text_t& number() const { return *number_; }

private:
    std::int32_t floor_;
    std::shared_ptr<widget::image_box_t> frame_;
    std::shared_ptr<widget::image_text_t> number_;
};

} // namespace velmora::Interface
