#pragma once

#include <cstdint>
#include <string_view>

/// Ties each number and switch of settings/settings.h to its value in the registry.
///
/// A write that fails is not reported: the option keeps its new value for this run.
namespace settings {

inline constexpr std::u16string_view main_section = u"main";

/// Each is spelt as its value is named.
enum class option_t {
    // Crash recovery.
    SafetyQuit,
    SafetyPause,

    // Read at start-up, from here to the battle's last.
    // Messages.
    MsgSkipUnseen,
    MsgSkipLowCancel,
    TextSpeed,
    MsgAutoInterval,
    MsgAutoUnit,
    MsgAutoNoVoiceToSkip,
    MsgUseRuby,
    MsgAlreadyColor,
    MsgBtnAutoHide,
    VoiceSkip,

    // Volumes.
    MasterVolume,
    SoundVolume,
    MusicVolume,
    VoiceVolume,
    BackVolume,
    MasterMute,
    SoundMute,
    MusicMute,
    VoiceMute,
    BackMute,
    VoicePower,

    // Scenes and graphics.
    AdvEffectEnable,
    EnableImageCache,
    LimitDifferenceCG,
    PauseInactive,
    MipMap,
    DwmComposition,
    MovieSkip,
    EvrMode2,
    HSceneSkip,
    ShadowEnable,
    GlareEnable,
    BumpEnable,
    ReflectLevel,

    // Menus and the window.
    BalloonEnable,
    BalloonTime,
    CursorAutoMove,
    CursorSpeed,
    CursorImage,
    WindowDisguiseType,
    FullScreenDisguiseType,
    CaptureFormat,

    // Battle.
    BtlSkipEnable,
    BtlTextVisible,
    BtlReopen,
    BtlExclamation,
    BtlSortMode,

    // Read when they are first needed.
    ConnectNetwork,
    AutoUpdate,
    PadEnable,
    TextureFilterMin,
    TextureFilterMag,
    StaffSkip,

    // Read by the launcher.
    D3D9On12,
    DevType,
    Fullscreen,
    Vsync,
    HWCursor,
    ShaderEnable,
    WheelEnable,
    DrawMode,
    RefreshRate,
    DisplayAdapter,
    ScreenWidth,
    ScreenHeight,
    FieldReduce,
    CharReduce,
    DepthFormat,
    Fullcolor,
};

[[nodiscard]] std::u16string_view name_of(option_t option);

// The option in memory. A switch is 0 or 1.
[[nodiscard]] std::int32_t get(option_t option);
void set(option_t option, std::int32_t value);

[[nodiscard]] std::int32_t default_of(option_t option);
/// For the few defaults that depend on the machine or the content. It leaves the option itself alone.
void set_default(option_t option, std::int32_t value);
void forget_changed_defaults();

[[nodiscard]] bool is_stored(option_t option);
/// Whether a value was read. Without one the option stays as it is.
bool load(option_t option);
void store(option_t option);
/// The same, except that an option at its default creates no value. It then follows a later change of that default.
void store_unless_default(option_t option);
/// Deletes the stored value and leaves the option in memory alone.
void erase(option_t option);
/// Deletes the stored value and puts the option back to its default.
void restore_default(option_t option);

/// Stores the five battle options, each unless it is at its default.
void store_battle_settings();

} // namespace settings
