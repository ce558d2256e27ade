/*
 * Ties each option to its registry name, its initial value and a getter and setter for the place
 * where it lives, all in one compile-time table indexed by the option. Most options are members of
 * settings records; the two sides of the screen go through the screen's own functions. The current
 * values stay in those places, and only defaults changed at run time are kept here. Loading,
 * storing and restoring are all built from the name, the getter, the setter and the default, so
 * they need no code for a single option.
 */
#include "settings/options.h"

#include "foundation/system/registry.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <array>
#include <bit>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace settings {
namespace {

using enum option_t;

constexpr std::int32_t max_screen_side = 16384;

// The getter and the setter are plain function pointers, which is what lets the table be built at
// compile time; lambdas convert to them only while they capture nothing.
struct binding_t {
    option_t option;
    std::u16string_view name;
    std::int32_t initial;
    std::int32_t (*get)();
    void (*set)(std::int32_t);
};

// Follows the path one member at a time, and ends when no further member is left. With master and
// then mute, the volume record gives volume().master.mute. The result is a reference, so the same
// function serves reading and writing.
template <auto Member, auto... Rest>
constexpr auto& member_at(auto& record) {
    if constexpr (sizeof...(Rest) == 0) {
        return record.*Member;
    } else {
        return member_at<Rest...>(record.*Member);
    }
}

/// An option that lies in a record, at the end of a path of members.
template <auto Record, auto... Path>
constexpr binding_t field(option_t option, std::u16string_view name) {
    // A fresh record of the type that Record returns. The initial value is thus the one the
    // record's own declaration gives the member, and is not repeated in the table.
    constexpr std::remove_reference_t<decltype(Record())> initial{};
    // Record is called again at each access, so nothing is bound to the record while the table is
    // built.
    return {option, name, member_at<Path...>(initial), []() -> std::int32_t { return member_at<Path...>(Record()); },
            [](std::int32_t value) { member_at<Path...>(Record()) = value; }};
}

/// A size that no screen can have is ignored, as everything that is drawn is divided by the scale.
template <auto Side>
constexpr binding_t screen_side(option_t option, std::u16string_view name) {
    return {option, name, logical_screen.*Side, [] { return screen().size.*Side; },
            [](std::int32_t value) {
                if (value > 0 && value <= max_screen_side) {
                    // Only whole sizes can be set, so the other side is carried over. Going from
                    // 1280x720 to 1920x1080 by the two options passes through 1920x720.
                    math::extent_t size = screen().size;
                    size.*Side = value;
                    set_screen_size(size);
                }
            }};
}

// The rows stand in the order of option_t, because the option's number is the index. A new option
// needs its row at the same place. The name is the key of the stored value: under another name,
// what players have stored is no longer found.
constexpr std::array bindings{
    field<safety, &safety_t::quit>(SafetyQuit, u"SafetyQuit"),
    field<safety, &safety_t::pause>(SafetyPause, u"SafetyPause"),
    field<message, &message_t::skip_unseen>(MsgSkipUnseen, u"MsgSkipUnseen"),
    field<message, &message_t::skip_low_cancel>(MsgSkipLowCancel, u"MsgSkipLowCancel"),
    field<message, &message_t::text_speed>(TextSpeed, u"TextSpeed"),
    field<message, &message_t::auto_interval>(MsgAutoInterval, u"MsgAutoInterval"),
    field<message, &message_t::auto_unit>(MsgAutoUnit, u"MsgAutoUnit"),
    field<message, &message_t::auto_no_voice_to_skip>(MsgAutoNoVoiceToSkip, u"MsgAutoNoVoiceToSkip"),
    field<message, &message_t::use_ruby>(MsgUseRuby, u"MsgUseRuby"),
    field<message, &message_t::already_color>(MsgAlreadyColor, u"MsgAlreadyColor"),
    field<message, &message_t::button_auto_hide>(MsgBtnAutoHide, u"MsgBtnAutoHide"),
    field<message, &message_t::voice_skip>(VoiceSkip, u"VoiceSkip"),
    field<volume, &volume_t::master, &channel_t::volume>(MasterVolume, u"MasterVolume"),
    field<volume, &volume_t::sound, &channel_t::volume>(SoundVolume, u"SoundVolume"),
    field<volume, &volume_t::music, &channel_t::volume>(MusicVolume, u"MusicVolume"),
    field<volume, &volume_t::voice, &channel_t::volume>(VoiceVolume, u"VoiceVolume"),
    field<volume, &volume_t::back, &channel_t::volume>(BackVolume, u"BackVolume"),
    field<volume, &volume_t::master, &channel_t::mute>(MasterMute, u"MasterMute"),
    field<volume, &volume_t::sound, &channel_t::mute>(SoundMute, u"SoundMute"),
    field<volume, &volume_t::music, &channel_t::mute>(MusicMute, u"MusicMute"),
    field<volume, &volume_t::voice, &channel_t::mute>(VoiceMute, u"VoiceMute"),
    field<volume, &volume_t::back, &channel_t::mute>(BackMute, u"BackMute"),
    field<volume, &volume_t::voice_power>(VoicePower, u"VoicePower"),
    field<scenario, &scenario_t::adv_effect_enable>(AdvEffectEnable, u"AdvEffectEnable"),
    field<graphics, &graphics_t::image_cache>(EnableImageCache, u"EnableImageCache"),
    field<scenario, &scenario_t::limit_difference_cg>(LimitDifferenceCG, u"LimitDifferenceCG"),
    field<shell, &shell_t::pause_inactive>(PauseInactive, u"PauseInactive"),
    field<graphics, &graphics_t::mip_map>(MipMap, u"MipMap"),
    field<display, &display_t::dwm_composition>(DwmComposition, u"DwmComposition"),
    field<scenario, &scenario_t::movie_skip>(MovieSkip, u"MovieSkip"),
    field<scenario, &scenario_t::evr_mode2>(EvrMode2, u"EvrMode2"),
    field<scenario, &scenario_t::h_scene_skip>(HSceneSkip, u"HSceneSkip"),
    field<graphics, &graphics_t::shadow_enable>(ShadowEnable, u"ShadowEnable"),
    field<graphics, &graphics_t::glare_enable>(GlareEnable, u"GlareEnable"),
    field<graphics, &graphics_t::bump_enable>(BumpEnable, u"BumpEnable"),
    field<graphics, &graphics_t::reflect_level>(ReflectLevel, u"ReflectLevel"),
    field<shell, &shell_t::balloon_enable>(BalloonEnable, u"BalloonEnable"),
    field<shell, &shell_t::balloon_time>(BalloonTime, u"BalloonTime"),
    field<input, &input_t::cursor_auto_move>(CursorAutoMove, u"CursorAutoMove"),
    field<input, &input_t::cursor_speed>(CursorSpeed, u"CursorSpeed"),
    field<input, &input_t::cursor_image>(CursorImage, u"CursorImage"),
    field<shell, &shell_t::window_disguise_type>(WindowDisguiseType, u"WindowDisguiseType"),
    field<shell, &shell_t::full_screen_disguise_type>(FullScreenDisguiseType, u"FullScreenDisguiseType"),
    field<shell, &shell_t::capture_format>(CaptureFormat, u"CaptureFormat"),
    field<battle, &battle_t::skip_enable>(BtlSkipEnable, u"BtlSkipEnable"),
    field<battle, &battle_t::text_visible>(BtlTextVisible, u"BtlTextVisible"),
    field<battle, &battle_t::reopen>(BtlReopen, u"BtlReopen"),
    field<battle, &battle_t::exclamation>(BtlExclamation, u"BtlExclamation"),
    field<battle, &battle_t::sort_mode>(BtlSortMode, u"BtlSortMode"),
    field<network, &network_t::connect>(ConnectNetwork, u"ConnectNetwork"),
    field<network, &network_t::auto_update>(AutoUpdate, u"AutoUpdate"),
    field<input, &input_t::pad_enable>(PadEnable, u"PadEnable"),
    field<graphics, &graphics_t::texture_filter_min>(TextureFilterMin, u"TextureFilterMin"),
    field<graphics, &graphics_t::texture_filter_mag>(TextureFilterMag, u"TextureFilterMag"),
    field<scenario, &scenario_t::staff_skip>(StaffSkip, u"StaffSkip"),
    field<display, &display_t::d3d9_on_12>(D3D9On12, u"D3D9On12"),
    field<display, &display_t::device_type>(DevType, u"DevType"),
    field<display, &display_t::fullscreen>(Fullscreen, u"Fullscreen"),
    field<display, &display_t::vsync>(Vsync, u"Vsync"),
    field<input, &input_t::hardware_cursor>(HWCursor, u"HWCursor"),
    field<graphics, &graphics_t::shader_enable>(ShaderEnable, u"ShaderEnable"),
    field<input, &input_t::wheel_enable>(WheelEnable, u"WheelEnable"),
    field<graphics, &graphics_t::draw_mode>(DrawMode, u"DrawMode"),
    field<display, &display_t::refresh_rate>(RefreshRate, u"RefreshRate"),
    field<display, &display_t::adapter>(DisplayAdapter, u"DisplayAdapter"),
    screen_side<&math::extent_t::width>(ScreenWidth, u"ScreenWidth"),
    screen_side<&math::extent_t::height>(ScreenHeight, u"ScreenHeight"),
    field<graphics, &graphics_t::field_reduce>(FieldReduce, u"FieldReduce"),
    field<graphics, &graphics_t::char_reduce>(CharReduce, u"CharReduce"),
    field<display, &display_t::depth_format>(DepthFormat, u"DepthFormat"),
    field<display, &display_t::fullcolor>(Fullcolor, u"Fullcolor"),
};

constexpr std::size_t index_of(option_t option) {
    return static_cast<std::size_t>(option);
}

// The loop finds a row that is missing or misplaced between others. It would accept a table that
// stops too early, so the last row is compared as well; an option added after Fullcolor has to
// take its place here.
constexpr bool follows_the_enumeration() {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (index_of(bindings[i].option) != i) {
            return false;
        }
    }
    return bindings.back().option == Fullcolor;
}

// The functions below index the table without a check of their own, and rely on this.
static_assert(follows_the_enumeration());

// An empty entry means that the initial value stands, which keeps a default changed to 0 apart
// from one never changed. With constinit the array is ready before any dynamic initialisation.
constinit std::array<std::optional<std::int32_t>, bindings.size()> changed_defaults;

} // namespace

std::u16string_view name_of(option_t option) {
    return bindings[index_of(option)].name;
}

std::int32_t get(option_t option) {
    // Asks the record or the screen itself, so a change made there without set is seen too.
    return bindings[index_of(option)].get();
}

// A screen side out of range is dropped without a sign, and get then still gives the old size.
void set(option_t option, std::int32_t value) {
    bindings[index_of(option)].set(value);
}

std::int32_t default_of(option_t option) {
    return changed_defaults[index_of(option)].value_or(bindings[index_of(option)].initial);
}

// Changes neither the current value nor the stored one. If an option starts at 0 and its default
// becomes 1, store_unless_default now writes the 0, and restore_default sets 1.
void set_default(option_t option, std::int32_t value) {
    changed_defaults[index_of(option)] = value;
}

void forget_changed_defaults() {
    changed_defaults = {};
}

bool is_stored(option_t option) {
    return RegistryValue(main_section, name_of(option));
}

// With nothing stored, the current value stays. True means only that a value was found: a stored
// ScreenWidth of 0 gives true, although set ignores it.
bool load(option_t option) {
    const std::optional<std::int32_t> value = RegistryReadDword(main_section, name_of(option));
    if (value) {
        set(option, *value);
    }
    return value.has_value();
}

// Writes the default as well, so the value holds even if the default is changed later.
void store(option_t option) {
    RegistryWriteDword(get(option), main_section, name_of(option));
}

void store_unless_default(option_t option) {
    // Compared with the default in force, changed or not, rather than with the table's initial
    // value.
    RegistryWriteDwordUnlessDefault(main_section, name_of(option), get(option), default_of(option));
}

void erase(option_t option) {
    RegistryDelete(main_section, name_of(option));
}

void restore_default(option_t option) {
    set(option, default_of(option));
    // With the value gone, a later load finds nothing and leaves the option to whatever default
    // applies then.
    erase(option);
}

void store_battle_settings() {
    // Each option is compared with its own default, so a single changed one is written without the
    // other four.
    for (const option_t option : {BtlSkipEnable, BtlTextVisible, BtlReopen, BtlExclamation, BtlSortMode}) {
        store_unless_default(option);
    }
}

} // namespace settings
