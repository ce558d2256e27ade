#pragma once

#include "data/tables/presentation.h"

#include <cstdint>
#include <initializer_list>

namespace test {

/// An actor record of a sprite body (the fixture's "UNIT\CH001", number 1) with these flags.
[[nodiscard]] inline velmora::Interface::actorinf_t
sprite_record(std::int32_t id, std::initializer_list<velmora::Interface::actor_flag_t> flags = {}) {
    velmora::Interface::actorinf_t record;
    record.id = id;
    record.kind = velmora::Interface::body_kind_t::sprite;
    record.number = 1;
    record.flags = velmora::fld_flags_t<velmora::Interface::actor_flag_t, 0x80, 2>(flags);
    return record;
}

} // namespace test
