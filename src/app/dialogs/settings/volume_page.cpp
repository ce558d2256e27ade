/*
 * Builds the volume page and ties five rows of controls to the channel settings.
 * `open_volume_page` lays the controls out before it attaches the rows, which live in a
 * function-local static and so outlast the page. A change in a row reaches its notify callback,
 * which recomputes the derived sound level; the master's callback passes the change on to the four
 * channels. Closing stops the samples, detaches the rows from the page and then stores the
 * options.
 */
#include "app/dialogs/controls.h"
#include "app/dialogs/settings/pages.h"
#include "app/dialogs/settings/volume_rows.h"
#include "data/locale/caption.h"
#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "device/sound/music.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "settings/loudness.h"
#include "settings/options.h"
#include "settings/sound_fades.h"
#include "settings/speakers.h"

#include <array>
#include <optional>

namespace app {
namespace {

using enum dialog::kind_t;
using enum settings::option_t;
using notify_t = volume_t::notify_t;

constexpr int voice_power_box = 1247;
constexpr int reset_button = 1248;
constexpr int separator_line = 1386;

struct row_layout_t {
    int caption;
    volume_t::ids_t ids;
    caption_t text;
    int top;
};

// The ids follow the order of `ids_t`: slider, number, mute, percent, so 1231 is the master's mute
// box. The tops leave 24 units below the master for the separator at 40, and 18 between the other
// rows.
constexpr row_layout_t master_layout{1422, {1232, 1233, 1231, 1234}, {u"Master", u"全体"}, 22};
constexpr row_layout_t music_layout{1385, {1236, 1237, 1235, 1238}, {u"Music", u"音楽"}, 46};
constexpr row_layout_t sound_layout{1384, {1240, 1241, 1239, 1242}, {u"Sound effects", u"効果音"}, 64};
constexpr row_layout_t voice_layout{1383, {1244, 1245, 1243, 1246}, {u"Voices", u"音声"}, 82};
constexpr row_layout_t back_layout{1382, {1252, 1254, 1250, 1256}, {u"Background voices", u"背景音声"}, 100};

constexpr caption_t mute_caption{u"Mute", u"消音"};

constexpr tooltip_t tooltips[] = {
    {1232, 184}, {1233, 184}, {1236, 42},  {1237, 42},  {1240, 43},  {1241, 43},  {1244, 44}, {1245, 44},  {1252, 234},
    {1254, 234}, {1231, 185}, {1235, 186}, {1239, 187}, {1243, 188}, {1250, 189}, {1247, 49}, {1248, 198},
};

constexpr settings::option_t stored_options[] = {
    MasterVolume, SoundVolume, MusicVolume, VoiceVolume, BackVolume, MasterMute,
    SoundMute,    MusicMute,   VoiceMute,   BackMute,    VoicePower,
};

// Everything hangs from `row.top`, with offsets that line up controls of different heights: a row
// at 22 has its slider at 22, its number at 23 and its caption at 25.
void add_row(dialog::panel_t& page, const row_layout_t& row) {
    const int y = row.top;
    page.add(label, row.caption, {12, y + 3, 62, 8}, row.text.text());
    page.add(slider, row.ids.slider, {74, y, 166, 14});
    page.add(edit, row.ids.edit, {244, y + 1, 26, 12});
    page.add(label, row.ids.percent, {272, y + 3, 8, 8}, u"%");
    page.add(check_box, row.ids.mute, {286, y + 2, 56, 10}, mute_caption.text());
}

/// Moves a row's controls down by some dialog units.
void move_row(dialog::panel_t& page, const row_layout_t& row, int down) {
    for (const int id : {row.caption, row.ids.slider, row.ids.edit, row.ids.percent, row.ids.mute}) {
        page[id].place.y += down;
    }
}

// The controls are hidden and not left out, because the row is attached like the others and looks
// its controls up by id.
void hide_row(dialog::panel_t& page, const row_layout_t& row) {
    for (const int id : {row.caption, row.ids.slider, row.ids.edit, row.ids.percent, row.ids.mute}) {
        page[id].visible = false;
    }
}

// The file is looked for once in the life of the process; one that appears later is not noticed.
bool has_back_voices() {
    static const bool found = ResolveFilePath(CreateFileName(FILE_KIND::plain, u"backvoice.pak"));
    return found;
}

long music_changed(notify_t what);
long sound_changed(notify_t what);
long voice_changed(notify_t what);
long back_changed(notify_t what);
long master_changed(notify_t what);

// Each row keeps a reference to its channel inside `settings::volume()`, so a reset has to assign
// to the channel in place. Master and music are plain `volume_t` rows whose sample hooks do
// nothing; the other three drive a sample player.
struct rows_t {
    volume_t master{master_layout.ids, settings::volume().master, master_changed};
    volume_t music{music_layout.ids, settings::volume().music, music_changed};
    se_volume_t sound{sound_layout.ids, settings::volume().sound, sound_changed, sound_effect_player()};
    se_volume_t voice{voice_layout.ids, settings::volume().voice, voice_changed, voice_player()};
    se_volume_t back{back_layout.ids, settings::volume().back, back_changed, back_voice_player()};

    /// In the order in which they are offered messages and reset.
    [[nodiscard]] std::array<volume_t*, 5> all() { return {&master, &music, &sound, &voice, &back}; }
    /// Those under the master.
    [[nodiscard]] std::array<volume_t*, 4> channels() { return {&music, &sound, &voice, &back}; }
    /// The order in which the page takes its controls over.
    [[nodiscard]] std::array<volume_t*, 5> attach_order() { return {&back, &voice, &sound, &music, &master}; }
};

// Made at first use. The master's callback comes back here for the other rows, so nothing may
// notify while the rows are being built; their constructors only store what they are given.
rows_t& rows() {
    static rows_t made;
    return made;
}

bool master_muted() {
    return settings::volume().master.mute;
}

long master_changed(notify_t what) {
    switch (what) {
    case notify_t::volume_changed:
        for (volume_t* const row : rows().channels()) {
            row->notify(notify_t::volume_changed);
        }
        return 0;
    case notify_t::mute_changed:
        // The channels' own mute flags stay as they are. Each row asks its callback again and
        // greys itself out if the master is now muted.
        for (volume_t* const row : rows().channels()) {
            row->refresh_mute();
        }
        return 0;
    case notify_t::reset_to_default: settings::volume().master = {}; return 0;
    case notify_t::query: return master_muted() ? 1 : 0;
    case notify_t::attached: return 0;
    }
    return 0;
}

/// The common part of the four channel rows.
long channel_changed(notify_t what, settings::channel_t& channel, const settings::channel_t& standard,
                     void (*recompute)()) {
    switch (what) {
    case notify_t::volume_changed: recompute(); return 0;
    case notify_t::reset_to_default: channel = standard; return 0;
    // Either mute disables the row. With the master muted and the channel not, the answer is 1,
    // yet the channel's own box stays unticked.
    case notify_t::query: return master_muted() || channel.mute ? 1 : 0;
    // Nothing to do for a mute: the row sends `volume_changed` just before it, which has already
    // recomputed the level, and refreshes its own controls afterwards.
    case notify_t::mute_changed:
    case notify_t::attached: return 0;
    }
    return 0;
}

// The default is a member of a temporary `settings::volume_t`, which lives until the call returns,
// so `channel_changed` may copy from it but must not keep the reference. The music volume is set
// at once, in its faded form, when there is a music window.
long music_changed(notify_t what) {
    return channel_changed(what, settings::volume().music, settings::volume_t{}.music, [] {
        settings::sound_levels().music = MusicVolumeLevel();
        if (MusicWindow::Get()) {
            SetMusicVolume(FadedMusicVolume());
        }
    });
}

long sound_changed(notify_t what) {
    return channel_changed(what, settings::volume().sound, settings::volume_t{}.sound,
                           [] { settings::sound_levels().sound = SoundVolumeLevel(); });
}

// `current_voice` is set along with `voice`, so a different value that it held until then is lost
// on each change.
long voice_changed(notify_t what) {
    return channel_changed(what, settings::volume().voice, settings::volume_t{}.voice, [] {
        settings::sound_levels().voice = VoiceVolumeLevel();
        settings::sound_levels().current_voice = settings::sound_levels().voice;
    });
}

long back_changed(notify_t what) {
    return channel_changed(what, settings::volume().back, settings::volume_t{}.back,
                           [] { settings::sound_levels().back_voice = BackVolumeLevel(); });
}

void lay_out(dialog::panel_t& page) {
    page.add(group, 1429, {4, 2, 343, 146}, caption_t{u"Volume", u"音量"}.text());
    page.add(label, 1423, {74, 12, 40, 8}, caption_t{u"Quiet", u"小"}.text());
    page.add(label, 1424, {200, 12, 40, 8}, caption_t{u"Loud", u"大"}.text()).align = dialog::align_t::right;
    add_row(page, master_layout);
    page.add(separator, separator_line, {10, 40, 331, 2});
    for (const row_layout_t* const row : {&music_layout, &sound_layout, &voice_layout, &back_layout}) {
        add_row(page, *row);
    }
    page.add(check_box, voice_power_box, {12, 128, 250, 10},
             caption_t{u"Make voices louder", u"音声を大きくする"}.text());
    // Without the background row the other three spread out over its space: tops of 46, 64 and 82
    // become 54, 80 and 106, which is 26 apart, and the separator moves from 40 to 44.
    if (!has_back_voices()) {
        page[separator_line].place.y += 4;
        move_row(page, music_layout, 8);
        move_row(page, sound_layout, 16);
        move_row(page, voice_layout, 24);
        hide_row(page, back_layout);
    }
}

void play_voice_sample() {
    DirectSound::PlayWave(CreateFileName(FILE_KIND::voice, settings::default_voice_sample),
                          LevelToAttenuation(settings::sound_levels().voice), DSBCAPS_CTRLVOLUME,
                          settings::volume().voice_gain());
}

void reset(dialog::panel_t& page) {
    // The master comes first, so each channel recomputes its level with the default master already
    // in place.
    for (volume_t* const row : rows().all()) {
        row->reset();
    }
    settings::volume().voice_power = false;
    velmora::sound::clear_buffers();
    if (page[voice_power_box].enabled) {
        page[voice_power_box].checked = false;
    }
    for (const settings::option_t option : stored_options) {
        settings::erase(option);
    }
}

void close() {
    back_voice_player().stop();
    voice_player().stop();
    sound_effect_player().stop();
    rows().music.stop_sample();
    rows().master.stop_sample();
    // A detached row has no page pointer, so a later `sync` or `refresh_mute` leaves the controls
    // of the closed page alone.
    for (volume_t* const row : rows().all()) {
        row->detach();
    }
    for (const settings::option_t option : stored_options) {
        settings::store_unless_default(option);
    }
}

} // namespace

void open_volume_page(dialog::panel_t& page) {
    lay_out(page);
    add_reset_button(page, reset_button, {247, 188, 100, 15}, [&page] { reset(page); });
    set_tooltips(page, tooltips);
    // Has to come before `attach`, which calls `refresh_mute`, where the flag is read.
    rows().voice.slider_needs_sound();
    rows().back.slider_needs_sound();
    for (volume_t* const row : rows().attach_order()) {
        row->attach(page);
    }
    dialog::control_t& power = page[voice_power_box];
    power.checked = settings::volume().voice_power;
    // The setting is written before the sample plays, because `play_voice_sample` asks for the
    // gain at that moment.
    power.on_click = [&page] {
        settings::volume().voice_power = page[voice_power_box].checked;
        // Decoded voices carry the old boost.
        velmora::sound::clear_buffers();
        play_voice_sample();
    };
    page.on_close = close;
}

} // namespace app
