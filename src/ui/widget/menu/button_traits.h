#pragma once

#include "platform/math/vector.h"

#include <limits>
#include <memory>
#include <optional>

namespace menu2 {
class grid_layout_t;
}

namespace velmora::widget::menu {

enum class button_state_t { normal, hover, pressed, pressed_outside };

/// What a repeating button knows of the press in progress. An owner that rebuilds its menu while an arrow is held
/// hands this to the new arrow, and the repeating goes on.
struct repeat_storage_t {
    bool repeating = false;
    std::optional<button_state_t> state;
    double next_time = std::numeric_limits<double>::infinity();
};

using repeat_storage_ptr = std::shared_ptr<repeat_storage_t>;

/// Where a button of a menu sits, and when it fires. Unless overridden, that is on a click and at no other time.
class button_traits_t {
public:
    struct fire_t {
        bool repeated = false;
    };

    virtual ~button_traits_t() = default;

    [[nodiscard]] virtual math::vec2_t anchor(const menu2::grid_layout_t& layout) const = 0;
    virtual void press() {}
    [[nodiscard]] virtual std::optional<fire_t> hold(bool /*inside*/) { return std::nullopt; }
    /// Whether it is a click.
    [[nodiscard]] virtual bool release(bool inside) { return inside; }
    virtual void reset() {}
    virtual void set_state(button_state_t /*state*/) {}
    /// What an earlier button on the same storage was left in.
    [[nodiscard]] virtual std::optional<button_state_t> state() const { return std::nullopt; }
    [[nodiscard]] virtual repeat_storage_ptr storage() const { return nullptr; }
};

/// A quick click fires on its release. Held, it fires as a key repeats, and its release is then no click.
class repeatable_traits_t : public button_traits_t {
public:
    explicit repeatable_traits_t(repeat_storage_ptr storage = nullptr);

    void press() override;
    [[nodiscard]] std::optional<fire_t> hold(bool inside) override;
    [[nodiscard]] bool release(bool inside) override;
    void reset() override { *storage_ = {}; }
    void set_state(button_state_t state) override { storage_->state = state; }
    [[nodiscard]] std::optional<button_state_t> state() const override { return storage_->state; }
    [[nodiscard]] repeat_storage_ptr storage() const override { return storage_; }

private:
    repeat_storage_ptr storage_;
};

/// At the top right corner.
class close_traits_t final : public button_traits_t {
public:
    [[nodiscard]] math::vec2_t anchor(const menu2::grid_layout_t& layout) const override;
};

/// In the middle of the left edge.
class left_traits_t final : public repeatable_traits_t {
public:
    using repeatable_traits_t::repeatable_traits_t;
    [[nodiscard]] math::vec2_t anchor(const menu2::grid_layout_t& layout) const override;
};

class right_traits_t final : public repeatable_traits_t {
public:
    using repeatable_traits_t::repeatable_traits_t;
    [[nodiscard]] math::vec2_t anchor(const menu2::grid_layout_t& layout) const override;
};

} // namespace velmora::widget::menu
