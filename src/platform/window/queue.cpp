/*
 * Runs the program's message loop around one locked queue of windows, posted messages, tasks,
 * timers and paint requests. Work enters through `post`, `post_task`, `invalidate`, `set_timer` or
 * `post_quit`, which wake a sleeping main thread. There `get_message` alternates `take_message`
 * and `wait_for_message` until something turns up, and `dispatch` passes it to a task, a timer
 * callback or the window's procedure. The mutex is not recursive, so a callable is copied, shared
 * or moved out first and called once the lock is gone.
 */
#include "platform/window/queue.h"

#include "platform/os/clock.h"
#include "platform/window/events.h"
#include "platform/window/timer_table.h"
#include "platform/window/timers.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace window {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

/// Carries the number of a posted task. It lies above the ids that the game may use.
constexpr std::uint32_t task_message = 0xC000;
// Windows keeps the low four bits of a WM_SYSCOMMAND wparam for itself, so 0xF063 has to be read
// as 0xF060.
constexpr std::uint32_t system_command_mask = 0xFFF0;

microseconds clock_now() {
    return microseconds{std::llround(os::clock_seconds() * 1e6)};
}

struct receiver_t {
    std::shared_ptr<procedure_t> procedure;
    bool dying = false;
};

// Exactly what `reset_queue` swaps out. Paint and quit are kept as state, not as messages, so
// repeated requests merge and can wait behind everything posted.
struct contents_t {
    std::map<handle_t, receiver_t> windows;
    std::deque<message_t> posted;
    std::map<wparam_t, std::function<void()>> tasks;
    std::set<handle_t> unpainted;
    timer_table_t timers;
    bool quit = false;
};

/// Callbacks and what they hold may call back into the queue, so none is run or destroyed under the lock.
struct queue_t : contents_t {
    std::mutex mutex;
    std::condition_variable changed;
    bool waits_for_event = false;
    // This counter and the next lie outside `contents_t`, so a reset does not restart them and an
    // old handle or number does not match a new one.
    std::uint32_t last_handle = 0;
    std::uintptr_t last_number = 0;

    // Call it with the lock held. A main thread inside `wait_for_event` does not hear `changed`,
    // so it is interrupted as well, once per wait.
    void wake() {
        changed.notify_all();
        if (std::exchange(waits_for_event, false)) {
            interrupt_event_wait();
        }
    }

    [[nodiscard]] bool ready(microseconds now) const {
        // Without a timer the due time counts as the maximum, which the clock does not reach.
        return !posted.empty() || quit || !unpainted.empty() || timers.next_due().value_or(microseconds::max()) <= now;
    }
};

/// Never destroyed: other statics kill their timers as the process ends.
queue_t& the_queue() {
    static auto* const queue = new queue_t;
    return *queue;
}

/// The queue, for as long as its lock is held.
struct locked_t {
    // Declared before `lock`, whose initializer uses it. In `locked_t{} -> x` the temporary lives
    // until the full expression ends, so the lock is released at the semicolon.
    queue_t& queue = the_queue();
    std::unique_lock<std::mutex> lock{queue.mutex};

    queue_t* operator->() { return &queue; }
};

std::optional<message_t> take_message(microseconds now) {
    // Comes before the lock: a `post` made from inside it would otherwise block for good.
    pump_events();
    locked_t queue;
    if (!queue->posted.empty()) {
        const message_t message = queue->posted.front();
        queue->posted.pop_front();
        return message;
    }
    if (queue->quit) {
        return message_t{handle_t::none, WM_QUIT};
    }
    if (!queue->unpainted.empty()) {
        // The window leaves the set before its procedure runs, so an `invalidate` made while
        // painting brings another WM_PAINT.
        return message_t{queue->unpainted.extract(queue->unpainted.begin()).value(), WM_PAINT};
    }
    return queue->timers.take_due(now);
}

lresult_t call_procedure(const message_t& message) {
    std::shared_ptr<procedure_t> procedure;
    if (locked_t queue; queue->windows.contains(message.window)) {
        // Sharing ownership keeps the procedure alive when it destroys its own window during the
        // call.
        procedure = queue->windows.at(message.window).procedure;
    }
    return procedure ? (*procedure)(message) : 0;
}

void forget(handle_t window) {
    // Goes first, so that `post`, `invalidate` and `set_timer` refuse the window while the rest is
    // cleared. The extracted node is destroyed as the function ends, outside the lock.
    const auto receiver = locked_t {
        } -> windows.extract(window);
    const std::vector<timer_id_t> timers = locked_t {
        } -> timers.ids_of(window);
    for (const timer_id_t id : timers) {
        kill_timer(window, id);
    }
    discard_messages(window, 0, UINT32_MAX);
    locked_t { } -> unpainted.erase(window); }

} // namespace

handle_t create_message_window(procedure_t procedure) {
    const handle_t window{++locked_t{} -> last_handle};
    locked_t {
        } -> windows.emplace(window, receiver_t{std::make_shared<procedure_t>(std::move(procedure))});
    if (send(window, WM_CREATE) == -1) {
        forget(window);
    }
    // The procedure may also have destroyed the window during WM_CREATE.
    return exists(window) ? window : handle_t::none;
}

void destroy(handle_t window) {
    // A `destroy` from inside WM_DESTROY finds `dying` set and returns, so the message is sent
    // once. The window still exists at that point and can receive messages.
    if (locked_t queue; !queue->windows.contains(window) || std::exchange(queue->windows.at(window).dying, true)) {
        return;
    }
    send(window, WM_DESTROY);
    forget(window);
}

bool exists(handle_t window) {
    return locked_t { } -> windows.contains(window); }

lresult_t send(handle_t window, std::uint32_t id, wparam_t wparam, lparam_t lparam) {
    return call_procedure({window, id, wparam, lparam});
}

bool post(handle_t window, std::uint32_t id, wparam_t wparam, lparam_t lparam) {
    return post({window, id, wparam, lparam});
}

bool post(const message_t& message) {
    locked_t queue;
    if (!queue->windows.contains(message.window)) {
        return false;
    }
    queue->posted.push_back(message);
    queue->wake();
    return true;
}

void post_task(std::function<void()> task) {
    locked_t queue;
    // The message carries only this number; the closure waits in `tasks` until `dispatch` extracts
    // it.
    const wparam_t number = ++queue->last_number;
    queue->tasks.emplace(number, std::move(task));
    queue->posted.push_back({handle_t::none, task_message, number});
    queue->wake();
}

void post_quit() {
    locked_t queue;
    queue->quit = true;
    queue->wake();
}

bool quit_posted() {
    return locked_t { } -> quit; }

void invalidate(handle_t window) {
    if (locked_t queue; queue->windows.contains(window)) {
        queue->unpainted.insert(window);
        queue->wake();
    }
}

void discard_messages(handle_t window, std::uint32_t first, std::uint32_t last) {
    std::erase_if(
        locked_t {} -> posted,
        [&](const message_t& message) {
            return message.window == window && message.id >= first && message.id <= last;
        });
}

bool has_message() {
    pump_events();
    const microseconds now = clock_now();
    return locked_t { } -> ready(now); }

std::optional<message_t> get_message() {
    std::optional<message_t> message;
    // A wait may end with nothing to take, after a desktop event or a spurious wakeup, so the
    // queue is asked again.
    while (!(message = take_message(clock_now()))) {
        wait_for_message();
    }
    if (message->id == WM_QUIT) {
        // Cleared so that a later loop can run.
        locked_t {
            } -> quit = false;
        return std::nullopt;
    }
    return message;
}

lresult_t dispatch(const message_t& message) {
    if (message.id == task_message) {
        // Taken out of the map, so the task runs at most once and is destroyed without the lock.
        if (const auto task = locked_t {} -> tasks.extract(message.wparam); !task.empty()) {
            task.mapped()();
        }
        return 0;
    }
    if (message.id == WM_TIMER) {
        // A copy, so the callback may kill or replace its own timer. A timer set without a
        // callback goes on to the window's procedure.
        if (const timer_callback_t callback = locked_t {} -> timers.callback_of(message.window, message.wparam)) {
            callback(message.wparam);
            return 0;
        }
    }
    return call_procedure(message);
}

void wait_for_message(std::optional<milliseconds> limit) {
    if (pump_events()) {
        return;
    }
    const microseconds now = clock_now();
    locked_t queue;
    // Checked under the same lock that guards `waits_for_event` and `changed`, so a post cannot go
    // unnoticed between this check and the sleep.
    if (queue->ready(now)) {
        return;
    }
    if (const auto due = queue->timers.next_due()) {
        // Rounded up: with 300 microseconds left, rounding down would give 0 and the loop would
        // spin until the timer is due.
        limit = std::min(limit.value_or(milliseconds::max()), std::chrono::ceil<milliseconds>(*due - now));
    }

    if (limit && os::clock_is_manual()) {
        queue.lock.unlock();
        os::sleep(*limit);
    } else if (can_wait_for_event()) {
        queue->waits_for_event = true;
        queue.lock.unlock();
        wait_for_event(limit);
        queue.lock.lock();
        // The wait may have ended without `wake`, which would leave the flag set.
        queue->waits_for_event = false;
    } else if (limit) {
        queue->changed.wait_for(queue.lock, *limit);
    } else {
        queue->changed.wait(queue.lock);
    }
}

void dispatch_pending() {
    // Neither a message that posts itself again nor a slow timer may keep the caller here.
    constexpr int most_messages = 1000;
    const microseconds start = clock_now();
    for (int count = 0; count < most_messages; ++count) {
        // With `start` fixed, a timer once taken is next due after it and does not come again: due
        // at 95 with a period of 10 and a start of 100, it moves to 105.
        const std::optional<message_t> message = take_message(start);
        if (!message || message->id == WM_QUIT) {
            return;
        }
        dispatch(*message);
    }
}

lresult_t default_procedure(const message_t& message) {
    if (message.id == WM_SYSCOMMAND && (message.wparam & system_command_mask) == SC_CLOSE) {
        send(message.window, WM_CLOSE);
    } else if (message.id == WM_CLOSE) {
        destroy(message.window);
    }
    return 0;
}

void reset_queue() {
    // Declared before the lock is taken, so the old contents are destroyed after its release.
    contents_t dropped;
    std::swap<contents_t>(dropped, locked_t{}.queue);
}

bool set_timer(handle_t window, timer_id_t id, milliseconds period, timer_callback_t callback) {
    const microseconds now = clock_now();
    // Declared ahead of `queue`, so the old callback is destroyed after the lock is released.
    std::optional<timer_callback_t> replaced;
    locked_t queue;
    if (!queue->windows.contains(window)) {
        return false;
    }
    // The table's `set` only appends, so an entry with the same window and id has to go first.
    replaced = queue->timers.remove(window, id);
    queue->timers.set(window, id, now, period, std::move(callback));
    queue->wake();
    return true;
}

bool kill_timer(handle_t window, timer_id_t id) {
    const std::optional<timer_callback_t> removed = locked_t {
        } -> timers.remove(window, id);
    return removed.has_value();
}

timer_id_t set_timer(milliseconds period, timer_callback_t callback) {
    const microseconds now = clock_now();
    locked_t queue;
    // Numbers start at 1, which leaves 0 free for `scoped_timer_t` to mean no timer.
    const timer_id_t id = ++queue->last_number;
    queue->timers.set(handle_t::none, id, now, period, std::move(callback));
    queue->wake();
    return id;
}

bool kill_timer(timer_id_t id) {
    return kill_timer(handle_t::none, id);
}

} // namespace window
