#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <optional>
#include <utility>

// A widget is a draw node put together from the properties below. Its owner keeps it in a shared pointer and inserts
// it into a draw container. Coordinates are those of its parent: at the top, pixels of the logical screen.
//
// A setter counts a change only when the value differs, so it may be called every frame, and returns the widget, so
// calls chain. A widget rebuilds in its transform() whatever depends on a count that has moved.
namespace velmora::widget {

/// The edge that a gradation fades toward, or a gauge fills toward.
enum class directional_t : std::int32_t { top, right, bottom, left };

/// Which part of a widget lies on its position.
struct align_t {
    static constexpr std::int32_t start = -1;
    static constexpr std::int32_t centre = 0;
    static constexpr std::int32_t end = 1;
    // Down a text, 1 is where its letters stand and 2 is its lower edge.
    static constexpr std::int32_t baseline = 1;
    static constexpr std::int32_t text_bottom = 2;

    std::int32_t horizontal = centre;
    std::int32_t vertical = centre;

    friend constexpr bool operator==(align_t, align_t) = default;
};

/// The change counts that all properties of one widget share. They wrap round.
class base_t {
public:
    base_t(const base_t&) = delete;
    base_t& operator=(const base_t&) = delete;
    virtual ~base_t() = default;

    [[nodiscard]] std::uint32_t geometry_count() const { return geometry_count_; }
    [[nodiscard]] std::uint32_t content_count() const { return content_count_; }
    [[nodiscard]] std::uint32_t appearance_count() const { return appearance_count_; }

protected:
    base_t() = default;

    template <class T>
    static void change(T& property, const T& value, std::uint32_t& count) {
        if (property != value) {
            property = value;
            ++count;
        }
    }

    std::uint32_t geometry_count_ = 0;
    std::uint32_t content_count_ = 0;
    std::uint32_t appearance_count_ = 0;
};

/// The count that something was last built from. It starts out of date.
class seen_count_t {
public:
    [[nodiscard]] bool is_behind(std::uint32_t count) const { return seen_ != count; }
    /// Whether it was behind.
    bool catch_up(std::uint32_t count) { return std::exchange(seen_, count) != count; }
    void invalidate() { seen_.reset(); }

private:
    std::optional<std::uint32_t> seen_;
};

template <class Widget>
class writable_position_t : public virtual base_t {
public:
    [[nodiscard]] math::vec2_t position() const { return position_; }
    Widget& set_position(math::vec2_t position) {
        change(position_, position, geometry_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_position_t(math::vec2_t position) : position_(position) {}

private:
    math::vec2_t position_;
};

template <class Widget>
class writable_rect_t : public virtual base_t {
public:
    [[nodiscard]] const math::rectf_t& rect() const { return rect_; }
    Widget& set_rect(const math::rectf_t& rect) {
        change(rect_, rect, geometry_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_rect_t(const math::rectf_t& rect) : rect_(rect) {}

private:
    math::rectf_t rect_;
};

/// Scale is a float, or a math::vec2_t.
template <class Widget, class Scale>
class writable_scale_t : public virtual base_t {
public:
    [[nodiscard]] Scale scale() const { return scale_; }
    Widget& set_scale(Scale scale) {
        change(scale_, scale, geometry_count_);
        return static_cast<Widget&>(*this);
    }
    /// The same on both axes.
    Widget& set_scale(float scale) requires math::vector<Scale> { return set_scale(Scale{scale, scale}); }

protected:
    explicit writable_scale_t(Scale scale) : scale_(scale) {}

private:
    Scale scale_;
};

template <class Widget>
class writable_alpha_t : public virtual base_t {
public:
    /// 1 is opaque.
    [[nodiscard]] double alpha() const { return alpha_; }
    Widget& set_alpha(double alpha) {
        change(alpha_, alpha, appearance_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_alpha_t(double alpha = 1) : alpha_(alpha) {}

private:
    double alpha_;
};

template <class Widget>
class writable_color_t : public writable_alpha_t<Widget> {
public:
    [[nodiscard]] gfx::color_t color() const { return color_; }
    Widget& set_color(gfx::color_t color) {
        base_t::change(color_, color, this->appearance_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    writable_color_t(gfx::color_t color, double alpha) : writable_alpha_t<Widget>(alpha), color_(color) {}

private:
    gfx::color_t color_;
};

template <class Widget>
class writable_round_t : public virtual base_t {
public:
    /// Whether it snaps to whole pixels while its parent is point-sampled.
    [[nodiscard]] bool round() const { return round_; }
    Widget& set_round(bool round) {
        change(round_, round, content_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_round_t(bool round) : round_(round) {}

private:
    bool round_;
};

template <class Widget>
class writable_align_t : public virtual base_t {
public:
    [[nodiscard]] align_t align() const { return align_; }
    Widget& set_align(align_t align) {
        change(align_, align, content_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_align_t(align_t align = {}) : align_(align) {}

private:
    align_t align_;
};

template <class Widget>
class writable_dir_t : public virtual base_t {
public:
    [[nodiscard]] directional_t dir() const { return dir_; }
    Widget& set_dir(directional_t dir) {
        change(dir_, dir, content_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_dir_t(directional_t dir) : dir_(dir) {}

private:
    directional_t dir_;
};

template <class Widget>
class writable_range_t : public virtual base_t {
public:
    [[nodiscard]] double minimum() const { return range_.first; }
    [[nodiscard]] double maximum() const { return range_.second; }
    Widget& set_range(double minimum, double maximum) {
        change(range_, {minimum, maximum}, content_count_);
        return static_cast<Widget&>(*this);
    }

private:
    std::pair<double, double> range_{0, 1};
};

template <class Widget>
class writable_value_t : public virtual base_t {
public:
    [[nodiscard]] double value() const { return value_; }
    Widget& set_value(double value) {
        change(value_, value, content_count_);
        return static_cast<Widget&>(*this);
    }

private:
    double value_ = 0;
};

template <class Widget>
class writable_width_t : public virtual base_t {
public:
    /// In pixels of the screen.
    [[nodiscard]] float width() const { return width_; }
    Widget& set_width(float width) {
        change(width_, width, appearance_count_);
        return static_cast<Widget&>(*this);
    }

protected:
    explicit writable_width_t(float width) : width_(width) {}

private:
    float width_;
};

} // namespace velmora::widget
