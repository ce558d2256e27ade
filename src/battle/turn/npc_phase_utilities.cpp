/*
 * Helpers that turn a unit's position into a cell index, choose the skill and facing for a
 * reaction, and turn the result of a pick-up into presentation orders. The choice only reads the
 * units and leaves turning the reactor to the caller. The pick-up first lets the battle carry out
 * the change, then appends orders that show it, so list order is the order of presentation. The
 * tracker's list is the only state kept here between calls.
 */
#include "battle/turn/npc_phase_utilities.h"

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/text/message.h"

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t picked_line = 9;
constexpr std::int32_t left_line = 114;
constexpr std::int32_t facings = 8;

// Overwrites the addressing that the order's constructor set. Call it before the order is moved
// into the list, since the local pointer is empty afterwards.
void ungated_for(act::toppable_t& order, const unit::unit_t& unit) {
    order.target = unit.id();
    order.targets.clear();
    order.chained = false;
    order.gated = false;
    order.kind = 0;
}

/// The line about the object; a taker's name goes where the line names a unit.
std::u16string object_line(std::int32_t text, const unit::lower_t& object, const unit::unit_t* taker = nullptr) {
    bt_message_t line{bt_text_expand(text)};
    if (taker != nullptr) {
        unit::format_unit_name(line, *taker);
    }
    return unit::format_object_name(line, object).text;
}

} // namespace

// One list serves the whole process and is handed out by reference, so changes outlive the call.
// Its weak pointers keep no unit alive; lock each before use.
std::vector<std::weak_ptr<unit::unit_t>>& cell_tracker_t::extra_moved() {
    static std::vector<std::weak_ptr<unit::unit_t>> list;
    return list;
}

std::int32_t cell_of(turn_battle_t& battle, const unit::unit_t& unit) {
    const math::point_t at = unit.position();
    const std::int32_t width = battle.grid_width();
    // Without this check a column past the edge would alias the next row: at width 10, (10, 0)
    // would give 10, the index of (0, 1).
    if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= battle.grid_height()) {
        return -1;
    }
    return at.x + width * at.y;
}

reaction_pick_t reaction_choice(unit::unit_t& reactor, unit::unit_t& target, const info::skillinf_t* skill,
                                bool forced) {
    const std::int32_t facing = reactor.dir;
    // `forced` skips only the busy and usability checks; both units still need at least 1 hit
    // point, and the null test must precede the dereference.
    if (reactor.hp() < 1.0 || target.hp() < 1.0 || skill == nullptr ||
        !(forced || (!reactor.is_busy() && turn_hooks().unit_can_use(reactor, *skill)))) {
        return {nullptr, facing};
    }
    const auto reaches = [&](std::int32_t dir) { return turn_hooks().unit_targets_unit(reactor, target, *skill, dir); };
    if ((skill->has(info::skill_flag_t::aims_at_friends) && &reactor == &target) || reaches(facing)) {
        return {skill, facing};
    }
    // Any reactor may turn to answer.
    for (std::int32_t i = 1; i <= 3; ++i) {
        // Nearest turns come first, the positive side before the negative. From facing 1 the order
        // is 2, 0, 3, 7, 4, 6; the opposite, 5, is not tried. Adding `facings` keeps a negative
        // remainder in range: 1 - 2 becomes 7.
        for (const std::int32_t dir : {(facing + i) % facings, ((facing - i) % facings + facings) % facings}) {
            if (reaches(dir)) {
                return {skill, dir};
            }
        }
    }
    return {nullptr, facing};
}

bool pick_up_under(order_list_t& orders, unit::unit_t& unit) {
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr) {
        return false;
    }
    const turn_battle_t::pick_up_t picked = battle->pick_up_under_unit(unit);
    for (const std::shared_ptr<unit::lower_t>& object : picked.picked) {
        if (!object) {
            continue;
        }
        const auto* item = dynamic_cast<const unit::litem_t*>(object.get());
        // An object that is not an item still gets this order, with id 0.
        auto pop = std::make_shared<act::pop_item_t>(item != nullptr ? item->item.id : 0, unit.position(), true);
        pop->gated = false;
        orders.push_back(std::move(pop));
        auto removal = std::make_shared<act::del_unit_actor_t>(object->id(), 0.0);
        ungated_for(*removal, unit);
        orders.push_back(std::move(removal));
        auto sound = std::make_shared<act::se_speak_t>(unit.id());
        ungated_for(*sound, unit);
        sound->sound = "sb050";
        orders.push_back(std::move(sound));
        auto line = std::make_shared<act::log_t>(battle->display_serial(), object_line(picked_line, *object, &unit));
        ungated_for(*line, unit);
        orders.push_back(std::move(line));
    }
    for (const std::shared_ptr<unit::lower_t>& object : picked.left) {
        if (!object) {
            continue;
        }
        auto line = std::make_shared<act::log_t>(battle->display_serial(), object_line(left_line, *object));
        ungated_for(*line, unit);
        orders.push_back(std::move(line));
    }
    return picked.result;
}

} // namespace velmora::battle::turn
