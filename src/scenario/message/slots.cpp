/*
 * Keeps what a script wants of the two slots: whether they are up, how far their fades have come,
 * and the speaker and lines waiting to be written. Lines are queued, and flushing sends them one
 * by one to the back-log, the snapshot and the current slot's page. Both tables are ordered by
 * lower and upper slot, so a change of the flag msg_upper changes which entry is current without
 * moving any state. Fades advance when advance_slot_fade is called, and slot_fade turns what is
 * left into the 0 to 1 that drawing expects.
 */
#include "scenario/message/slots.h"

#include "data/locale/font_sets.h"
#include "foundation/system/log.h"
#include "scenario/message/back_log.h"
#include "scenario/message/button_strip.h"
#include "scenario/message/indicator.h"
#include "scenario/message/slot.h"
#include "scenario/save/read_records.h"
#include "scenario/save/snapshot.h"
#include "scenario/state/flags.h"
#include "scenario/state/global_words.h"
#include "settings/message_window.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scenario {
namespace {

constexpr double fade_seconds = 0.2;
constexpr gfx::color_t read_text_color = 0xff00c0ff;

enum class visibility_t {
    hidden,
    /// Hidden along with the current slot, and to come back with it.
    set_aside,
    shown,
};

struct presence_t {
    visibility_t visibility = visibility_t::hidden;
    /// What is left of the fade towards that.
    double fade_left = 0;

    [[nodiscard]] bool shown() const { return visibility == visibility_t::shown; }

    // A fade starts when the slot goes from shown to not shown or back. Going between hidden and
    // set aside changes nothing on the screen and leaves a running fade alone.
    void become(visibility_t next, bool at_once) {
        if (shown() != (next == visibility_t::shown)) {
            fade_left = window_fade_seconds();
        }
        visibility = next;
        fade_left = at_once ? 0 : fade_left;
    }
};

/// What a script has said of a slot's next page.
struct draft_t {
    std::vector<std::u16string> lines;
    /// Nothing once it has been written.
    std::optional<std::u16string> speaker = u"";
};

// The lower slot's come first.
std::array<presence_t, 2> presences;
std::array<draft_t, 2> drafts;

std::size_t index_of(which_slot_t slot) {
    // The upper slot is 1: with msg_upper set that is the current slot, and without it the other
    // one.
    return has_flag(flag_t::msg_upper) == (slot == which_slot_t::current) ? 1 : 0;
}

draft_t& draft() {
    return drafts[index_of(which_slot_t::current)];
}

void show(bool at_once) {
    presence_t& other = presences[index_of(which_slot_t::other)];
    const visibility_t restored = has_flag(flag_t::multi_msg) ? visibility_t::shown : visibility_t::hidden;
    // A slot that was set aside returns just while both windows are in use, and is otherwise given
    // up. One that was hidden stays hidden.
    other.become(other.visibility == visibility_t::set_aside ? restored : other.visibility, at_once);
    presences[index_of(which_slot_t::current)].become(visibility_t::shown, at_once);
}

void warn_of_overflow(std::u16string_view line) {
    DebugWriteLine();
    DebugPrintW(u"%s:%s: warning. %s", u"script", u"_text", line);
    msgwin_state().Dump();
    DebugWriteLine();
}

void output_page_line(std::u16string_view queued) {
    const std::u16string line = expand_global_words(queued);
    message_slot_t& slot = current_slot();
    std::optional<std::u16string>& speaker = draft().speaker;

    CBackLog& log = msgwin_state();
    if (speaker) {
        log.SetName(*speaker);
    }
    // Recorded before the slot is prepared, so the line reaches the back-log and the snapshot even
    // when there is nothing to draw on.
    log.AddLine(line);
    append_snapshot_text(line);

    if (!slot.PrepareMessageTexture()) {
        return;
    }
    // Taken out once there is a page, so the name is written with the first line and not again. If
    // the page could not be opened, it is still there for the next line.
    if (const auto name = std::exchange(speaker, std::nullopt); name && !name->empty()) {
        slot.write_name(*name);
    }
    const bool read = settings::message().already_color && page_was_read();
    if (!slot.DrawMessageText(line, read ? read_text_color : slot.pen.color(),
                              IsSkipRequested() || IsAdvanceByWheel())) {
        warn_of_overflow(line);
    }
}

/// "#2" and whatever follows it is word 2.
std::u16string global_word_named(std::u16string_view name) {
    // The search for a non-digit starts behind the mark, so "#12abc" is cut to "#12". When digits
    // run to the end, the whole name is used.
    return expand_global_words(name.substr(0, name.find_first_not_of(u"0123456789", 1)));
}

std::uint32_t layout_flags_for(std::int32_t weight) {
    constexpr std::uint32_t measured = text_style_t::no_ascii_atlas | text_style_t::proportional;
    const text_style_t& standard = message_font_set().front();
    // Pitch detection is left to the weight of the first font in the set, and to sets that do not
    // ask for measuring themselves. If that weight is 400, a choice of 700 is measured.
    return weight == standard.font.weight && (standard.flags & measured) == 0 ? text_style_t::detect_pitch : measured;
}

} // namespace

double window_fade_seconds() {
    return has_flag(flag_t::adv_effect_enable) ? fade_seconds : 0;
}

bool current_slot_shown() {
    return presences[index_of(which_slot_t::current)].shown();
}

double slot_fade(which_slot_t slot) {
    const presence_t& presence = presences[index_of(slot)];
    // Divided by the full time: with 0.05 seconds left, a slot that is appearing has a fade of
    // 0.25 and one that is going has 0.75.
    const double left = presence.fade_left / fade_seconds;
    return presence.shown() ? left : 1 - left;
}

void show_slots() {
    show(false);
}

void show_slots_at_once() {
    show(true);
}

void hide_slots(bool at_once) {
    // Read before the loop, which changes it. When the current slot is already down, a second call
    // must not turn slots that are set aside into hidden ones, or they would not come back.
    const bool was_up = current_slot_shown();
    for (presence_t& presence : presences) {
        const bool comes_back = presence.shown() || (!was_up && presence.visibility == visibility_t::set_aside);
        presence.become(has_flag(flag_t::multi_msg) && comes_back ? visibility_t::set_aside : visibility_t::hidden,
                        at_once);
    }
}

void advance_slot_fade(double seconds) {
    for (presence_t& presence : presences) {
        presence.fade_left = skipping() ? 0 : std::max(presence.fade_left - seconds, 0.0);
    }
}

bool current_slot_holds_page() {
    return current_slot().holds_page();
}

void queue_page_line(std::u16string_view line) {
    draft().lines.emplace_back(line);
}

void flush_page_lines() {
    // The queue is emptied before the first line is written, so each line goes out once.
    for (const std::u16string& line : std::exchange(draft().lines, {})) {
        output_page_line(line);
    }
}

void set_speaker(std::u16string_view name) {
    draft().speaker = name.starts_with(u'#')   ? global_word_named(name)
                      : name.starts_with(u'*') ? u""
                                               : std::u16string(name);
    // A new speaker also wipes the page and the face, so a script's face has to be set after the
    // name. The speaker itself waits in the draft until a line is written.
    clear_current_slot_text();
    set_slot_face({});
}

void close_page_text() {
    draft().speaker = u"";
}

void release_page(which_slot_t slot) {
    (slot == which_slot_t::current ? current_slot() : other_slot()).release_page();
}

void clear_current_slot_text() {
    current_slot().clear_text();
}

void clear_both_slots() {
    presences = {};
    lower_slot().clear_text();
    upper_slot().clear_text();
}

void set_slot_face(std::u16string_view name) {
    // The back-log hears of a face just when its picture was loaded, so taking one away does not
    // reach it.
    if (current_slot().set_face(name, has_flag(flag_t::face_right))) {
        msgwin_state().SetFace(name);
    }
}

void set_frame(std::u16string_view sheet, std::u16string_view background, bool force) {
    if (force || !current_slot().has_frame_names(sheet, background)) {
        // The names go to the current slot alone, but both frames and the buttons are dropped and
        // built again when next needed.
        current_slot().set_frame_names(sheet, background);
        lower_slot().release_frame();
        upper_slot().release_frame();
        button_strip().release();
    }
}

void set_slot_font(const font_choice_t& choice) {
    // Without a face name the player's font is the base, and the style is dropped when that font
    // changes. With one, the first font of the set is the base and the choice stays.
    text_style_t style = choice.face.empty() ? settings::message_font() : message_font_set().front();
    font::log_font_t& font = style.font;
    if (!choice.face.empty()) {
        font.face_name = choice.face.substr(0, font::log_font_t::max_face_length);
    }
    // A negative weight keeps that of the base. The height is relative: a scale of 1.5 on a font
    // size of 24 gives 36.
    font.weight = choice.weight >= 0 ? choice.weight : font.weight;
    font.height = math::to_int(choice.scale * static_cast<float>(message_font_size()));
    font.italic = choice.italic;
    font.underline = choice.underline;
    font.strike_out = choice.strike_out;
    // Needs the weight as settled above, not the one in the choice.
    style.flags = layout_flags_for(font.weight);
    current_slot().pen.choose(std::move(style), choice.color, choice.face.empty());
}

std::int32_t slot_font_size() {
    return current_slot().pen.style().font.height;
}

void RebuildSlotFont() {
    lower_slot().pen.on_player_font_changed();
    upper_slot().pen.on_player_font_changed();
}

void release_slots() {
    // Cleared without a fade, as there will be nothing left to fade out.
    presences = {};
    lower_slot().ReleaseMessageSlot();
    upper_slot().ReleaseMessageSlot();
}

void reset_slots() {
    // Assigning new slots would drop the textures without cancelling their typing, so they are
    // released first. The assignment then clears the frame names and styles that a release keeps,
    // and references to the slots stay good.
    release_slots();
    drafts = {};
    lower_slot() = message_slot_t(false);
    upper_slot() = message_slot_t(true);
}

} // namespace scenario
