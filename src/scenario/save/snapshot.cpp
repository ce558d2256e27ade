/*
 * Keeps the picture and text that a save shows. Requests only mark a snapshot as due; the frame
 * then captures the back buffer after drawing and takes over the page's text. quiet_test() has to
 * run before the capture, because its last result decides whether waiting slots are written with
 * it.
 */
#include "scenario/save/snapshot.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "process/system_menus.h"
#include "scenario/entries/entry_list.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/progress.h"
#include "settings/screen.h"
#include "store/save/thumbnail.h"

#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace scenario {
namespace {

using velmora::data::slot_t;

constexpr math::extent_t thumbnail_size{256, 144};
constexpr math::extent_t mosaic_size{32, 18};

class thumbnail_t {
public:
    /// A failure keeps the picture before.
    void capture(bool small) {
        const math::extent_t size = small ? mosaic_size : thumbnail_size;
        // The texture is reused while the size stays the same. A new one replaces it only once the
        // copy has succeeded.
        const texture_ptr target = texture_ && small == small_ ? texture_ : make_texture(size);
        if (!target) {
            return;
        }
        gfx::device_t& device = D3D_Device();
        // The view is clipped to the back buffer, so the copy does not reach outside it.
        const math::rect_t view =
            settings::screen().view.intersected(math::rect_t::at({}, device.back_buffer().size()));
        if (SUCCEEDED(device.stretch_rect(device.back_buffer(), view, target->surface(), math::rect_t::at({}, size)))) {
            texture_ = target;
            small_ = small;
        }
    }

    bool write(slot_t slot, std::u16string_view text) const {
        return velmora::data::write_thumbnail(slot, texture_.get(), small_, text);
    }

private:
    static texture_ptr make_texture(math::extent_t size) {
        const texture_ptr target = D3D_CreateTexture(size, D3DUSAGE_RENDERTARGET).object;
        // Where no render target can be made, a plain texture is tried.
        return target ? target : D3D_CreateTexture(size).object;
    }

    texture_ptr texture_;
    bool small_ = false;
};

struct {
    std::u16string page_text;
    bool page_text_complete = false;

    thumbnail_t thumbnail;
    std::u16string thumbnail_text;
    std::vector<slot_t> pending_saves;

    bool due = false;
    bool quiet = false;
    bool skips_quiet_test = false;
    bool allowed_at_last_point = false;
} state;

bool snapshots_allowed() {
    return !has_flag(flag_t::disable_save_point) || state.allowed_at_last_point;
}

} // namespace

void append_snapshot_text(std::u16string_view line) {
    // The exchange stands first so that the mark is used up even in a fast-forward, where each
    // line replaces the one before.
    if (std::exchange(state.page_text_complete, false) || fast_forwarding()) {
        state.page_text.clear();
    }
    state.page_text += line;
}

void restart_snapshot_text() {
    state.page_text_complete = true;
}

void clear_snapshot_text() {
    state.page_text.clear();
    state.skips_quiet_test = true;
}

void continue_snapshot_text(std::u16string_view text) {
    // Both texts are set: a save made before the next capture shows the one, and that capture
    // copies the other.
    state.page_text = state.thumbnail_text = text;
    state.page_text_complete = true;
}

bool save_point_reached() {
    // The request is judged by the previous point, so it must come before the update. If save
    // points were on at the last page and are off now, this page still gets a snapshot, but the
    // next does not.
    picture_changed();
    state.allowed_at_last_point = !has_flag(flag_t::disable_save_point);
    return state.due;
}

void picture_changed() {
    // Once due, it stays so until the snapshot is taken, even if save points are turned off
    // meanwhile.
    state.due = state.due || snapshots_allowed();
}

void force_snapshot_request() {
    state.due = state.allowed_at_last_point = true;
}

bool quiet_test() {
    // The skip holds for one test only, whatever the other conditions say.
    const bool skipped = std::exchange(state.skips_quiet_test, false);
    state.quiet = !skipped && !entries_hold_snapshot() && !hooks().battle.running() && !toplevel_menu_open();
    if (state.quiet) {
        picture_changed();
    }
    return state.quiet;
}

void take_save_snapshot_if_due() {
    // The request is used up even when there is no device, and is not made up for later.
    if (!std::exchange(state.due, false) || !D3D_HasDevice()) {
        return;
    }
    state.thumbnail_text = state.page_text;
    state.thumbnail.capture(has_flag(flag_t::thumbnail_mosaic));
    if (state.quiet) {
        // The list is emptied before the writing starts, and the slot added last is written first.
        // In a frame that is not quiet, the slots go on waiting.
        for (const slot_t slot : std::exchange(state.pending_saves, {}) | std::views::reverse) {
            write_snapshot_to_save(slot);
        }
    }
}

bool save_snapshot_due() {
    return state.due && D3D_HasDevice();
}

void force_save_snapshot() {
    force_snapshot_request();
    // The skip is set aside so that the test gives the scene's real state, and put back afterwards
    // for the frame it was meant for.
    const bool skips_next_test = std::exchange(state.skips_quiet_test, false);
    quiet_test();
    take_save_snapshot_if_due();
    state.skips_quiet_test = skips_next_test;
}

bool write_snapshot_to_save(slot_t slot) {
    return state.thumbnail.write(slot, state.thumbnail_text);
}

void add_pending_save(slot_t slot) {
    state.pending_saves.push_back(slot);
}

void reset_snapshot() {
    state = {};
}

} // namespace scenario
