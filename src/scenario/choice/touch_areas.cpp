/*
 * Calls script functions when the reader clicks on a part of a picture or leaves the input alone
 * for a while. Areas and timers are registered per scene entry by name and tested each frame
 * against the entry's current pose. The functions to call are gathered first and run after the
 * loop, since a script may add or clear records.
 */
#include "scenario/choice/touch_areas.h"

#include "device/input/di_application.h"
#include "platform/os/unicode.h"
#include "process/system_menus.h"
#include "scenario/choice/selection.h"
#include "scenario/entries/entry_list.h"
#include "scenario/message/back_log.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace scenario {
namespace {

struct touch_area_t {
    std::string function;
    math::vec2_t offset;
    math::vec2_t size;

    [[nodiscard]] bool contains(const pose_t& pose, math::point_t point) const {
        const math::vec2_t centre = pose.position + offset;
        // The size scales with the picture but the offset does not. A width of 100 at scale 0.5
        // reaches 25 to each side of the centre, edge included; abs() lets mirrored pictures with
        // a negative scale work.
        return std::abs(static_cast<float>(point.x) - centre.x) <= std::abs(size.x * pose.scale.x) / 2 &&
               std::abs(static_cast<float>(point.y) - centre.y) <= std::abs(size.y * pose.scale.y) / 2;
    }
};

struct idle_timer_t {
    std::string function;
    double period;
    double left;

    /// True when it is due.
    bool advance(double seconds, bool restart) {
        left -= seconds;
        // A restart beats a timer that has just run out. The next period starts in full: what
        // `left` fell below 0 is not carried over.
        const bool due = !restart && left <= 0;
        if (restart || due) {
            left = period;
        }
        return due;
    }
};

struct touch_record_t {
    std::u16string entry_name;
    std::vector<touch_area_t> areas{};
    std::vector<idle_timer_t> timers{};
};

std::vector<touch_record_t> records;

touch_record_t& record_of(std::u16string_view entry_name) {
    const std::u16string name = entry_name_or_last(entry_name);
    const auto found = std::ranges::find_if(
        records, [&](const touch_record_t& record) { return os::equal_ignoring_case(record.entry_name, name); });
    // The reference holds only until another record is added, which may move the vector's
    // elements.
    return found != records.end() ? *found : records.emplace_back(name);
}

bool reader_is_busy() {
    // Without an input object the reader counts as idle.
    const DIApplication* const input = DIApplication::get();
    return input && (input->keys().now().any() || input->mouse_buttons().now().any() || input->mouse_motion().x != 0 ||
                     input->mouse_motion().y != 0 || input->pad().buttons().now().any() ||
                     input->pad().directions().now().any());
}

bool scene_is_covered() {
    return selection_open() || menu2::CWidgets::Instance().Front() || toplevel_menu_open() || msgwin_state().IsOpen();
}

} // namespace

void add_touch_area(std::u16string_view entry_name, std::string_view function, math::vec2_t offset, math::vec2_t size) {
    record_of(entry_name).areas.push_back({std::string(function), offset, size});
}

void add_idle_timer(std::u16string_view entry_name, std::string_view function, double seconds) {
    record_of(entry_name).timers.push_back({std::string(function), seconds, seconds});
}

void clear_touch_areas() {
    records.clear();
}

void update_touch_areas(double seconds) {
    // Behind a cover the timers stand still; they do not start over.
    if (records.empty() || scene_is_covered()) {
        return;
    }
    const std::optional<math::point_t> click = left_button_pressed() ? pointer_in_picture() : std::nullopt;
    const bool busy = reader_is_busy();

    // The calls come last, as they may change the records and the scene.
    std::vector<std::string> due;
    for (touch_record_t& record : records) {
        const CSceneEntry* const entry = FindSceneEntry(record.entry_name);
        if (!entry) {
            continue;
        }
        const pose_t pose = entry->picture->pose();
        // While the picture is even slightly transparent, clicks miss it and its timers keep
        // restarting.
        const bool opaque = gfx::alpha_of(pose.color) == 0xff;
        for (const touch_area_t& area : record.areas) {
            if (opaque && click && area.contains(pose, *click)) {
                // Overlapping areas each add their call, so one click can run several functions.
                due.push_back(area.function);
            }
        }
        for (idle_timer_t& timer : record.timers) {
            if (timer.advance(seconds, busy || !opaque)) {
                due.push_back(timer.function);
            }
        }
    }
    for (const std::string& function : due) {
        CallScriptFunction(function);
    }
}

} // namespace scenario
