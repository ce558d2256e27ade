/*
 * Shows the mouse pointer as the desktop's arrow, as a hardware cursor, or as a texture drawn over
 * the picture. SetCursorShape() notes the shape wanted; UpdateCursor() puts together a look_t and
 * does the work when it differs from the one applied. That cuts a cell from the set's sheet and
 * leaves it either with the window or in software_cell, which DrawSoftwareCursor() then draws.
 * They share `pictures`, which ReleaseCursors() empties.
 */
#include "process/cursor/cursor.h"

#include "device/d3d/app.h"
#include "device/d3d/image_cache.h"
#include "device/d3d/texture.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/window/cursor.h"
#include "platform/window/input.h"
#include "process/cursor/cursor_table.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "settings/settings.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

/// All that decides what the cursor looks like.
struct look_t {
    std::int32_t set = 0;
    std::int32_t shape = cursor_shape_none;
    std::int32_t frame = 0;
    bool hardware = false;

    friend bool operator==(const look_t&, const look_t&) = default;
};

/// What is kept for the chosen set.
struct pictures_t {
    // Empty until the first update, so that any choice then counts as a new one.
    std::optional<std::int32_t> set;
    shared_picture_t sheet;
    /// The sheet could not be loaded, so the arrow stands in.
    bool missing = false;
    double clock = 0;

    std::optional<look_t> applied;
    /// Whether the applied look is a cell of the sheet, and not the desktop's arrow.
    bool shows_cell = false;
    texture_ptr software_cell;
    math::point_t hot_spot;
};

std::int32_t requested_shape = cursor_shape_none;
pictures_t pictures;
// What was last asked for, kept because the picture may come later; hardware_shown is what the
// window was last told.
bool hardware_wanted = false;
bool hardware_shown = false;

/// Null when the desktop's arrow serves.
const cursor_set_t* chosen_set() {
    const std::int32_t index = settings::input().cursor_image;
    if (index < 0 || std::cmp_greater_equal(index, cursor_table().size()) || pictures.missing) {
        return nullptr;
    }
    return cursor_table()[index].is_system() ? nullptr : &cursor_table()[index];
}

bool is_blank(std::int32_t shape) {
    return shape == cursor_shape_none || shape == cursor_shape_refresh;
}

std::int32_t frame_at(const cursor_set_t::shape_t& shape, double seconds) {
    if (shape.frames < 2 || shape.period_ms == 0) {
        return 0;
    }
    // With 4 frames of 100 ms, 0.95 s gives step 9 and so frame 1. The remainder is taken in
    // doubles, so a clock that runs for long does not overflow the integer.
    return static_cast<std::int32_t>(std::fmod(std::trunc(seconds / (shape.period_ms / 1000.0)), shape.frames));
}

void show_arrow(std::int32_t shape) {
    pictures.shows_cell = false;
    pictures.software_cell = nullptr;
    window::show_arrow_cursor(!is_blank(shape));
}

bool load_sheet(const cursor_set_t& set) {
    if (!pictures.sheet) {
        const auto file = D3D_ReadImageFile(CreateFileName(FILE_KIND::image, set.image));
        pictures.sheet = file ? file->decode() : nullptr;
    }
    return pictures.sheet != nullptr;
}

/// Empty when the sheet has no such cell.
gfx::image_t cut_cell(const cursor_set_t& set, const look_t& look) {
    const gfx::image_t& sheet = pictures.sheet->image();
    const std::int32_t column = is_blank(look.shape) ? 0 : look.shape;
    // Shapes are columns and frames are rows: with cells of 32 by 32, shape 2 in frame 1 is cut at
    // (64, 32). The sizes are checked first because the sheet is divided by them.
    if (set.cell.width <= 0 || set.cell.height <= 0 || column >= sheet.width() / set.cell.width ||
        look.frame >= sheet.height() / set.cell.height) {
        return {};
    }
    return sheet.cropped(math::rect_t::at({column * set.cell.width, look.frame * set.cell.height}, set.cell));
}

HRESULT set_software_cell(const gfx::image_t& cell) {
    // Made once for a set and then overwritten, since a set's cells have one size. The format has
    // one bit of alpha, so a pixel shows fully or not at all.
    if (!pictures.software_cell) {
        const texture_result_t created = D3D_CreateTexture(cell.size(), 0, D3DFMT_A1R5G5B5);
        if (FAILED(created.result)) {
            return created.result;
        }
        pictures.software_cell = created.object;
        pictures.software_cell->SetName(u"SW Cursor");
    }
    return pictures.software_cell->surface().write(cell);
}

HRESULT show_cell(const cursor_set_t& set, const look_t& look) {
    const gfx::image_t cell = cut_cell(set, look);
    if (cell.empty()) {
        return D3DERR_INVALIDCALL;
    }
    pictures.shows_cell = true;
    pictures.hot_spot = set.shapes[look.shape].hot_spot;
    window::show_arrow_cursor(false);
    if (!look.hardware) {
        return set_software_cell(cell);
    }
    // Otherwise the old texture would be drawn as well as the hardware cursor.
    pictures.software_cell = nullptr;
    return window::set_colour_cursor({cell.size(), cell.pixels()}, pictures.hot_spot) ? S_OK : D3DERR_INVALIDCALL;
}

/// Whatever goes wrong, the player is left with a cursor.
bool apply(const cursor_set_t* set, const look_t& look) {
    if (!set) {
        show_arrow(look.shape);
        return true;
    }
    const HRESULT result = show_cell(*set, look);
    if (FAILED(result)) {
        // An animation would say it again with every frame.
        if (!pictures.applied || pictures.applied->shape != look.shape) {
            DebugPrint("%s", HResultName(result));
        }
        // Also takes back shows_cell, which show_cell() may have set before it failed.
        show_arrow(look.shape);
    }
    return SUCCEEDED(result);
}

} // namespace

void SetCursorShape(std::int32_t shape) {
    if (shape == cursor_shape_refresh) {
        // Forgetting the applied look makes the update do its work again; the 0 leaves the
        // animation's clock where it is.
        pictures.applied.reset();
        UpdateCursor(0);
    } else {
        requested_shape = shape >= 0 && shape < cursor_shape_count ? shape : cursor_shape_pointer;
    }
}

std::int32_t cursor_shape() {
    return requested_shape;
}

bool UpdateCursor(double seconds) {
    if (!window::is_full_screen() && !window::pointer_in_window()) {
        return false;
    }
    std::int32_t& chosen = settings::input().cursor_image;
    if (pictures.set != chosen) {
        // ReleaseCursors() overwrites the requested shape and empties pictures.set, so the one is
        // saved and the other is set afterwards.
        const std::int32_t shape = requested_shape;
        ReleaseCursors();
        requested_shape = shape;
        pictures.set = chosen;
    }

    const cursor_set_t* set = chosen_set();
    look_t look{chosen, running_disguise() ? cursor_shape_none : requested_shape, 0, UseHardwareCursor()};
    pictures.clock += seconds;
    look.frame = set ? frame_at(set->shapes[look.shape], pictures.clock) : 0;
    if (pictures.applied == look) {
        return true;
    }

    // The look is not recorded, so the next update tries again.
    if (set && !D3D_HasDevice()) {
        return false;
    }
    if (set && !load_sheet(*set)) {
        // `chosen` refers to the setting itself, which goes back to set 0; the next update takes
        // that for a new choice and starts afresh. When set 0 is the one that failed, `missing`
        // stays, so the arrow serves and the file is not read again with each update.
        pictures.missing = true;
        chosen = 0;
        return false;
    }
    const bool applied = apply(set, look);
    // This comes after apply(), which compares with the look before, and ahead of
    // ShowHardwareCursor(), which reads this one. A look that failed is recorded too, so it is not
    // tried again until something changes.
    pictures.applied = look;
    ShowHardwareCursor(hardware_wanted, false);
    return applied;
}

void DrawSoftwareCursor() {
    const math::point_t pointer = window::pointer_position();
    if (!pictures.software_cell || in_dialog_box_mode() || pointer.x < 0 || pointer.y < 0) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With the pointer at (100, 80) and a hot spot of (4, 2), the cell goes to (96, 78).
    pictures.software_cell->DrawRect(
        math::rect_t::at(pointer - pictures.hot_spot, pictures.software_cell->texture_size()));
}

bool UseHardwareCursor() {
    return settings::input().hardware_cursor && D3D_HasDevice() &&
           (D3D_App().capabilities().cursor_caps & D3DCURSORCAPS_COLOR) != 0;
}

void ShowHardwareCursor(bool show, bool force) {
    hardware_wanted = show;
    const bool has_picture = pictures.shows_cell && pictures.applied && pictures.applied->hardware &&
                             pictures.applied->shape != cursor_shape_none;
    const bool shown = show && has_picture;
    if (shown != hardware_shown || force) {
        window::show_colour_cursor(shown);
        hardware_shown = shown;
    }
}

void on_pointer_over_picture() {
    // Before the first update no look is applied, and the arrow stays hidden.
    window::show_arrow_cursor(!pictures.shows_cell && pictures.applied && !is_blank(pictures.applied->shape));
    if (UseHardwareCursor()) {
        ShowHardwareCursor(true, true);
    }
}

void on_pointer_over_frame() {
    if (UseHardwareCursor()) {
        ShowHardwareCursor(false, true);
        window::show_arrow_cursor(true);
    }
}

void ReleaseCursors() {
    pictures = {};
    // Counts as blank until a shape is asked for. hardware_wanted is kept, so the hardware cursor
    // can return with the next picture.
    requested_shape = cursor_shape_refresh;
    hardware_shown = false;
    window::show_colour_cursor(false);
    window::show_arrow_cursor(false);
}
