#pragma once

#include "platform/window/messages.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

/// The program's one message queue and the windows that receive from it. It needs no display.
///
/// Posting is safe from any thread. Everything else belongs to the main thread, and so do all procedures, tasks and
/// timer callbacks. Messages come out in this order: posted messages and input as they arrived, the quit request,
/// WM_PAINT, timers that are due.
namespace window {

using procedure_t = std::function<lresult_t(const message_t&)>;

/// Makes a window that only receives messages, and sends it WM_CREATE. The answer -1 cancels it, and gives `none`.
[[nodiscard]] handle_t create_message_window(procedure_t procedure);
/// Sends WM_DESTROY, then drops the window with its timers and waiting messages. Its own procedure may call this.
void destroy(handle_t window);
[[nodiscard]] bool exists(handle_t window);

/// Calls the window's procedure now; 0 when there is no such window.
lresult_t send(handle_t window, std::uint32_t id, wparam_t wparam = 0, lparam_t lparam = 0);
/// False when there is no such window.
bool post(handle_t window, std::uint32_t id, wparam_t wparam = 0, lparam_t lparam = 0);
bool post(const message_t& message);
/// Has the main thread run `task` in turn with the posted messages. This is how a worker thread reaches a window or
/// a dialog, and how a request carries data that it owns.
void post_task(std::function<void()> task);
/// Makes `get_message` end the loop, once the posted messages are handled.
void post_quit();
[[nodiscard]] bool quit_posted();

/// Asks for one WM_PAINT, when no other message waits.
void invalidate(handle_t window);
/// Drops the window's waiting messages with ids from `first` to `last`.
void discard_messages(handle_t window, std::uint32_t first, std::uint32_t last);

/// Whether `get_message` would return at once.
[[nodiscard]] bool has_message();
/// Sleeps until there is a message and takes it. Nothing means that the loop is to end.
[[nodiscard]] std::optional<message_t> get_message();
/// Hands a message from `get_message` to its procedure, task or timer callback.
lresult_t dispatch(const message_t& message);

/// Sleeps until there is a message, the desktop reports something, or the time is up. Under the manual clock the
/// time of a limit or of the next timer passes at once.
void wait_for_message(std::optional<std::chrono::milliseconds> limit = std::nullopt);
/// Dispatches what waits now, without sleeping: for modal loops and tests. A quit request stays for the main loop.
void dispatch_pending();

/// What a procedure returns for a message that it leaves alone. SC_CLOSE sends WM_CLOSE; WM_CLOSE destroys the window.
lresult_t default_procedure(const message_t& message);

/// Forgets every window, message, timer and the quit request, without calling anything.
void reset_queue();

} // namespace window
