/*
 * Answers the item menus of a battle and carries out what they choose: throwing, putting down,
 * picking up, swapping, equipping and identifying, plus looking at what lies underfoot. Const
 * methods tell whether a choice is open; the acting methods check again for themselves. Both read
 * the floor afresh through floor_of(run_) and share the carried list, where an item is named by
 * its index, so an index must be used before a removal shifts it. Throws end in
 * perform_player_action, and both ways of equipping end in finish_equip_turn. Where a method takes
 * failed, it clears it on success and leaves it alone on refusal.
 */
#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/area.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/unit_scene.h"
#include "battle/system/event_serial.h"
#include "battle/system/floor_makers.h"
#include "battle/system/floor_objects.h"
#include "battle/system/io.h"
#include "battle/system/io_floor.h"
#include "battle/system/io_hooks.h"
#include "battle/system/lowers.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/trap_activation.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/phase_services.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "core/driver/container.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/text/message.h"
#include "device/sound/game_sound.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"
#include "store/items/equipment.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/items/text.h"
#include "store/passives/queries.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle {
namespace {

using namespace io_detail;

constexpr auto carried = data::item_container_t::items;

// The btText lines of the item operations.
constexpr std::int32_t put_down_line = 8;
// equip_line chooses among 126, 127, 294 and 295 by whose piece it is and whether it goes on or
// comes off.
constexpr std::int32_t equipped_line = 126;
constexpr std::int32_t unequipped_line = 127;
constexpr std::int32_t cursed_line = 131;
constexpr std::int32_t swapped_line = 135;
constexpr std::int32_t companion_equipped_line = 294;
constexpr std::int32_t companion_unequipped_line = 295;

// Passive kinds that are looked up with has_passive. Kind 143 is also compared with the passives
// of a piece just put on, in finish_equip_turn.
constexpr std::int32_t restricts_throws_passive = 25;
constexpr std::int32_t keeps_controller_passive = 27;
constexpr std::int32_t reach_matters_passive = 29;
constexpr std::int32_t first_equip_message_passive = 58;
constexpr std::int32_t second_equip_message_passive = 59;
constexpr std::int32_t strong_throw_passive = 128;
constexpr std::int32_t auto_identify_passive = 143;
constexpr std::int32_t identify_on_pick_up_passive = 144;
// Distance from a landing skill to its stronger form: 0x10000031 for a weapon becomes 0x10000061.
constexpr std::int32_t strong_throw_offset = 0x30;

constexpr std::int32_t curse_effect = 34;
constexpr std::int32_t cursed_motion = 11;

// The floor-object sources of a new floor item.
constexpr std::int32_t from_floor_stack = 1;
// Given when the new floor item comes out of the carried list: a throw from the pack, an item put
// down, or the one left behind in a swap. A single piece split off a lying stack gives
// from_floor_stack.
constexpr std::int32_t from_pack = 0;

/// The action skill of each way to hurl an item.
const info::skillinf_t* throw_action_skill(camp::throw_mode_t mode) {
    // There is no default case, so a mode outside these four falls through to null, which the
    // callers treat as a refusal.
    switch (mode) {
    case camp::throw_mode_t::indirect: return item_skill(0x1000002b);
    case camp::throw_mode_t::first: return item_skill(0x10000020);
    case camp::throw_mode_t::second: return item_skill(0x10000029);
    case camp::throw_mode_t::third: return item_skill(0x1000002a);
    }
    return nullptr;
}

/// What a thrown item does on landing, by its kind; a strong thrower has stronger forms of the fixed ones.
const info::skillinf_t* item_throw_skill(const floor_t& floor, const data::item_record_t& item) {
    if (!item.info) {
        return nullptr;
    }
    // Stands for kinds and material sub kinds without an id of their own below. The lookup of the
    // id may still give null, and callers then do not throw the item.
    std::int32_t id = 0x10000030;
    switch (item.info->kind) {
    case info::unit_kind_t::consumable: id = 0x10000034; break;
    case info::unit_kind_t::weapon: id = 0x10000031; break;
    case info::unit_kind_t::protector: id = 0x10000032; break;
    case info::unit_kind_t::accessory: id = 0x10000033; break;
    case info::unit_kind_t::material:
        switch (item.info->item.sub_kind) {
        // These two sub kinds use the item's own id as the skill id and return at once, so a
        // strong thrower gets no stronger form of them.
        case 0x21000060:
        case 0x21000061: return item_skill(item.id);
        case 0x21000062: id = 0x10000035; break;
        // The low 16 bits of the item id choose the skill, with bit 0x40 forced on: low halves
        // 0x0005 and 0x0045 both give 0x10000045. The upper half of the item id is dropped.
        case 0x21000063: id = ((item.id & 0xffff) & ~0x40) | 0x10000040; break;
        default: break;
        }
        break;
    default: break;
    }
    // The stronger form is optional. When no skill exists at the raised id, or the floor has no
    // player, the plain form below is used.
    if (floor.player && floor.player->has_passive(strong_throw_passive)) {
        if (const info::skillinf_t* const strong = item_skill(id + strong_throw_offset)) {
            return strong;
        }
    }
    return item_skill(id);
}

bool throwable(const data::item_record_t& item) {
    return item.info && item.info->has(info::unit_flag_t::throwable);
}

/// The player may throw at all: a restriction of throws lets through only what its filter lets through.
bool player_may_throw(const unit::player_unit_t& player) {
    if (!player.has_passive(restricts_throws_passive)) {
        return true;
    }
    // The restriction is judged with the action skill of mode first, whatever mode the throw will
    // have, so one answer holds for all of them.
    const info::skillinf_t* const skill = throw_action_skill(camp::throw_mode_t::first);
    return skill && ai::unit_can_use(player, *skill);
}

/// The pack record is worn in a way that keeps it on.
bool pack_record_worn(std::size_t index) {
    // Any state other than ok counts as worn here, and the callers then refuse to throw the item
    // or put it down.
    return data::item_list_equipped_state(data::item_list(carried), index) != data::item_result::ok;
}

/// A piece that is worn but may come off is taken off before it leaves the pack.
void take_off_before_leaving(main_t& run, std::size_t index) {
    // Edits the record in place by its index, so it has to run before the record is removed from
    // the list. Equipment without an owner, or whose list state is not ok, is left as it is, and
    // then no refresh of hit points is pushed either.
    data::item_record_t& record = data::edit_item_list(carried).records[index];
    if (record.is_equipment() && record.owner != 0 &&
        data::item_list_state(data::item_list(carried), index) == data::item_result::ok) {
        data::unequip_item(record);
        push_hp_refresh(run);
    }
}

/// A carried record as it lies once it has left its wearer.
data::item_record_t without_wearer(data::item_record_t item) {
    // Works on its own copy: the view for the floor is made while the record is still in the pack,
    // and that record must keep its owner in case the floor item cannot be made.
    if (item.is_equipment()) {
        item.owner = 0;
    }
    return item;
}

/// A new floor item made from the view at a cell of the grid, with the node of its actor's creation; nothing when the
/// view names no known item or the cell is off the grid.
made_t<unit::litem_t> add_floor_item_shown(main_t& run, const data::item_record_t& view, math::point_t cell,
                                           std::int32_t source) {
    // Both tests come before make_floor_item, so nothing is made for a view or cell that cannot be
    // used. The empty result has a null object, which callers test for.
    if (!view.info || grid_cell_index(cell) == -1) {
        return {};
    }
    return make_floor_item(run.system(), view.info, cell, source, view, run.facade().driver());
}

std::shared_ptr<unit::litem_t> add_floor_item(main_t& run, const data::item_record_t& view, math::point_t cell,
                                              std::int32_t source) {
    return add_floor_item_shown(run, view, cell, source).object;
}

/// The actor of a thrown item fades in from hidden as it flies.
void push_thrown_fade(main_t& run, gameid::UNIT_ID id) {
    Interface::interface_t& facade = run.facade();
    facade.driver()->push(facade.fade_actor(id, {}, {}, {.alpha = 1}, 0, 1));
}

/// The groups that a use from the player in its facing would reach, on the floor as the area rules read it.
struct player_area_t {
    // Kept beside the area because in_player_reach reads its floor later. Hits are collected only
    // when there is a scene, so code that has found hits may dereference it.
    std::shared_ptr<logic::battle_scene_t> scene;
    logic::area_result_t area;
};

player_area_t player_area_of(const floor_t& floor, const info::skillinf_t& skill) {
    // The hook may be unset. Then there is no scene and the area stays empty.
    const auto& scene_of = ai::skill_use_hooks().scene;
    player_area_t result{scene_of ? scene_of(*floor.player) : nullptr, {}};
    if (!result.scene) {
        return result;
    }
    const auto bodies = result.scene->units();
    const auto body = std::ranges::find(bodies, floor.player->id(), &logic::body_t::id);
    // A player that is not among the bodies of the scene also leaves the area empty. The two throw
    // questions read an empty area differently: item_has_target answers yes, item_has_target_now
    // answers no.
    if (body != bodies.end()) {
        result.area = logic::collect_area(*result.scene, {.skill = &skill,
                                                          .user = &*body,
                                                          .direction = floor.player->dir,
                                                          .selector = logic::area_selector_t::of(skill.selector_id)});
    }
    return result;
}

/// Within the player's reach: its room, or as far as its turn allowance goes outside a room.
bool in_player_reach(const floor_t& floor, const logic::battle_scene_t& scene,
                     const std::shared_ptr<unit::unit_t>& unit) {
    // The room is the one at the origin cell of the player's rect, taken from the scene's floor
    // and not from the live one.
    const std::int32_t room = scene.floor().at(floor.player->rect.origin()).room;
    const unit::turn_allowance_t allowance = floor.player->turn_allowance();
    return logic::rect_in_reach(floor.player->rect, logic::body_of(unit), scene.floor(), room, allowance.count,
                                allowance.unlimited);
}

bool friendly(const unit::unit_t& unit) {
    // The low byte of the type marks friends and the next byte marks foes, so the two tests are
    // independent: 0x0001 is friendly, 0x0100 hostile, 0x0101 both and 0 neither.
    return (unit.type & 0xffu) != 0;
}

bool hostile(const unit::unit_t& unit) {
    return (unit.type & 0xff00u) != 0;
}

/// Both throw questions need a mode with an action skill, a player, a carried item that is not worn and its throw
/// skill.
struct throw_question_t {
    // A pointer from pack_item and not a copy, so the question must not be kept across a change of
    // the carried list.
    const data::item_record_t* item = nullptr;
    const info::skillinf_t* skill = nullptr;
    player_area_t reach;
};

std::optional<throw_question_t> throw_question(const floor_t& floor, std::size_t index, camp::throw_mode_t mode) {
    const data::item_record_t* const item = pack_item(index);
    // The throwable flag is not part of this question; item_placeable and use_item_on test it.
    if (!throw_action_skill(mode) || !floor.player || !item || pack_record_worn(index)) {
        return std::nullopt;
    }
    const info::skillinf_t* const skill = item_throw_skill(floor, *item);
    if (!skill) {
        return std::nullopt;
    }
    return throw_question_t{item, skill, player_area_of(floor, *skill)};
}

/// The throw is meant for friends and the item may not go to them.
bool spares_friends(const throw_question_t& question) {
    // An item without info counts as one that may not go to friends.
    return question.skill->has(info::skill_flag_t::announced_as_item) &&
           !(question.item->info && question.item->info->has(info::unit_flag_t::thrown_at_friends));
}

/// The ids of what the unit wears as weapon, protector and accessory.
data::worn_ids_t worn_ids_of(std::int32_t unit_id) {
    data::worn_ids_t ids{};
    const data::item_list_t& items = data::item_list(carried);
    // The slot number doubles as the index into ids, so the order of equipment_slot_t decides
    // which id stands where. A slot with nothing worn keeps its initial value.
    for (std::size_t slot = 0; slot < ids.size(); ++slot) {
        if (const auto index = data::find_equipped_item(items, unit_id, static_cast<data::equipment_slot_t>(slot))) {
            ids[slot] = items.records[*index].id;
        }
    }
    return ids;
}

/// The btText message id that passives 58 and 59 give for the pack as it is now; 0 none.
std::int32_t equip_message(const floor_t& floor) {
    if (!floor.player) {
        return 0;
    }
    // Passive 58 is asked before 59, and the first one held decides alone: if 58 is held but none
    // of its records matches, the answer is 0 and 59 is not tried.
    for (const std::int32_t passive : {first_equip_message_passive, second_equip_message_passive}) {
        if (!floor.player->has_passive(passive)) {
            continue;
        }
        const data::worn_ids_t worn = worn_ids_of(unit_id_of(*floor.player));
        // Each record carries three params that are matched against the three worn ids. The first
        // matching record wins and its amount is the message id.
        for (const auto& [record, count] : floor.player->passive_value(passive)) {
            if (data::signs_match({record->params[0], record->params[1], record->params[2]}, worn)) {
                return static_cast<std::int32_t>(record->amount());
            }
        }
        return 0;
    }
    return 0;
}

/// "Equipped" for the player, else with the wearer's name.
std::u16string equip_line(std::int32_t owner, const data::item_record_t& item, bool on) {
    // Script value 0 holds the unit id that counts as the player here, so no player object is
    // needed to choose the line.
    const bool own = owner == data::ivalue_at(0);
    bt_message_t line{bt_text_expand(own ? (on ? equipped_line : unequipped_line)
                                         : (on ? companion_equipped_line : companion_unequipped_line))};
    if (!own) {
        // The lines for a companion have a place for the wearer's name, which is filled before the
        // item's.
        coloured_text_by_id(line, owner);
    }
    append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item), text_colour::item);
    return line.text;
}

void push_equip_message_change(main_t& run, std::int32_t before, std::int32_t after) {
    // Speaks up only when a new message comes into force: going from 0 to 300 logs 300, while 300
    // to 300 and 300 to 0 log nothing.
    if (after != before && after != 0) {
        push_log(run, bt_text_expand(after));
    }
}

} // namespace

void identify_picked_items(std::span<data::item_record_t> records, const unit::unit_t& player) {
    if (!player.has_passive(identify_on_pick_up_passive)) {
        return;
    }
    for (data::item_record_t& record : records) {
        // The id is made known and this record is marked as well, since the caller's span may hold
        // records that are not in the pack yet.
        if (needs_identification(record)) {
            identify_id(record.id);
            data::set_item_identified(record);
        }
    }
}

// What lies underfoot.

namespace io_detail {

// Finds the lying item that a menu's view stands for. The view is a copy, not a handle, so the
// match is made by content among the items under the player's rect, and null covers both no player
// and no match.
std::shared_ptr<unit::litem_t> find_floor_item(const floor_t& floor, const data::item_record_t& view) {
    if (!floor.player) {
        return nullptr;
    }
    std::vector<main_t::lowers_t::object_ptr> found;
    floor.run->lowers().filter(found, floor.player->rect, [](const unit::lower_t& object) {
        return dynamic_cast<const unit::litem_t*>(&object) != nullptr;
    });
    // The static cast holds because the filter above let through nothing but litem_t objects.
    const auto first_of = [&](auto&& matches) -> std::shared_ptr<unit::litem_t> {
        for (const auto& object : found) {
            auto item = std::static_pointer_cast<unit::litem_t>(object);
            if (matches(item->item)) {
                return item;
            }
        }
        return nullptr;
    };
    // Items that differ in units, level or identification can lie together under one rect, so a
    // full match is tried first. The looser item_equal below is the fallback, for instance when
    // the item's count has changed since the view was taken.
    if (auto exact = first_of([&](const data::item_record_t& item) {
            return item.id == view.id && data::item_is_identified(item) == data::item_is_identified(view) &&
                   data::item_units(item) == data::item_units(view) && item.level == view.level;
        })) {
        return exact;
    }
    return first_of([&](const data::item_record_t& item) { return data::item_equal(item, view); });
}

std::shared_ptr<unit::ltrap_t> find_trap_underfoot(const floor_t& floor, const info::unitinf_t& record) {
    if (!floor.player) {
        return nullptr;
    }
    std::vector<main_t::lowers_t::object_ptr> found;
    // Traps are told apart by the address of their unit record, so of two traps of the same sort
    // underfoot the first one found is taken.
    floor.run->lowers().filter(found, floor.player->rect, [&](const unit::lower_t& object) {
        return dynamic_cast<const unit::ltrap_t*>(&object) != nullptr && object.record() == &record;
    });
    return found.empty() ? nullptr : std::static_pointer_cast<unit::ltrap_t>(found.front());
}

} // namespace io_detail

// Gathers copies of the items and the records of the other objects under the player. The menus
// hand these back later, and find_floor_item and find_trap_underfoot turn them into live objects
// again.
io_t::underfoot_t io_t::underfoot() const {
    underfoot_t result;
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        return result;
    }
    floor.run->lowers().safe_visit_rect(floor.player->rect, [&](unit::lower_t& object) {
        const info::unitinf_t* const record = object.record();
        // Inert objects are passed over whatever their type, before the casts below.
        if (record && record->has(info::unit_flag_t::inert)) {
            return false;
        }
        if (const auto* item = dynamic_cast<const unit::litem_t*>(&object)) {
            result.items.push_back(item->item);
        } else if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object)) {
            // A trap that has ext set is kept out of the list.
            if (!trap->ext) {
                result.objects.push_back(record);
            }
        } else if (record && (record->kind == info::unit_kind_t::stop || record->kind == info::unit_kind_t::fixture)) {
            result.objects.push_back(record);
        }
        return false;
    });
    return result;
}

bool io_t::floor_object_present(const info::unitinf_t& object) const {
    return find_trap_underfoot(floor_of(run_), object) != nullptr;
}

io_t::result_id io_t::floor_object_event(const info::unitinf_t& object) {
    const floor_t floor = floor_of(run_);
    const auto trap = find_trap_underfoot(floor, object);
    // Null also covers a floor without a player, which is why floor.player can be dereferenced
    // below.
    if (!trap) {
        return result_refused;
    }
    log_batch_t batch(floor.system());
    // The trap's log lines are gathered in the batch and go out with its steps in flush_result, so
    // that text and staging stay together.
    step_result_t sprung = activate_trap(*floor.run, *trap, *floor.player, batch.lines, false);
    // Read before sprung is handed to the flush, so the answer rests on what the trap itself
    // produced. A trap that yields no position counts as refused.
    const bool shown = sprung.position != nullptr;
    batch.flush_result(sprung);
    return shown ? result_close_tree : result_refused;
}

// Identification.

void io_t::identify_item(item_t& item) {
    // Id 0 names no item, so such a record is neither marked nor made known.
    if (item.id != 0) {
        data::set_item_identified(item);
        identify_id(item.id);
    }
}

void io_t::refresh_player_view() {
    const floor_t floor = floor_of(run_);
    if (!floor.player || !floor.player->has_passive(auto_identify_passive)) {
        return;
    }
    // Loops over a copy, so the walk does not depend on what identify_id does to the carried list.
    const std::vector<data::item_record_t> pack = data::item_list(carried).records;
    for (const data::item_record_t& record : pack) {
        if (needs_identification(record)) {
            identify_id(record.id);
        }
    }
}

// Throwing.

bool io_t::item_placeable(std::size_t index, bool at_friends) const {
    const data::item_record_t* const item = pack_item(index);
    const floor_t floor = floor_of(run_);
    if (!item || pack_record_worn(index) || !throwable(*item) || !floor.player) {
        return false;
    }
    // Throwing at friends asks for one more flag on the item. The info pointer is known to be set
    // here, because throwable has already tested it.
    if (at_friends && !item->info->has(info::unit_flag_t::thrown_at_friends)) {
        return false;
    }
    return player_may_throw(*floor.player);
}

// Takes a record instead of a pack index, so unlike item_placeable it makes no test for being
// worn.
bool io_t::can_act(const item_t& item) const {
    const floor_t floor = floor_of(run_);
    return throwable(item) && floor.player && player_may_throw(*floor.player);
}

// Yes means that the throw would not land on a friend, and not that it would hit a foe: an area
// without hits also answers yes. item_has_target_now is the question that looks for somebody to
// hit.
bool io_t::item_has_target(std::size_t index, throw_mode_t mode) const {
    const floor_t floor = floor_of(run_);
    const auto question = throw_question(floor, index, mode);
    if (!question) {
        return false;
    }
    if (spares_friends(*question) || question->reach.area.hits.empty()) {
        return true;
    }
    // Without passive 29 a friend counts at any distance in the area; with it, only a friend
    // within the player's reach does.
    const bool reach_matters = floor.player->has_passive(reach_matters_passive);
    const auto counts = [&](const logic::area_unit_t& unit) {
        return unit.unit && friendly(*unit.unit) &&
               (!reach_matters || in_player_reach(floor, *question->reach.scene, unit.unit));
    };
    const auto holds_friend = [&](const logic::area_hit_t& hit) { return std::ranges::any_of(hit.units, counts); };
    if (mode == throw_mode_t::first) {
        // The nearest group is the one that the item lands in.
        const logic::area_hit_t* nearest = nullptr;
        // The comparison is strict, so of two groups at the same distance the earlier one is kept.
        // With groups at distances 5, 3 and 3, the second is tested and friends in the other two
        // do not matter.
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (const logic::area_hit_t& hit : question->reach.area.hits) {
            const std::int64_t distance = logic::corner_distance(floor.player->position(), hit.anchor);
            if (distance < best) {
                best = distance;
                nearest = &hit;
            }
        }
        return !(nearest && holds_friend(*nearest));
    }
    // In the other modes a friend in any group of the area is enough for a no.
    return std::ranges::none_of(question->reach.area.hits, holds_friend);
}

bool io_t::item_has_target_now(std::size_t index, throw_mode_t mode) const {
    const floor_t floor = floor_of(run_);
    const auto question = throw_question(floor, index, mode);
    if (!question || question->reach.area.hits.empty()) {
        return false;
    }
    const auto& hits = question->reach.area.hits;
    // Which side counts as a target depends on the throw: foes for an ordinary one, friends for
    // one that spares_friends picks out.
    if (!spares_friends(*question)) {
        const auto target = [&](const logic::area_unit_t& unit) {
            // A foe must be within reach in any case. For friends, below, reach matters only with
            // passive 29.
            return unit.unit && hostile(*unit.unit) && in_player_reach(floor, *question->reach.scene, unit.unit);
        };
        const auto searched = hits.size() == 1 ? std::span(hits).first(1) : std::span(hits);
        return std::ranges::any_of(searched, [&](const auto& hit) { return std::ranges::any_of(hit.units, target); });
    }
    const bool reach_matters = floor.player->has_passive(reach_matters_passive);
    const auto target = [&](const logic::area_unit_t& unit) {
        return unit.unit && friendly(*unit.unit) &&
               (!reach_matters || in_player_reach(floor, *question->reach.scene, unit.unit));
    };
    return std::ranges::any_of(hits, [&](const auto& hit) { return std::ranges::any_of(hit.units, target); });
}

io_t::result_id io_t::use_item_on(std::size_t index, input_t& input, throw_mode_t mode) {
    const floor_t floor = floor_of(run_);
    const info::skillinf_t* const action = throw_action_skill(mode);
    const data::item_record_t* const item = pack_item(index);
    if (!action || !floor.player || !item || pack_record_worn(index) || !throwable(*item)) {
        return result_refused;
    }
    // Chosen while the record is still in the pack, since it depends on the item's kind and id.
    const info::skillinf_t* const skill = item_throw_skill(floor, *item);
    if (!skill) {
        return result_refused;
    }
    // What flies is placed first, so that a throw that cannot be made changes nothing.
    data::item_record_t view = without_wearer(*item);
    // Equipment and single items leave the pack whole. For a stack of 5, the view that flies has
    // stack 1 and whole is false, so the removal below does not take the entire record.
    const bool whole = view.is_equipment() || view.stack < 2;
    if (!view.is_equipment() && view.stack > 1) {
        view.stack = 1;
    }
    const auto thrown = add_floor_item(*floor.run, view, floor.player->position(), from_pack);
    if (!thrown) {
        return result_refused;
    }
    // The piece comes off first, while index still names it; after the removal the same index may
    // name another record or none.
    take_off_before_leaving(*floor.run, index);
    data::item_list_remove(data::edit_item_list(carried), index, whole);
    push_thrown_fade(*floor.run, thrown->id());
    // The level result carries the flying item, the skill of the throwing motion and the skill of
    // the landing. This call comes last, when the pack and the floor already show the throw.
    perform_player_action(floor, input, logic::level_result_ctx_t(thrown, action, skill, nullptr));
    return result_close_tree;
}

io_t::result_id io_t::floor_object_action(const item_t& item, input_t& input, throw_mode_t mode) {
    const floor_t floor = floor_of(run_);
    const info::skillinf_t* const action = throw_action_skill(mode);
    if (!action || !floor.player) {
        return result_refused;
    }
    std::shared_ptr<unit::litem_t> thrown;
    const info::skillinf_t* skill = nullptr;
    // Looks among the live objects by id alone, so the first throwable item of that id under the
    // player with a landing skill is thrown, even if its level or count differs from the given
    // record.
    floor.run->lowers().safe_visit_rect(floor.player->rect, [&](unit::lower_t& object) {
        auto* const lying = dynamic_cast<unit::litem_t*>(&object);
        if (!lying || lying->item.id != item.id || !throwable(lying->item)) {
            return false;
        }
        skill = item_throw_skill(floor, lying->item);
        if (!skill) {
            return false;
        }
        // A single item or a piece of equipment flies as the floor object it already is. No new
        // object is made and no fade is pushed for it.
        if (lying->item.is_equipment() || lying->item.stack < 2) {
            thrown = std::static_pointer_cast<unit::litem_t>(lying->shared_from_this());
            return true;
        }
        // The split is made first: the stack gives up one only when the one exists.
        data::item_record_t one = lying->item;
        one.stack = 1;
        thrown = add_floor_item(*floor.run, one, lying->position(), from_floor_stack);
        if (!thrown) {
            return false;
        }
        // A stack of 3 is now 2 on the floor and 1 in flight. The split piece is a new object, so
        // its actor needs the fade.
        --lying->item.stack;
        push_thrown_fade(*floor.run, thrown->id());
        return true;
    });
    if (!thrown) {
        return result_refused;
    }
    perform_player_action(floor, input, logic::level_result_ctx_t(thrown, action, skill, nullptr));
    return result_close_tree;
}

// Putting down.

bool io_t::free_cell_for(std::size_t index) const {
    const data::item_record_t* const item = pack_item(index);
    const floor_t floor = floor_of(run_);
    if (!item || pack_record_worn(index) || !item->info || !floor.player) {
        return false;
    }
    // The same query as in put_down, so the menu's answer and the action agree as long as nothing
    // moves in between. A size below 1 is raised to 1.
    const logic::placement_query_t query{
        .mode = static_cast<std::int32_t>(item->info->kind), .size = std::max(1, item->info->size), .extra = item->id};
    return logic::find_free_cell_around(floor.player->position(), floor.player->dir, query).found;
}

bool io_t::item_swappable(std::size_t index) const {
    const data::item_record_t* const item = pack_item(index);
    // Needs no player and no free cell, since a swapped item goes to the cell that the picked one
    // leaves.
    return item && !pack_record_worn(index) && item->info;
}

io_t::result_id io_t::put_down(std::size_t index, bool& failed) {
    const data::item_record_t* const item = pack_item(index);
    const floor_t floor = floor_of(run_);
    if (!item || pack_record_worn(index) || !item->info || !floor.player) {
        return result_refused;
    }
    const logic::placement_query_t query{
        .mode = static_cast<std::int32_t>(item->info->kind), .size = std::max(1, item->info->size), .extra = item->id};
    // The search starts at the player's position and takes its facing into account. With no free
    // cell the item stays in the pack and failed keeps its value.
    const logic::cell_result_t cell = logic::find_free_cell_around(floor.player->position(), floor.player->dir, query);
    if (!cell.found) {
        return result_refused;
    }
    // A copy, so the log line below can still name the item after its piece has been taken off.
    const data::item_record_t view = without_wearer(*item);
    const made_t<unit::litem_t> placed = add_floor_item_shown(*floor.run, view, {cell.x, cell.y}, from_pack);
    if (!placed.object) {
        return result_refused;
    }
    take_off_before_leaving(*floor.run, index);
    // The item is lifted and set down where it now lies, once its actor is there.
    Interface::interface_t& facade = floor.run->facade();
    // The lift is attached to the node that creates the actor. If there is none, a wait of 0
    // seconds gives it a node to follow.
    const Interface::node_ptr shown = placed.control ? placed.control : facade.driver()->push(facade.wait_time(0));
    present_lift_and_subside(facade, shown, placed.object->id(), std::weak_ptr<const void>{}, 0);
    bt_message_t line{bt_text_expand(put_down_line)};
    append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(view), text_colour::item);
    push_log(*floor.run, line.text);
    facade.driver()->push(facade.sound("sb050", 1));
    failed = false;
    // Whole is true: putting down takes the entire stack, while a throw takes one from it.
    data::item_list_remove(data::edit_item_list(carried), index, true);
    return result_close;
}

// Picking up.

bool io_t::can_pick_up_any(const item_t& item) const {
    const floor_t floor = floor_of(run_);
    const auto found = find_floor_item(floor, item);
    // The floor object found is tested and not the menu's view, since it is the one that would
    // enter the pack.
    return found && !found->item.is_worn() &&
           data::item_list_can_add(data::item_list(carried), found->item) == data::item_result::ok;
}

bool io_t::can_pick_up(std::int32_t unit_id, const item_t& item) const {
    if (!can_pick_up_any(item)) {
        return false;
    }
    // The lookup is made again to get the object. It cannot come back empty, because
    // can_pick_up_any has just found it on the same floor.
    const auto found = find_floor_item(floor_of(run_), item);
    return data::item_equip_check_exclusive(data::item_list(carried), found->item, unit_id) == data::item_result::ok;
}

io_t::result_id io_t::pick_up_silent(const item_t& item, bool& failed) {
    const floor_t floor = floor_of(run_);
    const auto found = find_floor_item(floor, item);
    if (!found) {
        return result_refused;
    }
    log_batch_t batch(floor.system());
    const step_result_t picked = pick_up_floor_item(floor.system(), *found, batch.lines);
    // A negative index means that nothing entered the pack. The gathered lines are then not
    // flushed to the stage.
    if (picked.index < 0) {
        return result_refused;
    }
    batch.flush_to_stage(picked.position);
    failed = false;
    return result_close;
}

// The turn that an equip takes is the floor run's own, so the menu's input is not needed for it.
io_t::result_id io_t::pick_up(std::int32_t unit_id, const item_t& item, bool& failed, input_t&) {
    const floor_t floor = floor_of(run_);
    // Taken before the pick-up, because equip_message reads the pack and the comparison after the
    // equip needs the old state.
    const std::int32_t message_before = equip_message(floor);
    const auto found = find_floor_item(floor, item);
    if (!found) {
        return result_refused;
    }
    // The lines of the pick-up go into this vector and are dropped; the line about equipping
    // stands in for them.
    std::vector<log_line_t> quiet;
    const step_result_t picked = pick_up_floor_item(floor.system(), *found, quiet);
    if (picked.index < 0) {
        return result_refused;
    }
    failed = false;
    const auto index = static_cast<std::size_t>(picked.index);
    const data::equip_result_t answer = data::equip_item(data::edit_item_list(carried), index, unit_id, true,
                                                         [this] { return player_has_passive_107(); });
    // Read from the list after the equip, so the log line shows the record as it is now.
    const data::item_record_t worn = data::item_list(carried).records[index];
    push_log(*floor.run, equip_line(unit_id, worn, true));
    push_equip_message_change(*floor.run, message_before, equip_message(floor));
    return finish_equip_turn(unit_id, static_cast<std::int32_t>(answer), worn.id);
}

// Swapping.

bool io_t::item_usable_here(const item_t& item) const {
    const floor_t floor = floor_of(run_);
    // The record's info must belong to its own id, and an empty pack answers no, as there is
    // nothing to exchange.
    if (!item.info || item.info->id != item.id || !floor.player || data::item_list(carried).records.empty()) {
        return false;
    }
    const auto kind = item.info->kind;
    // A record that is equipment must also be of an equipment kind. Other records qualify as
    // consumable, material or valuable.
    return item.is_equipment() ? info::is_equipment(kind)
                               : kind == info::unit_kind_t::consumable || kind == info::unit_kind_t::material ||
                                     kind == info::unit_kind_t::valuable;
}

io_t::result_id io_t::swap_with_floor(const item_t& item, bool& failed, std::size_t index) {
    const floor_t floor = floor_of(run_);
    const auto found = find_floor_item(floor, item);
    if (!floor.player || !found || !pack_item(index)) {
        return result_refused;
    }
    // A full copy of the pack, taken before the first change, is what rollback puts back.
    const data::item_list_t saved = data::item_list(carried);
    take_off_before_leaving(*floor.run, index);
    // Copied after the piece has come off, so the record laid on the floor is the one without its
    // wearer.
    data::item_record_t left = data::item_list(carried).records[index];
    const math::point_t cell = found->position();
    const auto rollback = [&] {
        data::edit_item_list(carried) = saved;
        return result_refused;
    };
    // The item left behind goes where the picked one lay; it must be placeable before anything is picked.
    data::item_list_t& pack = data::edit_item_list(carried);
    // The outgoing record is erased before the capacity test, so that its place counts as free. A
    // pack of 20 with 20 records can still swap, as the test sees 19.
    pack.records.erase(pack.records.begin() + static_cast<std::ptrdiff_t>(index));
    if (found->item.is_worn() || data::item_list_can_add(pack, found->item) != data::item_result::ok) {
        return rollback();
    }
    if (!left.info || grid_cell_index(cell) == -1) {
        return rollback();
    }
    std::vector<log_line_t> quiet;
    const step_result_t picked = pick_up_floor_item(floor.system(), *found, quiet);
    if (picked.index < 0) {
        return rollback();
    }
    // The pick-up has already made it known, when the player knows items on sight.
    const data::item_record_t taken = data::item_list(carried).records[static_cast<std::size_t>(picked.index)];
    const auto placed = add_floor_item(*floor.run, left, cell, from_pack);
    if (!placed) {
        return rollback();
    }
    bt_message_t line{bt_text_expand(swapped_line)};
    // The item taken goes in first and the one left second; the order of the two calls decides
    // which name stands where in the line.
    append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(taken), text_colour::item);
    append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(left), text_colour::item);
    push_log(*floor.run, line.text);
    failed = false;
    return result_back_to_command;
}

// Equipping.

io_t::result_id io_t::equip(item_slot_t slot, input_t&) {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return result_refused;
    }
    const std::int32_t message_before = equip_message(floor);
    const std::optional<data::equip_result_t> answer = equip_by_request(slot);
    // Fetched after the request, so that the record is seen as the equip left it.
    const data::item_record_t* const record = pack_item(slot.index);
    if (!answer || !record) {
        // Nothing was put on: no line says that it was.
        return result_refused;
    }
    const data::item_record_t worn = *record;
    push_log(*floor.run, equip_line(slot.unit_id, worn, true));
    // Compares the message before and after, so a piece that completes a matching set is announced
    // once, when it goes on.
    push_equip_message_change(*floor.run, message_before, equip_message(floor));
    return finish_equip_turn(slot.unit_id, static_cast<std::int32_t>(*answer), worn.id);
}

io_t::result_id io_t::unequip(item_slot_t slot) {
    const floor_t floor = floor_of(run_);
    const data::item_record_t* const record = pack_item(slot.index);
    if (!floor || !record) {
        return result_refused;
    }
    // A record without an owner is left unchanged, as there is nobody to take it from.
    if (record->is_equipment() && record->owner != 0) {
        data::unequip_item(data::edit_item_list(carried).records[slot.index]);
    }
    push_hp_refresh(*floor.run);
    push_log(*floor.run, equip_line(slot.unit_id, *pack_item(slot.index), false));
    // Taking off costs no turn: finish_equip_turn is not called, and the result closes the menu
    // without closing the whole tree.
    return result_close;
}

// The common end of equip and pick_up: identifies what was put on, shows a curse and spends the
// turn. The equip answer arrives as a number so that it can be tested for being positive as well
// as for the curse.
io_t::result_id io_t::finish_equip_turn(std::int32_t owner, std::int32_t answer, std::int32_t item_id) {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return result_refused;
    }
    Interface::interface_t& facade = floor.run->facade();
    const auto& driver = facade.driver();
    if (floor.player) {
        turn::make_upd_marker(*floor.player);
    }
    if (answer > 0) {
        push_hp_refresh(*floor.run);
        // The passives of the new piece itself are searched. If one is of kind 143, the whole pack
        // is gone through at once and not just this piece.
        if (std::ranges::any_of(info::find_passives(item_id), [](const info::passiveinf_t& record) {
                return record.kind == auto_identify_passive;
            })) {
            refresh_player_view();
        }
        if (item_id != 0) {
            identify_id(item_id);
        }
        // Like items lying on the floor are known now too, and their footers say so as a newly laid one's would.
        turn::mark_floor_items(
            floor.system().floor_objects(), floor.system().units(),
            [&](unit::litem_t& lying, data::item_record_t&) {
                // Runs for the lying items with the id of the new piece, and replaces the name
                // shown under each with the one now seen.
                driver->push(facade.footer_text(lying.id(), unit::seen_name(lying)));
            },
            [item_id](data::item_record_t& record) { return record.id == item_id; });
    }
    // The player runs on the spot through the turn, unless a curse has just made it flinch.
    bool running = true;
    if (answer == static_cast<std::int32_t>(data::equip_result_t::curse_took_hold) && floor.player) {
        bt_message_t line{bt_text_expand(cursed_line)};
        coloured_text_by_id(line, owner);
        push_log(*floor.run, line.text);
        // The effect plays on the player's cells even when a companion is the wearer; the log line
        // names who was cursed.
        const Interface::cell_area_t area = floor.player->rect;
        driver->push(facade.rs_volume(curse_effect, {area}, floor.player->id(), &area));
        // The flinch is for the player as wearer. It turns running off, because the run on the
        // spot would clash with that motion.
        if (owner == unit_id_of(*floor.player)) {
            driver->push(facade.watched_motion(floor.player->id(), cursed_motion, {}, nullptr, false));
            running = false;
        }
        driver->push(facade.wait_time(0.5));
    }
    if (floor.player) {
        logic::pc_t& pc = logic::pc_of(*floor.player);
        // Saved before it may be cleared below, so the turn hook still gets the value that held
        // when the equip began. With passive 27 the flag itself stays set too.
        const bool step_flag = pc.passive27_flag;
        if (!floor.player->has_passive(keeps_controller_passive)) {
            pc.passive27_flag = false;
        }
        // Putting on is the whole of the turn: the player stays where it stands and strikes nothing.
        if (const auto& stay = scene_hooks().stay_turn) {
            stay(*floor.run, *floor.player, step_flag, running);
        }
    }
    return result_close_tree;
}

} // namespace velmora::battle
