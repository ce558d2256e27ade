#pragma once

#include <cstdint>

/// The player's options as they are held in memory, one small record for each topic. They belong to the main thread.
/// Changing a field stores nothing: settings/options.h reads and writes the registry.
namespace settings {

/// Scenario text.
struct message_t {
    bool skip_unseen = false;
    bool skip_low_cancel = false;      ///< Keep fast-forwarding for as long as possible.
    std::int32_t text_speed = 8;       ///< 0 (slow) to 12 (at once).
    std::int32_t auto_interval = 1000; ///< Milliseconds before auto mode advances.
    std::int32_t auto_unit = 60;       ///< What each character adds to that.
    bool auto_no_voice_to_skip = false;
    bool use_ruby = true;
    bool already_color = false; ///< Text that was read before has another colour.
    bool button_auto_hide = false;
    bool voice_skip = false; ///< Advancing stops the voice.
};

/// Scenario pictures and scenes.
struct scenario_t {
    bool adv_effect_enable = true;
    bool limit_difference_cg = false;
    bool h_scene_skip = true;
    bool movie_skip = false;
    std::int32_t evr_mode2 = 0; ///< 1 on, -1 off, 0 not chosen.
    bool staff_skip = false;    ///< The staff roll has been shown.
};

struct channel_t {
    std::int32_t volume = 100; ///< Percent. Stored values are not forced into 0 to 100.
    bool mute = false;
};

struct volume_t {
    static constexpr float voice_power_gain = 2.0F;

    channel_t master{};
    channel_t sound{.volume = 95};
    channel_t music{.volume = 35};
    channel_t voice{};
    channel_t back{};
    bool voice_power = false;

    /// The factor that voices are decoded with.
    [[nodiscard]] float voice_gain() const { return voice_power ? voice_power_gain : 1.0F; }
};

/// What the volumes come to, each from 0 to 10000, before fades.
struct sound_levels_t {
    static constexpr std::int32_t full = 10000;

    // Less 10000, these are hundredths of a decibel.
    std::int32_t sound = full;
    std::int32_t voice = full;
    std::int32_t current_voice = full; ///< Of the voice that started last.
    std::int32_t back_voice = full;

    std::int32_t music = full; ///< Linear.
};

struct graphics_t {
    bool image_cache = true; ///< Off by default on a machine with little memory.
    bool mip_map = true;     ///< Cleared at start-up when the device cannot do it.
    bool shader_enable = true;
    bool shadow_enable = true;
    bool glare_enable = true;
    bool bump_enable = true;
    std::int32_t reflect_level = 1;
    // 0 point, 1 linear, n from 2 anisotropic of degree 2^(n-1).
    std::int32_t texture_filter_min = 1;
    std::int32_t texture_filter_mag = 1;
    std::int32_t draw_mode = 0;
    std::int32_t field_reduce = 0;
    std::int32_t char_reduce = 0;
};

/// How the device is made. The size of the screen is in settings/screen.h.
struct display_t {
    std::int32_t device_type = 1;
    bool fullscreen = false;
    bool vsync = true;
    bool fullcolor = true;
    std::int32_t refresh_rate = 0; ///< 0 is the desktop's.
    std::int32_t adapter = 0;
    std::int32_t depth_format = 0; ///< 0 leaves the choice to the game.
    bool d3d9_on_12 = false;
    bool dwm_composition = true;
};

struct input_t {
    bool cursor_auto_move = true;
    std::int32_t cursor_speed = 4; ///< 1 to 4.
    std::int32_t cursor_image = 2; ///< Index into the cursor table; -1 when that is empty.
    bool hardware_cursor = true;
    bool wheel_enable = true;
    bool pad_enable = true;
};

/// The main window and the menus.
struct shell_t {
    bool pause_inactive = false;
    bool balloon_enable = true;
    std::int32_t balloon_time = 500; ///< Milliseconds.
    // 0 off, 1 black, 2 text editor, 3 hide.
    std::int32_t window_disguise_type = 2;
    std::int32_t full_screen_disguise_type = 2;
    std::int32_t capture_format = 3; ///< 0 BMP, 1 JPEG, 3 PNG.
};

/// What the next start needs to know of how this run ended.
struct safety_t {
    bool quit = false;  ///< Set until the run ends cleanly.
    bool pause = false; ///< Set while the game runs in the background.
};

struct battle_t {
    bool skip_enable = false;
    bool text_visible = true;
    bool reopen = true;
    bool exclamation = true;
    std::int32_t sort_mode = 2; ///< 0 to 3.
};

struct network_t {
    bool connect = false;
    bool auto_update = false;
};

[[nodiscard]] message_t& message();
[[nodiscard]] scenario_t& scenario();
[[nodiscard]] volume_t& volume();
[[nodiscard]] sound_levels_t& sound_levels();
[[nodiscard]] graphics_t& graphics();
[[nodiscard]] display_t& display();
[[nodiscard]] input_t& input();
[[nodiscard]] shell_t& shell();
[[nodiscard]] safety_t& safety();
[[nodiscard]] battle_t& battle();
[[nodiscard]] network_t& network();

/// Puts the records above back to how the program starts.
void reset_records();

} // namespace settings
