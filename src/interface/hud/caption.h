#pragma once

#include "foundation/strings/counted_string.h"
#include "interface/hud/drawers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::widget {
class font_text_t;
class gradation_box_t;
} // namespace velmora::widget

namespace velmora::Interface {

/// The band at the top centre that shows the newest live caption, such as the name of a skill in use. The narrow one
/// fades in and out; the wide one, with a second line at its right, shows and vanishes at once.
class caption_drawer_t final : public widgets_drawer_t, public advancer::node_t {
public:
    static constexpr std::int32_t priority = 2147450890;
    static constexpr math::vec2_t origin{640, 42};
    enum state_t : std::int32_t { hidden, fading_in, shown, fading_out };

    caption_drawer_t(core::core_t& core, bool wide);
    ~caption_drawer_t() override;

    /// A request lives as long as its holder. Two empty texts change nothing.
    void push(const wstring_t& first, const wstring_t& second, std::uint8_t kind, std::weak_ptr<const void> holder);
    /// Ends at the next advance every request with this first text and no second one.
    void drop_text(const wstring_t& first);

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] state_t state() const { return state_; }
    [[nodiscard]] double fade() const { return fade_; }
    /// Null while it has none.
    [[nodiscard]] const widget::font_text_t* line(std::size_t index) const { return lines_[index].get(); }
    [[nodiscard]] const widget::gradation_box_t* left_band() const { return left_band_.get(); }

private:
    struct entry_t {
        wstring_t first;
        wstring_t second;
        std::uint8_t kind;
        std::weak_ptr<const void> holder;
    };

    void show_texts(const wstring_t& first, const wstring_t& second, std::uint8_t kind);
    void set_fade(double fade);
    void release_lines();

    bool wide_;
    float half_width_;
    std::shared_ptr<draw::has_children_t> fade_group_;
    std::shared_ptr<widget::gradation_box_t> left_band_;
    std::shared_ptr<widget::gradation_box_t> right_band_;
    std::array<std::shared_ptr<widget::font_text_t>, 2> lines_;
    std::vector<entry_t> requests_;
    state_t state_ = hidden;
    double fade_ = 0;
    std::uint8_t shown_kind_ = 0;
};

} // namespace velmora::Interface
