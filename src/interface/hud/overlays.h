#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "interface/hud/drawers.h"
#include "platform/graphics/color.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::core {
class core_t;
struct scene3d_t;
} // namespace velmora::core

namespace velmora::graphic {
class file_texture_t;
}

namespace velmora::widget {
class image_box_t;
}

// The full-screen states of the dungeon over the stage. Each overlay animates itself in the scene's containers and
// leaves when its state says so; the HUD root keeps it weakly and makes a new one on the next request.
namespace velmora::Interface {

class cockpit_t;
class cockpit_host_t;

/// The letterboxed logical screen in back-buffer pixels, and its scale.
struct display_t {
    math::rectf_t rect;
    float scale;
};
[[nodiscard]] display_t current_display();

/// The colour with its alpha scaled by the factor; exactly 1 leaves it as it is.
[[nodiscard]] gfx::color_t fade_colour(gfx::color_t colour, double factor);

/// A dark veil over the screen with a clear hole around the party. It stays while one of its holders lives.
class scope_t final : public suicider::node_t,
                      public draw::node_t,
                      public advancer::node_t,
                      public pre_shared::enable_pre_shared_from_this<scope_t> {
public:
    static constexpr std::int32_t draw_priority = 0x7fff8004;
    static constexpr gfx::color_t veil = 0x60000000;

    scope_t(core::core_t& core, cockpit_host_t& host, std::int32_t kind, bool immediate);
    ~scope_t() override;

    /// The hole's half size and its centre as fractions of the display, by kind, for a display scale.
    struct hole_t {
        float half_width;
        float half_height;
        float centre_y;
    };
    [[nodiscard]] static hole_t hole_of(std::int32_t kind, float scale);

    void add_holder(std::weak_ptr<const void> holder) { holders_.push_back(std::move(holder)); }
    void clear_holders() { holders_.clear(); }
    [[nodiscard]] std::int32_t kind() const { return kind_; }
    [[nodiscard]] double opacity() const { return opacity_; }
    [[nodiscard]] const std::array<gfx::textured_screen_vertex_t, 16>& vertices() const { return vertices_; }
    /// The vertices laid out for the stage's shift, while the veil rides with the camera; null otherwise.
    [[nodiscard]] const std::array<gfx::textured_screen_vertex_t, 16>* shifted() const { return shifted_.get(); }

    void advance(const inputter::state_t& state) override;
    void draw(const draw::draw_param_t& param) override;

    /// The grid for the display and a stage shift.
    void layout(std::array<gfx::textured_screen_vertex_t, 16>& target, float dx, float dy) const;

private:
    cockpit_host_t* host_;
    std::shared_ptr<graphic::file_texture_t> hole_texture_;
    std::array<gfx::textured_screen_vertex_t, 16> vertices_{};
    std::unique_ptr<std::array<gfx::textured_screen_vertex_t, 16>> shifted_;
    hole_t hole_{};
    double opacity_;
    std::vector<std::weak_ptr<const void>> holders_;
    std::int32_t kind_;
};

/// Dims the party's numbers while its hold lives, and brings them back.
class loss_t final : public advancer::node_t,
                     public suicider::node_t,
                     public pre_shared::enable_pre_shared_from_this<loss_t> {
public:
    explicit loss_t(cockpit_t& cockpit);

    void set(bool restore, bool immediate);
    void apply();
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] double opacity() const { return opacity_; }
    [[nodiscard]] bool holding() const { return hold_ != nullptr; }

private:
    std::weak_ptr<cockpit_t> cockpit_;
    double opacity_ = 1.0;
    std::shared_ptr<int> hold_;
};

/// What the actors' puppets need to be drawn without the darkness.
struct dark_light_t {
    bool lit = false;
    std::int32_t slot = -1;
    gfx::color_t base_ambient = 0;
};

/// Darkness over the 3D stage: a negative light along the camera's view and a dimmed ambient colour. It fades in,
/// holds while kept and fades out.
class dark_t final : public suicider::node_t,
                     public advancer::node_t,
                     public suicider::has_on_suicide,
                     public pre_shared::enable_pre_shared_from_this<dark_t> {
public:
    enum state_t : std::int32_t { fading_in, holding, fading_out, finished };
    static constexpr double fade_in_seconds = 0.75;
    static constexpr double fade_out_seconds = 1.5;

    dark_t(core::core_t& core, cockpit_host_t& host, float level);
    ~dark_t() override;

    void advance(const inputter::state_t& state) override;
    void on_suicide(bool with_core) override;
    /// Puts the darkness of now into the scene.
    void apply();

    bool keep = true;
    [[nodiscard]] state_t state() const { return state_; }
    [[nodiscard]] double current() const { return current_; }
    [[nodiscard]] double target() const { return target_; }
    [[nodiscard]] dark_light_t light() const;

private:
    void step();

    cockpit_host_t* host_;
    state_t state_ = fading_in;
    double target_;
    double elapsed_ = 0;
    double current_ = 0;
    std::int32_t slot_ = -1;
    gfx::light_t light_{.type = D3DLIGHT_DIRECTIONAL};
    bool enabled_ = true;
};

/// A tinted picture over the whole screen whose strength follows the floor's miasma level.
class miasma_t final : public suicider::node_t,
                       public advancer::node_t,
                       public pre_shared::enable_pre_shared_from_this<miasma_t> {
public:
    static constexpr std::int32_t image_id = 1301;
    static constexpr std::int32_t draw_priority = 3;

    explicit miasma_t(core::core_t& core);
    ~miasma_t() override;

    void set_level(std::int32_t level, bool immediate);
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const rolling_count_t& level() const { return level_; }
    [[nodiscard]] const widget::image_box_t& box() const { return *box_; }

private:
    void apply();

    rolling_count_t level_;
    bool changed_ = false;
    std::shared_ptr<widget::image_box_t> box_;
};

/// A picture over the whole screen that fades in, holds, fades out and rests, over and over while it repeats; the
/// base of the alert and the silence panels.
class override_image_t : public suicider::node_t,
                         public advancer::node_t,
                         public pre_shared::enable_pre_shared_from_this<override_image_t> {
public:
    enum state_t : std::int32_t { fading_in, holding, fading_out, pausing };
    static constexpr double fade_in_seconds = 0.75;
    static constexpr double hold_seconds = 0.5;
    static constexpr double fade_out_seconds = 1.5;
    static constexpr double pause_seconds = 1.5;

    override_image_t(core::core_t& core, std::int32_t image_id, std::int32_t draw_priority);
    ~override_image_t() override;

    virtual void start(core::core_t& core);
    virtual void stop();
    void advance(const inputter::state_t& state) override;

    /// Keeps it cycling; set before start() and cleared before stop().
    bool repeating = false;
    [[nodiscard]] state_t state() const { return state_; }
    [[nodiscard]] double opacity() const { return opacity_; }
    [[nodiscard]] const widget::image_box_t& box() const { return *box_; }

private:
    state_t state_ = fading_in;
    double elapsed_ = 0;
    double opacity_ = 0;
    std::shared_ptr<widget::image_box_t> box_;
};

} // namespace velmora::Interface
