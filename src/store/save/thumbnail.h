#pragma once

#include "platform/graphics/image.h"
#include "store/save/slots.h"

#include <optional>
#include <string>
#include <string_view>

class D3DTexture;

/// The picture beside a save: a BMP file with a record of ours between its header and its pixels.
namespace velmora::data {

struct thumbnail_record_t {
    static constexpr std::size_t max_title_length = 52;

    slot_t slot = 0;
    bool small = false;   ///< The picture was taken coarsely on purpose.
    std::u16string title; ///< The text that was on the screen.

    friend bool operator==(const thumbnail_record_t&, const thumbnail_record_t&) = default;
};

struct thumbnail_t {
    thumbnail_record_t record;
    gfx::image_t picture;
};

// Whatever fails, or without a picture, the slot is left without a thumbnail, not with that of an older save.
bool write_thumbnail(slot_t slot, const D3DTexture* snapshot, bool small, std::u16string_view title);
bool write_thumbnail_file(std::u16string_view path, const thumbnail_record_t& record, const gfx::image_t& picture);

/// Nothing, without a message, for a file that is missing or damaged.
[[nodiscard]] std::optional<thumbnail_t> read_thumbnail_file(std::u16string_view path);

/// True when the file is gone.
bool delete_thumbnail(slot_t slot);

/// Gives a thumbnail of one slot to another. True too when there is no file; false for a damaged one or another slot's.
[[nodiscard]] bool patch_thumbnail_slot(std::u16string_view path, slot_t new_slot, slot_t old_slot);

/// The largest size within this one that has the shape of the screen.
[[nodiscard]] math::extent_t fit_to_screen_aspect(math::extent_t size);

} // namespace velmora::data
