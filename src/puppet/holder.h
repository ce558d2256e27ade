#pragma once

#include "core/node/render.h"
#include "platform/math/matrix.h"
#include "puppet/look.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CFieldMap;
class CModel;
class ISprite;

namespace velmora::puppet {

class load_accelerator_storage_t;
class puppet_t;

/// Where and how a body stands, as its holder shows it.
struct placement_t {
    /// Of the body's feet, with its draw offset and lift.
    math::vec3_t position;
    float yaw = 0;
    float pitch = 0;
    /// How far up the body, as a share of its height, it tilts about.
    float tilt_pivot = 0;
    float scale_x = 1;
    float scale_y = 1;
    bool flip = false;
};

/// What the look lists of a body come to.
struct look_t {
    color_factor_t color{1, 1, 1, 1};
    float value = 1;
    double opacity = 1;
    bool inverted = false;

    /// The colour that multiplies the body's own, alpha included.
    [[nodiscard]] color_factor_t tint() const;
};

/// Called before (true) and after (false) a body draws; true before the drawing skips it.
using render_callback_t = std::function<bool(bool before)>;

/// What shows a body: a model, a sprite sheet or an effect. The body steps it and tells it where to stand.
class holder_t {
public:
    holder_t() = default;
    holder_t(const holder_t&) = delete;
    holder_t& operator=(const holder_t&) = delete;
    virtual ~holder_t() = default;

    /// The length in seconds of an animation that it has.
    [[nodiscard]] virtual std::optional<double> animation_length(std::string_view name) const = 0;
    /// Starts an animation from its beginning. False when it has none of that name.
    virtual bool start(std::string_view name, bool loop) = 0;
    /// Moves the animation on.
    virtual void step(double seconds) = 0;
    virtual void place(const placement_t& placement) = 0;
    virtual void apply_look(const look_t& look) = 0;
    /// Whether the scene's passes draw it.
    virtual void show(bool shown) = 0;
    /// Sprites draw themselves in the see-through pass; models are drawn with the field.
    virtual void render(const render::render_param_t& /*param*/) {}
    virtual void set_render_callback(render_callback_t callback) = 0;
    /// Where a frame of it is, with an offset in the frame's space. Nothing when it has no such frame.
    [[nodiscard]] virtual std::optional<math::vec3_t> frame_position(std::string_view /*frame*/,
                                                                     math::vec3_t /*offset*/) const {
        return std::nullopt;
    }
    /// A copy at the present pose that stands still.
    [[nodiscard]] virtual std::unique_ptr<holder_t> copy() const = 0;
    /// What it keeps loaded, for those that want it kept for longer.
    [[nodiscard]] virtual std::shared_ptr<const void> resource() const = 0;
    [[nodiscard]] virtual CModel* model() const { return nullptr; }
};

class model_holder_t final : public holder_t {
public:
    /// The path is of the mesh folder. Null, logged, when it cannot be loaded.
    [[nodiscard]] static std::unique_ptr<model_holder_t> load(std::u16string_view path);
    ~model_holder_t() override;

    [[nodiscard]] std::optional<double> animation_length(std::string_view name) const override;
    bool start(std::string_view name, bool loop) override;
    void step(double seconds) override;
    void place(const placement_t& placement) override;
    void apply_look(const look_t& look) override;
    void show(bool shown) override;
    void set_render_callback(render_callback_t callback) override;
    [[nodiscard]] std::optional<math::vec3_t> frame_position(std::string_view frame,
                                                             math::vec3_t offset) const override;
    [[nodiscard]] std::unique_ptr<holder_t> copy() const override;
    [[nodiscard]] std::shared_ptr<const void> resource() const override;
    [[nodiscard]] CModel* model() const override;

    /// Puts a texture of the model's folder on the named materials; an empty name puts back their own.
    bool set_material_texture(std::string_view material, std::u16string_view texture);
    [[nodiscard]] const std::u16string& path() const { return path_; }

    /// Bodies that hear of the model's animation events other than sounds, through their model_event_hook. Dead ones
    /// are dropped as the list grows.
    void register_user(std::weak_ptr<puppet_t> user);
    [[nodiscard]] std::size_t user_count() const;

private:
    struct material_colors_t;

    model_holder_t(std::u16string path, std::shared_ptr<CFieldMap> map);
    void keep_own_colors();

    std::u16string path_;
    std::shared_ptr<CFieldMap> map_;
    std::vector<material_colors_t> own_colors_;
    std::vector<std::weak_ptr<puppet_t>> users_;
    std::string animation_;
    float height_ = 1;
};

class sprite_holder_t final : public holder_t {
public:
    /// The name is of the sprite folder. Null, logged, when it cannot be loaded.
    [[nodiscard]] static std::unique_ptr<sprite_holder_t> load(std::u16string_view name, bool lit);
    ~sprite_holder_t() override;

    [[nodiscard]] std::optional<double> animation_length(std::string_view name) const override;
    bool start(std::string_view name, bool loop) override;
    void step(double seconds) override;
    void place(const placement_t& placement) override;
    void apply_look(const look_t& look) override;
    void show(bool shown) override;
    void render(const render::render_param_t& param) override;
    void set_render_callback(render_callback_t callback) override { callback_ = std::move(callback); }
    [[nodiscard]] std::unique_ptr<holder_t> copy() const override;
    [[nodiscard]] std::shared_ptr<const void> resource() const override;

    [[nodiscard]] const ISprite& sprite() const { return *sprite_; }

private:
    explicit sprite_holder_t(std::unique_ptr<ISprite> sprite);

    std::unique_ptr<ISprite> sprite_;
    render_callback_t callback_;
    bool shown_ = true;
};

/// What an effect body is asked to be made of.
struct effect_body_request_t {
    int number = 0;
    std::uint8_t listed = 0;
    std::u16string name;
    float scale = 1;
    float a = 0;
    float b = 0;
};

/// A body that the effect engine draws. The effect factory supplies it through effect_body_hook().
class effect_body_i {
public:
    virtual ~effect_body_i() = default;
    virtual void place(const placement_t& placement) = 0;
    virtual void apply_look(const look_t& look) = 0;
    virtual void show(bool shown) = 0;
    virtual void step(double seconds) = 0;
    [[nodiscard]] virtual std::shared_ptr<const void> resource() const = 0;
};

using effect_body_hook_t = std::function<std::shared_ptr<effect_body_i>(const effect_body_request_t&)>;
/// Makes the body an effect holder shows; the program sets it at start-up. Left empty, effect bodies show nothing.
[[nodiscard]] effect_body_hook_t& effect_body_hook();

class effect_holder_t final : public holder_t {
public:
    explicit effect_holder_t(const effect_body_request_t& request);

    [[nodiscard]] std::optional<double> animation_length(std::string_view /*name*/) const override {
        return std::nullopt;
    }
    bool start(std::string_view /*name*/, bool /*loop*/) override { return false; }
    void step(double seconds) override;
    void place(const placement_t& placement) override;
    void apply_look(const look_t& look) override;
    void show(bool shown) override;
    void set_render_callback(render_callback_t /*callback*/) override {}
    [[nodiscard]] std::unique_ptr<holder_t> copy() const override;
    [[nodiscard]] std::shared_ptr<const void> resource() const override;

private:
    effect_body_request_t request_;
    std::shared_ptr<effect_body_i> body_;
};

} // namespace velmora::puppet
