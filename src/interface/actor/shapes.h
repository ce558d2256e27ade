#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "core/node/render.h"
#include "data/game_id.h"
#include "data/tables/presentation.h"
#include "interface/actor/bases.h"
#include "interface/hud/popups.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class CModel;
class ISprite;

namespace velmora::core {
class core_t;
class has_3d_t;
} // namespace velmora::core

/// Small pictures of a unit's figure that other screens place at a point of the window: the HUD's pop-up figures and
/// the camp's. They are made from the unit's presentation record, as a frame of its sprite sheet or as its model seen
/// from the stage's camera. Positions are window pixels. The containers they draw in know them weakly, so a shape
/// stops drawing as soon as its last owner lets it go.
namespace velmora::Interface {

/// A frame of the unit's sprite sheet, drawn flat.
class sprite_shape_t final : public draw::node_t, public shape_t {
public:
    /// Made by make_sprite_shape.
    sprite_shape_t(const actorinf_t& record, std::int32_t order);
    ~sprite_shape_t() override;

    void set_position(float x, float y) override;
    void set_scale(float scale) override;
    void set_opacity(double opacity) override;
    void draw(const draw::draw_param_t& param) override;

    /// Null when the sheet could not be loaded; the shape then draws nothing and its setters do nothing.
    [[nodiscard]] const ISprite* sprite() const { return sprite_.get(); }
    [[nodiscard]] float base_scale() const { return base_scale_; }

    static constexpr float record_scale = 0.575f;

private:
    std::unique_ptr<ISprite> sprite_;
    float base_scale_;
};

/// The unit's model, turned with the camera and kept at one size on the screen wherever the camera is.
class model_shape_t final : public render::node_t, public shape_t {
public:
    /// Made by make_model_shape.
    explicit model_shape_t(const actorinf_t& record);
    ~model_shape_t() override;

    void set_position(float x, float y) override;
    void set_scale(float scale) override;
    void set_opacity(double opacity) override;
    /// Once a frame, under the frame's camera: turns and sizes the model, and applies what changed.
    void prepare(const render::render_param_t& param) override;
    void render(const render::render_param_t& /*param*/) override {}

    /// Null when the mesh could not be loaded; the setters still keep their values.
    [[nodiscard]] const std::shared_ptr<CModel>& model() const { return model_; }
    /// Radians: -35 degrees at the top of the view, -5 at the bottom.
    [[nodiscard]] float tilt() const { return tilt_; }
    [[nodiscard]] std::int32_t alpha() const { return alpha_; }
    [[nodiscard]] const math::matrix_t& matrix() const { return matrix_; }

    static constexpr float record_scale = 0.75f;
    /// The logical pixels whose world length at the figure sets its size.
    static constexpr float reference_pixels = 64;

private:
    bool place();

    std::shared_ptr<CModel> model_;
    float x_ = 0;
    float y_ = 0;
    float tilt_ = 0;
    float scale_ = 1;
    float base_scale_;
    std::int32_t alpha_ = 255;
    std::int32_t applied_alpha_ = 255;
    math::matrix_t matrix_;
};

/// A camp figure that bobs 5 logical pixels up and down, once every pi seconds, when its record asks for it.
class puppet_ex final : public advancer::node_t, public puppet_t {
public:
    puppet_ex(std::shared_ptr<shape_t> shape, float x, float y);

    void advance(const inputter::state_t& state) override;
    void set_alpha(double alpha) override;

    [[nodiscard]] const std::shared_ptr<shape_t>& shape() const { return shape_; }

    static constexpr float bob_pixels = 5;

private:
    std::shared_ptr<shape_t> shape_;
    float x_;
    float y_;
    double phase_ = 0;
};

/// The draw orders of the figures: the HUD's pop-ups and the camp's.
inline constexpr std::int32_t popup_shape_order = 0x7fff8006;
inline constexpr std::int32_t figure_shape_order = 0x7fff8011;

/// A model shape for a record of kind 'M', a sprite shape for 'S'; none for any other kind.
[[nodiscard]] std::shared_ptr<shape_t> make_shape(core::core_t& core, core::has_3d_t& world, const actorinf_t& record);
/// Draws in the core while it loaded.
[[nodiscard]] std::shared_ptr<sprite_shape_t> make_sprite_shape(const actorinf_t& record, core::core_t& core,
                                                                std::int32_t order);
/// Renders in the world while it loaded.
[[nodiscard]] std::shared_ptr<model_shape_t> make_model_shape(const actorinf_t& record, core::has_3d_t& world);
/// Places the shape at the window point at the scale and opacity; it bobs only when the record has flag 0x4.
[[nodiscard]] std::shared_ptr<puppet_ex> make_puppet_ex(core::core_t& core, const actorinf_t& record,
                                                        math::vec2_t position, float scale, double alpha,
                                                        std::shared_ptr<sprite_shape_t> shape);
/// The camp's figure of a race at a logical point: a sprite record's figure, offset and scaled by the record; none
/// for a race without a record or with a model record.
[[nodiscard]] std::shared_ptr<puppet_t> make_figure(core::core_t& core, gameid::RACE_ID race, math::vec2_t position,
                                                    float scale, double alpha);

} // namespace velmora::Interface
