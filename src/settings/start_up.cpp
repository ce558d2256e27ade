/*
 * Fills the settings records from the registry in separate steps and corrects values that do not
 * fit. Loading leaves an option alone when nothing is stored, so whatever the record held before
 * acts as the fallback. Where that fallback depends on the machine or the content, it is also
 * registered as the option's default. reset() undoes all of this in memory.
 */
#include "settings/start_up.h"

#include "foundation/system/registry.h"
#include "settings/loudness.h"
#include "settings/message_window.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "settings/speakers.h"

#include <optional>
#include <utility>

namespace settings {
namespace {

using enum option_t;

constexpr std::uint64_t image_cache_memory = std::uint64_t{1} << 30;
constexpr std::int32_t max_volume = 100;
constexpr std::size_t max_account_size = 33792;

// The options read at start-up stand together in option_t, from the first of the messages to the last of the battle.
constexpr option_t first_main_option = MsgSkipUnseen;
constexpr option_t last_main_option = BtlSortMode;

// The master volume is left out: above 100 it lifts the channels, up to their full level.
void correct_volumes() {
    // A volume above 100 goes back to its default, not down to 100.
    for (const option_t channel : {SoundVolume, MusicVolume, VoiceVolume, BackVolume}) {
        if (get(channel) > max_volume) {
            set(channel, default_of(channel));
        }
    }
}

void load_account() {
    std::optional<os::bytes_t> stored = RegistryRead(main_section, u"UserAccount", max_account_size);
    account_data() = stored ? std::move(*stored) : os::bytes_t();
}

} // namespace

// Without a stored quit flag, as at a first start, the last run counts as cleanly ended.
bool check_last_run() {
    if (!load(SafetyQuit) || !safety().quit) {
        return false;
    }
    // The pause flag matters only after an unclean end. The resulting choice is stored, so it also
    // holds for later runs.
    if (load(SafetyPause) && safety().pause) {
        shell().pause_inactive = true;
        store(PauseInactive);
    }
    return true;
}

void load_main_options(std::uint64_t physical_memory_bytes) {
    // This must come before the loop, where a stored EnableImageCache replaces the guess made from
    // the memory size.
    graphics().image_cache = physical_memory_bytes >= image_cache_memory;
    set_default(EnableImageCache, graphics().image_cache);
    // Counting works because the enumerators have no values of their own and so follow one another
    // without gaps. An option moved out of the range is no longer loaded here.
    for (auto option = static_cast<int>(first_main_option); option <= static_cast<int>(last_main_option); ++option) {
        load(static_cast<option_t>(option));
    }
    load_window_color();
    correct_volumes();
}

// Needs the volumes to be loaded and corrected. Until a voice starts, the current one takes the
// general voice level.
void derive_sound_levels() {
    const std::int32_t voice = VoiceVolumeLevel();
    sound_levels() = {.sound = SoundVolumeLevel(),
                      .voice = voice,
                      .current_voice = voice,
                      .back_voice = BackVolumeLevel(),
                      .music = MusicVolumeLevel()};
}

void fit_cursor_image(std::size_t cursor_count) {
    std::int32_t& image = input().cursor_image;
    // The comparison is by value, although one side is signed and the other is not. With 3
    // cursors, image 5 becomes 2; with none, the result is -1.
    if (image < 0 || std::cmp_greater_equal(image, cursor_count)) {
        image = static_cast<std::int32_t>(cursor_count) - 1;
    }
    set_default(CursorImage, image);
}

void load_network_options(const std::function<bool()>& ask_consent) {
    // The answer is stored whether yes or no, so a refusal is not asked about again.
    if (!load(ConnectNetwork)) {
        network().connect = ask_consent();
        store(ConnectNetwork);
    }
    // Comes second because automatic updating, when it has no value yet, takes over the choice
    // just loaded or made for connecting.
    if (!load(AutoUpdate)) {
        network().auto_update = network().connect;
        store(AutoUpdate);
    }
    load_account();
}

os::bytes_t& account_data() {
    static os::bytes_t bytes;
    return bytes;
}

void reset() {
    reset_records();
    forget_changed_defaults();
    reset_screen();
    reset_message_window();
    reset_speaker_volumes();
    account_data().clear();
}

} // namespace settings
