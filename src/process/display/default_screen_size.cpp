#include "platform/math/convert.h"
#include "process/display/display_modes.h"
#include "settings/screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

using settings::logical_screen;

/// From this width on, the logical screen would be a small window.
constexpr int large_desktop_width = 2560;
constexpr double tolerance_step = 0.05;
constexpr int tolerance_steps = 10;

struct candidate_t {
    math::extent_t size;
    double fit = settings::screen_of_size(size).scale;

    [[nodiscard]] int whole_scale() const { return math::to_int(std::floor(fit + 0.1)); }
    [[nodiscard]] double distance_from_half_step() const { return std::abs(std::round(2 * fit) * 0.5 - fit); }
    /// 1 when the picture fills it, and more the wider the bars are.
    [[nodiscard]] double fill_ratio() const {
        return 1.0 * size.width * size.height / ((fit * logical_screen.width) * (fit * logical_screen.height));
    }
};

std::vector<candidate_t> candidates_of(const monitor_t& monitor) {
    const math::extent_t desktop = monitor.desktop.size;
    std::vector<candidate_t> candidates;
    for (const window::display_mode_t& mode : monitor.modes) {
        const candidate_t candidate{mode.size};
        if (mode.size.width < desktop.width && mode.size.height < desktop.height && candidate.whole_scale() > 1) {
            candidates.push_back(candidate);
        }
    }
    // Among equally good ones the first wins, by the bytes of the size as they are stored.
    std::ranges::stable_sort(candidates, {}, [](const candidate_t& candidate) {
        return std::bit_cast<std::array<std::uint8_t, sizeof(math::extent_t)>>(candidate.size);
    });
    return candidates;
}

/// Pictures stay sharpest at a scale of 2, 2.5, 3 and so on.
std::vector<candidate_t> nearest_to_half_steps(const std::vector<candidate_t>& candidates) {
    std::vector<candidate_t> kept;
    for (int step = 1; kept.empty() && step <= tolerance_steps; ++step) {
        std::ranges::copy_if(candidates, std::back_inserter(kept), [&](const candidate_t& candidate) {
            return candidate.distance_from_half_step() <= step * tolerance_step;
        });
    }
    return kept;
}

} // namespace

math::extent_t DefaultScreenSize(const monitor_t& primary) {
    if (primary.desktop.size.width < large_desktop_width) {
        return logical_screen;
    }
    const std::vector<candidate_t> kept = nearest_to_half_steps(candidates_of(primary));
    const auto best = std::ranges::min_element(kept, {}, [](const candidate_t& candidate) {
        return std::pair(-candidate.whole_scale(), candidate.fill_ratio());
    });
    return best == kept.end() ? logical_screen : best->size;
}
