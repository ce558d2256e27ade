#pragma once

#include <chrono>
#include <functional>
#include <optional>

struct SDL_Window;
union SDL_Event;

/// Takes what the desktop reports and hands it to the window that it concerns. For use inside the platform layer.
namespace window {

/// Receives a window's events for as long as it lives. The handler runs inside the queue's own calls, so it only
/// takes notes and posts; it never calls the game.
class event_listener_t {
public:
    using handler_t = std::function<void(const SDL_Event&)>;

    event_listener_t(SDL_Window* window, handler_t handler);
    event_listener_t(const event_listener_t&) = delete;
    event_listener_t& operator=(const event_listener_t&) = delete;
    ~event_listener_t();

private:
    unsigned window_id_;
};

/// Delivers the events that wait. True when there were any.
bool pump_events();

/// Whether `wait_for_event` can sleep. Without a real window nothing would ever wake it.
[[nodiscard]] bool can_wait_for_event();
void wait_for_event(std::optional<std::chrono::milliseconds> limit);
/// Ends that wait, from any thread.
void interrupt_event_wait();

} // namespace window
