#include "platform/window/displays.h"

#include "platform/math/convert.h"
#include "platform/window/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace window {
namespace {

constexpr int usual_refresh_rate = 60;
constexpr display_mode_t unseen_desktop{{1920, 1080}, usual_refresh_rate};
constexpr display_mode_t unseen_smaller_mode{{1280, 720}, usual_refresh_rate};

int existing(int monitor) {
    return monitor >= 0 && monitor < monitor_count() ? monitor : 0;
}

display_mode_t from_sdl(const SDL_DisplayMode& mode) {
    // SDL gives a rate of 0 when it is unspecified, which becomes 60 here.
    return {{mode.w, mode.h}, mode.refresh_rate > 0 ? mode.refresh_rate : usual_refresh_rate};
}

/// Smaller is nearer: first by the shared area, then by the gap.
std::pair<std::int64_t, std::int64_t> remoteness(const math::rect_t& a, const math::rect_t& b) {
    const math::rect_t shared = a.intersected(b);
    // Widened to 64 bits before subtracting, so far-apart edges cannot overflow. With a ending at
    // 100 and b starting at 1920, the gap is 1820; where the two overlap on this axis it is 0.
    const std::int64_t gap_x =
        std::max<std::int64_t>({0, std::int64_t{a.left} - b.right, std::int64_t{b.left} - a.right});
    const std::int64_t gap_y =
        std::max<std::int64_t>({0, std::int64_t{a.top} - b.bottom, std::int64_t{b.top} - a.bottom});
    // The area is negated so that more overlap compares as smaller: sharing 800 x 600 gives
    // -480000, ahead of any monitor that shares less. The gap decides only between equal areas.
    return {-std::int64_t{shared.width()} * shared.height(), gap_x + gap_y};
}

} // namespace

int monitor_count() {
    // SDL reports an error as a negative count; at least one monitor is always promised, so number
    // 0 stays valid.
    return has_desktop() ? std::max(SDL_GetNumVideoDisplays(), 1) : 1;
}

math::rect_t monitor_rect(int monitor) {
    SDL_Rect bounds;
    if (!has_desktop() || SDL_GetDisplayBounds(existing(monitor), &bounds) != 0) {
        return math::rect_t::at({}, unseen_desktop.size);
    }
    return math::rect_t::at({bounds.x, bounds.y}, {bounds.w, bounds.h});
}

math::rect_t usable_rect(int monitor) {
    SDL_Rect bounds;
    if (!has_desktop() || SDL_GetDisplayUsableBounds(existing(monitor), &bounds) != 0) {
        return monitor_rect(monitor);
    }
    return math::rect_t::at({bounds.x, bounds.y}, {bounds.w, bounds.h});
}

int nearest_monitor(const math::rect_t& rect) {
    int nearest = 0;
    for (int monitor = 1; monitor < monitor_count(); ++monitor) {
        // Strictly less, so on a tie the lower number wins.
        if (remoteness(rect, monitor_rect(monitor)) < remoteness(rect, monitor_rect(nearest))) {
            nearest = monitor;
        }
    }
    return nearest;
}

math::extent_t monitor_dpi(int monitor) {
    float across = 0;
    float down = 0;
    if (!has_desktop() || SDL_GetDisplayDPI(existing(monitor), nullptr, &across, &down) != 0 || across < 1 ||
        down < 1) {
        return {usual_dpi, usual_dpi};
    }
    return {math::to_int(across + 0.5f), math::to_int(down + 0.5f)};
}

display_mode_t desktop_mode(int monitor) {
    SDL_DisplayMode mode;
    return has_desktop() && SDL_GetDesktopDisplayMode(existing(monitor), &mode) == 0 ? from_sdl(mode) : unseen_desktop;
}

std::vector<display_mode_t> display_modes(int monitor) {
    if (!has_desktop()) {
        return {unseen_smaller_mode, unseen_desktop};
    }
    monitor = existing(monitor);
    // Put in first, so the list is not empty even when SDL names no modes.
    std::vector<display_mode_t> modes{desktop_mode(monitor)};
    for (int index = 0; index < SDL_GetNumDisplayModes(monitor); ++index) {
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(monitor, index, &mode) == 0) {
            modes.push_back(from_sdl(mode));
        }
    }
    std::ranges::sort(modes, {}, [](display_mode_t mode) {
        return std::tuple(mode.size.width, mode.size.height, mode.refresh_rate);
    });
    // std::unique drops only neighbours, so it relies on the sort above, whose key covers every
    // field that equality compares.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

} // namespace window
