#pragma once

#include "core/draw/tree.h"
#include "core/node/advancer.h"
#include "core/node/inputter.h"
#include "foundation/strings/counted_string.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace velmora::core {
class core_t;
}
namespace velmora::widget {
class font_text_t;
class image_box_t;
class image_gauge_t;
} // namespace velmora::widget

/// The strip under a unit on the stage: an HP gauge and a text. It follows the unit's ground point on screen and fades
/// with its body. Text, and the gauge of most kinds, show only while footers are revealed: by the option
/// "BtlTextVisible", by the reveal modifier, or while a reveal token lives. Kinds 6 to 13 always show their gauge, but
/// kinds 12 and 13 hide it while a hide token lives, a footer made meanwhile included.
namespace velmora::Interface {

class actor_t;
struct actorinf_t;

/// A value on screen that eases towards its target: it snaps when it is nearer than 1, and otherwise moves by
/// min(distance, 15 x distance^0.75 x seconds).
class value_tracker_t {
public:
    /// Whether the target changed. Immediate also lands the shown value.
    bool set(std::int32_t target, bool immediate);
    /// Whether the integer part of the shown value changed.
    bool step(double seconds);

    [[nodiscard]] std::int32_t target() const { return target_; }
    [[nodiscard]] double shown() const { return shown_; }
    [[nodiscard]] bool moving() const { return moving_; }

private:
    std::int32_t target_ = std::numeric_limits<std::int32_t>::min();
    double shown_ = std::numeric_limits<double>::quiet_NaN();
    bool moving_ = false;
};

/// Whether the reveal modifier is held: the scene's skip input (the battle's skip key, else either Control key or the
/// pad's second button). Tests may put another in its place.
[[nodiscard]] std::function<bool()>& footer_reveal_modifier();

class footer_t : public draw::has_children_t {
public:
    /// Draws above the stage's 3D layer; a footer of an actor whose footer layer byte is set draws one higher.
    static constexpr std::int32_t layer = 0x7FFF8001;

    class drawer_t {
    public:
        virtual ~drawer_t() = default;
        [[nodiscard]] virtual bool has_widget() const = 0;
        virtual void clear() = 0;
        /// k 0 hides; true when it made a widget.
        virtual bool rebuild(footer_t& footer, std::int32_t k) = 0;
        bool dirty = true;
    };
    class text_t;
    class hp_t;
    class input_t;

    footer_t(core::core_t& core, const std::shared_ptr<actor_t>& actor, const std::uint8_t* reveal_mask,
             std::int32_t kind);
    ~footer_t() override;

    void set_text(const wstring_t& text);
    /// Nothing for a record with a text footer.
    void set_hp(const actorinf_t& record, std::int32_t mode, double current, double maximum);
    void set_text_drawer(const wstring_t& text, bool small, gfx::color_t color);
    /// Hides the gauge of kinds 12 and 13 while the token lives.
    void hide_hp();

    void transform(const draw::draw_param_t& param) override;

    [[nodiscard]] std::int32_t kind() const { return kind_; }
    [[nodiscard]] const text_t* text_drawer() const { return text_.drawer.get(); }
    [[nodiscard]] const hp_t* hp_drawer() const { return hp_drawer_.get(); }
    [[nodiscard]] bool hp_hidden() const { return hp_hidden_; }
    [[nodiscard]] math::point_t last_screen_position() const { return {last_x_, last_y_}; }
    [[nodiscard]] core::core_t& core() const { return *core_; }

    /// Reveals every footer while the token lives.
    static void reveal(const std::shared_ptr<const void>& token);
    [[nodiscard]] static std::vector<std::weak_ptr<const void>>& hide_hp_tokens();

private:
    struct slot_t {
        bool shown = false;
        const input_t* sampler = nullptr;
        bool mask_bit = false;
    };

    bool update_slot(slot_t& slot, drawer_t* drawer);
    /// Follows the unit's ground point on screen.
    void place();
    [[nodiscard]] bool mask_bit5() const { return reveal_mask_ && (*reveal_mask_ & 0x20) != 0; }

    std::weak_ptr<actor_t> actor_;
    const std::uint8_t* reveal_mask_;
    std::int32_t kind_;
    bool always_gauge_;
    bool number_text_;
    bool mask_gated_;
    std::int32_t last_x_ = 0;
    std::int32_t last_y_ = 0;
    std::shared_ptr<input_t> input_;
    struct {
        slot_t slot;
        std::shared_ptr<text_t> drawer;
    } text_;
    slot_t hp_slot_;
    std::shared_ptr<hp_t> hp_drawer_;
    bool hp_hidden_ = false;
    core::core_t* core_;
};

class footer_t::text_t final : public drawer_t {
public:
    text_t(wstring_t text, bool small, gfx::color_t color) : text(std::move(text)), small(small), color(color) {}
    [[nodiscard]] bool has_widget() const override { return widget != nullptr; }
    void clear() override { widget.reset(); }
    bool rebuild(footer_t& footer, std::int32_t k) override;

    std::shared_ptr<widget::font_text_t> widget;
    wstring_t text;
    bool small;
    gfx::color_t color;
};

class footer_t::hp_t final : public drawer_t, public advancer::node_t {
public:
    explicit hp_t(bool alternate) : alternate(alternate) {}
    [[nodiscard]] bool has_widget() const override { return frame != nullptr || gauge != nullptr; }
    void clear() override;
    bool rebuild(footer_t& footer, std::int32_t k) override;
    void advance(const inputter::state_t& state) override;

    value_tracker_t tracker;
    bool alternate;
    std::int32_t kind = 0;
    std::shared_ptr<widget::image_box_t> frame;
    std::shared_ptr<widget::image_gauge_t> gauge;
};

/// Samples once a frame whether footers are revealed. One serves each core.
class footer_t::input_t final : public inputter::node_t {
public:
    explicit input_t(core::core_t& core) : core(&core) {}
    void input(inputter::state_t& state) override;
    [[nodiscard]] static std::shared_ptr<input_t> of(core::core_t& core);

    bool held = false;
    core::core_t* core;
};

/// The frame and gauge images of a kind's footer; mode 1 takes the alternate set, 5 further on.
[[nodiscard]] std::pair<std::int32_t, std::int32_t> footer_images(std::int32_t kind, bool alternate);

} // namespace velmora::Interface
