#pragma once

#include "data/tables/unit.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velmora::camp {

/// What a shop offers, in the order of the unit file.
struct shop_catalogue_t {
    std::vector<const info::unitinf_t*> items;
    /// The largest amount that a negative id asked for; 0 without one.
    std::uint32_t limit = 0;
    /// The shop's own copy of the special offer, which a negative id brings in; its pointer is in `items` too.
    std::shared_ptr<info::unitinf_t> special;
};

/// The unit whose copy a negative id offers.
inline constexpr std::int32_t special_offer_id = 0x080200FF;

/// Shop modes: 0 reads the shop lists, 1 and 2 the exchange lists.
///
/// An id whose high byte is 0 names a list, one whose high byte is 0xFF asks for the special offer (mode 0 only), and
/// any other is a unit. Ids that name nothing are skipped, and a unit given twice is offered once.
[[nodiscard]] shop_catalogue_t build_shop_catalogue(std::int32_t mode, std::span<const std::int32_t> ids);

} // namespace velmora::camp
