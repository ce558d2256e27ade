/*
 * Works out what a shop asks and, from that, what it pays. The base price comes from the info or,
 * for a storage expansion, from the expansion table; level and seals then raise it for weapons and
 * protectors.
 */
#include "store/items/prices.h"

#include "data/config.h"
#include "data/tables/shop.h"
#include "platform/math/convert.h"
#include "store/items/item.h"
#include "store/items/storage.h"
#include "store/valets/build_up.h"

#include <algorithm>
#include <cmath>

namespace velmora::data {
namespace {

constexpr std::int32_t equipment_factor_cell = 14;
constexpr std::int32_t other_factor_cell = 15;
constexpr std::int32_t seal_factor_cell = 16;

constexpr std::int32_t price_unit = 10;

// A negative index gives 0, which item_scaled_price() passes on as no price.
std::int32_t next_expansion_price() {
    const std::int32_t index = storage_expansion_index();
    return index < 0 ? 0 : info::expansion_table.records()[static_cast<std::size_t>(index)].price;
}

std::int32_t with_surcharges(std::int32_t price, const item_record_t& item) {
    if (item.is_equipment() && item.level != 0) {
        // Rounded down to a multiple of 10 after the level is added: 250 and 37 make 280.
        price = math::wrapping_add(price, buildup_price(item.level)) / price_unit * price_unit;
    }
    const std::int32_t seals = item_seal_count_shown(item);
    // The factor applies once for each seal shown, the extra one included. At a factor of 1.5, two
    // seals turn 280 into 630.
    return seals > 0 ? math::to_int(std::pow(config_double_or(seal_factor_cell, 1), seals) * price) : price;
}

} // namespace

std::int32_t item_base_price(const info::unitinf_t& info, const item_record_t* record) {
    if (!info::is_item(info.kind)) {
        return 0;
    }
    if (is_storage_expansion(info)) {
        return next_expansion_price();
    }
    const std::int32_t price = info.item.price() * price_unit;
    // Equipment whose own price is 0 stays at 0, whatever its level and seals.
    return record && price > 0 && takes_seals(info.kind) ? with_surcharges(price, *record) : price;
}

std::int32_t item_scaled_price(const info::unitinf_t& info, const item_record_t* record) {
    const std::int32_t price = item_base_price(info, record);
    if (price <= 0) {
        return 0;
    }
    const double factor = config_double_or(takes_seals(info.kind) ? equipment_factor_cell : other_factor_cell, 1);
    // A price of 10 at a factor of 0.01 still pays 1.
    return std::max(math::to_int(price * factor), 1);
}

} // namespace velmora::data
