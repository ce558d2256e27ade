/*
 * Turns the state gathered in a rule scope into orders appended to the caller's list. The two
 * entry points that take a blind request share one helper; the variant that resets the blind state
 * runs its own sequence with other link choices. Along the way they update the record of what is
 * shown, to which the scope holds a pointer, and empty the scope's hides, discards and markers.
 */
#include "battle/turn/scope_flush.h"

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"

namespace velmora::battle::turn {
namespace {

/// Who the flushed orders are about.
struct flush_target_t {
    gameid::UNIT_ID unit = 0;
    // When set, the list wins over `unit`. It is only borrowed, so the vector must outlive the
    // flush; append copies it into each order.
    const std::vector<gameid::UNIT_ID>* units = nullptr;
};

// Standard sets only the gated flag, chained only the chained flag, and free neither, so no order
// leaves append with both.
enum class link_t { standard, chained, free };

template <class Order>
void append(order_list_t& orders, std::shared_ptr<Order> order, const flush_target_t& to, link_t link) {
    if (to.units != nullptr) {
        order->target = 0;
        order->targets = *to.units;
    } else {
        order->target = to.unit;
        order->targets.clear();
    }
    order->chained = link == link_t::chained;
    order->gated = link == link_t::standard;
    orders.push_back(std::move(order));
}

std::shared_ptr<act::hides_t> make_hides(logic::scoped_t& scoped, bool all) {
    auto order = std::make_shared<act::hides_t>();
    for (auto& [unit, alpha, kept] : scoped.hides) {
        order->entries.push_back({std::move(kept), alpha, unit});
    }
    scoped.hides.clear();
    // The order's "for all" flag is its priority word here: 1 shows every entry at once.
    order->priority = all ? 1 : 0;
    return order;
}

void flush_markers(order_list_t& orders, logic::scoped_t& scoped, const flush_target_t& to, bool dirty_test,
                   link_t link) {
    // An empty pending set does not raise the dirty flag here: a marker order then goes out only
    // if the scope was dirty already, and it carries the empty set.
    if (!scoped.markers.empty()) {
        if (dirty_test) {
            scoped.markers_dirty = true;
        }
    } else if (scoped.shown != nullptr) {
        scoped.shown->markers.clear();
    }
    if (scoped.markers_dirty) {
        scoped.markers_dirty = false;
        append(orders, std::make_shared<act::marker_t>(std::move(scoped.markers)), to, link);
    }
    scoped.markers.clear();
}

void flush(order_list_t& orders, logic::scoped_t&& scoped, const flush_target_t& to, bool quick,
           std::int32_t blind_request, bool force_markers) {
    const link_t link = quick ? link_t::chained : link_t::standard;
    if (!scoped.hides.empty()) {
        append(orders, make_hides(scoped, quick), to, link);
    }
    if (!scoped.discards.empty()) {
        append(orders, std::make_shared<act::discard_t>(std::move(scoped.discards)), to, link_t::chained);
        scoped.discards.clear();
    }
    if (scoped.shown != nullptr && blind_request != scoped.shown->blind) {
        // Recorded even for request 0, which yields no order; a later request of 1 or 2 then
        // differs from the record and is shown again.
        scoped.shown->blind = blind_request;
        if (blind_request != 0) {
            append(orders, std::make_shared<act::marker_blind_t>(blind_request == 1), to, link);
        }
    }
    // Compared before flush_markers, which may clear or move the very sets compared here. With no
    // shown record the sets count as different.
    const bool differ = scoped.shown == nullptr || marker_sets_differ(scoped.shown->markers, scoped.markers);
    flush_markers(orders, scoped, to, force_markers || differ, link);
}

} // namespace

bool marker_sets_differ(const std::set<gameid::UNIT_ID>& shown, const std::set<gameid::UNIT_ID>& pending) {
    return shown != pending;
}

void flush_scoped(order_list_t& orders, logic::scoped_t&& scoped, gameid::UNIT_ID unit, bool quick,
                  std::int32_t blind_request, bool force_markers) {
    flush(orders, std::move(scoped), {unit, nullptr}, quick, blind_request, force_markers);
}

void flush_scoped_units(order_list_t& orders, logic::scoped_t&& scoped, const std::vector<gameid::UNIT_ID>& units,
                        bool quick, std::int32_t blind_request, bool force_markers) {
    flush(orders, std::move(scoped), {0, &units}, quick, blind_request, force_markers);
}

void flush_scoped_reset_blind(order_list_t& orders, logic::scoped_t&& scoped, gameid::UNIT_ID unit, bool at_once) {
    const flush_target_t to{unit, nullptr};
    if (!scoped.hides.empty()) {
        // At once, the hides are neither chained nor gated, while the discard and the markers
        // after them are chained.
        append(orders, make_hides(scoped, at_once), to, at_once ? link_t::free : link_t::standard);
    }
    if (!scoped.discards.empty()) {
        append(orders, std::make_shared<act::discard_t>(std::move(scoped.discards)), to,
               at_once ? link_t::chained : link_t::standard);
        scoped.discards.clear();
    }
    if (scoped.shown != nullptr && scoped.shown->blind != 0) {
        scoped.shown->blind = 0;
    }
    const bool differ = scoped.shown == nullptr || marker_sets_differ(scoped.shown->markers, scoped.markers);
    flush_markers(orders, scoped, to, differ, at_once ? link_t::chained : link_t::standard);
}

} // namespace velmora::battle::turn
