#pragma once

#include "battle/act/order.h"
#include "battle/logic/action.h"
#include "data/tables/level.h"
#include "platform/math/geometry.h"
#include "store/records/dungeon_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// How companions enter the floor during a battle and leave it again, and how their store records keep a level.
namespace velmora::battle::kinds {

/// Writes the level into the companion record of the race: 1 done, -1 the race is not of the summoned kind, 0 no
/// record.
std::int32_t store_valet_level(std::int32_t race, const info::level_record_t& level);
/// The level that a companion replacing `unit` keeps: the player's when the line says so, else the unit's own.
[[nodiscard]] info::level_record_t level_of_user(const info::skillinf_t& definition, const unit::unit_t& unit);

/// Makes a companion on the floor: next to the anchor, or the leading companion, or on the preferred cell. Null when
/// the race cannot be made.
std::shared_ptr<unit::unit_t> make_valet_on_floor(std::int32_t race, std::int32_t origin_skill,
                                                  std::optional<math::rect_t> anchor,
                                                  std::optional<math::point_t> preferred, std::int32_t name_id);
/// The join message: text 243 or 248 with the name of the one it replaces, else text 93.
[[nodiscard]] std::u16string join_log_text(const unit::unit_t& unit, std::int32_t mode, std::int32_t name_id);

/// The companions that a use's effect brought on: their snapshots, owned for the use.
struct joined_snapshots_t {
    std::vector<std::unique_ptr<logic::unit_snapshot_t>> owned;
    logic::snapshots_t targets;
};
/// Inside an effect: makes the companion, adds its snapshot to the targets and shows its panel entry and message.
unit::unit_t* join_called_companion(act::action_t& order, joined_snapshots_t& joined, std::int32_t race,
                                    std::int32_t origin_skill, std::optional<math::rect_t> anchor,
                                    std::optional<math::point_t> preferred, std::int32_t mode, std::int32_t name_id,
                                    logic::unit_snapshot_t** made = nullptr);
/// Outside an effect: a companion of the fallen one's summon list, never of its race, takes its place.
unit::unit_t* join_replacement_companion(act::order_list_t& orders, const data::replacement_request_t& request);

/// Inside an effect: sends the units away; an excluded one stays.
void dismiss_companions(act::action_t& order, std::vector<std::shared_ptr<unit::unit_t>>& units, bool quiet);
/// What a unit's departure outside an effect asks of the floor run, which implements it: hiding the unit as a dead
/// unit of the turn, its log and singly orders, the defeat handling (plain, or with growth and its three modes) and
/// the darkness order.
class departure_floor_t {
public:
    virtual ~departure_floor_t() = default;
    virtual void hide_dead_unit(act::order_list_t& orders, unit::unit_t& unit) = 0;
    virtual void log_order(act::order_list_t& orders, std::u16string line) = 0;
    virtual void singly_order(act::order_list_t& orders, std::int32_t code, const unit::unit_t& unit) = 0;
    /// The defeat step of a companion: its replacement request when it holds passive 134, then its body's order.
    virtual void kill_and_hide(act::order_list_t& orders, unit::unit_t& unit) = 0;
    virtual void kill_unit_growth(act::order_list_t& orders, unit::unit_t& unit, std::int32_t a, std::int32_t b,
                                  std::int32_t c) = 0;
    /// The darkness order, when the floor's darkness changed.
    virtual void show_dark(act::order_list_t& orders) = 0;
};

/// Outside an effect: a companion leaves the floor for good. True.
bool depart_valet(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& companion);
/// Outside an effect: an enemy vanishes, with the growth that its defeat gives. True.
bool vanish_enemy(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& enemy);
/// The departure that a set-passive order's callback asks for: a companion departs, an enemy vanishes; any other unit
/// stays, false.
bool depart_unit(departure_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit);
/// Outside an effect: every unit of the list departs, a held one with the change of its hold shown.
void depart_listed_valets(departure_floor_t& floor, act::order_list_t& orders,
                          std::vector<std::shared_ptr<unit::unit_t>>& units);

/// A unit with passive 134 loses its entries of condition 0x2400002b.
void clear_passive_134_condition(unit::unit_t& unit);

} // namespace velmora::battle::kinds
