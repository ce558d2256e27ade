#pragma once

#include "app/support/game_fixture.h"
#include "foundation/strings/conversions.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/user.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/queue.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

/// The game with its start-up answered: the network question with No unless asked otherwise, every other dialog
/// accepted. Each dialog can be photographed first.
class dialog_fixture_t : public game_fixture_t {
protected:
    using answer_t = std::function<void(dialog::user_t&)>;

    /// Shows the dialog in a window and saves what it looks like under `name`.
    static void shoot(dialog::user_t& user, const std::string& name) {
        const auto window = dialog::dialog_window_t::open(user.dialog());
        ASSERT_TRUE(window);
        for (int pass = 0; pass < 3; ++pass) {
            window::dispatch_pending();
            window->update();
        }
        save_shot(window_pixels(window->surface()), name);
    }

    /// The answer for dialogs of an id; the default is Enter, or No for a question.
    dialog::responder_scope_t::responder_t responder() {
        return [this](dialog::user_t& user) {
            const int id = user.dialog().id;
            if (id == dialog::message_box_id) {
                boxes.push_back(wide_to_utf8(user[dialog::message_text_id].text));
            }
            if (!shot_prefix.empty()) {
                shoot(user, shot_prefix + "_" + std::to_string(id) + "_" + std::to_string(++shots));
            }
            if (const auto found = answers.find(id); found != answers.end()) {
                found->second(user);
            } else if (!user.click(IDNO)) {
                user.accept();
            }
        };
    }

    std::map<int, answer_t> answers;
    std::vector<std::string> boxes;
    /// Photographs every dialog while set.
    std::string shot_prefix;
    int shots = 0;
};

} // namespace test
