#pragma once

#include "store/save/auto_slot_ring.h"
#include "store/save/save_image.h"

#include <cstddef>
#include <optional>
#include <string>

/// For this folder only: what saving and loading share.
namespace velmora::data {

struct prepared_image_t {
    save_image_t image;
    /// Where the store's chunk begins. Not known for an image that was loaded.
    std::optional<std::size_t> variables_size;
    /// For an image that was loaded: the text beside its save's picture, for a floor that is taken up again from it
    /// without the pages that led there.
    std::u16string shown_text;
};

struct save_session_t {
    prepared_image_t main;
    /// Apart from the main image, so that interrupting a battle does not move the save point.
    prepared_image_t interrupt;
    auto_slot_ring_t auto_slots;

    [[nodiscard]] prepared_image_t& image_for(slot_t slot) { return slot == interrupt_slot ? interrupt : main; }
};

[[nodiscard]] save_session_t& save_session();

} // namespace velmora::data
