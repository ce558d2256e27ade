// Making, sharing and releasing fonts.

#include "device/text/font.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "device/text/face_cache.h"
#include "device/text/shared_font.h"
#include "foundation/util/live_list.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using font::description_t;

constexpr std::uint32_t measured_layout = description_t::no_ascii_atlas | description_t::proportional;

live_list_t<D3DFont>& living_fonts() {
    return live_list_t<D3DFont>::instance();
}

// Weak, so the glyphs of a look go away with the last holder; Create() sweeps out the dead
// entries.
std::vector<std::weak_ptr<D3DFont::SSharedObject>> shared_objects;

// Brings requests to one form, so that fonts of the same look can share: a height of -24 becomes
// 24, and a width of 0 then becomes 12.
void complete(font::log_font_t& font) {
    constexpr std::int32_t tallest = font::font_t::max_em_size;
    // Clamping comes first, as std::abs of the lowest integer would overflow.
    font.height = std::abs(std::clamp(font.height, -tallest, tallest));
    if (font.width == 0) {
        font.width = std::max(font.height / 2, 1);
    }
    if (font.quality != NONANTIALIASED_QUALITY) {
        font.quality = ANTIALIASED_QUALITY;
    }
}

// A face is opened only when detection is asked for and the proportional flag is not already set;
// a variable pitch then turns on both layout flags.
std::uint32_t layout_flags(const description_t& description) {
    const std::uint32_t asked = description.flags & measured_layout;
    if ((description.flags & description_t::detect_pitch) == 0 || (asked & description_t::proportional) != 0) {
        return asked;
    }
    const std::shared_ptr<font::font_t> face = cached_face(description.font);
    return face && face->metrics().variable_pitch ? measured_layout : asked;
}

// The side grows with the height, in steps of 512 for a font with layout flags and of 256 for one
// without. Both stop at 2048, which a height of 200 reaches either way.
std::int32_t default_cache_size(const description_t& description) {
    const double height = description.font.height;
    return description.flags != 0 ? std::clamp(math::to_int(height / 25 + 0.5), 1, 4) * 512
                                  : std::clamp(math::to_int(height / 20 + 0.6), 1, 8) * 256;
}

} // namespace

D3DFont::D3DFont(description_t description, std::uint32_t flags)
    : style{.flags = flags}, description_(std::move(description)), ticket_(living_fonts().add(*this)) {}

D3DFont::~D3DFont() {
    living_fonts().remove(ticket_);
}

font_result_t D3DFont::Allocate(description_t description, std::int32_t cache_size) {
    // The text flags are taken out here because the layout flags replace them in the description
    // below.
    const std::uint32_t flags = description.flags & ~text_flags::layout_bits;
    complete(description.font);
    description.flags = layout_flags(description);

    font_ptr font(new D3DFont(description, flags));
    const HRESULT result = font->Create(cache_size != 0 ? cache_size : default_cache_size(description));
    return {log_operation_error("D3DFont::Create", result), SUCCEEDED(result) ? std::move(font) : nullptr};
}

HRESULT D3DFont::Create(std::int32_t cache_size) {
    if (!D3D_HasDevice()) {
        return E_FAIL;
    }
    // The loop below uses what lock() returns without a test, so dead entries must go first.
    std::erase_if(shared_objects, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : shared_objects) {
        if (auto shared = entry.lock(); shared->serves(description_, cache_size)) {
            shared_ = std::move(shared);
            return S_OK;
        }
    }
    shared_ = std::make_shared<SSharedObject>(description_, cache_size);
    const HRESULT result = shared_->build();
    if (SUCCEEDED(result)) {
        shared_objects.push_back(shared_);
    }
    return result;
}

void D3DFont::ReleaseAll() {
    // Fonts may outlive this call, so each must let go of its glyphs here; clearing the weak list
    // alone would free nothing.
    living_fonts().for_each([](D3DFont& font) {
        font.shared_ = nullptr;
        font.style.user_icons = nullptr;
    });
    shared_objects.clear();
    release_icon_sheets();
    clear_face_cache();
}
