/*
 * Switches the debug overlay by typed words and feeds it lines of text. An input node, entered in
 * the core's inputters, checks the typed text while the Applications key is down and passes the
 * new state to its elements through follow(). debug_t is the front for other code: it hands
 * suppliers to the text element, which keeps them weakly.
 */
#include "core/debug/debug.h"

#include "core/debug/text_draw.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "process/typed_text.h"

#include <limits>
#include <map>
#include <utility>

namespace velmora::debugdraw {
namespace {

bool command_key_held() {
    const DIApplication* const input = DIApplication::get();
    return input && input->keys().down(VK_APPS);
}

void play_switch_sound(bool on) {
    sound::play(on ? u"se001" : u"se002");
}

class pushed_supplier_t final : public supplier_t {
public:
    explicit pushed_supplier_t(debug_t::text_fn fill) : fill_(std::move(fill)) {}

    std::optional<std::u16string> line(std::uint32_t index) override {
        // There is just one line, so index 1 ends the collector's loop.
        if (index > 0) {
            return std::nullopt;
        }
        fill_(text_);
        // Returns a copy: the collector moves its line away, while text_ must survive as the input
        // of the next call.
        return text_;
    }

private:
    debug_t::text_fn fill_;
    std::u16string text_;
};

} // namespace

/// Listens for the typed commands.
class implement_t final : public inputter::node_t {
public:
    explicit implement_t(draw::container_t& drawers)
        : inputter::node_t(std::numeric_limits<std::int32_t>::min() + 1),
          text_(std::make_shared<text_draw_t>(drawers)), elements_{{'t', text_}} {}

    [[nodiscard]] text_draw_t& text() const { return *text_; }

    void input(inputter::state_t& state) override {
        if (!state.active || !command_key_held()) {
            return;
        }
        if (typed_text().take("debugdraw")) {
            toggle_overlay();
        }
        if (enabled_ && typed_text().ends_with(visible_word)) {
            toggle_named_element();
            // Cleared even if no element has the typed letter, so the same word is not examined
            // again on the next input.
            typed_text().clear();
        }
    }

private:
    static constexpr const char* visible_word = "visible";

    void toggle_overlay() {
        enabled_ = !enabled_;
        // An element that was hidden by its own command stays hidden, because follow() also needs
        // its visible flag.
        for (const auto& [letter, element] : elements_) {
            element->follow(enabled_);
        }
        play_switch_sound(enabled_);
    }

    void toggle_named_element() {
        for (const auto& [letter, element] : elements_) {
            if (typed_text().ends_with(letter + std::string(visible_word))) {
                element->set_visible(!element->visible());
                play_switch_sound(element->visible());
                // set_visible() changes the flag alone; this call is what runs on_show() or
                // on_hide().
                element->follow(enabled_);
                return;
            }
        }
    }

    // Must stay declared before elements_, whose initialiser copies this pointer.
    std::shared_ptr<text_draw_t> text_;
    std::map<char, std::shared_ptr<debugdraw::node_t>> elements_;
    bool enabled_ = false;
};

debug_t::debug_t(draw::container_t& drawers, inputter::container_t& inputters)
    : implement_(inputters.insert(std::make_shared<implement_t>(drawers))) {}

std::shared_ptr<void> debug_t::raw_push(text_fn text) {
    // Calling an empty function would throw, so nothing is registered and the caller gets a handle
    // without effect.
    if (!text) {
        return std::make_shared<int>();
    }
    auto supplier = std::make_shared<pushed_supplier_t>(std::move(text));
    add_supplier(supplier);
    return supplier;
}

void debug_t::add_supplier(std::weak_ptr<supplier_t> supplier) {
    implement_->text().add_supplier(std::move(supplier));
}

bool debug_t::text_shown() const {
    return command_key_held() && implement_->text().shown();
}

} // namespace velmora::debugdraw
