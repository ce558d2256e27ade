#include "app/start_up.h"

#include "app/hooks.h"
#include "app/last_run.h"
#include "app/log_header.h"
#include "app/main_loop.h"
#include "app/start_script.h"
#include "app/window/icon.h"
#include "app/window/main_window.h"
#include "data/locale/caption.h"
#include "data/locale/localize_info.h"
#include "data/locale/messages.h"
#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "device/sound/music.h"
#include "foundation/files/archives.h"
#include "foundation/files/base_folders.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "foundation/system/registry.h"
#include "foundation/system/system_report.h"
#include "platform/dialog/appearance.h"
#include "platform/dialog/message_box.h"
#include "platform/os/close_signals.h"
#include "platform/os/code_page.h"
#include "platform/os/fatal_signals.h"
#include "platform/os/path.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "platform/window/x_errors.h"
#include "process/commands.h"
#include "process/cursor/cursor.h"
#include "process/cursor/cursor_table.h"
#include "process/display/display_modes.h"
#include "process/display/screen_mode.h"
#include "process/message_box.h"
#include "process/run_state.h"
#include "script/host.h"
#include "settings/devices.h"
#include "settings/message_window.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "settings/speakers.h"
#include "settings/start_up.h"

#include <functional>
#include <optional>

namespace app {
namespace {

using enum settings::option_t;

constexpr int no_device_message = 47;

bool goes_on(start_answer_t answer) {
    return answer == start_answer_t::go_on;
}

constexpr caption_t damaged_archive_text{
    u"The game cannot start: its file \"%s\" is damaged.\n\n%S",
    u"ゲームのファイル「%s」が壊れているため、ゲームを始められません。\n\n%S",
};
constexpr caption_t no_game_text{
    u"The game cannot start: the folder \"%s\" holds no game. Its first script \"%s\" is missing.",
    u"フォルダー「%s」にゲームがないため、ゲームを始められません。最初のスクリプト「%s」がありません。",
};

constexpr std::u16string_view start_script_name = u"start";

/// The archives that the last mount left out.
std::vector<pak_failure_t> damaged_archives;

// The archives come before crash recovery, whose texts may lie in them.
void open_files() {
    KeepLogUntilNamed();
    window::report_x_errors_to([](std::u16string_view text) { WriteLogLine(text); });
    apply_localization();
    InitFileKinds(os::format(u"%s\\%s", maker_folder_name, product_id));
    damaged_archives.clear();
    MountPakFiles(CreateFileName(FILE_KIND::plain, u"*.pak"), &damaged_archives);
}

/// Tells the player, and the log, when the game's own files cannot carry a game.
bool game_folder_is_sound() {
    std::u16string complaint;
    if (!damaged_archives.empty()) {
        const pak_failure_t& first = damaged_archives.front();
        complaint = os::format(damaged_archive_text.text(), ShownPath(first.path), first.reason);
    } else if (const std::u16string start = script_path(start_script_name); !ResolveFilePath(start)) {
        complaint = os::format(no_game_text.text(), ShownPath(ProgramFolder()), ShownPath(start));
    }
    if (complaint.empty()) {
        return true;
    }
    DebugPrintW(u"error: %s", complaint);
    show_error(complaint);
    return false;
}

void set_up_dialogs() {
    dialog::appearance().language = static_cast<dialog::language_t>(GetLocalizeInfo().resource_language);
    dialog::appearance().window_icon = make_program_icon();
    dialog::appearance().tooltip_delay = [] {
        const settings::shell_t& shell = settings::shell();
        return shell.balloon_enable ? std::optional(std::chrono::milliseconds(shell.balloon_time)) : std::nullopt;
    };
}

/// After a run that ended badly, the player decides whether to go on, and its log is kept.
bool recover_from_crash() {
    if (!settings::check_last_run()) {
        return true;
    }
    if (!goes_on(hooks().dialogs.crash_recovery())) {
        return false;
    }
    keep_log_of_crashed_run();
    return true;
}

void load_settings() {
    const math::extent_t size = DefaultScreenSize();
    settings::set_screen_size(size);
    settings::set_default(ScreenWidth, size.width);
    settings::set_default(ScreenHeight, size.height);
    settings::load(D3D9On12);
    settings::load_main_options(TotalPhysicalMemory());
    settings::derive_sound_levels();
}

/// The player has chosen another language than the one that the game began in, before anything showed its texts or
/// read its files: the game goes on in the chosen one.
void switch_to_chosen_language() {
    if (INTERNATIONAL::stored_language() == GetLocalizeInfo().langid) {
        return;
    }
    UnmountPakFiles();
    reset_localization();
    open_files();
    set_up_dialogs();
    // The header has told the language that the game began in.
    DebugPrintW(u"Chosen language: %s", GetLocalizeInfo().tag);
}

bool settle_language() {
    const auto& languages = GetLocalizeInfo().languages;
    if (languages.size() == 1 && languages.front().langid != 0) {
        INTERNATIONAL::store_language(languages.front().langid);
    }
    if (languages.size() < 2 || INTERNATIONAL::stored_language()) {
        return true;
    }
    if (!goes_on(hooks().dialogs.choose_language())) {
        return false;
    }
    switch_to_chosen_language();
    return true;
}

bool settle_network() {
    // Without a way to ask, the game does not connect.
    const std::function<bool()>& ask = hooks().dialogs.ask_network_consent;
    settings::load_network_options(ask ? ask : std::function<bool()>([] { return false; }));
    const settings::network_t& network = settings::network();
    return !network.connect || !network.auto_update || goes_on(hooks().dialogs.check_for_update());
}

bool run_launcher() {
    LoadDisplaySettings();
    return goes_on(hooks().dialogs.launcher());
}

// Ctrl+C in the terminal and a logout close the game as its Quit does, without the question.
void take_signals_as_close_requests() {
    os::on_close_signals([] { window::post_task([] { post_to_main_window(WM_CLOSE_NOW); }); });
}

bool open_window() {
    settings::load_message_font();
    take_signals_as_close_requests();
    // From here a crash leaves the next start's crash box, which tells from the log what ended the run.
    os::log_fatal_signals_to(LogFilePath());
    settings::safety().quit = true;
    settings::store(SafetyQuit);
    if (!CreateMainWindow()) {
        return false;
    }
    ApplyWindowMode(present_parameters().windowed ? screen_mode_t::windowed : screen_mode_t::full_screen);
    return true;
}

void start_sound(sound_output_t output) {
    DebugPrint("\r\n[DirectSound]");
    DirectSound::Initialize(output);
    MusicWindow::Create();
}

bool start_device() {
    DebugPrint("\r\n[Direct3D]");
    D3DApp& app = D3D_App();
    if (FAILED(app.SetDevice(window::main_surface(), present_parameters(), app.device_type()))) {
        show_error(system_message(no_device_message));
        return false;
    }
    if ((app.capabilities().texture_caps & D3DPTEXTURECAPS_MIPMAP) == 0) {
        settings::graphics().mip_map = false;
    }
    D3D_DispInfo();
    D3D_Device().clear(D3DCLEAR_TARGET, 0xff000000);
    allow_saving_window_rect();
    return true;
}

HRESULT choose_pad() {
    using enum settings::pad_choice_t::kind_t;
    constexpr int any_pad = -1;
    const settings::pad_choice_t choice = settings::read_pad_choice();
    if (choice.kind == xinput) {
        return DIApplication::SetPadDevice(std::nullopt, static_cast<int>(choice.user_index));
    }
    if (choice.kind == directinput) {
        return DIApplication::SetPadDevice(choice.identity, any_pad);
    }
    const HRESULT result = DIApplication::SetPadDevice(std::nullopt, any_pad);
    // The first slot takes a pad that is plugged in later.
    return choice.kind == automatic && result != S_OK ? DIApplication::SetPadDevice(std::nullopt, 0) : result;
}

void start_input() {
    DebugPrint("\r\n[Input]");
    if (FAILED(DIApplication::Initialize())) {
        return;
    }
    DIApplication::taken_by_window = taken_by_shortcut;
    DIApplication::SetMouseDevice();
    DIApplication::SetKeyboardDevice();
    settings::load(PadEnable);
    run_state().pad_in_use = settings::input().pad_enable && SUCCEEDED(choose_pad());
    DIApplication::LogMouseAndKeyboard();
    DIApplication::LogControllers();
    DebugWriteLine();
}

void start_game() {
    hooks().frame_menus.start();
    SetCursorShape(cursor_shape_none);
    settings::load(TextureFilterMin);
    settings::load(TextureFilterMag);
    hooks().scenario.start_models();
    remove_left_temporaries();
    hooks().store.prepare_saves();
    start_script_layer();
    settings::load_speaker_volumes();
    run_start_script();
    allow_repainting();
}

/// What a start settles, from the first answers to the window's place and its first messages, reaches the settings
/// file in one write.
std::optional<registry_batch_t>& start_up_writes() {
    static std::optional<registry_batch_t> batch;
    return batch;
}

} // namespace

void settle_start_up_writes() {
    start_up_writes().reset();
}

bool start_up(sound_output_t sound) {
    start_up_writes().emplace();
    open_files();
    set_up_dialogs();
    if (!recover_from_crash()) {
        return false;
    }
    create_log_file();
    write_log_header();
    if (!game_folder_is_sound()) {
        return false;
    }
    D3DApp::CreateDirect3D();
    load_settings();
    if (!settle_language()) {
        return false;
    }
    load_cursor_table();
    if (!settle_network() || !run_launcher() || !open_window()) {
        return false;
    }
    start_sound(sound);
    if (!start_device()) {
        return false;
    }
    start_input();
    start_game();
    return true;
}

} // namespace app
