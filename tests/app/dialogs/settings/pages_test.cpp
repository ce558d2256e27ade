/*
 * Opens single pages of the settings dialog in a frame, works their controls by id, and compares
 * what the controls show, what the settings hold in memory and what the registry stores. Some
 * values are stored on the spot, such as texture filters, speakers and device options, while the
 * message, volume and balloon values wait until the page closes; a test therefore checks before or
 * after close_page on purpose. Confirmation boxes and popups are answered inside the click that
 * raises them, so a dialog::responder_scope_t has to exist before that click. The settings and the
 * registry are shared between tests, and the fixture resets them. The plain tests check helpers of
 * the pages without a frame.
 */
#include "app/dialogs/settings/device_page.h"
#include "app/dialogs/settings/graphics_page.h"
#include "app/dialogs/settings/message_page.h"
#include "app/dialogs/settings/pad_selection.h"
#include "app/dialogs/settings/sample_player.h"
#include "app/dialogs/settings/settings_dialog.h"
#include "device/support/sound_fixture.h"
#include "foundation/system/registry.h"
#include "platform/dialog/user.h"
#include "platform/os/code_page.h"
#include "platform/window/key_codes.h"
#include "settings/message_window.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "settings/speakers.h"
#include "settings/start_up.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using enum settings::option_t;

// An empty result means that no value is stored under the name, which the tests keep apart from a
// stored value equal to the default. It reads the main section alone; speaker values lie in
// settings::voice_section and are read directly.
std::optional<std::int32_t> stored(std::u16string_view name) {
    return RegistryReadDword(settings::main_section, name);
}

/// One page of the settings dialog, operated by hand. Closing the page stores what it stores.
class SettingsPage : public Test {
protected:
    // Resetting before and after each test keeps values left by earlier tests out of this one, and
    // this test's values out of later ones.
    SettingsPage() { settings::reset(); }
    ~SettingsPage() override { settings::reset(); }

    // The returned user works the frame and not one particular page, so a user from an earlier
    // call can go on working after another page has been opened in the same frame.
    dialog::user_t open(command::id_t page) {
        app::CreateSettingsPage(frame, page);
        return dialog::user_t(frame);
    }

    dialog::dialog_t frame{app::settings_dialog_id, u"settings", {369, 263}};
};

TEST_F(SettingsPage, TheGraphicsPageKeepsTheOptionsThatItHasNoBoxFor) {
    // Set in memory alone, with no control to show it. Closing the page must still write it as 1,
    // because it differs from its default, while BtlReopen keeps its default and gets no value.
    settings::scenario().limit_difference_cg = true;
    dialog::user_t user = open(command::graphics_page);
    // Position 3 of this slider means 1500 milliseconds, the BalloonTime expected below.
    user.slide(1208, 3);
    frame.close_page();
    EXPECT_TRUE(settings::battle().reopen);
    EXPECT_TRUE(settings::scenario().limit_difference_cg);
    EXPECT_EQ(stored(u"BtlReopen"), std::nullopt);
    EXPECT_EQ(stored(u"LimitDifferenceCG"), 1);
    EXPECT_EQ(stored(u"BalloonTime"), 1500);
    EXPECT_EQ(stored(u"BtlSkipEnable"), std::nullopt) << "a default that was not stored stays so";
}

TEST_F(SettingsPage, WithLittleMemoryImageCachingOffIsTheDefault) {
    // The argument is an amount of memory in bytes: 1 << 29 is 512 MiB, little enough for caching
    // to default to off. The other tests pass 1 << 32, which is 4 GiB.
    settings::load_main_options(std::uint64_t{1} << 29);
    ASSERT_FALSE(settings::graphics().image_cache);
    open(command::graphics_page);
    frame.close_page();
    EXPECT_FALSE(RegistryValue(settings::main_section, u"EnableImageCache"));

    // The second visit turns caching on. That now differs from the default for this amount of
    // memory, so closing stores a 1, where the first visit stored nothing.
    dialog::user_t user = open(command::graphics_page);
    EXPECT_FALSE(user[1352].checked);
    user.click(1352);
    frame.close_page();
    EXPECT_EQ(stored(u"EnableImageCache"), 1);
}

TEST_F(SettingsPage, TheGraphicsResetForgetsTheStoredOptionsButKeepsTheFiltersInUse) {
    // These values differ from what the reset brings back, so the checks after it can tell a real
    // reset from a page that did nothing.
    for (const auto& [name, value] : {std::pair{u"TextureFilterMin", 0},
                                      {u"BalloonTime", 1500},
                                      {u"BtlTextVisible", 0},
                                      {u"ShadowEnable", 0},
                                      {u"WindowDisguiseType", 0}}) {
        RegistryWriteDword(value, settings::main_section, name);
    }
    settings::load_main_options(std::uint64_t{1} << 32);
    const dialog::responder_scope_t yes([](dialog::user_t& box) { box.click(IDYES); });
    dialog::user_t user = open(command::graphics_page);
    // Shows that the stored filter reached the page; without this, finding 1 after the reset would
    // prove nothing.
    ASSERT_EQ(user[1214].selected()->data, 0);
    user.click(1216);
    EXPECT_EQ(user[1214].selected()->data, 1);
    EXPECT_EQ(user[1208].value, 1);
    EXPECT_TRUE(user[1337].checked);
    EXPECT_EQ(user[1209].selection, 2);
    EXPECT_EQ(stored(u"TextureFilterMin"), 1) << "a stored filter is overwritten";
    EXPECT_FALSE(RegistryValue(settings::main_section, u"TextureFilterMag")) << "an unstored one stays so";
    EXPECT_EQ(settings::graphics().texture_filter_min, 0) << "the filter in use stays until it is next chosen";
    for (const std::u16string_view name : {u"BalloonTime", u"BtlTextVisible", u"ShadowEnable", u"WindowDisguiseType"}) {
        EXPECT_FALSE(RegistryValue(settings::main_section, name)) << os::to_utf8(name);
    }
    // Closing stores what differs from the defaults. The balloon time is back at its default by
    // now, so it must not reappear in the registry.
    frame.close_page();
    EXPECT_FALSE(RegistryValue(settings::main_section, u"BalloonTime"));
    EXPECT_EQ(settings::battle().text_visible, true);
}

TEST_F(SettingsPage, TheBalloonLabelShowsSecondsAndTenths) {
    dialog::user_t user = open(command::graphics_page);
    // Three steps of half a second give the 1.5 s in the label. The label follows the slider at
    // once, without closing the page.
    user.slide(1208, 3);
    EXPECT_EQ(user[1207].text, u"Delay: 1.5 s");
    user.click(1206);
    EXPECT_FALSE(user[1208].enabled);
}

TEST_F(SettingsPage, AFilterIsStoredAsSoonAsItIsChosen) {
    dialog::user_t user = open(command::graphics_page);
    // The page is deliberately left open, so the stored value can only come from the selection
    // itself.
    user.select(1214, 0);
    EXPECT_EQ(stored(u"TextureFilterMin"), 0);
    EXPECT_EQ(settings::graphics().texture_filter_min, 0);
}

TEST(TextureFilters, OnlyTheAnisotropyThatTheDeviceHasIsOffered) {
    // Collects the data values of the items and leaves out their texts, so the expectations do not
    // depend on wording.
    const auto data = [](std::uint32_t anisotropy) {
        std::vector<std::int64_t> offered;
        for (const dialog::item_t& item : app::texture_filter_items(anisotropy)) {
            offered.push_back(item.data);
        }
        return offered;
    };
    // Two entries are there even at an anisotropy of 1, and each doubling adds one more: 4 is two
    // doublings and gives four entries, 16 is four doublings and gives six.
    EXPECT_THAT(data(1), ElementsAre(0, 1));
    EXPECT_THAT(data(4), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(data(16), ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(SettingsPage, TheOpacityIsKeptInItsRange) {
    dialog::user_t user = open(command::message_page);
    // 300 is cut to 255, and the edit field, the slider and the colour must agree on it. As the
    // top byte of argb, 255 is 0xFF, which makes the white window colour 0xFFFFFFFF.
    user.type(1251, u"300");
    EXPECT_EQ(user[1251].text, u"255");
    EXPECT_EQ(user[1325].value, 255);
    EXPECT_EQ(settings::window_color().argb, 0xFFFFFFFF);
}

TEST_F(SettingsPage, TheMessagePageStoresOnlyWhatDiffersFromTheDefaults) {
    dialog::user_t user = open(command::message_page);
    user.click(1257);
    // One slider position stands for a pair of values: position 4 stores a unit of 10 together
    // with an interval of 300.
    user.slide(1260, 4);
    frame.close_page();
    EXPECT_EQ(stored(u"MsgSkipUnseen"), 1);
    EXPECT_EQ(stored(u"MsgAutoUnit"), 10);
    EXPECT_EQ(stored(u"MsgAutoInterval"), 300);
    EXPECT_EQ(stored(u"TextSpeed"), std::nullopt);
    EXPECT_FALSE(RegistryValue(settings::main_section, u"WndColorHSV")) << "the default colour makes no value";
}

TEST_F(SettingsPage, AfterAResetTheMessagePageStoresNothing) {
    for (const auto& [name, value] : {std::pair{u"TextSpeed", 3}, {u"MsgUseRuby", 0}, {u"MsgAutoUnit", 10}}) {
        RegistryWriteDword(value, settings::main_section, name);
    }
    // The top byte 0x40 is an opacity of 64, unlike the default 0x99, which the field shows as 153
    // after the reset.
    RegistryWriteDword(0x40FFFFFF, settings::main_section, u"WndColor");
    RegistryWriteDword(1, settings::main_section, u"MessageFont");
    settings::load_main_options(std::uint64_t{1} << 32);
    ASSERT_EQ(settings::message().text_speed, 3);
    // The responder captures this variable by reference, so the same responder can refuse the
    // first question and accept the second once the variable is changed.
    int answer = IDNO;
    const dialog::responder_scope_t asked([&answer](dialog::user_t& box) { box.click(answer); });
    dialog::user_t user = open(command::message_page);
    user.click(1265);
    EXPECT_EQ(user[1253].value, 3) << "only yes resets";
    answer = IDYES;
    user.click(1265);
    EXPECT_EQ(user[1251].text, u"153");
    EXPECT_EQ(user[1253].value, 8);
    EXPECT_TRUE(user[1262].checked);
    EXPECT_EQ(user[1260].value, 2);
    frame.close_page();
    for (const std::u16string_view name : {u"TextSpeed", u"MsgUseRuby", u"MsgAutoUnit", u"MsgAutoInterval", u"WndColor",
                                           u"WndColorHSV", u"MessageFont"}) {
        EXPECT_FALSE(RegistryValue(settings::main_section, name)) << os::to_utf8(name);
    }
    EXPECT_EQ(settings::window_color().argb, 0x99FFFFFFu);
    EXPECT_EQ(settings::message().auto_interval, 1000);
}

TEST_F(SettingsPage, SwitchingTabsStoresTheMessagePageFirst) {
    dialog::dialog_t& shown = frame;
    dialog::user_t user = open(command::message_page);
    user.slide(1253, 2);
    // Opening another page in the same frame, with no call to close_page, must close the message
    // page and store its changes first.
    app::CreateSettingsPage(shown, command::voice_page);
    EXPECT_EQ(stored(u"TextSpeed"), 2);
}

TEST(AutoSpeeds, AStoredUnitChoosesTheFirstSpeedAtOrBelowIt) {
    // The units fall as the index rises: 100 is index 0, 80 is index 1 and 60 is index 2. A unit
    // of 5 matches none and falls back to index 2. An index past the end, such as 9, still yields
    // a usable speed, with the interval 300 that slider position 4 stores.
    EXPECT_EQ(app::auto_speed_index(100), 0);
    EXPECT_EQ(app::auto_speed_index(60), 2);
    EXPECT_EQ(app::auto_speed_index(5), 2) << "below every unit: the normal speed";
    EXPECT_EQ(app::auto_speed_at(9).interval, 300);
}

TEST(SpeedPreview, AddsACharacterEachIntervalAndPausesAtTheEnd) {
    // The preview carries its elapsed time from call to call, so the order of these steps matters.
    // At speed 0 a character takes 0.115 seconds: one step of that length shows one, and 0.23 more
    // shows the other two. The pause then takes 0.4 + 0.1 = 0.5 seconds before the text starts
    // over at 0.
    app::speed_preview_t preview;
    EXPECT_EQ(preview.step(0, 0, 3), 0);
    EXPECT_EQ(preview.step(0.115, 0, 3), 1);
    EXPECT_EQ(preview.step(0.23, 0, 3), 3);
    EXPECT_EQ(preview.step(0.4, 0, 3), 3) << "waits half a second";
    EXPECT_EQ(preview.step(0.1, 0, 3), 0);
    EXPECT_EQ(preview.step(0, 12, 3), 3) << "the fastest speed shows everything at once";
}

TEST(SpeedPreview, CountsCharactersAsTheReaderSeesThem) {
    // The string has three UTF-16 units, but the letter e and the combining accent U+0301 form one
    // visible character. Counting gives 2, and cutting after the first must keep both units of it
    // together.
    EXPECT_EQ(app::character_count(u"e\u0301a"), 2);
    EXPECT_EQ(app::first_characters(u"e\u0301a", 1), u"e\u0301");
}

TEST_F(SettingsPage, AVolumeIsKeptWithinAHundredAndMutingTheMasterDisablesTheRest) {
    dialog::user_t user = open(command::volume_page);
    user.type(1237, u"120");
    EXPECT_EQ(user[1237].text, u"100");
    EXPECT_EQ(settings::volume().music.volume, 100);
    // Mutes the master, which brings the resulting music level to 0. The second click below lifts
    // the mute, and the sliders come back.
    user.click(1231);
    for (const int slider : {1236, 1240}) {
        EXPECT_FALSE(user[slider].enabled);
    }
    EXPECT_EQ(settings::sound_levels().music, 0);
    user.click(1231);
    EXPECT_TRUE(user[1236].enabled);
    EXPECT_FALSE(user[1244].enabled) << "without a sound device the voice slider has nothing to play";
    EXPECT_TRUE(user[1245].enabled);
}

TEST_F(SettingsPage, KeysWorkThePagesAsTheMouseDoes) {
    dialog::user_t user = open(command::volume_page);
    frame.focus(1236);
    // The music volume starts at its default of 35, so one key step gives 36.
    user.press(VK_RIGHT);
    EXPECT_EQ(settings::volume().music.volume, 36);
    EXPECT_EQ(user[1237].text, u"36");
    frame.focus(1235);
    user.press(VK_SPACE);
    EXPECT_TRUE(settings::volume().music.mute);

    // The user from the volume page keeps working here because it acts on the frame. The speed
    // slider starts at position 2, and one step left reaches position 1, whose unit is 80.
    open(command::message_page);
    frame.focus(1260);
    user.press(VK_LEFT);
    EXPECT_EQ(settings::message().auto_unit, 80);
    EXPECT_EQ(user[1259].text, u"Speed: Slow");
}

TEST_F(SettingsPage, TheVolumeResetStoresNothingUntilThePageCloses) {
    RegistryWriteDword(50, settings::main_section, u"SoundVolume");
    // Loads the value just written into memory, so the reset has both a stored sound volume and an
    // unsaved music volume of 70 to undo.
    settings::load(SoundVolume);
    dialog::responder_scope_t yes([](dialog::user_t& box) { box.click(IDYES); });
    dialog::user_t user = open(command::volume_page);
    user.type(1237, u"70");
    user.click(1248);
    EXPECT_EQ(settings::volume().music.volume, 35);
    EXPECT_EQ(settings::volume().sound.volume, 95);
    // The reset removes the stored value immediately. Closing the page must not bring it back, nor
    // store the music volume typed before the reset.
    EXPECT_EQ(stored(u"SoundVolume"), std::nullopt);
    frame.close_page();
    EXPECT_EQ(stored(u"MusicVolume"), std::nullopt);
    EXPECT_EQ(stored(u"SoundVolume"), std::nullopt);
}

TEST_F(SettingsPage, UncheckingASpeakerStoresItMutedAtOnce) {
    dialog::user_t user = open(command::voice_page);
    const settings::speaker_t& heroine = settings::speakers[1];
    user.click(heroine.control_id);
    // The stored number combines the volume in its low bits with the mute flag 0x10000, so a muted
    // speaker keeps its 100 for later.
    EXPECT_EQ(RegistryReadDword(settings::voice_section, heroine.value_name), 100 | 0x10000);
    EXPECT_FALSE(user[1101].enabled);

    // This box switches off a whole gender. Speaker 2 gets the flag in memory and a disabled box,
    // but no value of its own, as none was stored before.
    user.click(1308);
    EXPECT_FALSE(user[settings::speakers[2].control_id].enabled);
    EXPECT_TRUE(settings::speaker_volume(2).gender_off);
    EXPECT_FALSE(RegistryValue(settings::voice_section, settings::speakers[2].value_name))
        << "only stored speakers are written";
}

TEST_F(SettingsPage, DraggingTheEffectSliderLoopsASampleAndTakesEveryEffectAlong) {
    // Declared first so that it is destroyed last, after the buffers that the test holds.
    const test::sound_device_t sound;
    test::put_wave("sound/se076.wav", test::steady_sound(1000));
    // Stands for an effect that is already sounding when the page opens. Dragging the slider must
    // change its volume along with that of the sample.
    std::shared_ptr<DSSound> playing;
    ASSERT_EQ(DirectSound::CreateBuffer(playing, DSBCAPS_CTRLVOLUME, test::steady_sound(1000)), S_OK);
    playing->channel = sound_channel_t::effect;
    playing->volume_percent = 100;
    playing->Play(DSBPLAY_LOOPING);

    dialog::user_t user = open(command::volume_page);
    user.drag(1240, 50);
    const std::shared_ptr<DSSound> sample = app::sound_effect_player().sample();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Half the gain is log10(0.5) x 3320 hundredths of a decibel, cut toward full volume.
    EXPECT_EQ(sample->GetVolume(), -999);
    EXPECT_EQ(playing->GetVolume(), -999);

    // Letting go stops the sample, and the player drops it. The local pointer above keeps the
    // buffer alive, so the check asks the player and not the buffer.
    user.release(1240);
    EXPECT_FALSE(app::sound_effect_player().playing());
    EXPECT_EQ(app::sound_effect_player().sample(), nullptr);
    frame.close_page();
}

TEST_F(SettingsPage, ASpeakersVolumeIsChosenInItsOwnWindow) {
    dialog::user_t user = open(command::voice_page);
    // The volume window opens and is answered inside the click on 1101 below. Typing 150 is cut to
    // 100, then the slider sets 40, and IDOK stores a plain 40 without the mute flag.
    const dialog::responder_scope_t answers([](dialog::user_t& popup) {
        popup.type(1245, u"150");
        EXPECT_EQ(popup[1245].text, u"100");
        EXPECT_EQ(popup[1244].value, 100);
        popup.slide(1244, 40);
        EXPECT_EQ(popup[1245].text, u"40");
        popup.click(IDOK);
    });
    user.click(1101);
    EXPECT_EQ(user[1101].text, u"40 %");
    EXPECT_EQ(RegistryReadDword(settings::voice_section, settings::speakers[1].value_name), 40);
}

TEST_F(SettingsPage, TheVolumeWindowPlaysTheSpeakerWhileTheThumbIsHeld) {
    const test::sound_device_t sound;
    test::put_wave("voice/Ms00039.wav", test::steady_sound(1000));
    dialog::user_t user = open(command::voice_page);
    std::vector<std::size_t> heard;
    // Runs once for each of the two clicks below, noting the number of buffers while the thumb is
    // held and again after its release. That gives four entries, two for each speaker.
    const dialog::responder_scope_t answers([&](dialog::user_t& popup) {
        popup.drag(1244, 50);
        heard.push_back(DirectSound::GetBufferList().size());
        for (const auto& playing : DirectSound::GetBufferList()) {
            EXPECT_EQ(playing->GetVolume(), -999) << "half the voice level";
            EXPECT_EQ(playing->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
        }
        popup.release(1244);
        heard.push_back(DirectSound::GetBufferList().size());
        popup.cancel();
    });
    user.click(1101);
    user.click(1100);
    // The first heroine has a sample; the other men have none until one of them has spoken.
    EXPECT_THAT(heard, ElementsAre(1, 0, 0, 0));
    EXPECT_EQ(user[1100].text, u"100 %") << "cancelled";
}

TEST_F(SettingsPage, TheVoiceResetWritesNoSpeakerThatWasNotStored) {
    const dialog::responder_scope_t yes([](dialog::user_t& box) { box.click(IDYES); });
    dialog::user_t user = open(command::voice_page);
    // Unchecking stores the speaker as muted, so the reset has a value to write back as a plain
    // 100. Speaker 2 was never stored and must stay without a value.
    user.click(settings::speakers[1].control_id);
    user.click(1309);
    user.click(1310);
    EXPECT_EQ(RegistryReadDword(settings::voice_section, settings::speakers[1].value_name), 100);
    EXPECT_FALSE(RegistryValue(settings::voice_section, settings::speakers[2].value_name));
    EXPECT_TRUE(user[1101].enabled);
    EXPECT_FALSE(user[1309].checked);
}

/// The launcher's device page in a frame of its own.
class DevicePage : public SettingsPage {
protected:
    dialog::user_t open_device() {
        // The empty function is the page's request to close its launcher, which these tests do not
        // use.
        app::OpenDevicePage(frame.open_page({1, 12}), [] {});
        return dialog::user_t(frame);
    }
};

TEST_F(DevicePage, WithoutANamedPadNoControllerIsListed) {
    dialog::user_t user = open_device();
    EXPECT_FALSE(user[app::pad_device_list].enabled);
    EXPECT_THAT(user[app::pad_device_list].items, IsEmpty());
    // Choosing mode 0 writes nothing, while mode 1 is stored at once and fills the controller
    // list.
    user.select(app::pad_mode_list, 0);
    EXPECT_FALSE(RegistryValue(settings::main_section, u"PadState"));

    user.select(app::pad_mode_list, 1);
    EXPECT_THAT(user[app::pad_device_list].items, SizeIs(Ge(4))) << "every XInput slot, plugged in or not";
    EXPECT_TRUE(user[app::pad_device_list].enabled);
    EXPECT_EQ(stored(u"PadState"), 1);
    user.select(app::pad_device_list, 2);
    EXPECT_EQ(stored(u"PadIdentity"), 2);
}

TEST_F(DevicePage, ResetStoresTheDrawingDefaultsAndTheNetwork) {
    dialog::responder_scope_t yes([](dialog::user_t& box) { box.click(IDYES); });
    // Gives the reset something to remove: the full screen value must vanish, while the four
    // drawing options and the two network options are written out as explicit values.
    RegistryWriteDword(1, settings::main_section, u"Fullscreen");
    dialog::user_t user = open_device();
    user.click(1295);
    for (const std::u16string_view name : {u"DrawMode", u"DepthFormat", u"FieldReduce", u"CharReduce"}) {
        EXPECT_EQ(stored(name), 0) << os::to_utf8(name);
    }
    EXPECT_EQ(stored(u"ConnectNetwork"), 1);
    EXPECT_EQ(stored(u"AutoUpdate"), 1);
    EXPECT_EQ(stored(u"Fullscreen"), std::nullopt);
}

TEST_F(DevicePage, AnOptionIsStoredAtOnce) {
    dialog::user_t user = open_device();
    // Vsync is on by default, so the first click stores 0 and the second stores 1, both without
    // closing the page.
    user.click(1278);
    EXPECT_EQ(stored(u"Vsync"), 0);
    user.click(1278);
    EXPECT_EQ(stored(u"Vsync"), 1) << "a stored value follows back to the default";
}

} // namespace
