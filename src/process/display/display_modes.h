#pragma once

#include "platform/graphics/capabilities.h"
#include "platform/math/geometry.h"
#include "platform/window/displays.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The screen sizes that the player can choose among, and the device's parameters that follow from the choice.

/// One monitor, which the settings call an adapter.
struct monitor_t {
    window::display_mode_t desktop;
    std::vector<window::display_mode_t> modes;
};

/// The monitors as they are now, the primary one first.
[[nodiscard]] std::vector<monitor_t> current_monitors();

/// 1280 x 720, or on a very large monitor the mode that shows it best at twice that size or more.
[[nodiscard]] math::extent_t DefaultScreenSize(const monitor_t& primary = current_monitors().front());

struct DisplayModeEntry {
    math::extent_t size;
    std::int32_t refresh_rate = 0;
    std::int32_t adapter = 0;

    friend bool operator==(const DisplayModeEntry&, const DisplayModeEntry&) = default;
};

/// By how large the game's picture would be, then by size, rate and adapter.
[[nodiscard]] bool DisplayModeLess(const DisplayModeEntry& a, const DisplayModeEntry& b);
/// The modes that are large enough; for a window, each size once that the primary desktop has room for.
[[nodiscard]] std::vector<DisplayModeEntry> EnumerateDisplayModes(const std::vector<monitor_t>& monitors,
                                                                  bool windowed);

struct display_lists_t {
    /// Every full-screen mode, in DisplayModeLess order.
    std::vector<DisplayModeEntry> AllDisplayModes;
    /// What the resolution box offers, in the same order.
    std::vector<DisplayModeEntry> ResolutionChoices;
    /// The choice that the settings name.
    std::optional<std::size_t> current;
    /// The adapter of the best full-screen mode.
    std::int32_t BestAdapter = 0;

    [[nodiscard]] bool has_several_adapters() const;
    /// The items of the resolution box: one for each choice, or one that says that there is none.
    [[nodiscard]] std::vector<std::u16string> item_texts() const;
};

/// Reads the display options from the registry, corrects them for these monitors, and rebuilds the lists and the
/// present parameters. Only before the device is made.
void LoadDisplaySettings(const std::vector<monitor_t>& monitors = current_monitors());
[[nodiscard]] const display_lists_t& display_lists();

/// What the device is made and reset with.
[[nodiscard]] gfx::present_parameters_t& present_parameters();
/// Brings their formats, rate and interval up to date with the settings.
void ApplyPresentSettings();
/// The monitor that full screen covers.
[[nodiscard]] int device_adapter();

void reset_display_settings();
