#pragma once

#include "klib/fld.h"

#include <array>
#include <cstdint>

/// What the camp's facilities offer.
namespace velmora::info {

/// Four offers of a list, which goes on in the further records with its id.
struct shopinf_t {
    std::int32_t list_id = 0;
    std::array<std::int32_t, 4> unit_ids{}; ///< 0 marks an unused slot.

    [[nodiscard]] std::int32_t fld_key() const { return list_id; }
    static constexpr std::size_t fld_size = 20;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.list_id);
        field(0x04, self.unit_ids);
    }
};

using exchangeinf_t = shopinf_t;

inline constinit fld_t<shopinf_t> shop_table{u"btShop"};
inline constinit fld_t<exchangeinf_t> exchange_table{u"btExchange"};

/// Record k of its table is the storage expansion that is bought after k others.
struct expansioninf_t {
    std::int32_t price = 0;

    static constexpr std::size_t fld_size = 4;
    static void fld_fields(auto& self, auto&& field) { field(0x00, self.price); }
};

inline constinit fld_t<expansioninf_t> expansion_table{u"btExpansion"};

} // namespace velmora::info
