/*
 * Turns the monitors' modes and the stored settings into the list of resolutions on offer and the
 * parameters for presenting. LoadDisplaySettings drives it: the device options come first, as they
 * decide between window and full screen, then the stored mode is read, the lists are built and
 * sorted, and the current entry is looked up. The lists and the present parameters are shared by
 * the whole program, and later steps read what earlier ones left in them, so the order matters.
 * The monitor list must not be empty, because its first entry supplies the desktop size and
 * refresh rate.
 */
#include "process/display/display_modes.h"

#include "data/locale/messages.h"
#include "device/d3d/app.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

using settings::logical_screen;
using enum settings::option_t;

constexpr math::extent_t smallest_mode{800, 600};

constexpr int wider_message = 78;
constexpr int narrower_message = 79;
constexpr int window_only_message = 93;
constexpr int no_modes_message = 145;

display_lists_t lists;

// The scale as a whole number, so that a scale of 1.5 gives 15000. Sizes that differ only beyond
// the fourth decimal can tie, and the next sort key then decides.
int score_of(math::extent_t size) {
    return math::to_int(settings::screen_of_size(size).scale * 10000);
}

bool holds(math::extent_t outer, math::extent_t inner) {
    return inner.width <= outer.width && inner.height <= outer.height;
}

bool has_size(const std::vector<DisplayModeEntry>& modes, math::extent_t size) {
    return std::ranges::find(modes, size, &DisplayModeEntry::size) != modes.end();
}

// Needs at least one mode, as std::ranges::max has no answer for an empty range. The adapter is
// negated and stands before the refresh rate, so on a tie in size the lower adapter wins: 60 Hz on
// adapter 0 beats 144 Hz on adapter 1.
std::int32_t best_adapter(const std::vector<DisplayModeEntry>& modes) {
    const auto merit = [](const DisplayModeEntry& mode) {
        return std::tuple(score_of(mode.size), mode.size.height, mode.size.width, -mode.adapter, mode.refresh_rate);
    };
    return std::ranges::max(modes, {}, merit).adapter;
}

void read_device_options() {
    for (const settings::option_t option : {DevType, Fullscreen, HWCursor, ShaderEnable, WheelEnable}) {
        settings::load(option);
    }
    if (D3DApp* app = D3DApp::instance()) {
        app->GetCaps(0, D3DDEVTYPE{static_cast<std::uint32_t>(settings::display().device_type)});
    }
    // The rest of the loading asks this flag whether the game runs in a window, so it must be set
    // before any list is built.
    present_parameters().windowed = !settings::display().fullscreen;
}

void read_chosen_mode(const std::vector<monitor_t>& monitors) {
    settings::display_t& display = settings::display();
    display.refresh_rate = display.adapter = 0;
    for (const settings::option_t option : {RefreshRate, DisplayAdapter, ScreenWidth, ScreenHeight}) {
        settings::load(option);
    }
    // A window always belongs to the first adapter. An index that no longer fits, such as 1 with a
    // single monitor left, falls back to it too, and the rate of 0 is then replaced by that
    // monitor's desktop rate.
    if (!display.fullscreen || display.adapter < 0 || std::cmp_greater_equal(display.adapter, monitors.size())) {
        display.refresh_rate = display.adapter = 0;
    }
    if (display.refresh_rate == 0) {
        display.refresh_rate = monitors.front().desktop.refresh_rate;
    }
}

std::vector<DisplayModeEntry> windowed_choices(const std::vector<monitor_t>& monitors) {
    std::vector<DisplayModeEntry> choices = EnumerateDisplayModes(monitors, true);
    const auto offer = [&](math::extent_t size) {
        if (!has_size(choices, size)) {
            choices.push_back({size, settings::display().refresh_rate, 0});
        }
    };
    // On a desktop too small for the logical screen, the smallest mode is offered instead, and a
    // stored size that reaches the logical screen in either direction is reduced to it in the
    // settings.
    if (!holds(monitors.front().desktop.size, logical_screen)) {
        offer(smallest_mode);
        const math::extent_t size = settings::screen().size;
        if (size.width >= logical_screen.width || size.height >= logical_screen.height) {
            settings::set_screen_size(smallest_mode);
        }
    } else {
        offer(logical_screen);
    }
    offer(DefaultScreenSize(monitors.front()));
    // The offered sizes were appended at the end, so the order has to be restored.
    std::ranges::stable_sort(choices, DisplayModeLess);
    return choices;
}

DisplayModeEntry chosen_mode() {
    return {settings::screen().size, settings::display().refresh_rate, settings::display().adapter};
}

/// For a stored mode that the monitors no longer have: about the first that is large enough.
void choose_similar_mode(const std::vector<DisplayModeEntry>& modes, math::extent_t desktop) {
    const math::extent_t wanted = settings::screen().size;
    DisplayModeEntry best;
    for (const DisplayModeEntry& mode : modes) {
        // A mode replaces the best so far only if that one is still too small in a direction and
        // the mode is larger there. For a wanted 1500 x 850, 1280 x 720 gives way to 1600 x 900,
        // and 1920 x 1080 then changes nothing. This counts on the list being sorted.
        if ((best.size.width < wanted.width && mode.size.width > best.size.width) ||
            (best.size.height < wanted.height && mode.size.height > best.size.height)) {
            best = mode;
        }
    }
    settings::set_screen_size(modes.empty() ? desktop : best.size);
    settings::display().refresh_rate = best.refresh_rate;
    settings::display().adapter = best.adapter;
}

std::optional<std::size_t> find_current(const std::vector<DisplayModeEntry>& choices) {
    // In a window the size alone identifies an entry. In full screen the refresh rate and adapter
    // must match as well.
    const auto found = present_parameters().windowed
                           ? std::ranges::find(choices, settings::screen().size, &DisplayModeEntry::size)
                           : std::ranges::find(choices, chosen_mode());
    return found == choices.end() ? std::nullopt : std::optional<std::size_t>(found - choices.begin());
}

std::u16string_view aspect_remark(math::extent_t size) {
    // Compares with 16:9. 1920 x 1200 gives 1.6 and counts as narrower, 2560 x 1080 gives about
    // 2.37 and counts as wider, and 1366 x 768 is within the tolerance and gets no remark.
    const float excess = static_cast<float>(size.width) / static_cast<float>(size.height) - 1.7777778F;
    return excess > 0.01F ? system_message(wider_message) : excess < -0.01F ? system_message(narrower_message) : u"";
}

std::u16string item_text(const display_lists_t& from, const DisplayModeEntry& mode) {
    const auto [width, height] = mode.size;
    std::u16string text;
    if (present_parameters().windowed) {
        text = os::format(u"%4d x %4d", width, height);
        const auto fills_primary = [&](const DisplayModeEntry& full) {
            return full.adapter == 0 && full.size == mode.size;
        };
        // Reads the full-screen list, which must therefore be filled before the texts are made.
        if (std::ranges::none_of(from.AllDisplayModes, fills_primary)) {
            text += system_message(window_only_message);
        }
    } else if (from.has_several_adapters()) {
        text = os::format(u"#%d  %4d x %4d %dHz", mode.adapter + 1, width, height, mode.refresh_rate);
    } else {
        text = os::format(u"%4d x %4d %dHz", width, height, mode.refresh_rate);
    }
    return text += aspect_remark(mode.size);
}

} // namespace

std::vector<monitor_t> current_monitors() {
    std::vector<monitor_t> monitors;
    // At least one entry is made even when no monitor is counted, so that callers can rely on a
    // first one.
    for (int index = 0; index < std::max(1, window::monitor_count()); ++index) {
        monitors.push_back({window::desktop_mode(index), window::display_modes(index)});
    }
    return monitors;
}

// The scale leads, so a wider mode still sorts before a narrower one if its scale is smaller.
bool DisplayModeLess(const DisplayModeEntry& a, const DisplayModeEntry& b) {
    const auto key = [](const DisplayModeEntry& mode) {
        return std::tuple(score_of(mode.size), mode.size.width, mode.size.height, mode.refresh_rate, mode.adapter);
    };
    return key(a) < key(b);
}

std::vector<DisplayModeEntry> EnumerateDisplayModes(const std::vector<monitor_t>& monitors, bool windowed) {
    std::vector<DisplayModeEntry> found;
    for (int adapter = 0; adapter < (windowed ? 1 : std::ssize(monitors)); ++adapter) {
        const math::extent_t desktop = monitors[adapter].desktop.size;
        for (const auto& [size, refresh_rate] : monitors[adapter].modes) {
            // A window must be smaller than the desktop in both directions, so 1920 x 1080 is left
            // out on a desktop of that size, and each size is listed once whatever its refresh
            // rates. In full screen each rate stays an entry of its own, and adapters after the
            // first offer just what their desktop can hold.
            const bool fits = windowed
                                  ? size.width < desktop.width && size.height < desktop.height && !has_size(found, size)
                                  : adapter == 0 || holds(desktop, size);
            if (fits && holds(size, smallest_mode)) {
                found.push_back({size, refresh_rate, adapter});
            }
        }
    }
    return found;
}

bool display_lists_t::has_several_adapters() const {
    // Comparing neighbours is enough in any order: if two adapters occur, the adapter changes
    // somewhere along the list.
    return std::ranges::adjacent_find(AllDisplayModes, std::not_equal_to(), &DisplayModeEntry::adapter) !=
           AllDisplayModes.end();
}

std::vector<std::u16string> display_lists_t::item_texts() const {
    std::vector<std::u16string> texts;
    for (const DisplayModeEntry& mode : ResolutionChoices) {
        texts.push_back(item_text(*this, mode));
    }
    // This placeholder has no entry in ResolutionChoices behind it, so its index must not be used
    // to look up a mode.
    if (texts.empty()) {
        texts.emplace_back(system_message(no_modes_message));
    }
    return texts;
}

void LoadDisplaySettings(const std::vector<monitor_t>& monitors) {
    read_device_options();
    read_chosen_mode(monitors);

    lists.AllDisplayModes = EnumerateDisplayModes(monitors, false);
    std::ranges::stable_sort(lists.AllDisplayModes, DisplayModeLess);
    if (!lists.AllDisplayModes.empty()) {
        lists.BestAdapter = best_adapter(lists.AllDisplayModes);
    }

    const bool windowed = present_parameters().windowed;
    lists.ResolutionChoices = windowed ? windowed_choices(monitors) : lists.AllDisplayModes;
    // Only a full-screen mode is replaced. A window size that is not on offer is kept, and current
    // then stays empty.
    if (!windowed && !find_current(lists.ResolutionChoices)) {
        choose_similar_mode(lists.ResolutionChoices, monitors.front().desktop.size);
    }
    // Looked up again, as choosing a similar mode has changed the settings that are compared.
    lists.current = find_current(lists.ResolutionChoices);

    // Also for a size that is not on offer: everything is laid out for the screen size.
    present_parameters().back_buffer_size = settings::screen().size;
    // Comes after the mode is settled, because it copies the refresh rate from the settings.
    ApplyPresentSettings();
    settings::load(FieldReduce);
    settings::load(CharReduce);
}

const display_lists_t& display_lists() {
    return lists;
}

gfx::present_parameters_t& present_parameters() {
    static gfx::present_parameters_t parameters;
    return parameters;
}

void ApplyPresentSettings() {
    settings::display_t& display = settings::display();
    display.vsync = true;
    display.depth_format = 0;
    settings::load(Vsync);
    settings::load(DepthFormat);
    const D3DFORMAT depth{static_cast<std::uint32_t>(display.depth_format)};

    gfx::present_parameters_t& parameters = present_parameters();
    parameters.swap_effect = D3DSWAPEFFECT_DISCARD;
    parameters.back_buffer_format = D3DFMT_X8R8G8B8;
    parameters.depth_stencil_format = gfx::is_depth(depth) ? depth : D3DFMT_D24S8;
    // Direct3D 9 requires a refresh rate of 0 for a windowed device.
    parameters.refresh_rate = parameters.windowed ? 0 : display.refresh_rate;
    parameters.presentation_interval = display.vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
}

int device_adapter() {
    return present_parameters().windowed ? 0 : settings::display().adapter;
}

// The values in the settings stay as they are, while the lists are empty until LoadDisplaySettings
// runs again.
void reset_display_settings() {
    lists = {};
    present_parameters() = {};
}
