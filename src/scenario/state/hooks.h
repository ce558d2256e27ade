#pragma once

#include "foundation/util/hook.h"

#include <string_view>

namespace scenario {

/// What story scenes need of the front end. Whether one of its menus is open is in process/system_menus.h.
struct front_end_hooks_t {
    /// Enters a picture, a model or a script into the title's gallery.
    hook_t<void(std::u16string_view name)> mark_seen;

    hook_t<bool()> system_menu_allowed;
    /// Opens the system menu, or closes an open system-level menu. True when it did either.
    hook_t<bool()> toggle_system_menu;
    /// True when one was open.
    hook_t<bool()> close_system_menu;
    /// For a scene reset: the save screen, the load screen, then all that are left.
    hook_t<void()> close_all_menus;

    hook_t<void()> open_save_menu;
    hook_t<void()> open_load_menu;
    hook_t<void()> quick_save;
    hook_t<void()> quick_load;
    hook_t<bool()> quick_save_exists;
    /// True where no game could be saved: at the title and in its gallery.
    hook_t<bool()> nothing_to_save;
};

struct battle_hooks_t {
    /// There is a battle, and it has not ended.
    hook_t<bool()> running;
    hook_t<bool()> skip_input_held;
};

/// The effect engine and the HUD, as far as a story scene drives them.
struct effect_hooks_t {
    /// Takes the view and the lights, and advances the scene's group of effects.
    hook_t<void(double seconds)> update;
    /// Draws that group over the scene's pictures.
    hook_t<void()> draw;
    hook_t<void()> clear;
};

struct hooks_t {
    front_end_hooks_t front_end;
    battle_hooks_t battle;
    effect_hooks_t effects;
};

[[nodiscard]] hooks_t& hooks();

} // namespace scenario
