/*
 * Keeps the wishes for the arrow and the colour cursor in one shared record and derives from it
 * what the desktop shows. Each setter changes the record and then calls refresh_cursor, which
 * passes the outcome to SDL.
 */
#include "platform/window/cursor.h"

#include "platform/window/main_state.h"
#include "platform/window/sdl_image.h"
#include "platform/window/video.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace window {
namespace {

struct choice_t {
    bool arrow_shown = true;
    bool colour_shown = false;
    // Kept apart from the pointer, so a colour cursor set without a desktop still counts in
    // shown_cursor.
    bool colour_set = false;
    /// Null without a desktop.
    SDL_Cursor* colour = nullptr;
};

choice_t choice;

bool desktop_in_use() {
    return video_started() && has_desktop();
}

} // namespace

cursor_t shown_cursor() {
    main_state_t* const state = main_state_t::get();
    // Checked before the record, so the wishes survive a dialog or menu and apply again
    // afterwards.
    if (!state || dialog_is_open() || state->feed().pointer_filtered()) {
        return cursor_t::arrow;
    }
    if (choice.colour_shown && choice.colour_set) {
        return cursor_t::colour;
    }
    return choice.arrow_shown ? cursor_t::arrow : cursor_t::none;
}

void refresh_cursor() {
    if (!desktop_in_use()) {
        return;
    }
    const cursor_t cursor = shown_cursor();
    // For cursor_t::none the shape is the default one as well; hiding is done separately below.
    SDL_Cursor* const shape = cursor == cursor_t::colour ? choice.colour : SDL_GetDefaultCursor();
    if (SDL_GetCursor() != shape) {
        SDL_SetCursor(shape);
    }
    SDL_ShowCursor(cursor == cursor_t::none ? SDL_DISABLE : SDL_ENABLE);
}

void reset_cursor() {
    // The record is emptied and the cursor refreshed before the old shape is freed, so SDL is
    // moved off it first.
    SDL_Cursor* const old = std::exchange(choice, {}).colour;
    refresh_cursor();
    SDL_FreeCursor(old);
}

void show_arrow_cursor(bool shown) {
    choice.arrow_shown = shown;
    refresh_cursor();
}

bool set_colour_cursor(image_view_t image, math::point_t hot_spot) {
    const sdl_image_t pixels = to_sdl_image(image);
    if (!pixels) {
        return false;
    }
    SDL_Cursor* cursor = nullptr;
    if (desktop_in_use()) {
        // The hot spot must lie inside the picture: in one 32 wide, an x of 40 becomes 31.
        cursor = SDL_CreateColorCursor(pixels.get(), std::clamp(hot_spot.x, 0, image.size.width - 1),
                                       std::clamp(hot_spot.y, 0, image.size.height - 1));
        if (!cursor) {
            return false;
        }
    }
    SDL_Cursor* const old = std::exchange(choice.colour, cursor);
    choice.colour_set = true;
    refresh_cursor();
    SDL_FreeCursor(old);
    return true;
}

void show_colour_cursor(bool shown) {
    choice.colour_shown = shown;
    refresh_cursor();
}

} // namespace window
