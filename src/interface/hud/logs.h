#pragma once

#include "core/draw/tree.h"
#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "foundation/strings/counted_string.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora::core {
class core_t;
}
namespace velmora::widget {
class font_text_t;
class gradation_box_t;
} // namespace velmora::widget
namespace velmora::widget::menu {
class menu_t;
}

/// The battle's logs: the strip of recent lines at the bottom of the screen, and the window of every line of the
/// battle, which the player opens.
namespace velmora::Interface {

/// One line of the battle's history.
struct log_record_t {
    /// The serial of the action that logged it: the history is shown in this order.
    std::uint64_t key = 0;
    wstring_t text;
};

/// Without the C library's white space at either end.
[[nodiscard]] std::u16string_view trim_spaces(std::u16string_view text);
/// The history window's heading: the first integer conversion of the format (such as %d or %5u) becomes the count,
/// and everything else is written as it stands, so a text from the table can never read arguments that are not there.
[[nodiscard]] std::u16string format_count(std::u16string_view format, std::uint64_t count);

/// The newest lines, which drift upwards and fade once they have been read. It leaves the scene when its last line
/// has gone.
class dynamic_log_t : public suicider::node_t,
                      public advancer::node_t,
                      public draw::has_children_t,
                      public pre_shared::enable_pre_shared_from_this<dynamic_log_t> {
public:
    static constexpr std::int32_t draw_priority = 0x7FFF8008;
    static constexpr double line_pitch = 24;

    struct line_t {
        /// While it lives, the line neither leaves nor drifts.
        std::weak_ptr<const void> holder;
        /// Seconds before the line may leave.
        double hold = 2;
        /// 5 is the bottom slot; the text stands at (position - 5) x 24 above the bottom of the screen.
        double position = 5;
        std::shared_ptr<widget::font_text_t> text;
    };

    explicit dynamic_log_t(core::core_t& core);

    void push_line(const wstring_t& text, std::weak_ptr<const void> holder);
    /// While any holder keeps the answer, the log is hidden.
    [[nodiscard]] std::shared_ptr<int> hide_token();
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const std::deque<line_t>& lines() const { return lines_; }
    [[nodiscard]] double opacity() const { return alpha; }
    [[nodiscard]] const widget::gradation_box_t& background() const { return *background_; }

private:
    void place_text(line_t& line, double offset = 0) const;

    std::deque<line_t> lines_;
    std::shared_ptr<widget::gradation_box_t> background_;
    std::weak_ptr<int> hide_token_;
    core::core_t* core_;
};

/// The window over the whole history, with a close button. Up and down scroll it a line at a time.
class stable_log_t : public suicider::node_t,
                     public suicider::has_on_suicide,
                     public pre_shared::enable_pre_shared_from_this<stable_log_t> {
public:
    static constexpr std::int32_t input_priority = static_cast<std::int32_t>(0x80000005);
    static constexpr std::int32_t draw_priority = 0x7FFF800F;
    /// The btText entry of group 0 that heads the window.
    static constexpr std::int32_t heading_text = 19;

    /// From its first line when start_at_first is above 0, else from its last.
    stable_log_t(core::core_t& core, std::function<void()> on_close, std::int32_t start_at_first,
                 const std::vector<log_record_t>& history);
    ~stable_log_t() override;

    void on_suicide(bool with_core) override;

    [[nodiscard]] widget::menu::menu_t& menu() const { return *menu_; }

private:
    std::shared_ptr<widget::menu::menu_t> menu_;
    std::function<void()> on_close_;
};

} // namespace velmora::Interface
