/*
 * Names the front end's messages and turns such a name into its text. Each value goes out
 * unchanged as a message number, so it has to match the message group, while the order of the
 * lines here means nothing.
 */
#pragma once

#include "data/locale/messages.h"

#include <cstdint>
#include <string>

namespace frontend {

/// The front end's words: their numbers in the message group "saveload".
enum class text_t : std::int32_t {
    save = 0,
    load = 1,
    import = 2,
    yes = 3,
    no = 4,
    ok = 5,
    empty_slot = 6,
    back = 7,
    system_menu = 8,
    quick_save = 9,
    quick_load = 10,
    settings = 11,
    return_to_title = 12,
    quit = 13,
    ask_quit = 14,
    ask_title = 15,
    user_slot = 16,
    quick_slot = 17,
    auto_slot = 18,
    interrupt_slot = 19,
    auto_page = 20,
    newest = 21,
    copy = 22,
    swap = 23,
    erase = 24,
    hint_save = 25,
    hint_load = 26,
    hint_import = 27,
    hint_copy = 28,
    hint_copy_to = 29,
    hint_swap = 30,
    hint_swap_with = 31,
    hint_erase = 32,
    ask_save = 33,
    ask_overwrite = 34,
    ask_load = 35,
    ask_erase = 36,
    ask_import = 37,
    saved = 38,
    cannot_save_now = 39,
    save_failed = 40,
    load_failed = 41,
    nothing_to_load = 42,
    copy_failed = 43,
    swap_failed = 44,
    erase_failed = 45,
    import_failed = 46,
    // The values need not be continuous: 47 to 49 have no name here.
    nothing_to_import = 50,
    memo_failed = 51,
    interrupt_page = 52,
    damaged_slot = 53,
    copy_unfinished = 54,
    swap_unfinished = 55,
    ask_overwrite_damaged = 56,
};

// Casts the name back to its number, so text_t::quit asks for message 13, and gives the caller a
// string of its own.
[[nodiscard]] inline std::u16string text_of(text_t text) {
    return std::u16string(saveload_message(static_cast<std::int32_t>(text)));
}

} // namespace frontend
