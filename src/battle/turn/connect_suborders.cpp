/*
 * Fills the table of suborder makers with functions that each build one concrete suborder and
 * return it through the common owning pointer. Builders of turn orders can thus ask for a suborder
 * by plain values without knowing its type. Some suborder types take their moment as a template
 * argument, so a maker with a run-time selector maps the supported numbers to instances and
 * returns null for others. The table is shared and must be filled before a maker is called.
 */
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/screen_suborders.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/suborder_makers.h"
#include "interface/interface.h"

namespace velmora::battle::turn {
namespace {

using made_t = suborder_makers_t::made_t;

constexpr std::int32_t flash_singly = 25;

// N is part of the type and must be known at compile time; the selector switch in the hides maker
// chooses it.
template <std::int32_t N>
made_t hides_at(suborder_makers_t::hide_entries_t entries, bool flag_a, bool flag_b, std::int32_t count) {
    auto made = std::make_unique<act::hides_so<N>>();
    made->entries = std::move(entries);
    made->flag_a = flag_a;
    made->flag_b = flag_b;
    made->count = count;
    return made;
}

// The counterpart for appearing entries; its maker offers a single moment.
template <std::int32_t N>
made_t shows_at(suborder_makers_t::show_entries_t entries, bool flag_a, bool flag_b, std::int32_t count) {
    auto made = std::make_unique<act::shows_so<N>>();
    made->entries = std::move(entries);
    made->flag_a = flag_a;
    made->flag_b = flag_b;
    made->count = count;
    return made;
}

/// The moments the turn builders use: a selector outside them makes nothing.
made_t discard_at(std::int32_t selector, std::shared_ptr<const void> object) {
    switch (selector) {
    case 3: return std::make_unique<act::discard_object_t<3>>(std::move(object));
    case 6: return std::make_unique<act::discard_object_t<6>>(std::move(object));
    // With null the object passed in is released here, unless someone else shares it.
    default: return nullptr;
    }
}

} // namespace

// Running this again just replaces the makers with equal ones, as they capture nothing.
void connect_suborder_makers() {
    suborder_makers_t& make = suborder_makers();
    make.passive_mark = [](gameid::UNIT_ID unit, std::int32_t mark, bool shown) -> made_t {
        auto made = std::make_unique<act::set_pasive_so>();
        made->id = unit;
        made->passive = mark;
        made->shown = shown;
        // Marks made here are set without animation, on showing and hiding alike.
        made->animated = false;
        return made;
    };
    make.aura = [](gameid::UNIT_ID unit, const Interface::aura_t& aura, bool shown) -> made_t {
        auto made = std::make_unique<act::change_aura_so>();
        made->id = unit;
        made->aura = aura;
        made->shown = shown;
        return made;
    };
    make.show_tp = [](gameid::UNIT_ID unit, std::int32_t tp, std::int32_t max_tp) -> made_t {
        auto made = std::make_unique<act::show_tp_t>();
        made->id = unit;
        made->tp = tp;
        made->max_tp = max_tp;
        made->flag = true;
        return made;
    };
    make.modify_actor = [](gameid::UNIT_ID unit, const math::rect_t& area, const shape_change_t& change,
                           bool at_start) -> made_t {
        auto made = std::make_unique<act::modify_actor_s>();
        made->id = unit;
        made->area = area;
        // The hook is read when the suborder is made, not when the makers are connected, so it may
        // be set later but must be there by the first body change.
        made->shape = turn_hooks().actor_shape(change);
        // Filled by position, in the order text, hit points, maximum and flag.
        made->footer = {change.footer.text, change.footer.hp, change.footer.max, change.footer.flag};
        made->at_start = at_start;
        return made;
    };
    make.begin_hug = [](gameid::UNIT_ID unit, gameid::UNIT_ID partner, bool now) -> made_t {
        auto made = std::make_unique<act::begin_hug_so>();
        made->id = unit;
        made->partner = partner;
        // The caller's wish for an immediate hug travels as the suborder's plain flag.
        made->flag = now;
        return made;
    };
    make.end_hug = [](gameid::UNIT_ID unit, math::point_t cell, std::int32_t direction) -> made_t {
        auto made = std::make_unique<act::end_hug_so>();
        made->id = unit;
        made->cell = cell;
        made->dir = direction;
        return made;
    };
    make.discard_object = discard_at;
    make.show_dp = [](std::int32_t dp) -> made_t {
        auto made = std::make_unique<act::show_dp_t>();
        made->dp = dp;
        return made;
    };
    make.flash_unit = [](gameid::UNIT_ID unit, const math::rect_t& area) -> made_t {
        auto made = std::make_unique<act::flash_unit_so>();
        made->singly = flash_singly;
        // Origin and target are the same unit and area, so the flash starts and ends on one actor.
        made->origin_id = unit;
        made->origin = area;
        made->id = unit;
        made->area = area;
        return made;
    };
    make.show_dark = [](float darkness, std::int32_t key) -> made_t {
        auto made = std::make_unique<act::show_dark_so>();
        made->level = darkness;
        // The key of the caller becomes the mode of the suborder.
        made->mode = key;
        return made;
    };
    make.hides = [](std::int32_t selector, suborder_makers_t::hide_entries_t entries, bool flag_a, bool flag_b,
                    std::int32_t count) -> made_t {
        // Only 5 and 7 have an instance. For another selector the entries are dropped and the
        // caller gets null, which it must allow for.
        switch (selector) {
        case 5: return hides_at<5>(std::move(entries), flag_a, flag_b, count);
        case 7: return hides_at<7>(std::move(entries), flag_a, flag_b, count);
        default: return nullptr;
        }
    };
    make.shows = [](std::int32_t selector, suborder_makers_t::show_entries_t entries, bool flag_a, bool flag_b,
                    std::int32_t count) -> made_t {
        // Selector 3 is the only moment for shows; others give null.
        return selector == 3 ? shows_at<3>(std::move(entries), flag_a, flag_b, count) : nullptr;
    };
    make.discard_objects = [](std::int32_t selector, std::vector<std::shared_ptr<const void>> objects) -> made_t {
        // Only selector 4 makes a suborder, which then takes over the list of shared pointers.
        return selector == 4 ? std::make_unique<act::discard_objects_t<4>>(std::move(objects)) : nullptr;
    };
    make.marker_blind = [](bool blind) -> made_t {
        auto made = std::make_unique<act::marker_blind_so>();
        made->blind = blind;
        return made;
    };
    make.marker = [](std::set<gameid::UNIT_ID> units, bool early) -> made_t {
        auto made = std::make_unique<act::marker_so>();
        made->units = std::move(units);
        made->early = early;
        return made;
    };
    make.scope = [](std::int32_t range, std::weak_ptr<const void> token, bool flag) -> made_t {
        auto made = std::make_unique<act::scope_so>();
        made->range = range;
        // The token stays weak, so a waiting scope suborder does not keep the watched object
        // alive.
        made->watched = std::move(token);
        made->on = flag;
        return made;
    };
    make.actor_condition = [](gameid::UNIT_ID unit, std::vector<std::int32_t> icons,
                              std::vector<Interface::aura_t> auras, bool flag) -> made_t {
        auto made = std::make_unique<act::actor_condition_so>();
        made->id = unit;
        // The flag decides only whether the suborder counts as late; icons and auras are passed on
        // either way.
        made->late = flag;
        // Both lists are moved in, so the suborder holds the marks as they were when it was made,
        // not as they are when it plays.
        made->conditions = std::move(icons);
        made->passives = std::move(auras);
        return made;
    };
}

} // namespace velmora::battle::turn
