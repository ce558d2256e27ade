/*
 * Builds the page for the characters' voices and the popup that sets one speaker's volume. A row
 * number indexes settings::speakers and the parallel tables here, and the ids of the volume
 * buttons are derived from it. Handlers change a setting, store it and then call refresh_row,
 * which shows what the registry holds, so storing must come before refreshing. Speaker and gender
 * changes are stored at once, voice skip when the page closes. The popup only previews and returns
 * a number; its caller stores it.
 */
#include "app/dialogs/controls.h"
#include "app/dialogs/settings/pages.h"
#include "app/dialogs/settings/voice_volume.h"
#include "data/locale/caption.h"
#include "data/locale/messages.h"
#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/registry.h"
#include "platform/dialog/appearance.h"
#include "platform/os/format.h"
#include "scenario/sound/speakers.h"
#include "settings/loudness.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "settings/speakers.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int female_box = 1308;
constexpr int male_box = 1307;
constexpr int voice_skip_box = 1309;
constexpr int reset_button = 1310;
constexpr int first_volume_button = 1100;

constexpr int popup_id = 176;
constexpr int popup_slider = 1244;
constexpr int popup_edit = 1245;
constexpr int popup_percent = 1427;

constexpr int volume_button_width = 40;
constexpr int volume_button_gap = 2;
constexpr int max_percent = 100;
constexpr std::int32_t speaker_tooltip = 147;
constexpr std::int32_t volume_tooltip = 202;
constexpr std::int32_t plain_volume_tooltip = 44;
// A speaker with this mark as its sample gets no preview unless a voice of that speaker was played
// before.
constexpr std::u16string_view no_preview = u"*";

constexpr dialog::place_t speaker_places[] = {
    {20, 30, 150, 14}, {188, 30, 150, 14}, {188, 48, 150, 14}, {188, 66, 150, 14}};
// Rows index this table without a check, so a speaker added without a place has to stop the build.
static_assert(std::size(speaker_places) == settings::speakers.size());

/// What the page calls each speaker, in the order of the speaker table.
constexpr caption_t speaker_names[] = {
    {u"Other men", u"その他（男性）"},
    {u"First heroine", u"ヒロイン1"},
    {u"Second heroine", u"ヒロイン2"},
    {u"Other women", u"その他（女性）"},
};
static_assert(std::size(speaker_names) == settings::speakers.size());

std::u16string_view speaker_name(std::size_t row) {
    return speaker_names[row].text();
}

constexpr layout_row_t layout[] = {
    {group, dialog::no_id, {4, 2, 343, 88}, {u"Voices of the characters", u"キャラクターの音声"}},
    {check_box, male_box, {12, 15, 160, 10}, {u"Male voices", u"男性の音声"}},
    {check_box, female_box, {180, 15, 160, 10}, {u"Female voices", u"女性の音声"}},
    {group, dialog::no_id, {4, 94, 343, 28}, {u"Playback", u"再生"}},
    {check_box,
     voice_skip_box,
     {12, 107, 320, 10},
     {u"Stop the voice when the message advances", u"文章を進めたら音声を止める"}},
};

constexpr tooltip_t tooltips[] = {{male_box, 76}, {female_box, 77}, {voice_skip_box, 32}, {reset_button, 198}};

int volume_button(std::size_t row) {
    return first_volume_button + static_cast<int>(row);
}

// The defaults stand for a speaker with no stored value: full volume, not muted.
struct stored_voice_t {
    int percent = max_percent;
    bool muted = false;
};

stored_voice_t stored_voice(std::size_t row) {
    const std::optional<std::int32_t> word =
        RegistryReadDword(settings::voice_section, settings::speakers[row].value_name);
    if (!word) {
        return {};
    }
    // The low 16 bits hold the percentage and bit 16 the mute flag: 0x10050 is 0x50 = 80 percent,
    // muted.
    return {static_cast<std::int16_t>(*word & 0xFFFF), (*word & 0x10000) != 0};
}

bool gender_on(dialog::panel_t& page, std::size_t row) {
    return page[settings::gender_of(row) == settings::gender_t::male ? male_box : female_box].checked;
}

void refresh_row(dialog::panel_t& page, std::size_t row) {
    dialog::control_t* const box = page.find(settings::speakers[row].control_id);
    if (!box) {
        return;
    }
    const stored_voice_t voice = stored_voice(row);
    const bool group_on = gender_on(page, row);
    box->text = speaker_name(row);
    box->enabled = group_on;
    // Independent of the gender switch, so a speaker's own choice still shows, greyed out, while
    // the gender is off and is intact when it comes back on.
    box->checked = !voice.muted;
    dialog::control_t& button = page[volume_button(row)];
    button.text = os::format(u"%d %%", voice.percent);
    button.enabled = group_on && !voice.muted;
}

// Takes no value: it stores what the settings hold for the row, so callers change that first.
void store_row(std::size_t row) {
    settings::store_speaker_volume(row);
    // Decoded voices carry their speaker's old volume.
    velmora::sound::clear_buffers();
}

void play_preview(std::shared_ptr<DSSound>& preview, std::size_t row) {
    const auto& last = scenario::LastSpeakerVoices();
    const auto found = last.find(row);
    // The speaker's last voice is preferred, and the sample of the speaker table is the fallback
    // when there is none or its name is empty.
    const std::u16string_view sample =
        found != last.end() && !found->second.empty() ? found->second : settings::speakers[row].preview_sample;
    if (sample == no_preview || sample.empty() || !DirectSound::Get()) {
        return;
    }
    if (SUCCEEDED(DirectSound::CreateWaveBuffer(CreateFileName(FILE_KIND::voice, sample), preview, DSBCAPS_CTRLVOLUME,
                                                0, settings::volume().voice_gain())) &&
        preview) {
        // The speaker's volume is not set here; the popup's show() does so right after this
        // returns.
        preview->channel = sound_channel_t::voice;
        preview->Play(DSBPLAY_LOOPING);
    }
}

} // namespace

// At 100 percent the channel's own attenuation is returned unscaled; at 50 percent it goes through
// ScaleAttenuation with 0.5. A voice level equal to full_level gives a base of 0, DirectSound's
// loudest.
std::int32_t preview_attenuation(std::int32_t voice_level, int percent) {
    const std::int32_t base = voice_level - full_level;
    return percent < max_percent ? ScaleAttenuation(base, percent / 100.0) : base;
}

// Returns nothing unless the popup ends with OK, so that cancelling can be told from choosing the
// old value. The row serves only to pick the preview.
std::optional<int> RunVoiceVolumePopup(std::u16string_view title, std::size_t row, int volume) {
    dialog::dialog_t popup(popup_id, title, {222, 19});
    popup.at_pointer = true;
    dialog::control_t& slider = popup.add(dialog::kind_t::slider, popup_slider, {4, 3, 150, 14});
    slider.minimum = 0;
    slider.maximum = max_percent;
    slider.tick = 10;
    dialog::control_t& edit = popup.add(dialog::kind_t::edit, popup_edit, {158, 4, 20, 12});
    edit.max_length = 3;
    edit.digits_only = true;
    popup.add(dialog::kind_t::label, popup_percent, {180, 6, 8, 8}, u"%");
    dialog::control_t& ok = popup.add(dialog::kind_t::button, IDOK, {190, 3, 28, 14}, dialog::word(dialog::word_t::ok));
    ok.is_default = true;
    const std::u16string tooltip = os::format(system_message(volume_tooltip), title);
    slider.tooltip = edit.tooltip = tooltip;

    // The one value behind both controls: each handler changes it and show() copies it to the
    // slider, the edit field and the preview. A volume of 130 would open as 100.
    int chosen = std::clamp(volume, 0, max_percent);
    std::shared_ptr<DSSound> preview;
    const auto show = [&] {
        slider.value = chosen;
        // Rewrites the field only when it says something else, which leaves matching text alone
        // while the user types. A typed 250 is clamped to 100, differs from the field and replaces
        // it.
        if (edit.number() != chosen) {
            edit.set_number(chosen);
        }
        if (preview) {
            preview->SetVolume(preview_attenuation(settings::sound_levels().voice, chosen));
        }
    };
    show();
    slider.on_change = [&] {
        chosen = std::clamp(slider.value, 0, max_percent);
        show();
    };
    slider.on_drag = [&] {
        // Made on the first drag step and kept until the slider is released. If no sample can be
        // played it stays empty, and show() skips it.
        if (!preview) {
            play_preview(preview, row);
        }
        show();
    };
    slider.on_release = [&] { preview.reset(); };
    edit.on_change = [&] {
        // A field without a number, as while it is being retyped, keeps the last chosen value.
        if (const std::optional<int> typed = edit.number()) {
            chosen = std::clamp(*typed, 0, max_percent);
            show();
        }
    };
    if (popup.run() != IDOK) {
        return std::nullopt;
    }
    return chosen;
}

void open_voice_page(dialog::panel_t& page) {
    add_controls(page, layout);
    add_reset_button(page, reset_button, {247, 188, 100, 15}, [&page] {
        settings::message().voice_skip = false;
        page[voice_skip_box].checked = false;
        settings::erase(settings::option_t::VoiceSkip);
        settings::restore_default_speaker_volumes();
        velmora::sound::clear_buffers();
        // Both boxes are set before the loop because refresh_row reads them to decide which rows
        // are enabled.
        page[male_box].checked = page[female_box].checked = true;
        for (std::size_t row = 0; row < settings::speakers.size(); ++row) {
            scenario::SetSpeakerVoice(settings::speakers[row].control_id, max_percent, true);
            // Rows without a stored value are not written, so a reset adds none for them.
            if (settings::is_speaker_volume_stored(row)) {
                store_row(row);
            }
            refresh_row(page, row);
        }
    });
    set_tooltips(page, tooltips);
    page[voice_skip_box].checked = settings::message().voice_skip;
    // The gender boxes need their state before the rows are added, since each row ends with a
    // refresh_row that reads it.
    page[male_box].checked = settings::is_gender_enabled(settings::gender_t::male);
    page[female_box].checked = settings::is_gender_enabled(settings::gender_t::female);

    for (std::size_t row = 0; row < settings::speakers.size(); ++row) {
        const settings::speaker_t& speaker = settings::speakers[row];
        dialog::place_t place = speaker_places[row];
        dialog::control_t& box = page.add(check_box, speaker.control_id, place, speaker_name(row));
        box.tooltip = os::format(system_message(speaker_tooltip), speaker_name(row));
        // The button takes the right end of the speaker's place and the box gives up that width
        // and the gap. In row 0 the button starts at 20 + 150 - 40 = 130, and the box shrinks to
        // 150 - 42 = 108, ending at 128.
        dialog::control_t& button =
            page.add(dialog::kind_t::button, volume_button(row),
                     {place.x + place.width - volume_button_width, place.y, volume_button_width, place.height});
        button.tooltip = os::format(system_message(volume_tooltip), speaker_name(row));
        page[speaker.control_id].place.width -= volume_button_width + volume_button_gap;
        // The row is captured by value, as the loop variable is gone by the time of a click.
        page[speaker.control_id].on_click = [&page, row] {
            settings::speaker_volume_t& volume = settings::speaker_volume(row);
            volume.muted = !page[settings::speakers[row].control_id].checked;
            store_row(row);
            refresh_row(page, row);
        };
        page[volume_button(row)].on_click = [&page, row] {
            const settings::speaker_t& who = settings::speakers[row];
            const stored_voice_t voice = stored_voice(row);
            // The percentage and the mute flag come from the stored value, and the flag is passed
            // on below so that a new percentage does not change it. A cancelled popup stores
            // nothing.
            if (const std::optional<int> chosen = RunVoiceVolumePopup(page[who.control_id].text, row, voice.percent)) {
                scenario::SetSpeakerVoice(who.control_id, *chosen, !voice.muted);
                store_row(row);
                refresh_row(page, row);
            }
        };
        refresh_row(page, row);
    }

    for (const int id : {male_box, female_box}) {
        // Either switch stores both.
        page[id].on_click = [&page] {
            const bool male = page[male_box].checked;
            const bool female = page[female_box].checked;
            settings::store_gender_enabled(settings::gender_t::male, male);
            settings::store_gender_enabled(settings::gender_t::female, female);
            velmora::sound::clear_buffers();
            // Every row is refreshed, since the two switches together decide which boxes and
            // volume buttons are enabled.
            for (std::size_t row = 0; row < settings::speakers.size(); ++row) {
                refresh_row(page, row);
            }
        };
    }
    // The voice skip box has no click handler, so its state reaches the settings only here.
    page.on_close = [&page] {
        settings::message().voice_skip = page[voice_skip_box].checked;
        settings::store_unless_default(settings::option_t::VoiceSkip);
    };
}

} // namespace app
