#pragma once

#include "puppet/holder.h"

#include <memory>

namespace velmora::puppet {

/// An effect body: the effect factory's number made where the body stands after its first step, its scale and its
/// values a and b, held for as long as the body lives. A number that returns no object (or whose effect has ended)
/// shows nothing more. This is what app/ sets as effect_body_hook().
[[nodiscard]] std::shared_ptr<effect_body_i> make_effect_body(const effect_body_request_t& request);

} // namespace velmora::puppet
