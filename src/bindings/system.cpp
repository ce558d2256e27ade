/*
 * Gives scripts access to the program around the game: screen sizes and mode, version, timer,
 * debug output, stored settings, the settings dialog and quitting. Most functions read the current
 * state at the moment of the call. Stored numbers share one registry section, where scripts may
 * read any name but cannot write those that belong to the player.
 */
#include "bindings/families.h"
#include "bindings/online.h"
#include "foundation/system/elapsed.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "foundation/system/registry.h"
#include "platform/os/unicode.h"
#include "platform/window/main_window.h"
#include "process/commands.h"
#include "process/display/screen_mode.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bindings {
namespace {

constexpr std::u16string_view main_section = u"Main";

// Packs the version into two bytes, with major above and minor * 10 + revision below. Version
// 1.2.3 gives 1 * 256 + 23 = 279. Each part is capped at 255, so a large minor number cannot spill
// over into major: minor 30 would make 300 and is stored as 255.
std::int32_t version_number() {
    const product_version_t version = ProductVersion();
    return std::min<int>(version.major, 255) * 256 + std::min(version.minor * 10 + version.revision, 255);
}

// Network consent, updates and the stored account are the player's own choices, made in the dialogs; a game's
// script must not make them for the next start.
constexpr std::array<std::u16string_view, 3> players_own_values = {u"ConnectNetwork", u"AutoUpdate", u"UserAccount"};

// Case is ignored because the Windows registry ignores it in value names. Otherwise a script could
// write "autoupdate" and still reach the protected value.
bool players_own(std::u16string_view name) {
    return std::ranges::any_of(players_own_values,
                               [name](std::u16string_view own) { return os::equal_ignoring_case(name, own); });
}

void set_registry(std::u16string_view name, std::int32_t value) {
    // A refused write leaves a line in the log, but the script gets no sign of it and runs on.
    if (players_own(name)) {
        WriteLogLine(u"_setregistry: \"" + std::u16string(name) +
                     u"\" is the player's to set; the script's value is ignored.");
        return;
    }
    RegistryWriteDword(value, main_section, name);
}

// WM_CLOSE is the ordinary request to close, WM_CLOSE_NOW the one for a script that wants no
// question asked.
void quit_game(bool without_asking) {
    // Posted, so that the window does not close under the frame that runs this script.
    post_to_main_window(without_asking ? WM_CLOSE_NOW : WM_CLOSE);
}

void open_settings() {
    // Takes the route of a menu command, so the main window opens the page as it would for the
    // player.
    window::send(window::main_window(), WM_COMMAND, command::volume_page);
}

} // namespace

void bind_system(script::api_t& api) {
    using settings::screen;
    api.bind("_ClientWidth", [] { return screen().size.width; });
    api.bind("_ClientHeight", [] { return screen().size.height; });
    // The base sizes are those of the logical screen, which stay the same when the client area
    // changes.
    api.bind("_ClientWidthBase", [] { return settings::logical_screen.width; });
    api.bind("_ClientHeightBase", [] { return settings::logical_screen.height; });
    api.bind("_VisualWidth", [] { return screen().view.width(); });
    api.bind("_VisualHeight", [] { return screen().view.height(); });
    api.bind("_IsFullScreen", [] { return window::is_full_screen(); });
    api.bind("_ChangeScreen", [] { ToggleDisplayMode(); });

    api.bind("_GetVersion", version_number);
    // The hook is fetched when a script calls, not when this is bound, so it may be filled in
    // later. A call without a name passes on an empty optional.
    api.bind("_GetLoginParam", [](std::optional<std::string_view> name) { return online_hooks().login_param(name); });
    api.bind("GetTimer", [] { return ElapsedSeconds(); });
    // The text is an argument and not the format, so a percent sign in it is printed as it stands.
    api.bind("_DispDebugMsg", [](std::string_view text) { DebugPrintUtf8("%s", text); });

    api.bind("_IsHSceneSkip", [] { return settings::scenario().h_scene_skip; });
    // A value that is missing reads as 0, which a script cannot tell from a stored 0.
    api.bind("_getregistry",
             [](std::u16string_view name) { return RegistryReadDword(main_section, name).value_or(0); });
    api.bind("_setregistry", set_registry);

    api.bind("_OpenConfig", open_settings);
    api.bind("_QuitGame", quit_game);

    // This title hands no saves on to a later one.
    api.bind("_ExportMenu", [] { return false; });
    api.bind("_IsAvailableExport", [] { return false; });
}

} // namespace bindings
