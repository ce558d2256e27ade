#include "battle/turn/suborder_emplacers.h"

#include "battle/turn/phase_services.h"
#include "battle/unit/unit.h"

namespace velmora::battle::turn {
namespace {

/// The singly effect of a unit's flash.
constexpr std::int32_t flash_singly = 25;

template <class T>
T& append(act::action_t& action, std::unique_ptr<T> suborder) {
    T& made = *suborder;
    action.suborders.push_back(std::move(suborder));
    return made;
}

} // namespace

std::unique_ptr<act::log_line_t> make_show_log_0(std::u16string text) {
    auto line = std::make_unique<act::log_line_t>(0, std::move(text));
    line->serial = display_serial();
    return line;
}

act::suborder_t* push_suborder(act::action_t& action, std::unique_ptr<act::suborder_t>&& suborder) {
    if (!suborder) {
        return nullptr;
    }
    act::suborder_t* made = suborder.get();
    action.suborders.push_back(std::move(suborder));
    return made;
}

act::suborder_t* push_suborder_front(act::action_t& action, std::unique_ptr<act::suborder_t>&& suborder) {
    if (!suborder) {
        return nullptr;
    }
    act::suborder_t* made = suborder.get();
    action.suborders.insert(action.suborders.begin(), std::move(suborder));
    return made;
}

std::unique_ptr<act::suborder_t> make_discard_object(std::int32_t selector, std::shared_ptr<const void>&& held) {
    switch (selector) {
    case 2: return std::make_unique<act::discard_object_t<2>>(std::move(held));
    case 3: return std::make_unique<act::discard_object_t<3>>(std::move(held));
    case 6: return std::make_unique<act::discard_object_t<6>>(std::move(held));
    case 7: return std::make_unique<act::discard_object_t<7>>(std::move(held));
    default: return std::make_unique<act::discard_object_t<0>>(std::move(held));
    }
}

act::show_hp_t& emplace_show_hp(act::action_t& action, const unit::unit_t& unit, double hp, double max_hp, bool pinch,
                                bool at_start) {
    act::show_hp_t& made = append(action, std::make_unique<act::show_hp_t>(unit.id(), hp, max_hp, pinch));
    made.flag = at_start;
    return made;
}

act::erase_actors_t& emplace_erase_actors(act::action_t& action, std::vector<gameid::UNIT_ID>&& ids) {
    return append(action, std::make_unique<act::erase_actors_t>(std::move(ids)));
}

act::erase_actor_t& emplace_erase_actor(act::action_t& action, gameid::UNIT_ID id, bool flag) {
    act::erase_actor_t& made = append(action, std::make_unique<act::erase_actor_t>(id));
    made.flag = flag;
    return made;
}

act::shows_so<3>& emplace_shows_so_3(act::action_t& action,
                                     std::vector<std::pair<gameid::UNIT_ID, std::weak_ptr<const void>>>&& units,
                                     bool first, bool second, std::int32_t count) {
    auto shown = std::make_unique<act::shows_so<3>>();
    shown->entries = std::move(units);
    shown->flag_a = first;
    shown->flag_b = second;
    shown->count = count;
    return append(action, std::move(shown));
}

act::shake_so& emplace_shake(act::action_t& action, double amplitude, double duration, bool late, double lead) {
    act::shake_so& made = append(action, std::make_unique<act::shake_so>(amplitude));
    made.duration = duration;
    made.flag = late;
    made.lead = lead;
    return made;
}

act::footer_so& emplace_footer(act::action_t& action, gameid::UNIT_ID id, std::u16string text) {
    auto footer = std::make_unique<act::footer_so>();
    footer->id = id;
    footer->text = std::move(text);
    return append(action, std::move(footer));
}

void emplace_flash_all_units(act::action_t& action, const std::vector<std::shared_ptr<unit::unit_t>>& units) {
    for (const std::shared_ptr<unit::unit_t>& unit : units) {
        auto flash = std::make_unique<act::flash_unit_so>();
        flash->singly = flash_singly;
        flash->origin_id = unit->id();
        flash->origin = unit->area();
        flash->id = unit->id();
        flash->area = unit->area();
        append(action, std::move(flash));
    }
}

void emplace_condition_refresh(act::action_t& action, const std::vector<std::shared_ptr<unit::unit_t>>& units) {
    unit::unit_t::reset_passive_set_cache();
    for (const std::shared_ptr<unit::unit_t>& unit : units) {
        unit->clear_caches();
        auto shown = std::make_unique<act::actor_condition_so>();
        shown->id = unit->id();
        shown->conditions = unit->condition_entries();
        shown->passives = passive_95_entries(*unit);
        append(action, std::move(shown));
    }
}

} // namespace velmora::battle::turn
