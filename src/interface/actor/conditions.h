#pragma once

#include "core/draw/tree.h"
#include "core/node/advancer.h"
#include "interface/actor/bases.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace velmora::core {
class core_t;
}
namespace velmora::widget {
class image_box_t;
}

/// Small images beside a unit that flap from one to the next: its condition icons, and the emotion mark of an aura.
/// They follow the unit on screen, grow with its apparent size and fade with its body.
namespace velmora::Interface {

class actor_t;

class patapata_images_t : public advancer::node_t, public draw::has_children_t {
public:
    static constexpr std::int32_t layer = 0x7FFF8000;
    /// Each image shows this long when there are several.
    static constexpr double flip_seconds = 0.5;

    patapata_images_t(core::core_t& core, const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids);

    void advance(const inputter::state_t& state) override;
    void transform(const draw::draw_param_t& param) override;

    /// Ascending, without duplicates. The new set shows at once when the shown image is not in it or only one image
    /// was shown; otherwise at the next flip.
    void set_ids(std::vector<std::int32_t> ids);
    [[nodiscard]] const std::vector<std::int32_t>& ids() const { return ids_; }
    [[nodiscard]] std::int32_t current() const { return current_; }
    [[nodiscard]] double countdown() const { return countdown_; }
    [[nodiscard]] const std::shared_ptr<widget::image_box_t>& image() const { return image_; }

protected:
    [[nodiscard]] virtual float scale(float width) = 0;
    [[nodiscard]] virtual math::vec2_t offset(float scale, float height) const = 0;

private:
    void next();

    std::weak_ptr<actor_t> actor_;
    std::vector<std::int32_t> ids_;
    std::int32_t current_ = 0;
    double countdown_ = std::numeric_limits<double>::infinity();
    std::shared_ptr<widget::image_box_t> image_;
    std::int32_t last_x_ = 0;
    std::int32_t last_y_ = 0;
    float last_scale_ = std::numeric_limits<float>::quiet_NaN();
    float last_height_ = std::numeric_limits<float>::quiet_NaN();
};

/// The unit's condition icons, to the right of its foot, rising with its height.
class conditions_t final : public patapata_images_t {
public:
    using patapata_images_t::patapata_images_t;

protected:
    [[nodiscard]] float scale(float width) override;
    [[nodiscard]] math::vec2_t offset(float scale, float height) const override;
};

/// An emotion mark to the left of the unit, sized by its aura's parameter a.
class manpu_t final : public patapata_images_t {
public:
    manpu_t(core::core_t& core, const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids, float a)
        : patapata_images_t(core, actor, std::move(ids)), a(a) {}

    float a;

protected:
    [[nodiscard]] float scale(float width) override;
    [[nodiscard]] math::vec2_t offset(float scale, float height) const override;

private:
    float k_ = 0;
};

/// The emotion aura (8): it holds its mark, which draws and flaps by itself.
class angry_aura_t final : public actor_aura_t {
public:
    static constexpr std::int32_t first_image = 1019;
    static constexpr std::int32_t second_image = 1020;

    angry_aura_t(core::core_t& core, const std::shared_ptr<actor_t>& actor, params_t params);
    void set_params(params_t params) override;

    [[nodiscard]] const std::shared_ptr<manpu_t>& mark() const { return mark_; }

private:
    std::shared_ptr<manpu_t> mark_;
};

} // namespace velmora::Interface
