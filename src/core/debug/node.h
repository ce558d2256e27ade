#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::debugdraw {

/// One element of the debug overlay.
class node_t {
public:
    node_t(const node_t&) = delete;
    node_t& operator=(const node_t&) = delete;
    virtual ~node_t() = default;

    /// Whether it is on the screen: it is visible, and the overlay is on.
    [[nodiscard]] bool shown() const { return shown_; }
    [[nodiscard]] bool visible() const { return visible_; }

    void set_visible(bool visible) { visible_ = visible; }
    /// Brings `shown` up to date.
    void follow(bool overlay_enabled) {
        if (shown_ != (overlay_enabled && visible_)) {
            shown_ = !shown_;
            shown_ ? on_show() : on_hide();
        }
    }

protected:
    explicit node_t(bool visible) : visible_(visible) {}

    virtual void on_show() {}
    virtual void on_hide() {}

private:
    bool shown_ = false;
    bool visible_;
};

/// A source of debug text. It is asked only while the text is on the screen.
class supplier_t {
public:
    virtual ~supplier_t() = default;

    /// Nothing after the last line. An empty line is left out.
    [[nodiscard]] virtual std::optional<std::u16string> line(std::uint32_t index) = 0;
};

} // namespace velmora::debugdraw
