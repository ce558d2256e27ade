/*
 * Looks up the floor for one call and answers small questions about companions and carried items.
 * floor_of turns the weak run into owning pointers, so run and player stay alive while the caller
 * keeps the result. The player can be null on a live run, which is why push_hp_refresh tests it
 * separately.
 */
#include "battle/system/io_floor.h"

#include "battle/system/event_serial.h"
#include "battle/system/system.h"
#include "battle/turn/item_marks.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/tables/skill.h"
#include "interface/interface.h"
#include "store/items/item.h"
#include "store/state/tables.h"

namespace velmora::battle::io_detail {

floor_t floor_of(const std::weak_ptr<main_t>& run) {
    floor_t floor{run.lock(), nullptr};
    if (floor.run) {
        floor.player = floor.run->system().player();
    }
    return floor;
}

std::int32_t unit_id_of(const unit::unit_t& unit) {
    // A unit without a current record reads as id 0.
    return unit.record() ? unit.record()->id : 0;
}

std::shared_ptr<unit::valet_unit_t> find_companion(const system_t& system, std::int32_t unit_id) {
    // Id 0 names nobody; without this test a companion whose store id is 0 would match.
    if (unit_id == 0) {
        return nullptr;
    }
    for (const auto& [id, object] : system.units()) {
        auto valet = std::dynamic_pointer_cast<unit::valet_unit_t>(object);
        if (valet && (valet->type & unit::type_bit::field_companion) != 0 && valet->store_id() == unit_id) {
            return valet;
        }
    }
    return nullptr;
}

bool companion_present(const system_t& system, std::int32_t unit_id) {
    const auto valet = find_companion(system, unit_id);
    // A companion at 0.5 hit points is found on the floor, yet counts as not present.
    return valet && valet->hp() >= 1.0;
}

void push_log(main_t& run, const std::u16string& text) {
    Interface::interface_t& facade = run.facade();
    facade.driver()->push(facade.push_log(event_serial(), text));
}

void push_hp_refresh(main_t& run) {
    const auto player = run.system().player();
    if (!player) {
        return;
    }
    Interface::interface_t& facade = run.facade();
    facade.driver()->push(facade.update_player_hp(player->hp(), player->max_hp(), false));
}

const data::item_record_t* pack_item(std::size_t index) {
    const auto& records = data::item_list(data::item_container_t::items).records;
    return index < records.size() ? &records[index] : nullptr;
}

const info::skillinf_t* item_skill(std::int32_t item_id) {
    // The record's own id is compared with the one asked for, so a record of another id gives
    // null.
    const info::skillinf_t* skill = info::skillinf_lookup(item_id);
    return skill && skill->id == item_id ? skill : nullptr;
}

bool usable_kind(const data::item_record_t& item) {
    if (!item.info) {
        return true;
    }
    const auto kind = item.info->kind;
    // The test relies on the enumeration's order: consumable, material and each kind declared
    // between them pass.
    return kind >= info::unit_kind_t::consumable && kind <= info::unit_kind_t::material;
}

bool needs_identification(const data::item_record_t& item) {
    return item.id != 0 && !data::item_is_identified(item);
}

void identify_id(std::int32_t id) {
    turn::mark_item_known(id);
}

} // namespace velmora::battle::io_detail
