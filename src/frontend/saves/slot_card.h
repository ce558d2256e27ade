#pragma once

#include "foundation/files/file_kinds.h"
#include "frontend/canvas.h"
#include "store/save/slot_list.h"

#include <string>
#include <string_view>

namespace frontend {

/// The text as one line of a slot: a text that would have to be squeezed much is cut after its last word that leaves
/// room for "…", and so is one that was cut short when it was stored. Where no word fits, it is cut where the room
/// ends. The width is in pixels of the screen.
[[nodiscard]] std::u16string fit_slot_text(std::u16string_view text, const pen_t& pen, float screen_width,
                                           bool cut_short = false);

/// What the save screens show of one slot.
class slot_card_t {
public:
    struct pens_t {
        pen_t large{22};
        pen_t small{17};
    };

    /// Reads the slot's thumbnail.
    slot_card_t(velmora::data::slot_t slot, const velmora::data::slot_entry_t& entry, WRITE_KIND folder);

    [[nodiscard]] velmora::data::slot_t slot() const { return slot_; }
    [[nodiscard]] bool exists() const { return exists_; }

    /// The cell is in pixels of the screen.
    void draw(const math::rectf_t& cell, const pens_t& pens) const;

    bool newest = false;
    /// It is the one to be copied or swapped.
    bool picked = false;

private:
    velmora::data::slot_t slot_;
    bool exists_;
    bool damaged_;
    std::u16string name_;
    std::u16string time_;
    std::u16string title_;
    std::u16string page_text_;
    bool page_cut_short_ = false;
    texture_ptr picture_;
};

} // namespace frontend
