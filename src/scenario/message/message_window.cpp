/*
 * Puts the two slots, the button strip, the indicator and the back-log together as one window. The
 * update step builds what is missing, and drawing then collects the slots that are not fully faded
 * out and paints them layer by layer. Releasing drops what was made but keeps the script's
 * choices, while resetting also returns those to their defaults.
 */
#include "scenario/message/message_window.h"

#include "device/d3d/guards.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/message/indicator.h"
#include "scenario/message/slot.h"
#include "scenario/message/slots.h"
#include "scenario/message/speaker_names.h"
#include "scenario/message/text_options.h"
#include "scenario/message/typing.h"
#include "scenario/state/flags.h"
#include "settings/screen.h"

#include <algorithm>
#include <vector>

namespace scenario {
namespace {

struct visible_slot_t {
    message_slot_t& slot;
    double fade;
    bool is_current;
};

/// The buttons come from the lower slot's sheet, whichever slot they are shown with. Gives that frame.
const message_frame_t& BuildMessageFrame() {
    const message_frame_t& frame = lower_slot().frame();
    if (frame.sprite() && !button_strip().is_built()) {
        // The strip starts one line height below the first line of text: a text y of 480 and a
        // line height of 30 give 510. It stays as built until it is released, as set_frame does
        // when the sheet changes.
        button_strip().build(*frame.sprite(), frame.layout().text.y + message_line_height());
    }
    return frame;
}

/// The current one comes last.
std::vector<visible_slot_t> visible_slots() {
    std::vector<visible_slot_t> slots;
    for (const which_slot_t which : {which_slot_t::other, which_slot_t::current}) {
        const bool is_current = which == which_slot_t::current;
        message_slot_t& slot = is_current ? current_slot() : other_slot();
        // A fade of 1 means gone. A slot without text is drawn just when both windows are in use,
        // so an empty one does not appear by itself.
        if (const double fade = slot_fade(which); fade < 1 && (slot.holds_page() || has_flag(flag_t::multi_msg))) {
            slots.push_back({slot, fade, is_current});
        }
    }
    return slots;
}

void draw_slots() {
    const std::vector<visible_slot_t> slots = visible_slots();
    double frame_opacity = 0;
    for (const auto& [slot, fade, is_current] : slots) {
        slot.frame().draw(1 - fade);
        // The buttons follow the most visible slot that has a frame picture: fades of 0.75 and
        // 0.25 give them an opacity of 0.75.
        frame_opacity = std::max(frame_opacity, slot.frame().sprite() ? 1 - fade : 0);
    }
    // Faces and text have loops of their own, so that the frame of the later slot cannot cover
    // those of the earlier one.
    for (const auto& [slot, fade, is_current] : slots) {
        slot.draw_face(fade);
    }
    if (frame_opacity > 0) {
        button_strip().draw(frame_opacity);
    }
    for (const auto& [slot, fade, is_current] : slots) {
        slot.draw_text(fade, !is_current);
    }
}

} // namespace

void prepare_message_window() {
    BuildMessageFrame();
    MakeIndicator();
}

void draw_message_window() {
    const velmora::graphic::scope_2d_t scope;
    const velmora::graphic::sampler_filter_guard_t filter(D3DTEXF_POINT);
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_ALPHATESTENABLE, false);

    // The script may have changed the frame since the update built it.
    if (current_slot_holds_page()) {
        BuildMessageFrame();
    }
    CBackLog& log = msgwin_state();
    log.Draw();
    RefreshButtonsEnabled();
    RefreshAutoSkipIndicator();
    draw_slots();
    if (current_slot_shown() && current_slot_holds_page() && !log.IsOpen()) {
        log.Commit();
    }
    DrawIndicator();
}

std::optional<std::int32_t> message_window_top_limit() {
    const message_frame_t& frame = BuildMessageFrame();
    if (!frame.sprite()) {
        return std::nullopt;
    }
    // As far above the text area's top as the view's bottom is below it: a top of 500 and a bottom
    // of 720 give 280.
    return 2 * frame.layout().text_area().top - settings::screen().view.bottom;
}

void release_message_window() {
    store_flag(flag_t::msg_upper, false);
    release_slots();
    button_strip().release();
    DestroyIndicator();
    // By now the slots' pens have dropped their fonts.
    ReleaseFontCache();
}

void reset_message_window() {
    release_message_window();
    store_flag(flag_t::multi_msg, false);
    store_flag(flag_t::face_right, false);
    reset_slots();
    reset_typing();
    reset_buttons();
    text_options() = {};
    msgwin_state().Reset();
    unload_speaker_names();
}

} // namespace scenario
