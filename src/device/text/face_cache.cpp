/*
 * Hands out font faces by request from a list ordered by last use, where hits and new faces go to
 * the front and the oldest falls off the back.
 */
#include "device/text/face_cache.h"

#include "data/locale/localize_info.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <list>

namespace {

constexpr std::size_t faces_kept = 32;

struct entry_t {
    font::log_font_t request;
    std::shared_ptr<font::font_t> face;
};

/// The one used last comes first.
std::list<entry_t> entries;

} // namespace

std::shared_ptr<font::font_t> cached_face(const font::log_font_t& request) {
    if (entries.size() > faces_kept) {
        entries.pop_back();
    }
    if (const auto found = std::ranges::find(entries, request, &entry_t::request); found != entries.end()) {
        entries.splice(entries.begin(), entries, found);
        return found->face;
    }
    std::shared_ptr<font::font_t> face = font::font_t::open(request, os::to_utf8(GetLocalizeInfo().tag));
    // A failed opening is not remembered, so the same request is tried again next time.
    if (face) {
        entries.push_front({request, face});
    }
    return face;
}

void clear_face_cache() {
    entries.clear();
}
