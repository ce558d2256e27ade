/*
 * Drains the event lists of the dungeon record into the driver as script requests. Each public
 * function supplies a step that takes the next distinct event off its list and returns a closure;
 * request_event_scripts chains one request per step and runs the closure just before that script.
 * Script variables, log lines and marks are therefore set at the start of a script, not when it is
 * queued. The list is empty once a request function returns, so a second call queues nothing until
 * new events are recorded.
 */
#include "battle/system/floor_events.h"

#include "battle/system/event_serial.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "core/driver/container.h"
#include "data/text/message.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"
#include "script/variables.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>

namespace velmora::battle {

namespace {

constexpr double line_wait_seconds = 0.25;
constexpr std::int32_t youkon_one_text = 212;
constexpr std::int32_t youkon_many_text = 213;
constexpr std::int32_t kotodama_text = 211;

/// The first element and every repeat of it leave the list; answers it with the number of times it was there.
template <class List>
std::pair<typename List::value_type, std::int32_t> take_first_distinct(List& list) {
    // Copied, not referenced, because the erase below moves other elements over the front. The
    // list must not be empty. For {7, 3, 7, 7} the answer is {7, 3} and the list keeps {3}.
    const auto first = list.front();
    const auto before = static_cast<std::int32_t>(list.size());
    list.erase(std::remove(list.begin(), list.end(), first), list.end());
    return {first, before - static_cast<std::int32_t>(list.size())};
}

void block_run(system_t& system, const std::shared_ptr<int>& token) {
    if (const auto run = system.run()) {
        run->add_blocker(token);
    }
}

/// The log line after a short wait, in the driver.
void push_line(Interface::interface_t& facade, const std::u16string& text) {
    facade.driver()->push(facade.wait_time(line_wait_seconds))->push(facade.push_log(event_serial(), text));
}

/// One script a distinct event of the list, in the driver, one after the other; the turn waits for the last. `next`
/// takes the first event and its repeats from the list and answers what to do just before its script runs. Where
/// `pause_each` is set, every script waits a frame before it starts.
template <class List, class Next>
bool request_event_scripts(system_t& system, List& events, const std::u16string& label, bool pause_each, Next next) {
    if (events.empty()) {
        return false;
    }
    auto& facade = system.facade();
    // Every closure below holds a share of this token, which ties the block on the run to requests
    // that have not yet been let go.
    const auto token = std::make_shared<int>(0);
    auto position = facade.driver()->push(facade.wait_time(0));
    // Ends only because `next` removes at least one element on every call.
    while (!events.empty()) {
        auto show = next(events);
        advance_event_serial();
        auto before = [token, show = std::move(show)] {
            static_cast<void>(token);
            show();
        };
        if (pause_each) {
            position = position->push(facade.wait_time(0));
        }
        // Each request hangs on the one before it, which is what keeps the scripts in sequence.
        position = position->push(facade.adv_request(label, before, {}));
    }
    block_run(system, token);
    return true;
}

} // namespace

math::point_t event_cell(std::int32_t index) {
    const auto& size = floor_grid_size();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one, and a zero width is refused before the division. With a width of 30, index 65 gives {5,
    // 2}.
    if (index >= 0 && static_cast<std::uint32_t>(index) < size.cell_count && size.width != 0) {
        return {index % static_cast<std::int32_t>(size.width), index / static_cast<std::int32_t>(size.width)};
    }
    constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();
    return {none, none};
}

bool request_capture_scripts(system_t& system) {
    const auto next = [&system](auto& events) {
        const data::floor_event_t event = take_first_distinct(events).first;
        return [&system, event] {
            const math::point_t cell = event_cell(event.cell);
            if (const auto& marker = scene_hooks().capture_marker) {
                marker(system, event.id, cell);
            }
            // All requests of a call share this variable, so it is set as its own script starts;
            // set while queuing, the last event's id would reach every script.
            set_named_int("BtlArg0", event.id);
        };
    };
    return request_event_scripts(system, data::dung2_record().capture_events, u"capture", true, next);
}

bool request_youkon_scripts(system_t& system) {
    const auto next = [&system](auto& events) {
        const auto [index, count] = take_first_distinct(events);
        return [&system, index, count] {
            auto& stage = system.facade();
            bt_message_t line{bt_text_expand(count == 1 ? youkon_one_text : youkon_many_text)};
            // A single one has its own text without a number. For 3, the digits follow the plural
            // text between the colour marks.
            if (count != 1) {
                const std::string digits = std::to_string(count);
                line.text += text_colour::item;
                line.text.append(digits.begin(), digits.end());
                line.text += text_colour::end;
            }
            push_line(stage, line.text);
            stage.driver()->push(stage.pop_plain_mark(event_cell(index)));
            set_named_int("BtlArg1", count);
        };
    };
    return request_event_scripts(system, data::dung2_record().youkon_events, u"youkon", false, next);
}

bool request_kotodama_scripts(system_t& system) {
    const auto next = [&system](auto& events) {
        const data::floor_event_t event = take_first_distinct(events).first;
        return [&system, event] {
            auto& stage = system.facade();
            bt_message_t line{bt_text_expand(kotodama_text)};
            text_of(line, event.id);
            push_line(stage, line.text);
            // Bits 20 to 23 of the id. For 0x00312345 the group is 3 and BtlArg0 below becomes
            // 0x2345; bits 16 to 19 go into neither.
            const std::int32_t group = (event.id >> 20) & 0xF;
            stage.driver()->push(stage.pop_kind_mark(event.id, event_cell(event.cell)));
            set_named_int("BtlArg0", event.id & 0xFFFF);
            set_named_int("BtlArg1", group);
        };
    };
    return request_event_scripts(system, data::dung2_record().kotodama_events, u"kotodama", false, next);
}

} // namespace velmora::battle
