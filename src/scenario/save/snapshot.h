#pragma once

#include "store/save/slots.h"

#include <string_view>

// The picture and the text that a save shows: those of the last quiet frame, not of the menu that it is made from.
namespace scenario {

/// A line of the page being shown. It starts the text anew after restart_snapshot_text(), and while fast-forwarding.
void append_snapshot_text(std::u16string_view line);
/// The next line belongs to a new page.
void restart_snapshot_text();
/// The scene goes on without text, and is left alone for a frame.
void clear_snapshot_text();
/// A game taken up again without its pages (a floor from its save): the snapshot's text is the one that its save
/// showed, until a new page comes.
void continue_snapshot_text(std::u16string_view text);

/// A page or a choice has come: asks for a snapshot, unless save points are off and were so at the one before.
/// Tells whether one is due.
bool save_point_reached();
/// The same for a change of the picture, which does not count as "the one before".
void picture_changed();
/// Asks for a snapshot even while save points are off.
void force_snapshot_request();

/// In every frame: asks for a snapshot when nothing moves and no menu is over the scene. Tells whether that is so.
bool quiet_test();
/// For the frame, once the scene is drawn.
void take_save_snapshot_if_due();
[[nodiscard]] bool save_snapshot_due();
/// Takes one now, even while save points are off.
void force_save_snapshot();

/// Gives a slot the snapshot as its thumbnail. False when that fails.
bool write_snapshot_to_save(velmora::data::slot_t slot);
/// The slot gets its thumbnail from the next snapshot of a quiet scene.
void add_pending_save(velmora::data::slot_t slot);

void reset_snapshot();

} // namespace scenario
