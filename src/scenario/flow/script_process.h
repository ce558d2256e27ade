#pragma once

#include "process/process.h"

#include <memory>
#include <string>
#include <string_view>

namespace scenario {
class reader_turn_t;
}

/// The scene in which story scripts run. Every running label has one on the process stack; they all show and drive the
/// same story state.
class CScriptProcess final : public CProcess {
public:
    CScriptProcess();

    /// The uppermost one, or null.
    [[nodiscard]] static std::shared_ptr<CScriptProcess> Find();

    bool update(double seconds) override;
    void draw() override;
    bool message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;

    /// While there is a label, a cancel key ends the wait of a page. An empty one also forgets that this has happened.
    void set_cancel_label(std::string_view label);
    [[nodiscard]] const std::string& cancel_label() const { return cancel_label_; }
    [[nodiscard]] bool cancel_requested() const { return cancel_requested_; }

private:
    void take_input(scenario::reader_turn_t& turn);

    std::string cancel_label_;
    bool cancel_requested_ = false;
};

namespace scenario {

/// Lets so much time pass at once for the pictures, the effects and the scene behind the story.
void skip_time(double seconds);

/// After a step of the script: clears the story away if another scene has come on top.
void make_way_for_other_scene();

} // namespace scenario
