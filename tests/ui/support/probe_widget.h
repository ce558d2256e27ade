/*
 * Gives tests a widget whose behaviour is set from outside. The root calls the overrides, which
 * pass drawing, events and notices on to replaceable functions, and events are also stored until
 * take_events hands them over and leaves the list empty. The defaults do nothing and return the
 * event state unchanged.
 */
#pragma once

#include "ui/menu2/root/pointer_shape.h"
#include "ui/menu2/root/widgets.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace menu2 {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of event_t.
// Without std::dec the coordinates would come out in hexadecimal.
inline void PrintTo(const event_t& event, std::ostream* out) {
    *out << "{id " << static_cast<int>(event.id) << ", flags 0x" << std::hex << event.flags << std::dec << " at "
         << event.pointer.x << ", " << event.pointer.y << "}";
}

} // namespace menu2

namespace test {

/// A widget that does what the test tells it.
class probe_t final : public menu2::CWidget, public menu2::CHasChangeMouseCursor {
public:
    void Draw(bool mask_pass) override { on_draw(mask_pass); }
    std::uint32_t HandleEvent(const menu2::event_t& event, std::uint32_t state) override {
        // Stored before the handler runs, so a handler already finds the current event in the
        // list.
        events.push_back(event);
        return on_event(event, state);
    }
    bool PlacePointer(bool at_once, bool force) override {
        on_notice(std::string("place") + (at_once ? " now" : "") + (force ? " forced" : ""));
        return true;
    }
    void OnFrontGroupChanged(bool in_front) override { on_notice(in_front ? "front" : "behind"); }
    void OnActiveChanged(bool active) override { on_notice(active ? "active" : "inactive"); }
    [[nodiscard]] bool UsesLongCancel() const override { return long_cancel != nullptr; }

    std::vector<menu2::event_t> take_events() { return std::exchange(events, {}); }

    // Set these to another function, not to nullptr: calling an empty std::function throws.
    // Members end in reverse order, so child, declared last, can still send notices through its
    // parent's handlers while it ends.
    std::function<void(bool)> on_draw = [](bool) {};
    std::function<std::uint32_t(const menu2::event_t&, std::uint32_t)> on_event = [](auto&, auto state) {
        return state;
    };
    std::function<void(const std::string&)> on_notice = [](auto&) {};
    std::shared_ptr<CLongCancel> long_cancel;
    std::vector<menu2::event_t> events;
    /// Ends first when the probe does.
    std::shared_ptr<probe_t> child;
};

using probe_ptr = std::shared_ptr<probe_t>;

} // namespace test
