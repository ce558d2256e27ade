/*
 * Checks how settings get from the registry into the records in memory and back. Most tests put
 * values under "main", call restart() or a loader, and compare the records; others change a
 * record, store it and look at what was written. The records are shared by the whole process, so
 * the fixture resets them before and after each test. Tests without the fixture cover the pure
 * calculations for the screen and the window colour.
 */
#include "settings/settings.h"

#include "data/locale/font_sets.h"
#include "data/support/language.h"
#include "foundation/system/registry.h"
#include "settings/devices.h"
#include "settings/message_window.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "settings/speakers.h"
#include "settings/start_up.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace settings {
namespace {

using namespace testing;
using enum option_t;

// From this much memory on the image cache is on by default; a byte less turns it off.
constexpr std::uint64_t gibibyte = 1 << 30;

class Settings : public Test {
protected:
    Settings() { reset(); }
    ~Settings() override { reset(); }

    static void put(std::u16string_view name, std::int32_t value) { RegistryWriteDword(value, u"main", name); }
    static void put(std::u16string_view name, os::byte_view_t bytes) {
        RegistryWrite(u"main", name, REG_BINARY, bytes);
    }
    static std::optional<std::int32_t> stored(std::u16string_view name) { return RegistryReadDword(u"main", name); }

    // Clears the records but not the stored values, so what a test reads afterwards comes from the
    // store or is a default.
    static void restart() {
        reset();
        load_main_options(gibibyte);
    }
};

TEST(Screen, CentresTheScaledLogicalScreen) {
    using math::rect_t;
    // The logical screen is 1280 x 720 and the smaller ratio wins: 1920 / 1280 = 1.5 against 1200
    // / 720 = 1.67. The height becomes 1080, which leaves 60 above and below.
    EXPECT_THAT(screen_of_size({1920, 1200}),
                FieldsAre(_, 1.6, 1.5, rect_t{0, 60, 1920, 1140}, DoubleEq(16.0 / 9), 37));
    // An odd remainder is rounded down: (2561 - 1920) / 2 gives 320.
    EXPECT_THAT(screen_of_size({2561, 1080}), FieldsAre(_, _, 1.5, rect_t{320, 0, 2240, 1080}, _, 37));
    EXPECT_THAT(screen_of_size({800, 600}), FieldsAre(_, _, 0.625, rect_t{0, 75, 800, 525}, _, 15));
    // A height of zero cannot give a ratio, so 16:9 stands in.
    EXPECT_DOUBLE_EQ(screen_of_size({800, 0}).aspect, 16.0 / 9);
}

TEST_F(Settings, EachOptionHasAFieldAndAValueOfItsOwn) {
    std::vector<option_t> all;
    // Counts on Fullcolor being the last option; one added behind it would go untested.
    for (int i = 0; i <= static_cast<int>(Fullcolor); ++i) {
        all.push_back(option_t{i});
    }
    for (const option_t option : all) {
        SCOPED_TRACE(PrintToString(name_of(option)));
        const std::int32_t other = default_of(option) == 1 ? 0 : 1;
        // Earlier options have been changed and stored by now. One that shared its field with this
        // one would show up here, and one that shared its stored name would make load() succeed.
        EXPECT_EQ(get(option), default_of(option));
        EXPECT_FALSE(load(option));
        set(option, other);
        store(option);
    }
    reset();
    for (const option_t option : all) {
        EXPECT_TRUE(load(option));
        EXPECT_NE(get(option), default_of(option));
    }
}

TEST_F(Settings, WhatIsStoredIsBackAfterARestart) {
    const test::language_scope_t language("{}");
    const auto start_up = [] {
        reset();
        (void)check_last_run();
        load_main_options(gibibyte);
        load_network_options([] { return false; });
        load_message_font();
        load_speaker_volumes();
    };
    start_up();
    message().text_speed = 3;
    volume().music.volume = 70;
    store(TextSpeed);
    store(MusicVolume);
    // Needs the HSV record to come back exactly. Saturation 100 at value 50 puts the lowest
    // channel at 30.4, and a colour rounded to 30 would return as saturation 102.
    set_window_color({200, 100, 50, 40});
    store_window_color();
    store_message_font({.weight = 700, .face_name = u"Chosen"});
    speaker_volume(2).percent = 20;
    store_speaker_volume(2);
    // The identity counts only together with this state; without it the choice stays automatic.
    store_pad_state(true);
    store_pad_identity(3);

    // Without its file the game starts as it did the first time, and with the file back everything returns.
    const std::filesystem::path file = test::home_folder() / ".config/HarbelinWorks/folgrin_3/settings.txt";
    const std::filesystem::path aside = test::home_folder() / "settings.txt";
    std::filesystem::rename(file, aside);
    start_up();
    EXPECT_EQ(message().text_speed, 8);
    EXPECT_EQ(window_color().argb, 0x99FFFFFFU);
    EXPECT_EQ(read_pad_choice().kind, pad_choice_t::kind_t::automatic);

    // The rename replaces whatever the start in between may have stored.
    std::filesystem::rename(aside, file);
    start_up();
    EXPECT_EQ(message().text_speed, 3);
    EXPECT_EQ(volume().music.volume, 70);
    EXPECT_EQ(window_color().hsv, (hsv_t{200, 100, 50, 40}));
    EXPECT_EQ(message_font().font.face_name, u"Chosen");
    EXPECT_EQ(message_font().font.weight, 700);
    EXPECT_EQ(speaker_volume(2).percent, 20);
    EXPECT_FALSE(speaker_volume(2).unstored);
    EXPECT_EQ(read_pad_choice(), (pad_choice_t{pad_choice_t::kind_t::xinput, 3}));
}

TEST_F(Settings, CorrectsVolumesAndDerivesLevels) {
    // The limits differ: the master may pass 100, while sound at 150 and music at 101 fall back to
    // 95 and 35. The negative back volume is kept here and becomes silence when the levels are
    // derived.
    put(u"MasterVolume", 150);
    put(u"SoundVolume", 150);
    put(u"MusicVolume", 101);
    put(u"VoiceVolume", 10);
    put(u"BackVolume", -3);
    restart();
    EXPECT_THAT((std::vector{volume().master, volume().sound, volume().music, volume().voice, volume().back}),
                ElementsAre(FieldsAre(150, _), FieldsAre(95, _), FieldsAre(35, _), FieldsAre(10, _), FieldsAre(-3, _)));
    derive_sound_levels();
    // 3320 x log10(0.15) is -2735.4.
    EXPECT_THAT(sound_levels(), FieldsAre(10000, 7265, 7265, 0, 5250));

    // A mute is on for a number other than 0, not just for 1.
    put(u"MasterMute", 2);
    restart();
    derive_sound_levels();
    EXPECT_THAT(sound_levels(), FieldsAre(0, 0, 0, 0, 0));
}

TEST_F(Settings, DefaultsCreateNoValuesButStoredOnesFollow) {
    store_battle_settings();
    EXPECT_FALSE(is_stored(BtlSkipEnable) || is_stored(BtlSortMode));
    battle().skip_enable = true;
    store_battle_settings();
    EXPECT_EQ(stored(u"BtlSkipEnable"), 1);
    // Back at its default the value is still written, because one exists; skipping it would leave
    // the old 1 to return at the next start.
    battle().skip_enable = false;
    store_battle_settings();
    EXPECT_EQ(stored(u"BtlSkipEnable"), 0);

    put(u"TextSpeed", 3);
    restart();
    EXPECT_EQ(message().text_speed, 3);
    // Resets the record and also removes the stored value.
    restore_default(TextSpeed);
    EXPECT_EQ(message().text_speed, 8);
    EXPECT_EQ(stored(u"TextSpeed"), std::nullopt);
}

TEST_F(Settings, ImageCacheIsOffByDefaultWithLittleMemory) {
    load_main_options(gibibyte - 1);
    EXPECT_FALSE(graphics().image_cache);
    // Off is the default with this little memory, so nothing is written. A stored "off" would have
    // outlasted the restart with more memory.
    store_unless_default(EnableImageCache);
    restart();
    EXPECT_TRUE(graphics().image_cache);
}

TEST_F(Settings, CursorImageIsFittedToTheTable) {
    // An index outside the table becomes its last one, count - 1: 5 of 2 gives 1 and -7 of 3 gives
    // 2. An empty table gives -1. The default moves along with the record.
    for (const auto& [image, count, fitted] : {std::tuple{5, 2U, 1}, {0, 2U, 0}, {2, 0U, -1}, {-7, 3U, 2}}) {
        input().cursor_image = image;
        fit_cursor_image(count);
        EXPECT_EQ(input().cursor_image, fitted);
        EXPECT_EQ(default_of(CursorImage), fitted);
    }
}

TEST_F(Settings, ImpossibleStoredValuesAreIgnored) {
    // A width of 0 leaves the default of 1280, while the height of 360 is taken, so the scale is
    // 360 / 720 = 0.5.
    put(u"ScreenWidth", 0);
    put(u"ScreenHeight", 360);
    // Eight bytes are no number, so the text speed keeps its default.
    put(u"TextSpeed", os::bytes_t(8, 1));
    // An account of this size is dropped as a whole, not cut.
    put(u"UserAccount", os::bytes_t(33793));
    restart();
    load(ScreenWidth);
    load(ScreenHeight);
    load_network_options([] { return false; });
    EXPECT_EQ(screen().size, (math::extent_t{1280, 360}));
    EXPECT_EQ(screen().scale, 0.5);
    EXPECT_EQ(message().text_speed, 8);
    EXPECT_THAT(account_data(), IsEmpty());
}

TEST_F(Settings, ACrashInTheBackgroundTurnsPausingOn) {
    // SafetyPause by itself is no crash; SafetyQuit has to be there as well.
    put(u"SafetyPause", 1);
    EXPECT_FALSE(check_last_run());
    EXPECT_FALSE(shell().pause_inactive);
    put(u"SafetyQuit", 1);
    EXPECT_TRUE(check_last_run());
    // The restart clears the records, so pausing can only be on because the check stored it.
    restart();
    EXPECT_TRUE(shell().pause_inactive);
}

TEST_F(Settings, NetworkConsentIsAskedOnce) {
    MockFunction<bool()> ask;
    // WillOnce also sets the limit: a second question would fail the test.
    EXPECT_CALL(ask, Call).WillOnce(Return(true));
    load_network_options(ask.AsStdFunction());
    EXPECT_EQ(stored(u"AutoUpdate"), 1);

    // A stored 0 is an answer too, so the user is not asked again.
    put(u"AutoUpdate", 0);
    put(u"UserAccount", os::bytes_t{1, 2});
    reset();
    load_network_options(ask.AsStdFunction());
    EXPECT_THAT(network(), FieldsAre(true, false));
    EXPECT_THAT(account_data(), ElementsAre(1, 2));
}

TEST(WindowColor, ConvertsBothWays) {
    // Hue is in degrees, the rest goes up to 255. For 0xFFFF66CC the channels span 255 to 102,
    // which gives saturation 153, and the hue is 60 x (102 - 204) / 153 = -40, wrapped to 320.
    const std::pair<std::uint32_t, hsv_t> colors[] = {
        {0x99FF0000, {0, 255, 255, 0x99}},  {0x8000FF00, {120, 255, 255, 0x80}}, {0x007F7F7F, {0, 0, 127, 0}},
        {0xFFFFAA00, {40, 255, 255, 255}},  {0xFFAAFF00, {80, 255, 255, 255}},   {0xFF00FFAA, {160, 255, 255, 255}},
        {0xFF00AAFF, {200, 255, 255, 255}}, {0xFFAA00FF, {280, 255, 255, 255}},  {0xFFFF66CC, {320, 153, 255, 255}}};
    for (const auto& [argb, hsv] : colors) {
        EXPECT_EQ(ArgbToHsv(argb), hsv) << std::hex << argb;
        EXPECT_EQ(HsvToArgb(hsv), argb);
    }
    constexpr std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    // The hue wraps, -240 to 120, which is green. Saturation and value are held at 255 and alpha
    // at 0.
    EXPECT_EQ(HsvToArgb({-240, huge, huge, -1}), 0x0000FF00U);
}

TEST_F(Settings, WindowColorPrefersAWholeHsvRecord) {
    store_window_color();
    EXPECT_FALSE(RegistryValue(u"main", u"WndColor") || RegistryValue(u"main", u"WndColorHSV"));

    set_window_color({120, 255, 255, 7});
    store_window_color();
    EXPECT_EQ(stored(u"WndColor"), 0x0700FF00);
    // Disagrees with the HSV record on purpose; the record wins while it is whole.
    put(u"WndColor", 0x11FF0000);
    restart();
    EXPECT_THAT(window_color(), FieldsAre(0x0700FF00U, hsv_t{120, 255, 255, 7}));

    // Twelve bytes are too few for the record, so the plain colour counts and its HSV is worked
    // out from it.
    put(u"WndColorHSV", os::bytes_t(12));
    restart();
    EXPECT_THAT(window_color(), FieldsAre(0x11FF0000U, hsv_t{0, 255, 255, 0x11}));

    restore_default_window_color();
    restart();
    EXPECT_EQ(window_color().argb, 0x99FFFFFFU);
}

TEST_F(Settings, MessageFontGetsItsLayoutFromTheChoice) {
    // The layout flags depend on the language's "monomessage", on whether the face is its
    // "monostep", and on the weight: the same face gives 0 at 400 and 3 at 700.
    const std::tuple<const char*, std::u16string, int, std::uint32_t> cases[] = {
        {"true", u"Other", 400, 4}, {"true", u"Step", 400, 0}, {"true", u"Step", 700, 3}, {"false", u"Other", 400, 3}};
    for (const auto& [mono, face, weight, flags] : cases) {
        const test::language_scope_t language(R"({"font": {"monostep": "Step", "monomessage": )" + std::string(mono) +
                                              "}}");
        store_message_font({.height = 22, .width = 9, .weight = weight, .italic = true, .face_name = face});
        reset();
        load_message_font();
        // Weight and face come back; height, width and italic are not taken over.
        EXPECT_EQ(message_font(), (font::description_t{{.weight = weight, .face_name = face}, flags}));
    }
}

TEST_F(Settings, MessageFontFallsBackToTheLanguages) {
    const test::language_scope_t language("{}");
    // A blob of zeros holds no usable font, so the first of the language's set is taken.
    put(u"MessageFont", os::bytes_t(96));
    load_message_font();
    EXPECT_EQ(message_font(), message_font_set()[0]);

    // Storing this font removes the blob from above instead of overwriting it.
    store_message_font({.height = 22, .weight = 400, .face_name = u"Trebuchet MS"});
    EXPECT_FALSE(RegistryValue(u"main", u"MessageFont"));
}

TEST_F(Settings, PadChoiceDependsOnTheSizeOfTheIdentity) {
    using enum pad_choice_t::kind_t;
    store_pad_identity(2);
    EXPECT_EQ(read_pad_choice().kind, automatic);
    store_pad_state(true);
    EXPECT_EQ(read_pad_choice(), (pad_choice_t{xinput, 2}));
    store_pad_identity(pad_identity_t{1, 2, 3});
    EXPECT_EQ(read_pad_choice(), (pad_choice_t{directinput, 0, {1, 2, 3}}));
    // The size tells a number from a pad_identity_t; 8 and 17 bytes fit neither.
    for (const std::size_t size : {8, 17}) {
        put(u"PadIdentity", os::bytes_t(size));
        EXPECT_EQ(read_pad_choice().kind, unnamed);
    }
    erase_pad_choice();
    EXPECT_EQ(read_pad_choice().kind, automatic);
}

TEST_F(Settings, AShortWindowRectReplacesItsFirstFields) {
    store_window_rect({-5, 6, 7, 8});
    EXPECT_EQ(read_window_rect({1, 2, 3, 4}), (math::rect_t{-5, 6, 7, 8}));
    // A number fills four bytes, enough for the first field; the other three come from the
    // fallback that the caller passes.
    put(u"WindowRect", 9);
    EXPECT_EQ(read_window_rect({1, 2, 3, 4}), (math::rect_t{9, 2, 3, 4}));
}

TEST_F(Settings, SpeakersFollowTheSwitchOfTheirGender) {
    // The percentage sits in the low 16 bits and flags above them, so this reads as 40.
    RegistryWriteDword(0x30000 + 40, u"voice", u"MENS");
    RegistryWriteDword(70, u"voice", u"LADIES");
    RegistryWriteDword(0, u"voice", u"female");
    load_speaker_volumes();
    EXPECT_THAT(speaker_volume(0), FieldsAre(40, true, false, false));
    // Nothing is stored for this speaker, so it stays at 100 and is marked as unstored, yet the
    // switch of its gender applies.
    EXPECT_THAT(speaker_volume(1), FieldsAre(100, false, true, true));
    EXPECT_THAT(speaker_volume(3), FieldsAre(70, false, true, false));

    store_gender_enabled(gender_t::female, false);
    // Switching the gender off rewrites the stored value but keeps its percentage of 70.
    EXPECT_EQ(RegistryReadDword(u"voice", u"LADIES"), 0x20000 + 70);
    restore_default_speaker_volumes();
    EXPECT_TRUE(is_gender_enabled(gender_t::female));
    // An existing value is set to 100, while speaker 1, which had none, gets none.
    EXPECT_EQ(RegistryReadDword(u"voice", u"MENS"), 100);
    EXPECT_FALSE(is_speaker_volume_stored(1));
}

TEST_F(Settings, AStoredSpeakerVolumeIsNoLongerPending) {
    speaker_volume(1).percent = 30;
    store_speaker_volume(1);
    EXPECT_FALSE(speaker_volume(1).unstored);
    load_speaker_volumes();
    EXPECT_EQ(speaker_volume(1).percent, 30);
}

} // namespace
} // namespace settings
