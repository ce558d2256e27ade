// The stage facade's effects started by number: singly effects on units, the pop-up numbers and marks over units,
// and the table effects of actions, which the table effect builders make.

#include "foundation/util/grid.h"
#include "interface/hud/popups.h"
#include "interface/hud/screen_flash.h"
#include "interface/hud/table_effects.h"
#include "interface/stage_facade.h"

#include <cmath>
#include <utility>

namespace velmora::Interface {

// Hands out one shared set of hooks, built on the first call. The effect functions below read it
// anew at each call, so a hook set later counts from the next call on. While a hook is unset they
// fall back to default times or a dummy node.
table_effect_hooks_t& table_effect_hooks() {
    static table_effect_hooks_t hooks;
    return hooks;
}

namespace {

constexpr std::int32_t plain_mark_image = 1014;
// Base for a four-bit kind, so the images from here up to 1030 can be asked for.
constexpr std::int32_t first_kind_mark_image = 1015;

// The braces fill the position by order, not by name, so left, top, right, bottom must stay in
// this sequence.
singly_position_t position_of(const cell_area_t& area) {
    return {area.left, area.top, area.right, area.bottom};
}

} // namespace

// Replaces the height of the point and leaves x and z alone. With an actor of height 1.5 and an
// offset of 0.5, y becomes 2.0 whatever it was before. Without an actor y becomes 0 and the offset
// is dropped. Only a height that is not a number keeps the y passed in.
math::vec3_t stage_facade_t::unit_point(math::vec3_t at, gameid::UNIT_ID unit, float offset) {
    const std::shared_ptr<actor_t> actor = stage_->find_actor(unit);
    const float h = actor ? actor->height() + offset : 0.0f;
    if (!std::isnan(h)) {
        at.y = h;
    }
    return at;
}

// The query keeps a pointer to this facade, so it must not be called after the facade is gone. Its
// key is the unit's number as the two functions below put it in each target; a unit without
// metrics gives no size.
singly_size_query_t stage_facade_t::unit_size_query() {
    return [this](std::int32_t key) -> std::optional<std::pair<float, float>> {
        const std::optional<unit_metrics_t> metrics = stage_->unit_metrics(static_cast<gameid::UNIT_ID>(key));
        if (!metrics) {
            return std::nullopt;
        }
        const rs_volume_t volume = rs_volume_of(metrics->unit_scale, metrics->width, metrics->height);
        return std::pair{volume.size, volume.height};
    };
}

node_ptr stage_facade_t::rs_volume(std::int32_t singly, const singly_source_t& source, gameid::UNIT_ID unit,
                                   const cell_area_t* area) {
    // An area passed in moves only the target. The effect still starts from the source's own area,
    // and with a null area it both starts and ends there.
    const singly_target_t target{position_of(area ? *area : source.area), static_cast<std::int32_t>(unit)};
    return stage_->singly(singly, position_of(source.area), {target}, unit_size_query());
}

node_ptr stage_facade_t::rs_volume_units(std::int32_t singly, const cell_area_t& source,
                                         const std::vector<std::pair<gameid::UNIT_ID, cell_area_t>>& units) {
    std::vector<singly_target_t> targets;
    targets.reserve(units.size() + 1);
    // The source itself goes first as a target under key 0, ahead of the units in their given
    // order. An empty unit list therefore still leaves one target, and the reserve above counts
    // one extra.
    targets.push_back({position_of(source), 0});
    for (const auto& [unit, area] : units) {
        targets.push_back({position_of(area), static_cast<std::int32_t>(unit)});
    }
    return stage_->singly(singly, position_of(source), targets, unit_size_query());
}

// The actor is looked up when the node runs, not when it is built, so a unit that has moved
// meanwhile gets the effect at its new place. If it has left by then, nothing is launched.
node_ptr stage_facade_t::singly_at_actor(std::int32_t singly, gameid::UNIT_ID unit) {
    return std::make_shared<callback_t>(stage_.get(), [this, singly, unit] {
        // The mark goes where the body is drawn: over the middle of a unit of several cells, and with a floating
        // body as it bobs, not at the cell the unit stands on.
        const std::shared_ptr<actor_t> actor = stage_->find_actor(unit);
        const std::optional<unit_singly_t> placed = actor ? unit_singly(singly, *actor->draw_position()) : std::nullopt;
        if (!placed) {
            return;
        }
        launch_hooks_t hooks;
        // The launched effect goes among the stage's own effects, as the pop-ups below do.
        hooks.kept = &stage_->stage_effects();
        hooks.screen_flash = [this](ScreenFlashSpeed speed, double fade_out) {
            playScreenFlash(*core_, speed, fade_out);
        };
        run_unit_singly(*placed, hooks);
    });
}

node_ptr stage_facade_t::pop_number(cell_point_t cell, gameid::UNIT_ID unit, double value, bool flag) {
    // The point is fixed here, while the node is built. If the unit moves or leaves before the
    // node runs, the number still appears at this place, unlike singly_at_actor, which looks at
    // the last moment.
    const math::vec3_t point = unit_point(grid_point_to_world({cell.x, cell.y}), unit, 0.0f);
    return std::make_shared<callback_t>(stage_.get(), [this, point, value, flag] {
        // The numbers read their value as a float: the HUD's record says so once for every caller.
        launch_popup(number_popup_param(point, value, flag), stage_->stage_effects());
    });
}

// As in pop_number, the place is settled at building time; only the launch waits for the node.
node_ptr stage_facade_t::pop_mark(cell_t cell, gameid::UNIT_ID unit, bool with_sound) {
    const math::vec3_t point = unit_point(grid_cell_world(cell), unit, 0.0f);
    return std::make_shared<callback_t>(stage_.get(), [this, point, with_sound] {
        launch_marker(point, /*loud=*/true, with_sound, stage_->stage_effects());
    });
}

node_ptr stage_facade_t::miss_mark(gameid::UNIT_ID unit, const cell_area_t& area, float height) {
    // The height is an offset on top of the actor's own height, not a height above the ground, and
    // it has no effect when the unit has no actor.
    const math::vec3_t point = unit_point(grid_cell_world(area), unit, height);
    return std::make_shared<callback_t>(stage_.get(), [this, point] {
        launch_marker(point, /*loud=*/false, /*with_sound=*/false, stage_->stage_effects());
    });
}

// Acts at once rather than giving a node, so the two functions below wrap it in a callback. The
// camera is passed as a function that goes through this facade, not as a camera fetched now, and
// the pop-up made is not held here.
void stage_facade_t::pop_image_at(std::int32_t image, cell_t cell) {
    auto shape = std::make_shared<POP_ANY::image_shape_t>(*core_, image);
    static_cast<void>(pre_shared::make<POP_ANY::pop_any_t>(
        *core_, [this] { return stage_camera(); }, cell, POP_ANY::pop_preset(0), std::nullopt, std::move(shape)));
}

node_ptr stage_facade_t::pop_plain_mark(cell_t cell) {
    return std::make_shared<callback_t>(stage_.get(), [this, cell] { pop_image_at(plain_mark_image, cell); });
}

node_ptr stage_facade_t::pop_kind_mark(std::int32_t code, cell_t cell) {
    // Bits 20 to 23 of the code pick the image: 0x00300000 gives 3, so image 1018. The mask comes
    // after the shift, which also cuts off the sign bits of a negative code; -1 gives 15 and image
    // 1030.
    const std::int32_t image = first_kind_mark_image + ((code >> 20) & 15);
    return std::make_shared<callback_t>(stage_.get(), [this, image, cell] { pop_image_at(image, cell); });
}

node_ptr stage_facade_t::pop_image(gameid::UNIT_ID unit, cell_t cell, std::int32_t argument) {
    return on_cockpit([this, unit, cell, argument](cockpit_t& hud) {
        // The hook is tested before the call, and both an unset hook and a unit it has no record
        // for end in no pop-up. The lookup happens when the node runs.
        const auto record = stage_->hooks.battle_unit ? stage_->hooks.battle_unit(unit) : std::nullopt;
        if (record) {
            hud.pop_item(record->first, cell, argument, 0);
        }
    });
}

// Table effects.

effect_times_t stage_facade_t::stage_effect_times(std::int32_t effect, const cell_area_t& source, cell_point_t target) {
    // With no hook set the caller gets default-constructed times rather than an error.
    const auto& times = table_effect_hooks().times;
    return times ? times(effect, source, target) : effect_times_t{};
}

// The builder is called right here, not when the node runs. Callers need not test for null: an
// unset hook and a builder that returns nothing both end in a dummy node.
node_ptr stage_facade_t::stage_effect(std::int32_t effect, const effect_source_t& source, std::int32_t direction,
                                      const std::vector<cell_point_t>& targets,
                                      const std::vector<cell_point_t>& seconds, const std::vector<cell_t>& cells) {
    const auto& make = table_effect_hooks().stage_effect;
    node_ptr made = make ? make(*this, effect, source, direction, targets, seconds, cells) : nullptr;
    return made ? made : make_dummy_node();
}

node_ptr stage_facade_t::action_effect(std::int32_t effect, const effect_source_t& source, std::int32_t direction,
                                       const std::vector<cell_point_t>& targets, const std::vector<cell_point_t>& hits,
                                       held_t options, gameid::UNIT_ID attached) {
    const auto& make = table_effect_hooks().action_effect;
    // Leaving before the actor lookup means no locater is made when there is no builder to take
    // it.
    if (!make) {
        return make_dummy_node();
    }
    // The effect rides on the point its user's body gives effects, when the user still has a body on the stage.
    std::shared_ptr<const puppet::locater_t> point;
    // Unit 0 stands for no attachment. In that case, or when the unit has no actor, the builder
    // still runs but receives a null point.
    if (attached != 0) {
        if (const std::shared_ptr<actor_t> actor = stage_->find_actor(attached)) {
            point = actor->body_implementation().make_locater(0);
        }
    }
    // Options and point are moved into the builder and must not be read after this line.
    node_ptr made = make(*this, effect, source, direction, targets, hits, std::move(options), std::move(point));
    return made ? made : make_dummy_node();
}

} // namespace velmora::Interface
