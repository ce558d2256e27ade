/*
 * Keeps a current and a last page for each mode, and works on whichever mode is chosen.
 * read_maxima leaves none chosen, so set_mode has to come before a page is set or stepped.
 */
#include "frontend/title/pages.h"

#include "foundation/system/log.h"

namespace frontend {

void title_pages_t::read_maxima(os::byte_view_t bytes) {
    os::byte_reader_t reader(bytes);
    for (mode_t& mode : modes_) {
        // Modes beyond the end of a short file keep their earlier maximum.
        if (reader.remaining() >= sizeof(std::int32_t)) {
            mode.maximum = reader.i32();
        }
    }
    mode_ = none;
}

void title_pages_t::set_mode(std::int32_t mode) {
    if (mode >= mode_count) {
        DebugPrint("Title: SetTitleMode error: %d > %d", mode, mode_count - 1);
    } else {
        mode_ = mode;
    }
}

title_pages_t::mode_t* title_pages_t::current() {
    return mode_ < 0 ? nullptr : &modes_[static_cast<std::size_t>(mode_)];
}

std::int32_t title_pages_t::page() const {
    return mode_ < 0 ? none : modes_[static_cast<std::size_t>(mode_)].page;
}

void title_pages_t::set_page(std::int32_t page) {
    if (mode_t* mode = current()) {
        mode->page = page;
    }
}

void title_pages_t::set_maximum(std::int32_t maximum) {
    if (mode_t* mode = current()) {
        mode->maximum = maximum;
    }
}

void title_pages_t::StepTitlePage(std::int32_t step) {
    if (mode_t* mode = current(); mode && mode->maximum != none) {
        // The sum is 64 bits wide so that it cannot overflow. With a maximum of 5, one step on
        // from 5 gives 1, and one back from 1 gives 5.
        const std::int64_t page = std::int64_t{mode->page} + step;
        mode->page = page <= 0 ? mode->maximum : page > mode->maximum ? 1 : static_cast<std::int32_t>(page);
    }
}

// An item with -3 shows on all pages but 3. Widening comes before the minus because the lowest
// int32 has no positive counterpart.
bool title_pages_t::shows(std::int32_t item_page) const {
    return item_page == 0 || item_page == page() || (item_page < 0 && -std::int64_t{item_page} != page());
}

} // namespace frontend
