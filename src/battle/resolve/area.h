#pragma once

#include "battle/resolve/body.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/scene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}

/// Target areas: one use of a skill or item by a unit turned into the cells it covers and the groups of units it
/// strikes. The area stage gathers the cells from a range entry placed at the user, or from a special area, and may aim
/// the area at a unit or cut it like a beam; the hit stage turns the cells into hits chosen by a selector.
namespace velmora::battle::logic {

/// The ids of the special areas and selectors. Every other id names a range entry.
namespace area_id {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t all_open = 0x220000f0;
inline constexpr std::int32_t units = 0x220000f1;
inline constexpr std::int32_t single = 0x220000f2;
inline constexpr std::int32_t open_not_user = 0x220000f5;
inline constexpr std::int32_t random_cell = 0x220000f6;
inline constexpr std::int32_t random_unit_cell = 0x220000f7;
inline constexpr std::int32_t companions = 0x220000f8;
inline constexpr std::int32_t around_companions = 0x220000f9;
inline constexpr std::int32_t party = 0x220000fa;
inline constexpr std::int32_t formation = 0x220000fb;
inline constexpr std::int32_t living_companions = 0x220000fc;
inline constexpr std::int32_t object_centre = 0x220000fd;
inline constexpr std::int32_t from_weapon = 0x22ffffff;
} // namespace area_id

/// Chooses the hit-stage behaviour; the seed feeds the random selectors.
struct area_selector_t {
    static constexpr std::uint64_t default_seed = 0x0139408dcbbf7a44ull;

    std::int32_t id = 0;
    std::uint64_t seed = 0;

    /// An id with the fixed seed, or no seed for id 0.
    [[nodiscard]] static area_selector_t of(std::int32_t id) { return {id, id != 0 ? default_seed : 0}; }
    /// The ids that a record's selector stands for outside skill resolution: the random and the object selectors
    /// become the whole open floor.
    [[nodiscard]] static std::int32_t outside_resolution(std::int32_t id);
};

struct area_unit_t {
    gameid::UNIT_ID id = 0;
    std::shared_ptr<unit::unit_t> unit;

    friend bool operator==(const area_unit_t& a, const area_unit_t& b) { return a.id == b.id; }
};

/// One struck group: the rectangle it is centred on, the cells it covers and its units in the order found.
struct area_hit_t {
    cell_rect_t anchor;
    cell_list_t cells;
    std::vector<area_unit_t> units;
};

struct area_result_t {
    std::vector<area_hit_t> hits;
    /// After the area stage; some selectors narrow it.
    cell_list_t cells;
    /// The area was aimed at a unit.
    bool aimed = false;
    /// The area was cut like a beam.
    bool beam = false;
    /// The area does not turn with the user.
    bool undirected = false;
    /// The cell rectangle the area is centred on, and whether the hit stage must keep it.
    cell_rect_t anchor;
    bool anchor_fixed = false;
};

/// What a use asks of the area.
struct area_use_t {
    const info::skillinf_t* skill = nullptr;
    /// Id 0 builds the query from the skill.
    range_query_t query;
    bool line_check = false;
    const body_t* user = nullptr;
    /// 0 to 7, the direction the area is laid out for.
    std::int32_t direction = 0;
    /// Without a hit, one is still made at the anchor.
    bool always_hit = false;
    /// Units of every side are taken.
    bool indiscriminate = false;
    /// With line_check: the whole-area selectors keep only what the user's own range reaches.
    bool own_reach_only = false;
    area_selector_t selector;
};

/// The area and hits of one use. A treatment that lets units out of play be targeted may be held while it runs.
[[nodiscard]] area_result_t collect_area(battle_scene_t& scene, const area_use_t& request);

} // namespace velmora::battle::logic
