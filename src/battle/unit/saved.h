#pragma once

#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {
class kdl_value_t;
}

/// Making units and floor objects, new or from a saved battle. The makers register nothing: the caller puts the
/// object into the battle's maps and indexes.
namespace velmora::battle::unit {

[[nodiscard]] std::shared_ptr<enemy_unit_t> make_enemy_unit(unit_params_t&& params, bool new_unit, std::int32_t level,
                                                            std::vector<std::uint8_t> block = {});
[[nodiscard]] std::shared_ptr<player_unit_t> make_player_unit(unit_params_t&& params);
[[nodiscard]] std::shared_ptr<valet_unit_t> make_valet_unit(unit_params_t&& params, order_key_t key,
                                                            std::int32_t serial);
/// The pursuer: at (0, 0), facing 0, with type 16.
[[nodiscard]] std::shared_ptr<bogey_unit_t> make_bogey_unit(system_t* main, std::int32_t& serial,
                                                            const info::unitinf_t* race,
                                                            const std::array<std::uint32_t, 4>& seed_source);
[[nodiscard]] std::shared_ptr<lower_t> make_lower(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race,
                                                  math::point_t cell);
[[nodiscard]] std::shared_ptr<ltrap_t> make_ltrap(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race,
                                                  math::point_t cell, bool ext, std::int32_t rem, std::int32_t no);
[[nodiscard]] std::shared_ptr<litem_t> make_litem(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race,
                                                  math::point_t cell, const data::item_record_t& item);

/// "x" and "z" of a saved object. A position that no floor can hold restores as (0, 0).
[[nodiscard]] math::point_t read_position(const kdl_value_t& object);
[[nodiscard]] std::int32_t saved_race(const kdl_value_t& object, std::int32_t fallback);
[[nodiscard]] std::int32_t saved_unit(const kdl_value_t& object, std::int32_t fallback);

/// A construction record from a saved unit, with a new id from the serial counter.
[[nodiscard]] unit_params_t unit_params_from_save(system_t* main, std::int32_t& serial, const info::unitinf_t* race,
                                                  const kdl_value_t& object, std::uint32_t type);

/// What a saved object is restored in.
struct restore_context_t {
    system_t* main = nullptr;
    std::int32_t* serial = nullptr;
    const kdl_value_t* object = nullptr;
};

/// The unit of the kind that its "type" names; empty when that kind cannot be made, and for a saved pursuer.
[[nodiscard]] std::shared_ptr<unit_t> restore_unit(const restore_context_t& context, const info::unitinf_t* race);
[[nodiscard]] std::shared_ptr<lower_t> restore_floor_object(const restore_context_t& context,
                                                            const info::unitinf_t* race);

/// Writes an object as one kdl object, as the battle's save holds it.
void save_object(const object_t& object, kdl_writer_t& writer);

} // namespace velmora::battle::unit
