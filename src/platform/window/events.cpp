/*
 * Takes events from SDL's queue and hands each to the handler registered for its window. A
 * listener registers when constructed and signs off when destroyed, and pump_events does the
 * delivering. A thread with nothing to do can sleep in wait_for_event until an event arrives or
 * interrupt_event_wait wakes it.
 */
#include "platform/window/events.h"

#include "platform/window/video.h"

#include <SDL.h>

#include <map>
#include <utility>

namespace window {
namespace {

/// Never destroyed: a window that is still open at exit signs off after this file's statics have gone.
std::map<unsigned, event_listener_t::handler_t>& handlers() {
    static auto* const table = new std::map<unsigned, event_listener_t::handler_t>;
    return *table;
}

unsigned window_of(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    // SDL numbers its windows from 1, so 0 stands for no window.
    default: return 0;
    }
}

void deliver(const SDL_Event& event) {
    // A key that is let go as the focus leaves is reported for no window.
    const bool for_all = event.type == SDL_KEYMAPCHANGED || (event.type == SDL_KEYUP && window_of(event) == 0);
    for (const auto& [id, handler] : handlers()) {
        if (for_all || id == window_of(event)) {
            handler(event);
        }
    }
}

} // namespace

event_listener_t::event_listener_t(SDL_Window* window, handler_t handler) : window_id_(SDL_GetWindowID(window)) {
    // One handler for each window: a second listener on the same window replaces the first one's
    // handler.
    handlers()[window_id_] = std::move(handler);
}

event_listener_t::~event_listener_t() {
    handlers().erase(window_id_);
}

bool pump_events() {
    if (!video_started()) {
        return false;
    }
    // SDL_PeepEvents does not gather new input by itself, so this has to come first.
    SDL_PumpEvents();
    bool any = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        deliver(event);
        // The sentinel is SDL's own marker in the queue, not something that happened.
        any = any || event.type != SDL_POLLSENTINEL;
    }
    return any;
}

bool can_wait_for_event() {
    return !handlers().empty() && has_desktop();
}

void wait_for_event(std::optional<std::chrono::milliseconds> limit) {
    // With a null event SDL leaves what arrived in the queue for pump_events. A limit of -1 waits
    // without end.
    SDL_WaitEventTimeout(nullptr, limit ? static_cast<int>(limit->count()) : -1);
}

void interrupt_event_wait() {
    SDL_Event event{};
    // Belongs to no window here, so it ends the wait without reaching a handler, though
    // pump_events still answers true for it.
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

} // namespace window
