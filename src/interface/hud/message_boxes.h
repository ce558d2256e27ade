#pragma once

#include "core/node/pre_shared.h"
#include "core/node/suicider.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::core {
class core_t;
}
namespace velmora::widget::menu {
class menu_t;
}

/// The two small modal boxes of the battle and the camp: a notice that closes on confirm or cancel, and a yes or no
/// question. Each lives in its core's suicider list until it is answered, and plays "se001" or "se002" as it closes.
namespace velmora::Interface {

/// Shows a text of one or more lines. A line that starts with '+' is centred, without the '+'.
class notice_msgbox_t : public suicider::node_t,
                        public suicider::has_on_suicide,
                        public pre_shared::enable_pre_shared_from_this<notice_msgbox_t> {
public:
    /// The horizontal offset moves the box by that many half screens.
    notice_msgbox_t(core::core_t& core, std::u16string_view text, std::function<void()> on_close, float offset);
    ~notice_msgbox_t() override;

    void on_suicide(bool with_core) override;

    /// Null when the text was empty: then there is no box.
    [[nodiscard]] widget::menu::menu_t* menu() const { return menu_.get(); }

private:
    void add_line(std::u16string_view line);

    std::shared_ptr<widget::menu::menu_t> menu_;
    bool decided_ = false;
    std::function<void()> on_close_;
};

/// Asks a question. Enter, the pad and the mouse answer by the row they choose; Y answers yes and N no, wherever the
/// cursor is.
class query_msgbox_t : public suicider::node_t,
                       public suicider::has_on_suicide,
                       public pre_shared::enable_pre_shared_from_this<query_msgbox_t> {
public:
    /// An empty yes label takes the table's.
    query_msgbox_t(core::core_t& core, std::u16string_view question, std::u16string_view yes_label,
                   std::function<void(bool yes)> on_answer, bool default_yes);
    ~query_msgbox_t() override;

    void on_suicide(bool with_core) override;

    [[nodiscard]] widget::menu::menu_t& menu() const { return *menu_; }
    /// The menu's line of the yes row; the no row follows it.
    [[nodiscard]] std::int32_t yes_line() const { return yes_line_; }

private:
    std::shared_ptr<widget::menu::menu_t> menu_;
    std::int32_t yes_line_ = 0;
    bool default_yes_;
    bool answer_ = false;
    std::function<void(bool)> on_answer_;
};

/// The btText entries of group 0 that the boxes show.
namespace msgbox_text {
inline constexpr std::int32_t yes = 1;
inline constexpr std::int32_t no = 2;
} // namespace msgbox_text

/// An empty text gives no box, and an expired answer.
std::weak_ptr<notice_msgbox_t> make_notice_msgbox(core::core_t& core, std::u16string_view text,
                                                  std::function<void()> on_close, float offset = 0);
/// The text of btText group 0 with that id.
std::weak_ptr<notice_msgbox_t> make_notice_msgbox_by_id(core::core_t& core, std::int32_t id,
                                                        std::function<void()> on_close);
std::weak_ptr<query_msgbox_t> make_query_msgbox(core::core_t& core, std::u16string_view question,
                                                std::u16string_view yes_label, std::function<void(bool yes)> on_answer,
                                                bool default_yes);
std::weak_ptr<query_msgbox_t> make_query_msgbox(core::core_t& core, std::u16string_view question,
                                                std::function<void(bool yes)> on_answer, bool default_yes);

} // namespace velmora::Interface
