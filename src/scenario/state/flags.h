#pragma once

#include <cstdint>
#include <string_view>

/// Story scenes. Everything in this namespace belongs to the main thread; docs/story-scenes.md is the tour.
namespace scenario {

/// The switches that scripts know by number.
enum class flag_t : std::int32_t {
    load_enable = 0,
    save_enable = 1,
    restart_enable = 2,
    auto_mode = 3,
    disable_skip = 4,
    disable_log = 5,
    disable_record = 6,
    disable_system_menu = 7, ///< The game is quitting.
    disable_input = 8,
    adv_effect_enable = 9, ///< The player's setting.
    movie_skip = 10,       ///< The player's setting.
    disable_save_point = 11,
    disable_sel_skip = 12,
    ss_upload_enable = 13,
    skip_active = 14,     ///< Pages are being skipped, by request or by a held key.
    skip_low_cancel = 15, ///< The player's setting.
    skip_render = 16,
    msg_upper = 17, ///< The upper message window is the current one.
    face_right = 18,
    multi_msg = 19,
    cancel_load_skip = 20,
    realtime_scene = 21,
    strict_wait_skipped = 22,
    skip_request = 23,
    disable_ctrl_skip = 24,
    thumbnail_mosaic = 25,
    debug_output = 26,
};

inline constexpr std::int32_t flag_count = 27;

[[nodiscard]] bool has_flag(flag_t flag);
/// Stores a value and does nothing else; see set_system_flag() for what a script's write entails.
/// Of strict_wait_skipped, only false can be stored.
void store_flag(flag_t flag, bool value);

/// With its leading blank. Empty for the player's settings.
[[nodiscard]] std::string_view flag_name(flag_t flag);

/// For a new scene. The choice of message windows and the face's side are the message window's to reset.
void reset_scene_flags();
/// As at the start of the program.
void clear_flags();

[[nodiscard]] inline bool skipping() {
    return has_flag(flag_t::skip_active);
}

/// Gives a flag a value for as long as it lives.
class flag_scope_t {
public:
    flag_scope_t(flag_t flag, bool value) : flag_(flag), before_(has_flag(flag)) { store_flag(flag, value); }
    flag_scope_t(const flag_scope_t&) = delete;
    flag_scope_t& operator=(const flag_scope_t&) = delete;
    ~flag_scope_t() { store_flag(flag_, before_); }

private:
    flag_t flag_;
    bool before_;
};

} // namespace scenario
