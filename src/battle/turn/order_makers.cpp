#include "battle/turn/order_makers.h"

#include "battle/turn/display_serial.h"
#include "battle/unit/object.h"

namespace velmora::battle::turn {
namespace {

void single(act::toppable_t& order, gameid::UNIT_ID unit, bool gated) {
    order.target = unit;
    order.targets.clear();
    order.chained = false;
    order.gated = gated;
}

std::vector<Interface::aura_t> auras_of(std::vector<std::int32_t>&& ids) {
    std::vector<Interface::aura_t> auras;
    auras.reserve(ids.size());
    for (const std::int32_t id : ids) {
        auras.push_back({id, 0, 0});
    }
    ids.clear();
    return auras;
}

} // namespace

void pair_or_single(act::toppable_t& order, gameid::UNIT_ID unit, const unit::object_t* partner) {
    if (partner != nullptr) {
        order.target = 0;
        order.targets = {unit, partner->id()};
        order.chained = false;
        order.gated = false;
    } else {
        single(order, unit, true);
    }
}

std::shared_ptr<act::log_t> emplace_log_order(const unit::object_t& unit, const unit::object_t* partner,
                                              std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    pair_or_single(*order, unit.id(), partner);
    return order;
}

std::shared_ptr<act::log_t> make_log_order_plain(std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    single(*order, 0, false);
    return order;
}

std::shared_ptr<act::log_t> make_log_order_for(const unit::object_t& unit, std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    single(*order, unit.id(), false);
    return order;
}

std::shared_ptr<act::log_t> make_log_order(std::u16string text) {
    auto order = std::make_shared<act::log_t>(display_serial(), std::move(text));
    single(*order, 0, true);
    return order;
}

std::shared_ptr<act::change_valet_turn_t> emplace_change_valet_turn_order(const unit::object_t& unit,
                                                                          const unit::object_t* partner, std::int32_t a,
                                                                          std::int32_t b, std::int32_t c) {
    auto order = std::make_shared<act::change_valet_turn_t>();
    pair_or_single(*order, unit.id(), partner);
    order->values = {a, 0, b, c};
    return order;
}

std::shared_ptr<act::footer_t> emplace_footer_order(const unit::object_t& unit, const unit::object_t* partner,
                                                    gameid::UNIT_ID shown, std::u16string text) {
    auto order = std::make_shared<act::footer_t>(shown, std::move(text));
    pair_or_single(*order, unit.id(), partner);
    return order;
}

std::shared_ptr<act::del_unit_actor_t> make_del_unit_actor_order(const unit::object_t& unit, gameid::UNIT_ID removed,
                                                                 double fade) {
    auto order = std::make_shared<act::del_unit_actor_t>(removed, fade);
    single(*order, unit.id(), true);
    return order;
}

std::shared_ptr<act::del_unit_actor_t> make_del_unit_actor_order_untargeted(gameid::UNIT_ID removed) {
    auto order = std::make_shared<act::del_unit_actor_t>(removed, 0.0);
    single(*order, 0, true);
    return order;
}

std::shared_ptr<act::discard_t> make_discard_order(const unit::object_t& unit, std::shared_ptr<const void> reference) {
    auto order = std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(reference)});
    single(*order, unit.id(), true);
    return order;
}

std::shared_ptr<act::discard_t> make_free_discard_order(gameid::UNIT_ID about, std::shared_ptr<const void> reference) {
    auto order = std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(reference)});
    single(*order, about, false);
    return order;
}

std::shared_ptr<act::actor_condition_t> make_actor_condition_order(const unit::object_t& unit, gameid::UNIT_ID id,
                                                                   std::vector<std::int32_t>&& icons,
                                                                   std::vector<std::int32_t>&& auras) {
    auto order = std::make_shared<act::actor_condition_t>(id);
    single(*order, unit.id(), true);
    order->icons = std::move(icons);
    icons.clear();
    order->auras = auras_of(std::move(auras));
    return order;
}

std::shared_ptr<act::scope_t> make_scope_order(const unit::object_t& unit, std::int32_t range,
                                               const std::shared_ptr<const void>& token, bool on) {
    auto order = std::make_shared<act::scope_t>(range, Interface::watched_t(token), on);
    single(*order, unit.id(), !on);
    return order;
}

void emplace_scope_order(order_list_t& orders, const unit::object_t& unit, std::int32_t range,
                         const std::shared_ptr<const void>& token, bool on) {
    orders.push_back(make_scope_order(unit, range, token, on));
}

} // namespace velmora::battle::turn
