/*
 * Copies live units into plain bodies that the area rules can read, and answers an area request
 * from them. body_of takes one unit's state, with its attack's range steps and its hold; the scene
 * keeps one such body per unit. The bodies are taken at construction and at each refresh, so a
 * unit that moves or loses hp in between is still seen in its old state. collect_area_entries
 * finds the user among them, runs collect_area and turns its hits into groups of units and grid
 * numbers.
 */
#include "battle/resolve/unit_scene.h"

#include "battle/resolve/area.h"
#include "battle/unit/kinds.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <cstdint>

namespace velmora::battle::logic {

namespace {

/// A unit's link is its part in a hold: 1 while a hold that another unit keeps holds it, -1 while it holds another,
/// 0 outside any hold. The held unit is picked at its place in the hold; the two units stand in for each other while
/// both ends still keep the relation, and then a holder's ranges reach the cell of the unit it holds.
void take_hold(body_t& body, const unit::unit_t& unit) {
    body.link_state = unit.hold_state();
    // A holder follows the hold it keeps; states 1 and 0 both look at held_by. The state is
    // already stored, so the body keeps it even when no hold is found.
    const std::shared_ptr<unit::hug_t> hold = body.link_state == -1 ? unit.holding() : unit.held_by();
    if (!hold) {
        return;
    }
    if (body.link_state == 1) {
        body.link_rect = hold->held_area();
    }
    const bool holds = body.link_state == -1;
    // The hold refers to its units weakly, so the other one may be gone. Its own pointer must also
    // lead back to this same hold. If one end has let go, the body keeps its state but gets no
    // linked rect or cell.
    const std::shared_ptr<unit::unit_t> other = (holds ? hold->held : hold->holder).lock();
    if (!other || (holds ? other->held_by() : other->holding()) != hold) {
        return;
    }
    if (holds) {
        body.linked_cell = other->rect.origin();
    }
    body.linked_rect = other->rect;
}

} // namespace

// Sums by step value, not by record: two records whose first word is 1, applying 2 and 3 times,
// give {1: 5}. The sums run in 64 bits and are clamped to 32 at the end, so a huge count stops at
// the limit instead of wrapping.
std::map<std::int32_t, std::int32_t> range_modifiers(const unit::unit_t& unit, const info::skillinf_t& skill) {
    std::map<std::int32_t, std::int64_t> counts;
    for (const auto& [record, count] : unit.attack_passives(skill)) {
        counts[record->params[0]] += count;
    }
    std::map<std::int32_t, std::int32_t> steps;
    for (const auto& [step, count] : counts) {
        steps.emplace(step, static_cast<std::int32_t>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX)));
    }
    return steps;
}

std::map<std::int32_t, std::int32_t> battle_scene_t::modifiers(const body_t& unit,
                                                               const info::skillinf_t& skill) const {
    return unit.unit ? range_modifiers(*unit.unit, skill) : std::map<std::int32_t, std::int32_t>{};
}

body_t body_of(const std::shared_ptr<unit::unit_t>& unit) {
    body_t body;
    body.id = unit->id();
    body.rect = unit->rect;
    body.dir = unit->dir;
    body.type = unit->type;
    body.record_fixed = unit->record() && unit->record()->has(info::unit_flag_t::inanimate);
    // Only an enemy under the hiding condition is restrained; an npc its controller hides is out of play instead.
    body.restrained = unit->is_frozen();
    body.fixed = body.record_fixed || body.restrained;
    body.out_of_play = use_hooks().is_active_unit(*unit);
    body.hp = unit->hp();
    // The unit's attack: which of its range's lists it strikes along, and what the threats of the npcs read.
    body.attack_skill = unit->attack_entry().skill;
    if (body.attack_skill) {
        body.query.modifiers = range_modifiers(*unit, *body.attack_skill);
    }
    take_hold(body, *unit);
    body.unit = unit;
    return body;
}

// The floor is kept by reference and must outlive the scene. The units must not be null, since
// sorting already reads their ids.
unit_scene_t::unit_scene_t(const floor_grid_t& floor, std::vector<std::shared_ptr<unit::unit_t>> units)
    : floor_(floor), units_(std::move(units)) {
    std::stable_sort(units_.begin(), units_.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
    refresh();
}

void unit_scene_t::refresh() {
    // Rebuilding reuses the storage behind units(), so spans and body pointers taken earlier must
    // not be used afterwards.
    bodies_.clear();
    bodies_.reserve(units_.size());
    for (const auto& unit : units_) {
        bodies_.push_back(body_of(unit));
    }
}

bool unit_scene_t::has_passive(const body_t& unit, std::int32_t kind) const {
    return unit.unit && unit.unit->has_passive(kind);
}

std::vector<passive_words_t> unit_scene_t::passive_records(const body_t& unit, std::int32_t kind) const {
    if (!unit.unit || !unit.unit->has_passive(kind)) {
        return {};
    }
    std::vector<const info::passiveinf_t*> records;
    // The count is dropped: a record that applies three times still gives one set of words.
    for (const auto& [record, count] : unit.unit->passive_value(kind)) {
        records.push_back(record);
    }
    std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
        return a->id != b->id ? a->id < b->id : a->serial < b->serial;
    });
    std::vector<passive_words_t> words;
    words.reserve(records.size());
    for (const auto* record : records) {
        words.push_back(record->params.words);
    }
    return words;
}

std::vector<area_entry_t> collect_area_entries(battle_scene_t& scene, const area_request_t& request) {
    if (!request.skill || !request.user) {
        return {};
    }
    // The rules need the scene's own body, so the user is matched by id; a user outside the scene
    // gives an empty result.
    const auto* user = [&]() -> const body_t* {
        for (const auto& body : scene.units()) {
            if (body.id == request.user->id()) {
                return &body;
            }
        }
        return nullptr;
    }();
    if (!user) {
        return {};
    }
    const area_result_t result = collect_area(scene, {.skill = request.skill,
                                                      .line_check = request.line_check,
                                                      .user = user,
                                                      .direction = request.direction,
                                                      .always_hit = request.always_hit,
                                                      .indiscriminate = request.indiscriminate,
                                                      .selector = {request.selector, request.seed}});
    // Widened to 64 bits so that the product below isn't formed in 32. With a width of 40, cell
    // (3, 2) becomes 3 + 40 * 2 = 83.
    const std::int64_t width = scene.floor().width();
    std::vector<area_entry_t> entries;
    entries.reserve(result.hits.size());
    // A hit without units still becomes an entry, so its anchor and cells can serve as a focus.
    for (const auto& hit : result.hits) {
        area_entry_t entry{hit.anchor, {}, {}};
        entry.cells.reserve(hit.cells.size());
        for (const auto cell : hit.cells) {
            entry.cells.push_back(static_cast<std::int32_t>(cell.x + width * cell.y));
        }
        for (const auto& unit : hit.units) {
            entry.units.push_back(unit.unit);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace velmora::battle::logic
