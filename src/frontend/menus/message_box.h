#pragma once

#include "frontend/menus/toplevel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class answer_t { yes, no };

/// A question or a report, over whatever is on the screen. It closes before it acts on the answer.
class messagebox_t : public toplevel_menu_t {
public:
    /// Without `on_yes` there is only an OK button. Lines end in LF.
    messagebox_t(std::u16string_view text, std::function<void()> on_yes, answer_t first);

    [[nodiscard]] bool floats() const override { return true; }
    [[nodiscard]] const std::u16string& text() const { return text_; }

private:
    void draw() const override;
    void answer(bool yes);

    std::u16string text_;
    std::function<void()> on_yes_;
    pen_t pen_;
    std::vector<std::u16string> lines_;
    math::rectf_t area_;
};

/// While the game is paused, quitting or halted by a script's error, the desktop's box serves in place of its own.
[[nodiscard]] bool needs_native_box();

// Both return at once, unless the box is the desktop's.
void ask(std::u16string_view question, std::function<void()> on_yes, answer_t first = answer_t::yes);
void report_failure(std::u16string_view text);

} // namespace frontend
