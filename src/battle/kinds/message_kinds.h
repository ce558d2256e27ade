#pragma once

#include "battle/logic/action.h"
#include "data/text/message.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::data {
struct item_record_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// The kind that writes a log line filled from what the menus just remembered, and the kinds that keep
/// reservations for later uses.
namespace velmora::battle::logic {

/// What the camp's item menus remember for the next message line, for half a minute. Entries are kept in the order in
/// which they were remembered: two remembered in the same instant stay two.
class message_memory_t {
public:
    struct entry_t {
        double time = 0;
        /// Top byte 0: a unit's store id; 0x20: a unit's object id.
        std::uint32_t owner = 0;
        /// Top byte 2 to 8: an item id; 0x10: a skill id.
        std::uint32_t subject = 0;
        placeholder_t placeholder = placeholder_t::item;
        std::u16string colour;
        std::u16string text;
    };

    static constexpr double lifetime = 30.0;

    void remember(entry_t entry);
    /// Fills the line from the entries that the match accepts, oldest first, and forgets them; entries that it does
    /// not accept are forgotten once they are older than the lifetime.
    template <class Match>
    void fill(bt_message_t& line, double now, const Match& match);

    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::map<std::uint64_t, entry_t> entries_;
    std::uint64_t next_ = 0;
};

[[nodiscard]] message_memory_t& message_memory();

/// The item menus' writer: the item's long label for "<item>" of the owner's next message about it.
void remember_item_for_message(std::uint32_t owner, std::uint32_t subject, const data::item_record_t& item);

/// Kind 69.
class message_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Kinds 87 to 89: reserve with a duration, release with a negative one. N = 2 also names floor objects that go when
/// the reservation ends; N = 3 takes the user off the floor until it ends.
template <std::int32_t N>
class reserve_t final : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool before_compute(const snapshots_t& targets) override;
};

/// Cancels the reservations of the units with these ids, or every one for an empty list, as their release would:
/// the floor objects of a reservation go (their actors leave in the order), and a unit kept off the floor comes back.
/// The user's floor does the work; without one the reservations only leave the list.
void cancel_reservations(act::action_t& order, const unit::unit_t& user, const std::vector<gameid::UNIT_ID>& ids);

/// 2 × turns + 1, within the int range.
[[nodiscard]] std::int32_t reservation_timer(std::int32_t turns);

template <class Match>
void message_memory_t::fill(bt_message_t& line, double now, const Match& match) {
    const double oldest = now - lifetime;
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (match(entry->second)) {
            append_coloured_text(line, entry->second.placeholder, entry->second.text, entry->second.colour);
            entry = entries_.erase(entry);
        } else if (entry->second.time <= oldest) {
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace velmora::battle::logic
