#include "bindings/families.h"

#include <cstdint>

namespace {

/// A script's own copy of the icon sheet's grid.
struct USERICONINF {
    std::int32_t div_x = 0;
    std::int32_t div_y = 0;
    std::int32_t size = 0;
};

} // namespace

template <>
inline constexpr const char* script::record_name<USERICONINF> = "USERICONINF";

namespace bindings {

void bind_user_icons(script::api_t& api) {
    api.record<USERICONINF>();
    api.field("div_x", &USERICONINF::div_x);
    api.field("div_y", &USERICONINF::div_y);
    api.field("size", &USERICONINF::size);
}

} // namespace bindings
