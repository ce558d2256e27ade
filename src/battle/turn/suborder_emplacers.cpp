/*
 * Builds suborders and puts them at the end of an action's list, so the order of calls is the
 * order in the list. The list owns what is added; returned references and pointers only borrow it
 * and end with the suborder. make_discard_object only builds, and its caller has to add the
 * result.
 */
#include "battle/turn/suborder_emplacers.h"

#include "battle/turn/phase_services.h"
#include "battle/unit/unit.h"

namespace velmora::battle::turn {
namespace {

/// The singly effect of a unit's flash.
constexpr std::int32_t flash_singly = 25;

template <class T>
T& append(act::action_t& action, std::unique_ptr<T> suborder) {
    // Taken before the move, which empties the pointer. The object itself stays where it is, so
    // the reference survives growth of the list.
    T& made = *suborder;
    action.suborders.push_back(std::move(suborder));
    return made;
}

} // namespace

act::suborder_t* push_suborder(act::action_t& action, std::unique_ptr<act::suborder_t>&& suborder) {
    if (!suborder) {
        return nullptr;
    }
    act::suborder_t* made = suborder.get();
    action.suborders.push_back(std::move(suborder));
    return made;
}

std::unique_ptr<act::suborder_t> make_discard_object(std::int32_t selector, std::shared_ptr<const void>&& held) {
    // The selector is a template argument of the type, so a runtime value has to be mapped case by
    // case: 7 makes discard_object_t<7>, while 5 falls through to discard_object_t<0>.
    switch (selector) {
    case 2: return std::make_unique<act::discard_object_t<2>>(std::move(held));
    case 3: return std::make_unique<act::discard_object_t<3>>(std::move(held));
    case 6: return std::make_unique<act::discard_object_t<6>>(std::move(held));
    case 7: return std::make_unique<act::discard_object_t<7>>(std::move(held));
    default: return std::make_unique<act::discard_object_t<0>>(std::move(held));
    }
}

act::erase_actors_t& emplace_erase_actors(act::action_t& action, std::vector<gameid::UNIT_ID>&& ids) {
    return append(action, std::make_unique<act::erase_actors_t>(std::move(ids)));
}

act::erase_actor_t& emplace_erase_actor(act::action_t& action, gameid::UNIT_ID id, bool flag) {
    act::erase_actor_t& made = append(action, std::make_unique<act::erase_actor_t>(id));
    made.flag = flag;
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
        // The unit is both origin and target of its own flash. Entries are dereferenced unchecked,
        // so the list must hold no null pointers.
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
    // The shared cache is dropped once before the loop and each unit's own caches before its
    // entries are read, so that the suborders do not show values cached earlier.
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
