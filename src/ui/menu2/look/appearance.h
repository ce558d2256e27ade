#pragma once

#include "platform/math/geometry.h"
#include "ui/menu2/root/serial.h"

#include <cstdint>
#include <utility>

namespace menu2 {

/// Where and how an appearance is drawn. One appearance can serve at several places.
struct draw_param_t {
    math::vec2_t position{};
    float scale = 1;
    float alpha = 1;

    [[nodiscard]] math::vec2_t transform(math::vec2_t point) const { return point * scale + position; }
    [[nodiscard]] math::rectf_t transform(const math::rectf_t& rect) const {
        return math::rectf_t{rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale}.moved(
            position);
    }
};

/// The replaceable look of one part of a menu. It draws inside a DrawStateScope, and leaves its texture bound.
class CAppearance {
public:
    CAppearance(const CAppearance&) = delete;
    CAppearance& operator=(const CAppearance&) = delete;
    virtual ~CAppearance() = default;

    /// How an owner draws it: prepares it if it has changed, and draws.
    void Show(const draw_param_t& param) {
        if (std::exchange(changed_, false)) {
            Prepare();
        }
        Draw(param);
    }

    [[nodiscard]] bool changed() const { return changed_; }
    [[nodiscard]] std::uint32_t serial() const { return serial_.value(); }

protected:
    CAppearance() = default;

    /// Rebuilds the geometry.
    virtual void Prepare() = 0;
    virtual void Draw(const draw_param_t& param) = 0;

    void mark_changed() { changed_ = true; }
    /// Stores a value that the geometry depends on.
    template <class T>
    void change(T& field, const T& value) {
        if (field != value) {
            field = value;
            changed_ = true;
        }
    }

private:
    serial_t serial_;
    bool changed_ = true;
};

} // namespace menu2
