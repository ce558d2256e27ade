/*
 * Turns a span of ids into the list of units a shop offers. Each id is classed by its high byte as
 * a list, the special offer or a single unit, and the append functions add record pointers to one
 * shared catalogue. Only when all ids have been read are duplicates removed and the final order
 * set.
 */
#include "camp/facility/shop_catalogue.h"

#include "data/tables/shop.h"

#include <algorithm>

namespace velmora::camp {
namespace {

enum class id_kind_t { list, special, unit };

id_kind_t kind_of(std::int32_t id) {
    // The cast comes first so that the shift brings in zeros: -5 is 0xFFFFFFFB and gives 0xFF,
    // where a signed shift would give -1.
    switch (static_cast<std::uint32_t>(id) >> 24) {
    case 0x00: return id_kind_t::list;
    case 0xFF: return id_kind_t::special;
    default: return id_kind_t::unit;
    }
}

void append_unit(shop_catalogue_t& catalogue, std::int32_t unit_id) {
    if (unit_id == 0) {
        return;
    }
    if (const info::unitinf_t* record = info::find_unitinf(unit_id)) {
        catalogue.items.push_back(record);
    }
}

void append_list(shop_catalogue_t& catalogue, std::int32_t mode, std::int32_t list_id) {
    fld_t<info::shopinf_t>* table = nullptr;
    if (mode == 0) {
        table = &info::shop_table;
    } else if (mode == 1 || mode == 2) {
        table = &info::exchange_table;
    } else {
        return;
    }
    for (const info::shopinf_t& record : table->equal_range(list_id)) {
        for (const std::int32_t unit_id : record.unit_ids) {
            append_unit(catalogue, unit_id);
        }
    }
}

void append_special(shop_catalogue_t& catalogue, std::int32_t id) {
    // The limit rises even when the copy is already there: ids -5 and -20 leave one special item
    // and a limit of 20.
    catalogue.limit = std::max(catalogue.limit, static_cast<std::uint32_t>(-static_cast<std::int64_t>(id)));
    if (catalogue.special) {
        return;
    }
    if (const info::unitinf_t* record = info::find_unitinf(special_offer_id)) {
        catalogue.special = std::make_shared<info::unitinf_t>(*record);
        catalogue.items.push_back(catalogue.special.get());
    }
}

} // namespace

shop_catalogue_t build_shop_catalogue(std::int32_t mode, std::span<const std::int32_t> ids) {
    shop_catalogue_t catalogue;
    for (const std::int32_t id : ids) {
        switch (kind_of(id)) {
        case id_kind_t::list: append_list(catalogue, mode, id); break;
        case id_kind_t::special:
            if (mode == 0) {
                append_special(catalogue, id);
            }
            break;
        case id_kind_t::unit: append_unit(catalogue, id); break;
        }
    }
    auto& items = catalogue.items;
    // Sorting by address puts equal pointers side by side, which unique needs. The special copy
    // has an address of its own, so it is kept as well as its original when both are offered.
    std::sort(items.begin(), items.end(), std::less<>());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    // The special copy shares its place in the file with the record it copies; it comes after that record, so that
    // no order is taken from where the two lie in memory.
    const info::unitinf_t* copy = catalogue.special.get();
    std::stable_sort(items.begin(), items.end(), [copy](const info::unitinf_t* left, const info::unitinf_t* right) {
        if (left->order != right->order) {
            return left->order < right->order;
        }
        return left != copy && right == copy;
    });
    return catalogue;
}

} // namespace velmora::camp
