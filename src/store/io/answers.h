#pragma once

#include "store/records/item_record.h"
#include "store/records/parameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// What the game-state interface takes and gives.
namespace velmora::camp {

template <class Value>
struct gauge_t {
    Value current{};
    Value maximum{};

    friend bool operator==(const gauge_t&, const gauge_t&) = default;
};

struct level_summary_t {
    std::int32_t unit_id = 0;
    std::int32_t level = 0;
    std::int32_t max_level = 0;
    std::int32_t experience = 0; ///< This and the next are 0 at the level cap.
    std::int32_t exp_to_next = 0;

    friend bool operator==(const level_summary_t&, const level_summary_t&) = default;
};

/// An item that the player is looking at, to see what it would change.
struct equip_offer_t {
    const data::item_record_t* item = nullptr;
    bool compare = true;      ///< It stands in for the worn piece of its kind. Else it is taken off.
    std::uint32_t marker = 0; ///< A colour, 0xRRGGBB, in which a worn piece of the same id shows the item's level.
};

struct equip_preview_t {
    data::whole_parameters_t values{};   ///< With passives and equipment.
    data::whole_parameters_t changes{};  ///< By the offer.
    std::array<std::u16string, 3> names; ///< Of the worn weapon, protector and accessory.
};

/// What lies on the player's cell.
struct underfoot_t {
    std::vector<data::item_record_t> items;
    std::vector<const info::unitinf_t*> objects; ///< Traps, stops and fixtures.
};

struct valet_entry_t {
    std::int32_t unit_id = 0;
    std::int32_t level = 0;
    bool present = false; ///< On the floor.
};

/// Keeps something shown, or in force, for as long as it is held.
using handle_t = std::shared_ptr<void>;

/// The cells that a skill would reach, marked on the floor.
struct aim_t {
    handle_t marks;
    bool below = false; ///< They lie below the player, where a menu would hide them.
};

/// A carried item, and the player character that it is meant for.
struct item_slot_t {
    std::int32_t unit_id = 0;
    std::size_t index = 0;
};

/// The three ways to hurl an item, each with its own action skill, and the one that is not the player's.
enum class throw_mode_t { indirect = -1, first = 0, second = 1, third = 2 };

enum class usability_t {
    not_now = -1,
    none = 0, ///< It is no item to be used.
    now = 1,
};

} // namespace velmora::camp
