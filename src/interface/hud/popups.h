#pragma once

#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"
#include "platform/math/projection.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::core {
class core_t;
class has_3d_t;
} // namespace velmora::core

namespace velmora::puppet {
class implement_t;
}

namespace velmora::widget {
class image_box_t;
}

// Short-lived markers over floor cells: an icon or a mark that grows and rises, an exclamation mark that springs up,
// and the fade of a supporting character shown beside the stage. Each follows its cell's point through camera moves.
namespace velmora::Interface {

class interface_t;
struct actorinf_t;

/// The stage camera of this frame: where a world point lands in the back buffer.
struct stage_camera_t {
    math::viewport_t viewport;
    math::matrix_t view_projection;
};

/// The point of a world position on the logical screen; NaN without a camera.
[[nodiscard]] math::vec2_t project_to_logical(math::vec3_t world, const std::optional<stage_camera_t>& camera);

/// What a pop-up shows.
class shape_t {
public:
    virtual ~shape_t() = default;
    /// In the logical screen.
    virtual void set_position(float x, float y) = 0;
    virtual void set_scale(float scale) = 0;
    virtual void set_opacity(double opacity) = 0;
};

namespace POP_ANY {

/// One picture of the image table.
class image_shape_t final : public shape_t {
public:
    static constexpr std::int32_t draw_priority = 0x7fff8006;

    image_shape_t(core::core_t& core, std::int32_t image_id);
    ~image_shape_t() override;

    void set_position(float x, float y) override;
    void set_scale(float scale) override;
    void set_opacity(double opacity) override;

    [[nodiscard]] const widget::image_box_t& box() const { return *box_; }

private:
    std::shared_ptr<widget::image_box_t> box_;
};

/// A shape that works in back-buffer pixels, placed from the logical screen and scaled by a factor.
class shape_ex final : public shape_t {
public:
    shape_ex(std::shared_ptr<shape_t> wrapped, float factor) : wrapped_(std::move(wrapped)), factor_(factor) {}

    void set_position(float x, float y) override;
    void set_scale(float scale) override;
    void set_opacity(double opacity) override;

    [[nodiscard]] const shape_t* wrapped() const { return wrapped_.get(); }
    [[nodiscard]] float factor() const { return factor_; }

private:
    std::shared_ptr<shape_t> wrapped_;
    float factor_;
};

/// How a pop-up moves: times in seconds from its start, distances in logical pixels, negative upwards.
struct pop_preset_t {
    double fade_in_end;
    double fade_out_start;
    double total;
    double rise_time;
    float y_offset;
    float rise;
    double scale_time;
    float scale_from;
    float scale_to;
};

/// By motion kind, 0 to 4.
[[nodiscard]] const pop_preset_t& pop_preset(std::int32_t kind);

/// A numbered effect on a unit, shortly before the pop-up ends.
struct pop_follow_t {
    interface_t* facade;
    std::int32_t effect;
    std::int32_t unit;
    math::rect_t area;
    /// From the preset's total time.
    double delay;
};

/// The marker: rises, grows and fades by its preset.
class pop_any_t final : public advancer::node_t,
                        public suicider::node_t,
                        public pre_shared::enable_pre_shared_from_this<pop_any_t> {
public:
    pop_any_t(core::core_t& core, std::function<std::optional<stage_camera_t>()> camera, math::point_t cell,
              const pop_preset_t& preset, std::optional<pop_follow_t> follow, std::shared_ptr<shape_t> shape);
    ~pop_any_t() override;

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] double elapsed() const { return elapsed_; }
    [[nodiscard]] bool following() const { return follow_.has_value(); }
    [[nodiscard]] const shape_t* shape() const { return shape_.get(); }

private:
    void update();

    std::function<std::optional<stage_camera_t>()> camera_;
    math::vec3_t world_;
    const pop_preset_t* preset_;
    std::shared_ptr<shape_t> shape_;
    std::optional<pop_follow_t> follow_;
    double elapsed_ = 0;
};

} // namespace POP_ANY

/// The figure of an actor record as a pop-up shows it: scaled by the record's two scales, the screen and btConfig 82
/// (0.5 without it). It wraps nothing for a record that is neither a model nor a sprite.
[[nodiscard]] std::shared_ptr<POP_ANY::shape_ex> make_shape_ex(core::core_t& core, core::has_3d_t& world,
                                                               const actorinf_t& record);

/// The exclamation mark over a cell: it springs up, dips and settles, for a second.
class pop_exclamation_t final : public suicider::node_t,
                                public advancer::node_t,
                                public pre_shared::enable_pre_shared_from_this<pop_exclamation_t> {
public:
    static constexpr std::int32_t image_id = 1011;
    static constexpr std::int32_t draw_priority = 0x7fff8005;
    static constexpr float base_scale = 0.25F;

    pop_exclamation_t(core::core_t& core, std::function<std::optional<stage_camera_t>()> camera, math::point_t cell);
    ~pop_exclamation_t() override;

    void advance(const inputter::state_t& state) override;

    /// The opacity and the vertical squash at a time.
    [[nodiscard]] static double opacity_at(double t);
    [[nodiscard]] static double squash_at(double t);
    [[nodiscard]] const widget::image_box_t* box() const { return box_.get(); }

private:
    void update();

    std::function<std::optional<stage_camera_t>()> camera_;
    std::shared_ptr<widget::image_box_t> box_;
    math::point_t cell_;
    double elapsed_ = 0;
};

/// Fades a supporting character in and out, and keeps it until the end.
class fader_t final : public advancer::node_t,
                      public suicider::node_t,
                      public suicider::has_on_suicide,
                      public pre_shared::enable_pre_shared_from_this<fader_t> {
public:
    fader_t(core::core_t& core, std::shared_ptr<puppet::implement_t> puppet, double total, double fade_in,
            double fade_out);
    ~fader_t() override;

    void advance(const inputter::state_t& state) override;
    void on_suicide(bool with_core) override;

    [[nodiscard]] double factor() const { return factor_ ? *factor_ : 1.0; }
    [[nodiscard]] std::int32_t state() const { return state_; }

private:
    std::shared_ptr<puppet::implement_t> puppet_;
    std::shared_ptr<double> factor_;
    double total_;
    double fade_in_;
    double fade_out_start_;
    double elapsed_ = 0;
    std::int32_t state_ = 0;
};

} // namespace velmora::Interface
